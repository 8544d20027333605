# After the module `tests` is linked:  cmake -DMODULE=<file> -DNM=<nm> -P this file
# A test function that is registered but never defined (a typed family without its
# INSTANTIATE_TEST_FAMILY line) still links, as a shared object may leave symbols undefined,
# and then fails every import. The build fails instead, naming what is missing, and the module
# is removed so that the next build links and checks it again.
execute_process(COMMAND "${NM}" -D --undefined-only -C "${MODULE}"
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tests module: ${NM} cannot read the undefined symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" symbols "${symbols}")
set(missing "")
foreach(symbol IN LISTS symbols)
  # Every test function is in a namespace named <topic>_tests; a function template's name
  # comes after its return type.
  if(NOT symbol MATCHES " ([A-Za-z0-9_]+_tests::.*)$")
    continue()
  endif()
  set(function "${CMAKE_MATCH_1}")
  if(function MATCHES "::([A-Za-z0-9_]+)<")
    list(APPEND missing "tests module: no definition of ${function}: a typed family needs \
INSTANTIATE_TEST_FAMILY(<types>, ${CMAKE_MATCH_1}, ...) after its definition")
  else()
    list(APPEND missing "tests module: no definition of ${function}: \
a registered function needs its definition in its topic's source")
  endif()
endforeach()
if(missing)
  file(REMOVE "${MODULE}")
  # Indented lines are printed as they are, one a line, not rewrapped.
  list(JOIN missing "\n " missing)
  message(FATAL_ERROR " ${missing}")
endif()
