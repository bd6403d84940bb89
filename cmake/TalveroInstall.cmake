# Where an installed copy puts its files, and relative links between them, so the tree can be moved as a whole.
include(GNUInstallDirs)

# The host, its modules and the links to their containers stay together: a module finds its container beside the
# running host executable.
set(TALVERO_INSTALL_PRIVATEDIR lib/talvero CACHE STRING "Folder of the host and its modules, below the prefix")
set(TALVERO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/talvero CACHE STRING "Folder of the containers, below the prefix")

# talvero_install_link(LINK path TO path COMPONENT name): installs a symbolic link at LINK to TO, both below the
# prefix, written as a path relative to the link's folder.
function(talvero_install_link)
  cmake_parse_arguments(L "" "LINK;TO;COMPONENT" "" ${ARGN})
  get_filename_component(folder "/${L_LINK}" DIRECTORY)
  file(RELATIVE_PATH relative "${folder}" "/${L_TO}")
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${L_LINK}\")
    get_filename_component(folder \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    file(REMOVE \"\${link}\")
    file(CREATE_LINK \"${relative}\" \"\${link}\" SYMBOLIC)
    message(STATUS \"Installing: \${link} -> ${relative}\")
  " COMPONENT ${L_COMPONENT})
endfunction()
