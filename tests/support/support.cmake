# What the tests, the benchmarks and the fuzz targets share, each part built
# only for the programs that link it:
# - zarvell_fakes: the platform in memory (tests/fakes); needs nothing but the
#   core library;
# - zarvell_process_support: temporary folders and files, and running a
#   program with redirected standard streams (support/run_binary.h);
# - zarvell_pty_support: a program in a pseudo-terminal behind the libvterm
#   emulator (support/pty_screen.h), where libvterm is found;
# - zarvell_clock_shim and zarvell_clock_probe: a fixed time of day for runs
#   of the binary;
# - zarvell_alloc_shim: makes the Nth memory allocation of a run of the binary
#   fail (a sanitizer's run-time takes the allocations for itself, so no such
#   build uses it);
# - zarvell_qemu_launcher: runs a build for another machine under qemu-user;
# - zarvell_runs_binary(target): for a program that runs the game, the shim or
#   the probe: their paths, and that they are built first.
if(TARGET zarvell_fakes)
  return()
endif()

set(zarvell_support_dir ${PROJECT_SOURCE_DIR}/tests)

file(GLOB fake_sources CONFIGURE_DEPENDS ${zarvell_support_dir}/fakes/*.cpp)
add_library(zarvell_fakes STATIC EXCLUDE_FROM_ALL ${fake_sources})
target_include_directories(zarvell_fakes PUBLIC ${zarvell_support_dir})
target_link_libraries(zarvell_fakes PUBLIC zarvell_program)

add_library(zarvell_process_support STATIC EXCLUDE_FROM_ALL
            ${zarvell_support_dir}/support/temp_files.cpp ${zarvell_support_dir}/support/run_binary.cpp)
target_include_directories(zarvell_process_support PUBLIC ${zarvell_support_dir})
# The default program of a run; only the programs that run it wait for it.
target_compile_definitions(zarvell_process_support PRIVATE ZARVELL_BINARY="$<TARGET_FILE:zarvell>")

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(VTERM QUIET IMPORTED_TARGET vterm)
endif()
if(VTERM_FOUND)
  add_library(zarvell_pty_support STATIC EXCLUDE_FROM_ALL ${zarvell_support_dir}/support/pty_screen.cpp)
  target_link_libraries(zarvell_pty_support PUBLIC zarvell_process_support PRIVATE PkgConfig::VTERM util)
  target_compile_definitions(zarvell_pty_support PRIVATE ZARVELL_BINARY="$<TARGET_FILE:zarvell>")
endif()

# ZARVELL_CLOCK_SHIM is the value for LD_PRELOAD. A sanitizer runtime must
# come first among the preloaded libraries, so in such a build it is named
# before the shim.
add_library(zarvell_clock_shim SHARED EXCLUDE_FROM_ALL ${zarvell_support_dir}/support/clock_shim/clock_shim.cpp)
target_link_libraries(zarvell_clock_shim PRIVATE ${CMAKE_DL_LIBS})
add_executable(zarvell_clock_probe EXCLUDE_FROM_ALL ${zarvell_support_dir}/support/clock_shim/clock_probe.cpp)
target_link_libraries(zarvell_clock_probe PRIVATE zarvell_program zarvell_posix)
set(zarvell_clock_preload "$<TARGET_FILE:zarvell_clock_shim>")
if(ZARVELL_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(zarvell_clock_preload "${asan_runtime}:${zarvell_clock_preload}")
endif()

add_library(zarvell_alloc_shim SHARED EXCLUDE_FROM_ALL ${zarvell_support_dir}/support/alloc_shim/alloc_shim.cpp)

# Each path is the one built here unless the environment names another (as
# for a build for another machine, see support/run_binary.h): the macro calls
# zarvell::testing::artifact.
function(zarvell_runs_binary target)
  target_compile_definitions(${target} PRIVATE ZARVELL_BINARY="$<TARGET_FILE:zarvell>"
    "ZARVELL_CLOCK_SHIM=::zarvell::testing::artifact(\"ZARVELL_TEST_CLOCK_SHIM\", \"${zarvell_clock_preload}\")"
    "ZARVELL_CLOCK_PROBE=::zarvell::testing::artifact(\"ZARVELL_TEST_CLOCK_PROBE\", \"$<TARGET_FILE:zarvell_clock_probe>\")"
    "ZARVELL_ALLOC_SHIM=::zarvell::testing::artifact(\"ZARVELL_TEST_ALLOC_SHIM\", \"$<TARGET_FILE:zarvell_alloc_shim>\")")
  add_dependencies(${target} zarvell zarvell_clock_shim zarvell_clock_probe zarvell_alloc_shim)
endfunction()

# Starts the programs of a build for another machine under qemu-user, for
# the tests here to run them (built only when asked for, by scripts/test cross).
if(NOT CMAKE_CROSSCOMPILING)
  add_executable(zarvell_qemu_launcher EXCLUDE_FROM_ALL ${zarvell_support_dir}/support/launcher/qemu_launcher.cpp)
  target_link_options(zarvell_qemu_launcher PRIVATE -static)
endif()
