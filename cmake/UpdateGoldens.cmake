# The update-goldens target: runs the tests whose names contain "Golden", copies each
# picture they drew for a golden that no longer matches over that golden, prints what
# changed, and runs the tests again to show they pass with the new pictures.
#   cmake -DBUILD_DIR=... -DTEST_DIR=... -DPROGRAMS=prog1|prog2 -P UpdateGoldens.cmake
set(failures ${BUILD_DIR}/golden-failures)
string(REPLACE "|" ";" PROGRAMS "${PROGRAMS}")

function(run_golden_tests result)
  set(ok TRUE)
  foreach(program ${PROGRAMS})
    execute_process(COMMAND ${program} --gtest_filter=*Golden* --gtest_brief=1
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
      set(ok FALSE)
      set(last_output "${out}" PARENT_SCOPE)
    endif()
  endforeach()
  set(${result} ${ok} PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${failures})
run_golden_tests(all_matched)
file(GLOB_RECURSE drawn RELATIVE ${failures} ${failures}/*.actual.png)
if(all_matched)
  message("update-goldens: every golden still matches; nothing changed")
  return()
endif()
if(NOT drawn)
  message(FATAL_ERROR "update-goldens: golden tests failed without drawing a picture:\n${last_output}")
endif()

foreach(picture ${drawn})
  string(REGEX REPLACE "\\.actual\\.png$" "" stem ${picture})
  set(note "")
  if(EXISTS ${failures}/${stem}.txt)
    file(STRINGS ${failures}/${stem}.txt note LIMIT_COUNT 1)
  endif()
  file(COPY_FILE ${failures}/${picture} ${TEST_DIR}/${stem}.png)
  message("changed: tests/${stem}.png (${note})")
endforeach()

# What was drawn and the diffs stay for looking at; the tests clear their own failures.
file(REMOVE_RECURSE ${BUILD_DIR}/golden-updated)
file(RENAME ${failures} ${BUILD_DIR}/golden-updated)
run_golden_tests(now_matched)
if(NOT now_matched)
  message(FATAL_ERROR "update-goldens: golden tests still fail after the update:\n${last_output}")
endif()
message("update-goldens: look at each changed picture (the diffs are in ${BUILD_DIR}/golden-updated) before committing it")
