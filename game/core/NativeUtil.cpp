/*
 * Implements the native calls without a native side: the queries answer false, vibration,
 * PrivacyPolicy and TermsOfUse are empty, and only ApplicationExit and GotoStore pass a request on
 * to the engine.
 */
#include "game/core/NativeUtil.h"

#include "engine/app/Application.h"
#include "game/core/InternationalizationDefine.h"

namespace game {

bool NativeUtil::IsInstall(std::string_view /*bundleId*/)
{
    return false;
}

void NativeUtil::Vibrate(long /*milliseconds*/) {}

void NativeUtil::VibrateSeries(long /*milliseconds*/) {}

bool NativeUtil::HasVibrator()
{
    return false;
}

void NativeUtil::ApplicationExit()
{
    engine::Application::Quit();
}

void NativeUtil::GotoStore()
{
    engine::Application::OpenURL(InternationalizationDefine::PlayStore());
}

void NativeUtil::PrivacyPolicy() {}

void NativeUtil::TermsOfUse() {}

} // namespace game
