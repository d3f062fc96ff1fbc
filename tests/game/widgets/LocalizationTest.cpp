/*
 * Checks how a language choice is stored, how a key turns into text and how a label shows it. Some
 * tests read the game's own table; others call UseTable, which writes a small one to a temporary
 * directory and points the resource roots there. The table and the stored language index are
 * shared state outside the fixture, so its constructor and destructor reset the table around each
 * test.
 */
#include "game/widgets/Localization.h"
#include "game/widgets/LocalizationText.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using game::Localization;

// Each test starts from an unread table and an empty store.
class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest()
    {
        engine::PlayerPrefs::SetStore(nullptr);
        Localization::Unload();
    }
    ~LocalizationTest() override
    {
        Localization::Unload();
        // An empty m_Dir means UseTable did not run, and m_Roots then holds nothing to restore.
        if (!m_Dir.empty()) {
            engine::Resources::SetRoots(m_Roots);
            std::filesystem::remove_all(m_Dir);
        }
    }
    // Serves a table of our own instead of the game's.
    void UseTable(const std::string& text)
    {
        // Call this at most once per test: a second call would save the temporary root as the one
        // to restore.
        m_Roots = engine::Resources::Roots();
        // The process id keeps test processes that run side by side out of each other's directory.
        m_Dir = std::filesystem::temp_directory_path() / ("localization-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_Dir / "Localization");
        // Binary mode keeps the \r\n line ends as given. The stream is a temporary, so the file is
        // closed and complete before the roots point to it.
        std::ofstream(m_Dir / "Localization" / "Localization.txt", std::ios::binary) << text;
        engine::Resources::SetRoots({m_Dir.string()});
    }

    engine::Engine m_Engine;
    std::vector<std::string> m_Roots;
    std::filesystem::path m_Dir;
};

TEST_F(LocalizationTest, SelectingALanguageStoresItsIndex)
{
    struct Case {
        const char* name;
        int stored;
        const char* returned;
        bool logged;
    };
    const Case kCases[] = {
        {"Chinese", 1, "Chinese", false},
        {"English", 0, "English", false},
        {"Klingon", 0, "English", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // No case expects 7, so a stored 0 proves that SetLanguage wrote it.
        engine::PlayerPrefs::SetInt(Localization::LanguageKey, 7);
        engine::LogCapture log;
        EXPECT_EQ(Localization::SetLanguage(c.name), c.returned);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(Localization::LanguageKey), c.stored);
        // The requested name is remembered even when refused: "Klingon" here, although English was
        // selected.
        EXPECT_EQ(Localization::LastLanguage(), c.name);
        EXPECT_EQ(log.Contains(std::string("there is no this language:") + c.name + " default : english"), c.logged);
    }
}

TEST_F(LocalizationTest, TheGamesTableHasEveryKeyInBothLanguages)
{
    Localization::SetLanguage("English");
    EXPECT_EQ(Localization::Get("Play"), "Play");
    EXPECT_EQ(Localization::Get("Setting"), "Settings");
    Localization::SetLanguage("Chinese");
    EXPECT_EQ(Localization::Get("Play"), "开始");
    EXPECT_EQ(Localization::Get(""), "");
    EXPECT_EQ(Localization::Get("NoSuchKey"), "");
}

TEST_F(LocalizationTest, AMissingTranslationMovesTheLaterOnesForwardAndLogsWhereNoneIsLeft)
{
    // The empty field is dropped, which leaves Hello and Bonjour: index 1 reads the French text, 2
    // is past the end, and -3 is raised to 0.
    UseTable("ID|English|Chinese|French\r\nGreeting|Hello||Bonjour\r\n\r\nEmpty|\r\n");
    struct Case {
        int language;
        const char* text;
        bool error;
    };
    const Case kCases[] = {{0, "Hello", false}, {1, "Bonjour", false}, {2, "", true}, {-3, "Hello", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.language);
        // Writes the index straight to the store, so Get has to pick it up without a call to
        // SetLanguage.
        engine::PlayerPrefs::SetInt(Localization::LanguageKey, c.language);
        engine::LogCapture log;
        EXPECT_EQ(Localization::Get("Greeting"), c.text);
        EXPECT_EQ(log.Contains("Which key = Greeting this line have untranslated words???"), c.error);
    }
}

TEST_F(LocalizationTest, ATableWithoutLanguageNamesSelectsNothing)
{
    UseTable("Greeting|Hello\r\n");
    engine::LogCapture log;
    EXPECT_EQ(Localization::SetLanguage("English"), "");
    EXPECT_TRUE(log.Contains("no \"ID\" line"));
    EXPECT_EQ(Localization::Get("Greeting"), "Hello");
}

TEST_F(LocalizationTest, ALocalisedTextShowsItsKeyFormatted)
{
    UseTable("ID|English\r\nLevel|Level {0} of {1}\r\nBroken|Level {3}\r\n");
    engine::Object* object = engine::CreateUIObject("label");
    auto* label = object->AddComponent<engine::Text>();
    auto* text = object->AddComponent<game::LocalizationText>();
    text->KeyString = "Level";
    text->FormatArgs = {"12", "50"};
    // One update lets the component start and fill the label.
    m_Engine.Step(1.0f / 60);
    EXPECT_EQ(label->GetText(), "Level 12 of 50");
    text->SetKey({"13", "50"});
    EXPECT_EQ(label->GetText(), "Level 13 of 50");

    engine::LogCapture log;
    text->KeyString = "Broken";
    // {3} lies past the arguments even if the two from before still apply.
    text->SetKey();
    EXPECT_EQ(label->GetText(), "Level {3}") << "shown as written";
    EXPECT_TRUE(log.Contains("does not format"));
}

} // namespace
