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

# qmr_device_library(target): the target's library goes into the assembled device's \Windows.
function(qmr_device_library target)
  set_property(GLOBAL APPEND PROPERTY QMR_DEVICE_LIBRARIES ${target})
endfunction()

# Called once every layer is read (deferred by host/): the device assembly target, build/<preset>/device.
function(qmr_finish_device)
  get_property(libs GLOBAL PROPERTY QMR_DEVICE_LIBRARIES)
  set(files "")
  foreach(lib ${libs})
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  # Drawn skins (tools/skinart) go in beside the libraries, before placeholders would be made for them.
  get_property(art GLOBAL PROPERTY QMR_ART_FILES)
  list(APPEND files ${art})
  string(REPLACE ";" "|" files "${files}")
  add_custom_target(qmr_device ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/device -DDEST=${CMAKE_BINARY_DIR}/device
            "-DLIBRARIES=${files}" -DDEVTOOL=$<TARGET_FILE:qmrdevtool> -P ${CMAKE_SOURCE_DIR}/host/AssembleDevice.cmake
    COMMENT "Assembling the device image in ${CMAKE_BINARY_DIR}/device"
    VERBATIM)
  add_dependencies(qmr_device qmrdevtool)
  if(TARGET device_art)
    add_dependencies(qmr_device device_art)
  endif()
  if(libs)
    add_dependencies(qmr_device ${libs})
  endif()
endfunction()
