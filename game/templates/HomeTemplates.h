#pragma once

namespace engine {
class Object;
}

namespace game {

// The home screen and its panels, each a full-screen panel root for the panel manager:
//   "Prefabs/PlayPanel"      header (back, title with star progress, settings), tab area, bottom bar of three tabs;
//   "Prefabs/PolicyPanel"    the home settings: four switches, card style, background, privacy links;
//   "Prefabs/SettingPanel"   the pause panel: the same settings, retry, continue, home and the free prop offer;
//   "Prefabs/AdRewardDialog" what the offer gave, one row per prop.
struct HomeTemplates {
    static engine::Object* BuildPlayPanel();
    static engine::Object* BuildPolicyPanel();
    static engine::Object* BuildSettingPanel();
    static engine::Object* BuildAdRewardDialog();
    // Registers the four under their paths.
    static void Register();
};

} // namespace game
