# Fails unless the library's dynamic symbol table defines exactly the eight host functions and the two optional ones,
# and they are code.
# Run as: cmake -DLIBRARY=<path> -DNM=<nm> -P CheckExports.cmake
cmake_minimum_required(VERSION 3.25)
set(expected
  FinalizeScriptForms GetExerFormAddress GetPanelAddress GetPropFormAddress GetScriptInfo InitializeScriptForms
  SetCallbackFunction SetResourceFile SetTaskCallbackFunction ShowExerForm)

execute_process(COMMAND ${NM} -D --defined-only --format=posix ${LIBRARY}
  OUTPUT_VARIABLE table RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm could not read ${LIBRARY}: ${errors}")
endif()

string(REPLACE "\n" ";" lines "${table}")
set(exported)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 name)
  list(GET fields 1 type)
  # The linker's own section markers are not something the module exports.
  if(name MATCHES "^(_edata|_end|__bss_start|_init|_fini)$")
    continue()
  endif()
  if(NOT type STREQUAL "T")
    message(SEND_ERROR "${name} is exported as a symbol of type ${type}, not as a function")
  endif()
  list(APPEND exported ${name})
endforeach()

list(SORT exported)
if(NOT exported STREQUAL expected)
  string(REPLACE ";" " " got "${exported}")
  string(REPLACE ";" " " want "${expected}")
  message(FATAL_ERROR "exported: ${got}\nexpected exactly: ${want}")
endif()
message(STATUS "exactly the ten host functions are exported")
