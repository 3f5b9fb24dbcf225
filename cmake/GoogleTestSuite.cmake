# add_gtest_suite(<name> SOURCES <file>... [LINKS <library>...] [NEEDS_SERVER])
#
# One GoogleTest executable of the toolkit-free code: built from SOURCES, linked
# with LINKS, GoogleTest's main, the project's warnings and sanitizers, and every
# TEST registered with CTest under its own name. NEEDS_SERVER: its tests run
# while the registry's test server runs (tests/registry), whose socket folder
# tests/support/TestServer.h finds.
find_package(GTest REQUIRED)
include(GoogleTest)

function(add_gtest_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 suite "NEEDS_SERVER" "" "SOURCES;LINKS")
  if(NOT suite_SOURCES)
    message(FATAL_ERROR "add_gtest_suite(${name}): no SOURCES")
  endif()
  if(suite_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_gtest_suite(${name}): unknown arguments ${suite_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} ${suite_SOURCES})
  target_link_libraries(${name} PRIVATE ${suite_LINKS} GTest::gtest_main project_warnings project_sanitizers)
  # Listing the tests runs the executable once after the build; a busy machine or a
  # sanitizer build can take longer than the default five seconds for that.
  if(suite_NEEDS_SERVER)
    target_compile_definitions(${name} PRIVATE
      SERIAL_ENGRAVER_TEST_SERVER_STATE="${REGISTRY_SERVER_STATE}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
      PROPERTIES FIXTURES_REQUIRED registry_server)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
