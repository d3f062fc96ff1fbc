/*
 * Keeps the installed mediation SDK in one slot and turns two of its enums into text. Both Name
 * overloads return the member's name, or the number when the value matches no member.
 */
#include "platform/MediationSdk.h"

#include "platform/FakeMediationSdk.h"
#include "platform/ServiceSlot.h"

namespace platform {

namespace {
ServiceSlot<MediationSdk, FakeMediationSdk> g_Sdk;
} // namespace

std::shared_ptr<MediationSdk> MediationSdk::Current() { return g_Sdk.Get(); }
void MediationSdk::SetCurrent(std::shared_ptr<MediationSdk> sdk) { g_Sdk.Set(std::move(sdk)); }

std::string Name(MediationErrorCode code)
{
    // There is no default label, so a value without a case leaves the switch and reaches the
    // return below it. A new enum member needs its own case here, or it is shown as a number.
    switch (code) {
    case MediationErrorCode::Unspecified: return "Unspecified";
    case MediationErrorCode::NoFill: return "NoFill";
    case MediationErrorCode::AdLoadFailed: return "AdLoadFailed";
    case MediationErrorCode::AdDisplayFailed: return "AdDisplayFailed";
    case MediationErrorCode::NetworkError: return "NetworkError";
    case MediationErrorCode::NetworkTimeout: return "NetworkTimeout";
    case MediationErrorCode::NoNetwork: return "NoNetwork";
    case MediationErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    case MediationErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    case MediationErrorCode::InvalidAdUnitId: return "InvalidAdUnitId";
    }
    // For example, 204 gives "NoFill", while 205, cast from a raw code, gives "205".
    return std::to_string(static_cast<int32_t>(code));
}

std::string Name(ConsentFlowUserGeography geography)
{
    switch (geography) {
    case ConsentFlowUserGeography::Unknown: return "Unknown";
    case ConsentFlowUserGeography::Gdpr: return "Gdpr";
    case ConsentFlowUserGeography::Other: return "Other";
    }
    // A geography of 3 has no member and gives "3".
    return std::to_string(static_cast<int32_t>(geography));
}

} // namespace platform
