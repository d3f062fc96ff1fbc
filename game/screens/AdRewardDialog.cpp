/*
 * Turns the offer passed on opening into a list of prop rows. OnShow keeps a copy of the offer and
 * makes a row from the template for each prop with a count above 0, and Start gives both buttons
 * the same closing handler.
 */
#include "game/screens/AdRewardDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/UIManager.h"

#include <fmt/format.h>

namespace game {

void PropPsItem::Init(int number, const engine::SpritePtr& icon)
{
    if (m_PropImage) {
        m_PropImage->SetSprite(icon);
        // Has to follow SetSprite, because the native size comes from the sprite now set.
        m_PropImage->SetNativeSize();
    }
    if (m_NumText)
        m_NumText->SetText(fmt::format("x {0}", number));
}

void AdRewardDialog::OnShow(const UIParams& Parm)
{
    // The pointer form of any_cast gives null for another type instead of throwing, so a missing
    // and a mistyped offer both end in the warning.
    const FreePropProduct* offer = Parm.empty() ? nullptr : std::any_cast<FreePropProduct>(&Parm[0]);
    if (!offer) {
        engine::Log::Warning("reward dialog: no offer given, nothing listed");
        return;
    }
    m_Product = *offer;
    // The second number is the index into PropSprites, so the pairs must match that array. Counts
    // of 2, 0, 1, 0 make two rows, with sprites 0 and 2.
    const std::pair<int, size_t> rows[] = {
        {offer->LightNum, 0}, {offer->BombNum, 1}, {offer->ShuffleNum, 2}, {offer->HintNum, 3}};
    for (const auto& [count, sprite] : rows) {
        if (count <= 0)
            continue;
        engine::Object* object =
            SaleItemPrefab ? engine::Resources::Instantiate(SaleItemPrefab, SaleItemContainer.Get()) : nullptr;
        PropPsItem* row = object ? object->GetComponent<PropPsItem>() : nullptr;
        if (!row) {
            engine::Log::Warning("reward dialog: the row template made no row");
            // An object without a PropPsItem is removed so that it does not stay in the container
            // as a blank row; the remaining props are still listed.
            if (object)
                engine::Object::Destroy(object);
            continue;
        }
        row->Init(count, PropSprites[sprite]);
        m_Rows.emplace_back(row);
    }
}

void AdRewardDialog::Start()
{
    for (const engine::Ref<engine::Button>& button : {CloseBtn, ClaimBtn})
        if (button)
            button->OnClick().AddListener([ref = engine::Ref<AdRewardDialog>(this)] {
                if (ref)
                    UIManager::Instance()->CloseUI(ref.Get());
            });
}

} // namespace game
