# Modules of the tree: a folder of sources is one library (or program) with its tests.
#
#   vr_module(<target> [PROGRAM] [PREFIX <prefix>] [LIBS <libs>...] [PRIVATE_LIBS <libs>...]
#             [TEST_LIBS <libs>...] [TEST_SOURCES <files>...])
#
#   <target>     a static library of every *.cpp of the folder except main.cpp (the program on
#                the library, added beside the call). LIBS are public, PRIVATE_LIBS private. With
#                PROGRAM the target is an executable of every *.cpp of the folder instead. A
#                folder of headers only is an interface library; a folder with neither (only
#                tests/) builds nothing but its tests.
#   <prefix>     PREFIX, or else the target's name without "vr_" (vr_game_hud: game_hud).
#   test kit     the headers and the other sources of tests/ (fixtures, builders, writers) form
#                <target>_testkit, a library that the module's tests link and that the tests of
#                other modules and the benchmarks link to use those helpers.
#   tests        every tests/*_test.cpp is a test executable <prefix>_<name>, <name> being the
#                file's name with a leading "<folder>_" dropped (engine/tests/b3d_test.cpp is
#                engine_b3d_test, draw2d/tests/draw2d_gl_test.cpp is draw2d_gl_test).
#                tests/gl_test.cpp and tests/*_gl_test.cpp need a display and carry the gui
#                label; tests/*_widget_test.cpp run Qt widgets on its offscreen platform.
#                TEST_SOURCES (files of tests/) are compiled into every test of the module.
#   fuzz targets every tests/fuzz/<name>_fuzz.cpp is a fuzz target fuzz_<prefix>_<name> over the
#                corpus tests/corpus/<name>/ (see vr_add_fuzzer).
#   Tests and fuzz targets link the library (a program's tests link its LIBS), TEST_LIBS and the
#   test kit. Special needs of single tests (a defined path, a program they run) are added after
#   the call, on the test's target by its name.

# Include roots: a target sees the headers of what it links and nothing else.
#
#   vr_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>)
#
# Headers are included from the top ("runtime/core/events.h" for platform/runtime/core/events.h,
# "game/map/tbsp.h"), so a single include path at the top of the tree would show every header
# to every target. Instead each target gets its own root in the build folder,
# include/<target>/<path of the folder>/, holding a symbolic link to each header of its folder
# (not of subfolders, so tests/ helpers stay with the test kit). The root is a usage requirement
# of the target, so it reaches exactly the targets that link it, directly or through a public
# link; a source that includes a header of a module it does not link fails to compile. The
# links are made again at each configure; a header added to or removed from a folder makes the
# next build configure again.
function(vr_include_root target scope folder)
  file(RELATIVE_PATH path ${CMAKE_SOURCE_DIR} ${folder})
  string(REGEX REPLACE "^platform/" "" path "${path}")
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root}/${path})
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    file(CREATE_LINK ${header} ${root}/${path}/${name} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

function(vr_module target)
  cmake_parse_arguments(ARG "PROGRAM" "PREFIX" "LIBS;PRIVATE_LIBS;TEST_LIBS;TEST_SOURCES" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vr_module(${target}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  set(here ${CMAKE_CURRENT_SOURCE_DIR})
  set(prefix ${ARG_PREFIX})
  if(NOT prefix)
    string(REGEX REPLACE "^vr_" "" prefix ${target})
  endif()

  # The library or the program.
  file(GLOB sources CONFIGURE_DEPENDS ${here}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${here}/*.h)
  if(NOT ARG_PROGRAM)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  endif()
  set(test_libs ${ARG_LIBS})
  if(ARG_PROGRAM)
    add_executable(${target} ${sources})
    vr_include_root(${target} PRIVATE ${here})
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} ${ARG_PRIVATE_LIBS} vr_warnings)
  elseif(sources)
    add_library(${target} STATIC ${sources})
    vr_include_root(${target} PUBLIC ${here})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS} vr_warnings PRIVATE ${ARG_PRIVATE_LIBS})
    # In the fuzz build the libraries are instrumented too, so the fuzzers see coverage inside.
    if(VR_FUZZ)
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    endif()
    set(test_libs ${target})
  elseif(headers)
    add_library(${target} INTERFACE)
    vr_include_root(${target} INTERFACE ${here})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    set(test_libs ${target})
  endif()
  list(APPEND test_libs ${ARG_TEST_LIBS})

  # The test kit.
  file(GLOB kit_headers CONFIGURE_DEPENDS ${here}/tests/*.h)
  file(GLOB kit_sources CONFIGURE_DEPENDS ${here}/tests/*.cpp)
  list(FILTER kit_sources EXCLUDE REGEX "_test\\.cpp$")
  set(test_sources "")
  foreach(source IN LISTS ARG_TEST_SOURCES)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${here}/tests)
    list(REMOVE_ITEM kit_sources ${source})
    list(APPEND test_sources ${source})
  endforeach()
  if(kit_sources)
    add_library(${target}_testkit STATIC ${kit_sources})
    vr_include_root(${target}_testkit PUBLIC ${here}/tests)
    target_link_libraries(${target}_testkit PUBLIC ${test_libs} GTest::gmock vr_warnings)
    target_compile_definitions(${target}_testkit PRIVATE
      VR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" VR_SHIPPED_DATA_DIR="${VR_SHIPPED_DATA_DIR}" VR_BIN_DIR="${VR_BIN_DIR}")
    set(test_libs ${target}_testkit)
  elseif(kit_headers)
    add_library(${target}_testkit INTERFACE)
    vr_include_root(${target}_testkit INTERFACE ${here}/tests)
    target_link_libraries(${target}_testkit INTERFACE ${test_libs} GTest::gmock)
    set(test_libs ${target}_testkit)
  endif()

  # The tests.
  get_filename_component(folder ${here} NAME)
  string(REPLACE "-" "_" folder ${folder})
  file(GLOB tests CONFIGURE_DEPENDS ${here}/tests/*_test.cpp)
  foreach(source IN LISTS tests)
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "^${folder}_" "" name ${name})
    set(kind "")
    if(name MATCHES "(^|_)gl_test$")
      set(kind GUI)
    elseif(name MATCHES "_widget_test$")
      set(kind OFFSCREEN)
    endif()
    vr_add_test(${prefix}_${name} ${kind} SOURCES ${source} ${test_sources} LIBS ${test_libs})
  endforeach()

  # The fuzz targets.
  file(GLOB fuzzers CONFIGURE_DEPENDS ${here}/tests/fuzz/*_fuzz.cpp)
  foreach(source IN LISTS fuzzers)
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name ${name})
    vr_add_fuzzer(fuzz_${prefix}_${name} SOURCES ${source} LIBS ${test_libs}
      CORPUS ${here}/tests/corpus/${name})
  endforeach()
endfunction()
