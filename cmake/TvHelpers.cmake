# tv_library(<target> [DEPS <targets...>] [LINK <targets...>] [EXCLUDE <files...>]
#            [SOURCES <files...>])
#   A library (static, or shared with TV_SHARED_LIBS) from every .cpp/.c file (and header) in the calling folder
#   but the excluded ones, or from only the SOURCES given (sources and headers)
#   when a folder holds more than one library. Include paths are given from the project root:
#   #include "MacUtils/Win32/Win32.h". DEPS names every library and package
#   whose headers it includes, and only those; LINK the libraries it only
#   links on to its users (a program's parts). tools/check-layers.py checks
#   both against the includes and the layers (see ARCHITECTURE.md).
function(tv_library target)
  cmake_parse_arguments(A "" "" "DEPS;LINK;EXCLUDE;SOURCES" ${ARGN})
  if(A_SOURCES)
    set(_src "")
    set(_hdr "")
    foreach(f IN LISTS A_SOURCES)
      if(f MATCHES "\\.h$")
        list(APPEND _hdr "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
      else()
        list(APPEND _src "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
      endif()
    endforeach()
  else()
    file(GLOB _src CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.c")
    file(GLOB _hdr CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    foreach(f IN LISTS A_EXCLUDE)
      list(REMOVE_ITEM _src "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
      list(REMOVE_ITEM _hdr "${CMAKE_CURRENT_SOURCE_DIR}/${f}")
    endforeach()
  endif()
  if(_src)
    add_library(${target} ${TV_LIBRARY_KIND} ${_src} ${_hdr})
    target_include_directories(${target} PUBLIC "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${A_DEPS} ${A_LINK} Threads::Threads)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${CMAKE_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${A_DEPS} ${A_LINK})
  endif()
  set_property(TARGET ${target} PROPERTY TV_LINK_ONLY "${A_LINK}")
  set_property(GLOBAL APPEND PROPERTY TV_LIBRARIES ${target})
endfunction()

# tv_test(<name> SOURCES <files...> LIBS <targets...> [OWN_DISPLAY])
#   A group of GoogleTest cases, run by CTest as the test <name>. A test folder
#   builds one program, tests_<folder> (tests/game/town: tests_game_town), from
#   the sources of its tv_test lines and every *Test.cpp file in it, linked
#   with all their LIBS; each group runs in a process of its own with only the
#   cases of its files (--tv-files, tests/support/TestMain.cpp), so groups
#   share no state. A *Test.cpp file no line names is a group of its own,
#   <folder>.<File> (game.app.LevelSwitchTest): adding a test file needs no CMake edit.
#   Tests run with the working directory set to the folder, so fixtures are
#   found by relative path; TV_TEST_DATA is defined to that folder as well,
#   TV_SOURCE_DIR to the source tree. OWN_DISPLAY runs the group on a virtual
#   display of its own (tests/support/own_display_run.sh), for cases whose
#   pointer or keys another test's window must not take.
function(tv_test name)
  if(NOT TV_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "OWN_DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  _tv_test_folder_once()
  set(_files "")
  foreach(s IN LISTS A_SOURCES)
    get_filename_component(_abs "${s}" ABSOLUTE)
    set_property(DIRECTORY APPEND PROPERTY TV_TEST_SOURCES "${_abs}")
    file(RELATIVE_PATH _rel "${CMAKE_CURRENT_SOURCE_DIR}" "${_abs}")
    if(NOT _rel MATCHES "^\\.\\./")
      list(APPEND _files "${_rel}")
    endif()
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY TV_TEST_LIBS ${A_LIBS})
  list(JOIN _files "," _list)
  _tv_add_test_group(${name} "${_list}" ${A_OWN_DISPLAY})
endfunction()

# The name of the calling test folder's program.
function(_tv_test_program out)
  file(RELATIVE_PATH _rel "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "_" _id "${_rel}")
  set(${out} "tests_${_id}" PARENT_SCOPE)
endfunction()

function(_tv_add_test_group name files)
  _tv_test_program(_prog)
  set(_launch "")
  if(ARGV2)
    set(_launch sh "${CMAKE_SOURCE_DIR}/tests/support/own_display_run.sh")
  endif()
  add_test(NAME ${name} COMMAND ${_launch} $<TARGET_FILE:${_prog}> "--tv-files=${files}"
           WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TV_HEADLESS=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1")
  string(REPLACE "," ";" _files "${files}")
  list(TRANSFORM _files PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/")
  _tv_label_goldens(${name} ${_files})
endfunction()

# A test that compares with goldens (a GoogleTest file that includes
# Golden.h, a script that calls tv_golden or reads TV_UPDATE_GOLDEN) gets the
# label golden: TV_UPDATE_GOLDEN=1 ctest -L golden remakes every golden.
function(_tv_label_goldens name)
  foreach(f IN LISTS ARGN)
    if(NOT EXISTS "${f}")
      continue()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${f}")
    file(READ "${f}" _text)
    if(_text MATCHES "tv_golden|TV_UPDATE_GOLDEN|support/Golden\\.h")
      set_property(TEST ${name} APPEND PROPERTY LABELS golden)
      return()
    endif()
  endforeach()
endfunction()

# Test code is compiled unoptimised in Debug builds (the code under test keeps
# the build's level): a quarter of the compile time, and the tests' own code
# is not what they measure.
function(_tv_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
endfunction()

# Builds the folder's program once its CMakeLists.txt has been read.
function(_tv_test_folder_once)
  get_property(_deferred DIRECTORY PROPERTY TV_TEST_FOLDER_DEFERRED)
  if(NOT _deferred)
    set_property(DIRECTORY PROPERTY TV_TEST_FOLDER_DEFERRED TRUE)
    cmake_language(DEFER CALL _tv_test_folder)
  endif()
endfunction()

function(_tv_test_folder)
  _tv_test_program(_prog)
  get_property(_src DIRECTORY PROPERTY TV_TEST_SOURCES)
  get_property(_libs DIRECTORY PROPERTY TV_TEST_LIBS)
  file(GLOB _tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp")
  file(RELATIVE_PATH _folder "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "." _folder "${_folder}")
  foreach(t IN LISTS _tests)
    if(NOT t IN_LIST _src)
      list(APPEND _src "${t}")
      get_filename_component(_base "${t}" NAME_WE)
      get_filename_component(_file "${t}" NAME)
      _tv_add_test_group("${_folder}.${_base}" "${_file}")
    endif()
  endforeach()
  if(NOT _src)
    return()
  endif()
  list(REMOVE_DUPLICATES _src)
  if(_libs)
    list(REMOVE_DUPLICATES _libs)
  endif()
  add_executable(${_prog} ${_src})
  _tv_test_code(${_prog})
  target_precompile_headers(${_prog} REUSE_FROM tv_test_pch)
  target_link_libraries(${_prog} PRIVATE ${_libs} tv_test_main GTest::gtest Threads::Threads)
  target_compile_definitions(${_prog} PRIVATE _REENTRANT TV_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}"
                                              TV_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                              TV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# tv_script_test(<name> <script> [GAME] [GOLDENS] [ARGS <args...>] [TIMEOUT <s>]
#                [COST <n>] [ENVIRONMENT <vars...>])
#   The test <name>: sh runs <script> of the calling folder with the path of
#   tvtool, then with GAME the built game's data folder, with GOLDENS the game
#   folders' shared goldens (../data), then the ARGS. TIMEOUT, COST and
#   ENVIRONMENT set those properties of the test.
function(tv_script_test name script)
  if(NOT TV_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "GAME;GOLDENS" "TIMEOUT;COST" "ARGS;ENVIRONMENT" ${ARGN})
  if(A_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "tv_script_test(${name}): unknown arguments ${A_UNPARSED_ARGUMENTS}")
  endif()
  set(_args $<TARGET_FILE:tvtool>)
  if(A_GAME)
    list(APPEND _args "$<TARGET_FILE_DIR:tovarra5>/data")
  endif()
  if(A_GOLDENS)
    list(APPEND _args "${CMAKE_CURRENT_SOURCE_DIR}/../data")
  endif()
  add_test(NAME ${name} COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/${script}" ${_args} ${A_ARGS})
  _tv_label_goldens(${name} "${CMAKE_CURRENT_SOURCE_DIR}/${script}")
  foreach(p TIMEOUT COST ENVIRONMENT)
    if(DEFINED A_${p})
      set_property(TEST ${name} PROPERTY ${p} ${A_${p}})
    endif()
  endforeach()
endfunction()

# tv_fuzzer(<name> SOURCES <files...> LIBS <targets...> CORPUS <folder> [DATA])
#   DATA: the target reads the built sample data, so it is built first.
#   With TV_FUZZ: a libFuzzer binary <name> (with the address checker's
#   settings of tests/fuzz/FuzzAsanOptions.cpp). Otherwise the target joins the one
#   corpus runner, tv_fuzz_corpus (its LLVMFuzzerTestOneInput compiled as
#   tv_fuzz_<name>), and the test <name>_corpus feeds it every file of the
#   seed corpus once. TV_SOURCE_DIR names the source tree (for fixtures a
#   target reads at start), TV_BINARY_DIR the build folder (the built data).
function(tv_fuzzer name)
  cmake_parse_arguments(A "DATA" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(TV_FUZZ)
    add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzAsanOptions.cpp)
    if(A_DATA)
      add_dependencies(${name} tv_data)
    endif()
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_compile_definitions(${name} PRIVATE TV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                 TV_BINARY_DIR="${CMAKE_BINARY_DIR}")
  elseif(TV_TESTS)
    _tv_test_folder_once()
    add_library(${name}_entry OBJECT ${A_SOURCES})
    _tv_test_code(${name}_entry)
    target_link_libraries(${name}_entry PRIVATE ${A_LIBS})
    target_compile_definitions(${name}_entry PRIVATE TV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                     TV_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                                     LLVMFuzzerTestOneInput=tv_fuzz_${name})
    set_property(GLOBAL APPEND PROPERTY TV_FUZZ_TARGETS ${name})
    set_property(GLOBAL APPEND PROPERTY TV_FUZZ_LIBS ${A_LIBS})
    add_test(NAME ${name}_corpus COMMAND tv_fuzz_corpus ${name} "${A_CORPUS}")
    set_tests_properties(${name}_corpus PROPERTIES
      ENVIRONMENT "TV_HEADLESS=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
  endif()
endfunction()

# The corpus runner of every fuzz target (called once, after every folder).
function(_tv_fuzz_runner)
  get_property(_targets GLOBAL PROPERTY TV_FUZZ_TARGETS)
  get_property(_libs GLOBAL PROPERTY TV_FUZZ_LIBS)
  if(NOT _targets)
    return()
  endif()
  list(REMOVE_DUPLICATES _libs)
  set(_decl "")
  set(_rows "")
  set(_objs "")
  foreach(t IN LISTS _targets)
    string(APPEND _decl "extern \"C\" int tv_fuzz_${t}(const uint8_t* data, size_t size);\n")
    string(APPEND _rows "    {\"${t}\", tv_fuzz_${t}},\n")
    list(APPEND _objs ${t}_entry)
  endforeach()
  list(LENGTH _targets _count)
  set(_table "${CMAKE_BINARY_DIR}/tests/fuzz/FuzzTargets.cpp")
  file(CONFIGURE OUTPUT "${_table}" CONTENT
"// Generated by CMake: the fuzz targets of the corpus runner.
#include \"tests/fuzz/FuzzTargets.h\"

${_decl}
const TvFuzzTarget g_tvFuzzTargets[] = {
${_rows}};
const size_t g_tvFuzzTargetCount = ${_count};
")
  add_executable(tv_fuzz_corpus "${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzDriver.cpp" "${_table}")
  target_include_directories(tv_fuzz_corpus PRIVATE "${CMAKE_SOURCE_DIR}")
  target_link_libraries(tv_fuzz_corpus PRIVATE ${_objs} ${_libs})
  set_target_properties(tv_fuzz_corpus PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests/fuzz")
endfunction()

# tv_benchmark(<name> SOURCES <files...> LIBS <targets...>)
function(tv_benchmark name)
  if(NOT TV_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark Threads::Threads)
endfunction()

# tv_check_structure()
#   Called once every folder is added. Writes tv_libraries.txt into the build
#   folder (a line a library: target, folder, sources, direct dependencies,
#   the link-only ones among them; tab-separated) and adds the tests that compare it with the code:
#   tools/check-layers.py (includes against DEPS and the layer order),
#   tools/check-env.py (environment variables against ARCHITECTURE.md) and
#   tools/check-commands.py (one name a command id).
function(tv_check_structure)
  get_property(_libs GLOBAL PROPERTY TV_LIBRARIES)
  set(_out "")
  foreach(t IN LISTS _libs)
    get_target_property(_dir ${t} SOURCE_DIR)
    get_target_property(_type ${t} TYPE)
    if(_type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_deps ${t} INTERFACE_LINK_LIBRARIES)
      file(GLOB _srcs "${_dir}/*.h")
    else()
      get_target_property(_deps ${t} LINK_LIBRARIES)
      get_target_property(_srcs ${t} SOURCES)
    endif()
    if(NOT _deps)
      set(_deps "")
    endif()
    set(_rel "")
    foreach(s IN LISTS _srcs)
      if(NOT IS_ABSOLUTE "${s}")
        set(s "${_dir}/${s}")
      endif()
      file(RELATIVE_PATH s "${CMAKE_SOURCE_DIR}" "${s}")
      list(APPEND _rel "${s}")
    endforeach()
    get_target_property(_link ${t} TV_LINK_ONLY)
    if(NOT _link)
      set(_link "")
    endif()
    file(RELATIVE_PATH _reldir "${CMAKE_SOURCE_DIR}" "${_dir}")
    string(APPEND _out "${t}\t${_reldir}\t${_rel}\t${_deps}\t${_link}\n")
  endforeach()
  file(WRITE "${CMAKE_BINARY_DIR}/tv_libraries.txt" "${_out}")
  if(TV_TESTS AND NOT TV_FUZZ)
    _tv_fuzz_runner()
  endif()
  if(TV_TESTS)
    add_test(NAME layers_check
             COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tools/check-layers.py"
                     "${CMAKE_BINARY_DIR}/tv_libraries.txt")
    add_test(NAME layers_check_trees
             COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tests/tools/layers/CheckLayersTest.py")
    add_test(NAME env_check COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tools/check-env.py")
    add_test(NAME commands_check
             COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tools/check-commands.py")
    add_test(NAME commands_check_trees
             COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tests/tools/commands/CheckCommandsTest.py")
  endif()
endfunction()
