#pragma once
#include <memory>

#include "platform/platform.h"

namespace zarvell::platform::web {

// Every service of the platform in a web page, made once by main.
class PagePlatform {
public:
    PagePlatform();
    ~PagePlatform();
    PagePlatform(const PagePlatform&) = delete;
    PagePlatform& operator=(const PagePlatform&) = delete;

    Platform view();
    // Tells the page the run is over, once the storage holds every byte.
    void finish(int exit_code);

private:
    struct Services;
    std::unique_ptr<Services> services_;
};

}  // namespace zarvell::platform::web
