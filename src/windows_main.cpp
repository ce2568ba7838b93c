#include "platform/windows/windows_platform.h"
#include "run_program.h"

int main() {
    zarvell::platform::windows::WindowsPlatform windows;
    return zarvell::run_program(windows.view());
}
