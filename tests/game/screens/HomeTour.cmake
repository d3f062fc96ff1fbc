# The executable's scripted tour from a first launch: the privacy notice, the first level won by taps, its success
# screen, the next level, the home screen, back to the level and home again. The run must end well, and each
# picture is checked by the HomeTour test of game_tests, which this run points at the folder.
#   cmake -DMAHJONG=<mahjong> -DGAME_TESTS=<game_tests> -DWORK=<scratch folder> -P HomeTour.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

execute_process(
  COMMAND "${MAHJONG}" --tour "${WORK}/shots" --seed 1 --data-dir "${WORK}/data"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "tour: expected exit code 0, got ${result}\n${out}${err}")
endif()
execute_process(
  COMMAND "${GAME_TESTS}" --gtest_filter=HomeTour.*
  RESULT_VARIABLE result OUTPUT_VARIABLE shot_out ERROR_VARIABLE shot_err)
if(NOT result EQUAL 0 OR NOT shot_out MATCHES "PASSED  \\] 1 test")
  message(FATAL_ERROR "tour pictures check failed\n${shot_out}${shot_err}")
endif()
