/*
 * Offers up to two cards and passes the picked one to the event model. Proc creates the cards
 * hidden, and a particle event makes each one visible through Appear. The first to appear opens
 * the choice: a person then picks or cancels by touch, while a recorded choice is applied after a
 * delay. Select and Cancel both clear _selectEnabled, so one of them takes effect, once. Cancel
 * ends the event itself; after Select it stays open until CardMotion or EndSelectEvent is called.
 */
#include "battle/events/handlers/field_event_select.h"

#include "battle/events/handlers/handler_utils.h"
#include "battle/model/battle_manager.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/ui/select_card_main_ui.h"
#include "fx/particle/particle_manager.h"
#include "online/versus_manager.h"

namespace veltrune {
namespace {

using namespace HandlerUtils;

const FieldEventRegistration<FieldEventSelect> kSelect(FieldEventModel::Kind::kSelect);

constexpr size_t kMaxChoices = 2;
constexpr float kAutomaticChoiceDelay = 1;
constexpr float kShineDuration = 0.7f;
constexpr char kMarkerPath[] = "Controller/Choice";

/// The place of the right-hand option; the left-hand one mirrors it.
struct ChoiceLayout {
    Vec3 position;
    float scale;
};
const ChoiceLayout kMyLayout{{6, 10, -3.9f}, 1.63f};
const ChoiceLayout kEnemyLayout{{6, 10, 7.7f}, 1.5f};
const Vec3 kMarkerPosition(1.96f, 10.5f, 5.74f);
constexpr float kMarkerTurn = 150;

// Layer, sorting layer and order are set together. Within the shared sorting layer the order ranks
// the pieces: the option cards and their particles use 1, the markers 2 and the particle of the
// chosen card 0.
void RaiseAboveOverlay(BehaviourBase& object, int order) {
    object.SetLayerAllChildren(LayerKind::kDefault2);
    object.SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    object.SetSortingOrderAllChildren(order);
}

Ref<ParticleBase> CreateParticle(const std::string& name, const Vec3& position, int order) {
    const Ref<ParticleBase> particle = ParticleManager::Instance().CreateTemplate(name);
    particle->SetPosition(position);
    RaiseAboveOverlay(*particle, order);
    return particle;
}

// Position and turn are mirrored by the side: the left marker gets x -1.96 and -150 degrees, the
// right one 1.96 and 150. It hangs under the card's Controller child, where Select and Cancel look
// for it by kMarkerPath.
void AddMarker(const FieldCardController& card, float side) {
    const auto marker = CreateParticle("BattlePreparation/Choice", kMarkerPosition * Vec3(side, 1, 1), 2);
    marker->SetRotate(0, kMarkerTurn * side, 0);
    marker->SetStartRotation(kMarkerTurn * side);
    marker->SetParent(card.GetChildren("Controller"), false, true);
}

}  // namespace

bool FieldEventSelect::Proc(const FieldEventModel::Ptr& eventData) {
    std::vector<CardMasterValue::Ptr> rows;
    // Ids past the second are ignored. Each row is checked before a member is changed, so an
    // unknown id fails without disturbing the state.
    for (const uint32_t cardId : eventData->GetSelectCardIds() | std::views::take(kMaxChoices)) {
        rows.push_back(CardMaster::Instance().TryGetValue(cardId));
        if (!rows.back()) return false;
    }

    _model = eventData;
    _originalCard = eventData->GetOriginalCard();
    _selectCard.clear();
    _availableCard = eventData->GetAvailableCards();
    // One flag per option: a surplus is cut off and a missing one becomes false. Two options with
    // the single flag true give true and false, so the second is treated as unavailable.
    _availableCard.resize(rows.size());
    _status = Status::kIdle;
    _index = -1;
    _selectEnabled = true;
    TouchReset();

    if (IsSelectingProc()) {
        _mainUI = SelectCardMainUI::Create();
    } else {
        _originalCard->SetActive(false);
    }
    for (size_t i = 0; i < rows.size(); ++i) LayOutChoice(i, rows[i]);
    return !rows.empty();
}

bool FieldEventSelect::IsSelectingProc() const {
    const Ref<BattleSceneManager> scene = BattleSceneManager::Current();
    // A person chooses when the event is theirs, no resume is replaying events, and they are not
    // watching. Without a scene, no resume is assumed.
    return IsMyEvent() && !(scene && scene->ResumeEventing()) && !VersusManager::Instance().IsWatcher();
}

void FieldEventSelect::LayOutChoice(size_t position, const CardMasterValue::Ptr& row) {
    const PlayerCamp camp = _model->GetPlayerCamp();
    const ChoiceLayout& layout = IsMyEvent() ? kMyLayout : kEnemyLayout;
    const float side = position == 0 ? -1 : 1;
    // Multiplying by the side flips x alone: position 0 stands at x -6 and position 1 at x 6, with
    // the same height and depth.
    const auto particle = CreateParticle("Battle/Card/Choice", layout.position * Vec3(side, 1, 1), 1);
    particle->AddEventCallback("CardOn", DuringThisEvent([this, position] { Appear(position); }));

    const Card card = FieldCardController::Create(camp, row, PlayerOf(camp).GetSleeveId());
    // Cards are added in the order of their positions, so a position indexes both _selectCard and
    // _availableCard. Appear and the touch code rely on this.
    _selectCard.push_back(card);
    card->SetPosition(particle->GetPosition());
    card->SetLocalScale(layout.scale);
    card->SetRotate(0, 0, 180);
    IsMyEvent() ? card->ShowDetail() : card->HideDetail();
    // Sorting and greying reach only what is active, so the card is hidden last.
    RaiseAboveOverlay(*card, 1);
    if (IsMyEvent() && !_availableCard[position]) card->SetGrayScale(true);
    if (IsSelectingProc()) AddMarker(*card, side);
    card->SetActive(false);
}

void FieldEventSelect::Appear(size_t position) {
    // Select and Cancel empty _selectCard, so a particle event that arrives after the choice stops
    // here.
    if (position >= _selectCard.size()) return;
    // The exchange is true for the first card alone; the second finds kSelecting. This keeps the
    // recorded choice from being scheduled twice.
    const bool isFirst = std::exchange(_status, Status::kSelecting) == Status::kIdle;
    const Card card = _selectCard[position];
    card->SetActive(true);
    card->PlayAvailableUseParticle(FieldCardController::SelectParticleKind::kBattleChoice);
    if (IsSelectingProc() && _availableCard[position]) card->PlayChoiceParticle();
    for (const SupportMasterValue::Ptr& support : _originalCard->GetAddSupports()) card->AddSupport(support, -1, false);

    if (!isFirst || IsSelectingProc()) return;
    // The index may come from the peer.
    const int recorded = std::clamp<int>(_model->GetTargetSelectIndex(), 0, _selectCard.size() - 1);
    // The clamp keeps the recorded index within the options: with two of them, 5 becomes 1 and -1
    // becomes 0. The choice is made one second after the first card appears.
    card->DelayMethod(DuringThisEvent([this, recorded] { Select(recorded); }), kAutomaticChoiceDelay);
}

FieldEventSelect::Card FieldEventSelect::GetSelectCard(uint32_t cardId) const {
    const auto found = std::ranges::find_if(_selectCard, [=](Card card) { return card->GetCardId() == cardId; });
    return found == _selectCard.end() ? nullptr : *found;
}

// Touches

std::vector<FieldEventSelect::Card> FieldEventSelect::CardsAt(const Vec3& position) const {
    std::vector<Card> cards;
    // The ray goes straight down from the touch. A hit counts if the parent of the hit object is
    // one of the offered cards; a card hit more than once is listed more than once, which doesn't
    // matter to callers that take the first or test for presence.
    for (const RaycastHit& hit : RaycastAll({position, {0, -1, 0}})) {
        const Ref<Object> parent = hit.object->Parent();
        const Card card = parent ? parent->GetComponent<FieldCardController>() : nullptr;
        if (card && std::ranges::count(_selectCard, card) > 0) cards.push_back(card);
    }
    return cards;
}

void FieldEventSelect::OnTouchBegan(Vec3 position) {
    if (_status != Status::kSelecting) return;
    const std::vector<Card> touched = CardsAt(position);
    if (touched.empty()) return;
    _touchCard = touched.front();
    _index = static_cast<int>(std::ranges::find(_selectCard, _touchCard) - _selectCard.begin());
}

void FieldEventSelect::OnTouchMoved(Vec3) {
    // Any movement marks the touch as a drag, which on release neither picks nor cancels.
    if (_status == Status::kSelecting) _isMoved = true;
}

void FieldEventSelect::OnTouchEnded(Vec3 position) {
    if (_status != Status::kSelecting || !IsSelectingProc()) return;
    if (_isMoved) return TouchReset();
    // Releasing away from the card where the touch began cancels the choice, and so does a touch
    // that began on no card. Releasing on an unavailable card does neither.
    if (!_touchCard || std::ranges::count(CardsAt(position), _touchCard) == 0) {
        TouchReset();
        Cancel();
    } else if (_availableCard[_index]) {
        // Leaving kSelecting before the pick makes the touch handlers ignore whatever arrives from
        // now on.
        _status = Status::kSelected;
        Select(_touchCard);
    }
}

void FieldEventSelect::TouchReset() {
    _isMoved = false;
    _touchCard = nullptr;
}

// Choosing

void FieldEventSelect::Select(Card card) {
    const auto found = std::ranges::find(_selectCard, card);
    // This overload serves a person's pick and refuses when nobody is choosing here. The recorded
    // choice goes straight to the overload with the index.
    if (!IsSelectingProc() || found == _selectCard.end()) return;
    _index = static_cast<int>(found - _selectCard.begin());
    Select(_index);
}

void FieldEventSelect::Select(int index) {
    // The index is looked up while choosing is still allowed, so a bad one throws before anything
    // changes. A repeated call gets null here and returns on the next line.
    const Card chosen = _selectEnabled ? _selectCard.at(index) : nullptr;
    if (!std::exchange(_selectEnabled, false)) return;
    RemoveOverlay();
    _originalCard->SetActive(false);
    // The member is emptied before the loop, so later particle events find no cards. The chosen
    // card loses its particles but survives, because the callback receives it.
    for (const Card& card : std::exchange(_selectCard, {})) {
        if (const SceneObject marker = card->FindChild(kMarkerPath)) marker.DestroySceneObject();
        card->StopChoiceParticle();
        card->StopAvailableUseParticle();
        card->StopSelectParticle();
        if (card != chosen) card->DestroySceneObject();
    }
    // The copy holds the model during the callback, which may end this event or start another that
    // replaces _model.
    FieldEventModel::Ptr(_model)->CallbackCardSelect(chosen);
}

bool FieldEventSelect::Cancel() {
    RemoveOverlay();
    // Cards stay inactive until Appear, so an inactive one means the options are still coming. The
    // test below then stops before it touches _selectEnabled, and a later pick or cancel still
    // works.
    const bool isAppearing = std::ranges::any_of(_selectCard, [](Card card) { return !card->GetActive(); });
    if (isAppearing || !std::exchange(_selectEnabled, false)) return false;

    for (const Card& card : std::exchange(_selectCard, {})) {
        if (const auto marker = card->GetObject().Find<ParticleBase>(kMarkerPath)) marker->Stop();
        card->HideDetail();
        card->PlayBreak();
    }
    if (BattleManager::Instance().IsUser()) VersusManager::Instance().SendEndHandOperation();
    // The local keeps the model for CancelCallback, which runs after the event has ended.
    const FieldEventModel::Ptr event = _model;
    EndSelectEvent();
    event->CancelCallback();
    return true;
}

void FieldEventSelect::EndSelectEvent() {
    _status = Status::kIdle;
    EventEnd();
}

void FieldEventSelect::RemoveOverlay() {
    if (const auto overlay = std::exchange(_mainUI, nullptr)) overlay->DestroySceneObject();
}

// The motion

void FieldEventSelect::CardMotion(Card card, int fieldIndex, Action done) {
    LogChoice(*card);
    // The event is closed before done is called, so whatever done starts finds the selection idle.
    PlayChoiceMotion(card, fieldIndex, DuringThisEvent([this, done] {
                         EndSelectEvent();
                         Call(done);
                     }));
}

FieldEventSelect::CardMotionFunction FieldEventSelect::GetCardMotion() {
    return Bind([this](Card card, int fieldIndex, Action done) {
        // The card goes back to the default layer, which RaiseAboveOverlay had changed. The caller
        // has to end the event with EndSelectEvent, since this motion does not.
        card->SetLayerAllChildren(LayerKind::kDefault);
        PlayChoiceMotion(card, fieldIndex, std::move(done));
    });
}

void FieldEventSelect::LogChoice(const FieldCardController& chosen) {
    BattleLogStart(false, RouletteResult::kNone, false, true);
    BattleLogSetFrom(_originalCard->GetPlayerCamp(), _originalCard->GetCardId());
    BattleLogSetTo(_originalCard->GetPlayerCamp(), chosen.GetCardId());
}

void FieldEventSelect::PlayChoiceMotion(Card card, int fieldIndex, Action onArrival) {
    // The position is copied up front because the card is destroyed at CardOff, while ShineOn may
    // still need the place.
    const Vec3 position = card->GetPosition() + Vec3(0, 0.5f, 0);
    const auto particle = CreateParticle("Battle/Card/ChoiceSelect", position, 0);

    // A play that arrived as a record has left the hand already, and must not be counted twice.
    PlayerData& player = PlayerOf(_model->GetPlayerCamp());
    if (player.IsMine(_originalCard)) player.UseCard(_originalCard);
    player.HandAlign();

    particle->AddEventCallback("CardOff", [original = _originalCard, card] {
        if (original) original->DestroySceneObject();
        if (card) card->DestroySceneObject();
    });
    particle->AddEventCallback("ShineOn", [position, slot = SlotAt(fieldIndex), onArrival] {
        const auto shine = ParticleManager::Instance().CreateTemplate("Battle/EFfect/Sev/Shine", position);
        shine->SetAutoDestroy(false);
        // The flight lasts 0.7 seconds, as long as the delay below, so the shine is removed on
        // reaching the slot. Without a slot it stays in place, and onArrival still runs after the
        // same time.
        if (slot) shine->MoveTo(slot->GetPosition(), kShineDuration, Ease::kInBack);
        shine->DelayMethod(
            [shine, onArrival] {
                shine->DestroySceneObject();
                Call(onArrival);
            },
            kShineDuration);
    });
}

}  // namespace veltrune
