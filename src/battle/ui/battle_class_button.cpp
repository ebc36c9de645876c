/*
 * Runs the button that shows a side's class ability, from its creation for one class to its press
 * and release. Listed hand cards and units decide whether it is enabled, and every change of the
 * lists goes through CheckButtonEnable and SetEnable. Press and release share PressEvent, which
 * raises the button, shows the HUD's mask, marks cards and units, and then informs the class's
 * strategy, if it has one. The evolution counter and the charge gauge are separate state of kLume
 * and kBrum, whose methods return early on other classes' buttons.
 */
#include "battle/ui/battle_class_button.h"

#include "battle/model/battle_manager.h"
#include "battle/model/charging.h"
#include "battle/model/field.h"
#include "battle/model/field_character_controller.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/class_button_strategies.h"
#include "data/master/class_master.h"
#include "engine/draw/quad_renderer.h"
#include "framework/framework.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/battle_cutins.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

// Multiplied with the initial scale: 4% larger along x and z, with y unchanged.
const Vec3 kPressScale(1.04f, 1, 1.04f);
constexpr float kPressDuration = 0.1f;
const Vec3 kEnemyComboPosition(-480.5f, 1224.5f, 0);

const char* SideWord(PlayerCamp camp) { return camp == PlayerCamp::kMy ? "Player" : "Enemy"; }

// A stem, not a full path: a side word makes it the template's name, and "01" or "02" a picture's.
std::string PathOf(CardClass cardClass) { return "Sprite/ClassButton/" + ClassUtils::GetClassFileName(cardClass); }

}  // namespace

Ref<BattleClassButton> BattleClassButton::Create(PlayerCamp camp, CardClass cardClass, Ref<Object> parent) {
    // The check relies on the order of the enum, where the classes with a button lie between kSev
    // and kBrum. It comes before the template is made, so a throw leaves no object behind.
    if (cardClass < CardClass::kSev || cardClass > CardClass::kBrum)
        throw std::out_of_range(fmt::format("Class {} has no class button", static_cast<int>(cardClass)));
    const auto button =
        GameUtils::CreateTemplate(PathOf(cardClass) + SideWord(camp), parent).AddComponent<BattleClassButton>();
    button->Init(camp, cardClass);
    return button;
}

void BattleClassButton::Init(PlayerCamp camp, CardClass cardClass) {
    _playerCamp = camp;
    _playerClass = cardClass;
    // Taken before any press can change it, as ResetTouch scales back to this value.
    _initScale = GetLocalScale();
    switch (cardClass) {
        case CardClass::kLume:
            _strategy = std::make_unique<ClassButton::LumeStrategy>();
            // Needs _playerCamp and _playerClass to be set already, since the counter's methods
            // check the class.
            RestoreEvolutionCounter();
            break;
        case CardClass::kGesh: _strategy = std::make_unique<ClassButton::GeshStrategy>(camp); break;
        case CardClass::kBrum:
            _strategy = std::make_unique<ClassButton::BrumStrategy>(GetChildren("Under"), camp);
            // The strategy must exist by now, because ShowCharge uses it without a null check.
            ShowCharge(PlayerData::GetPlayerData(camp)->GetCharging().ChargedCount());
            break;
        default: break;
    }
    // Both lists are still empty here, so only kGesh starts enabled; the others wait for a listed
    // card or unit.
    SetEnable(CheckButtonEnable());
}

void BattleClassButton::TouchBegin() {
    if (!_enable || !_canPress) return;
    PressEvent(true);
    ScaleTo(_initScale * kPressScale, kPressDuration, Ease::kInCubic);
}

// Does not ask for _enable: the last listed card may leave during the hold, and the button must
// still come down.
void BattleClassButton::ResetTouch() {
    if (!_canPress) return;
    PressEvent(false);
    ScaleTo(_initScale, kPressDuration, Ease::kInCubic);
}

void BattleClassButton::PressEvent(bool isPressed) {
    // Also the points that are hidden now, which may have been showing at the press.
    for (const SceneObject part : GetObject().Subtree(Include::kInactiveToo))
        part.SetSortingLayer(isPressed ? SortingLayerKind::kSecondUILayer : SortingLayerKind::kDefault);
    SetLayerAllChildren(isPressed ? LayerKind::kDefault2 : LayerKind::kDefault);
    // The class button can exist without a published HUD, as it does while the HUD is being set
    // up.
    if (const auto hud = Battle3DUI::GetInstance()) hud->GetMask().SetActive(isPressed);
    HighlightHand(isPressed);
    HighlightUnits(isPressed);
    if (_strategy) isPressed ? _strategy->OnPressed() : _strategy->OnReleased();
}

// Raises the whole hand above the mask but marks only the listed cards. The others lose their
// playable glow for the time of the hold, except those that share an id with a listed card.
void BattleClassButton::HighlightHand(bool isPressed) {
    std::set<uint32_t> highlightedIds;
    for (const Ref<FieldCardController>& card : _classSupportInHandCards) {
        // A listed reference can be null by now, and such an entry is passed over.
        if (!card) continue;
        card->SetHighlight(isPressed);
        highlightedIds.insert(card->GetCardId());
    }
    for (const Ref<FieldCardController>& card : PlayerData::GetPlayerData(_playerCamp)->GetHandList()) {
        card->SetLayerAllChildren(isPressed ? LayerKind::kDefault2 : LayerKind::kDefault);
        if (highlightedIds.contains(card->GetCardId())) continue;
        // The permission is withdrawn before the running particle is stopped, so the glow is not
        // allowed again during the hold. The release only gives the permission back and starts no
        // particle here.
        card->SetAllowAvailableUseParticle(!isPressed);
        if (isPressed) card->StopAvailableUseParticle();
    }
}

void BattleClassButton::HighlightUnits(bool isPressed) {
    for (const Ref<FieldCharacterController>& unit : _classSupportInFieldCharacters) {
        // Without a strategy every listed unit is marked; with one, it can leave units out.
        if (unit && (!_strategy || _strategy->CheckFieldHighLight(*unit))) unit->SetHighlight(isPressed);
    }
    if (_playerCamp != PlayerCamp::kMy) return;
    for (const Ref<FieldController>& slot : Field::GetField(PlayerCamp::kMy)->SelectFieldControllersWhereSummoned()) {
        const Ref<FieldCharacterController> unit = slot->GetFieldCharacter();
        // A unit may have lost its attack while the button was held, and must not stay frozen.
        if (!isPressed) unit->SetAutoEffectUpdate(true);
        if (!unit->AvailableAttack()) continue;
        // While the button is held, the unit's automatic effects are off, so they don't bring back
        // the attack particle stopped below.
        unit->SetAutoEffectUpdate(!isPressed);
        isPressed ? unit->StopAvailableAttackParticle() : unit->PlayAvailableAttackParticle();
    }
}

void BattleClassButton::SetEnable(bool enable) {
    _enable = enable;
    // Only these two classes show _enable in their picture. On kLume the picture follows the
    // evolutions, and on kBrum the charge.
    if (_playerClass == CardClass::kSev || _playerClass == CardClass::kGesh) SetButtonImageEnable(enable);
}

// kGesh can always be pressed; any other class needs at least one listed card or unit.
bool BattleClassButton::CheckButtonEnable() const {
    return _playerClass == CardClass::kGesh || !_classSupportInHandCards.empty() ||
           !_classSupportInFieldCharacters.empty();
}

void BattleClassButton::SetButtonImageEnable(bool enable) {
    // Only kLume has a separate picture for each side; the other classes share one.
    const char* side = _playerClass == CardClass::kLume ? SideWord(_playerCamp) : "";
    GetChildren<QuadRenderer>("Button")->SetTexture(
        GameUtils::LoadTexture(PathOf(_playerClass) + side + (enable ? "01" : "02")));
}

void BattleClassButton::AddHighlightList(Ref<FieldCardController> card) {
    // The opponent's hand cards are never listed, so an opponent's button depends on its units
    // alone, unless it is kGesh.
    if (_playerCamp != PlayerCamp::kMy) return;
    if (card->GetCardMaster()->isHighlightCard()) _classSupportInHandCards.insert(card);
    SetEnable(CheckButtonEnable());
}

void BattleClassButton::AddHighlightList(Ref<FieldCharacterController> unit) {
    // This button is enabled whatever its lists hold, so it keeps no units.
    if (_playerClass == CardClass::kGesh) return;
    if (unit->GetCardMaster()->isHighlightCard()) _classSupportInFieldCharacters.insert(unit);
    SetEnable(CheckButtonEnable());
}

void BattleClassButton::RemoveHighlightList(Ref<FieldCardController> card) {
    // Erasing an unlisted card returns 0, and then nothing has changed that could alter the
    // enabled state.
    if (_classSupportInHandCards.erase(card)) SetEnable(CheckButtonEnable());
}

void BattleClassButton::RemoveHighlightList(Ref<FieldCharacterController> unit) {
    if (_classSupportInFieldCharacters.erase(unit)) SetEnable(CheckButtonEnable());
}

void BattleClassButton::AnimationCombo() {
    if (_playerClass != CardClass::kRud) return;
    const auto cutin = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DClassRud>();
    if (!cutin) return;
    cutin->SetLocalPosition(_playerCamp == PlayerCamp::kMy ? Vec3(0) : kEnemyComboPosition);
    cutin->SetAutoDestroy(true);
    cutin->Play(Anim2DBase::kAnimationNoLoop);
}

// Rebuilds the counter from the battle's state, so a button made in mid-battle shows the right
// turn and points. The order matters: the points must be full and evolution opened before the ones
// already used are taken off.
void BattleClassButton::RestoreEvolutionCounter() {
    const BattleManager& battle = BattleManager::Instance();
    int turn = battle.GetTurnCnt();
    // Someone who goes second and is not on the move has not yet had this turn, so it doesn't
    // count for them: in turn 3 they are treated as in turn 2. Turn 0 is left alone.
    const bool isYetToMove = battle.GetNowPlayerCamp() != _playerCamp && battle.GetFirstPlayerCamp() != _playerCamp;
    if (turn >= 1 && isYetToMove) --turn;

    _restEvolutionCnt = BattleManager::kEvolutionCnt;
    // Held at 0 because SetAvailableRevolutionTurnCount ignores negative counts, and evolution
    // would then stay closed in late turns.
    const int turnsLeft = std::max(0, BattleManager::kAvailableRevolutionTurn - turn);
    SetAvailableRevolutionTurnCount(turnsLeft);
    if (turnsLeft > 0) return;
    for (int made = PlayerData::GetPlayerData(_playerCamp)->GetEvolutionCount(); made > 0; --made)
        DownRestEvolutionNum();
}

// Above 0 it shows the digit and stops there. At 0 it hides the digit, shows the points and opens
// evolution.
void BattleClassButton::SetAvailableRevolutionTurnCount(int count) {
    if (_playerClass != CardClass::kLume || count < 0) return;
    _turnsBeforeEvolution = count;
    GetChildren("Turn").SetActive(count > 0);
    if (count > 0) {
        const std::string digit = fmt::format("Image/Battle/ClassButton/Lume/{}", count);
        return GetChildren<QuadRenderer>("Turn")->SetTexture(GameUtils::LoadTexture(digit));
    }
    GetChildren("On").SetActive(true);
    SetButtonImageEnable(true);
    _availableEvolution = true;
}

void BattleClassButton::DownRestEvolutionNum() {
    if (_playerClass != CardClass::kLume) return;
    // The points go out from the highest number down: with 2 left, this hides Point2 and leaves 1;
    // the next call hides Point1 and closes evolution. At 0 no further point is looked up.
    if (_restEvolutionCnt > 0) GetChildren(fmt::format("On/Point{}", _restEvolutionCnt--)).SetActive(false);
    if (_restEvolutionCnt > 0) return;
    SetButtonImageEnable(false);
    _availableEvolution = false;
}

// Only for kBrum: the cast is unchecked, so each caller makes sure of the class first.
void BattleClassButton::ShowCharge(int chargedCount) {
    SetButtonImageEnable(chargedCount > 0);
    static_cast<ClassButton::BrumStrategy&>(*_strategy).RefreshGauge(chargedCount);
}

void BattleClassButton::PlayChargeVfx(int chargedCount) {
    if (_playerClass != CardClass::kBrum) return;
    ShowCharge(chargedCount);
    ParticleManager::Instance().CreateTemplate("Battle/Effect/Brum/Charge", GetSceneObject());
}

void BattleClassButton::PlayChargeConsumeVfx(int chargedCount, int consumedCount) {
    if (_playerClass != CardClass::kBrum) return;
    ShowCharge(chargedCount);
    // ShowCharge has set the picture for the count before spending, and this corrects it for what
    // remains: 2 of 3 spent leaves it lit, 3 of 3 turns it off.
    SetButtonImageEnable(consumedCount < chargedCount);
    static_cast<ClassButton::BrumStrategy&>(*_strategy).PlayConsumeVfx(chargedCount, consumedCount);
}

}  // namespace veltrune
