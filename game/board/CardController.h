#pragma once

#include "engine/assets/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/ParticleSystem.h"
#include "game/board/Card.h"
#include "game/board/CardDealer.h"
#include "game/board/CardGroup.h"
#include "game/data/FloatVec2.h"
#include "game/data/LevelHistoryData.h"
#include "game/core/GameMode.h"
#include "game/data/GameLevel.h"

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace game {

// The board of the game scene: it holds the level's layout and its tile container, answers the free rule, deals
// a new level so that it can always be cleared (faces, lucky tiles, face-down tiles), saves the live board and
// rebuilds one from a saved record. In play it owns the selection, matches pairs and runs the end test, carries
// out the props, fits the board to the screen, animates the tiles in and out and teaches the face-down tiles.
// One per game scene, reachable through Instance while it exists. The tiles and the container are children of the
// board's scene object.
//
// The board locks the level (Hooks::LockGame) by count: the first of its animations to lock sets Lock and the
// last to end returns to Start. While a shuffle or an undo is in flight it refuses taps and props and runs no end
// test; the flight's landing does.
class CardController : public engine::Component {
public:
    // Where the board reaches parts of the game that live elsewhere. Each hook may be left empty; the default
    // given with it then serves, so a board can be dealt, queried, saved and restored headless.
    struct Hooks {
        // The stored current mode (player data); picks the pass sizes. Default: the level's mode.
        std::function<GameMode()> CurrentGameMode;
        // Whether a daily puzzle is being played (level controller). Default: the level's mode is Daily.
        std::function<bool()> IsDailyLevel;
        // Lucky and face-down tiles of a level. Default: the data store's counts.
        std::function<int(int levelId, GameMode mode)> GetSpecialNum;
        std::function<int(int levelId, GameMode mode)> GetTurnOverNum;
        // The player has seen the face-down guide (player data). Default: false.
        std::function<bool()> TurnOverGuide;
        // The player's highlight setting (settings). Default: false.
        std::function<bool()> HightLightState;
        // The level has ended (level controller state GameOver). Default: false.
        std::function<bool()> IsGameOver;
        // Shows or hides the face-down hand pointer (level controller). Default: nothing.
        std::function<void(bool isShow, engine::Vector3 position, float scale)> OnTurnOverHandGuideShow;
        // Level state Lock while true, back to Start when false (GameOver stays). Default: nothing.
        std::function<void(bool isLock)> LockGame;
        // Starts the level clock (the first release on a tile). Default: nothing.
        std::function<void(bool isStart)> StartTimer;
        // Shows (true) or closes (false) the face-down guide overlay; closing answers whether it was showing.
        // Default: nothing shows, false.
        std::function<bool(bool isShow)> OnTurnOverCardShow;
        // A pair animation, a bomb or a lucky bonus has ended; the entry animation has ended (tutorial steps).
        std::function<void()> OnPairMatched;
        std::function<void()> OnLevelLoaded;
        // The level has ended: won (true) or at a dead end (false). Default: nothing.
        std::function<void(bool isSuccess)> GameOver;
        // The player's auto-fit setting (settings). Default: false, so matches never move the board.
        std::function<bool()> AutoFitState;
        // Plays a sound effect by name (audio front end). Default: silence.
        std::function<void(const std::string& name)> PlaySound;
    };

    // A pair of tiles found by a prop's search, in the order found.
    using CardPair = std::pair<Card*, Card*>;

    // The single board while it exists.
    static inline engine::Ref<CardController> Instance;

    // Templates of the container and the tile; when empty, bare objects carry the components.
    engine::TemplateBuilder CardGroupTemplate;
    engine::TemplateBuilder CardTemplate;
    // A free tile is being pressed.
    bool IsPointCardDown = false;
    // Tile under the current press.
    engine::Ref<Card> SelectCard;
    // Selected tile waiting for its partner.
    engine::Ref<Card> FirstSelectedCard;
    // The live container; nothing before the first level and after a level that could not be dealt.
    engine::Ref<CardGroup> cardGroup;
    // The layout being played.
    std::optional<GameLevel> CurGameLevel;
    // The player has tapped a face-down tile this level.
    bool ClickedTurnOverCard = false;
    // Undo list: removed tiles in removal order.
    std::vector<CrushedCard> CrushCardList;
    // The pair shown by the hint.
    engine::Ref<Card> hintCard1;
    engine::Ref<Card> hintCard2;
    // Landing counter of the entry animation.
    int sound = 0;
    // Played where pairs meet: the particle effect of the container's first child.
    engine::Ref<engine::ParticleSystem> MatchEffect;

    Hooks& GetHooks() { return m_Hooks; }
    void SetHooks(Hooks hooks) { m_Hooks = std::move(hooks); }
    GameMode GetGameMode() const { return m_GameMode; }
    bool IsUsedHighlightProp() const { return m_IsUsedHighlight; }
    int PropAniNum() const { return m_PropAniNum; }

    // The free rule for a tile of the live container.
    bool CheckCovered(const Card* CurCard) const;
    // The free rule on a list of positions; entries that are nothing are skipped. For many tests on one list, build
    // a LayoutIndex once.
    static bool CheckCovered(
        const std::vector<std::optional<LayoutPosition>>& cardList, const LayoutPosition& card, int groupCount);
    // Whether some entry of `group` (nothing skipped) lies on one of the cells of Vec2List.
    static bool HasNeightbor(
        const std::vector<std::optional<LayoutPosition>>& group, const std::vector<FloatVec2>& Vec2List);
    // After `removed` has left the container: refreshes the tiles beside it on its layer and the tiles under it on
    // every lower layer, the only ones whose covered state it could change.
    void RefreshCover(const Card* removed);
    // Whether covered tiles are shaded: in Hero the Highlight prop, otherwise the player's setting.
    bool GetHighlight() const;

    // Selection and matching.

    // False once the level has ended.
    bool CheckPointCard() const;
    // A release on a free tile: selects it, deselects it, or matches it with the selected tile.
    void MatchCard();
    // Shakes the tapped covered tile, its side neighbours and the tiles above it.
    void ClickCoverCard(Card* card);
    // The tiles on the six side cells and the own cell of its layer, and on the nine cells of each higher layer.
    std::vector<Card*> GetCoverCard(const Card* CurCard) const;
    // Lights (or clears) the hint glow of the other free face-up tiles of the tile's face, when there are two.
    void CheckSelectCard(Card* card, bool isSelect);
    // When one tile of the hinted pair goes and the other stays, the hint is cleared.
    void UpdateOtherHintCard(Card* firstCard, Card* secondCard);
    // Takes a tile out of play: out of the container, into the undo list, neighbours refreshed, no taps.
    void FindCard(Card* card);
    // Raises "EVENT_FIND_MATCH_PAIR" and flies the pair together (0.82 s), then MatchPairComplete.
    void DoMatchPair(Card* firstCard, Card* secondCard);
    void MatchPairComplete(Card* firstCard, Card* secondCard);
    // The end test: won on an empty board, lost when no face repeats among the free tiles. Skipped (false) while a
    // shuffle or an undo is in flight; its landing runs it.
    bool CheckGameOver();
    // The dead end: every tile fades to gray over 2 s; the level is lost 0.5 s after the start.
    void DoDieAnim();
    // A shuffle or an undo is in flight: taps and props are refused.
    bool IsBoardBusy() const { return m_Busy > 0; }
    // Plays a sound effect through the hook.
    void PlaySound(const std::string& name) const;

    // Props. Each answers false, spending nothing, when it cannot be used now.

    // Shows a free pair; false when a hint already shows or no free pair exists.
    bool UseHintProp();
    // Re-deals the faces of the live tiles behind an exit and an entry animation; false without a board.
    bool UseShuffleProp();
    // A free re-deal after a dead end.
    void Revive();
    // Returns the last removed pair; false when nothing was removed.
    bool UseUndoProp();
    // Covered tiles are shaded for the rest of the level.
    void UseHighlightProp();
    // Removes up to five pairs, covered ones first; false when the board holds no pair at all.
    bool UseBombProp();
    // The lucky bonus of a matched pair with a lucky tile: up to two more pairs leave with it.
    void UseFindCardProp(Card* firstCard, Card* secondCard);
    // Pairs of one class in list order (each tile with the first unpaired earlier tile of its face), at most
    // `target`; the paired tiles leave `list`.
    static std::vector<CardPair> FindPairCard(std::vector<Card*>& list, int target);
    // Pairs of a tile of list1 with the first unused tile of list2 of its face, at most `target`; the paired
    // tiles leave both lists.
    static std::vector<CardPair> FindPairCard(std::vector<Card*>& list1, std::vector<Card*>& list2, int target);
    // Up to `target` pairs by stages, each on the lists the stages before it shortened: the first class with
    // itself, with the second class, the second class with itself, then the lucky tiles with the free tiles
    // followed by the covered ones. The first class is the covered tiles when `coveredFirst`, else the free ones.
    static std::vector<CardPair> StagedPairs(std::vector<Card*>& show, std::vector<Card*>& cover,
        std::vector<Card*>& lucky, bool coveredFirst, int target);
    // The tile with the smaller local x (the first on ties) and the other; with `setLast` both leave play, left
    // first.
    void GetLeftRightRect(Card* firstCard, Card* secondCard, Card*& leftRect, Card*& rightRect, bool setLast);
    // One prop animation holding the combo pause has ended.
    void ControlComboResume();

    // Fitting and animations.

    // Scales and centres the board on the live tiles (or on `positionList`); animated only with auto-fit on.
    void SetScaleAndPosition(bool anim, const std::optional<std::vector<engine::Vector3>>& positionList);
    // The tiles fall in, one after another; without a list from where they are, lifted off the screen first.
    void CardEnterAnim(const std::optional<std::vector<engine::Vector3>>& positionList);
    // The tiles fly up and out, the last first; then `Callback`.
    void CardExitAnim(std::function<void()> Callback);
    // Loads the tile theme again and puts it on every live tile.
    void RefreshCardTheme();
    // Every live tile shades itself when covered and highlighting is on.
    void ChangeHighLightState();

    // Face-down guide.

    // The uncovered face-down tiles, in list order.
    std::vector<Card*> GetTurnOverCard() const;
    // Lifts the free face-down tiles above the guide overlay and asks for it, until the player has seen it.
    void TryGuide();
    // The lifted tiles are drawn with the board again.
    void EndGuide();
    // Schedules the hand reminder 10 s from now while the player has not tapped a face-down tile this level.
    void CheckHandGuide();
    // Points the hand at a free face-down tile whose partner is free.
    void TryGuideTurnOverWithHand();
    // A new tile from CardTemplate under `Parent`, scale 1, no rotation.
    Card* CreateCard(engine::Transform* Parent);

    // Starts a fresh level: resets the board and deals the layout. False, with a log line, when the layout cannot
    // be dealt or has no tiles; the board is then left empty, so there is nothing to save.
    bool OnLoad(const GameLevel& Level, GameMode gameMode);
    // Clears the selection, the hint and the undo list, cancels the board's delayed calls, lets the container go
    // (it stops listening at once) and destroys the board's children, every animation on them and below them
    // stopped first.
    void ResetLevel();
    // Builds the container of CurGameLevel, fits the board to it at once and starts the entry animation. Faces
    // that are nothing are dealt; face-down tiles that are nothing are chosen when the level has them; lucky tiles
    // as CardGroup::Create reads its list. False when the layout has no tiles or its faces had to be dealt and
    // could not be.
    bool CreateLevel(std::optional<std::vector<int>> propIndexList, std::optional<std::vector<int>> valueList,
        std::optional<std::vector<LayoutPosition>> turnOverList);
    // A new container from the template (or a bare one) under the board, without rotation, scale 1, at
    // (25.5, 0, 0).
    CardGroup* CreateGroup();

    // The face queue for `size` positions: up to two thirds of distinct faces, each twice, then random pairs.
    static std::vector<int> ResolveLevel(int size);
    // Faces by layout index, dealt pair by pair on free positions with this board's pass size. Nothing when the
    // layout cannot be dealt; `problem` then says why.
    std::optional<std::vector<int>> GroupValues(const std::vector<int>& originalValueList,
        const std::vector<LayoutPosition>& originalCardList, int groupCount, std::string* problem = nullptr) const;
    // The same with an explicit pass size; `pairs` receives the pairs in dealing order and `problem` why a layout
    // could not be dealt. Logs nothing.
    static std::optional<std::vector<int>> GroupValues(const std::vector<int>& originalValueList,
        const std::vector<LayoutPosition>& originalCardList, int groupCount, int passSize,
        std::vector<CardDealer::Pair>* pairs = nullptr, std::string* problem = nullptr);
    // Pairs per pass for n faces: from the stored mode, or the Relax row for a daily puzzle.
    int PassSize(int n) const;
    static int PassSize(int n, bool relaxRow);
    // The free entries of `layers` (nothing skipped), in list order. With `self`, the free entries near it when
    // there are at least two of them.
    static std::vector<LayoutPosition> GetAllShowedPosition(
        const std::vector<std::optional<LayoutPosition>>& layers, int groupCount, const LayoutPosition* self);
    // |other.x - self.x| < thresholdX and |other.y - self.y| < thresholdY.
    static bool isNearly(const LayoutPosition& self, const LayoutPosition& other, const engine::Decimal& thresholdX,
        const engine::Decimal& thresholdY);

    // Face-down positions of the current level (GetTurnOverNum of it).
    std::vector<LayoutPosition> GetAllTurnOverCard(const std::vector<LayoutPosition>& cardList) const;
    // `count` face-down positions: top positions picked symmetrically or from the centre, or, when there are not
    // more top positions than `count`, random positions by layer below the top one.
    static std::vector<LayoutPosition> GetAllTurnOverCard(
        const std::vector<LayoutPosition>& cardList, int count, int levelId, int groupCount);
    // Positions with nothing on a higher layer within |dx| < 1.1 and |dy| < 1.1, in list order.
    static std::vector<LayoutPosition> GetTopCardList(const std::vector<LayoutPosition>& cardList);
    // Every (x, y, l) has a (x, -y, l): mirrored about the horizontal axis.
    static bool IsXSymmetry(const std::vector<LayoutPosition>& cardList);
    // Every (x, y, l) has a (-x, y, l): mirrored about the vertical axis.
    static bool IsYSymmetry(const std::vector<LayoutPosition>& cardList);
    // Mirrored picks from `cardList`, which they shorten.
    static std::vector<LayoutPosition> GetXCardList(std::vector<LayoutPosition>& cardList, int count);
    static std::vector<LayoutPosition> GetYCardList(std::vector<LayoutPosition>& cardList, int count, int levelId);
    // The positions nearest the centre, taken from `cardList`.
    static std::vector<LayoutPosition> GetEstCardList(std::vector<LayoutPosition>& cardList, int count);
    // Random positions by layer, from groupCount - 2 down to 0.
    static std::vector<LayoutPosition> GetTurnOverListByGroup(
        const std::vector<LayoutPosition>& cardList, int count, int groupCount);
    // Least |x| + |y| (first on ties); least x, least y (first on ties); greatest x, greatest y (last on ties).
    // `cardList` must not be empty.
    static LayoutPosition GetCenter(const std::vector<LayoutPosition>& cardList);
    static LayoutPosition GetMinX(const std::vector<LayoutPosition>& cardList);
    static LayoutPosition GetMaxX(const std::vector<LayoutPosition>& cardList);
    static LayoutPosition GetMinY(const std::vector<LayoutPosition>& cardList);
    static LayoutPosition GetMaxY(const std::vector<LayoutPosition>& cardList);

    // Fills the record from the live board (time stays the caller's); leaves it untouched without a board.
    void OnSaveLevelHistory(LevelHistoryData& historyData) const;
    // Rebuilds the board of a saved record without dealing. False, with a log line and nothing changed, when the
    // record cannot rebuild a board; the caller then deals the level afresh.
    bool OnRecover(const LevelHistoryData& historyData, GameMode gameMode);
    // Whether a saved record can rebuild a board: a layout with tiles, a face for every position and no more,
    // every face an even number of times, lucky indices inside the list, face-down positions on the board, no
    // tile on a layer at or above the layer count, no two positions on one cell. When not, `*problem` says what is wrong.
    static bool IsRestorable(const LevelHistoryData& data, std::string* problem = nullptr);

    // Whether a re-deal may keep the tiles' positions: false without a board, when exactly one of the positions is
    // free, or when layer 0 has fewer distinct cells than the board has layers.
    bool CanShuffle(const std::vector<LayoutPosition>& cardList) const;
    // The first position's x and y, each next one two half-units to the right, all on layer 0.
    static std::vector<LayoutPosition> RowLayout(const std::vector<LayoutPosition>& positions);
    // Faces for a re-deal (shuffle, revive) of `positions`. When they cannot be dealt within the restart bound,
    // `positions` becomes the row layout, which always deals, and `rowLayout` is set.
    std::vector<int> RedealValues(
        const std::vector<int>& faces, std::vector<LayoutPosition>& positions, bool& rowLayout) const;

    // The data store's counts through the hooks, or the level-number rules.
    int SpecialNum(int levelId, GameMode mode) const;
    int TurnOverNum(int levelId, GameMode mode) const;
    bool TurnOverGuide() const { return m_Hooks.TurnOverGuide && m_Hooks.TurnOverGuide(); }
    bool IsGameOver() const { return m_Hooks.IsGameOver && m_Hooks.IsGameOver(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Counted level lock: the first lock sets Lock, the last unlock returns to Start.
    void Lock();
    void Unlock();
    void HideHandGuide();
    void RaiseMatchPair(int value) const;
    void RaiseComboPause(bool pause) const;
    // The entry animation; `endsFlight` when it ends a shuffle.
    void EnterAnim(const std::optional<std::vector<engine::Vector3>>& positionList, bool endsFlight);
    void EntryEnded(bool endsFlight);
    void Regroup(std::vector<engine::Ref<Card>> tiles, std::vector<int> faces, std::vector<int> luckyFaces,
        std::vector<LayoutPosition> positions, bool rowLayout);
    void PlayMatchEffect(engine::Vector3 local) const;
    float BoardScaleY() const;

    // Counted locks of the level state taken by the board.
    int m_LockCount = 0;
    // Matched pairs whose flight has not landed yet (each holds one of the locks).
    int m_PairFlights = 0;
    // Shuffles and undos in flight.
    int m_Busy = 0;
    // Mode of the level.
    GameMode m_GameMode = GameMode::Relax;
    // The Highlight prop was used this level.
    bool m_IsUsedHighlight = false;
    // Running prop animations that paused the combo timer.
    int m_PropAniNum = 0;
    Hooks m_Hooks;
};

} // namespace game
