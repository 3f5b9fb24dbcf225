# add_qt_test(<executable> TEST <ctest name> SOURCES <file>... [LINKS <library>...]
#             [TIMEOUT <seconds>] [NEEDS_SERVER])
#
# One Qt Test executable of the windows: built from SOURCES with moc, linked with
# LINKS, Qt Test, the project's warnings and sanitizers, and registered with CTest
# as TEST on Qt's offscreen platform with a timeout (120 s unless TIMEOUT).
# NEEDS_SERVER: it runs while the registry's test server runs (tests/registry),
# whose socket folder tests/support/TestServer.h finds.
#
# add_qt_test_run(<executable> TEST <ctest name> [FUNCTIONS <test function>...]
#                 [ENVIRONMENT <VAR=value>...] [TIMEOUT <seconds>])
#
# Another run of an executable made by add_qt_test: only FUNCTIONS (all when
# none), with ENVIRONMENT added to the offscreen platform (a locale, a display
# scale).
find_package(Qt6 6.4 REQUIRED COMPONENTS Test)

set(qt_test_default_timeout 120)

function(add_qt_test_run executable)
  cmake_parse_arguments(PARSE_ARGV 1 run "" "TEST;TIMEOUT" "FUNCTIONS;ENVIRONMENT")
  if(NOT run_TEST)
    message(FATAL_ERROR "add_qt_test_run(${executable}): no TEST")
  endif()
  if(run_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_qt_test_run(${executable}): unknown arguments ${run_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT run_TIMEOUT)
    set(run_TIMEOUT ${qt_test_default_timeout})
  endif()
  add_test(NAME ${run_TEST} COMMAND ${executable} ${run_FUNCTIONS})
  set_tests_properties(${run_TEST} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${run_ENVIRONMENT}"
    TIMEOUT ${run_TIMEOUT})
endfunction()

function(add_qt_test executable)
  cmake_parse_arguments(PARSE_ARGV 1 suite "NEEDS_SERVER" "TEST;TIMEOUT" "SOURCES;LINKS")
  if(NOT suite_TEST OR NOT suite_SOURCES)
    message(FATAL_ERROR "add_qt_test(${executable}): TEST and SOURCES are needed")
  endif()
  if(suite_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "add_qt_test(${executable}): unknown arguments ${suite_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${executable} ${suite_SOURCES})
  set_target_properties(${executable} PROPERTIES AUTOMOC ON)
  target_link_libraries(${executable} PRIVATE ${suite_LINKS} Qt6::Test project_warnings project_sanitizers)
  if(suite_TIMEOUT)
    add_qt_test_run(${executable} TEST ${suite_TEST} TIMEOUT ${suite_TIMEOUT})
  else()
    add_qt_test_run(${executable} TEST ${suite_TEST})
  endif()
  if(suite_NEEDS_SERVER)
    target_compile_definitions(${executable} PRIVATE
      SERIAL_ENGRAVER_TEST_SERVER_STATE="${REGISTRY_SERVER_STATE}")
    set_tests_properties(${suite_TEST} PROPERTIES FIXTURES_REQUIRED registry_server)
  endif()
endfunction()
