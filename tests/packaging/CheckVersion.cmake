# Checks that the version and release date agree everywhere: debian/changelog's newest entry, the project's version,
# the metainfo's newest release, and what both programs answer to --version.
# Run as: cmake -DVERSION=x.y.z -DSOURCE_DIR=<sources> -DMETAINFO=<built metainfo> -DTALVERO=<program>
#               -DORLANTA_PACK=<program> -P CheckVersion.cmake
cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/cmake/TalveroRelease.cmake)

talvero_read_releases(CHANGELOG ${SOURCE_DIR}/debian/changelog VERSIONS versions DATES dates)
list(GET versions 0 newest)
list(GET dates 0 newest_date)
if(NOT newest STREQUAL VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is ${newest}, project() says ${VERSION}: add an entry to debian/changelog")
endif()

# The date as dpkg reads it, which is also the one SOURCE_DATE_EPOCH comes from.
execute_process(COMMAND dpkg-parsechangelog -l ${SOURCE_DIR}/debian/changelog -S Timestamp
  RESULT_VARIABLE result OUTPUT_VARIABLE timestamp OUTPUT_STRIP_TRAILING_WHITESPACE)
if(result EQUAL 0)
  set(saved $ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${timestamp})
  string(TIMESTAMP dpkg_date "%Y-%m-%d" UTC)
  set(ENV{SOURCE_DATE_EPOCH} ${saved})
  if(NOT dpkg_date STREQUAL newest_date)
    message(FATAL_ERROR "debian/changelog's newest entry is dated ${dpkg_date}, read as ${newest_date}")
  endif()
endif()
foreach(date IN LISTS dates)
  if(NOT date MATCHES "^[0-9][0-9][0-9][0-9]-[01][0-9]-[0-3][0-9]$")
    message(FATAL_ERROR "a release date read from debian/changelog is ${date}")
  endif()
endforeach()

file(READ ${METAINFO} metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\" date=\"([^\"]+)\"")
  message(FATAL_ERROR "the metainfo lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION OR NOT CMAKE_MATCH_2 STREQUAL newest_date)
  message(FATAL_ERROR "the metainfo's newest release is ${CMAKE_MATCH_1} of ${CMAKE_MATCH_2}, not ${VERSION} of ${newest_date}")
endif()

foreach(program ${TALVERO} ${ORLANTA_PACK})
  execute_process(COMMAND ${program} --version RESULT_VARIABLE result OUTPUT_VARIABLE answer ERROR_VARIABLE errors)
  get_filename_component(name ${program} NAME)
  if(NOT result EQUAL 0 OR NOT answer STREQUAL "${name} ${VERSION}\n")
    message(FATAL_ERROR "${name} --version exits ${result} with \"${answer}\" ${errors}")
  endif()
endforeach()
