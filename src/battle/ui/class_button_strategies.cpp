/*
 * Gives the battle's class button its class-specific behaviour: a unit highlight, a pair of
 * roulette wheels and a charge gauge. For the wheels, OnPressed builds the current wheel, the
 * standby wheel and a title, and OnReleased plays the wheels out and clears all three. _text
 * doubles as the sign that they are open, so a repeated press, or a release with nothing open,
 * does nothing. The gauge switches numbered points on and off, and PlayConsumeVfx adds a burst for
 * each point spent.
 */
#include "battle/ui/class_button_strategies.h"

#include "battle/model/charging.h"
#include "battle/model/field_character_controller.h"
#include "battle/model/player/player_data.h"
#include "framework/framework.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

using ClassAbility::Roulette;

constexpr char kRouletteFolder[] = "ClassGesh";
// Result n of a wheel, counted from 0, goes to texture index 3 + n.
constexpr int kFirstPieceTexture = 3;
constexpr int kLastSlot = 9;
/// How far short of its resting place the standby wheel stops while its turn has not come.
constexpr int kStandbyEndOffset = -22;

std::string RouletteTexture(std::string_view name) { return Anim2DBase::TexturePath(kRouletteFolder, name); }

Ref<Anim2DBase> CreateRouletteCutin(std::string_view name, int order) {
    const auto cutin =
        Anim2DManager::Instance().CreateTemplateToUIRoot(Anim2DBase::TemplateName(kRouletteFolder, name));
    cutin->SetLayerAllChildren(LayerKind::kUI2);
    cutin->SetSortingOrderAllChildren(order);
    return cutin;
}

/// A wheel has the same five labels for each slot.
void PlaySlot(Anim2DBase& wheel, int slot, const char* from, const char* to,
              int loopCount = Anim2DBase::kAnimationNoLoop, int endOffset = 0) {
    // Labels are the slot number followed by a word: slot 4 from "Start" to "Loop" plays "4Start"
    // to "4Loop".
    const std::string prefix = fmt::to_string(slot);
    wheel.Play("", loopCount, prefix + from, prefix + to, 0, endOffset);
}

void OpenAndLoop(Ref<Anim2DBase> wheel, int slot) {
    PlaySlot(*wheel, slot, "Start", "Loop");
    // The endless loop can only begin when the opening has played through, hence the callback.
    wheel->SetPlayEndCallback([wheel, slot] { PlaySlot(*wheel, slot, "Loop", "LoopEnd", Anim2DBase::kLoopInfinite); });
}

void CloseWheel(Anim2DBase& wheel, int slot, const char* from) {
    // Otherwise the end of the closing animation would set off OpenAndLoop's callback and start
    // the loop again.
    wheel.RemovePlayEndCallback();
    wheel.SetAutoDestroy(true);
    PlaySlot(wheel, slot, from, "Out");
}

/// Whether a wheel rests where the other one hands over to it.
bool IsAtHandOver(int slot) { return slot == 0 || slot == kLastSlot; }

}  // namespace

namespace ClassButton {

bool LumeStrategy::CheckFieldHighLight(const FieldCharacterController& unit) const { return !unit.IsEvolutioned(); }

GeshStrategy::GeshStrategy(PlayerCamp camp) : _playerCamp(camp) {
    // Loaded now, so that the first press does not stutter.
    GameUtils::LoadTexture(RouletteTexture("ClassGeshPre"));
}

void GeshStrategy::OnPressed() {
    const Roulette& roulette = PlayerData::GetPlayerData(_playerCamp)->GetRoulette();
    if (_text || !roulette.IsAvailable()) return;

    // Both wheels are built from this one source, so their slots and results belong together.
    const Roulette::SpriteAnimationSource source = roulette.CreateSpriteAnimationSource();
    // The order numbers stack the standby wheel at 1, the current wheel at 2 and the title at 3.
    // The opposite premium flags make one wheel standard and the other premium.
    _currentBoard = CreateBoard("Board", 2, source.isPremium, source);
    _standbyBoard = CreateBoard("NextBoard", 1, !source.isPremium, source);
    OpenAndLoop(_currentBoard.cutin, _currentBoard.slot);
    OpenStandbyBoard();
    _text = CreateRouletteCutin(source.isPremium ? "TextPre" : "TextNor", 3);
    _text->Play(Anim2DBase::kAnimationNoLoop);
}

GeshStrategy::Board GeshStrategy::CreateBoard(const char* name, int order, bool isPremium,
                                              const Roulette::SpriteAnimationSource& source) const {
    const Ref<Anim2DBase> cutin = CreateRouletteCutin(name, order);
    if (isPremium) cutin->ReplaceTexture(0, RouletteTexture("ClassGeshPre"));
    int texture = kFirstPieceTexture;
    for (const Roulette::Result result : isPremium ? source.premiumResults : source.standardResults)
        cutin->ReplaceTexture(texture++, RouletteTexture(result == Roulette::Result::kHit ? "PieceHit" : "PieceMiss"));
    return {cutin, isPremium ? source.premiumSlotId : source.standardSlotId};
}

void GeshStrategy::OpenStandbyBoard() const {
    const auto& [wheel, slot] = _standbyBoard;
    // The standby wheel opens in one of three ways. Away from the hand-over slots, say at 4, it
    // plays through to "4End". At 0 or 9 it loops like the current wheel if that one is at slot 9,
    // and otherwise stops 22 short of "Loop".
    if (!IsAtHandOver(slot)) return PlaySlot(*wheel, slot, "Start", "End");
    if (_currentBoard.slot == kLastSlot) return OpenAndLoop(wheel, slot);
    PlaySlot(*wheel, slot, "Start", "Loop", Anim2DBase::kAnimationNoLoop, kStandbyEndOffset);
}

void GeshStrategy::OnReleased() {
    if (!_text) return;
    CloseWheel(*_currentBoard.cutin, _currentBoard.slot, "LoopEnd");
    // Closing has to start from the label that fits the slot: "LoopEnd" at a hand-over slot, "End"
    // elsewhere, matching OpenStandbyBoard.
    CloseWheel(*_standbyBoard.cutin, _standbyBoard.slot, IsAtHandOver(_standbyBoard.slot) ? "LoopEnd" : "End");
    // The wheels are left to destroy themselves after closing, so only the references are dropped
    // here; the title goes at once.
    _currentBoard = _standbyBoard = {};
    std::exchange(_text, nullptr)->DestroySceneObject();
}

SceneObject BrumStrategy::Point(int number) const { return _gaugeObject.GetChildren(fmt::format("Point{}", number)); }

// With 3 charged, points 1 to 3 are on and the rest are off.
void BrumStrategy::RefreshGauge(int chargedCount) const {
    for (int number = 1; number <= ClassAbility::Charging::kChargeMax; ++number)
        Point(number).SetActive(number <= chargedCount);
}

void BrumStrategy::PlayConsumeVfx(int chargedCount, int consumedCount) const {
    // With 3 charged and 2 consumed, points 3 and 2 go out. Consuming more than is charged stops
    // after point 1.
    for (int number = chargedCount; number > std::max(0, chargedCount - consumedCount); --number) {
        const SceneObject point = Point(number);
        point.SetActive(false);
        // Two numbers belong to each point: point 3 reads indexes 4 and 5, on the player's side x
        // -2.19 and z 1.03. The tables end at point 5, so chargedCount must not be higher.
        const float* offsets = _playerCamp == PlayerCamp::kMy ? _playerConsumeVfxPosXZ : _opponentConsumeVfxPosXZ;
        const Vec3 offset(offsets[2 * (number - 1)], 0, offsets[2 * (number - 1) + 1]);
        ParticleManager::Instance().CreateTemplate("Battle/Effect/Brum/ChargeDown", point.GetLocalPosition() + offset,
                                                   _gaugeObject);
    }
}

}  // namespace ClassButton

}  // namespace veltrune
