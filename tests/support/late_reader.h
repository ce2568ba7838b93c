#pragma once
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace zarvell::testing {

// Reads a descriptor from a while after it is made until the bytes expected
// came or nothing more comes.
class LateReader {
public:
    LateReader(int fd, std::size_t expected)
        : thread_([this, fd, expected] {
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
              std::uint8_t buf[8192];
              for (pollfd p{fd, POLLIN, 0}; got_.size() < expected && poll(&p, 1, 500) == 1;) {
                  const ssize_t n = read(fd, buf, sizeof buf);
                  if (n <= 0) break;
                  got_.insert(got_.end(), buf, buf + n);
              }
          }) {}
    ~LateReader() {
        if (thread_.joinable()) thread_.join();
    }
    LateReader(const LateReader&) = delete;
    LateReader& operator=(const LateReader&) = delete;

    std::vector<std::uint8_t> got() {
        thread_.join();
        return got_;
    }

private:
    std::vector<std::uint8_t> got_;  // before the thread, which fills it from the start
    std::thread thread_;
};

}  // namespace zarvell::testing
