/*
 * Starts the program on the POSIX platform and returns its result as exit status.
 */
#include "platform/posix/posix_platform.h"
#include "platform/posix/posix_streams.h"
#include "program/program.h"

int main() {
    zarvell::platform::posix::PosixStreams start_up_output;
    return zarvell::play_on<zarvell::platform::posix::PosixPlatform>(start_up_output);
}
