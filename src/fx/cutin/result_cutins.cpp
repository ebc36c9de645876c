/*
 * Shows the cut-ins that go with the result screen: spotlight, rank change, promotion and reward.
 * Each Create makes its template under the UI root, sorts it on the main UI layer and starts it,
 * or returns null when none could be made. Rank changes and promotion news play once and destroy
 * themselves, while the spotlight and the reward loop until their End is called.
 */
#include "fx/cutin/result_cutins.h"

#include "battle/ui/result/result_widgets.h"
#include "framework/framework.h"
#include "framework/widget/rank_icon.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/particle/particle_base.h"

namespace veltrune {
namespace {

constexpr Vec3 kRankIconPosition{0, 220, 0};

void SortOnMainUI(const SceneObjectExtension& object, int order) {
    object.SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    object.SetSortingOrderAllChildren(order);
}

template <class T>
Ref<T> CreateOnMainUI(int order) {
    const Ref<T> cutin = Anim2DManager::Instance().CreateTemplateToUIRoot<T>();
    if (cutin) SortOnMainUI(*cutin, order);
    return cutin;
}

}  // namespace

Ref<Anim2DSpotlight> Anim2DSpotlight::Create() {
    const auto cutin = CreateOnMainUI<Anim2DSpotlight>(2);
    if (cutin) cutin->PlayThen("SceneStart", "LoopEnd", [cutin] { cutin->Play("", "Loop", "LoopEnd", kLoopInfinite); });
    return cutin;
}

void Anim2DSpotlight::End() {
    // Auto destroy is left off until now, because the opening pass and the loop come to LoopEnd as
    // well.
    SetAutoDestroy(true);
    PlayThen("LoopEnd", "SceneEnd", nullptr);
}

// The template can be defined here because it is instantiated here, by the Create of each
// subclass. A new subclass needs its own Create in this place too.
template <class T>
Ref<T> Anim2DResultRankChange::Create(uint32_t rankId) {
    const Ref<T> cutin = CreateOnMainUI<T>(2);
    if (cutin) cutin->Setup(rankId);
    return cutin;
}

Ref<Anim2DResultRankUp> Anim2DResultRankUp::Create(uint32_t rankId) {
    // The base has to be named: inside the subclass a plain Create finds its own function, which
    // hides the template.
    return Anim2DResultRankChange::Create<Anim2DResultRankUp>(rankId);
}

Ref<Anim2DResultRankDown> Anim2DResultRankDown::Create(uint32_t rankId) {
    return Anim2DResultRankChange::Create<Anim2DResultRankDown>(rankId);
}

void Anim2DResultRankChange::Setup(uint32_t rankId) {
    // The panel hangs from the UI root and not from the cut-in, so it does not go with the cut-in;
    // OnDestroy has to remove it.
    _iconPanel = Object::Create("IconPanel", UIRootManager::Root());
    _iconPanel.AddComponent<Panel>();
    _iconPanel.SetLocalPosition(kRankIconPosition);
    SortOnMainUI(_iconPanel, 3);

    SetUserDataCallback("RankActive", [this, rankId] {
        RankLargeIcon::Create(rankId, 0, _iconPanel);
        _iconPanel.SetLayerAllChildren(LayerKind::kUI2);
    });
    SetUserDataCallback("RankInactive", [this] { DestroyIcon(); });
    SetAutoDestroy(true);
    Play(kAnimationNoLoop);
}

// Reached from the RankInactive label, from End and from OnDestroy, so it has to accept a panel
// that is already gone.
void Anim2DResultRankChange::DestroyIcon() {
    if (_iconPanel) _iconPanel.DestroySceneObject();
}

void Anim2DResultRankChange::End() {
    DestroyIcon();
    DestroySceneObject();
}

template <class T>
Ref<T> Anim2DPromotionNews::Create() {
    const Ref<T> cutin = CreateOnMainUI<T>(3);
    if (cutin) cutin->Setup();
    return cutin;
}

Ref<Anim2DPromotionHappen> Anim2DPromotionHappen::Create() {
    return Anim2DPromotionNews::Create<Anim2DPromotionHappen>();
}

Ref<Anim2DPromotionFail> Anim2DPromotionFail::Create() { return Anim2DPromotionNews::Create<Anim2DPromotionFail>(); }

void Anim2DPromotionNews::Setup() {
    // As a child, the mask goes when the cut-in does.
    const Ref<ResultMask> mask = ResultMask::Create();
    // Joins after CreateOnMainUI has sorted the children, so the mask is not given the cut-in's
    // order of 3.
    mask->SetParent(GetObject());
    mask->ViewMask(true);
    SetAutoDestroy(true);
    Play("", "SceneStart", "SceneEnd", kAnimationNoLoop);
}

Ref<Anim2DPromotionFont> Anim2DPromotionFont::Create() {
    const auto cutin = CreateOnMainUI<Anim2DPromotionFont>(1);
    if (cutin) cutin->Play("", "SceneStart", "SceneEnd", kLoopInfinite);
    return cutin;
}

Ref<Anim2DReward> Anim2DReward::Create(const std::string& titleMessage, const std::string& rewardFormat) {
    const auto cutin = CreateOnMainUI<Anim2DReward>(2);
    if (cutin) cutin->Setup(titleMessage, rewardFormat);
    return cutin;
}

void Anim2DReward::Setup(const std::string& titleMessage, const std::string& rewardFormat) {
    _rewardUI = ResultRewardUI::Create(GetObject());
    SortOnMainUI(*_rewardUI, 3);
    _rewardUI->SetTitle(titleMessage);
    _rewardUI->SetRewardName(rewardFormat);
    _rewardUI->ReplaceItemIcon(rewardFormat);

    SetUserDataCallback("Reward", [this] { _rewardUI->ViewIcon(true); });
    SetUserDataCallback("Font", [this] { _rewardUI->ViewLabel(true); });
    PlayThen("SceneStart", "LoopEnd", [this] { StartLoop(); });
}

// Gives effects an order above both the cut-in, which has 2, and the reward panel, which has 3.
void Anim2DReward::ParticleCreateCallback(ParticleBase& particle) { particle.SetSortingOrderAllChildren(4); }

void Anim2DReward::StartLoop() {
    // Set on both ways into the loop, the animation's own end and Skip, so a later tap changes
    // nothing.
    _playEnded = true;
    _rewardUI->ViewButton(true);
    PlayThen("LoopStart", "LoopEnd", nullptr, kLoopInfinite);
}

void Anim2DReward::SetCloseButtonCallback(Action callback) { _rewardUI->CloseButtonSetting(std::move(callback)); }

void Anim2DReward::Skip() {
    if (_playEnded) return;
    // The jump to LoopStart can pass over the Reward and Font labels, so what they would show is
    // switched on here.
    _rewardUI->ViewIcon(true);
    _rewardUI->ViewLabel(true);
    StartLoop();
}

void Anim2DReward::End() {
    SetAutoDestroy(true);
    // The range starts and stops at the same label, so the play is over at once and auto destroy
    // can take effect.
    Play("", "LoopEnd", "LoopEnd", kAnimationNoLoop);
}

}  // namespace veltrune
