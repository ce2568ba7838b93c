#include "platform/web/page_process.h"

#include <emscripten.h>

namespace zarvell::platform::web {

namespace {
// As on a terminal: a key still held down does not answer the wait.
constexpr unsigned PAUSE_MS = 200;
}  // namespace

void PageProcess::pause() { emscripten_sleep(PAUSE_MS); }

}  // namespace zarvell::platform::web
