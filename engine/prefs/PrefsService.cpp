/*
 * Turns the engine's frame-end, pause and quit callbacks into PlayerPrefs calls; other phases and
 * resuming do nothing.
 */
#include "engine/prefs/PrefsService.h"

#include "engine/prefs/PlayerPrefs.h"

namespace engine {

void PrefsService::OnPhase(FramePhase phase)
{
    if (phase == FramePhase::FrameEnd)
        PlayerPrefs::OnFrameEnd();
}

void PrefsService::OnApplicationPause(bool paused)
{
    if (paused)
        PlayerPrefs::Save();
}

void PrefsService::OnQuit() { PlayerPrefs::Save(); }

} // namespace engine
