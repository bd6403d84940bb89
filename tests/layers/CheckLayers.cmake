# Fails naming every #include "..." of a source folder that reaches a folder its layer may not use.
# cmake -DROOT=<source tree> -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
#
# Each line: a folder, then what it may include besides itself: folders, or single headers as folder/Header.h.
# The module's layers lowest first, then the tools, then the host's rooms lowest first; the host sees of the
# modules only their host-facing header.
set(table
  "support"
  "material support"
  "taskfit"
  "engine support material"
  "controls support"
  "settings support controls engine/ISettingsPanel.h"
  "controlbar support material controls"
  "screen support material taskfit engine controls settings controlbar"
  "module support material taskfit engine controls settings controlbar screen"
  "tools/orlanta-pack support material"
  "tools/clockgen support material"
  "host/journal module/TalveroModule.h support/Cp1250.h"
  "host/modules module/TalveroModule.h host/journal"
  "host/material module/TalveroModule.h host/journal host/modules material support taskfit"
  "host/reports module/TalveroModule.h host/journal host/modules host/material"
  "host/views module/TalveroModule.h host/journal host/modules host/material host/reports"
  "host/cli module/TalveroModule.h host/journal host/modules host/material host/reports host/views"
  "host module/TalveroModule.h host/journal host/modules host/material host/reports host/views host/cli")

if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

# Which folders hold a header of each name.
set(folders)
foreach(line IN LISTS table)
  separate_arguments(words UNIX_COMMAND "${line}")
  list(GET words 0 folder)
  if(NOT IS_DIRECTORY "${ROOT}/${folder}")
    message(FATAL_ERROR "the table names ${folder}, which is not a folder of ${ROOT}")
  endif()
  list(APPEND folders ${folder})
  set(allowed_${folder} ${words})
  list(REMOVE_AT allowed_${folder} 0)
  file(GLOB headers RELATIVE "${ROOT}/${folder}" "${ROOT}/${folder}/*.h")
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER "${header}" key)
    list(APPEND owners_${key} ${folder})
  endforeach()
endforeach()

set(problems)
set(checked 0)
foreach(folder IN LISTS folders)
  file(GLOB sources RELATIVE "${ROOT}/${folder}" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${ROOT}/${folder}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" name "${include}")
      get_filename_component(header "${name}" NAME)
      string(MAKE_C_IDENTIFIER "${header}" key)
      if(NOT DEFINED owners_${key})
        continue()  # a system, Qt or generated header
      endif()
      math(EXPR checked "${checked} + 1")
      set(ok FALSE)
      foreach(owner IN LISTS owners_${key})
        if(owner STREQUAL folder OR owner IN_LIST allowed_${folder} OR "${owner}/${header}" IN_LIST allowed_${folder})
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        string(REPLACE ";" ", " where "${owners_${key}}")
        list(APPEND problems "${folder}/${source} includes ${header} of ${where}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "includes that leave their layer:\n  ${text}")
endif()
message(STATUS "${checked} includes between the project's folders, each within its layer")
