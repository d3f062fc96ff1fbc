/*
 * Checks that a board can be saved as JSON text and brought back unchanged, and that a bad record
 * is turned away. The path under test runs from OnSaveLevelHistory through ToJsonText and
 * FromJsonText to OnRecover, with the exact text, the tile order and the lucky and face-down marks
 * compared along the way. A rejected record must leave the current board alone and log one
 * warning, after which a level can still be dealt normally. The stored tutorial board goes through
 * the same path and is also searched for dead ends.
 */
#include "tests/game/board/BoardFixture.h"

#include "tests/support/DealLayouts.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "game/board/LayoutIndex.h"
#include "game/data/LevelHistoryData.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

using namespace boardtest;
using game::Card;
using game::CardController;
using game::GameLevel;
using game::GameMode;
using game::LevelHistoryData;

// Compares whole strings, so a change in key order, null handling or number format fails here.
// Coordinates are decimals rather than floats: "2.0" is written as 2, and 0.1 comes back as
// exactly 0.1.
TEST(SavedBoardJson, KeysInDeclarationOrderWithNullsAndExactDecimals)
{
    EXPECT_EQ(LevelHistoryData().ToJsonText(),
        R"({"gameLevel":null,"time":0,"valueList":null,"propIndexList":null,"turnOverIndexList":null})");

    LevelHistoryData data;
    data.gameLevel = Level({P("3.5", "-2", 0), P("2.0", "0.1", 1)}, 2, 12);
    data.time = 5400;
    data.valueList = std::vector<int32_t>{4, 4};
    // Empty but present, which is written as [] where an unset list is written as null.
    data.propIndexList = std::vector<int32_t>{};
    data.turnOverIndexList = std::vector<LayoutPosition>{P("2.0", "0.1", 1)};
    const std::string text = data.ToJsonText();
    EXPECT_EQ(text, R"({"gameLevel":{"id":12,"limit":60,"groupCount":2,"cardList":[[3.5,-2,0],[2,0.1,1]]},)"
                    R"("time":5400,"valueList":[4,4],"propIndexList":[],"turnOverIndexList":[[2,0.1,1]]})");

    std::string error;
    const std::optional<LevelHistoryData> read = LevelHistoryData::FromJsonText(text, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->gameLevel->cardList, data.gameLevel->cardList);
    EXPECT_EQ(read->gameLevel->cardList[1][1], D("0.1"));
    EXPECT_EQ(read->time, 5400);
    EXPECT_EQ(read->valueList, data.valueList);
    EXPECT_FALSE(read->propIndexList); // an empty lucky list reads back as nothing
    EXPECT_EQ(read->turnOverIndexList, data.turnOverIndexList);

    // Readers take integer and fractional forms alike; missing keys leave nothing.
    const auto loose = LevelHistoryData::FromJsonText(
        R"({"gameLevel":{"id":3,"cardList":[[2.0,1.50,0.0]]},"valueList":[7],"extra":true})", &error);
    ASSERT_TRUE(loose) << error;
    EXPECT_EQ(loose->gameLevel->cardList[0], (LayoutPosition{D("2"), D("1.5"), D("0")}));
    // The text has no groupCount, so it falls back to 0 instead of failing the read; the unknown
    // key "extra" is skipped.
    EXPECT_EQ(loose->gameLevel->groupCount, 0);
    EXPECT_FALSE(loose->turnOverIndexList);
}

using SavedBoard = BoardFixture;

// Saves a board, restores it from the text and saves it again; both texts must be equal, so a
// field lost or altered on the way shows up.
TEST_F(SavedBoard, BoardRoundTripsThroughItsTextWithoutDealing)
{
    // The hook answers 3, while the board below is given two lucky tiles and two face-down ones. A
    // restore that asked the hook for a number instead of using the record would not match.
    m_Board->GetHooks().GetSpecialNum = [](int, GameMode) { return 3; };
    const GameLevel level = dealbench::Pyramid(6, 4, 1, 2); // 24 + 15 = 39, plus one beside
    GameLevel forty = level;
    forty.cardList.push_back(P(20, 0, 0));
    forty.id = 12;
    m_Board->ResetLevel();
    m_Board->CurGameLevel = forty;
    // Faces run 1, 1, 2, 2 up to 20, 20, so each occurs twice, as a restorable record requires.
    std::vector<int> faces(40);
    for (size_t i = 0; i < faces.size(); ++i)
        faces[i] = static_cast<int>(i / 2 + 1);
    std::vector<LayoutPosition> faceDown = {forty.cardList[3], forty.cardList[30]};
    ASSERT_TRUE(m_Board->CreateLevel(std::vector<int>{5, 31}, faces, faceDown));
    Card* shownFaceDown = m_Board->cardGroup->GetCardList()[30].Get();
    // The record has to list tiles that can turn over, not those hidden at this moment: tile 30
    // shows its face now and must still be saved as face-down.
    shownFaceDown->isTurnOver = false; // face-down, face showing now

    LevelHistoryData saved;
    // The board does not fill in the time; the caller sets it, and saving must leave it as it is.
    saved.time = 4321;
    m_Board->OnSaveLevelHistory(saved);
    EXPECT_EQ(saved.time, 4321);
    EXPECT_EQ(saved.propIndexList, std::vector<int32_t>({5, 31}));
    EXPECT_EQ(saved.turnOverIndexList, faceDown);
    EXPECT_EQ(saved.gameLevel->cardList, forty.cardList);
    EXPECT_EQ(saved.gameLevel->id, 12);
    EXPECT_EQ(saved.gameLevel->limit, forty.limit);

    const std::string text = saved.ToJsonText();
    const auto read = LevelHistoryData::FromJsonText(text);
    ASSERT_TRUE(read);
    engine::Random::Seed(99);
    // Takes the first number after seed 99 as a reference and seeds again. If the restore drew
    // even one number, the next draw would differ from it.
    const uint32_t untouched = engine::Random::NextUInt();
    engine::Random::Seed(99);
    // The mode is passed in because the record does not hold one.
    ASSERT_TRUE(m_Board->OnRecover(*read, GameMode::Hero));
    EXPECT_EQ(engine::Random::NextUInt(), untouched); // restoring draws nothing
    EXPECT_EQ(m_Board->GetGameMode(), GameMode::Hero);
    const auto& tiles = m_Board->cardGroup->GetCardList();
    ASSERT_EQ(tiles.size(), 40u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->Value, faces[i]);
        EXPECT_EQ(tiles[i]->GetPosition(), forty.cardList[i]);
        EXPECT_EQ(tiles[i]->IsFindCardProp, i == 5 || i == 31);
        EXPECT_EQ(tiles[i]->CanTurnOver, i == 3 || i == 30);
    }
    LevelHistoryData again;
    again.time = 4321;
    m_Board->OnSaveLevelHistory(again);
    EXPECT_EQ(again.ToJsonText(), text);
}

// The empty lucky list is written as [] but reads back as nothing, and the restore has to treat
// that as no lucky tiles rather than choosing new ones.
TEST_F(SavedBoard, BoardWithoutLuckyTilesComesBackWithoutLuckyTiles)
{
    m_Board->GetHooks().GetSpecialNum = [](int, GameMode) { return 3; };
    ASSERT_TRUE(m_Board->OnLoad(dealbench::ClassicTurtle(), GameMode::Relax));
    for (const auto& tile : m_Board->cardGroup->GetCardList())
        tile->SetIsFindCardProp(false);
    LevelHistoryData saved;
    m_Board->OnSaveLevelHistory(saved);
    EXPECT_EQ(saved.propIndexList, std::vector<int32_t>());
    const auto read = LevelHistoryData::FromJsonText(saved.ToJsonText());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->propIndexList);
    ASSERT_TRUE(m_Board->OnRecover(*read, GameMode::Relax));
    for (const auto& tile : m_Board->cardGroup->GetCardList())
        EXPECT_FALSE(tile->IsFindCardProp);
}

// An undo sorts the whole list by layer and then by x - y, and the record follows that order.
// Layer 0 gives -2, 0, 4 for (-2, 0), (0, 0), (4, 0); layer 1 gives -2, -1, 6 for (0, 2), (3, 4),
// (6, 0). Faces must move along with their positions, hence 3, 3, 1, 2, 1, 2.
TEST_F(SavedBoard, SavedOrderAfterAnUndoIsTheUndoOrder)
{
    const GameLevel level = Level({P(4, 0, 0), P(0, 2, 1), P(-2, 0, 0), P(3, 4, 1), P(0, 0, 0), P(6, 0, 1)}, 2);
    Build(level, {1, 2, 3, 1, 3, 2});
    Card* a = TileAt(P(3, 4, 1));
    Card* b = TileAt(P(4, 0, 0));
    // Both records are taken while the tiles are still on the board, then handed back in reverse
    // order of removal.
    const game::CrushedCard ca = a->Crushed(), cb = b->Crushed();
    Remove(a);
    Remove(b);
    m_Board->cardGroup->UndoCard(cb);
    m_Board->cardGroup->UndoCard(ca);
    LevelHistoryData saved;
    m_Board->OnSaveLevelHistory(saved);
    EXPECT_EQ(saved.gameLevel->cardList,
        std::vector<LayoutPosition>({P(-2, 0, 0), P(0, 0, 0), P(4, 0, 0), P(0, 2, 1), P(3, 4, 1), P(6, 0, 1)}));
    EXPECT_EQ(saved.valueList, std::vector<int32_t>({3, 3, 1, 2, 1, 2}));
}

// The cases start with text that cannot be parsed or has fields of the wrong shape, and go on to
// records that parse but have parts missing or at odds with each other.
struct CorruptCase {
    const char* name;
    const char* text;
    // Only a part of the log line, so the parser's own wording after it may vary.
    const char* logged;
};

// A 4-tile board of level 5: (0,0,0) (2,0,0) (6,0,0) (8,0,0), faces 1 1 2 2, unless a case says otherwise.
const CorruptCase kCorruptCases[] = {
    {"not JSON", R"({"gameLevel":)", "Saved board ignored: JSON parse error"},
    {"wrong type", R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0,0]]},"valueList":"1"})",
        "Saved board ignored: field \"valueList\": expected an array"},
    {"position of two numbers", R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0]]},"valueList":[1]})",
        "expected a position [x, y, layer]"},
    {"face that is not a number",
        R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0,0],[2,0,0]]},"valueList":[1,"1"]})",
        "Saved board ignored: field \"valueList\": entry 1: expected"},
    {"face-down position of two numbers",
        R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0,0],[2,0,0]]},"valueList":[1,1],"turnOverIndexList":[[0,0]]})",
        "Saved board ignored: field \"turnOverIndexList\": entry 0: expected an array of 3 values, found 2"},
    {"no layout", R"({"time":10,"valueList":[1,1]})", "Saved board ignored: no layout"},
    {"no faces", R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0,0],[2,0,0]]}})",
        "Saved board ignored: no faces"},
    {"no tiles", R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[]},"valueList":[]})",
        "Saved board ignored: no tiles"},
    {"faces shorter than positions",
        R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0,0],[2,0,0],[6,0,0],[8,0,0]]},"valueList":[1,1,2]})",
        "Saved board ignored: 3 faces for 4 positions"},
    {"faces longer than positions",
        R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0,0],[2,0,0]]},"valueList":[1,1,2,2]})",
        "Saved board ignored: 4 faces for 2 positions"},
    {"face an odd number of times",
        R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0,0],[2,0,0],[6,0,0],[8,0,0]]},"valueList":[1,1,1,2]})",
        "Saved board ignored: face 1 occurs 3 times"},
    {"lucky index out of range",
        R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0,0],[2,0,0]]},"valueList":[1,1],"propIndexList":[2]})",
        "Saved board ignored: lucky index 2 outside 0..1"},
    {"negative lucky index",
        R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0,0],[2,0,0]]},"valueList":[1,1],"propIndexList":[-1]})",
        "Saved board ignored: lucky index -1 outside 0..1"},
    {"face-down position off the board",
        R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0,0],[2,0,0]]},"valueList":[1,1],"turnOverIndexList":[[4,0,0]]})",
        "Saved board ignored: face-down position (4, 0, 0) is not on the board"},
    {"two tiles on one cell",
        R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0,0],[0.0,0,0]]},"valueList":[1,1]})",
        "Saved board ignored: position 1 (0, 0, 0) is on the cell of an earlier one"},
    {"tile above the layer count",
        R"({"gameLevel":{"id":5,"groupCount":1,"cardList":[[0,0,0],[0,0,1]]},"valueList":[1,1]})",
        "Saved board ignored: position (0, 0, 1) stands on a layer at or above the layer count 1"},
};

TEST_F(SavedBoard, CorruptRecordIsIgnoredWithALogLineAndTheLevelIsDealtAfresh)
{
    const GameLevel fresh = Level({P(0, 0, 0), P(2, 0, 0), P(6, 0, 0), P(8, 0, 0)}, 1, 5);
    for (const CorruptCase& c : kCorruptCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_Board->OnLoad(dealbench::ClassicTurtle(), GameMode::Relax));
        // Keeping the pointer shows whether the group was replaced; a refused restore must be
        // decided before the old board is touched.
        game::CardGroup* before = m_Board->cardGroup.Get();
        // Starts after the turtle has been dealt, so the single warning counted below stems from
        // the record.
        engine::LogCapture log;
        // What the level controller does with a stored text.
        std::optional<LevelHistoryData> read = LevelHistoryData::FromJsonText(c.text);
        // A text that fails to parse never reaches OnRecover. Whichever of the two steps refuses
        // the record, exactly one warning is expected.
        const bool resumed = read && m_Board->OnRecover(*read, GameMode::Relax);
        EXPECT_FALSE(resumed);
        EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "no log" : log.Lines().back().text);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_EQ(m_Board->cardGroup.Get(), before); // nothing changed
        ASSERT_TRUE(m_Board->OnLoad(fresh, GameMode::Relax));
        EXPECT_EQ(m_Board->cardGroup->GetCardList().size(), 4u);
    }
}

// Whether every way of taking free pairs clears the board (no dead end can be reached).
bool AlwaysClears(const std::vector<LayoutPosition>& cards, const std::vector<int>& faces, int groupCount,
    std::vector<bool>& live, std::set<std::vector<bool>>& seen)
{
    // A position reached before needs no second search. It cannot have failed, since a failure
    // ends the whole search at once, and it cannot be an ancestor, since each step removes two
    // tiles.
    if (!seen.insert(live).second)
        return true;
    // Removed tiles stay as empty entries, so an index means the same tile in cards, faces, live
    // and board.
    std::vector<std::optional<LayoutPosition>> board;
    for (size_t i = 0; i < cards.size(); ++i)
        board.push_back(live[i] ? std::optional<LayoutPosition>(cards[i]) : std::nullopt);
    if (std::none_of(live.begin(), live.end(), [](bool b) { return b; }))
        return true;
    // Built anew for each position, because taking a pair can uncover the tiles below it.
    const game::LayoutIndex index(board);
    std::vector<size_t> free;
    for (size_t i = 0; i < cards.size(); ++i)
        if (live[i] && !index.IsCovered(cards[i], groupCount))
            free.push_back(i);
    bool anyPair = false;
    for (size_t a = 0; a < free.size(); ++a) {
        // Tries each pairing, not just one per face: with three free tiles of a face there are
        // three choices, and one of them may lead to a dead end.
        for (size_t b = a + 1; b < free.size(); ++b) {
            if (faces[free[a]] != faces[free[b]])
                continue;
            anyPair = true;
            live[free[a]] = live[free[b]] = false;
            const bool clears = AlwaysClears(cards, faces, groupCount, live, seen);
            // Restored before the result is looked at, so live is back in the caller's state on
            // failure as well.
            live[free[a]] = live[free[b]] = true;
            if (!clears)
                return false;
        }
    }
    // Tiles are left at this point. Without a free pair this is a dead end and yields false; with
    // one, each choice has been followed to a cleared board.
    return anyPair;
}

// The guide must pass the same check as a saved board, and no order of play may get a new player
// stuck. The starting time is tied to the limit: a limit of 60 would need a time of 6000.
TEST_F(SavedBoard, TutorialBoardIsASmallFriendlyBoardOfLevelZero)
{
    const std::optional<std::string> text = engine::Resources::LoadText("Levels/guide");
    ASSERT_TRUE(text);
    std::string error;
    const std::optional<LevelHistoryData> guide = LevelHistoryData::FromJsonText(*text, &error);
    ASSERT_TRUE(guide) << error;
    ASSERT_TRUE(CardController::IsRestorable(*guide, &error)) << error;
    EXPECT_EQ(guide->gameLevel->id, 0);
    EXPECT_EQ(guide->time, guide->gameLevel->limit * 100);
    // The size limit also keeps the exhaustive search below manageable.
    EXPECT_LE(guide->gameLevel->cardList.size(), 24u);
    EXPECT_FALSE(guide->propIndexList);

    std::vector<bool> live(guide->gameLevel->cardList.size(), true);
    std::set<std::vector<bool>> seen;
    EXPECT_TRUE(AlwaysClears(guide->gameLevel->cardList, *guide->valueList, guide->gameLevel->groupCount, live, seen));

    ASSERT_TRUE(m_Board->OnRecover(*guide, GameMode::Relax));
    for (const auto& tile : m_Board->cardGroup->GetCardList()) {
        EXPECT_FALSE(tile->CanTurnOver);
        EXPECT_FALSE(tile->IsFindCardProp);
    }
}

} // namespace
