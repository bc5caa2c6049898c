# The game as a player gets it: installed into a fresh prefix (its programs in games/,
# as Debian keeps games), started through PATH
# from a folder of its own, with nothing of the build or source tree in reach.
#   cmake -DFH_BUILD=... -DFH_SOURCE=... -DFH_DEPENDS="a;b" [-DFH_SANITIZED=ON] -P install_test.cmake
cmake_minimum_required(VERSION 3.25)

function(fail)
  list(JOIN ARGN "" message)
  file(REMOVE_RECURSE "${FH_WORK}")
  message(FATAL_ERROR "${message}")
endfunction()

function(escape_regex text out)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" escaped "${text}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

# Outside the build and source trees, so nothing there is in reach of the installed game.
set(tmp "$ENV{TMPDIR}")
if(tmp STREQUAL "")
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 12 token)
set(FH_WORK "${tmp}/fernhollow-install-${token}")
set(prefix "${FH_WORK}/prefix")
set(elsewhere "${FH_WORK}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")

# Stripped, as the package is: what is left is what the programs read at run time.
execute_process(COMMAND ${CMAKE_COMMAND} --install "${FH_BUILD}" --prefix "${prefix}" --strip
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("cmake --install failed: ${err}")
endif()

foreach(file
    games/fernhollow games/fernhollow-time
    share/man/man6/fernhollow.6.gz share/man/man6/fernhollow-time.6.gz
    share/doc/fernhollow/copyright share/doc/fernhollow/changelog.gz
    share/metainfo/invalid.fernhollow.fernhollow.metainfo.xml
    share/fernhollow/scenes/MainScene_01.json share/fernhollow/settings.json
    share/fernhollow/sprites/ui/pot.svg share/fernhollow/sounds/tap.wav
    share/applications/fernhollow.desktop
    share/icons/hicolor/scalable/apps/fernhollow.svg
    share/icons/hicolor/16x16/apps/fernhollow.png share/icons/hicolor/48x48/apps/fernhollow.png
    share/icons/hicolor/256x256/apps/fernhollow.png)
  if(NOT EXISTS "${prefix}/${file}")
    fail("the install lacks ${file}")
  endif()
endforeach()
file(READ "${prefix}/share/icons/hicolor/48x48/apps/fernhollow.png" header LIMIT 24 HEX)
# PNG signature, then the IHDR width and height: 48 x 48
if(NOT header MATCHES "^89504e470d0a1a0a0000000d4948445200000030" OR NOT header MATCHES "00000030$")
  fail("the 48x48 icon is not a 48x48 PNG: ${header}")
endif()

find_program(validate desktop-file-validate)
if(NOT validate)
  fail("desktop-file-validate is missing: tools/install-deps.sh installs desktop-file-utils")
endif()
execute_process(COMMAND ${validate} "${prefix}/share/applications/fernhollow.desktop"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  fail("the menu entry does not validate: ${out}${err}")
endif()

# No folder of the build machine is compiled in: an installed game must not quietly
# read the tree it was built from. A sanitizer's runtime keeps the names of the source
# files for its reports, so there only the resources folders of the trees are looked for.
if(FH_SANITIZED)
  set(trees "${FH_SOURCE}/resources" "${FH_BUILD}/resources")
else()
  set(trees "${FH_SOURCE}" "${FH_BUILD}")
endif()
foreach(program fernhollow fernhollow-time)
  foreach(tree IN LISTS trees)
    escape_regex("${tree}" pattern)
    file(STRINGS "${prefix}/games/${program}" texts REGEX "${pattern}")
    if(texts)
      fail("games/${program} holds the build machine's path ${tree}: ${texts}")
    endif()
  endforeach()
endforeach()

# The manual pages are made from --help, which names the folders of a run: a player's,
# never the build machine's.
foreach(program fernhollow fernhollow-time)
  execute_process(COMMAND gzip -dc "${prefix}/share/man/man6/${program}.6.gz" OUTPUT_VARIABLE page RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT page MATCHES "\\.TH ")
    fail("share/man/man6/${program}.6.gz is no manual page")
  endif()
  foreach(tree "${FH_SOURCE}" "${FH_BUILD}" "$ENV{HOME}")
    string(FIND "${page}" "${tree}/" at)
    if(NOT tree STREQUAL "" AND NOT at EQUAL -1)
      fail("the manual page of ${program} names the build machine's folder ${tree}")
    endif()
  endforeach()
endforeach()

# Every library the programs link comes from a package the .deb depends on.
foreach(program fernhollow fernhollow-time)
  execute_process(COMMAND objdump -p "${prefix}/games/${program}" OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("objdump -p ${program} failed")
  endif()
  string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${dump}")
  execute_process(COMMAND ldconfig -p OUTPUT_VARIABLE cache)
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE "NEEDED +" "" soname "${entry}")
    if(soname MATCHES "^lib(a|ub|t|l)san")
      continue()  # a sanitizer build's own runtime, never packaged
    endif()
    escape_regex("${soname}" pattern)
    string(REGEX MATCH "\t${pattern} \\([^)]*\\) => ([^\n]+)" found "${cache}")
    set(path "${CMAKE_MATCH_1}")
    file(REAL_PATH "${path}" real)
    set(package "")
    foreach(candidate "${path}" "${real}")
      string(REGEX REPLACE "^/usr/lib/" "/lib/" merged "${candidate}")
      foreach(try "${candidate}" "${merged}")
        if(package STREQUAL "" AND NOT try STREQUAL "")
          execute_process(COMMAND dpkg -S "${try}" OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET)
          if(status EQUAL 0)
            string(REGEX REPLACE "[:,].*" "" package "${owner}")
          endif()
        endif()
      endforeach()
    endforeach()
    if(package STREQUAL "")
      fail("no Debian package owns ${soname} (${path}), which games/${program} links")
    endif()
    if(NOT package IN_LIST FH_DEPENDS)
      fail("games/${program} links ${soname} of ${package}, which the package does not depend on: "
           "add it to FH_DEBIAN_DEPENDS in cmake/install.cmake")
    endif()
  endforeach()
endforeach()

# Found through PATH, started from another folder, with no hint of where it came from.
set(run env -u FERNHOLLOW_RESOURCES -u FERNHOLLOW_CACHE_DIR -u XDG_DATA_HOME -u XDG_CACHE_HOME
        "PATH=${prefix}/games:/usr/bin:/bin" "HOME=${FH_WORK}/home")
execute_process(COMMAND ${run} fernhollow --help
  WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE status OUTPUT_VARIABLE help ERROR_VARIABLE err)
string(FIND "${help}" "resources     ${prefix}/share/fernhollow\n" at)
if(NOT status EQUAL 0 OR at EQUAL -1)
  fail("the installed game does not read its resources from ${prefix}/share/fernhollow (status ${status}):\n${help}${err}")
endif()
string(FIND "${help}" "saved game    ${FH_WORK}/home/.local/share/fernhollow\n" at)
if(at EQUAL -1)
  fail("the installed game does not keep its saves in the home folder:\n${help}")
endif()

execute_process(COMMAND ${run} fernhollow --headless --frames 1 --screenshot shot.png
  WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("the installed game did not run a frame (status ${status}):\n${out}${err}")
endif()
file(SIZE "${elsewhere}/shot.png" size)
if(size LESS 10000)
  fail("the installed game's first frame is nearly empty (${size} bytes)")
endif()
if(NOT EXISTS "${FH_WORK}/home/.local/share/fernhollow/prefs.sqlite")
  fail("the installed game kept no save in the home folder")
endif()

execute_process(COMMAND ${run} fernhollow-time --version
  WORKING_DIRECTORY "${elsewhere}" RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "^fernhollow-time [0-9]+\\.[0-9]+\\.[0-9]+\n$")
  fail("the installed time server does not answer --version: ${out}")
endif()

file(REMOVE_RECURSE "${FH_WORK}")
