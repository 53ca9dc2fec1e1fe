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

# tv_test(<name> SOURCES <files...> LIBS <targets...>)
#   A GoogleTest program run by CTest. Tests run with the working directory set
#   to the calling folder, so fixtures are found by relative path; TV_TEST_DATA
#   is defined to that folder as well, TV_SOURCE_DIR to the source tree.
function(tv_test name)
  if(NOT TV_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE TV_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}"
                                             TV_BINARY_DIR="${CMAKE_BINARY_DIR}"
                                             TV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "TV_HEADLESS=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# tv_fuzzer(<name> SOURCES <files...> LIBS <targets...> CORPUS <folder>)
#   With TV_FUZZ: a libFuzzer binary <name>. Otherwise a program that feeds every
#   file of the seed corpus to the target once, run as an ordinary test.
#   TV_SOURCE_DIR names the source tree (for fixtures a target reads at start).
function(tv_fuzzer name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(TV_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_compile_definitions(${name} PRIVATE TV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  elseif(TV_TESTS)
    add_executable(${name} ${A_SOURCES} "${CMAKE_SOURCE_DIR}/tests/fuzz/FuzzDriver.cpp")
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    target_compile_definitions(${name} PRIVATE TV_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    add_test(NAME ${name}_corpus COMMAND ${name} "${A_CORPUS}")
    set_tests_properties(${name}_corpus PROPERTIES
      ENVIRONMENT "TV_HEADLESS=1;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
  endif()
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
#   tools/check-layers.py (includes against DEPS and the layer order) and
#   tools/check-env.py (environment variables against ARCHITECTURE.md).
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
  if(TV_TESTS)
    add_test(NAME layers_check
             COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tools/check-layers.py"
                     "${CMAKE_BINARY_DIR}/tv_libraries.txt")
    add_test(NAME env_check COMMAND ${Python3_EXECUTABLE} "${CMAKE_SOURCE_DIR}/tools/check-env.py")
  endif()
endfunction()
