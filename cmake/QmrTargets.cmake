# Helpers shared by every layer's CMakeLists.

# Warnings for our own code; they are errors so the build stays clean.
function(qmr_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-parameter
                         $<$<CXX_COMPILER_ID:GNU>:-Wconditionally-supported>)
endfunction()

# qmr_add_gtest(NAME SOURCES a.cpp b.cpp LIBS x y [LABELS l...]): one GoogleTest executable registered with
# CTest. LABELS threads marks an executable whose tests start threads: the tsan preset runs those.
function(qmr_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  qmr_warnings(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  include(GoogleTest)
  # NO_PRETTY_VALUES: a parameterised test is named by its suffix (its case's name), never by a print of its
  # parameter, which may be long and differ between builds.
  if(ARG_LABELS)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 120 LABELS "${ARG_LABELS}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# qmr_add_fuzzer(NAME SOURCES a.cpp LIBS x INCLUDES dir SEEDS dir): with QMR_LIBFUZZER and clang a libFuzzer
# program (run it on its seeds folder); otherwise the replay driver runs it over every seed and every prefix
# of each, registered as test NAME_seeds.
function(qmr_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBS;INCLUDES" ${ARGN})
  if(QMR_LIBFUZZER AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    add_executable(${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/framework/fuzz/ReplayMain.cpp)
    add_test(NAME ${name}_seeds COMMAND ${name} ${ARG_SEEDS})
    set_tests_properties(${name}_seeds PROPERTIES TIMEOUT 120 ENVIRONMENT QMR_LOG=off)
  endif()
  qmr_warnings(${name})
  target_include_directories(${name} PRIVATE ${ARG_INCLUDES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# qmr_add_plugin(NAME SOURCES a.cpp LIBS x y [OUTPUT_DIR dir]): a page plug-in, NAME.dll, linked with no
# undefined symbols.
function(qmr_add_plugin name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name} SUFFIX ".dll")
  if(ARG_OUTPUT_DIR)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  qmr_warnings(${name})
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

# qmr_add_scenario_tests(PREFIX p DIR dir LIBRARIES a b): qmrhost --script runs of every DIR/*.script
# (test scenario_NAME), one at a time on a fresh copy of the default device with the libraries installed
# (test p_scenario_device_setup, fixture p_scenario).
function(qmr_add_scenario_tests)
  cmake_parse_arguments(ARG "" "PREFIX;DIR" "LIBRARIES" ${ARGN})
  set(device ${CMAKE_CURRENT_BINARY_DIR}/scenario_device)
  set(files "")
  foreach(lib ${ARG_LIBRARIES})
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  string(REPLACE ";" "|" files "${files}")
  add_test(NAME ${ARG_PREFIX}_scenario_device_setup
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/device -DDEST=${device} -DFRESH=1
            "-DLIBRARIES=${files}" -DDEVTOOL=$<TARGET_FILE:qmrdevtool> -P ${CMAKE_SOURCE_DIR}/host/AssembleDevice.cmake)
  set_tests_properties(${ARG_PREFIX}_scenario_device_setup PROPERTIES FIXTURES_SETUP ${ARG_PREFIX}_scenario)
  file(GLOB scripts CONFIGURE_DEPENDS ${ARG_DIR}/*.script)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME scenario_${name}
      COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:qmrhost_program> -DDEVICE=${device} -DSCRIPT=${script}
              -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name} -P ${CMAKE_SOURCE_DIR}/tests/RunScenario.cmake)
    set_tests_properties(scenario_${name} PROPERTIES FIXTURES_REQUIRED ${ARG_PREFIX}_scenario
                         RESOURCE_LOCK ${ARG_PREFIX}_scenario)
  endforeach()
endfunction()

# qmr_add_screenshot_tests(DIR dir WORK work): qmrhost --script runs of every DIR/*.script (test
# ref_img_NAME) on a copy of tests/ref_imgs' pristine device, each shot compared with DIR/NAME.png by
# refcompare; WORK/NAME holds a run's files.
function(qmr_add_screenshot_tests)
  cmake_parse_arguments(ARG "" "DIR;WORK" "" ${ARGN})
  file(GLOB scripts CONFIGURE_DEPENDS ${ARG_DIR}/*.script)
  foreach(script ${scripts})
    get_filename_component(name ${script} NAME_WE)
    add_test(NAME ref_img_${name}
      COMMAND ${CMAKE_COMMAND} -DHOST=$<TARGET_FILE:qmrhost_program> -DPRISTINE=${CMAKE_BINARY_DIR}/tests/ref_imgs/device
              -DSCRIPT=${script} -DWORK=${ARG_WORK}/${name} -DCOMPARE=$<TARGET_FILE:refcompare>
              -DREFS=${ARG_DIR} -P ${CMAKE_SOURCE_DIR}/tests/ref_imgs/RunShots.cmake)
    set_tests_properties(ref_img_${name} PROPERTIES FIXTURES_REQUIRED ref_img_device)
  endforeach()
endfunction()

# qmr_public_library(target): a shared library other libraries and programs link: every symbol keeps its
# default visibility, its own calls bind inside it at link time rather than through the loader, and it links
# with no undefined symbols (a library loaded at run time, such as SDL2, is called through its own pointers).
function(qmr_public_library target)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET default VISIBILITY_INLINES_HIDDEN OFF)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  # clang leaves the sanitizers' run-time out of shared libraries (the program brings it), so their symbols
  # are undefined there.
  if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (QMR_SANITIZE OR QMR_TSAN)))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()
