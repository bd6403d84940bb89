# Installs each component of the build into a fresh prefix, alone and then all together, and checks where the files
# land and that every link is relative and resolves inside the prefix.
# Run as: cmake -DBUILD_DIR=<build> -DPREFIX=<folder> -P CheckInstallLayout.cmake
cmake_minimum_required(VERSION 3.25)

function(install_into prefix)
  file(REMOVE_RECURSE ${prefix})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} ${ARGN}
    RESULT_VARIABLE result OUTPUT_QUIET)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install ${ARGN} failed: ${result}")
  endif()
endfunction()

function(expect_files prefix)
  foreach(path ${ARGN})
    if(NOT EXISTS ${prefix}/${path})
      message(FATAL_ERROR "not installed: ${path}")
    endif()
  endforeach()
endfunction()

function(expect_link prefix link target)
  if(NOT IS_SYMLINK ${prefix}/${link})
    message(FATAL_ERROR "${link} is not a symbolic link")
  endif()
  file(READ_SYMLINK ${prefix}/${link} written)
  if(NOT written STREQUAL target)
    message(FATAL_ERROR "${link} points to ${written}, not ${target}")
  endif()
  file(REAL_PATH ${prefix}/${link} resolved)
  file(REAL_PATH ${prefix} root)
  if(NOT EXISTS ${resolved} OR NOT resolved MATCHES "^${root}/")
    message(FATAL_ERROR "${link} resolves to ${resolved}, outside the prefix or nowhere")
  endif()
endfunction()

set(icons)
foreach(size 48 64 128 256)
  list(APPEND icons share/icons/hicolor/${size}x${size}/apps/pl.mendrel.talvero.png)
endforeach()
set(host_files lib/talvero/talvero lib/talvero/talvero-print.so share/applications/pl.mendrel.talvero.desktop
    share/icons/hicolor/scalable/apps/pl.mendrel.talvero.svg share/metainfo/pl.mendrel.talvero.metainfo.xml
    share/doc/talvero/copyright share/doc/talvero/changelog.gz share/man/man1/talvero.1.gz
    share/man/pl/man1/talvero.1.gz ${icons})
set(module_files lib/talvero/libvmx_Orlanta.so share/talvero/vmx_Orlanta.dat)
set(tools_files bin/orlanta-pack share/man/man1/orlanta-pack.1.gz share/man/pl/man1/orlanta-pack.1.gz)

# Each component on its own.
install_into(${PREFIX}/host --component host)
expect_files(${PREFIX}/host ${host_files})
expect_link(${PREFIX}/host bin/talvero ../lib/talvero/talvero)
install_into(${PREFIX}/module --component module)
expect_files(${PREFIX}/module ${module_files})
expect_link(${PREFIX}/module lib/talvero/vmx_Orlanta.dat ../../share/talvero/vmx_Orlanta.dat)
install_into(${PREFIX}/tools --component tools)
expect_files(${PREFIX}/tools ${tools_files})

# Everything: nothing lands outside the folders above, and no program file is left under share/.
install_into(${PREFIX}/all)
expect_files(${PREFIX}/all ${host_files} ${module_files} ${tools_files})
file(GLOB_RECURSE everything RELATIVE ${PREFIX}/all LIST_DIRECTORIES false ${PREFIX}/all/*)
foreach(path ${everything})
  if(NOT path MATCHES "^(bin|lib/talvero|share/(applications|doc/talvero|icons|man|metainfo|talvero))/")
    message(FATAL_ERROR "installed outside the expected folders: ${path}")
  endif()
endforeach()
