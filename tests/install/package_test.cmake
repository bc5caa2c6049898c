# The Debian package as Debian's own checkers see it: made by CPack into a folder of its
# own, then lintian (no error, no warning), appstreamcli on its metainfo, and
# desktop-file-validate on its menu entry; each program has its manual page.
#   cmake -DFH_BUILD=... -P package_test.cmake
cmake_minimum_required(VERSION 3.25)

set(tmp "$ENV{TMPDIR}")
if(tmp STREQUAL "")
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 12 token)
set(FH_WORK "${tmp}/fernhollow-package-${token}")

function(fail)
  list(JOIN ARGN "" message)
  file(REMOVE_RECURSE "${FH_WORK}")
  message(FATAL_ERROR "${message}")
endfunction()

foreach(tool lintian appstreamcli desktop-file-validate dpkg-deb)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    fail("${tool} is missing: tools/install-deps.sh installs it")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config "${FH_BUILD}/CPackConfig.cmake" -B "${FH_WORK}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB deb "${FH_WORK}/fernhollow_*.deb")
if(NOT status EQUAL 0 OR NOT deb)
  fail("cpack made no package (status ${status}):\n${out}${err}")
endif()

# Tags of every kind but errors and warnings are advice; lintian says when it runs as root.
execute_process(COMMAND ${found_lintian} --fail-on error,warning "${deb}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]+" faults "${out}")
if(NOT status EQUAL 0 OR faults)
  fail("lintian does not accept the package (status ${status}):\n${out}${err}")
endif()

set(tree "${FH_WORK}/tree")
execute_process(COMMAND ${found_dpkg-deb} -x "${deb}" "${tree}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("dpkg-deb cannot unpack ${deb}")
endif()
foreach(file
    usr/games/fernhollow usr/games/fernhollow-time
    usr/share/man/man6/fernhollow.6.gz usr/share/man/man6/fernhollow-time.6.gz
    usr/share/doc/fernhollow/copyright usr/share/doc/fernhollow/changelog.gz
    usr/share/applications/fernhollow.desktop)
  if(NOT EXISTS "${tree}/${file}")
    fail("the package lacks /${file}")
  endif()
endforeach()

file(GLOB metainfo "${tree}/usr/share/metainfo/*.metainfo.xml")
if(NOT metainfo)
  fail("the package holds no metainfo in /usr/share/metainfo")
endif()
execute_process(COMMAND ${found_appstreamcli} validate --no-net "${metainfo}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("appstreamcli does not accept the metainfo (status ${status}):\n${out}${err}")
endif()
file(READ "${metainfo}" text)
foreach(wanted "<name xml:lang=\"ko\">펀 할로우</name>" "<summary xml:lang=\"ko\">" "<summary>" "<screenshot type=\"default\">"
    "<launchable type=\"desktop-id\">fernhollow.desktop</launchable>")
  string(FIND "${text}" "${wanted}" at)
  if(at EQUAL -1)
    fail("the metainfo has no ${wanted}:\n${text}")
  endif()
endforeach()

execute_process(COMMAND ${found_desktop-file-validate} "${tree}/usr/share/applications/fernhollow.desktop"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  fail("the menu entry does not validate: ${out}${err}")
endif()

file(REMOVE_RECURSE "${FH_WORK}")
