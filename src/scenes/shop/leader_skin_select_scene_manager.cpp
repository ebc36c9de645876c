/*
 * Lets the player pick a class, page through the owned skins of that class and put one of them in
 * use. ChooseClass loads the list and calls UIFade, which swaps the two views and fills the skin
 * view before it appears. SelectSkin only previews a skin, through ChangeSkinVew; Decide sends the
 * choice, and closing its popup updates the class picker and fades back to it. _classSelectFlg
 * says which view is current, and the handlers branch on it. Two portrait slots take turns, so
 * that the old skin can fade out while the new one fades in.
 */
#include "scenes/shop/leader_skin_select_scene_manager.h"

#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/user/user_class.h"
#include "framework/framework.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"
#include "framework/widget/leader_skin.h"
#include "scenes/shop/cosmetic_popups.h"
#include "scenes/shop/shop_views.h"
#include "scenes/story/class_select_ui_base.h"
#include "sound/battle_sound_manager.h"

namespace veltrune {

namespace {

// Prefix shared by the scene layout and the skin cells, so both sets of templates must lie under
// it.
constexpr char kTemplates[] = "UI/Scenes/LeaderSkinSelectScene/";
constexpr int kSkinListMax = 4;
constexpr int kEmoteCount = 5;
constexpr float kUIFadeDuration = 0.4f;
constexpr float kSkinFadeDuration = 0.15f;
constexpr float kFadeStartDelay = 0.05f;
// Left end of a row of cells; the following ones are placed by adding up cell widths.
constexpr float kFirstCellX = -309;

// The row's _skinId is the skin the class has in use. Callers look it up at each use and keep no
// copy of the row.
std::shared_ptr<UserClassValue> ClassRow(CardClass cls) {
    return UserClass::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(cls));
}

void Leave() { Hooks().goToHome(FooterKind::kBook); }

}  // namespace

/// The class picker, and behind it the owned skins of the picked class.
class LeaderSkinSelectSceneMainUIManager : public ClassSelectUIBase {
protected:
    bool Init() override;

    // The base class names its widgets relative to its own root. Here they lie deeper, under
    // kPicker, so each name is the base's with that path in front.
    std::string ClassDetailFrameName() const override { return kPicker + ClassSelectUIBase::ClassDetailFrameName(); }
    std::string ClassNameLabelName() const override { return kPicker + ClassSelectUIBase::ClassNameLabelName(); }
    std::string LeaderNameLabelName() const override { return kPicker + ClassSelectUIBase::LeaderNameLabelName(); }
    std::string ClassDetailLabelName() const override { return kPicker + ClassSelectUIBase::ClassDetailLabelName(); }
    std::string ClassIconSpriteName() const override { return kPicker + ClassSelectUIBase::ClassIconSpriteName(); }
    std::string LeaderSpriteName() const override { return kPicker + ClassSelectUIBase::LeaderSpriteName(); }
    std::string DecisionButtonName() const override { return kPicker + ClassSelectUIBase::DecisionButtonName(); }
    std::string ClassSelectButtonName(CardClass cls) const override {
        return kPicker + ClassSelectUIBase::ClassSelectButtonName(cls);
    }

private:
    using Self = LeaderSkinSelectSceneMainUIManager;
    static constexpr char kPicker[] = "ClassView/ClassSelectUI/";

    SceneObject Part(const std::string& path) const { return GetChildren("SkinSelectUI/FrontPanel/" + path); }
    void ChooseClass(CardClass cls);
    void SetSkinData();
    void UIFade();
    void TurnPage(int step);
    void CreateSkinList();
    void SelectSkin(uint32_t skinId);
    void ChangeSkinVew();
    void SetSkinSelectDetail();
    void Decide();

    // Counts from 0 and is reset whenever a class is chosen.
    int _page = 0;
    // True while the class picker is the current view. UIFade flips it as the fade begins, not
    // when it ends.
    bool _classSelectFlg = true;
    CardClass _class = CardClass::kSev;
    // The skin last tapped, which Decide sends and the emote buttons speak for. _nowViewSkinId is
    // the one the portrait shows; the two differ only between a tap and the end of ChangeSkinVew.
    uint32_t _selectSkinId = 0;
    std::vector<uint32_t> _skinDataList;
    uint32_t _nowViewSkinId = 0;
    // Slot in view, 0 or 1. The scene objects are numbered from 1, so index 0 means LeaderImage1,
    // SkinName1 and VoiceActorName1.
    int _nowViewSkinIndex = 0;
    Vec3 _leaderSkinOriginPos{0};
};

bool LeaderSkinSelectSceneMainUIManager::Init() {
    using enum CardClass;
    ClassSelectUIBase::Init(kSev, ClassRow(kSev)->_skinId, ClassRow(kRud)->_skinId, ClassRow(kLume)->_skinId,
                            ClassRow(kGesh)->_skinId, ClassRow(kBrum)->_skinId);
    SetDecisionButtonCallback([this](CardClass cls) { ChooseClass(cls); });
    SetButtonMotionAndCallback(Part("LeftButton"), Bind(&Self::TurnPage, -1));
    SetButtonMotionAndCallback(Part("RightButton"), Bind(&Self::TurnPage, 1));
    SetButtonMotionAndCallback(Part("DecisionButton"), Bind(&Self::Decide));
    // One button serves both views: it goes home from the class picker, and from the skins it
    // fades back to the picker. The flag is read at the press.
    SetButtonMotionAndCallback("Background2/ReturnButton", Bind([this] { _classSelectFlg ? Leave() : UIFade(); }),
                               SoundEffectDefine::kNegativeTouch);
    // The number n is copied into each callback, since the callback outlives the loop, while
    // _selectSkinId is read at the press, so the voice follows the current selection. The touch
    // sound is set to kNone, leaving the voice alone.
    for (int n = 1; n <= kEmoteCount; ++n) {
        SetButtonMotionAndCallback(Part(fmt::format("ClassDetailBase/Emote{}", n)),
                                   Bind([this, n] { BattleSoundManager::PlayEmotVoice(_selectSkinId, n); }),
                                   SoundEffectDefine::kNone);
    }
    // Taken here, before a cross fade has been given a portrait, because later fades and resets
    // use it as the resting place.
    _leaderSkinOriginPos =
        GetChildren(fmt::format("SkinSelectUI/LeaderImage{}", _nowViewSkinIndex + 1)).GetLocalPosition();
    Header::SetTitlePosition(GetChildren("Background2"));
    return true;
}

void LeaderSkinSelectSceneMainUIManager::ChooseClass(CardClass cls) {
    // The picker still shows while it fades out. Without this check a second press would run
    // UIFade again and turn the view back.
    if (!_classSelectFlg) return;
    _class = cls;
    // Both ids start at the skin in use, so tapping that skin first causes no cross fade.
    _selectSkinId = _nowViewSkinId = ClassRow(cls)->_skinId;
    // The list and the page must be ready before UIFade, which builds the cells from them. The
    // arrows depend on the list as well: they stay hidden for four skins and appear for five.
    SetSkinData();
    _page = 0;
    for (const char* arrow : {"LeftButton", "RightButton"})
        Part(arrow).SetActive(std::ssize(_skinDataList) > kSkinListMax);
    UIFade();
}

// Rebuilds the list for _class from the master table's skins, in that table's order, keeping those
// the player owns.
void LeaderSkinSelectSceneMainUIManager::SetSkinData() {
    _skinDataList.clear();
    for (const auto& skin : LeaderSkinMaster::Instance().GetClassSkinList(_class)) {
        if (OwnsCosmetic(RewardCategory::kSkin, skin->_skinId)) _skinDataList.push_back(skin->_skinId);
    }
}

// Toggles between the two views, in whichever direction the flag calls for. The flag is flipped
// first, so everything after it reads the view being entered.
void LeaderSkinSelectSceneMainUIManager::UIFade() {
    _classSelectFlg = !_classSelectFlg;
    // Among the skins the back key does the same as the return button. In the class picker the
    // callback is empty.
    LeaderSkinSelectSceneManager::SetBackKeyCallback(_classSelectFlg ? Action() : Bind(&Self::UIFade));
    SceneObject shown = GetChildren("ClassView");
    SceneObject next = GetChildren("SkinSelectUI");
    // The names are set for going from classes to skins. On the way back they are swapped, so that
    // "shown" is still the view that fades out.
    if (_classSelectFlg) std::swap(shown, next);
    // The skin view is filled while still inactive, so it does not fade in with the previous
    // class's cells.
    if (!_classSelectFlg) {
        CreateSkinList();
        SetSkinSelectDetail();
    }
    next.SetActive(true);
    TweenAlpha::Begin(*next, kUIFadeDuration, 0, 1)->SetDelay(kFadeStartDelay);
    const auto fade = TweenAlpha::Begin(*shown, kUIFadeDuration, 1, 0);
    fade->SetDelay(kFadeStartDelay);
    // The old view is switched off only once its fade has finished; doing it at once would cut the
    // fade short. The handle is captured by value because the local is gone by then.
    fade->onFinished.Set([shown] { shown.SetActive(false); });
}

// Wraps round at both ends. Nine skins make (9 + 3) / 4 = 3 pages, and stepping back from page 0
// gives (0 - 1 + 3) % 3 = 2. Adding pageMax keeps the left side from going negative, and the
// minimum of one page avoids a division by zero when the list is empty.
void LeaderSkinSelectSceneMainUIManager::TurnPage(int step) {
    const int count = static_cast<int>(_skinDataList.size());
    const int pageMax = std::max((count + kSkinListMax - 1) / kSkinListMax, 1);
    _page = (_page + step + pageMax) % pageMax;
    CreateSkinList();
}

void LeaderSkinSelectSceneMainUIManager::CreateSkinList() {
    const SceneObject row = Part("LeaderSkinList");
    // The cells of the previous page go first, as this also runs on each page turn.
    DestroyChildren(row);
    const std::string button = ClassUtils::GetClassFileName(_class) + "Button";
    float x = kFirstCellX;
    const int start = _page * kSkinListMax;
    // The last page may be short: with nine skins, page 2 starts at 8 and min(4, 9 - 8) leaves one
    // cell. The size is cast to int so that the subtraction stays signed.
    for (int i = 0; i < std::min(kSkinListMax, static_cast<int>(_skinDataList.size()) - start); ++i) {
        const uint32_t skinId = _skinDataList[start + i];
        const SceneObject cell = WidgetManager::CreateTemplate(kTemplates + button, row);
        cell->SetName(fmt::format("{}{}", button, i));
        cell.SetLocalPositionX(x);
        // The step is the cell's own width, so the spacing follows the template of the class.
        x += cell.GetWidth();
        cell.GetChildren<LeaderSkinSprite>("LeaderSkinSprite")->SetSkin(skinId);
        // The badge marks skins that CheckViewedSkin does not yet report as viewed.
        cell.GetChildren("New").SetActive(
            !LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId)->CheckViewedSkin());
        SetButtonMotionAndCallback(cell, Bind(&Self::SelectSkin, skinId));
    }
}

// Previews a skin without saving it. Tapping the one already in view skips the cross fade, but the
// button is still brought up to date. For the skin in use it is disabled and its label says so.
void LeaderSkinSelectSceneMainUIManager::SelectSkin(uint32_t skinId) {
    _selectSkinId = skinId;
    if (_selectSkinId != _nowViewSkinId) ChangeSkinVew();
    const bool isInUse = skinId == ClassRow(_class)->_skinId;
    SetButtonEnabled(Part("DecisionButton"), !isInUse);
    ReplaceTextString(Part("DecisionButton/Label"), isInUse ? "選択中" : "決定");
}

// Puts the skin view into its starting state for the chosen class, without animation. It keeps
// whichever slot was last in view, so slot 2 may be the one that starts.
void LeaderSkinSelectSceneMainUIManager::SetSkinSelectDetail() {
    ReplaceTextString(Part("ClassDetailBase/ClassName"),
                      ClassMaster::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(_class))->_fullName);
    const int slot = _nowViewSkinIndex + 1;
    // The slot in view shows at once what the class has now; the other one waits unseen.
    for (const int each : {1, 2}) {
        for (const std::string& part : {fmt::format("SkinSelectUI/LeaderImage{}", each),
                                        fmt::format("SkinSelectUI/FrontPanel/ClassDetailBase/SkinName{}", each),
                                        fmt::format("SkinSelectUI/FrontPanel/ClassDetailBase/VoiceActorName{}", each)})
            CrossFade(GetChildren(part), each == slot, std::nullopt, 0);
    }
    // ChangeSkinVew hands the portraits to CrossFade with an x position, so the slot is put back
    // at its resting place before it is shown again.
    GetChildren(fmt::format("SkinSelectUI/LeaderImage{}", slot)).SetLocalPosition(_leaderSkinOriginPos);
    const auto skin = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(_selectSkinId);
    ReplaceTextString(Part(fmt::format("ClassDetailBase/SkinName{}", slot)), "【" + skin->_name + "】");
    ReplaceTextString(Part(fmt::format("ClassDetailBase/VoiceActorName{}", slot)), ActorText(_selectSkinId));
    GetChildren<LeaderSkinMask>(fmt::format("SkinSelectUI/LeaderImage{}", slot))->SetSkin(ClassRow(_class)->_skinId);
    // On entry the skin in view is the one in use, so there is nothing to decide until another is
    // tapped.
    SetButtonEnabled(Part("DecisionButton"), false);
    ReplaceTextString(Part("DecisionButton/Label"), "選択中");
}

// Moves the preview to the other slot: 1 - index turns 0 into 1 and 1 into 0. Both slots are then
// faded, one in and one out.
void LeaderSkinSelectSceneMainUIManager::ChangeSkinVew() {
    _nowViewSkinIndex = 1 - _nowViewSkinIndex;
    const auto skin = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(_selectSkinId);
    for (const int slot : {1, 2}) {
        const bool appears = slot == _nowViewSkinIndex + 1;
        const SceneObject portrait = GetChildren(fmt::format("SkinSelectUI/LeaderImage{}", slot));
        const SceneObject name = Part(fmt::format("ClassDetailBase/SkinName{}", slot));
        const SceneObject actor = Part(fmt::format("ClassDetailBase/VoiceActorName{}", slot));
        CrossFade(portrait, appears, _leaderSkinOriginPos.x, kSkinFadeDuration);
        CrossFade(name, appears, std::nullopt, kSkinFadeDuration);
        CrossFade(actor, appears, std::nullopt, kSkinFadeDuration);
        // The slot that fades out keeps its old portrait and texts; changing them would show the
        // new skin in both.
        if (!appears) continue;
        portrait.GetComponent<LeaderSkinMask>()->SetSkin(_selectSkinId);
        ReplaceTextString(name, "【" + skin->_name + "】");
        ReplaceTextString(actor, ActorText(_selectSkinId));
    }
    // Recorded so that SelectSkin can tell a repeated tap from a new choice.
    _nowViewSkinId = _selectSkinId;
}

// Does nothing once the class picker is the current view, which covers a press during the fade, or
// when the skin is already in use.
void LeaderSkinSelectSceneMainUIManager::Decide() {
    if (_classSelectFlg || _selectSkinId == ClassRow(_class)->_skinId) return;
    // Held off until the reply, since going back would change the view while the request is still
    // running.
    LeaderSkinSelectSceneManager::SetBackKeyEnable(false);
    ClassRow(_class)->SetSkinRequest(_selectSkinId, Bind([this] {
                                         LeaderSkinSelectSceneManager::SetBackKeyEnable(true);
                                         const auto popup = LeaderSkinSetPopup::Create(_selectSkinId);
                                         // The class picker gets its new portrait only when the
                                         // popup is closed, just before the fade brings it back
                                         // into view.
                                         popup->SetCloseButtonCallback(Bind([this] {
                                             ChangeLeaderView(_selectSkinId);
                                             UIFade();
                                         }));
                                         popup->Open();
                                     }));
}

void LeaderSkinSelectSceneManager::CreateSceneLayout() {
    WidgetManager::CreateTemplate(std::string(kTemplates) + kSceneName);
    Header::Create(2);
    Footer::Create(FooterKind::kNone, 2);
}

// Same way out as the return button takes in the class picker.
void LeaderSkinSelectSceneManager::LeaveByBackKey() { Leave(); }

VELTRUNE_COMPONENT(LeaderSkinSelectSceneManager);
VELTRUNE_COMPONENT(LeaderSkinSelectSceneMainUIManager);

}  // namespace veltrune
