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

namespace {

/// What tells the sleeve scene from the mat scene.
struct CosmeticKind {
    /// How far, in world units, the picture slides on a change.
    float slide;
    /// The ids of the master table, in its order.
    std::vector<uint32_t> (*masterIds)();
    /// What the deck wears; without a deck, as in the template viewer, the default.
    uint32_t (*worn)(uint32_t deckUid);
    Ref<CosmeticSelectIcon> (*createIcon)(uint32_t id, Ref<Object> parent);
    void (*confirm)(uint32_t id, uint32_t deckUid);
};

const CosmeticKind kSleeveKind{
    .slide = kSleeveSlide,
    .masterIds =
        [] {
            std::vector<uint32_t> ids;
            for (const auto& row : SleeveMaster::Instance().GetSortAscList()) ids.push_back(row->_sleeveId);
            return ids;
        },
    .worn =
        [](uint32_t deckUid) {
            const auto deck = UserDeck::Instance().TryGetValue(deckUid);
            return deck ? deck->_sleeveId : SettingDefault::kDeckSleeve;
        },
    .createIcon = [](uint32_t id, Ref<Object> parent) -> Ref<CosmeticSelectIcon> {
        return SleeveSelectIcon::Create(id, std::move(parent));
    },
    .confirm = SleeveSelectConfPopup::Create,
};

const CosmeticKind kMatKind{
    .slide = kMatSlide,
    .masterIds =
        [] {
            std::vector<uint32_t> ids;
            for (const auto& row : MatMaster::Instance().GetSortAscList()) ids.push_back(row->_matId);
            return ids;
        },
    .worn =
        [](uint32_t deckUid) {
            const auto deck = UserDeck::Instance().TryGetValue(deckUid);
            const uint32_t id = deck ? deck->_matId : 0;
            return id == 0 ? SettingDefault::kDeckMat : id;
        },
    .createIcon = [](uint32_t id, Ref<Object> parent) -> Ref<CosmeticSelectIcon> {
        return MatSelectIcon::Create(id, std::move(parent));
    },
    .confirm = MatSelectConfPopup::Create,
};

const CosmeticKind& KindOf(RewardCategory category) { return category == kSleeve ? kSleeveKind : kMatKind; }

}  // namespace

// The view

bool CosmeticSelectView::Init() {
    if (!SceneMainUIBase::Init()) return false;
    SetList();
    _preview = Part("BG2/{0}Base/{0}1");
    _leaving = Part("BG2/{0}Base/{0}2");
    CreatePreview();
    ReplaceName();
    CreateList();
    SetButtonMotionAndCallback("RightButton", Bind(&CosmeticSelectView::TurnPage, 1));
    SetButtonMotionAndCallback("LeftButton", Bind(&CosmeticSelectView::TurnPage, -1));
    SetButtonMotionAndCallback("AgreeButton", Bind([this] { KindOf(_category).confirm(_selectId, _deckUid); }));
    SetButtonMotionAndCallback("BackButton", Bind([this] { Leave(_deckUid); }), SoundEffectDefine::kNegativeTouch);
    const Ref<WidgetTouch> swipe = Part("{}Base").AddComponent<WidgetTouch>();
    swipe->SetSwipeLeftEvent(Bind(&CosmeticSelectView::TurnPage, 1));
    swipe->SetSwipeRightEvent(Bind(&CosmeticSelectView::TurnPage, -1));
    return true;
}

SceneObject CosmeticSelectView::Part(std::string_view pattern) const {
    return GetChildren(fmt::format(fmt::runtime(pattern), CosmeticWord(_category)));
}

void CosmeticSelectView::SetList() {
    _ownedIds.clear();
    for (const uint32_t id : KindOf(_category).masterIds()) {
        if (OwnsCosmetic(_category, id)) _ownedIds.push_back(id);
    }
    _pageMax = PageCount(_ownedIds.size(), kListMax);
}

void CosmeticSelectView::CreateList() {
    const SceneObject row = Part("{}Base");
    DestroyChildren(row);
    _selectFrame = {};
    const int start = _nowPage * kListMax;
    std::optional<Vec3> chosen;
    for (int k = 0; k < std::min(kListMax, static_cast<int>(_ownedIds.size()) - start); ++k) {
        const uint32_t id = _ownedIds[start + k];
        const auto icon = KindOf(_category).createIcon(id, row);
        icon->SetLocalPosition(IconPosition(k));
        icon->SetOnPress(Bind(&CosmeticSelectView::Select, id, icon->GetSceneObject()));
        icon->SetSwipeLeft(Bind(&CosmeticSelectView::TurnPage, 1));
        icon->SetSwipeRight(Bind(&CosmeticSelectView::TurnPage, -1));
        if (id == _selectId) chosen = IconPosition(k);
    }
    // Made last, the frame lies over the icons.
    if (!chosen) return;
    CreateSelectFrame();
    SetSelectFramePos(*chosen);
}

void CosmeticSelectView::TurnPage(int step) {
    if (_pageMax == 0) return;
    _nowPage = StepPage(_nowPage, step, _pageMax);
    CreateList();
}

void CosmeticSelectView::Select(uint32_t id, const SceneObject& icon) {
    if (id == _selectId || _moveFlg) return;
    _beforeSelectId = std::exchange(_selectId, id);
    CreatePreview();
    CreateSelectFrame();
    SetSelectFramePos(icon.GetLocalPosition());
    const std::string name = fmt::format("{}NameBase/Label", CosmeticWord(_category));
    FadeOut(name, kNameFadeDuration, Bind([this, name] {
                ReplaceName();
                FadeIn(name, kNameFadeDuration);
            }));
    _moveFlg = true;
}

void CosmeticSelectView::CreatePreview() {
    if (!_preview.GetComponent<TextureWidget>()->MainTexture()) {
        _selectId = KindOf(_category).worn(_deckUid);
        ReplaceTexture(_preview, PreviewTexture(_category, _selectId));
        _preview.SetLocalPosition(0, kPreviewY);
        return;
    }
    ChangePicture(*this, _preview, _leaving, PreviewTexture(_category, _beforeSelectId),
                  PreviewTexture(_category, _selectId), KindOf(_category).slide,
                  Bind(&CosmeticSelectView::DestroyLeavingPreview));
}

void CosmeticSelectView::DestroyLeavingPreview() {
    _leaving.GetComponent<TextureWidget>()->SetMainTexture(nullptr);
    _moveFlg = false;
}

void CosmeticSelectView::CreateSelectFrame() {
    if (!_selectFrame) _selectFrame = CreateBlinkingFrame(Part("{}Base"));
}

void CosmeticSelectView::SetSelectFramePos(const Vec3& position) {
    if (_selectFrame) _selectFrame.SetLocalPosition(position);
}

void CosmeticSelectView::ReplaceName() {
    ReplaceTextString(fmt::format("{}NameBase/Label", CosmeticWord(_category)),
                      RewardUtils::GetRewardName(_category, _selectId));
}

// The scenes

template <class Self>
void CosmeticSelectScene<Self>::CreateSceneLayout() {
    const auto view = WidgetManager::CreateTemplate<typename Self::View>(Folder(Self::kCategory) + Self::kSceneName);
    view->SetDeckUid(_deckUid);
    Header::Create(2);
    Footer::Create(FooterKind::kNone, 2);
}

template <class Self>
void CosmeticSelectScene<Self>::LeaveByBackKey() {
    Leave(_deckUid);
}

template class CosmeticSelectScene<SleeveSelectSceneManager>;
template class CosmeticSelectScene<MatSelectSceneManager>;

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
