/*
 * Runs the program on the Windows platform and returns its result as exit code.
 */
#include "platform/windows/windows_platform.h"
#include "platform/windows/windows_streams.h"
#include "program/program.h"

int main() {
    zarvell::platform::windows::WindowsStreams start_up_output;
    return zarvell::play_on<zarvell::platform::windows::WindowsPlatform>(start_up_output);
}
