#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/data/Title.h"

#include <vector>

namespace engine {
class Object;
class RectTransform;
class Text;
} // namespace engine

namespace game {

// The banner that drops in on the success screens when the stars just won lift the player's star total under a
// new title: the old title moves away, the new one takes its place, and the banner slides out again. A component
// on the banner's own object, which the success screen's template builds; hidden between shows.
class TitleUp : public engine::Component {
public:
    engine::Ref<engine::Text> PreTitleText;
    engine::Ref<engine::Text> CurTitleText;
    engine::Ref<engine::Object> m_Obj;
    // The banner's resting, hidden place (anchored).
    engine::Vector2 m_StartPos{0, 300};

    // The first title of `titles` whose threshold is above `star`; past the last threshold, the last title.
    // Nothing for an empty list.
    static const Title* GetTitle(const std::vector<Title>& titles, int star);
    // The same over the data store's title list.
    static const Title* GetTitle(int star);
    // Shows the promotion when the star total less `levelStar` lies under a lower title than the total.
    void Show(int levelStar);
    bool IsShowing() const { return m_Sequence.IsActive(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The banner's rectangle, on its own object.
    engine::RectTransform* BannerRect() const;
    // The texts back where the next show starts from, and the banner hidden.
    void ResetTexts();

    engine::Sequence m_Sequence;
};

} // namespace game
