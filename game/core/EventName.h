#pragma once

namespace game {

// The messages of the game's event bus. Each value equals its constant's name, except UI_UPDATE_COMPLETE_EVENT,
// which is another name for "UI_UPDATE_FEAT_ITEM".
struct EventName {
    // No value. Raised when a panel's show has ended and after each close; the panel manager answers it.
    static constexpr const char* UI_UIMANAGER_UI_CHANGE = "UI_UIMANAGER_UI_CHANGE";
    // bool: whether an open, active full panel exists.
    static constexpr const char* UI_EVENT_EFFECTLAYER_STATE = "UI_EVENT_EFFECTLAYER_STATE";
    // No value. Raised on every show request.
    static constexpr const char* UI_EVENT_EXIST_SHOW_DIALOG = "UI_EVENT_EXIST_SHOW_DIALOG";
    // No value. Raised when the last open panel has finished closing.
    static constexpr const char* UI_EVENT_CLOSE_ALL_DIALOG = "UI_EVENT_CLOSE_ALL_DIALOG";
    // No value. The board's enter animation has finished.
    static constexpr const char* EVENT_REFRESH_CARDGROUP_ANI_COMPLETE = "EVENT_REFRESH_CARDGROUP_ANI_COMPLETE";
    // No value. A Hint or Shuffle button was used.
    static constexpr const char* EVENT_USE_HINT_OR_SHUFFLE = "EVENT_USE_HINT_OR_SHUFFLE";
    // No value. The time for the third star has run out.
    static constexpr const char* EVENT_LOST_THIRD_STAR = "EVENT_LOST_THIRD_STAR";
    // bool: true pauses, false resumes the combo timer.
    static constexpr const char* EVENT_CONTROL_COMBO_PAUSE = "EVENT_CONTROL_COMBO_PAUSE";
    // bool: true for a success.
    static constexpr const char* EVENT_GAME_OVER = "EVENT_GAME_OVER";
    // No value.
    static constexpr const char* EVENT_GAME_REVIVE = "EVENT_GAME_REVIVE";
    // int: the face value of the removed pair.
    static constexpr const char* EVENT_FIND_MATCH_PAIR = "EVENT_FIND_MATCH_PAIR";
    // No value.
    static constexpr const char* UI_UPDATE_EVENTS_RED_POINT = "UI_UPDATE_EVENTS_RED_POINT";
    // No value.
    static constexpr const char* UI_UPDATE_PLAY_RED_POINT = "UI_UPDATE_PLAY_RED_POINT";
    // int: the home tab to show (0 daily puzzle, 1 levels, 2 events).
    static constexpr const char* UI_SWITCH_PLAY_TAB = "UI_SWITCH_PLAY_TAB";
    // A FeatType, or no value.
    static constexpr const char* UI_UPDATE_FEAT_ITEM = "UI_UPDATE_FEAT_ITEM";
    // The same message as UI_UPDATE_FEAT_ITEM.
    static constexpr const char* UI_UPDATE_COMPLETE_EVENT = "UI_UPDATE_FEAT_ITEM";
    // The task or feat that has just been completed.
    static constexpr const char* EVENTS_NOTICE_COMPLETE = "EVENTS_NOTICE_COMPLETE";
    // Nothing raises or hears these three.
    static constexpr const char* UI_EVENT_BACK_ESCAPE = "UI_EVENT_BACK_ESCAPE";
    static constexpr const char* FACEBOOK_LOGIN_TRY = "FACEBOOK_LOGIN_TRY";
    static constexpr const char* REMOTESETTING_CALLBACK = "REMOTESETTING_CALLBACK";
};

} // namespace game
