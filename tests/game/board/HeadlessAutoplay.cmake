# The first level played to a win by the executable's scripted player, on a fresh data folder: a short run whose
# screenshot shows the board mid-play (checked by the AutoplayScreenshot test of game_tests), then a whole run
# that must book the win once, with three stars, the next level current and the saved board cleared.
#   cmake -DMAHJONG=<mahjong> -DGAME_TESTS=<game_tests> -DWORK=<scratch folder> -P HeadlessAutoplay.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Three pairs are tapped by frame 330 of the 16 tiles of the first board.
execute_process(
  COMMAND "${MAHJONG}" --headless --accept-privacy --autoplay --frames 330 --seed 1 --data-dir "${WORK}/mid"
          --screenshot "${WORK}/mid.png"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 3)
  message(FATAL_ERROR "mid-play run: expected exit code 3 (not won yet), got ${result}\n${out}${err}")
endif()
if(NOT out MATCHES "autoplay: pair 3 tapped" OR out MATCHES "autoplay: pair 4 tapped")
  message(FATAL_ERROR "mid-play run: expected three pairs tapped\n${out}")
endif()
execute_process(
  COMMAND "${GAME_TESTS}" --gtest_filter=AutoplayScreenshot.*
  RESULT_VARIABLE result OUTPUT_VARIABLE shot_out ERROR_VARIABLE shot_err)
if(NOT result EQUAL 0 OR NOT shot_out MATCHES "PASSED  \\] 1 test")
  message(FATAL_ERROR "mid-play screenshot check failed\n${shot_out}${shot_err}")
endif()

execute_process(
  COMMAND "${MAHJONG}" --headless --accept-privacy --autoplay --seed 1 --data-dir "${WORK}/win"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 0 OR NOT out MATCHES "autoplay: level 0 won after 16 taps")
  message(FATAL_ERROR "whole run: expected a win of level 0 in 16 taps, exit ${result}\n${out}${err}")
endif()
file(READ "${WORK}/win/prefs.json" prefs)
foreach(expected "\"LevelHistoryStr\": {\"text\": \"\"}" "\"LevelStarList\": {\"text\": \"0-3\"}"
                 "\"CurrentLevel\": {\"int\": 1}")
  string(FIND "${prefs}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "whole run: ${expected} missing from the stored preferences\n${prefs}")
  endif()
endforeach()
