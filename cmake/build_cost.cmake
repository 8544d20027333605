# What keeps a clean build cheap: every file that includes pybind11 and NumPy's headers pays
# seconds for them before its own code.

# Unity batches: a target's sources compiled a few at a time in one translation unit, so that
# the headers are parsed, and pybind11's inline runtime compiled, once per batch instead of
# once per file (about two seconds a unit). A batch never mixes folders (topics); the sources
# named after APART form a batch of their own, for sources that never include pybind11.
function(suite_unity_batches target files_per_batch)
  cmake_parse_arguments(PARSE_ARGV 2 batch "" "" APART)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE)
    get_filename_component(folder ${path} DIRECTORY)
    get_filename_component(topic ${folder} NAME)
    get_filename_component(name ${path} NAME)
    if(name IN_LIST batch_APART)
      set_property(SOURCE ${source} PROPERTY UNITY_GROUP ${topic}_apart)
      continue()
    endif()
    if(NOT DEFINED files_in_${topic})
      set(files_in_${topic} 0)
    endif()
    math(EXPR group "${files_in_${topic}} / ${files_per_batch}")
    math(EXPR files_in_${topic} "${files_in_${topic}} + 1")
    set_property(SOURCE ${source} PROPERTY UNITY_GROUP ${topic}_${group})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

# The headers that nearly every file includes, precompiled once for the library and once for
# all the test code, whose targets share their compile options.
set(suite_common_headers <pybind11/pybind11.h> <pybind11/numpy.h> <core_shared/array.hpp>)

function(suite_library_headers target)
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE ${suite_common_headers})
endfunction()

# The first target of test code makes the precompiled header; the others reuse it.
function(suite_test_code_headers target)
  # Without precompiled headers (the sanitizer build) there is nothing to make or reuse.
  if(CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  get_property(host GLOBAL PROPERTY suite_test_code_headers_host)
  if(host)
    target_precompile_headers(${target} REUSE_FROM ${host})
  else()
    target_precompile_headers(${target} PRIVATE ${suite_common_headers} <pybind11/stl.h>)
    set_property(GLOBAL PROPERTY suite_test_code_headers_host ${target})
  endif()
endfunction()
