# Puts the page's script together: its parts, in the order given, as one
# file, so that the page loads one script of its own. Each part is written
# as a piece of one strict function body (the names of all parts share it).
#   cmake -DOUT=page.js -DPARTS=a.js,b.js,... -DGAME=zarvell.wasm -P PageScript.cmake
#   (-DGAME=zarvell.wasm: its size, for the progress of its load, as GAME_BYTES)
string(REPLACE "," ";" parts "${PARTS}")
file(SIZE ${GAME} game_bytes)
set(script "'use strict';\n// Made by the build from the files of web/page/ and web/storage/.\n(() => {\n")
string(APPEND script "const GAME_BYTES = ${game_bytes};\n")
foreach(part IN LISTS parts)
  file(READ ${part} text)
  get_filename_component(name ${part} NAME)
  string(APPEND script "\n// ---- ${name}\n${text}")
endforeach()
string(APPEND script "})();\n")
file(WRITE ${OUT}.new "${script}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
