/*
 * Checks text layout down to single characters: wrapping, alignment, overflow, best fit, rich-text
 * tags, point lookup and the resulting mesh. MakeText builds a text object of a given size at font
 * size 40, and the tests read its generator or mesh directly, without stepping the engine.
 * Positions are relative to the centre of the rect with y pointing up, so a 300 x 200 rect has its
 * top-left corner at (-150, 100). The exact numbers depend on the font's metrics, so another
 * default font would change them.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;

// DejaVu Sans at 40 pixels: ascent 38, line height 47, advances such as 'T' 24, 'e' 25, 'P' 24, space 13.
class TextTest : public ::testing::Test {
protected:
    Text* MakeText(const std::string& text, Vector2 size, TextAnchor alignment = TextAnchor::UpperLeft)
    {
        engine::Object* object = engine::CreateUIObject("text");
        RectTransform::Of(object)->SetSizeDelta(size);
        auto* t = object->AddComponent<Text>();
        t->SetFontSize(40);
        t->SetAlignment(alignment);
        t->SetText(text);
        return t;
    }

    engine::Engine m_Engine;
};

// The opening tag takes indices 23 to 37 and the closing one 45 to 52. "Privacy" therefore starts
// at 38 and "Policy" at 54.
const std::string kPolicy = "Terms & Conditions and <color=#ff0000>Privacy</color> Policy";

TEST_F(TextTest, WrapsAtSpacesIntoLinesOfFixedHeight)
{
    const auto& layout = MakeText(kPolicy, {300, 200})->CachedTextGenerator();
    ASSERT_EQ(layout.LineCount(), 3);
    struct Line {
        int start;
        float top;
    };
    // Each top is 47 below the one before: 100, 53, 6. A line's trailing space belongs to that
    // line, so the second starts at 8, and the third starts at the tag, not at the first visible
    // letter.
    const Line lines[] = {{0, 100}, {8, 53}, {23, 6}}; // "Terms & ", "Conditions and ", "<color…>Privacy</color> Policy"
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layout.Lines()[i].startCharIdx, lines[i].start);
        EXPECT_FLOAT_EQ(layout.Lines()[i].topY, lines[i].top);
        EXPECT_FLOAT_EQ(layout.Lines()[i].height, 47);
    }
    // One character per code point, tags included.
    EXPECT_EQ(layout.CharacterCount(), static_cast<int>(kPolicy.size()));
    EXPECT_EQ(layout.CharacterCountVisible(), static_cast<int>(kPolicy.size()));
}

TEST_F(TextTest, CharactersHaveDeterministicPositionsAndWidths)
{
    const auto& layout = MakeText(kPolicy, {300, 200})->CachedTextGenerator();
    struct Char {
        int index;
        float x, y, width;
    };
    const Char chars[] = {
        {0, -150, 100, 24},  // 'T' at the left edge of the first line
        {1, -133, 100, 25},  // 'e', kerned 7 closer to the 'T'
        {5, -33, 100, 13},   // the space after "Terms"
        {8, -150, 53, 28},   // 'C' starts the second line
        {23, -150, 6, 0},    // the colour tag takes no room
        {38, -150, 6, 24},   // 'P' of "Privacy"
        {54, 8, 6, 24},      // 'P' of "Policy"
    };
    for (const auto& c : chars) {
        SCOPED_TRACE(c.index);
        const auto& info = layout.Characters()[c.index];
        EXPECT_FLOAT_EQ(info.cursorPos.x, c.x);
        EXPECT_FLOAT_EQ(info.cursorPos.y, c.y);
        EXPECT_FLOAT_EQ(info.charWidth, c.width);
        // Byte and character indices agree here because the string is plain ASCII.
        EXPECT_EQ(info.byteOffset, static_cast<size_t>(c.index));
    }
}

TEST_F(TextTest, PointMapsToTheCharacterUnderIt)
{
    const auto& layout = MakeText(kPolicy, {300, 200})->CachedTextGenerator();
    struct Probe {
        const char* name;
        Vector2 at;
        int index;
    };
    // The lines cover y from 100 to 53, 53 to 6 and 6 to -41. A point belongs to the character
    // whose left half it hits and otherwise to the next: 'T' runs from -150 to -126, so the switch
    // is at -138.
    const Probe probes[] = {
        {"left half of 'T'", {-145, 80}, 0},
        {"right half of 'T' goes to the next", {-130, 80}, 1},
        {"'C' of Conditions", {-140, 30}, 8},
        {"'P' of Privacy", {-140, -20}, 38},
        {"'l' of Policy", {57, -20}, 56},
        {"above the text: first line", {-140, 150}, 0},
        {"below the text: last line", {10, -100}, 54},
        {"past the end of the first line", {140, 80}, 8},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(layout.CharacterIndexAt(p.at), p.index);
    }
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRect)
{
    struct Case {
        TextAnchor alignment;
        float x, top;
    };
    // "Hi": 'H' 30 + 'i' 11 = 41 wide, one 47-high line, in a 300 x 100 rect around its centre.
    const Case cases[] = {
        {TextAnchor::UpperLeft, -150, 50},       {TextAnchor::UpperRight, 150 - 41, 50},
        {TextAnchor::MiddleCenter, -20.5f, 23.5f}, {TextAnchor::LowerLeft, -150, -3},
        {TextAnchor::LowerCenter, -20.5f, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const auto& layout = MakeText("Hi", {300, 100}, c.alignment)->CachedTextGenerator();
        ASSERT_EQ(layout.LineCount(), 1);
        EXPECT_FLOAT_EQ(layout.Characters()[0].cursorPos.x, c.x);
        EXPECT_FLOAT_EQ(layout.Lines()[0].topY, c.top);
    }
}

TEST_F(TextTest, OverflowBreaksAndTruncation)
{
    Text* text = MakeText("one two three four", {150, 100});
    EXPECT_EQ(text->CachedTextGenerator().LineCount(), 2); // four wrapped lines, two fit in 100
    // Two lines take 94 of the 100 and a third would need 141. The visible ones are "one " and
    // "two ", four characters each with their spaces.
    EXPECT_EQ(text->CachedTextGenerator().CharacterCountVisible(), 8);

    text->SetVerticalOverflow(engine::VerticalWrapMode::Overflow);
    EXPECT_EQ(text->CachedTextGenerator().LineCount(), 4);

    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    EXPECT_EQ(text->CachedTextGenerator().LineCount(), 1);

    text->SetText("one\ntwo\n");
    const auto& layout = text->CachedTextGenerator();
    // The final line break opens a third, empty line, which starts at index 8, one past the last
    // character. Vertical overflow is still on from above; otherwise only two lines would fit.
    ASSERT_EQ(layout.LineCount(), 3);
    EXPECT_EQ(layout.Lines()[1].startCharIdx, 4);
    EXPECT_EQ(layout.Lines()[2].startCharIdx, 8);

    // A word longer than the line breaks between characters.
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
    text->SetText("WWWWWWWW"); // 40 each, three to a line
    EXPECT_EQ(text->CachedTextGenerator().LineCount(), 3);
}

TEST_F(TextTest, PreferredSizeAndBestFit)
{
    Text* text = MakeText("Hello there", {150, 100});
    // The preferred width is that of the unwrapped text, so it may exceed the rect. The preferred
    // height does depend on the rect's current width, because that decides the wrapping.
    EXPECT_GT(text->PreferredWidth(), 150);
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 2 * 47); // wrapped at 150 into two lines

    RectTransform::Of(text->GetObject())->SetSizeDelta({100, 100});
    text->SetResizeTextForBestFit(true);
    text->SetResizeTextMinSize(10);
    text->SetResizeTextMaxSize(40);
    const auto& layout = text->CachedTextGenerator();
    // Size 40 does not fit the 100 x 100 rect, so the search has to settle below it. The half
    // pixel allowed on the text size is for rounding.
    EXPECT_LT(layout.FontSizeUsedForBestFit(), 40);
    EXPECT_GE(layout.FontSizeUsedForBestFit(), 10);
    EXPECT_LE(layout.TextSize().y, 100.5f);
    EXPECT_LE(layout.TextSize().x, 100.5f);
}

TEST_F(TextTest, RichTextColoursGlyphsAndUnknownTagsShowAsWritten)
{
    Text* text = MakeText("a<color=#00ff0080>b</color><b>c</b><colr=red>", {600, 100});
    text->SetColor({0, 0, 1, 1});
    const auto& layout = text->CachedTextGenerator();
    std::string drawn;
    for (const auto& g : layout.Glyphs())
        drawn.push_back(static_cast<char>(g.code));
    // Known tags vanish from the glyphs, while the misspelt one is drawn as ten ordinary
    // characters, giving 3 + 10 = 13 glyphs.
    EXPECT_EQ(drawn, "abc<colr=red>");
    EXPECT_TRUE(layout.Glyphs()[1].hasColor);
    EXPECT_FLOAT_EQ(layout.Glyphs()[1].color.g, 1);
    // The last two hex digits are alpha: 80 is 128 of 255.
    EXPECT_NEAR(layout.Glyphs()[1].color.a, 128 / 255.0f, 1e-6f);
    EXPECT_FALSE(layout.Glyphs()[2].hasColor);
    EXPECT_EQ(engine::TextGenerator::StripTags(kPolicy), "Terms & Conditions and Privacy Policy");

    // Mesh: one quad per glyph, tag colour with the text's alpha, atlas coordinates inside the texture.
    const engine::UIMesh& mesh = text->GetMesh();
    ASSERT_EQ(mesh.VertexCount(), 4 * 13);
    EXPECT_FLOAT_EQ(mesh.vertices[0].color.b, 1);
    // Vertex 4 is the first one of 'b'. The tag's colour replaces the text's blue; multiplying the
    // two would leave green at 0.
    EXPECT_FLOAT_EQ(mesh.vertices[4].color.g, 1);
    ASSERT_NE(text->MainTexture(), nullptr);
    for (const auto& v : mesh.vertices) {
        EXPECT_GE(v.uv.x, 0);
        EXPECT_LE(v.uv.x, 1);
        EXPECT_GE(v.uv.y, 0);
        EXPECT_LE(v.uv.y, 1);
    }
}

TEST_F(TextTest, GlyphBitmapsSitOnTheBaseline)
{
    Text* text = MakeText("Hg", {300, 100});
    const engine::UIMesh& mesh = text->GetMesh();
    ASSERT_EQ(mesh.VertexCount(), 8);
    // The rect's top is at 50 and the ascent is 38, so the baseline lies at 12.
    const float baseline = 50 - 38;
    // 'H' stands on the baseline; 'g' hangs below it.
    EXPECT_NEAR(mesh.vertices[0].position.y, baseline, 1.01f);
    EXPECT_LT(mesh.vertices[4].position.y, baseline - 5);
    // The atlas holds the glyphs' coverage in alpha.
    auto atlas = text->MainTexture();
    // Vertices 0 and 2 are opposite corners, so their mean is the middle of the glyph. For 'H'
    // that falls on the crossbar, where the atlas must be covered.
    const float u = (mesh.vertices[0].uv.x + mesh.vertices[2].uv.x) / 2;
    const float v = (mesh.vertices[0].uv.y + mesh.vertices[2].uv.y) / 2;
    EXPECT_GT(atlas->PixelAt(static_cast<int>(u * atlas->Width()), static_cast<int>(v * atlas->Height())).a, 0.5f);
}

TEST_F(TextTest, MissingFontIsLoggedAndDrawsNothing)
{
    // Has to exist before the font is requested, so that the message naming the path is caught.
    engine::LogCapture log;
    Text* text = MakeText("abc", {300, 100});
    text->SetFont(engine::Font::FromFile("/nonexistent/font.ttf"));
    EXPECT_EQ(text->CachedTextGenerator().LineCount(), 0);
    // The characters are still counted although no line is laid out, so text length and line count
    // can disagree here.
    EXPECT_EQ(text->CachedTextGenerator().CharacterCount(), 3);
    EXPECT_EQ(text->GetMesh().VertexCount(), 0);
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
}

} // namespace
