/*
 * Lets the player choose the sleeve or mat that a deck wears. One shared view does the paging, the
 * selection and the sliding preview, while a CosmeticKind table gives it the template, the child
 * names and pointers to the sleeve or mat view's own steps. Init lists the owned goods and shows
 * what the deck wears now; a tap then changes preview and name, and the agree button opens a popup
 * that sends the choice. While a picture slides, _moveFlg holds back further selections.
 */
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
// The mat scene takes its frame from this template as well.
constexpr char kSelectFrame[] = "UI/Scenes/SleeveSelectScene/SelectFrame";

// For callers that need the deck to exist; the preview steps use TryGetValue instead and allow for
// none.
std::shared_ptr<UserDeckValue> Deck(uint32_t deckUid) { return UserDeck::Instance().GetValueFromPrimaryKey(deckUid); }

void Leave(uint32_t deckUid) { DeckMainSceneManager::ReplaceScene(DeckMainSceneManager::BookKind::kDeckMenu, deckUid); }

/// The large picture: a sleeve's card back, or a whole mat.
std::string PreviewTexture(RewardCategory category, uint32_t id) { return CosmeticTexture(category, id); }

// Rounds up, so 9 goods at 4 a page make 3 pages; an integer division would lose the last, short
// page. No goods make 0 pages, which TurnPage tests for.
int PageCount(size_t count, int perPage) { return static_cast<int>(std::ceil(static_cast<double>(count) / perPage)); }

/// Past the last page comes the first, and before the first the last.
int StepPage(int page, int step, int pageMax) {
    // With three pages, a step on from page 2 gives 3 and wraps to 0, and a step back from page 0
    // gives -1 and wraps to 2. With no pages a step back would return -1, so the caller must rule
    // that out first.
    page += step;
    if (page >= pageMax) return 0;
    return page < 0 ? pageMax - 1 : page;
}

// Slot 0 stands at x -300 and slot 3 at x 300, so a row of four is centred.
Vec3 IconPosition(int k) { return {kFirstIconX + kIconPitch * static_cast<float>(k), kIconY, 0}; }

/// Blinks in front of the row of icons.
SceneObject CreateBlinkingFrame(const SceneObject& row) {
    const SceneObject frame = WidgetManager::CreateTemplate(kSelectFrame, row);
    const Ref<Widget> rowWidget = row.GetComponent<Widget>();
    // One above the row's own depth, or 1 if the row has no widget.
    frame.GetComponent<Widget>()->SetDepth((rowWidget ? rowWidget->Depth() : 0) + 1);
    const auto blink = TweenAlpha::Begin(*frame, kFrameBlinkDelay, 0, 1);
    blink->SetDelay(kFrameBlinkDelay);
    // Ping-pong takes the alpha up and down again and again, so the blinking lasts as long as the
    // frame.
    blink->SetStyle(UiTween::Style::kPingPong);
    return frame;
}

/// The picture shown so far leaves `slide` world units to the left, unless one is still leaving; the new one comes
/// in from as far to the right of its place.
void ChangePicture(const WidgetBase& view, const SceneObject& shown, const SceneObject& leaving,
                   const std::string& before, const std::string& after, float slide, Action gone) {
    const TweenOptions move{.time = kSlideDuration, .ease = Ease::kInOutQuad};
    // A texture on the leaving widget means that a slide is still under way; DestroyMoveCard
    // clears it when the slide ends. In that case the new slide's callback is dropped, and the
    // running one reports the end.
    if (!leaving.GetComponent<TextureWidget>()->MainTexture()) {
        // The leaving widget first takes over the place and picture of the shown one, which frees
        // the shown one for the new picture.
        leaving.SetLocalPosition(shown.GetLocalPosition());
        view.ReplaceTexture(leaving, before);
        TweenOptions away = move;
        away.onComplete = std::move(gone);
        Tween::MoveTo(*leaving, leaving.GetPosition() - Vec3(slide, 0, 0), away);
    }
    view.ReplaceTexture(shown, after);
    // Read before the shift below, because y and z of the resting place are needed for the target.
    const Vec3 place = shown.GetPosition();
    shown.SetPosition(place + Vec3(slide, 0, 0));
    // The slide ends at world x 0, whatever x the picture had before, so its place must be centred
    // there. With a slide of 1.5 the new mat runs from 1.5 to 0 while the old one runs from 0 to
    // -1.5.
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
    static Ref<Icon> Make(const char* templateName, const std::string& texture, Ref<Object> parent) {
        const auto icon = WidgetManager::CreateTemplate<Icon>(templateName, parent);
        // Sleeve and mat icon templates both need a child of this name.
        icon->ReplaceTexture("Picture", texture);
        return icon;
    }

private:
    // Made on first use and then kept, so that press and swipe handlers end up on one touch
    // component.
    WidgetTouch& Touch() {
        if (!_touch) _touch = GetSceneObject().AddComponent<WidgetTouch>();
        return *_touch;
    }

    Ref<WidgetTouch> _touch;
};

class SleeveSelectIcon : public CosmeticSelectIcon {
public:
    static Ref<SleeveSelectIcon> Create(uint32_t sleeveId, Ref<Object> parent) {
        return Make<SleeveSelectIcon>("UI/Scenes/SleeveSelectScene/SleeveSelectIcon",
                                      SleeveMaster::GetUITextureName(sleeveId), parent);
    }
};

class MatSelectIcon : public CosmeticSelectIcon {
public:
    static Ref<MatSelectIcon> Create(uint32_t matId, Ref<Object> parent) {
        return Make<MatSelectIcon>("UI/Scenes/MatSelectScene/MatSelectIcon", MatMaster::GetUITextureName(matId),
                                   parent);
    }
};

/// Says that the deck wears its new sleeve or mat.
class CosmeticSelectEndPopup : public PopupBase {
protected:
    template <class Popup>
    static void Make(const char* templateName) {
        // The popup is opened here and nothing is returned, so Create can serve directly as a
        // close-end action.
        const auto popup = WidgetManager::CreateTemplate<Popup>(templateName);
        popup->SetLocalPosition(0, 0, -2);
        popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
        popup->SetCloseButton("Popup/AgreeButton");
        popup->Open();
    }
};

class SleeveSelectEndPopup : public CosmeticSelectEndPopup {
public:
    static void Create() { Make<SleeveSelectEndPopup>("UI/Scenes/SleeveSelectScene/SleeveSelectEndPopup"); }
};

class MatSelectEndPopup : public CosmeticSelectEndPopup {
public:
    static void Create() { Make<MatSelectEndPopup>("UI/Scenes/MatSelectScene/MatSelectEndPopup"); }
};

/// Asks before the deck gets its sleeve or mat, and sends the choice.
class CosmeticSelectConfPopup : public PopupBase {
protected:
    /// `picture` is the child that shows the choice.
    template <class Popup>
    static void Make(const char* templateName, const char* picture, RewardCategory category, uint32_t id,
                     uint32_t deckUid) {
        const auto popup = WidgetManager::CreateTemplate<Popup>(templateName);
        popup->_category = category;
        popup->_id = id;
        popup->_deckUid = deckUid;
        popup->SetLocalPosition(0, 0, -2);
        popup->ReplaceTexture(picture, PreviewTexture(category, id));
        popup->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
        popup->SetCloseButton("Popup/CancelButton");
        popup->SetButtonMotionAndCallback("Popup/AgreeButton", popup->Bind(&CosmeticSelectConfPopup::Send), false);
        // Opened here as well, once the choice, the picture and both buttons are in place.
        popup->Open();
    }

private:
    void Send() {
        // The flag is not cleared again, so one popup sends at most one request; another choice
        // takes a new popup.
        if (std::exchange(_isSent, true)) return;
        const bool isSleeve = _category == kSleeve;
        // The popup answers the back key before the scene does, so it refuses the key itself meanwhile.
        SetBackKeyCallback([isSleeve] {
            if (isSleeve) SceneBase::GetInstance()->CreateSystemWindow();
        });
        // Until the reply arrives, a tap on the mask must not close the popup, because the reply
        // handler still has to undo the lock and set the end popup.
        SetOnClickMaskCallback([] {});
        if (isSleeve) {
            // The two scenes are held in different ways: the sleeve scene switches off its back
            // key, the mat scene goes through SetIsTouchActive. The reply handler has to undo the
            // same one.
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
            // The end popup is made when this one has finished closing, so the two do not overlap.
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
    static void Create(uint32_t sleeveId, uint32_t deckUid) {
        Make<SleeveSelectConfPopup>("UI/Scenes/SleeveSelectScene/SleeveSelectConfPopup", "Popup/Sleeve", kSleeve,
                                    sleeveId, deckUid);
    }
};

class MatSelectConfPopup : public CosmeticSelectConfPopup {
public:
    static void Create(uint32_t matId, uint32_t deckUid) {
        Make<MatSelectConfPopup>("UI/Scenes/MatSelectScene/MatSelectConfPopup", "Popup/Mat", kMat, matId, deckUid);
    }
};

namespace {

/// What tells the sleeve scene from the mat scene.
struct CosmeticKind {
    /// The view's template.
    const char* view;
    // Its children: the picture of the selection, the one that slides out, the row of icons, and the name.
    const char* nowView;
    const char* nextView;
    const char* list;
    const char* nameLabel;
    /// How far, in world units, the picture slides on a change.
    float slide;
    // Plain function pointers: the lambdas and static functions put here capture nothing, so the
    // tables hold no state of a view.
    Ref<CosmeticSelectIcon> (*createIcon)(uint32_t id, Ref<Object> parent);
    void (*confirm)(uint32_t id, uint32_t deckUid);
    // The view's own steps
    CosmeticSelectView::Step setList;
    CosmeticSelectView::Step createList;
    CosmeticSelectView::Step createPreview;
    CosmeticSelectView::Step replaceName;
};

template <class View>
constexpr CosmeticSelectView::Step StepOf(void (View::*step)()) {
    // The cast from a derived member pointer to the base's is allowed, but calling the result is
    // defined only on an object of that derived class. A view's category must therefore match its
    // own class, or Run would call a step of the other view.
    return static_cast<CosmeticSelectView::Step>(step);
}

using SleeveView = SleeveSelectSceneMainUIManager;
using MatView = MatSelectSceneMainUIManager;

const CosmeticKind kSleeveKind{
    .view = "UI/Scenes/SleeveSelectScene/SleeveSelectScene",
    .nowView = "BG2/SleeveBase/Sleeve1",
    .nextView = "BG2/SleeveBase/Sleeve2",
    .list = "SleeveBase",
    .nameLabel = "SleeveNameBase/Label",
    .slide = kSleeveSlide,
    .createIcon = [](uint32_t id, Ref<Object> parent) -> Ref<CosmeticSelectIcon> {
        return SleeveSelectIcon::Create(id, std::move(parent));
    },
    .confirm = SleeveSelectConfPopup::Create,
    .setList = StepOf(&SleeveView::SetSleeveList),
    .createList = StepOf(&SleeveView::CreateSleeveList),
    .createPreview = StepOf(&SleeveView::CreateSelectSleeveCard),
    .replaceName = StepOf(&SleeveView::ReplaceSleeveName),
};

const CosmeticKind kMatKind{
    .view = "UI/Scenes/MatSelectScene/MatSelectScene",
    .nowView = "BG2/MatBase/Mat1",
    .nextView = "BG2/MatBase/Mat2",
    .list = "MatBase",
    .nameLabel = "MatNameBase/Label",
    .slide = kMatSlide,
    .createIcon = [](uint32_t id, Ref<Object> parent) -> Ref<CosmeticSelectIcon> {
        return MatSelectIcon::Create(id, std::move(parent));
    },
    .confirm = MatSelectConfPopup::Create,
    .setList = StepOf(&MatView::SetMatList),
    .createList = StepOf(&MatView::CreateMatList),
    .createPreview = StepOf(&MatView::CreateSelectMat),
    .replaceName = StepOf(&MatView::ReplaceMatName),
};

// Anything but kSleeve gets the mat kind.
const CosmeticKind& KindOf(RewardCategory category) { return category == kSleeve ? kSleeveKind : kMatKind; }

/// The ids of the owned rows, in their order.
template <class Row, class Column>
std::vector<uint32_t> IdsOf(const std::vector<std::shared_ptr<Row>>& rows, uint32_t Column::* id) {
    // The column is passed as a member pointer, so one function reads both the sleeve rows and the
    // mat rows.
    std::vector<uint32_t> ids;
    ids.reserve(rows.size());
    for (const auto& row : rows) ids.push_back((*row).*id);
    return ids;
}

}  // namespace

// The shared body

bool CosmeticSelectView::Init() {
    if (!SceneMainUIBase::Init()) return false;
    const CosmeticKind& kind = KindOf(_category);
    // The order of these steps matters. The list step supplies the rows and page count for
    // createList, the two picture children must be found before createPreview, and createPreview
    // settles the selection that replaceName and the frame in createList depend on.
    Run(kind.setList);
    // The local is const and still assigned through, so its members refer to the view's own
    // fields: a write here changes the view, not a copy.
    const SelectionState state = State();
    state.nowView = GetChildren(kind.nowView);
    state.nextView = GetChildren(kind.nextView);
    Run(kind.createPreview);
    Run(kind.replaceName);
    Run(kind.createList);
    SetButtonMotionAndCallback("RightButton", Bind(&CosmeticSelectView::TurnPage, 1));
    SetButtonMotionAndCallback("LeftButton", Bind(&CosmeticSelectView::TurnPage, -1));
    // Kind and selection are read at the press, so the popup gets whatever is selected at that
    // moment.
    SetButtonMotionAndCallback("AgreeButton", Bind([this] { KindOf(_category).confirm(State().selectId, _deckUid); }));
    SetButtonMotionAndCallback("BackButton", Bind([this] { Leave(_deckUid); }), SoundEffectDefine::kNegativeTouch);
    const Ref<WidgetTouch> swipe = GetChildren(kind.list).AddComponent<WidgetTouch>();
    swipe->SetSwipeLeftEvent(Bind(&CosmeticSelectView::TurnPage, 1));
    swipe->SetSwipeRightEvent(Bind(&CosmeticSelectView::TurnPage, -1));
    return true;
}

void CosmeticSelectView::CreateList(const std::vector<uint32_t>& ownedIds, int perPage) {
    const CosmeticKind& kind = KindOf(_category);
    const SceneObject row = GetChildren(kind.list);
    DestroyChildren(row);
    // The frame is a child of the row and has gone with the icons. Without clearing the handle,
    // CreateSelectFrame would take it for a living frame and make no new one.
    _selectFrame = {};
    const int start = _nowPage * perPage;
    const uint32_t selectId = State().selectId;
    // Stays empty when the selection lies on another page; the row then gets no frame.
    std::optional<Vec3> chosen;
    // The last page may be short: with 9 goods at 4 a page, page 2 starts at 8, and min(4, 9 - 8)
    // gives one icon. An empty list gives none.
    for (int k = 0; k < std::min(perPage, static_cast<int>(ownedIds.size()) - start); ++k) {
        const uint32_t id = ownedIds[start + k];
        const auto icon = kind.createIcon(id, row);
        icon->SetLocalPosition(IconPosition(k));
        icon->SetOnPress(Bind(&CosmeticSelectView::Select, id, icon->GetSceneObject()));
        // The icons have touch components of their own, so they carry the same swipes as the row
        // beneath them.
        icon->SetSwipeLeft(Bind(&CosmeticSelectView::TurnPage, 1));
        icon->SetSwipeRight(Bind(&CosmeticSelectView::TurnPage, -1));
        if (id == selectId) chosen = IconPosition(k);
    }
    // Made last, the frame lies over the icons.
    if (!chosen) return;
    CreateSelectFrame();
    SetSelectFramePos(*chosen);
}

void CosmeticSelectView::TurnPage(int step) {
    // Without goods there are no pages, and StepPage would hand back -1 on a step to the left.
    if (_pageMax == 0) return;
    _nowPage = StepPage(_nowPage, step, _pageMax);
    // Turning the page rebuilds just the row; selection, preview and name stay as they are.
    Run(KindOf(_category).createList);
}

void CosmeticSelectView::Select(uint32_t id, const SceneObject& icon) {
    const SelectionState state = State();
    // A tap on the current choice changes nothing, and one during a slide is dropped, not kept for
    // later.
    if (id == state.selectId || _moveFlg) return;
    const CosmeticKind& kind = KindOf(_category);
    // Moves the old id to beforeSelectId and the new one to selectId. Both must be set before
    // createPreview, which takes the outgoing picture from the first and the incoming one from the
    // second.
    state.beforeSelectId = std::exchange(state.selectId, id);
    Run(kind.createPreview);
    // There may be no frame yet, because the earlier selection can lie on another page.
    CreateSelectFrame();
    SetSelectFramePos(icon.GetLocalPosition());
    // The text changes when the old name has faded out, and the new name then fades in. The kind
    // is one of the two constant tables, so holding it by reference until then is sound.
    FadeOut(kind.nameLabel, kNameFadeDuration, Bind([this, &kind] {
                Run(kind.replaceName);
                FadeIn(kind.nameLabel, kNameFadeDuration);
            }));
    // DestroyMoveCard clears this when the outgoing picture has left.
    _moveFlg = true;
}

// An empty texture marks the first showing, so the template's picture must start out empty.
// Otherwise Init would begin with a slide and would not look up what the deck wears.
bool CosmeticSelectView::HasPreview() {
    return State().nowView.GetComponent<TextureWidget>()->MainTexture() != nullptr;
}

void CosmeticSelectView::ShowPreview(uint32_t id) {
    const SelectionState state = State();
    // The first showing also sets the selection, so that the name and the frame follow what the
    // deck wears.
    state.selectId = id;
    ReplaceTexture(state.nowView, PreviewTexture(_category, id));
    state.nowView.SetLocalPosition(0, kPreviewY);
}

void CosmeticSelectView::ChangePreview() {
    const SelectionState state = State();
    ChangePicture(*this, state.nowView, state.nextView, PreviewTexture(_category, state.beforeSelectId),
                  PreviewTexture(_category, state.selectId), KindOf(_category).slide,
                  Bind(&CosmeticSelectView::DestroyMoveCard));
}

void CosmeticSelectView::DestroyMoveCard() {
    // The empty texture tells ChangePicture that the widget is free for the next slide; only then
    // does the flag let the player select again.
    State().nextView.GetComponent<TextureWidget>()->SetMainTexture(nullptr);
    _moveFlg = false;
}

void CosmeticSelectView::CreateSelectFrame() {
    // Kept until the row is rebuilt; later selections on the same page just move it.
    if (!_selectFrame) _selectFrame = CreateBlinkingFrame(GetChildren(KindOf(_category).list));
}

void CosmeticSelectView::SetSelectFramePos(const Vec3& position) {
    if (_selectFrame) _selectFrame.SetLocalPosition(position);
}

void CosmeticSelectView::ReplaceName(const std::string& name) { ReplaceTextString(KindOf(_category).nameLabel, name); }

// The sleeve view's steps

void SleeveSelectSceneMainUIManager::SetSleeveList() {
    _mySleeveList.clear();
    // Walks the master rows in their sorted order and keeps the owned ones, so the icons follow
    // the master's order and not that of the user's table.
    for (const auto& row : SleeveMaster::Instance().GetSortAscList()) {
        if (auto owned = UserSleeve::Instance().TryGetValue(row->_sleeveId)) _mySleeveList.push_back(std::move(owned));
    }
    // The page size must be the one given to CreateList, or the page count and the icons shown
    // would disagree.
    _pageMax = PageCount(_mySleeveList.size(), kSleeveListMax);
}

void SleeveSelectSceneMainUIManager::CreateSleeveList() {
    CreateList(IdsOf(_mySleeveList, &UserSleeveValue::_sleeveId), kSleeveListMax);
}

void SleeveSelectSceneMainUIManager::CreateSelectSleeveCard() {
    // This step runs at Init and again at each selection; the picture already shown tells the two
    // apart.
    if (HasPreview()) {
        ChangePreview();
        return;
    }
    // Shown without a deck, as in the template viewer, the view wears the default.
    const auto deck = UserDeck::Instance().TryGetValue(_deckUid);
    ShowPreview(deck ? deck->_sleeveId : SettingDefault::kDeckSleeve);
}

void SleeveSelectSceneMainUIManager::ReplaceSleeveName() {
    ReplaceName(RewardUtils::GetRewardName(kSleeve, _sleeveId));
}

// The mat view's steps

void MatSelectSceneMainUIManager::SetMatList() {
    _matList.clear();
    // The same walk as for the sleeves, with the mat page size that CreateMatList uses too.
    for (const auto& row : MatMaster::Instance().GetSortAscList()) {
        if (auto owned = UserMat::Instance().TryGetValue(row->_matId)) _matList.push_back(std::move(owned));
    }
    _pageMax = PageCount(_matList.size(), kListMax);
}

void MatSelectSceneMainUIManager::CreateMatList() { CreateList(IdsOf(_matList, &UserMatValue::_matId), kListMax); }

void MatSelectSceneMainUIManager::CreateSelectMat() {
    if (HasPreview()) {
        ChangePreview();
        return;
    }
    const auto deck = UserDeck::Instance().TryGetValue(_deckUid);
    const uint32_t matId = deck ? deck->_matId : 0;
    // An id of 0, whether from a missing deck or from the deck's own row, shows the default mat.
    ShowPreview(matId == 0 ? SettingDefault::kDeckMat : matId);
}

void MatSelectSceneMainUIManager::ReplaceMatName() { ReplaceName(RewardUtils::GetRewardName(kMat, _selectId)); }

// The scenes

template <class Self>
void CosmeticSelectScene<Self>::CreateSceneLayout() {
    // The view class and the template path both come from Self, and they must belong together: the
    // kind's steps may be run only on the view class they were taken from.
    const auto view = WidgetManager::CreateTemplate<typename Self::View>(KindOf(Self::kCategory).view);
    // The uid has to be set by the time Init runs, because the first preview looks up the deck
    // through it.
    view->SetDeckUid(_deckUid);
    Header::Create(2);
    Footer::Create(FooterKind::kNone, 2);
}

template <class Self>
void CosmeticSelectScene<Self>::LeaveByBackKey() {
    // The same way out as the back button: to the deck's menu, without sending the selection.
    Leave(_deckUid);
}

// The member functions above are defined in this source file, so both scenes are instantiated here
// for other files to link against.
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
