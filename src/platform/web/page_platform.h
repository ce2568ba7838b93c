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

private:
    struct Services;
    std::unique_ptr<Services> services_;
};

// Tells the page the run is over, with its exit code.
void tell_run_ended(int exit_code);

}  // namespace zarvell::platform::web
