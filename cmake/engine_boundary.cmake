# The engine knows nothing of the game: no file under src/platform may include a header
# of a game folder, by its rooted name ("grow/x.h", <shell/x.h>) or by a relative path
# that leaves the engine ("../grow/x.h"); nor name a choice of the game's: its font
# files, the program's name, the languages of its texts (their codes or names, or any
# text beyond ASCII, as a translation would be). Those come from the game's identity
# (app/) or its settings. Runs at configure time (include()) and as a build step
# (cmake -DFH_SRC_DIR=... -P).
#
# FH_SRC_DIR: the folder that holds platform/ and the game folders.

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.25)
endif()
if(NOT FH_SRC_DIR)
  message(FATAL_ERROR "engine_boundary.cmake: set FH_SRC_DIR to the source folder")
endif()
get_filename_component(_fh_src "${FH_SRC_DIR}" REALPATH)
set(_fh_engine "${_fh_src}/platform")

# Game folders: every folder beside the engine, and those that later subsystems bring.
set(_fh_game_folders core grow collection garden timers shell quests ads)
file(GLOB _fh_siblings LIST_DIRECTORIES true RELATIVE "${_fh_src}" "${_fh_src}/*")
foreach(_fh_sibling IN LISTS _fh_siblings)
  if(IS_DIRECTORY "${_fh_src}/${_fh_sibling}" AND NOT _fh_sibling STREQUAL "platform")
    list(APPEND _fh_game_folders "${_fh_sibling}")
  endif()
endforeach()
list(REMOVE_DUPLICATES _fh_game_folders)

set(_fh_faults "")
set(_fh_choice_faults "")
file(GLOB_RECURSE _fh_files "${_fh_engine}/*.h" "${_fh_engine}/*.hpp" "${_fh_engine}/*.cpp" "${_fh_engine}/*.inl")
foreach(_fh_file IN LISTS _fh_files)
  file(STRINGS "${_fh_file}" _fh_lines REGEX "^[ \t]*#[ \t]*include")
  get_filename_component(_fh_dir "${_fh_file}" DIRECTORY)
  foreach(_fh_line IN LISTS _fh_lines)
    if(NOT _fh_line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(_fh_inc "${CMAKE_MATCH_1}")
    # Where the compiler looks: beside the including file, then from the include root,
    # whose platform/ is a link to this folder; ".." after a link climbs from the
    # folder it points to, so the root's view is src/ itself.
    cmake_path(ABSOLUTE_PATH _fh_inc BASE_DIRECTORY "${_fh_dir}" NORMALIZE OUTPUT_VARIABLE _fh_beside)
    cmake_path(ABSOLUTE_PATH _fh_inc BASE_DIRECTORY "${_fh_src}" NORMALIZE OUTPUT_VARIABLE _fh_rooted)
    cmake_path(IS_PREFIX _fh_engine "${_fh_beside}" NORMALIZE _fh_inside)
    set(_fh_bad FALSE)
    if(NOT _fh_inside)
      set(_fh_bad TRUE)  # a relative path out of the engine
    elseif(NOT EXISTS "${_fh_beside}")
      cmake_path(IS_PREFIX _fh_src "${_fh_rooted}" NORMALIZE _fh_in_src)
      if(_fh_in_src)
        file(RELATIVE_PATH _fh_from_src "${_fh_src}" "${_fh_rooted}")
        string(REGEX REPLACE "/.*" "" _fh_first "${_fh_from_src}")
        if(_fh_from_src MATCHES "/" AND _fh_first IN_LIST _fh_game_folders)
          set(_fh_bad TRUE)  # a game folder, as the include root would reach it
        endif()
      endif()
    endif()
    if(_fh_bad)
      file(RELATIVE_PATH _fh_rel "${_fh_src}" "${_fh_file}")
      string(APPEND _fh_faults "\n  ${_fh_rel}: includes \"${_fh_inc}\"")
    endif()
  endforeach()
endforeach()

# What the game chooses, as it would be written in an engine file.
set(_fh_choices
  "font files|\\.[ot]tf|[Nn]anum|/fonts/"
  "the program|[Ff]ern ?[Hh]ollow|FERNHOLLOW"
  "a language of the game|\"(ko|en)\"|'(ko|en)'|(ko|en)[|](ko|en)|[Kk]orean|[Ee]nglish|[Hh]angul")
foreach(_fh_file IN LISTS _fh_files)
  file(RELATIVE_PATH _fh_rel "${_fh_src}" "${_fh_file}")
  foreach(_fh_choice IN LISTS _fh_choices)
    string(FIND "${_fh_choice}" "|" _fh_bar)
    string(SUBSTRING "${_fh_choice}" 0 ${_fh_bar} _fh_what)
    math(EXPR _fh_bar "${_fh_bar} + 1")
    string(SUBSTRING "${_fh_choice}" ${_fh_bar} -1 _fh_pattern)
    file(STRINGS "${_fh_file}" _fh_hits REGEX "${_fh_pattern}")
    foreach(_fh_hit IN LISTS _fh_hits)
      string(STRIP "${_fh_hit}" _fh_hit)
      string(APPEND _fh_choice_faults "\n  ${_fh_rel}: names ${_fh_what}: ${_fh_hit}")
    endforeach()
  endforeach()
  # Any byte beyond ASCII: a text in the game's own script belongs to the game.
  # The bytes are spaced out first: matching "^(..)*" over a whole file recurses once a
  # byte and overflows CMake's stack on a large one.
  file(READ "${_fh_file}" _fh_text HEX)
  string(REGEX REPLACE "(..)" "\\1 " _fh_text "${_fh_text}")
  if(_fh_text MATCHES "(^| )[89a-f]")
    string(APPEND _fh_choice_faults "\n  ${_fh_rel}: holds text beyond ASCII")
  endif()
endforeach()

set(_fh_message "")
if(_fh_faults)
  string(APPEND _fh_message "An engine file includes a game header; the engine (src/platform) "
    "knows nothing of the game. Move the helper into src/platform, or reach the game "
    "through a scene field or an engine service instead:${_fh_faults}\n")
endif()
if(_fh_choice_faults)
  string(APPEND _fh_message "An engine file names a choice of the game's; the engine (src/platform) "
    "gets the font, the program's name and the languages of its texts from the game's "
    "identity (app/) or settings, passed in:${_fh_choice_faults}\n")
endif()
if(_fh_message)
  message(FATAL_ERROR "${_fh_message}")
endif()
