#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "fakes/call_failures.h"
#include "fakes/fake_platform.h"
#include "platform/platform.h"

namespace zarvell::fakes {

// The platform calls that can fail, as the program makes them.
enum class PlatformCall : std::uint8_t {
    resolve, open, create, close, seek, read, write,  // the file system
    write_stdout, read_stdin,                         // the standard streams
    read_key,                                         // the keyboard
};

// How the chosen call fails: refused with a reason (a read of standard input
// meets its end, the keyboard goes away), or cut short to half the bytes
// with no reason given (transfers only).
enum class Failure : std::uint8_t { refuse, short_count };

struct CallFailure {
    platform::Reason reason;
    Failure how = Failure::refuse;
};

// What fails from then on with the call that failed: the whole service.
enum class Service : std::uint8_t { files, standard_output, standard_input, keyboard };

struct CallRecord {
    PlatformCall call;
    std::size_t stdout_before = 0;  // bytes on standard output when it was made
    std::size_t bytes = 0;          // the bytes it was asked to move, for transfers
};

// The fake platform behind wrappers that number every call that can fail,
// from 1, and fail the one chosen. Calls that cannot fail (the clock, the
// display, the process, the questions about consoles and devices) pass
// through uncounted.
class CountingPlatform {
public:
    explicit CountingPlatform(FakePlatform& fakes);
    ~CountingPlatform();
    CountingPlatform(const CountingPlatform&) = delete;
    CountingPlatform& operator=(const CountingPlatform&) = delete;

    // The calls to fail, counted across every service (`fail_any`); from
    // then on, every later call to the service of the one that failed.
    CallFailures<Service, CallFailure>& failures();

    platform::Platform view();
    const std::vector<CallRecord>& calls() const;
    // A chosen call was made and failed.
    bool failed() const;

private:
    struct Wrappers;
    FakePlatform& fakes_;
    std::unique_ptr<Wrappers> wrappers_;
};

}  // namespace zarvell::fakes
