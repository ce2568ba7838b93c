#include <emscripten.h>

#include "platform/image_start.h"

// A hash (FNV-1a, 32 bits) of the WebAssembly calls on the stack, innermost
// first, each as its function and the byte offset of the call in the module:
// the same failure in the same build gives the same stack, whatever the run.
EM_JS(unsigned, page_stack_hash, (), {
    const limit = Error.stackTraceLimit;
    Error.stackTraceLimit = Infinity;
    const stack = new Error().stack || '';
    Error.stackTraceLimit = limit;
    const calls = stack.match(/wasm-function\[\d+\]:0x[0-9a-f]+/g) || [];
    let hash = 0x811c9dc5;
    for (const call of calls) {
        for (let i = 0; i < call.length; ++i) hash = Math.imul(hash ^ call.charCodeAt(i), 0x01000193) >>> 0;
    }
    return hash;
});

namespace zarvell::platform {

namespace {
// The code module's number in the first group: there is only the one.
constexpr std::uintptr_t MODULE = 0x0001;
}  // namespace

std::uintptr_t code_offset(const void*) {
    const unsigned hash = page_stack_hash();
    return MODULE << 16 | ((hash ^ hash >> 16) & 0xFFFF);
}

}  // namespace zarvell::platform
