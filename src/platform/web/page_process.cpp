#include "platform/web/page_process.h"

#include <emscripten.h>

#include "platform/web/page_contract.h"

// A contract::EndKind.
EM_JS(void, page_run_ending, (int kind), { Module.zarvellPage.ending(kind); });

namespace zarvell::platform::web {

namespace {

// As on a terminal: a key still held down does not answer the wait.
constexpr unsigned PAUSE_MS = 200;

contract::EndKind page_end(EndKind kind) {
    switch (kind) {
        case EndKind::normal: return contract::EndKind::normal;
        case EndKind::on_break: return contract::EndKind::on_break;
        case EndKind::on_error: break;
    }
    return contract::EndKind::on_error;
}

}  // namespace

void PageProcess::pause() { emscripten_sleep(PAUSE_MS); }

void PageProcess::ending(EndKind kind) { page_run_ending(static_cast<int>(page_end(kind))); }

}  // namespace zarvell::platform::web
