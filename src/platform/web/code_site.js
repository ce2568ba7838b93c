// WebAssembly code cannot read its own return addresses. A marked call only
// needs one that is not null; the place of a failure is numbered from the
// stack when the error is raised (code_offset.cpp).
mergeInto(LibraryManager.library, {
  emscripten_return_address: function(level) { return 1; },
});
