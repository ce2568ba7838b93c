#pragma once
#include <memory>

#include "platform/platform.h"

namespace zarvell::platform::posix {

// Every service of the platform on a POSIX system, made once by main.
class PosixPlatform {
public:
    PosixPlatform();
    ~PosixPlatform();
    PosixPlatform(const PosixPlatform&) = delete;
    PosixPlatform& operator=(const PosixPlatform&) = delete;

    Platform view();

private:
    struct Services;
    static std::unique_ptr<Services> make_services();
    std::unique_ptr<Services> services_;
};

}  // namespace zarvell::platform::posix
