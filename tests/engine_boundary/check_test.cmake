# The boundary check on a small source tree: every engine file that reaches a game
# header or names a choice of the game's (its font, the program, a language of its
# texts) is named, and no engine file that stays inside the engine is.
#   FH_CHECK: the check script   FH_WORK: a scratch folder
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${FH_WORK}")
set(src "${FH_WORK}/src")
file(WRITE "${src}/grow/plants_grow_ctrl.h" "#pragma once\n")
file(WRITE "${src}/platform/object.h" "#pragma once\n")
file(WRITE "${src}/platform/render/draw.h" "#pragma once\n")

# file below src/platform | include line
set(refused
  "relative_up.cpp|#include \"../grow/plants_grow_ctrl.h\""
  "render/relative_up_two.h|#include \"../../grow/plants_grow_ctrl.h\""
  "relative_round.cpp|#include \"../platform/../shell/gm.h\""
  "rooted.cpp|#include \"grow/plants_grow_ctrl.h\""
  "through_root.cpp|#include \"platform/../grow/plants_grow_ctrl.h\""
  "angled.h|#  include <core/data_controller.h>"
  "later_folder.cpp|#include \"quests/main_quest.h\""
  "font.cpp|const char* kFont = \"/usr/share/fonts/truetype/nanum/NanumGothic.ttf\""
  "render/other_font.cpp|open(\"Sans.otf\")"
  "name.cpp|std::cerr << \"fernhollow: fault in a frame\""
  "title.h|// Fern Hollow's window"
  "language_code.cpp|if (language == \"ko\") return true"
  "language_list.cpp|{\"--lang\", \"ko|en\", \"play\"}"
  "language_name.h|// the Korean form of a text"
  "translation.cpp|label(\"광고 영상\")"
)
set(accepted
  "fine.cpp|#include \"platform/object.h\""
  "render/sibling.cpp|#include \"draw.h\""
  "render/up_inside.cpp|#include \"../object.h\""
  "system.cpp|#include <SDL.h>\n#include <fmt/format.h>\n#include <sys/wait.h>"
  "texts.cpp|const std::string& title = identity.title // the game's, passed in\nlog(\"{}: fault\", identity.name)"
  "words.cpp|bool spoken = language == code // a token, a key, kokoro, enough, tokens"
)
foreach(entry IN LISTS refused accepted)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} file)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${entry}" ${bar} -1 line)
  file(WRITE "${src}/platform/${file}" "${line}\n")
endforeach()

execute_process(COMMAND "${CMAKE_COMMAND}" -DFH_SRC_DIR=${src} -P "${FH_CHECK}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with game includes:\n${all}")
endif()
foreach(entry IN LISTS refused)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} file)
  string(FIND "${all}" "platform/${file}:" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not refused: platform/${file}\n${all}")
  endif()
endforeach()
foreach(entry IN LISTS accepted)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} file)
  string(FIND "${all}" "platform/${file}:" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "refused although it stays in the engine: platform/${file}\n${all}")
  endif()
endforeach()

# Without the game includes and choices the same tree passes.
foreach(entry IN LISTS refused)
  string(FIND "${entry}" "|" bar)
  string(SUBSTRING "${entry}" 0 ${bar} file)
  file(REMOVE "${src}/platform/${file}")
endforeach()
execute_process(COMMAND "${CMAKE_COMMAND}" -DFH_SRC_DIR=${src} -P "${FH_CHECK}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the check refused a tree that stays in the engine:\n${out}${err}")
endif()
file(REMOVE_RECURSE "${FH_WORK}")
