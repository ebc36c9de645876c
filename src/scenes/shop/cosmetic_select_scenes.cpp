#include "scenes/shop/cosmetic_select_scenes.h"

#include "data/master/cosmetic_masters.h"
#include "data/user/user_deck.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"
#include "framework/widget/widget_touch.h"
#include "scenes/cards/reward/reward_utils.h"
#include "scenes/deck/deck_main_scene_manager.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {

namespace {

using enum RewardCategory;

constexpr int kListMax = 4;
constexpr float kSlideDuration = 0.4f;
constexpr float kNameFadeDuration = 0.2f;

/// The deck that is being dressed.
struct Visit : Singleton<Visit> {
    uint32_t _deckUid = 0;
};

std::shared_ptr<UserDeckValue> Deck() {
    return UserDeck::Instance().GetValueFromPrimaryKey(Visit::Instance()._deckUid);
}

void Leave() {
    DeckMainSceneManager::ReplaceScene(DeckMainSceneManager::BookKind::kDeckMenu, Visit::Instance()._deckUid);
}

std::vector<uint32_t> OwnedIds(RewardCategory category) {
    std::vector<uint32_t> ids;
    if (category == kSleeve) {
        for (const auto& row : SleeveMaster::Instance().GetSortAscList()) ids.push_back(row->_sleeveId);
    } else {
        for (const auto& row : MatMaster::Instance().GetSortAscList()) ids.push_back(row->_matId);
    }
    std::erase_if(ids, [category](uint32_t id) { return !OwnsCosmetic(category, id); });
    return ids;
}

}  // namespace

/// Asks before the deck gets its sleeve or mat, and sends the choice.
class CosmeticSelectConfPopup : public PopupBase {
public:
    static void Create(RewardCategory category, uint32_t id) {
        const auto popup = WidgetManager::CreateTemplate<CosmeticSelectConfPopup>("UI/Scenes/CosmeticSelectConfPopup");
        popup->ReplaceTexture("Popup/Picture", CosmeticTexture(category, id));
        popup->SetCloseButton("Popup/CancelButton");
        popup->SetButtonMotionAndCallback("Popup/AgreeButton",
                                          popup->Bind(&CosmeticSelectConfPopup::Send, category, id), false);
        popup->Open();
    }

private:
    void Send(RewardCategory category, uint32_t id) {
        SetBackKeyCallback([category] {
            if (category == kSleeve) SceneBase::GetInstance()->CreateSystemWindow();
        });
        const Action done = Bind([this, category] {
            SetCloseEndCallback([category] {
                CommonPopup::Create(category == kSleeve ? "スリーブを変更しました。" : "プレイマットを変更しました。")
                    ->Open();
            });
            Close();
        });
        category == kSleeve ? Deck()->UpdateSleeveRequest(id, done) : Deck()->UpdateMatRequest(id, done);
    }
};

/// The player's sleeves or mats, a page at a time, under a large picture of the selected one.
class CosmeticSelectUI : public WidgetBase {
public:
    static void Create(RewardCategory category) {
        WidgetManager::CreateTemplate<CosmeticSelectUI>("UI/Scenes/" + CosmeticWord(category) + "SelectScene")
            ->Setup(category);
        Header::Create(2);
        Footer::Create(FooterKind::kNone, 2);
    }

private:
    void Setup(RewardCategory category);
    void TurnPage(int step);
    void Select(uint32_t id);
    void MarkSelection();
    void ShowName() { ReplaceTextString("NameBase/Label", RewardUtils::GetRewardName(_category, _selectId)); }
    Ref<WidgetTouch> MakeSwipeable(const SceneObject& part);

    RewardCategory _category{};
    std::vector<uint32_t> _ownedIds;
    std::map<uint32_t, SceneObject> _icons;
    uint32_t _selectId = 0;
    int _nowPage = 0;
    bool _moveFlg = false;
};

void CosmeticSelectUI::Setup(RewardCategory category) {
    _category = category;
    _ownedIds = OwnedIds(category);
    _selectId = category == kSleeve ? Deck()->_sleeveId : Deck()->_matId;
    if (category == kMat && _selectId == 0) _selectId = SettingDefault::kDeckMat;
    ReplaceTexture("Preview1", CosmeticTexture(category, _selectId));
    ShowName();
    TurnPage(0);
    MakeSwipeable(GetChildren("Icons"));
    SetButtonMotionAndCallback("LeftButton", Bind(&CosmeticSelectUI::TurnPage, -1));
    SetButtonMotionAndCallback("RightButton", Bind(&CosmeticSelectUI::TurnPage, 1));
    SetButtonMotionAndCallback("AgreeButton", Bind([this] { CosmeticSelectConfPopup::Create(_category, _selectId); }));
    SetButtonMotionAndCallback("BackButton", Action(Leave), SoundEffectDefine::kNegativeTouch);
    for (const char* part : {"Title", "BackButton"}) Header::SetTitlePosition(GetChildren(part));
}

Ref<WidgetTouch> CosmeticSelectUI::MakeSwipeable(const SceneObject& part) {
    const auto touch = part.AddComponent<WidgetTouch>();
    touch->SetSwipeLeftEvent(Bind(&CosmeticSelectUI::TurnPage, 1));
    touch->SetSwipeRightEvent(Bind(&CosmeticSelectUI::TurnPage, -1));
    return touch;
}

void CosmeticSelectUI::TurnPage(int step) {
    const int count = static_cast<int>(_ownedIds.size());
    const int pageMax = std::max((count + kListMax - 1) / kListMax, 1);
    _nowPage = (_nowPage + step + pageMax) % pageMax;
    DestroyChildren(GetChildren("Icons"));
    _icons.clear();
    for (int i = 0; i < std::min(kListMax, count - _nowPage * kListMax); ++i) {
        const uint32_t id = _ownedIds[_nowPage * kListMax + i];
        const SceneObject icon = _icons[id] =
            WidgetManager::CreateTemplate("UI/Scenes/CosmeticSelectIcon", GetChildren("Icons"));
        icon.SetLocalPositionX(-300 + 200.f * i);
        ReplaceTexture(icon.GetChildren("Picture"),
                       _category == kSleeve ? SleeveMaster::GetUITextureName(id) : MatMaster::GetUITextureName(id));
        MakeSwipeable(icon)->SetOnPressEvent(Bind(&CosmeticSelectUI::Select, id));
    }
    MarkSelection();
}

void CosmeticSelectUI::MarkSelection() {
    for (const auto& [id, icon] : _icons) icon.GetChildren("SelectFrame").SetActive(id == _selectId);
}

void CosmeticSelectUI::Select(uint32_t id) {
    if (id == _selectId || std::exchange(_moveFlg, true)) return;
    ReplaceTexture("Preview2", CosmeticTexture(_category, std::exchange(_selectId, id)));
    ReplaceTexture("Preview1", CosmeticTexture(_category, id));
    SlideToX(GetChildren("Preview2"), 0, -kOffScreenX, kSlideDuration, 0);
    SlideToX(GetChildren("Preview1"), kOffScreenX, 0, kSlideDuration, 0, Bind([this] { _moveFlg = false; }));
    for (const char* preview : {"Preview1", "Preview2"}) GetChildren<TweenPosition>(preview)->SetEase(Ease::kInOutQuad);
    MarkSelection();
    FadeOut("NameBase/Label", kNameFadeDuration, Bind([this] {
                ShowName();
                FadeIn("NameBase/Label", kNameFadeDuration);
            }));
}

void SleeveSelectSceneManager::ReplaceScene(uint32_t deckUid) {
    Visit::Instance()._deckUid = deckUid;
    Enter();
}

void SleeveSelectSceneManager::CreateSceneLayout() { CosmeticSelectUI::Create(kSleeve); }

void SleeveSelectSceneManager::LeaveByBackKey() { Leave(); }

void MatSelectSceneManager::ReplaceScene(uint32_t deckUid) {
    Visit::Instance()._deckUid = deckUid;
    Enter();
}

void MatSelectSceneManager::CreateSceneLayout() { CosmeticSelectUI::Create(kMat); }

void MatSelectSceneManager::LeaveByBackKey() { Leave(); }

VELTRUNE_COMPONENT(CosmeticSelectConfPopup);
VELTRUNE_COMPONENT(CosmeticSelectUI);
VELTRUNE_COMPONENT(SleeveSelectSceneManager);
VELTRUNE_COMPONENT(MatSelectSceneManager);

}  // namespace veltrune
