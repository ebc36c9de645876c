#include "scenes/shop/cosmetic_select_scenes.h"

#include "data/master/cosmetic_masters.h"
#include "data/user/user_deck.h"
#include "framework/framework.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"
#include "framework/widget/widget_touch.h"
#include "scenes/cards/reward/reward_utils.h"
#include "scenes/deck/deck_main_scene_manager.h"
#include "scenes/shop/shop_item.h"
#include "scenes/shop/shop_views.h"

namespace veltrune {

namespace {

using enum RewardCategory;

constexpr float kSlideDuration = 0.4f;
constexpr float kNameFadeDuration = 0.2f;
constexpr float kFrameBlinkDelay = 0.8f;
constexpr float kIconPitch = 200;
constexpr float kFirstIconX = -300;
constexpr float kIconY = -30;
constexpr float kPreviewY = 271;

std::string Folder(RewardCategory category) { return "UI/Scenes/" + CosmeticWord(category) + "SelectScene/"; }

std::shared_ptr<UserDeckValue> Deck(uint32_t deckUid) { return UserDeck::Instance().GetValueFromPrimaryKey(deckUid); }

void Leave(uint32_t deckUid) { DeckMainSceneManager::ReplaceScene(DeckMainSceneManager::BookKind::kDeckMenu, deckUid); }

/// The large picture: a sleeve's card back, or a whole mat.
std::string PreviewTexture(RewardCategory category, uint32_t id) { return CosmeticTexture(category, id); }

template <class Scene, class View>
void CreateLayout(RewardCategory category, uint32_t deckUid) {
    const auto view = WidgetManager::CreateTemplate<View>(Folder(category) + Scene::kSceneName);
    view->SetDeckUid(deckUid);
    Header::Create(2);
    Footer::Create(FooterKind::kNone, 2);
}

}  // namespace

/// One owned sleeve or mat on the row under the preview.
class CosmeticSelectIcon : public WidgetBase {
public:
    void SetOnPress(Action action) { Touch().SetOnPressEvent(std::move(action)); }
    void SetSwipeLeft(Action action) { Touch().SetSwipeLeftEvent(std::move(action)); }
    void SetSwipeRight(Action action) { Touch().SetSwipeRightEvent(std::move(action)); }

protected:
    template <class Icon>
    static Ref<Icon> Make(RewardCategory category, const std::string& texture, Ref<Object> parent) {
        const auto icon =
            WidgetManager::CreateTemplate<Icon>(Folder(category) + CosmeticWord(category) + "SelectIcon", parent);
        icon->ReplaceTexture("Picture", texture);
        return icon;
    }

private:
    WidgetTouch& Touch() {
        if (!_touch) _touch = GetSceneObject().AddComponent<WidgetTouch>();
        return *_touch;
    }

    Ref<WidgetTouch> _touch;
};

class SleeveSelectIcon : public CosmeticSelectIcon {
public:
    static Ref<SleeveSelectIcon> Create(uint32_t sleeveId, Ref<Object> parent) {
        return Make<SleeveSelectIcon>(kSleeve, SleeveMaster::GetUITextureName(sleeveId), parent);
    }
};

class MatSelectIcon : public CosmeticSelectIcon {
public:
    static Ref<MatSelectIcon> Create(uint32_t matId, Ref<Object> parent) {
        return Make<MatSelectIcon>(kMat, MatMaster::GetUITextureName(matId), parent);
    }
};

/// Says that the deck wears its new sleeve or mat.
class CosmeticSelectEndPopup : public PopupBase {
protected:
    template <class Popup>
    static void Make(RewardCategory category) {
        const auto popup =
            WidgetManager::CreateTemplate<Popup>(Folder(category) + CosmeticWord(category) + "SelectEndPopup");
        popup->SetLocalPosition(0, 0, -2);
        popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
        popup->SetCloseButton("Popup/AgreeButton");
        popup->Open();
    }
};

class SleeveSelectEndPopup : public CosmeticSelectEndPopup {
public:
    static void Create() { Make<SleeveSelectEndPopup>(kSleeve); }
};

class MatSelectEndPopup : public CosmeticSelectEndPopup {
public:
    static void Create() { Make<MatSelectEndPopup>(kMat); }
};

/// Asks before the deck gets its sleeve or mat, and sends the choice.
class CosmeticSelectConfPopup : public PopupBase {
protected:
    template <class Popup>
    static void Make(RewardCategory category, uint32_t id, uint32_t deckUid) {
        const std::string word = CosmeticWord(category);
        const auto popup = WidgetManager::CreateTemplate<Popup>(Folder(category) + word + "SelectConfPopup");
        popup->_category = category;
        popup->_id = id;
        popup->_deckUid = deckUid;
        popup->SetLocalPosition(0, 0, -2);
        popup->ReplaceTexture("Popup/" + word, PreviewTexture(category, id));
        popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
        popup->SetCloseButton("Popup/CancelButton");
        popup->SetButtonMotionAndCallback("Popup/AgreeButton", popup->Bind(&CosmeticSelectConfPopup::Send), false);
        popup->Open();
    }

private:
    void Send() {
        if (std::exchange(_isSent, true)) return;
        const bool isSleeve = _category == kSleeve;
        // The popup answers the back key before the scene does, so it refuses the key itself meanwhile.
        SetBackKeyCallback([isSleeve] {
            if (isSleeve) SceneBase::GetInstance()->CreateSystemWindow();
        });
        SetOnClickMaskCallback([] {});
        if (isSleeve) {
            SleeveSelectSceneManager::SetBackKeyEnable(false);
        } else {
            SceneBase::GetInstance()->SetIsTouchActive(true, false);
        }
        const Action done = Bind([this, isSleeve] {
            if (isSleeve) {
                SleeveSelectSceneManager::SetBackKeyEnable(true);
            } else {
                SceneBase::GetInstance()->SetIsTouchActive(true);
            }
            SetCloseEndCallback(isSleeve ? Action(SleeveSelectEndPopup::Create) : Action(MatSelectEndPopup::Create));
            Close();
        });
        isSleeve ? Deck(_deckUid)->UpdateSleeveRequest(_id, done) : Deck(_deckUid)->UpdateMatRequest(_id, done);
    }

    RewardCategory _category{};
    uint32_t _id = 0;
    uint32_t _deckUid = 0;
    bool _isSent = false;
};

class SleeveSelectConfPopup : public CosmeticSelectConfPopup {
public:
    static void Create(uint32_t sleeveId, uint32_t deckUid) { Make<SleeveSelectConfPopup>(kSleeve, sleeveId, deckUid); }
};

class MatSelectConfPopup : public CosmeticSelectConfPopup {
public:
    static void Create(uint32_t matId, uint32_t deckUid) { Make<MatSelectConfPopup>(kMat, matId, deckUid); }
};

bool CosmeticSelectSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;
    SetSleeveList();
    _nowView = GetChildren(_parts.nowView);
    _nextView = GetChildren(_parts.nextView);
    CreateSelectSleeveCard();
    ReplaceSleeveName();
    CreateSleeveList();
    SetButtonMotionAndCallback("RightButton", Bind(&CosmeticSelectSceneMainUIManager::TurnPage, 1));
    SetButtonMotionAndCallback("LeftButton", Bind(&CosmeticSelectSceneMainUIManager::TurnPage, -1));
    SetButtonMotionAndCallback("AgreeButton", Bind(&CosmeticSelectSceneMainUIManager::Agree));
    SetButtonMotionAndCallback("BackButton", Bind([this] { Leave(_deckUid); }), SoundEffectDefine::kNegativeTouch);
    AddPaging(*GetChildren(_parts.iconRow).AddComponent<WidgetTouch>());
    return true;
}

void CosmeticSelectSceneMainUIManager::SetSleeveList() {
    _ownedIds.clear();
    if (_category == kSleeve) {
        for (const auto& row : SleeveMaster::Instance().GetSortAscList()) _ownedIds.push_back(row->_sleeveId);
    } else {
        for (const auto& row : MatMaster::Instance().GetSortAscList()) _ownedIds.push_back(row->_matId);
    }
    std::erase_if(_ownedIds, [this](uint32_t id) { return !OwnsCosmetic(_category, id); });
    _pageMax = static_cast<int>(std::ceil(static_cast<double>(_ownedIds.size()) / kListMax));
}

void CosmeticSelectSceneMainUIManager::AddPaging(WidgetTouch& touch) {
    touch.SetSwipeLeftEvent(Bind(&CosmeticSelectSceneMainUIManager::TurnPage, 1));
    touch.SetSwipeRightEvent(Bind(&CosmeticSelectSceneMainUIManager::TurnPage, -1));
}

void CosmeticSelectSceneMainUIManager::CreateSleeveList() {
    const SceneObject row = GetChildren(_parts.iconRow);
    DestroyChildren(row);
    _selectFrame = {};
    const int start = _nowPage * kListMax;
    SceneObject selected;
    for (int k = 0; k < std::min(kListMax, static_cast<int>(_ownedIds.size()) - start); ++k) {
        const uint32_t id = _ownedIds[start + k];
        const Ref<CosmeticSelectIcon> icon = _category == kSleeve
                                                 ? Ref<CosmeticSelectIcon>(SleeveSelectIcon::Create(id, row))
                                                 : Ref<CosmeticSelectIcon>(MatSelectIcon::Create(id, row));
        icon->SetLocalPosition(kFirstIconX + kIconPitch * k, kIconY);
        icon->SetOnPress(Bind(&CosmeticSelectSceneMainUIManager::Select, id, icon->GetSceneObject()));
        icon->SetSwipeLeft(Bind(&CosmeticSelectSceneMainUIManager::TurnPage, 1));
        icon->SetSwipeRight(Bind(&CosmeticSelectSceneMainUIManager::TurnPage, -1));
        if (id == _selectId) selected = icon->GetSceneObject();
    }
    // Made last, the frame lies over the icons.
    if (selected) CreateSelectFrame(selected);
}

void CosmeticSelectSceneMainUIManager::TurnPage(int step) {
    if (_pageMax == 0) return;
    _nowPage += step;
    if (_nowPage >= _pageMax) _nowPage = 0;
    if (_nowPage < 0) _nowPage = _pageMax - 1;
    CreateSleeveList();
}

void CosmeticSelectSceneMainUIManager::CreateSelectFrame(const SceneObject& icon) {
    if (!_selectFrame) {
        _selectFrame =
            WidgetManager::CreateTemplate("UI/Scenes/SleeveSelectScene/SelectFrame", GetChildren(_parts.iconRow));
        const auto blink = TweenAlpha::Begin(*_selectFrame, kFrameBlinkDelay, 0, 1);
        blink->SetDelay(kFrameBlinkDelay);
        blink->SetStyle(UiTween::Style::kPingPong);
    }
    _selectFrame.SetLocalPosition(icon.GetLocalPosition());
}

void CosmeticSelectSceneMainUIManager::Select(uint32_t id, const SceneObject& icon) {
    if (id == _selectId || _moveFlg) return;
    _beforeSelectId = std::exchange(_selectId, id);
    CreateSelectSleeveCard();
    CreateSelectFrame(icon);
    FadeOut(_parts.nameLabel, kNameFadeDuration, Bind([this] {
                ReplaceSleeveName();
                FadeIn(_parts.nameLabel, kNameFadeDuration);
            }));
    _moveFlg = true;
}

void CosmeticSelectSceneMainUIManager::CreateSelectSleeveCard() {
    if (!_nowView.GetComponent<TextureWidget>()->MainTexture()) {
        // The picture of the deck as it is.
        // Shown without a deck, as in the template viewer, the view wears the defaults.
        const auto deck = UserDeck::Instance().TryGetValue(_deckUid);
        _selectId = deck ? (_category == kSleeve ? deck->_sleeveId : deck->_matId) : 0;
        if (_selectId == 0) _selectId = _category == kSleeve ? SettingDefault::kDeckSleeve : SettingDefault::kDeckMat;
        ReplaceTexture(_nowView, PreviewTexture(_category, _selectId));
        _nowView.SetLocalPosition(0, kPreviewY);
        return;
    }
    _nextView.SetLocalPosition(_nowView.GetLocalPosition());
    ReplaceTexture(_nextView, PreviewTexture(_category, _beforeSelectId));
    SlideToX(_nextView, 0, -_parts.slide, kSlideDuration, 0, Bind(&CosmeticSelectSceneMainUIManager::DestroyMoveCard));
    ReplaceTexture(_nowView, PreviewTexture(_category, _selectId));
    SlideToX(_nowView, _parts.slide, 0, kSlideDuration, 0);
    for (const SceneObject& view : {_nowView, _nextView}) view.GetComponent<TweenPosition>()->SetEase(Ease::kInOutQuad);
}

void CosmeticSelectSceneMainUIManager::DestroyMoveCard() {
    _nextView.GetComponent<TextureWidget>()->SetMainTexture(nullptr);
    _moveFlg = false;
}

void CosmeticSelectSceneMainUIManager::ReplaceSleeveName() {
    ReplaceTextString(_parts.nameLabel, RewardUtils::GetRewardName(_category, _selectId));
}

void CosmeticSelectSceneMainUIManager::Agree() {
    _category == kSleeve ? SleeveSelectConfPopup::Create(_selectId, _deckUid)
                         : MatSelectConfPopup::Create(_selectId, _deckUid);
}

void SleeveSelectSceneManager::ReplaceScene(uint32_t deckUid) {
    _deckUid = deckUid;
    Enter();
}

void SleeveSelectSceneManager::CreateSceneLayout() {
    CreateLayout<SleeveSelectSceneManager, SleeveSelectSceneMainUIManager>(kSleeve, _deckUid);
}

void SleeveSelectSceneManager::LeaveByBackKey() { Leave(_deckUid); }

void MatSelectSceneManager::ReplaceScene(uint32_t deckUid) {
    _deckUid = deckUid;
    Enter();
}

void MatSelectSceneManager::CreateSceneLayout() {
    CreateLayout<MatSelectSceneManager, MatSelectSceneMainUIManager>(kMat, _deckUid);
}

void MatSelectSceneManager::LeaveByBackKey() { Leave(_deckUid); }

VELTRUNE_COMPONENT(SleeveSelectIcon);
VELTRUNE_COMPONENT(MatSelectIcon);
VELTRUNE_COMPONENT(SleeveSelectEndPopup);
VELTRUNE_COMPONENT(MatSelectEndPopup);
VELTRUNE_COMPONENT(SleeveSelectConfPopup);
VELTRUNE_COMPONENT(MatSelectConfPopup);
VELTRUNE_COMPONENT(SleeveSelectSceneMainUIManager);
VELTRUNE_COMPONENT(MatSelectSceneMainUIManager);
VELTRUNE_COMPONENT(SleeveSelectSceneManager);
VELTRUNE_COMPONENT(MatSelectSceneManager);

}  // namespace veltrune
