# The platform in memory (tests/fakes), for the tests, the benchmarks and the
# fuzz targets; it needs nothing but the core library.
if(NOT TARGET zarvell_fakes)
  file(GLOB fake_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/fakes/*.cpp)
  add_library(zarvell_fakes STATIC ${fake_sources})
  target_include_directories(zarvell_fakes PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(zarvell_fakes PUBLIC zarvell_core)
endif()
