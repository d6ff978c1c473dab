# Helpers shared by every layer's CMakeLists.

# Warnings for our own code; they are errors so the build stays clean.
function(qmr_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter -Wconditionally-supported)
endfunction()

# qmr_add_gtest(NAME SOURCES a.cpp b.cpp LIBS x y): one GoogleTest executable registered with CTest.
function(qmr_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  qmr_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
