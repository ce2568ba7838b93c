#include "platform/web/page_process.h"

#include <emscripten.h>

// 0 the normal end, 1 the break, 2 an error, as page.js reads them.
EM_JS(void, page_run_ending, (int kind), { Module.zarvellPage.ending(kind); });

namespace zarvell::platform::web {

namespace {
// As on a terminal: a key still held down does not answer the wait.
constexpr unsigned PAUSE_MS = 200;
}  // namespace

void PageProcess::pause() { emscripten_sleep(PAUSE_MS); }

void PageProcess::ending(EndKind kind) { page_run_ending(static_cast<int>(kind)); }

}  // namespace zarvell::platform::web
