/*
 * Plays a login calendar as a chain in which the end of one step starts the next: fade in, today's
 * stamp, the leader's entrance, then the reward with its line and the close button. Two factories
 * build a LoginBonusPopupModel and hand it to Present, and the later steps read it from _model.
 * The panels for reward, words and closing are made without the popup as parent, so Finish has to
 * destroy them itself. The skip button cuts the chain short by calling Close.
 */
#include "scenes/home/bonus/login_bonus_popups.h"

#include <algorithm>

#include "data/master/cosmetic_masters.h"
#include "data/master/login_bonus_master.h"
#include "data/time_utils.h"
#include "data/user/user_class.h"
#include "data/user/user_data.h"
#include "data/user/user_deck.h"
#include "data/user/user_login_bonus.h"
#include "framework/framework.h"
#include "framework/string_extension.h"
#include "framework/widget/widget_touch.h"
#include "fx/cutin/anim2d_manager.h"
#include "scenes/cards/reward/reward_item_icon.h"

namespace veltrune {
namespace {

constexpr float kOpenDelay = 0.4f;
constexpr float kOpenDuration = 0.6f;
// Counted from Present, like kOpenDelay. The old stamps start to fade in 0.06 s after the popup
// itself, which begins at 0.4 s, and so come before today's stamp, which waits for the popup's
// fade to end at about 1.0 s.
constexpr float kAlreadyStampDelay = 0.46f;
constexpr int kStampFadeFrames = 10;
constexpr int kNormalExpression = 1;

/// What lies over the calendar, from back to front.
enum SortingOrder { kStampOrder, kCharaOrder, kLightOrder, kRewardOrder, kButtonOrder };

std::string TemplatePath(std::string_view name) { return fmt::format("UI/Scenes/HomeScene/LoginBonus/{}", name); }

SceneObject Lift(SceneObject object, SortingOrder order) {
    object.SetLayerAllChildren(LayerKind::kUI2);
    object.SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    object.SetSortingOrderAllChildren(order);
    return object;
}

Ref<Anim2DBase> CreateAnimation(std::string_view name, SceneObject parent, SortingOrder order) {
    const auto animation =
        Anim2DManager::Instance().CreateTemplate(Anim2DBase::TemplateName("LoginBonus", name), parent);
    Lift(animation->GetSceneObject(), order);
    return animation;
}

/// The leader of the main deck's class, or the default one.
uint32_t InitSkinId() {
    const uint32_t deckNo = UserData::Instance().GetValue()->_deckNo;
    const auto deck = deckNo != 0 ? UserDeck::Instance().TryGetValue(deckNo) : nullptr;
    const auto userClass = deck ? UserClass::Instance().TryGetValue(deck->_class) : nullptr;
    return userClass ? userClass->_skinId : LoginBonusPopupModel::kDefaultSkinId;
}

/// The first of the campaign's speakers, in table order, whose days hold today; else the default one, silent.
void SetLeaderSkin(LoginBonusPopupModel& model, uint32_t campaignId) {
    const auto* balloons = CampaignLoginBonusBalloonMaster::Instance().GetValue().Find(campaignId);
    if (!balloons) return;
    for (const auto& [skinId, balloon] : *balloons) {
        // _turn is a text list of login counts, and the current count must be in it exactly: on a
        // count of 5, an entry that lists 4 and 6 is passed over.
        if (std::ranges::count(GameUtils::StringToList(balloon->_turn), model._loginCount) == 0) continue;
        model._skinId = skinId;
        model._balloon = balloon;
        return;
    }
}

}  // namespace

LoginBonusPopupModel LoginBonusPopupModel::Daily() {
    const auto calendar = LoginBonusMaster::Instance().GetNowData();
    const auto progress = UserLoginBonus::Instance().TryGetValue(calendar->_bonusId);
    const uint32_t skinId = InitSkinId();
    // Without a progress entry the count is 0, which HasToday rejects, so the popup closes again
    // without showing a calendar.
    return {LoginBonusPopup::kMaxDay, calendar->GetRewardList(), progress ? progress->_loginCnt : 0, skinId,
            LoginBonusBalloonMaster::Instance().TryGetValue(skinId)};
}

LoginBonusPopupModel LoginBonusPopupModel::Campaign(const CampaignLoginBonusMasterValue& campaign) {
    const auto progress = UserCampaignLoginBonus::Instance().TryGetValue(campaign._campaignId);
    // The braces fill the fields in their declared order and stop after the login count. The skin
    // stays at the default and the balloon null until SetLeaderSkin, which reads that count, finds
    // an entry.
    LoginBonusPopupModel model{CampaignLoginBonusPopup::kMaxDay, campaign.GetRewardList(),
                               progress ? progress->_loginCnt : 0};
    SetLeaderSkin(model, campaign._campaignId);
    return model;
}

void LoginBonusPopupBase::Present(LoginBonusPopupModel model) {
    _model = std::move(model);
    GetComponent<Panel>()->SetAlpha(0);
    // With 10 rewards on a 15-day calendar, a count of 10 passes, while 0 and 11 do not.
    if (!_model.HasToday()) {
        // Create has not returned the popup yet, so the caller has had no chance to set its
        // callback. Finishing at once would skip it.
        Delay(0, [this] { Finish(); });
        return;
    }

    SetRewardView();
    CreateOverlays();
    SceneBase::GetInstance()->SetAndroidBackKeyCallback(GetObject(), Bind(&LoginBonusPopupBase::CallbackBackKey));
    StartRoutine(SetAlreadyStamp());
    const Ref<TweenAlpha> fade = TweenAlpha::Begin(GetObject(), kOpenDuration, 0, 1);
    fade->SetDelay(kOpenDelay);
    fade->onFinished.Set(Bind(&LoginBonusPopupBase::PlayStampPush));
}

void LoginBonusPopupBase::SetRewardView() {
    for (uint32_t day = 1; day <= _model._maxDay; ++day) {
        const SceneObject frame = GetChildren(fmt::format("FrameDay{}", day));
        // A 15-day calendar with 12 rewards hides frames 13 to 15 and leaves their texts
        // untouched.
        frame.SetActive(day <= _model._rewards.size());
        if (day > _model._rewards.size()) continue;

        const auto reward = RewardUtils::Format::ParseItemFormat(_model._rewards[day - 1]);
        RewardItemIcon::Create(reward, frame);
        ReplaceTextString(fmt::format("BG/Name{}", day), RewardUtils::GetRewardNameFromFormat(reward));
        if (const uint32_t count = RewardUtils::GetNumberFromFormat(reward); count > 1)
            ReplaceTextString(fmt::format("BG/Num{}", day), fmt::format("×{}", count));
    }
}

void LoginBonusPopupBase::CreateOverlays() {
    const std::string& today = _model.GetTodayReward();
    _rewardIconPanel = WidgetManager::CreateTemplate(TemplatePath("RewardIconPanel"));
    RewardItemIcon::Create(today, _rewardIconPanel)->SetLocalPosition(-187, -12, 0);
    ReplaceTextString(_rewardIconPanel.GetChildren("Name/Label"), RewardUtils::GetNameAndNumber(today));
    Lift(_rewardIconPanel, kRewardOrder).SetActive(false);

    _wordPanel = Lift(WidgetManager::CreateTemplate(TemplatePath("WordPanel")), kRewardOrder);
    _closePanel = Lift(WidgetManager::CreateTemplate(TemplatePath("ClosePanel")), kButtonOrder);
    _closePanel.SetActive(false);
    // Hangs under the popup, unlike the other panels, and so is not in the list that Finish
    // destroys. It works from the start, while the back key waits for the close button. No sound
    // is set because Close plays one.
    const SceneObject skip = Lift(WidgetManager::CreateTemplate(TemplatePath("SkipPanel"), GetObject()), kButtonOrder);
    SetButtonMotionAndCallback(skip.GetChildren("Button"), [this] { Close(); }, SoundEffectDefine::kNone);
}

Ref<Anim2DBase> LoginBonusPopupBase::CreateStamp(uint32_t day) const {
    return CreateAnimation("StampPush", GetChildren(fmt::format("FrameDay{}/RewardItemIcon", day)), kStampOrder);
}

Routine LoginBonusPopupBase::SetAlreadyStamp() {
    co_await Seconds(kAlreadyStampDelay);
    std::vector<Ref<Anim2DBase>> stamps;
    // Stops before today: on a count of 4 this stamps days 1 to 3 and leaves day 4 to
    // PlayStampPush.
    for (uint32_t day = 1; day < _model._loginCount; ++day) {
        stamps.push_back(CreateStamp(day));
        // Start and end are the same label, so an old stamp shows its final state without playing
        // the push.
        stamps.back()->Play("", "SceneEnd", "SceneEnd", Anim2DBase::kAnimationNoLoop);
    }
    co_await StampFadeIn(std::move(stamps));
}

Routine LoginBonusPopupBase::StampFadeIn(std::vector<Ref<Anim2DBase>> stamps) {
    // The upper bound is included: step 0 sets opacity 0 and step 10 sets exactly 1.
    for (int frame = 0; frame <= kStampFadeFrames; ++frame) {
        for (const Ref<Anim2DBase>& stamp : stamps) {
            // Tested in each frame, since the player may close the popup while the fade is still
            // waiting.
            if (stamp && stamp->Root()) stamp->Root()->SetOpacity(1.0f * frame / kStampFadeFrames);
        }
        co_await NextFrame();
    }
}

void LoginBonusPopupBase::PlayStampPush() {
    const Ref<Anim2DBase> stamp = CreateStamp(_model._loginCount);
    stamp->SetPlayEndCallback(Bind(&LoginBonusPopupBase::PlayCharaIn));
    stamp->Play("", "SceneStart", "SceneEnd", Anim2DBase::kAnimationNoLoop);
}

std::string LoginBonusPopupBase::SkinPicture(int expression) const {
    return LeaderSkinMaster::Instance()
        .GetValueFromPrimaryKey(_model._skinId)
        ->GetTexturePath(static_cast<LeaderExpression>(expression));
}

void LoginBonusPopupBase::PlayCharaIn() {
    _charaAnim = CreateAnimation("CharaBalloon", GetObject(), kCharaOrder);
    _charaAnim->SetLocalPosition(0, 0, -1);
    // Both slots start with the normal face; SetReplaceWordAndExpression may later change slot 1
    // alone.
    for (const int slot : {0, 1}) _charaAnim->ReplaceTexture(slot, SkinPicture(kNormalExpression));
    _charaAnim->SetPlayEndCallback(Bind(&LoginBonusPopupBase::ShowReward));
    _charaAnim->Play("", "InStart", "InEnd", Anim2DBase::kAnimationNoLoop);
}

void LoginBonusPopupBase::ShowReward() {
    SetActiveWord();
    SetReplaceWordAndExpression();
    PlayItem();
    ScaleGetRewardIcon();
    SetActiveCloseButton();
    // Added last because ToggleOverlays needs _charaAnim and _itemAnim, which do not both exist
    // before this step.
    GetChildren("Mask").AddComponent<WidgetTouch>()->SetOnPressEvent(Bind(&LoginBonusPopupBase::ToggleOverlays));
}

void LoginBonusPopupBase::SetActiveWord() { _wordPanel.GetChildren("Label").SetActive(true); }

void LoginBonusPopupBase::PlayItem() {
    _itemAnim = CreateAnimation("Item", GetChildren("LightBase"), kLightOrder);
    _itemAnim->Play("", "SceneStart", "SceneEnd", Anim2DBase::kAnimationNoLoop);
}

void LoginBonusPopupBase::ScaleGetRewardIcon() {
    _rewardIconPanel.SetActive(true);
    _rewardIconPanel.GetChildren("RewardItemIcon").ScaleTo(Vec3(2), 0.2f);
}

void LoginBonusPopupBase::SetReplaceWordAndExpression() {
    if (!_model._balloon) return;
    const std::vector<std::string> line =
        _model._balloon->GetWordAndExpression(_model.MaxFlg() ? BalloonWordKind::kComplete : BalloonWordKind::kNormal);
    ReplaceTextString(_wordPanel.GetChildren("Label"), StringExtension::ReplaceNewLine(line.at(0)));
    // The second entry is optional. A missing or unreadable one gives 0, and both 0 and 1 keep the
    // normal face, while 3 would put expression 3 into slot 1.
    const int expression = line.size() > 1 ? TryParse(line[1]).value_or(0) : 0;
    if (expression > kNormalExpression) _charaAnim->ReplaceTexture(1, SkinPicture(expression));
}

void LoginBonusPopupBase::SetActiveCloseButton() {
    _closePanel.SetActive(true);
    const SceneObject button = _closePanel.GetChildren("CloseButton");
    FadeIn(button, 0.4f);
    SetButtonMotionAndCallback(button, [this] { Close(); }, SoundEffectDefine::kNone);
    // From here the back key closes the popup; until now it went to RefuseBackKey.
    _backKeyEnable = true;
}

void LoginBonusPopupBase::ToggleOverlays() {
    // The word panel's state stands for all four, so they switch together. The close panel is left
    // out and stays on screen.
    const bool show = !_wordPanel.GetActive();
    _charaAnim->SetActive(show);
    _itemAnim->SetActive(show);
    _rewardIconPanel.SetActive(show);
    _wordPanel.SetActive(show);
}

void LoginBonusPopupBase::CallbackBackKey() { _backKeyEnable ? Close() : RefuseBackKey(); }

void LoginBonusPopupBase::Close() {
    SoundManager::SoundEffectPlay(SoundEffectDefine::kPositiveTouch);
    Finish();
}

void LoginBonusPopupBase::Finish() {
    // The callback is taken out before it runs, so a second Finish, even one from inside it,
    // cannot run it twice.
    Call(std::exchange(_callback, nullptr));
    SceneBase::GetInstance()->RemoveAndroidBackKeyCallback(GetObject());
    for (const SceneObject& overlay : {_rewardIconPanel, _wordPanel, _closePanel}) {
        // Empty when Present stopped early because there was no day to show.
        if (overlay) overlay.DestroySceneObject();
    }
    DestroySceneObject();
}

Ref<LoginBonusPopup> LoginBonusPopup::Create() {
    const auto popup = WidgetManager::CreateTemplate<LoginBonusPopup>(TemplatePath("LoginBonusPopup"));
    popup->Present(LoginBonusPopupModel::Daily());
    return popup;
}

// The daily popup answers an early back key with the system window; the campaign one keeps the
// base's empty reply.
void LoginBonusPopup::RefuseBackKey() { SceneBase::GetInstance()->CreateSystemWindow(); }

Ref<CampaignLoginBonusPopup> CampaignLoginBonusPopup::Create(
    std::shared_ptr<const CampaignLoginBonusMasterValue> masterData) {
    const auto popup = WidgetManager::CreateTemplate<CampaignLoginBonusPopup>(TemplatePath("CampaignLoginBonusPopup"));
    const auto text = [](DateTime date) {
        return TimeUtils::DateTimeToString(date, TimeUtils::DateTimeStringKind::kInMinutes);
    };
    popup->ReplaceTexture("Title", masterData->GetTitleImagePath());
    popup->ReplaceTextPlaceholder("BG/Date", "##START##", text(masterData->_startDate));
    popup->ReplaceTextPlaceholder("BG/Date", "##END##", text(masterData->_endDate));
    popup->Present(LoginBonusPopupModel::Campaign(*masterData));
    return popup;
}

VELTRUNE_COMPONENT(LoginBonusPopup);
VELTRUNE_COMPONENT(CampaignLoginBonusPopup);

}  // namespace veltrune
