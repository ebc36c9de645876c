/*
 * Shows detail windows beside a card and tells which keyword in them is pressed.
 * EffectDetailUIManager keeps one current card at most, while the list of windows lives in that
 * card's detail, so replacing or removing the card destroys them. OpenEffectDetail adds a window
 * below the last one, or refills the last one when the stack cannot grow. Each window tracks its
 * own touch: a press sets _isTouch and looks up the word in the rectangles that MarkKeywords
 * stored for the text on show.
 */
#include "battle/ui/effect_detail_ui.h"

#include "battle/ui/field_card_detail.h"
#include "engine/draw/text_layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_events.h"
#include "framework/framework.h"
#include "framework/widget/widget_touch.h"
#include "fx/model/word_boxes.h"

namespace veltrune {
namespace {

constexpr char kFrameName[] = "Frame";
constexpr char kEquipIconName[] = "Frame/EquipIcon";
constexpr char kTitleLabelName[] = "Frame/Title";
constexpr char kScrollViewName[] = "Frame/ScrollView";
constexpr char kDetailLabelName[] = "Frame/ScrollView/Detail";
constexpr char kTemplateFolder[] = "UI/Scenes/BattleScene/";
constexpr float kUsualTitleLabelPos = 0;
// Local x of the title when the equipment icon is shown, against 0 without it.
constexpr float kEquipTitleLabelPos = 50;
constexpr float kGapToCard = 5;
constexpr float kWindowOverlap = 10;
/// The keywords' touch areas follow the text's own line breaks, so the label must not add any.
constexpr int kLineLength = 13;

}  // namespace

Ref<EffectDetailUI> EffectDetailUI::Create(const EffectDetailModel& model, Type type) {
    const char* name = type == Type::Large ? "EffectDetailUILarge" : "EffectDetailUI";
    const auto window = WidgetManager::CreateTemplate<EffectDetailUI>(std::string(kTemplateFolder) + name);
    // Both templates end up with the same object name, whatever the size.
    window->GetObject().SetName("EffectDetail");
    window->_type = type;
    // A press on any part counts, or the scene would take it for a touch beside the card and close it.
    for (const auto& part : window->GetObject().GetComponentsInChildren<BoxCollider>(Include::kInactiveToo))
        window->ListenTo(part->GetObject());
    window->SetDetails(model);
    return window;
}

void EffectDetailUI::ListenTo(Object& part) {
    const Ref<WidgetTouch> touch = part.AddComponent<WidgetTouch>();
    // Whether a part belongs to the text is settled once, here. A press on any other part clears
    // the word left by an earlier press.
    touch->SetOnPressEvent(Bind([this, isText = part.IsUnder(*GetChildren(kScrollViewName))] {
        _isTouch = true;
        _touchWord = isText ? WordUnderTouch() : "";
    }));
    // Only the touch flag is reset; _touchWord keeps its value after the release.
    touch->SetOnReleaseEvent(Bind([this] { _isTouch = false; }));
}

std::string EffectDetailUI::WordUnderTouch() const {
    // Converted into the label's own space, which the word rectangles use as well, so they still
    // match after the text has been scrolled.
    const Vec2 point = UiEvents::ScreenToLocal(*GetChildren(kDetailLabelName), TouchUtils::GetTouchPosition());
    const auto hit = std::ranges::find_if(_wordCheck, [&](const WordRect& each) { return each._rect.Contains(point); });
    return hit == _wordCheck.end() ? "" : hit->_word;
}

void EffectDetailUI::SetDetails(const EffectDetailModel& model) {
    _isEquip = model.IsEquip();
    GetChildren(kEquipIconName).SetActive(_isEquip);
    // Set in both cases, because a refilled window may have shown the other kind before.
    GetChildren(kTitleLabelName).SetLocalPositionX(_isEquip ? kEquipTitleLabelPos : kUsualTitleLabelPos);
    ReplaceTextString(kTitleLabelName, model.GetTitle());
    ReplaceTextString(kDetailLabelName, BreakIntoColumns(model.GetDetail(), kLineLength));
    // Needs the label's new text in place, since the boxes are worked out from it and from its
    // printed area.
    MarkKeywords(model.GetTerminology());
    GetChildren<ScrollView>(kScrollViewName)->ResetPosition();
}

void EffectDetailUI::MarkKeywords(const std::vector<std::string>& keywords) {
    const Ref<Label> label = GetChildren<Label>(kDetailLabelName);
    // The previous text's marks and rectangles both have to go, or its words would still show and
    // react in a refilled window.
    label->GetObject().DestroyChildren();
    _wordCheck.clear();
    for (const std::string& word : keywords) {
        // A word can have several boxes; each becomes a rectangle and a mark of its own.
        for (const Rect& box : FindWordBoxes(label->Text(), word, label->PrintedRect())) {
            _wordCheck.push_back({word, box});
            const SceneObject mark =
                WidgetManager::CreateTemplate(std::string(kTemplateFolder) + "KeywordMark", label->GetObject());
            // The label's layer may have been changed by SetLayerAllWindows, and a new mark has to
            // follow it.
            mark->SetLayer(label->GetObject().GetLayer());
            mark.SetLocalPosition(box.Center());
            mark.GetComponent<Widget>()->SetSize({box.width, box.height});
        }
    }
}

Vec2 EffectDetailUI::GetSize() const { return GetChildren(kFrameName).GetSize(); }

void EffectDetailUIManager::SetCardDetail(FieldCardDetail& detail) {
    // Setting the same card again also lands here, so its open windows are closed first.
    if (_cardDetail) RemoveCardDetail(*_cardDetail);
    _cardDetail = detail;
}

void EffectDetailUIManager::RemoveCardDetail(FieldCardDetail& detail) {
    // The exchange empties the card's list before the windows are destroyed, so it keeps no
    // references to them.
    for (const Ref<EffectDetailUI>& window : std::exchange(detail.GetEffectDetails(), {})) {
        if (window) window->DestroySceneObject();
    }
    // Removing some other card leaves the current one in place.
    if (IsThisCardDetail(detail)) _cardDetail = nullptr;
}

bool EffectDetailUIManager::IsThisCardDetail(const FieldCardDetail& detail) const { return _cardDetail == &detail; }

void EffectDetailUIManager::OpenEffectDetail(const EffectDetailModel& model) {
    if (!_cardDetail) return;
    std::vector<Ref<EffectDetailUI>>& windows = _cardDetail->GetEffectDetails();
    const Ref<EffectDetailUI> last = windows.empty() ? nullptr : windows.back();
    // A full stack or a large last window is not extended: the last window takes the new content
    // and keeps its size.
    if (last && (windows.size() >= kEffectWindowMax || last->IsLarge())) return last->SetDetails(model);

    // A large window is as high as two small ones.
    const bool isLarge = model.IsTerminology() && windows.size() + 2 <= kEffectWindowMax;
    const auto window =
        EffectDetailUI::Create(model, isLarge ? EffectDetailUI::Type::Large : EffectDetailUI::Type::Small);
    windows.push_back(window);
    if (!last) return PlaceBesideCard(*window);
    // Distance between the two centres: heights of 200 and 100 give 150 - 10 = 140, so the edges
    // overlap by 10.
    const float drop = (last->GetSize().y + window->GetSize().y) / 2 - kWindowOverlap;
    window->SetLocalPosition(last->GetLocalPosition() - Vec3(0, drop, 0));
}

void EffectDetailUIManager::PlaceBesideCard(EffectDetailUI& window) const {
    const Object& face = *_cardDetail->GetChildren("Controller");
    // Half the collider's width and depth lead to one corner of the card's flat face.
    const Vec3 extent = face.GetComponent<BoxCollider>()->Size() * Vec3(0.5f, 0, 0.5f);
    const Vec2 center = WidgetUtils::mainCameraToUICameraScreenPoint(_cardDetail->GetPosition());
    const Vec2 corner = WidgetUtils::mainCameraToUICameraScreenPoint(face.TransformPoint(extent));
    // The absolute value keeps the half size positive whichever way the card is turned on screen.
    const Vec2 halfCard = glm::abs(corner - center);
    const Vec2 halfWindow = window.GetSize() / 2.0f;
    // The window goes toward the middle of the screen, with its top level with the card's. For a
    // centre of (200, 0), a half card of (60, 80) and a half window of (150, 100), it lands at x
    // 200 - 215 = -15 and y 80 - 100 = -20, which leaves a gap of 5 to the card.
    const float side = center.x > 0 ? -1 : 1;
    window.SetLocalPosition(center + Vec2(side * (halfCard.x + halfWindow.x + kGapToCard), halfCard.y - halfWindow.y));
}

Ref<EffectDetailUI> EffectDetailUIManager::IsTouchEffectDetail() const {
    if (!_cardDetail) return nullptr;
    for (const Ref<EffectDetailUI>& window : _cardDetail->GetEffectDetails()) {
        if (window->IsTouch()) return window;
    }
    return nullptr;
}

// Covers only the windows open at the time of the call.
void EffectDetailUIManager::SetLayerAllWindows(LayerKind layer) const {
    if (!_cardDetail) return;
    for (const Ref<EffectDetailUI>& window : _cardDetail->GetEffectDetails()) window->SetLayerAllChildren(layer);
}

VELTRUNE_COMPONENT(EffectDetailUI);

}  // namespace veltrune
