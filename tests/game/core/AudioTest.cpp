/*
 * Sound effects and background music are driven through AudioModule and SettingModule, and the
 * result is read from the AudioManager's sources: which clip plays, its volume, its position and
 * whether it is paused. Clips are put straight into the DataManager's AudioDic, so a request finds
 * its sound by name without loading a file. Effects share four sources in rotation, while music
 * has one source of its own that starts at the end of a frame and fades in. The modules, hooks and
 * preferences store are global, so the fixture sets them up for each test and clears them
 * afterwards. The last test goes without the fixture and starts the game's own first scene.
 */
#include "game/core/AudioManager.h"
#include "game/core/AudioModule.h"
#include "game/core/ClickAudio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/MemoryPrefsStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/core/EventInfo.h"
#include "game/core/GameSetup.h"
#include "game/data/DataHooks.h"
#include "game/data/DataManager.h"
#include "game/data/SettingModule.h"
#include "tests/engine/ui/UITestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::AudioManager;
using game::AudioModule;
using game::SettingModule;

// A headless engine with a data store whose sound cache holds long silent clips under the given names, the
// settings switches in memory and the music hooks wired as the game wires them.
class AudioTest : public uitest::UITest {
protected:
    AudioTest()
    {
        engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
        game::DataHooks::Reset();
        // The hooks are connected after Reset, which would otherwise drop them again and cut the
        // music switch off from the music.
        AudioModule::ConnectDataHooks();
        m_Data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
        for (const char* name : {"click", "e1", "e2", "e3", "e4", "e5", "bg_music_asia", "bg_music_journey"})
            m_Data->AudioDic[name] = Clip(name);
        // One frame passes so that tests begin with a manager past its first frame.
        // MusicAskedForInTheFrameTheManagerIsMadeIsNotLost covers requests made without this wait.
        Step();
    }

    ~AudioTest() override
    {
        game::DataHooks::Reset();
        // A test may have stored a lambda here that captures one of its local variables by
        // reference. Left in place, it would refer to a dead variable during the next test.
        AudioManager::ResumeLevelMusic = nullptr;
        if (AudioModule::CheckInstance())
            AudioModule::Instance().Destroy();
        if (SettingModule::CheckInstance())
            SettingModule::Instance().Destroy();
        engine::PlayerPrefs::SetStore(nullptr);
    }

public:
    // Ten seconds of silence at 100 Hz.
    static engine::AudioClipPtr Clip(const std::string& name)
    {
        return std::make_shared<engine::AudioClip>(name, std::vector<int16_t>(1000, 0), 100, 1);
    }

protected:

    static std::string Playing(const engine::AudioSource* source)
    {
        // Gives an empty string for a null source, a stopped one or one without a clip. The order
        // of the checks keeps the null cases from being dereferenced.
        return source && source->IsPlaying() && source->Clip() ? source->Clip()->Name() : "";
    }
    // What each of the four effect sources plays.
    std::vector<std::string> Effects() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < AudioManager::EffectSourceCount; ++i)
            out.push_back(Playing(m_Manager->EffectSource(i)));
        return out;
    }
    engine::AudioSource* Music() const { return m_Manager->BackgroundSource(); }
    static size_t Voices()
    {
        // The cast is to a reference, so a backend other than the silent one throws std::bad_cast
        // instead of giving a false count.
        auto& backend = dynamic_cast<engine::SilentAudioBackend&>(engine::Engine::Get<engine::AudioSystem>().Backend());
        return backend.Voices().size();
    }

    // Members are initialised in this order before the constructor body runs. The log capture is
    // therefore open when the manager is created, and the manager exists before the hooks and the
    // preferences store are set.
    engine::LogCapture m_Quiet;
    game::DataManager* m_Data = nullptr;
    AudioManager* m_Manager = AudioManager::Create();
};

TEST_F(AudioTest, EffectsTakeTheFourSourcesInTurnAndTheFifthCutsOffTheOldest)
{
    const std::vector<std::string> none{"", "", "", ""};
    EXPECT_EQ(Effects(), none);
    // Row i lists the four sources after effect i + 1. The turn moves on before a source is used,
    // so e1 lands on source 1, e4 wraps round to source 0, and e5 returns to source 1 and replaces
    // e1.
    const std::vector<std::vector<std::string>> after = {
        {"", "e1", "", ""},
        {"", "e1", "e2", ""},
        {"", "e1", "e2", "e3"},
        {"e4", "e1", "e2", "e3"},
        {"e4", "e5", "e2", "e3"},
    };
    const char* names[] = {"e1", "e2", "e3", "e4", "e5"};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        AudioModule::Instance().PlayAudioEffect(names[i]);
        Step();
        EXPECT_EQ(Effects(), after[i]);
    }
    EXPECT_EQ(Voices(), 4u) << "the first effect's voice was stopped, not left sounding";

    AudioModule::Instance().StopAudioEffect();
    EXPECT_EQ(Effects(), none);
}

TEST_F(AudioTest, EffectRequestsThatPlayNothing)
{
    // Each row spoils a request that would otherwise play in just one respect, so a silent result
    // points at that condition.
    struct Case {
        const char* name;
        std::string sound;
        bool effectsOn;
        bool pausing;
        bool manager;
    };
    const Case cases[] = {
        {"empty name", "", true, false, true},
        {"no such sound", "no_such_sound", true, false, true},
        {"effects switched off", "click", false, false, true},
        {"manager pausing", "click", true, true, true},
        {"no audio manager", "click", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingModule::Instance().SetAudioEffectState(c.effectsOn);
        m_Manager->pausing = c.pausing;
        // Only the global reference is dropped. The manager itself lives on, so its sources can
        // still be read and the reference restored below.
        if (!c.manager)
            AudioManager::Instance.Reset();
        AudioModule::Instance().PlayAudioEffect(c.sound);
        Step();
        EXPECT_EQ(Effects(), (std::vector<std::string>{"", "", "", ""}));
        AudioManager::Instance = m_Manager;
        m_Manager->pausing = false;
    }
    SettingModule::Instance().SetAudioEffectState(true);
    // The sound lands on source 1, the first in turn, which shows that none of the refused
    // requests above used up a source.
    AudioModule::Instance().PlayAudioEffect("click");
    EXPECT_EQ(Effects(), (std::vector<std::string>{"", "click", "", ""}));
}

TEST_F(AudioTest, MusicStartsAtTheEndOfTheFrameAndFadesInOverFiveSeconds)
{
    AudioModule::Instance().PlayBackgroundMusic("bg_music_asia");
    EXPECT_EQ(Playing(Music()), "") << "not before the frame ends";
    Step();
    EXPECT_EQ(Playing(Music()), "bg_music_asia");
    EXPECT_TRUE(Music()->Loop());
    EXPECT_LT(Music()->Volume(), 0.05f);
    // The checks fall after 1, 151 and 302 frames: nearly silent, part of the way up, then full.
    // The middle bounds are wide, so they do not fix the shape of the fade.
    Step(150);
    EXPECT_GT(Music()->Volume(), 0.3f);
    EXPECT_LT(Music()->Volume(), 1.0f);
    Step(151);
    EXPECT_FLOAT_EQ(Music()->Volume(), 1.0f);
    EXPECT_EQ(AudioModule::Instance().CurrentBackgroundName(), "bg_music_asia");

    AudioModule::Instance().PlayBackgroundMusic("bg_music_journey");
    Step();
    EXPECT_EQ(Playing(Music()), "bg_music_journey");
    EXPECT_LT(Music()->Volume(), 0.05f) << "a new track fades in again";
}

TEST_F(AudioTest, AskingForTheCurrentTrackAgainDoesNothingEvenWhilePaused)
{
    AudioModule::Instance().PlayBackgroundMusic("bg_music_asia");
    Step(60);
    const float time = Music()->Time();
    AudioModule::Instance().PlayBackgroundMusic("bg_music_asia");
    Step();
    // A restarted track would be back near zero, well below the position it had reached after 60
    // frames.
    EXPECT_GT(Music()->Time(), time) << "not restarted";

    AudioModule::Instance().PauseBackgroundMusic();
    // A repeated request must not act as a resume, or a panel asking for its usual music would
    // break a pause.
    AudioModule::Instance().PlayBackgroundMusic("bg_music_asia");
    Step();
    EXPECT_TRUE(Music()->IsPaused());
}

TEST_F(AudioTest, MusicAskedForWithMusicOffIsRememberedAndPlaysWithoutFadeWhenTurnedOn)
{
    SettingModule::Instance().SetAudioMusicState(false);
    AudioModule::Instance().PlayBackgroundMusic("bg_music_asia");
    Step();
    EXPECT_EQ(Playing(Music()), "");
    EXPECT_EQ(AudioModule::Instance().CurrentBackgroundName(), "bg_music_asia");

    // No frame is stepped after the switch, so the remembered track has to start inside this call,
    // unlike a normal request, which waits for the end of the frame.
    SettingModule::Instance().SetAudioMusicState(true);
    EXPECT_EQ(Playing(Music()), "bg_music_asia") << "at once";
    EXPECT_FLOAT_EQ(Music()->Volume(), 1.0f);
}

TEST_F(AudioTest, TurningMusicOffPausesAndOnResumesWithoutFade)
{
    AudioModule::Instance().PlayBackgroundMusic("bg_music_asia");
    // The fade is over within 302 frames, so after 400 the music is at full volume before it is
    // paused.
    Step(400);
    const float time = Music()->Time();
    SettingModule::Instance().SetAudioMusicState(false);
    EXPECT_TRUE(Music()->IsPaused());
    Step(30);
    EXPECT_FLOAT_EQ(Music()->Time(), time);

    SettingModule::Instance().SetAudioMusicState(true);
    EXPECT_EQ(Playing(Music()), "bg_music_asia");
    // The position can be compared exactly because no frame passes between resuming and reading
    // it.
    EXPECT_FLOAT_EQ(Music()->Time(), time) << "carries on from where it paused";
    EXPECT_FLOAT_EQ(Music()->Volume(), 1.0f);
}

TEST_F(AudioTest, MusicAskedForInTheFrameTheManagerIsMadeIsNotLost)
{
    // Immediate destruction is needed so that the global reference reads as empty in this same
    // frame and Create builds a new manager.
    engine::Object::DestroyImmediate(m_Manager->GetObject());
    ASSERT_FALSE(AudioManager::Instance);
    m_Manager = AudioManager::Create();
    EXPECT_TRUE(m_Manager->IsInit);
    // Both requests come before any frame has passed for the new manager, so its sources must be
    // ready as soon as Create returns.
    AudioModule::Instance().PlayBackgroundMusic("bg_music_journey");
    AudioModule::Instance().PlayAudioEffect("click");
    Step();
    EXPECT_EQ(Playing(Music()), "bg_music_journey");
    EXPECT_EQ(Effects(), (std::vector<std::string>{"", "click", "", ""}));
    EXPECT_TRUE(m_Manager->GetObject()->IsPersistent());
    EXPECT_EQ(AudioManager::Create(), m_Manager) << "one manager";
}

TEST_F(AudioTest, PauseAndPlayListenersHoldAndReleaseTheMusic)
{
    int levelResumes = 0;
    AudioManager::ResumeLevelMusic = [&] { ++levelResumes; };
    AudioModule::Instance().PlayBackgroundMusic("bg_music_asia");
    Step();
    m_Manager->SetAudioPause(game::EventInfo{});
    EXPECT_TRUE(m_Manager->isPause());
    EXPECT_TRUE(Music()->IsPaused());
    AudioModule::Instance().PlayAudioEffect("click");
    // A track asked for while the manager is paused is dropped and the old name stays current.
    // With music merely switched off, the new name would be remembered.
    AudioModule::Instance().PlayBackgroundMusic("bg_music_journey");
    Step();
    EXPECT_EQ(Effects(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(AudioModule::Instance().CurrentBackgroundName(), "bg_music_asia");

    m_Manager->SetAudioPlay(game::EventInfo{});
    EXPECT_FALSE(m_Manager->isPause());
    EXPECT_EQ(Playing(Music()), "bg_music_asia");
    // Releasing the pause calls ResumeLevelMusic once, besides resuming the background source.
    EXPECT_EQ(levelResumes, 1);
}

TEST_F(AudioTest, ClickAudioPlaysItsSoundWhenTapped)
{
    struct Case {
        const char* name;
        std::string sound;
        bool playAudio;
        std::string heard;
    };
    const Case cases[] = {
        {"default sound", "click", true, "click"},
        {"a sound of its own", "e3", true, "e3"},
        {"turned off", "click", false, ""},
    };
    MakeCanvas("Canvas");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the sound of the previous row, which is long enough to be still playing and would
        // be counted again.
        m_Manager->StopAudioEffect();
        engine::Image* image = MakeImage(c.name, engine::Object::Find("Canvas"), {0, 0}, {200, 200});
        auto* click = image->GetObject()->AddComponent<game::ClickAudio>();
        click->ClickName = c.sound;
        click->playAudio = c.playAudio;
        // The component gets a frame to start before the press arrives.
        Step();
        engine::PointerInput::PressAtReference({540, 960});
        engine::PointerInput::ReleaseAtReference({540, 960});
        Step();
        std::string heard;
        // The source used depends on how many effects came before. Joining all four names gives
        // the one sound heard, wherever it landed, and an empty string for silence.
        for (const std::string& effect : Effects())
            heard += effect;
        EXPECT_EQ(heard, c.heard);
        // The image must be gone before the next row, whose image takes the same place. Destroy is
        // followed by a step so that the removal has taken effect.
        engine::Object::Destroy(image->GetObject());
        Step();
    }
}

// Unlike the fixture, this test calls neither AudioManager::Create nor ConnectDataHooks. The
// manager and the link from the music switch must both come from registering the game and loading
// the first scene.
TEST(AudioStartUp, TheFirstSceneMakesTheManagerAndTheMusicSwitchReachesIt)
{
    engine::PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    game::DataHooks::Reset();
    {
        engine::LogCapture quiet;
        // The engine lives in an inner block so that it is torn down before the modules are
        // destroyed and the preferences store is removed.
        engine::Engine engine;
        auto* data = engine::Object::Create("DataManager")->AddComponent<game::DataManager>();
        data->AudioDic["bg_music_culture"] = AudioTest::Clip("bg_music_culture");
        game::RegisterGame();
        engine::SceneManager::LoadScene("Load");
        engine.Step(0.02f);
        ASSERT_TRUE(AudioManager::Instance);
        EXPECT_TRUE(AudioManager::Instance->GetObject()->IsPersistent());

        AudioModule::Instance().PlayBackgroundMusic("bg_music_culture");
        engine.Step(0.02f);
        engine::AudioSource* music = AudioManager::Instance->BackgroundSource();
        EXPECT_TRUE(music->IsPlaying());
        SettingModule::Instance().SetAudioMusicState(false);
        EXPECT_TRUE(music->IsPaused());
        SettingModule::Instance().SetAudioMusicState(true);
        EXPECT_TRUE(music->IsPlaying());
    }
    game::DataHooks::Reset();
    AudioModule::Instance().Destroy();
    SettingModule::Instance().Destroy();
    engine::PlayerPrefs::SetStore(nullptr);
}

} // namespace
