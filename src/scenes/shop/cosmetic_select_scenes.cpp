#include "scenes/shop/cosmetic_select_scenes.h"

#include "data/master/cosmetic_masters.h"
#include "data/user/user_deck.h"
#include "data/user/user_goods.h"
#include "engine/tween/tween.h"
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
/// How far, in world units, a picture slides on a change: a mat is the wider.
constexpr float kSleeveSlide = 1.0f;
constexpr float kMatSlide = 1.5f;
constexpr char kSelectFrame[] = "UI/Scenes/SleeveSelectScene/SelectFrame";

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

int PageCount(size_t count, int perPage) { return static_cast<int>(std::ceil(static_cast<double>(count) / perPage)); }

/// Past the last page comes the first, and before the first the last.
int StepPage(int page, int step, int pageMax) {
    page += step;
    if (page >= pageMax) return 0;
    return page < 0 ? pageMax - 1 : page;
}

Vec3 IconPosition(int k) { return {kFirstIconX + kIconPitch * static_cast<float>(k), kIconY, 0}; }

/// Blinks in front of the row of icons.
SceneObject CreateBlinkingFrame(const SceneObject& row) {
    const SceneObject frame = WidgetManager::CreateTemplate(kSelectFrame, row);
    const Ref<Widget> rowWidget = row.GetComponent<Widget>();
    frame.GetComponent<Widget>()->SetDepth((rowWidget ? rowWidget->Depth() : 0) + 1);
    const auto blink = TweenAlpha::Begin(*frame, kFrameBlinkDelay, 0, 1);
    blink->SetDelay(kFrameBlinkDelay);
    blink->SetStyle(UiTween::Style::kPingPong);
    return frame;
}

/// The picture shown so far leaves `slide` world units to the left, unless one is still leaving; the new one comes
/// in from as far to the right of its place.
void ChangePicture(const WidgetBase& view, const SceneObject& shown, const SceneObject& leaving,
                   const std::string& before, const std::string& after, float slide, Action gone) {
    const TweenOptions move{.time = kSlideDuration, .ease = Ease::kInOutQuad};
    if (!leaving.GetComponent<TextureWidget>()->MainTexture()) {
        leaving.SetLocalPosition(shown.GetLocalPosition());
        view.ReplaceTexture(leaving, before);
        TweenOptions away = move;
        away.onComplete = std::move(gone);
        Tween::MoveTo(*leaving, leaving.GetPosition() - Vec3(slide, 0, 0), away);
    }
    view.ReplaceTexture(shown, after);
    const Vec3 place = shown.GetPosition();
    shown.SetPosition(place + Vec3(slide, 0, 0));
    Tween::MoveTo(*shown, Vec3(0, place.y, place.z), move);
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

// The sleeve scene

bool SleeveSelectSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;
    SetSleeveList();
    _sleeve = GetChildren("BG2/SleeveBase/Sleeve1");
    _moveSleeve = GetChildren("BG2/SleeveBase/Sleeve2");
    CreateSelectSleeveCard();
    ReplaceSleeveName();
    CreateSleeveList();
    SetButtonMotionAndCallback("RightButton", Bind(&SleeveSelectSceneMainUIManager::TurnPage, 1));
    SetButtonMotionAndCallback("LeftButton", Bind(&SleeveSelectSceneMainUIManager::TurnPage, -1));
    SetButtonMotionAndCallback("AgreeButton", Bind([this] { SleeveSelectConfPopup::Create(_sleeveId, _deckUid); }));
    SetButtonMotionAndCallback("BackButton", Bind([this] { Leave(_deckUid); }), SoundEffectDefine::kNegativeTouch);
    const Ref<WidgetTouch> swipe = GetChildren("SleeveBase").AddComponent<WidgetTouch>();
    swipe->SetSwipeLeftEvent(Bind(&SleeveSelectSceneMainUIManager::TurnPage, 1));
    swipe->SetSwipeRightEvent(Bind(&SleeveSelectSceneMainUIManager::TurnPage, -1));
    return true;
}

void SleeveSelectSceneMainUIManager::SetSleeveList() {
    _mySleeveList.clear();
    for (const auto& row : SleeveMaster::Instance().GetSortAscList()) {
        if (auto owned = UserSleeve::Instance().TryGetValue(row->_sleeveId)) _mySleeveList.push_back(std::move(owned));
    }
    _pageMax = PageCount(_mySleeveList.size(), kSleeveListMax);
}

void SleeveSelectSceneMainUIManager::CreateSleeveList() {
    const SceneObject row = GetChildren("SleeveBase");
    DestroyChildren(row);
    _selectFrame = {};
    const int start = _nowPage * kSleeveListMax;
    std::optional<Vec3> chosen;
    for (int k = 0; k < std::min(kSleeveListMax, static_cast<int>(_mySleeveList.size()) - start); ++k) {
        const uint32_t id = _mySleeveList[start + k]->_sleeveId;
        const auto icon = SleeveSelectIcon::Create(id, row);
        icon->SetLocalPosition(IconPosition(k));
        icon->SetOnPress(Bind(&SleeveSelectSceneMainUIManager::SelectSleeve, id, icon->GetSceneObject()));
        icon->SetSwipeLeft(Bind(&SleeveSelectSceneMainUIManager::TurnPage, 1));
        icon->SetSwipeRight(Bind(&SleeveSelectSceneMainUIManager::TurnPage, -1));
        if (id == _sleeveId) chosen = IconPosition(k);
    }
    // Made last, the frame lies over the icons.
    if (!chosen) return;
    CreateSelectFrame();
    SetSelectFramePos(*chosen);
}

void SleeveSelectSceneMainUIManager::TurnPage(int step) {
    if (_pageMax == 0) return;
    _nowPage = StepPage(_nowPage, step, _pageMax);
    CreateSleeveList();
}

void SleeveSelectSceneMainUIManager::SelectSleeve(uint32_t sleeveId, const SceneObject& icon) {
    if (sleeveId == _sleeveId || _moveFlg) return;
    _beforeSleeveId = std::exchange(_sleeveId, sleeveId);
    CreateSelectSleeveCard();
    CreateSelectFrame();
    SetSelectFramePos(icon.GetLocalPosition());
    FadeOut("SleeveNameBase/Label", kNameFadeDuration, Bind([this] {
                ReplaceSleeveName();
                FadeIn("SleeveNameBase/Label", kNameFadeDuration);
            }));
    _moveFlg = true;
}

void SleeveSelectSceneMainUIManager::CreateSelectSleeveCard() {
    if (!_sleeve.GetComponent<TextureWidget>()->MainTexture()) {
        // Shown without a deck, as in the template viewer, the view wears the default.
        const auto deck = UserDeck::Instance().TryGetValue(_deckUid);
        _sleeveId = deck ? deck->_sleeveId : SettingDefault::kDeckSleeve;
        ReplaceTexture(_sleeve, SleeveMaster::GetUITextureName(_sleeveId));
        _sleeve.SetLocalPosition(0, kPreviewY);
        return;
    }
    ChangePicture(*this, _sleeve, _moveSleeve, SleeveMaster::GetUITextureName(_beforeSleeveId),
                  SleeveMaster::GetUITextureName(_sleeveId), kSleeveSlide,
                  Bind(&SleeveSelectSceneMainUIManager::DestroyMoveCard));
}

void SleeveSelectSceneMainUIManager::DestroyMoveCard() {
    _moveSleeve.GetComponent<TextureWidget>()->SetMainTexture(nullptr);
    _moveFlg = false;
}

void SleeveSelectSceneMainUIManager::CreateSelectFrame() {
    if (!_selectFrame) _selectFrame = CreateBlinkingFrame(GetChildren("SleeveBase"));
}

void SleeveSelectSceneMainUIManager::SetSelectFramePos(const Vec3& position) {
    if (_selectFrame) _selectFrame.SetLocalPosition(position);
}

void SleeveSelectSceneMainUIManager::ReplaceSleeveName() {
    ReplaceTextString("SleeveNameBase/Label", RewardUtils::GetRewardName(kSleeve, _sleeveId));
}

// The mat scene

bool MatSelectSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;
    SetMatList();
    _nowView = GetChildren("BG2/MatBase/Mat1");
    _nextView = GetChildren("BG2/MatBase/Mat2");
    CreateSelectMat();
    ReplaceMatName();
    CreateMatList();
    SetButtonMotionAndCallback("RightButton", Bind(&MatSelectSceneMainUIManager::TurnPage, 1));
    SetButtonMotionAndCallback("LeftButton", Bind(&MatSelectSceneMainUIManager::TurnPage, -1));
    SetButtonMotionAndCallback("AgreeButton", Bind([this] { MatSelectConfPopup::Create(_selectId, _deckUid); }));
    SetButtonMotionAndCallback("BackButton", Bind([this] { Leave(_deckUid); }), SoundEffectDefine::kNegativeTouch);
    const Ref<WidgetTouch> swipe = GetChildren("MatBase").AddComponent<WidgetTouch>();
    swipe->SetSwipeLeftEvent(Bind(&MatSelectSceneMainUIManager::TurnPage, 1));
    swipe->SetSwipeRightEvent(Bind(&MatSelectSceneMainUIManager::TurnPage, -1));
    return true;
}

void MatSelectSceneMainUIManager::SetMatList() {
    _matList.clear();
    for (const auto& row : MatMaster::Instance().GetSortAscList()) {
        if (auto owned = UserMat::Instance().TryGetValue(row->_matId)) _matList.push_back(std::move(owned));
    }
    _pageMax = PageCount(_matList.size(), kListMax);
}

void MatSelectSceneMainUIManager::CreateMatList() {
    const SceneObject row = GetChildren("MatBase");
    DestroyChildren(row);
    _selectFrame = {};
    const int start = _nowPage * kListMax;
    std::optional<Vec3> chosen;
    for (int k = 0; k < std::min(kListMax, static_cast<int>(_matList.size()) - start); ++k) {
        const uint32_t id = _matList[start + k]->_matId;
        const auto icon = MatSelectIcon::Create(id, row);
        icon->SetLocalPosition(IconPosition(k));
        icon->SetOnPress(Bind(&MatSelectSceneMainUIManager::SelectMat, id, icon->GetSceneObject()));
        icon->SetSwipeLeft(Bind(&MatSelectSceneMainUIManager::TurnPage, 1));
        icon->SetSwipeRight(Bind(&MatSelectSceneMainUIManager::TurnPage, -1));
        if (id == _selectId) chosen = IconPosition(k);
    }
    if (!chosen) return;
    CreateSelectFrame();
    SetSelectFramePos(*chosen);
}

void MatSelectSceneMainUIManager::TurnPage(int step) {
    if (_pageMax == 0) return;
    _nowPage = StepPage(_nowPage, step, _pageMax);
    CreateMatList();
}

void MatSelectSceneMainUIManager::SelectMat(uint32_t matId, const SceneObject& icon) {
    if (matId == _selectId || _moveFlg) return;
    _beforeSelectId = std::exchange(_selectId, matId);
    CreateSelectMat();
    CreateSelectFrame();
    SetSelectFramePos(icon.GetLocalPosition());
    FadeOut("MatNameBase/Label", kNameFadeDuration, Bind([this] {
                ReplaceMatName();
                FadeIn("MatNameBase/Label", kNameFadeDuration);
            }));
    _moveFlg = true;
}

void MatSelectSceneMainUIManager::CreateSelectMat() {
    if (!_nowView.GetComponent<TextureWidget>()->MainTexture()) {
        const auto deck = UserDeck::Instance().TryGetValue(_deckUid);
        _selectId = deck ? deck->_matId : 0;
        if (_selectId == 0) _selectId = SettingDefault::kDeckMat;
        ReplaceTexture(_nowView, MatMaster::GetBattleTexturePath(_selectId));
        _nowView.SetLocalPosition(0, kPreviewY);
        return;
    }
    ChangePicture(*this, _nowView, _nextView, MatMaster::GetBattleTexturePath(_beforeSelectId),
                  MatMaster::GetBattleTexturePath(_selectId), kMatSlide,
                  Bind(&MatSelectSceneMainUIManager::DestroyMoveMat));
}

void MatSelectSceneMainUIManager::DestroyMoveMat() {
    _nextView.GetComponent<TextureWidget>()->SetMainTexture(nullptr);
    _moveFlg = false;
}

void MatSelectSceneMainUIManager::CreateSelectFrame() {
    if (!_selectFrame) _selectFrame = CreateBlinkingFrame(GetChildren("MatBase"));
}

void MatSelectSceneMainUIManager::SetSelectFramePos(const Vec3& position) {
    if (_selectFrame) _selectFrame.SetLocalPosition(position);
}

void MatSelectSceneMainUIManager::ReplaceMatName() {
    ReplaceTextString("MatNameBase/Label", RewardUtils::GetRewardName(kMat, _selectId));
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
