// Standard input read on its own thread, against a real pipe under Wine (run
// by tests/windows/wine_tests.sh): the break ends a read that waits, and no
// byte is lost, read twice or read before it is asked for. Prints each failed
// check and exits with their count.
#include <cstdio>

#include "check_count.h"
#include "platform/windows/break_signal.h"
#include "platform/windows/stdin_reader.h"

namespace {

using namespace zarvell::platform;
using namespace zarvell::platform::windows;

using zarvell::testing::check;
using zarvell::testing::failures;

bool is_byte(ByteRead r, char c) { return r.status == ByteStatus::byte && r.byte == static_cast<std::uint8_t>(c); }

void put(HANDLE pipe, const char* bytes, DWORD n) {
    DWORD written = 0;
    WriteFile(pipe, bytes, n, &written, nullptr);
}

DWORD waiting_in(HANDLE pipe) {
    DWORD n = 0;
    PeekNamedPipe(pipe, nullptr, 0, nullptr, &n, nullptr);
    return n;
}

DWORD WINAPI break_later(void*) {
    Sleep(200);
    request_break();
    return 0;
}

}  // namespace

int main() {
    open_break_signal();
    HANDLE in = nullptr, out = nullptr;
    if (CreatePipe(&in, &out, nullptr, 0) == 0) return 1;
    {
        StdinReader reader(in);
        // The pipe stays open and empty: only the break can end the wait.
        const HANDLE breaker = CreateThread(nullptr, 0, break_later, nullptr, 0, nullptr);
        check(reader.read().status == ByteStatus::brk, "a break ends a read that waits on an empty pipe");
        WaitForSingleObject(breaker, INFINITE);
        CloseHandle(breaker);

        put(out, "a", 1);
        check(is_byte(reader.read(), 'a'), "the byte that comes after the break is the next one read");

        put(out, "bc", 2);
        request_break();
        check(reader.read().status == ByteStatus::brk, "a break that came before the read counts first");
        check(waiting_in(in) == 2, "a break before the read reads nothing");
        check(is_byte(reader.read(), 'b'), "the break loses no byte");
        check(waiting_in(in) == 1, "nothing is read before it is asked for");
        check(is_byte(reader.read(), 'c'), "each byte is read once, in its order");

        request_break();
        check(reader.read().status == ByteStatus::brk, "a second break counts too");
        CloseHandle(out);
        check(reader.read().status == ByteStatus::end, "a pipe whose writer is gone ends the input");
    }
    CloseHandle(in);
    std::printf("%s\n", failures == 0 ? "stdin checks passed" : "stdin checks failed");
    return failures;
}
