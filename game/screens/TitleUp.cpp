/*
 * Compares the title for the star total with the one held before the last win and, if it rose,
 * plays a single banner sequence. The total must already include the stars just won, since Show
 * subtracts them to find the earlier title. ResetTexts serves as both preparation and clean-up,
 * and m_Sequence is kept so that a new show or the banner's destruction can stop a running one.
 */
#include "game/screens/TitleUp.h"

#include "engine/core/Object.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/data/DataManager.h"

namespace game {

void TitleUp::Awake()
{
    m_Obj = GetObject();
}

engine::RectTransform* TitleUp::BannerRect() const
{
    return m_Obj ? engine::RectTransform::Of(m_Obj.Get()) : nullptr;
}

void TitleUp::Start()
{
    if (engine::RectTransform* rect = BannerRect())
        rect->SetAnchoredPosition(m_StartPos);
}

void TitleUp::OnDestroy()
{
    m_Sequence.Kill();
}

const Title* TitleUp::GetTitle(const std::vector<Title>& titles, int star)
{
    // The result points into `titles`, so it is good only while that list stays unchanged.
    for (const Title& title : titles)
        if (title.star > star)
            return &title;
    return titles.empty() ? nullptr : &titles.back();
}

const Title* TitleUp::GetTitle(int star)
{
    if (!DataManager::Instance)
        return nullptr;
    return GetTitle(DataManager::Instance->GetTitleList(), star);
}

void TitleUp::Show(int levelStar)
{
    const int total = DataManager::GetAllStarCount();
    const Title* cur = GetTitle(total);
    // With thresholds 10 and 30, a total of 12 after winning 3 goes from the first title to the
    // second and shows; a total of 15 gives the second both times and returns. Ids must rise with
    // the thresholds.
    const Title* pre = GetTitle(total - levelStar);
    if (!cur || !pre || pre->id >= cur->id)
        return;
    // The banner is hidden until its first show, so its creation step may not have run yet.
    if (!m_Obj)
        m_Obj = GetObject();
    engine::RectTransform* rect = BannerRect();
    if (!PreTitleText || !CurTitleText || !rect)
        return;
    // A banner still on screen from the last win makes way for this one.
    m_Sequence.Kill();
    ResetTexts();

    PreTitleText->SetText(pre->title);
    CurTitleText->SetText(cur->title);
    rect->SetAnchoredPosition(m_StartPos);
    m_Obj->SetActive(true);

    engine::Transform* preText = PreTitleText->GetTransform();
    engine::Transform* curText = CurTitleText->GetTransform();
    engine::Ref<TitleUp> self(this);
    m_Sequence = engine::Tweens::NewSequence();
    // About 5.9 seconds in all. The joined tweens run together with the old title's move, so both
    // titles travel and change size in the same 0.8 seconds.
    m_Sequence.Append(engine::DOAnchorPosY(rect, -100, 0.5f))
        .AppendInterval(0.5f)
        .Append(engine::DOLocalMoveY(preText, 160, 0.8f))
        .Join(engine::DOScale(preText, 0.5f, 0.8f))
        .Join(engine::DOLocalMoveY(curText, 0, 0.8f))
        .Join(engine::DOScale(curText, 1.0f, 0.8f))
        .AppendInterval(0.5f)
        .Append(engine::DOScale(curText, 1.3f, 0.2f))
        .Append(engine::DOScale(curText, 1.0f, 0.1f))
        .AppendInterval(3)
        .Append(engine::DOAnchorPosY(rect, 200, 0.3f));
    // The completion handler tests its reference first, as the component may be gone by then.
    m_Sequence.SetTarget(this).OnComplete([self] {
        if (self)
            self->ResetTexts();
    });
}

void TitleUp::ResetTexts()
{
    if (PreTitleText) {
        PreTitleText->GetTransform()->SetLocalPosition({0, 0, 0});
        PreTitleText->GetTransform()->SetLocalScale({1, 1, 1});
    }
    if (CurTitleText) {
        // The new title waits 160 below at half size, mirroring where the old one ends up, 160
        // above at half size.
        CurTitleText->GetTransform()->SetLocalPosition({0, -160, 0});
        CurTitleText->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    }
    if (m_Obj)
        m_Obj->SetActive(false);
}

} // namespace game
