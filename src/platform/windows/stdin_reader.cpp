#include "platform/windows/stdin_reader.h"

#include <new>

#include "platform/windows/break_signal.h"

namespace zarvell::platform::windows {

// What the thread and the reader share. The thread writes the result before
// it sets `ready`, the reader takes it after the wait on `ready`.
struct StdinReader::Shared {
    HANDLE input;
    HANDLE wanted = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // a byte is asked for
    HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);   // the byte asked for is read
    bool stop = false;
    ByteRead result{};

    explicit Shared(HANDLE in) : input(in) {}
    ~Shared() {
        if (wanted != nullptr) CloseHandle(wanted);
        if (ready != nullptr) CloseHandle(ready);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
};

namespace {

// A pipe whose writer is gone reports ERROR_BROKEN_PIPE: the end, as is a
// read of nothing.
ByteRead read_byte(HANDLE input) {
    std::uint8_t b = 0;
    DWORD n = 0;
    if (ReadFile(input, &b, 1, &n, nullptr) != 0 && n == 1) return {ByteStatus::byte, b};
    return {ByteStatus::end, 0};
}

}  // namespace

StdinReader::StdinReader(HANDLE input) : input_(input) {}

StdinReader::~StdinReader() {
    if (thread_ == nullptr) return;
    if (asked_) {
        // The thread may wait in a read that never returns: it keeps what it
        // shares until the process ends.
        static_cast<void>(shared_.release());
    } else {
        shared_->stop = true;
        SetEvent(shared_->wanted);
        WaitForSingleObject(thread_, INFINITE);
    }
    CloseHandle(thread_);
}

DWORD WINAPI StdinReader::run(void* p) {
    Shared& shared = *static_cast<Shared*>(p);
    for (;;) {
        if (WaitForSingleObject(shared.wanted, INFINITE) != WAIT_OBJECT_0 || shared.stop) return 0;
        shared.result = read_byte(shared.input);
        SetEvent(shared.ready);
    }
}

bool StdinReader::started() {
    if (thread_ != nullptr) return true;
    if (start_failed_) return false;
    shared_.reset(new (std::nothrow) Shared(input_));
    if (shared_ != nullptr && shared_->wanted != nullptr && shared_->ready != nullptr)
        thread_ = CreateThread(nullptr, 0, run, shared_.get(), 0, nullptr);
    if (thread_ == nullptr) {
        shared_.reset();
        start_failed_ = true;
    }
    return thread_ != nullptr;
}

// Without a thread of its own the break counts when the read returns.
ByteRead StdinReader::read_here() {
    if (take_break_request()) return {ByteStatus::brk, 0};
    return read_byte(input_);
}

ByteRead StdinReader::read() {
    if (!started()) return read_here();
    for (;;) {
        // A break that came before counts before the next byte.
        if (take_break_request()) return {ByteStatus::brk, 0};
        if (!asked_) {
            asked_ = true;
            SetEvent(shared_->wanted);
        }
        const HANDLE brk = break_event();
        const HANDLE waits[2] = {shared_->ready, brk};
        const DWORD woke = WaitForMultipleObjects(brk != nullptr ? 2 : 1, waits, FALSE, INFINITE);
        if (woke == WAIT_OBJECT_0) {
            asked_ = false;
            return shared_->result;
        }
        // The thread or the break event is unusable: nothing more can be read.
        if (woke == WAIT_FAILED) return {ByteStatus::end, 0};
        // Woken by the break: it is taken at the top, and the byte asked for
        // stays asked for.
    }
}

}  // namespace zarvell::platform::windows
