#pragma once
#include <memory>

#include "platform/platform.h"

namespace zarvell::platform::windows {

// Every service of the platform on Windows, made once by main.
class WindowsPlatform {
public:
    WindowsPlatform();
    ~WindowsPlatform();
    WindowsPlatform(const WindowsPlatform&) = delete;
    WindowsPlatform& operator=(const WindowsPlatform&) = delete;

    Platform view();

private:
    struct Services;
    std::unique_ptr<Services> services_;
};

}  // namespace zarvell::platform::windows
