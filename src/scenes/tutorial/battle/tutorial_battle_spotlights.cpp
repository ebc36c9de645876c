/*
 * Stages the visual aids of the tutorial battle: it lifts cards, characters and board parts to a
 * second layer, enlarges cards, and shows praise, an "or" sign and a marking frame. Lifted cards
 * and characters are listed in _spotCard and _spotChara, and a removal acts on listed ones alone;
 * mats, score boards and decks just switch layer. Pickups and praise share one counter:
 * StartGuideEndCheckRoutine raises it and stores a callback, GuideEnd lowers it, and a routine
 * runs the stored callbacks at zero. Each start therefore needs one GuideEnd, even when nothing
 * could be shown. The hooks at the end wrap these steps for the script's lines.
 */
#include <algorithm>

#include "battle/model/field_character_controller.h"
#include "battle/model/field_controller.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/preparation_main_ui.h"
#include "data/master/card_master.h"
#include "engine/tween/tween.h"
#include "engine/ui/image_widgets.h"
#include "framework/framework.h"
#include "framework/widget/widget_utils.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"
#include "fx/model/fbx_deck_controller.h"
#include "scenes/tutorial/battle/tutorial_battle_scene_manager.h"
#include "scenes/tutorial/battle/tutorial_battle_script.h"
#include "scenes/tutorial/battle/tutorial_guides.h"
#include "sound/sound_manager.h"

namespace veltrune {

using namespace shorthands;

namespace {

using ParticleKind = FieldCardController::SelectParticleKind;

// Shared by the move, turn and scale of a pickup, so the end of the scale tween stands for the end
// of all three.
constexpr float kPickupDuration = 0.25f;
constexpr Vec3 kPickupPosition{0, 10, -10};
constexpr Vec3 kPickupScale{2.5f};
constexpr float kGoodDuration = 1;
constexpr int kGoodSortingOrder = 10;
constexpr float kGoodShift = 0.1f;
constexpr float kOrShift = 0.5f;
/// The text of the abilities on the back of a picked-up card.
constexpr Vec2 kCardDetailMarkPosition{0, -350};
constexpr Vec2 kCardDetailMarkSize{600, 190};
/// Between a card's turn to its back and the mark on its text.
constexpr float kMarkDelay = 0.2f;

// The parts of the board that a spotlight lifts as a whole.
constexpr std::string_view kMyMat[] = {"PlayerMat"};
constexpr std::string_view kEnemyMat[] = {"EnemyMat"};
/// The player's also shows the turns, on the turn button.
constexpr std::string_view kMyScoreBoard[] = {"SoulPlatePlayer", "FontPlayer", "NumberPlayer", "TurnEnd"};
constexpr std::string_view kEnemyScoreBoard[] = {"SoulPlateEnemy", "FontEnemy", "NumberEnemy"};

// Turns a card list of another container type into the vector that the spotlight overloads take.
template <class List>
std::vector<Ref<FieldCardController>> Cards(const List& list) {
    return {list.begin(), list.end()};
}

}  // namespace

// Spotlights

void TutorialBattleSceneManager::SpotLayer(SceneObject object, bool on) {
    if (!object) return;
    // Switching off sets two fixed layers and does not restore what the object had before, so it
    // suits objects that normally live on the card and character layer.
    object.SetLayerAllChildren(on ? LayerKind::kDefault2 : LayerKind::kDefault);
    object.SetSortingLayerAllChildren(on ? SortingLayerKind::kSecondUILayer : SortingLayerKind::kCardAndCharacterLayer);
}

// Lifts the card and records it for the later removal. The pruning comes before the null test, so
// a call without a card still tidies the list.
void TutorialBattleSceneManager::NavigationSpotOnCard(Ref<FieldCardController> card) {
    // Cards that were played or drawn away since are gone from the list too.
    std::erase_if(_spotCard, [](const Ref<FieldCardController>& spot) { return !spot; });
    if (!card) return;
    SpotLayer(card->GetSceneObject(), true);
    // A card is listed once however often it is lifted. Spots are not counted: after two lifts,
    // for instance as a hand card and as a drawn card, one removal puts it back.
    if (std::ranges::find(_spotCard, card) == _spotCard.end()) _spotCard.push_back(card);
}

void TutorialBattleSceneManager::NavigationSpotOnCard(const std::vector<Ref<FieldCardController>>& cards) {
    for (const auto& card : cards) NavigationSpotOnCard(card);
}

// Acts on listed cards only. A card that was never lifted, such as one drawn after the hand was
// lit, keeps its layers when the whole hand is passed in.
void TutorialBattleSceneManager::NavigationRemoveSpotOnCard(Ref<FieldCardController> card) {
    const auto found = std::ranges::find(_spotCard, card);
    if (!card || found == _spotCard.end()) return;
    SpotLayer(card->GetSceneObject(), false);
    _spotCard.erase(found);
}

void TutorialBattleSceneManager::NavigationRemoveSpotOnCard(const std::vector<Ref<FieldCardController>>& cards) {
    for (const auto& card : cards) NavigationRemoveSpotOnCard(card);
}

// Follows the same rules as the card version: prune dead entries, ignore null, list each character
// once.
void TutorialBattleSceneManager::NavigationSpotOnChara(Ref<FieldCharacterController> chara) {
    std::erase_if(_spotChara, [](const Ref<FieldCharacterController>& spot) { return !spot; });
    if (!chara) return;
    SpotLayer(chara->GetSceneObject(), true);
    if (std::ranges::find(_spotChara, chara) == _spotChara.end()) _spotChara.push_back(chara);
}

// Looks up who stands on the field at the time of the call. An unknown or empty field changes
// nothing.
void TutorialBattleSceneManager::NavigationSpotOnChara(int fieldIndex) {
    const auto field = Field::GetFieldControllerFromFieldIndex(fieldIndex);
    if (field && field->IsSummon()) NavigationSpotOnChara(field->GetFieldCharacter());
}

void TutorialBattleSceneManager::NavigationRemoveSpotOnChara(Ref<FieldCharacterController> chara) {
    const auto found = std::ranges::find(_spotChara, chara);
    if (!chara || found == _spotChara.end()) return;
    SpotLayer(chara->GetSceneObject(), false);
    _spotChara.erase(found);
}

// Resolves the index again instead of remembering the lifted character. If another one stands
// there by now, it is not in the list and stays as it is.
void TutorialBattleSceneManager::NavigationRemoveSpotOnChara(int fieldIndex) {
    const auto field = Field::GetFieldControllerFromFieldIndex(fieldIndex);
    if (field && field->IsSummon()) NavigationRemoveSpotOnChara(field->GetFieldCharacter());
}

void TutorialBattleSceneManager::NavigationSpotOnMyCharacter() {
    for (const auto& field : Side(kMy).SelectFieldControllersWhereSummoned()) {
        NavigationSpotOnChara(field->GetFieldCharacter());
    }
}

void TutorialBattleSceneManager::NavigationSpotOnEnemyCharacter() {
    for (const auto& field : Side(kEnemy).SelectFieldControllersWhereSummoned()) {
        NavigationSpotOnChara(field->GetFieldCharacter());
    }
}

// Covers the characters that are on the field now; one that has left since it was lifted is not
// reached here, and its entry goes with the pruning in NavigationSpotOnChara once it is destroyed.
void TutorialBattleSceneManager::NavigationRemoveSpotOnMyCharacter() {
    for (const auto& field : Side(kMy).SelectFieldControllersWhereSummoned()) {
        NavigationRemoveSpotOnChara(field->GetFieldCharacter());
    }
}

void TutorialBattleSceneManager::NavigationRemoveSpotOnEnemyCharacter() {
    for (const auto& field : Side(kEnemy).SelectFieldControllersWhereSummoned()) {
        NavigationRemoveSpotOnChara(field->GetFieldCharacter());
    }
}

void TutorialBattleSceneManager::NavigationSpotOnMyHand(Action callback, bool toLargeView) {
    const Action spot = Bind([this, callback] {
        // The hand is read when this runs, not when the method is called, so it matches the hand
        // as it is after a change of view.
        NavigationSpotOnCard(Cards(_myPlayerData->GetHandList()));
        Call(callback);
    });
    // The change of view comes first and the lift runs as its callback. Without a change both the
    // lift and the caller's callback run before this method returns.
    if (toLargeView && _myPlayerData->IsHandViewSmall()) return NavigationChangeHandView(true, spot);
    spot();
}

// Mirrors NavigationSpotOnMyHand: with toSmallView a large hand is first made small, and the cards
// go back to their layer once that is done.
void TutorialBattleSceneManager::NavigationRemoveSpotOnMyHand(Action callback, bool toSmallView) {
    const Action remove = Bind([this, callback] {
        NavigationRemoveSpotOnCard(Cards(_myPlayerData->GetHandList()));
        Call(callback);
    });
    if (toSmallView && !_myPlayerData->IsHandViewSmall()) return NavigationChangeHandView(false, remove);
    remove();
}

void TutorialBattleSceneManager::NavigationSpotOnEnemyHand() {
    NavigationSpotOnCard(Cards(_enemyPlayerData->GetHandList()));
}

void TutorialBattleSceneManager::NavigationRemoveSpotOnEnemyHand() {
    NavigationRemoveSpotOnCard(Cards(_enemyPlayerData->GetHandList()));
}

// Treats the last num cards of the hand as the drawn ones, so call it after the draw and before
// the hand changes again.
void TutorialBattleSceneManager::NavigationSpotOnDrawCard(int num, bool mark) {
    const int count = _myPlayerData->GetHandCount();
    // With 5 cards and num 2 this visits indices 4 and 3. With 1 card and num 3 the lower bound is
    // held at 0, so only index 0 is visited; an empty hand skips the loop.
    for (int index = count - 1; index >= std::max(count - num, 0); --index) {
        const auto card = _myPlayerData->GetHand(index);
        NavigationSpotOnCard(card);
        if (mark && card) card->PlayAvailableUseParticle(ParticleKind::kBattleCard);
    }
}

// Counts from the end of the present hand again. It finds the same cards only if none was drawn or
// played since NavigationSpotOnDrawCard, and num and mark should match that call.
void TutorialBattleSceneManager::NavigationRemoveSpotOnDrawCard(int num, bool mark) {
    const int count = _myPlayerData->GetHandCount();
    for (int index = count - 1; index >= std::max(count - num, 0); --index) {
        const auto card = _myPlayerData->GetHand(index);
        NavigationRemoveSpotOnCard(card);
        if (mark && card) card->StopAvailableUseParticle();
    }
}

// Changes the layer but not the sorting layer, unlike SpotLayer. A name that is not found is
// skipped and the other parts still change.
void TutorialBattleSceneManager::SetBoardPartLayer(std::span<const std::string_view> names, LayerKind layer) {
    for (const std::string_view name : names) {
        if (const SceneObject part = _3dUI->GetChildren(name)) part.SetLayerAllChildren(layer);
    }
}

void TutorialBattleSceneManager::NavigationSpotOnMyMat() { SetBoardPartLayer(kMyMat, LayerKind::kDefault2); }
void TutorialBattleSceneManager::NavigationSpotOnEnemyMat() { SetBoardPartLayer(kEnemyMat, LayerKind::kDefault2); }
void TutorialBattleSceneManager::NavigationRemoveSpotOnMyMat() { SetBoardPartLayer(kMyMat, LayerKind::kDefault); }
void TutorialBattleSceneManager::NavigationRemoveSpotOnEnemyMat() { SetBoardPartLayer(kEnemyMat, LayerKind::kDefault); }

void TutorialBattleSceneManager::NavigationSpotOnMyScoreBoard() {
    SetBoardPartLayer(kMyScoreBoard, LayerKind::kDefault2);
}
void TutorialBattleSceneManager::NavigationSpotOnEnemyScoreBoard() {
    SetBoardPartLayer(kEnemyScoreBoard, LayerKind::kDefault2);
}
void TutorialBattleSceneManager::NavigationRemoveSpotOnMyScoreBoard() {
    SetBoardPartLayer(kMyScoreBoard, LayerKind::kDefault);
}
void TutorialBattleSceneManager::NavigationRemoveSpotOnEnemyScoreBoard() {
    SetBoardPartLayer(kEnemyScoreBoard, LayerKind::kDefault);
}

// Decks are not listed as cards are: the layer is simply set, so repeating a call does no harm and
// a missing deck model is ignored.
void TutorialBattleSceneManager::NavigationSpotOnMyDeck() {
    if (_fbxMyDeck) _fbxMyDeck->SetLayerAllChildren(LayerKind::kDefault2);
}
void TutorialBattleSceneManager::NavigationSpotOnEnemyDeck() {
    if (_fbxEnemyDeck) _fbxEnemyDeck->SetLayerAllChildren(LayerKind::kDefault2);
}
void TutorialBattleSceneManager::NavigationRemoveSpotOnMyDeck() {
    if (_fbxMyDeck) _fbxMyDeck->SetLayerAllChildren(LayerKind::kDefault);
}
void TutorialBattleSceneManager::NavigationRemoveSpotOnEnemyDeck() {
    if (_fbxEnemyDeck) _fbxEnemyDeck->SetLayerAllChildren(LayerKind::kDefault);
}

void TutorialBattleSceneManager::NavigationChangeHandView(bool toLarge, Action callback) {
    // The two flags differ exactly when the hand already has the wanted view. Asking for large
    // (true) while the hand is large (small is false) gives true != false, so only the callback
    // runs.
    if (toLarge != _myPlayerData->IsHandViewSmall()) return Call(callback);
    _myPlayerData->ChangeHandView();
    // The callback travels with the alignment, so callers go on after the cards have been told
    // their new places.
    _myPlayerData->HandAlign(std::move(callback));
}

// Pickups

void TutorialBattleSceneManager::PickupCardScaleIn(Ref<FieldCardController> card, Action callback) {
    NavigationSpotOnCard(card);
    // Registered before any tween starts, so the counter is already up when GuideEnd comes.
    StartGuideEndCheckRoutine(std::move(callback));
    // Without a card the count is given back at once. The callback is still run, by the check
    // routine on a later frame, so the script goes on.
    if (!card) return GuideEnd();
    Object& object = card->GetObject();
    Tween::MoveTo(object, kPickupPosition, {.time = kPickupDuration, .ease = Ease::kInOutCubic});
    Tween::RotateTo(object, Vec3(0), {.time = kPickupDuration, .ease = Ease::kInOutCubic});
    // Only this tween reports completion. If the move and the turn did so too, one pickup would
    // lower the shared counter three times and end other guides early.
    Tween::ScaleTo(object, kPickupScale,
                   {.time = kPickupDuration,
                    .ease = Ease::kInOutCubic,
                    .onComplete = Bind(&TutorialBattleSceneManager::GuideEnd)});
    SoundManager::SoundEffectPlay(SoundEffectDefine::kCardDetailView);
}

void TutorialBattleSceneManager::NavigationPickupCard(Ref<FieldCardController> card, Action callback) {
    // One hand card is picked up at a time: the former one is sent back before the new one takes
    // its place in _pickupCard.
    if (_pickupCard) NavigationRemovePickupCard(nullptr);
    _pickupCard = card;
    PickupCardScaleIn(card, std::move(callback));
}

void TutorialBattleSceneManager::NavigationPickupCard(Action callback) {
    const int count = _myPlayerData->GetHandCount();
    // Picks the last card of the hand. An empty hand passes null on, which still leads to the
    // callback.
    NavigationPickupCard(count > 0 ? _myPlayerData->GetHand(count - 1) : nullptr, std::move(callback));
}

void TutorialBattleSceneManager::NavigationRemovePickupCard(Action callback) {
    // The field is emptied before anything else runs, so a callback that picks up the next card
    // does not find this one still recorded.
    const auto card = std::exchange(_pickupCard, nullptr);
    if (!card) return Call(callback);
    NavigationRemoveSpotOnCard(card);
    const auto owner = PlayerData::GetPlayerData(card->GetPlayerCamp());
    if (!owner) return Call(callback);
    // The player's own hand is brought to the large view before it is aligned; the enemy's view is
    // left alone.
    if (owner == _myPlayerData && owner->IsHandViewSmall()) owner->ChangeHandView();
    // No tween here undoes the move and scale of the pickup: the card's return is left to the
    // alignment of its owner's hand, which also takes the callback.
    owner->HandAlign(std::move(callback));
}

void TutorialBattleSceneManager::NavigationPickupCharacterCard(Ref<FieldCharacterController> chara, Action callback) {
    // The old card shrinks while the new one grows. Both count as active guides, so the new
    // callback waits for both motions.
    if (_fromCharacterCard) NavigationRemovePickupCharacterCard(nullptr);
    if (!chara) return Call(callback);
    // A character on the field is not a card object, so a separate card is created for the
    // display. It belongs to this scene manager and is destroyed in
    // NavigationRemovePickupCharacterCard.
    const auto card = FieldCardController::CreateForUI(chara->GetPlayerCamp(),
                                                       CardMaster::Instance().TryGetValue(chara->GetCardId()), 0);
    if (!card) return Call(callback);
    _fromCharacterCard = card;
    // Starting at the field's position with scale 0 makes the card grow out of the character.
    // Without a field it grows from wherever it was created.
    if (const auto field = Field::GetFieldControllerFromFieldIndex(chara->GetFieldIndex())) {
        card->SetPosition(field->GetPosition());
    }
    card->SetLocalScale(0.f);
    card->ShowDetail();
    PickupCardScaleIn(card, std::move(callback));
}

void TutorialBattleSceneManager::NavigationRemovePickupCharacterCard(Action callback) {
    // Copied rather than emptied: the field keeps the card until it has shrunk and the callback
    // below clears it.
    const auto card = _fromCharacterCard;
    if (!card) return Call(callback);
    NavigationRemoveSpotOnCard(card);
    StartGuideEndCheckRoutine(Bind([this, card, callback] {
        // The card is destroyed only after the check routine sees all guides ended, so the
        // shrinking stays visible to its end.
        if (card) card->DestroySceneObject();
        // By now a new pickup may have stored another card here. Clearing the field without this
        // test would lose that card and leave it on the screen.
        if (_fromCharacterCard == card) _fromCharacterCard = nullptr;
        Call(callback);
    }));
    Tween::ScaleTo(card->GetObject(), Vec3(0),
                   {.time = kPickupDuration,
                    .ease = Ease::kInOutCubic,
                    .onComplete = Bind(&TutorialBattleSceneManager::GuideEnd)});
}

// Praise, sign and mark

void TutorialBattleSceneManager::NavigationGood(Vec3 pos, Action callback) {
    StartGuideEndCheckRoutine(std::move(callback));
    const auto good = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DTutorialGood>();
    // If the animation cannot be created, the count raised above must be given back, or the check
    // routine would wait for ever.
    if (!good) return GuideEnd();
    good->SetAutoDestroy(true);
    good->SetPosition(pos);
    good->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    good->SetSortingOrderAllChildren(kGoodSortingOrder);
    good->Play();
    // The script continues after this fixed time, however long the animation itself plays.
    good->DelayMethod(Bind(&TutorialBattleSceneManager::GuideEnd), kGoodDuration);
}

void TutorialBattleSceneManager::NavigationGood(int fieldIndex, Action callback) {
    const auto field = Field::GetFieldControllerFromFieldIndex(fieldIndex);
    // The field lies in the main camera's world and the sign under the UI root, so the point is
    // converted. Without a field the sign is placed near the origin.
    Vec3 pos = field ? WidgetUtils::mainCameraToUICameraWorldPoint(field->GetPosition()) : Vec3(0);
    // Moves the sign up and to the right of the field, except in one edge column, where it goes
    // left. In the first half of the indices that is remainder 3, in the second half remainder 0:
    // there x changes by -0.1, elsewhere by +0.1.
    const bool outerColumn = (fieldIndex < Field::kFieldObjectMax && fieldIndex % Field::kRowLength == 3) ||
                             (fieldIndex >= Field::kFieldObjectMax && fieldIndex % Field::kRowLength == 0);
    pos.x += outerColumn ? -kGoodShift : kGoodShift;
    pos.y += kGoodShift;
    NavigationGood(pos, std::move(callback));
}

void TutorialBattleSceneManager::NavigationOr(int fromField, int toField) {
    const auto uiPoint = [](int fieldIndex) {
        const auto field = Field::GetFieldControllerFromFieldIndex(fieldIndex);
        // Both points carry the same shift to the left, so their midpoint is shifted by the same
        // 0.5. A field that does not exist gives the origin without a shift.
        return field ? WidgetUtils::mainCameraToUICameraScreenPoint(field->GetPosition()) - Vec3(kOrShift, 0, 0)
                     : Vec3(0);
    };
    NavigationOr(uiPoint(fromField), uiPoint(toField));
}

void TutorialBattleSceneManager::NavigationOr(Vec3 fromPos, Vec3 toPos) {
    // The sign is created once and then only moved, until NavigationRemoveOr destroys it.
    if (!_orSprite) _orSprite = SlideGuide::CreateOr();
    // Places the sign halfway: from (0, 0) to (2, 4) gives (1, 2).
    if (_orSprite) _orSprite->GetObject().SetLocalPosition(fromPos + (toPos - fromPos) / 2.f);
}

void TutorialBattleSceneManager::NavigationRemoveOr() {
    if (const auto sprite = std::exchange(_orSprite, nullptr)) sprite->GetObject().Destroy();
}

void TutorialBattleSceneManager::NavigationMark(Vec2 pos, Vec2 size, Action callback) {
    // A mark still in use is closed first, and this method is called again from its close
    // callback. By then _markGuide is empty, so the second call creates a new frame.
    if (_markGuide && _markGuide->GetState() != MarkGuide::State::kNone) {
        return NavigationRemoveMark(Bind([this, pos, size, callback] { NavigationMark(pos, size, callback); }));
    }
    // While the navigator is speaking the frame goes to the navigator's layer.
    _markGuide = MarkGuide::Create(nullptr, _navigationEvent && _navigationEvent->IsPlaying());
    if (!_markGuide) return Call(callback);
    _markGuide->Open(pos, size, std::move(callback));
}

void TutorialBattleSceneManager::NavigationRemoveMark(Action callback) {
    // The scene manager lets go of the mark at once, so a new one can be created while this one is
    // still shrinking.
    const auto mark = std::exchange(_markGuide, nullptr);
    if (!mark) return Call(callback);
    // A reopening during a close turns this off, so it is set again here; otherwise the frame
    // would outlive its close.
    mark->AutoDestroy = true;
    // A mark that is not open, or already closing, would never call back: the script must not wait for it.
    if (mark->GetState() == MarkGuide::State::kNone || mark->GetState() == MarkGuide::State::kClosing) {
        // A frame that is not open has no motion whose end could destroy it. A closing one is left
        // to finish and destroys itself.
        if (mark->GetState() == MarkGuide::State::kNone) mark->DestroySceneObject();
        return Call(callback);
    }
    // If the frame is still opening, the close is queued and starts when the opening ends; the
    // callback comes after both.
    mark->Close(std::move(callback));
}

// The card is not looked at: the frame has a fixed place and size that match a card held at the
// pickup position.
void TutorialBattleSceneManager::NavigationMarkCardDetail(Ref<FieldCardController>, Action callback) {
    NavigationMark(kCardDetailMarkPosition, kCardDetailMarkSize, std::move(callback));
}

// The opening exchange

void TutorialBattleSceneManager::SetMyHandLayer(LayerKind layer, int index) {
    // A valid index changes that one card only. An index outside the hand, such as -1, means the
    // whole hand.
    if (index >= 0 && index < _myPlayerData->GetHandCount()) {
        if (const auto card = _myPlayerData->GetHand(index)) card->SetLayerAllChildren(layer);
        return;
    }
    _myPlayerData->SetHandLayer(layer);
}

// Hangs the hand's change area under the navigator's window for as long as it is explained.
// RemovePickupHandChangeArea must follow, to give it back to the preparation UI.
void TutorialBattleSceneManager::SetPickupHandChangeArea() {
    const Ref<Navigation> window = _navigationEvent ? _navigationEvent->GetNavigationWindow() : nullptr;
    if (!_changeArea || !window) return;
    SceneObject(_changeArea->GetObject()).SetParent(window->GetPickupPanel());
}

void TutorialBattleSceneManager::RemovePickupHandChangeArea() {
    if (!_changeArea || !_preparationUI) return;
    SceneObject(_changeArea->GetObject()).SetParent(_preparationUI->GetObject());
}

// Timing

void TutorialBattleSceneManager::TutorialDelayMethod(float time, Action callback) {
    StartRoutine(TutorialDelayMethodRoutine(time, std::move(callback)));
}

// The callback is taken by value because the coroutine must own it while it waits; the caller's
// object is gone by then.
Routine TutorialBattleSceneManager::TutorialDelayMethodRoutine(float time, Action callback) {
    co_await Seconds(time);
    Call(callback);
}

void TutorialBattleSceneManager::StartGuideEndCheckRoutine(Action callback) {
    // Guides started while the routine is running join the same batch. With two active, neither
    // callback runs until both have ended, and then they run in the order in which they were
    // added.
    ++_guideActiveCount;
    _guideEndCallback.push_back(std::move(callback));
    if (!_guideEndCheckEnumerator.IsRunning()) _guideEndCheckEnumerator = StartRoutine(GuideEndCheckRoutine());
}

Routine TutorialBattleSceneManager::GuideEndCheckRoutine() {
    // Waits a frame even if the counter is already zero, so a guide that failed at once still
    // reports later and not from inside the call that started it.
    co_await NextFrame();
    while (_guideActiveCount >= 1) co_await NextFrame();
    // A callback may start the next guide, which must wait for a check of its own.
    const std::deque<Action> callbacks = std::exchange(_guideEndCallback, {});
    _guideActiveCount = 0;
    // Cleared before the callbacks run. If it still counted as running, a guide started by a
    // callback would get no new routine and its own callback would never be run.
    _guideEndCheckEnumerator = {};
    for (const Action& callback : callbacks) Call(callback);
}

void TutorialBattleSceneManager::GuideEnd() {
    // Held at zero, so a surplus call cannot make the counter negative and cut short the next
    // guide.
    if (_guideActiveCount > 0) --_guideActiveCount;
}

// Hooks that the scripts' lines share

TutorialBattleSceneManager::LineHook TutorialBattleSceneManager::SpotUnitHook(int slot) {
    // The slot is looked up when the hook runs, so it lights the character that stands there at
    // that point of the script.
    return tutorial_script::Now([this, slot] { NavigationSpotOnChara(slot); });
}

TutorialBattleSceneManager::LineHook TutorialBattleSceneManager::RemoveSpotUnitHook(int slot) {
    return tutorial_script::Now([this, slot] { NavigationRemoveSpotOnChara(slot); });
}

TutorialBattleSceneManager::LineHook TutorialBattleSceneManager::SpotHandHook() {
    // Passes the line's done on as the callback, so the line waits until the hand has changed to
    // the large view and is lit.
    return [this](const tutorial_script::Done& done) { NavigationSpotOnMyHand(done, true); };
}

TutorialBattleSceneManager::LineHook TutorialBattleSceneManager::RemoveSpotHandHook() {
    // Reports done after the hand has gone back to the small view.
    return [this](const tutorial_script::Done& done) { NavigationRemoveSpotOnMyHand(done, true); };
}

TutorialBattleSceneManager::LineHook TutorialBattleSceneManager::SpotScoreBoardsHook() {
    return tutorial_script::Now([this] {
        NavigationSpotOnMyScoreBoard();
        NavigationSpotOnEnemyScoreBoard();
    });
}

TutorialBattleSceneManager::LineHook TutorialBattleSceneManager::RemoveSpotScoreBoardsHook() {
    return tutorial_script::Now([this] {
        NavigationRemoveSpotOnMyScoreBoard();
        NavigationRemoveSpotOnEnemyScoreBoard();
    });
}

TutorialBattleSceneManager::LineHook TutorialBattleSceneManager::RemoveMarkAndCardHook() {
    return [this](const tutorial_script::Done& done) {
        // A strict chain: the frame closes, then the card returns to the hand, then the line is
        // done. A missing mark or card only shortens it.
        NavigationRemoveMark(Bind([this, done] { NavigationRemovePickupCard(done); }));
    };
}

void TutorialBattleSceneManager::TurnAndMark(Ref<FieldCardController> card, Action done) {
    // Without a card there is nothing to turn or mark, but the line must still be told that it is
    // done.
    if (!card) return done();
    card->PlayTurn();
    // The frame waits for the turn to get under way, and done is reported once the frame has
    // opened.
    TutorialDelayMethod(kMarkDelay, Bind([this, card, done] { NavigationMarkCardDetail(card, done); }));
}

Ref<FieldCardController> TutorialBattleSceneManager::LastHandCard() const {
    return _myPlayerData->GetHand(_myPlayerData->GetHandCount() - 1);
}

}  // namespace veltrune
