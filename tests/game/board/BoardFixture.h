#pragma once

// A headless board for the board tests: an engine, a board object with its controller, seeded randomness, and
// small helpers to write positions and layouts.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/json/Decimal.h"
#include "engine/tween/Tweens.h"
#include "game/board/CardController.h"
#include "game/data/GameLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace boardtest {

using engine::Decimal;
using game::LayoutPosition;

inline Decimal D(const std::string& text)
{
    const std::optional<Decimal> value = Decimal::Parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Decimal());
}

// A position from decimal texts, so that scales ("2.0", "1.5") are part of the case.
inline LayoutPosition P(const std::string& x, const std::string& y, int layer)
{
    return {D(x), D(y), Decimal(layer)};
}

inline LayoutPosition P(int x, int y, int layer)
{
    return {Decimal(x), Decimal(y), Decimal(layer)};
}

inline std::string Text(const LayoutPosition& p)
{
    return "(" + p[0].ToString() + ", " + p[1].ToString() + ", " + p[2].ToString() + ")";
}

inline game::GameLevel Level(std::vector<LayoutPosition> cards, int groupCount, int id = 1)
{
    game::GameLevel level;
    level.id = id;
    level.limit = 60;
    level.groupCount = groupCount;
    level.cardList = std::move(cards);
    return level;
}

class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Random::Seed(20240601);
        m_Board = engine::Object::Create("Board")->AddComponent<game::CardController>();
    }

    // A board of `level` with the given faces (one per position), no lucky and no face-down tiles, its entry
    // animation ended: every tile in play on its place, its cover refreshed.
    game::CardGroup* Build(const game::GameLevel& level, const std::vector<int>& faces)
    {
        m_Board->ResetLevel();
        m_Board->CurGameLevel = level;
        EXPECT_TRUE(m_Board->CreateLevel(std::nullopt, faces, std::vector<LayoutPosition>{}));
        FinishAnimations();
        return m_Board->cardGroup.Get();
    }

    game::CardGroup* Build(const game::GameLevel& level)
    {
        return Build(level, std::vector<int>(level.cardList.size(), 1));
    }

    // Runs every animation of the board to its end at once (the entry puts every tile in play).
    void FinishAnimations()
    {
        if (game::CardGroup* group = m_Board->cardGroup.Get())
            engine::Tweens::Kill(group->GetObject(), true);
    }

    game::Card* TileAt(const LayoutPosition& p) const
    {
        const game::CardGroup* group = m_Board->cardGroup.Get();
        return group ? group->GetCardAt({game::LayerOf(p), p[0], p[1]}) : nullptr;
    }

    // Takes a tile out of play the way a match does: out of the container, neighbours refreshed.
    void Remove(game::Card* card)
    {
        m_Board->cardGroup->RemoveCard(card);
        m_Board->RefreshCover(card);
        card->RefreshCover(false);
    }

    engine::Engine m_Engine;
    game::CardController* m_Board = nullptr;
};

} // namespace boardtest
