# Puts the page's script together: its parts, in the order given, as one
# file, so that the page loads one script of its own. Each part is written
# as a piece of one strict function body (the names of all parts share it).
#   cmake -DOUT=page.js -DPARTS=a.js,b.js,... -P PageScript.cmake
string(REPLACE "," ";" parts "${PARTS}")
set(script "'use strict';\n// Made by the build from the files of web/page/ and web/storage/.\n(() => {\n")
foreach(part IN LISTS parts)
  file(READ ${part} text)
  get_filename_component(name ${part} NAME)
  string(APPEND script "\n// ---- ${name}\n${text}")
endforeach()
string(APPEND script "})();\n")
file(WRITE ${OUT}.new "${script}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
