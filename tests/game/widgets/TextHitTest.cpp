/*
 * Checks how a tap on laid-out text is turned into a character index, then into a word, and then
 * into the view to open. The fixture lays out a two-line policy text and reads test points back
 * from the text generator, so expected results do not depend on the font's measurements. The tap
 * cases go through the whole path up to the static hooks, while the later tests call the word, tag
 * and link helpers directly on plain strings.
 */
#include "game/widgets/TextController.h"
#include "game/widgets/UITextUtilities.h"

#include "tests/engine/ui/UITestScene.h"

#include "engine/core/Log.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

#include <string>

namespace {

using engine::Vector2;
using game::TextController;
using game::UITextUtilities;

// The line break forces two lines, and the rect of 1000 units is meant to hold each without
// wrapping; the tests below rely on exactly two.
const std::string kPolicy = "Please read the Terms & Conditions\nand our Privacy Policy carefully";

// The policy text in a fixed rect, laid out with the engine's font; points are taken from its own layout, so the
// cases name characters rather than pixels.
class TextHitTest : public uitest::UITest {
protected:
    TextHitTest()
    {
        engine::Canvas* canvas = MakeCanvas("canvas");
        engine::Object* object = engine::CreateUIObject("policy", canvas->GetObject());
        RectOf(object->AddComponent<engine::Text>())->SetSizeDelta({1000, 200});
        m_Text = object->GetComponent<engine::Text>();
        m_Text->SetFontSize(40);
        m_Text->SetText(kPolicy);
        m_Controller = object->AddComponent<TextController>();
        TextController::Hooks::ShowTermsOfServiceView = [this] { ++m_Terms; };
        TextController::Hooks::ShowPrivacyPolicyView = [this] { ++m_Privacy; };
        Step();
    }
    // The hooks are static and their lambdas hold this fixture's address, so they must be cleared
    // before it is gone.
    ~TextHitTest() override { TextController::Hooks::Reset(); }

    // Code point index of the first occurrence of `part`, plus `offset`.
    static int IndexOf(const std::string& part, int offset = 0)
    {
        // find counts bytes, which equals code points here because the text is plain ASCII. The
        // part must occur in the text, since a miss is not checked.
        return static_cast<int>(kPolicy.find(part)) + offset;
    }
    // A point a quarter into a character, half way down its line, in the text's local units. (A point in a
    // character's right half belongs to the next one: the nearer edge decides.)
    Vector2 PointIn(int index)
    {
        const engine::TextGenerator& gen = m_Text->CachedTextGenerator();
        const engine::UICharInfo& c = gen.Characters()[static_cast<size_t>(index)];
        // The first line's height serves for both lines, as the whole text has one font size.
        // cursorPos is the top left of the character, so half the height is subtracted to reach
        // the middle of the line.
        const float height = gen.Lines().front().height;
        return {c.cursorPos.x + c.charWidth / 4, c.cursorPos.y - height / 2};
    }
    Vector2 ToScreen(Vector2 local) const { return RectOf(m_Text)->TransformPoint(local).XY(); }
    void Tap(Vector2 local)
    {
        engine::PointerEventData data;
        data.position = ToScreen(local);
        m_Controller->OnPointerClick(data);
    }

    engine::Text* m_Text;
    TextController* m_Controller;
    int m_Terms = 0, m_Privacy = 0;
};

TEST_F(TextHitTest, ATapFindsTheWordUnderItAndOpensTheMatchingView)
{
    struct Case {
        const char* name;
        int index;
        const char* word;
        int terms, privacy;
    };
    // A found word keeps the space before it, unless it starts the text or a line: the tap on
    // "Terms" gives " Terms", the one on "and" after the break gives "and". A tap on the space
    // itself, index 6 for " read", finds an empty word and opens nothing.
    const Case kCases[] = {
        {"first word of the text", IndexOf("Please", 2), "Please", 0, 0},
        {"terms, after a space that stays", IndexOf("Terms", 1), " Terms", 1, 0},
        {"the ampersand", IndexOf("&"), " &", 1, 0},
        {"conditions, at the end of the line", IndexOf("Conditions", 5), " Conditions", 1, 0},
        {"first word of the second line", IndexOf("and", 1), "and", 0, 0},
        {"privacy", IndexOf("Privacy", 3), " Privacy", 0, 1},
        {"policy", IndexOf("Policy", 0), " Policy", 0, 1},
        {"white space between words", IndexOf(" read"), "", 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m_Terms = m_Privacy = 0;
        // A new capture for each case, so that a link logged by an earlier case cannot satisfy or
        // spoil this one.
        engine::LogCapture log;
        const Vector2 local = PointIn(c.index);
        EXPECT_EQ(UITextUtilities::FindIntersectingWord(m_Text, ToScreen(local), nullptr), c.word);
        Tap(local);
        EXPECT_TRUE(log.Contains(std::string("Clicked Word: ") + c.word));
        EXPECT_EQ(m_Terms, c.terms);
        EXPECT_EQ(m_Privacy, c.privacy);
        EXPECT_EQ(log.Contains("Opening link: "), c.terms + c.privacy > 0);
    }
}

TEST_F(TextHitTest, CharacterIndexFollowsTheNearerEdgeAndClampsOutsideTheLines)
{
    const engine::TextGenerator& gen = m_Text->CachedTextGenerator();
    // The points below are built on two lines, so the test stops here if the text wraps
    // differently.
    ASSERT_EQ(gen.LineCount(), 2);
    const int t = IndexOf("Terms");
    const engine::UICharInfo& c = gen.Characters()[static_cast<size_t>(t)];
    const float lineMiddle = c.cursorPos.y - gen.Lines()[0].height / 2;
    const float secondLine = lineMiddle - gen.Lines()[0].height;
    // One line height under the second line's middle, already outside the text; the cases go
    // another 100 units down.
    const float below = secondLine - gen.Lines()[0].height;
    struct Case {
        const char* name;
        Vector2 point;
        int index;
    };
    // Past the end of the first line the index is that of the line break, not of the first
    // character on the next line. Below the text, or right of its last line, it is one past the
    // last visible character.
    const Case kCases[] = {
        {"left quarter of a character", {c.cursorPos.x + c.charWidth / 4, lineMiddle}, t},
        {"right quarter: the next character", {c.cursorPos.x + c.charWidth * 3 / 4, lineMiddle}, t + 1},
        {"above the text: the first character", {c.cursorPos.x, c.cursorPos.y + 500}, 0},
        {"below the text: the visible end", {0, below - 100}, gen.CharacterCountVisible()},
        {"right of the first line: its end, the line break", {990, lineMiddle}, IndexOf("\n")},
        {"right of the last line: the visible end", {990, secondLine}, gen.CharacterCountVisible()},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(UITextUtilities::GetCharacterIndexFromPosition(m_Text, k.point), k.index);
    }
    // Nothing is found under a point below the text.
    EXPECT_EQ(UITextUtilities::FindIntersectingWord(m_Text, ToScreen({0, below - 100}), nullptr), "");
}

TEST(TextWords, WordAroundACharacter)
{
    struct Case {
        const char* text;
        int index;
        const char* word;
    };
    // The index may lie at or beyond the end and then means the last word: "Terms of Service" has
    // 16 characters, so 16 gives " Service", and 99 in "Terms" gives "Terms". In the German text,
    // index 8 is the "a" of the second word when code points are counted.
    const Case kCases[] = {
        {"Terms of Service", 2, "Terms"},
        {"Terms of Service", 7, " of"},
        {"Terms of Service", 16, " Service"},
        {"one\ntwo\nthree", 10, "three"},   // each word on its own line stays alone
        {"one\r\ntwo", 6, "two"},
        {"über straße", 8, " straße"},      // indexes count code points
        {"Terms", 99, "Terms"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UITextUtilities::GetWordFromCharIndex(c.text, c.index), c.word);
    }
}

TEST(TextWords, TagsAndLinks)
{
    // White space goes along with the tags, inside the text as well as at its ends.
    EXPECT_EQ(UITextUtilities::RemoveHtmlLikeTags("  <b>Read</b> the <color=#ff0000>terms</color>\n"), "Readtheterms");
    struct Case {
        const char* text;
        bool link;
    };
    // A link may stand on any line, inside tags and in any letter case. The prefix needs its
    // punctuation: "www" without a dot is no link, nor is "mail:" followed by a name.
    const Case kCases[] = {
        {"www.example.com", true},
        {"see\nHTTPS://example.com/terms", true},
        {"ftp.example.org", true},
        {"<a>http://example.com</a>", true},
        {"no link here", false},
        {"wwwexample", false},
        {"mail:someone", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UITextUtilities::hasLinkText(c.text), c.link);
    }
}

} // namespace
