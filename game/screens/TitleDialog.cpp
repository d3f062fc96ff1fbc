/*
 * Finds the player's current title from the star total and lets the scroll list ask for its rows
 * by index. Init fills the star count, the titles and the current index before it starts the list,
 * because RefreshItem reads all three.
 */
#include "game/screens/TitleDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/core/UIManager.h"
#include "game/data/DataManager.h"
#include "game/screens/ScreenParts.h"
#include "game/screens/TitleItem.h"
#include "game/widgets/CircularScrollRect.h"

namespace game {

void TitleDialog::Start()
{
    ScreenParts::Wire(m_CloseBtn, this, &TitleDialog::OnClickCloseBtn);
    Init();
}

int TitleDialog::CurrentTitleIndex(const std::vector<Title>& titles, int stars)
{
    // Relies on thresholds that rise through the list. With 0, 10 and 30, a player with 5 stars
    // gets index 1, and one with 50 gets the last index, 2.
    for (size_t i = 0; i < titles.size(); ++i)
        if (titles[i].star > stars)
            return static_cast<int>(i);
    return titles.empty() ? 0 : static_cast<int>(titles.size()) - 1;
}

void TitleDialog::Init()
{
    m_StarCount = DataManager::GetAllStarCount();
    m_TitleList.clear();
    if (DataManager* data = DataManager::Instance.Get())
        m_TitleList = data->GetTitleList();
    else
        engine::Log::Warning("TitleDialog: no data store; the title list stays empty");
    m_TitleIndex = CurrentTitleIndex(m_TitleList, m_StarCount);
    CircularScrollRect* list = m_ScrollRect.Get();
    if (!list)
        return;
    // The callback captures this dialog, so the list must not call it once the dialog is gone.
    list->Init([this](engine::Object* cell, int index) { RefreshItem(cell, index); });
    list->ShowList(static_cast<int>(m_TitleList.size()), m_TitleIndex);
}

void TitleDialog::RefreshItem(engine::Object* cell, int index)
{
    if (!cell || index < 0 || index >= static_cast<int>(m_TitleList.size()))
        return;
    if (TitleItem* item = cell->GetComponent<TitleItem>())
        item->Init(m_TitleList[static_cast<size_t>(index)], m_StarCount, index == m_TitleIndex);
}

void TitleDialog::OnClickCloseBtn()
{
    if (m_Closed)
        return;
    // Never set back, so further clicks can't close the dialog twice.
    m_Closed = true;
    ScreenParts::PlayClick();
    UIManager::Instance()->CloseUI(this);
}

} // namespace game
