// The least a round of N tickets must ask of the operating system: the clock
// reads of the draws and one 4-byte write per number, then one 4-byte read per
// number. The game's whole-process time is measured against this.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

int read_clock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_sec * 100 + static_cast<int>(now.tv_nsec / 10000000);
}

}  // namespace

int main(int argc, char** argv) {
    const long tickets = argc > 1 ? std::atol(argv[1]) : 1000;
    const int fd = open("zarvell.dat", O_RDWR | O_CREAT, 0666);
    if (fd < 0) return 1;
    unsigned sum = 0;
    long pos = 3;
    for (long t = 0; t < tickets; ++t) {
        for (int k = 0; k < 5; ++k) sum += static_cast<unsigned>(read_clock());
        for (int k = 0; k < 5; ++k, pos += 4) {
            const float v = static_cast<float>(sum % 100);
            if (pwrite(fd, &v, 4, pos) != 4) return 1;
        }
    }
    for (int k = 0; k < 5; ++k) sum += static_cast<unsigned>(read_clock());
    pos = 3;
    for (long t = 0; t < tickets * 5; ++t, pos += 4) {
        float v = 0;
        if (pread(fd, &v, 4, pos) != 4) return 1;
        sum += static_cast<unsigned>(v);
    }
    close(fd);
    return static_cast<int>(sum & 1) * 0;
}
