# Two scripted runs of the game executable on a fresh data folder: a first launch that passes the privacy notice
# and reaches the game scene, then a second launch. Checks the screenshot and the analytics log of the data folder.
#   cmake -DMAHJONG=<path to mahjong> -DWORK=<scratch folder> -P HeadlessStartup.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run_game name)
  execute_process(
    COMMAND "${MAHJONG}" --headless --accept-privacy --frames 240 --seed 1 --data-dir "${WORK}/data"
            --screenshot "${WORK}/${name}.png"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: mahjong exited with ${result}\n${err}")
  endif()
  set(${name}_output "${out}${err}" PARENT_SCOPE)
endfunction()

run_game(first)
if(NOT first_output MATCHES "Privacy UMP and ATT Init Complete")
  message(FATAL_ERROR "first launch: the SDK's start chain did not complete")
endif()
file(READ "${WORK}/data/analytics.jsonl" log_after_first)
if(NOT log_after_first MATCHES "\"event\":\"af_attribution\"")
  message(FATAL_ERROR "first launch: no attribution event in the analytics log")
endif()
if(log_after_first MATCHES "Style_")
  message(FATAL_ERROR "first launch: theme events are sent only outside the tutorial")
endif()

# The screenshot: a PNG of the headless screen, 540 x 960.
file(READ "${WORK}/first.png" header LIMIT 24 HEX)
if(NOT header MATCHES "^89504e470d0a1a0a0000000d494844520000021c000003c0")
  message(FATAL_ERROR "first launch: the screenshot is not a 540 x 960 PNG (${header})")
endif()

# The second launch skips the notice; the theme events follow the switch to the game scene, once each.
run_game(second)
if(second_output MATCHES "ShowPrivacyDialog")
  message(FATAL_ERROR "second launch: the privacy notice was shown again")
endif()
file(READ "${WORK}/data/analytics.jsonl" log_after_second)
string(REGEX MATCHALL "\"source\":\"analytics\",\"event\":\"(Style|Background)_[0-9]+\"" theme "${log_after_second}")
list(LENGTH theme count)
if(NOT count EQUAL 2 OR NOT log_after_second MATCHES "Style_1\".*Background_0\"")
  message(FATAL_ERROR "second launch: expected Style_1 then Background_0 once, found: ${theme}")
endif()
