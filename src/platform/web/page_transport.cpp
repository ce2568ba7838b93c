#include "platform/web/page_transport.h"

#include <emscripten.h>

#include <cstdint>

#include "platform/bytes.h"

// The page's side is `Module.zarvellPage`, made by page.js for each run.
EM_JS(void, page_write, (const std::uint8_t* bytes, int count), {
    Module.zarvellPage.write(HEAPU8.slice(bytes, bytes + count));
});

// Moves up to `room` queued input bytes into `into`; the count moved.
EM_JS(int, page_take, (std::uint8_t* into, int room), {
    const bytes = Module.zarvellPage.take(room);
    HEAPU8.set(bytes, into);
    return bytes.length;
});

// 1 when input came within timeout_ms (-1: for ever), 0 when the time ran out.
EM_ASYNC_JS(int, page_wait, (int timeout_ms), {
    return await Module.zarvellPage.wait(timeout_ms) ? 1 : 0;
});

EM_JS(void, page_discard, (), { Module.zarvellPage.discard(); });

EM_JS(int, page_columns, (), { return Module.zarvellPage.columns(); });

EM_JS(int, page_rows, (), { return Module.zarvellPage.rows(); });

namespace zarvell::platform::web {

namespace {

constexpr int TAKE_ROOM = 256;

bool take_queued(std::string& into) {
    std::uint8_t bytes[TAKE_ROOM];
    const int n = page_take(bytes, TAKE_ROOM);
    into.append(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
    return n > 0;
}

}  // namespace

void PageTransport::write(std::string_view bytes) {
    if (bytes.empty()) return;
    page_write(bytes_of(bytes).data(), static_cast<int>(bytes.size()));
}

terminal::InputWait PageTransport::read(std::string& into, int timeout_ms, bool) {
    // Bytes already queued are taken without giving up the event loop, so a
    // look for a waiting key costs no wait.
    if (take_queued(into)) return terminal::InputWait::bytes;
    if (timeout_ms == 0 || page_wait(timeout_ms) == 0) return terminal::InputWait::timeout;
    return take_queued(into) ? terminal::InputWait::bytes : terminal::InputWait::timeout;
}

void PageTransport::discard_input() { page_discard(); }

terminal::TerminalSize PageTransport::size() { return {page_columns(), page_rows()}; }

std::int64_t PageTransport::milliseconds_now() { return static_cast<std::int64_t>(emscripten_get_now()); }

}  // namespace zarvell::platform::web
