# vantor_check_includes(<name> <closure>)
#
# Stops the configuration when a file of core/<name> includes a header of a
# core module outside <closure> (the module and those it depends on):
# dependencies go only downward.
function(vantor_check_includes name closure)
  file(GLOB files ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB module_dirs LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/core
    ${CMAKE_SOURCE_DIR}/core/*)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^#include \"[a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([a-z]+)/.*" "\\1" used "${line}")
      if(used IN_LIST module_dirs AND NOT "vcore_${used}" IN_LIST closure)
        message(FATAL_ERROR "${file} includes a header of core/${used}, which core/${name} "
          "does not depend on: dependencies go only downward")
      endif()
    endforeach()
  endforeach()
endfunction()

# vantor_core_module(<name> [DEPENDS <module>...] [LIBS <lib>...])
#
# Declares the core module in the current folder: an object library
# vcore_<name> from every *.cpp that is not a test or a fuzz target, a
# GoogleTest binary <name>_test from the *_test.cpp files beside it, and a
# libFuzzer binary per *_fuzzer.cpp when VANTOR_FUZZ is on.
#
# Tests link only this module and the modules it DEPENDS on, so a module
# can be tested while others are half-built.
function(vantor_core_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_(test|fuzzer)\\.cpp$")
  if(sources)
    add_library(vcore_${name} OBJECT ${sources})
    target_link_libraries(vcore_${name} PUBLIC vantor_options ${ARG_LIBS})
  else()
    # A module that has no code yet still takes part in the build.
    add_library(vcore_${name} INTERFACE)
    target_link_libraries(vcore_${name} INTERFACE vantor_options ${ARG_LIBS})
  endif()

  # Layers: a module depends only on modules declared before it.
  foreach(dep IN LISTS ARG_DEPENDS)
    if(NOT TARGET vcore_${dep})
      message(FATAL_ERROR "core/${name} depends on core/${dep}, which is not below it: "
        "move ${dep} before ${name} in VCORE_MODULES, or drop the dependency")
    endif()
  endforeach()
  set(closure vcore_${name})
  foreach(dep IN LISTS ARG_DEPENDS)
    list(APPEND closure vcore_${dep})
    get_property(more GLOBAL PROPERTY VCORE_CLOSURE_${dep})
    list(APPEND closure ${more})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set_property(GLOBAL PROPERTY VCORE_CLOSURE_${name} ${closure})
  vantor_check_includes(${name} "${closure}")

  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(tests AND VANTOR_TESTS)
    add_executable(${name}_test ${tests})
    set_target_properties(${name}_test PROPERTIES
      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    target_link_libraries(${name}_test PRIVATE ${closure} vantor_testkit
      GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads
      PkgConfig::UTF8PROC PkgConfig::TINFO ${CMAKE_DL_LIBS})
    gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 30
      PROPERTIES LABELS unit)
  endif()

  file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_fuzzer.cpp)
  if(fuzzers AND VANTOR_FUZZ)
    foreach(fuzzer IN LISTS fuzzers)
      get_filename_component(fuzz_name ${fuzzer} NAME_WE)
      add_executable(${fuzz_name} ${fuzzer})
      set_target_properties(${fuzz_name} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
      target_compile_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
      target_link_options(${fuzz_name} PRIVATE -fsanitize=fuzzer)
      target_link_libraries(${fuzz_name} PRIVATE ${closure} vantor_testkit
        Threads::Threads
        PkgConfig::UTF8PROC PkgConfig::TINFO ${CMAKE_DL_LIBS})
    endforeach()
  endif()
endfunction()
