# The game for a web page: WebAssembly and its script, built with Emscripten,
# and the site around it in site/: the page, its script and style, and the
# terminal emulator's files from node_modules (npm ci at the top).
set(web_dir ${PROJECT_SOURCE_DIR}/src/platform/web)
set(site_dir ${CMAKE_BINARY_DIR}/site)

add_executable(zarvell ${PROJECT_SOURCE_DIR}/src/web_main.cpp)
target_link_libraries(zarvell PRIVATE zarvell_program zarvell_web)
set_target_properties(zarvell PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${site_dir} SUFFIX ".js")
target_link_options(zarvell PRIVATE
  # The game waits for keys and for the storage: Asyncify turns those waits
  # into returns to the browser's event loop.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384
  # One factory per run, so "play again" starts a fresh one.
  -sMODULARIZE=1 -sEXPORT_NAME=createZarvell
  # The run's files are in memory; the page keeps them in IndexedDB itself.
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1
  "-sEXPORTED_RUNTIME_METHODS=['FS']"
  -sEXIT_RUNTIME=0
  --js-library ${web_dir}/code_site.js)
set_property(TARGET zarvell APPEND PROPERTY LINK_DEPENDS ${web_dir}/code_site.js)

# The page's script, page.js, from its parts: the contract's numbers (written
# from src/platform/web/page_contract.h), the storage, then the page.
set(contract_header ${web_dir}/page_contract.h)
set(contract_script ${CMAKE_CURRENT_BINARY_DIR}/page_contract.js)
add_custom_command(OUTPUT ${contract_script}
  COMMAND ${CMAKE_COMMAND} -DHEADER=${contract_header} -DSCRIPT=${contract_script}
          -P ${PROJECT_SOURCE_DIR}/cmake/PageContract.cmake
  DEPENDS ${contract_header} ${PROJECT_SOURCE_DIR}/cmake/PageContract.cmake
  COMMENT "The page's contract from page_contract.h")
set(storage_parts records old_database locks folder)
set(page_parts failure load settings notice font_fit input_queue spoken bell controls file_link ends run main)
list(TRANSFORM storage_parts REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/web/storage/\\1.js")
list(TRANSFORM page_parts REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/web/page/\\1.js")
set(script_parts ${contract_script} ${storage_parts} ${page_parts})
list(JOIN script_parts "," script_list)
add_custom_command(OUTPUT ${site_dir}/page.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site_dir}
  COMMAND ${CMAKE_COMMAND} -DOUT=${site_dir}/page.js -DPARTS=${script_list} -DGAME=${site_dir}/zarvell.wasm
          -P ${PROJECT_SOURCE_DIR}/cmake/PageScript.cmake
  DEPENDS ${script_parts} ${PROJECT_SOURCE_DIR}/cmake/PageScript.cmake zarvell
  COMMENT "The page's script from web/page/ and web/storage/")

set(page_names index.html page.css manifest.webmanifest icon.svg)
list(TRANSFORM page_names PREPEND ${PROJECT_SOURCE_DIR}/web/ OUTPUT_VARIABLE page_files)
set(xterm_dir ${PROJECT_SOURCE_DIR}/node_modules/@xterm/xterm)
if(NOT EXISTS ${xterm_dir}/lib/xterm.js)
  message(FATAL_ERROR "xterm.js is missing: run npm ci in ${PROJECT_SOURCE_DIR} (scripts/web does)")
endif()
set(xterm_files ${xterm_dir}/lib/xterm.js ${xterm_dir}/css/xterm.css)
add_custom_target(zarvell_site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site_dir}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page_files} ${xterm_files} ${site_dir}
  DEPENDS ${page_files} ${xterm_files} ${site_dir}/page.js
  COMMENT "The page and the terminal emulator into site/")

# The service worker, with the version of everything it caches; after the
# game and the page are in site/.
set(cached_names ${page_names} page.js xterm.js xterm.css zarvell.js zarvell.wasm)
list(JOIN cached_names "," cached_list)
add_custom_target(zarvell_worker ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${site_dir} -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/service_worker.js
          -DFILES=${cached_list} -P ${PROJECT_SOURCE_DIR}/cmake/SiteVersion.cmake
  COMMENT "The service worker with the site's version into site/")
add_dependencies(zarvell_worker zarvell zarvell_site)
