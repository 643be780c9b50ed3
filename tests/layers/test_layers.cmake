# The layer check on small trees of one file each: what it lets through
# and what it stops, with the reason it gives.
#
# Run as: cmake -DCHECK=check_layers.cmake -DWORK=DIR -P test_layers.cmake
# Each case: the file, the include written in it, and "ok" or the text the
# check must fail with.
set(cases
  "files/a.cpp|model/board.h|ok"
  "files/a.cpp|solver/solver.h|files/ may not include solver/"
  "files/a.cpp|../solver/solver.h|files/ may not include solver/"
  "files/a.cpp|./../solver/x/../solver.h|files/ may not include solver/"
  "files/a.h|../model/board.h|ok"
  "model/a.cpp|board.h|ok"
  "model/a.cpp|../files/game_file.h|model/ may not include files/"
  "model/a.cpp|../../elsewhere.h|may not include ../../elsewhere.h, outside the layers"
  "app/a.cpp|../config.h|may not include ../config.h, outside the layers"
  "display/a.cpp|SDL.h|SDL outside platform/"
  "platform/a.cpp|SDL.h|ok"
  "tools/a.cpp|app/board_moves.h|ok"
  "tools/a.cpp|../solver/solver.h|ok"
  "tools/a.cpp|tests/support/harness.h|tools/ may not include tests/"
  "tools/a.cpp|SDL.h|SDL outside platform/"
  "app/a.cpp|tools/x.h|app/ may not include tools/")

set(failures "")
set(n 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 file)
  list(GET parts 1 include)
  list(GET parts 2 want)
  math(EXPR n "${n} + 1")
  set(tree "${WORK}/case${n}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${file}" "// one include\n#include \"${include}\"\n")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -DSTAMP=${tree}/stamp -P "${CHECK}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(said "${out}${err}")
  if(want STREQUAL "ok")
    if(NOT rc EQUAL 0 OR NOT EXISTS "${tree}/stamp")
      list(APPEND failures "${file} including ${include}: refused, should pass:\n${said}")
    endif()
  else()
    string(FIND "${said}" "${want}" at)
    if(rc EQUAL 0 OR EXISTS "${tree}/stamp" OR at EQUAL -1)
      list(APPEND failures "${file} including ${include}: should fail with \"${want}\", said:\n${said}")
    endif()
  endif()
endforeach()

list(LENGTH cases total)
if(NOT n EQUAL total OR total LESS 16)
  message(FATAL_ERROR "ran ${n} of ${total} cases")
endif()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${n} cases as expected")
