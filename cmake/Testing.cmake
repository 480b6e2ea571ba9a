# The test and fuzz targets that vr_module (Module.cmake) makes of a module's tests/ folder.
#
#   vr_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [GUI] [OFFSCREEN])
#     A GoogleTest executable; each test case becomes one CTest test. GUI tests carry the
#     label "gui" and need a display (scripts/test runs the suite under xvfb-run); OFFSCREEN
#     tests run Qt widgets with the offscreen platform and need no display.
#     Tests run in their own temporary folder; VR_SOURCE_DIR and VR_SHIPPED_DATA_DIR tell them where
#     the sources and the data tree as the data build made it are (not the programs' own tree,
#     whose files a user may have changed).
#
#   vr_add_fuzzer(NAME SOURCES a.cpp LIBS lib1 CORPUS dir)
#     A fuzz target defining LLVMFuzzerTestOneInput. With VR_FUZZ (clang) it is a libFuzzer
#     binary; otherwise it is linked with a replay driver and runs every file of CORPUS as a test.
include(GoogleTest)

# Builds every fuzz target (scripts/fuzz builds only this in the fuzz preset).
if(VR_FUZZ)
  add_custom_target(vr_fuzzers)
endif()

add_library(vr_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/test_main.cpp)
target_link_libraries(vr_test_main PUBLIC GTest::gtest GTest::gmock vr_warnings)

function(vr_add_test name)
  cmake_parse_arguments(T "GUI;OFFSCREEN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE vr_test_main ${T_LIBS} vr_warnings)
  target_compile_definitions(${name} PRIVATE
    VR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VR_SHIPPED_DATA_DIR="${VR_SHIPPED_DATA_DIR}" VR_BIN_DIR="${VR_BIN_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(labels unit)
  set(env "")
  if(T_GUI)
    set(labels gui)
  endif()
  if(T_OFFSCREEN)
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}"
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60)
endfunction()

function(vr_add_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(VR_FUZZ)
    add_executable(${name} ${F_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzz/${name}.corpus "${F_CORPUS}")
    add_dependencies(vr_fuzzers ${name})
  else()
    add_executable(${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/cmake/fuzz_replay.cpp)
    target_link_libraries(${name} PRIVATE ${F_LIBS} vr_warnings)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name}.replay COMMAND ${name} ${F_CORPUS})
    set_tests_properties(${name}.replay PROPERTIES LABELS unit)
  endif()
endfunction()
