// Places in the code, for the error report. WebAssembly code cannot read its
// own return addresses, so a marked call gets one that only says "marked",
// and the place of a failure is numbered from the stack when the error is
// raised (code_offset.cpp).
mergeInto(LibraryManager.library, {
  emscripten_return_address__deps: [],
  emscripten_return_address: function(level) { return 1; },

  // A hash (FNV-1a, 32 bits) of the WebAssembly calls on the stack, innermost
  // first, each as its function and the byte offset of the call in the
  // module where the engine tells it (WebKit gives the function alone): the
  // same failure in the same build gives the same stack, whatever the run.
  zarvell_stack_hash: function() {
    const limit = Error.stackTraceLimit;
    Error.stackTraceLimit = Infinity;
    const stack = new Error().stack || '';
    Error.stackTraceLimit = limit;
    const calls = stack.match(/wasm-function\[\d+\](:0x[0-9a-f]+)?/g) || [];
    let hash = 0x811c9dc5;
    for (const call of calls) {
      for (let i = 0; i < call.length; ++i) hash = Math.imul(hash ^ call.charCodeAt(i), 0x01000193) >>> 0;
    }
    return hash;
  },
});
