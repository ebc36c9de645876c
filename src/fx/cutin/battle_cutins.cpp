/*
 * Shows a battle's banners: its opening, its turns and the class cut-ins. The turn banner has an
 * order to keep: its side must be set before Init, and its numbers before the labels that use
 * them. Its animation then calls back to show the turns left, to hide them again and, on the
 * player's own turn, to start a separate number effect. The class cut-ins pick their template and
 * textures on creation.
 */
#include "fx/cutin/battle_cutins.h"

#include <array>

#include "framework/framework.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

constexpr int kFirstTurnSlot = 3;
constexpr std::array kEnemyTurnTextures = {"EnemyTurnBoard", "EnemyTurnEff", "EnemyTurnRibbon", "EnemyTurnRibbon2",
                                           "EnemyTurnRibbon3"};
constexpr int kPieceSlot = 4;
/// Seconds from the piece's start until its result has been seen.
constexpr float kPieceEndingTime = 1.1f;

std::string CountTexture(int count) { return fmt::format("Image/Battle/ClassButton/Lume/{}", count); }

}  // namespace

bool Anim2DStart::Init() {
    SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    return true;
}

// The array's order is the slot order: its five textures go into slots 3 to 7. This has to run
// before Init, which reads _isMyTurn to decide whether the number effect is registered.
void Anim2DTurn::SetEnemyTurn() {
    int slot = kFirstTurnSlot;
    for (const char* texture : kEnemyTurnTextures) ReplaceTexture(slot++, TexturePath("Turn", texture));
    _isMyTurn = false;
}

bool Anim2DTurn::Init() {
    _turnLabel = WidgetManager::CreateTemplate<Panel>("UI/Scenes/BattleScene/TurnLabel", GetObject());
    _turnLabel->SetAlpha(0);
    SetUserDataCallback("TurnSuIn", [this] { ShowTurnsLeft(); });
    SetUserDataCallback("TurnSuOut", [this] { _turnLabel->SetAlpha(0); });
    if (_isMyTurn) SetUserDataCallback("EffStart", [this] { PlayTurnNumber(); });
    SetLayerAllChildren(LayerKind::kUI2);
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    SetSortingOrderAllChildren(2);
    return true;
}

void Anim2DTurn::ShowTurnsLeft() {
    Label& label = _turnLabel->GetObject().At<Label>("Label");
    // The current turn is counted in: with a limit of 10, turn 1 gives 10 and turn 9 gives 2,
    // while turn 10 takes the final turn's text.
    label.SetText(_turnNum == _maxTurnNum ? "最終ターン" : fmt::format("決着まで{}ターン", _maxTurnNum - _turnNum + 1));
    if (!_isMyTurn) label.SetEffectColor(Color::Hex(0xcd1709));
    _turnLabel->SetAlpha(1);

    const Ref<ParticleBase> particle =
        ParticleManager::Instance().CreateTemplate(_isMyTurn ? "Turn/PEff" : "Turn/EEff", GetObject());
    particle->SetLayerAllChildren(GetObject());
    particle->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    SoundManager::SoundEffectPlay(_isMyTurn ? SoundEffectDefine::kMyTurnStart : SoundEffectDefine::kEnemyTurnStart);
}

void Anim2DTurn::PlayTurnNumber() {
    // The template goes by the limit and the range by the turn: turn 3 of 10 loads Eff10 and plays
    // Turn3Start to Turn3End. The effect is made under the UI root, so it needs its layers set
    // here.
    const Ref<Anim2DBase> effect =
        Anim2DManager::Instance().CreateTemplateToUIRoot(TemplateName("Turn", fmt::format("Eff{}", _maxTurnNum)));
    effect->SetLayerAllChildren(LayerKind::kUI2);
    effect->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    effect->SetPlayEndCallback([effect] { effect->SetActive(false); });
    effect->SetUserDataCallback("TurnLight", Bind([this] { Call(_turnLightCallback); }));
    effect->Play("", fmt::format("Turn{}Start", _turnNum), fmt::format("Turn{}End", _turnNum), kAnimationNoLoop);
}

Ref<Anim2DClassLume> Anim2DClassLume::Create(int count, bool isCountAnim) {
    const bool isReady = count < 1;
    const auto cutin = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DClassLume>(
        TemplateName("ClassLume", isReady ? "TurnOk" : "TurnCount"));
    if (!cutin || isReady) return cutin;
    // Slot 1 takes the number to start from and slot 0 the one to end on. With a count of 2, the
    // animated form has 3 and 2; otherwise both slots hold 2.
    cutin->ReplaceTexture(1, CountTexture(isCountAnim ? count + 1 : count));
    cutin->ReplaceTexture(0, CountTexture(count));
    return cutin;
}

bool Anim2DClassLume::Init() {
    SetLayerAllChildren(LayerKind::kUI2);
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    return true;
}

Ref<Anim2DClassGeshPiece> Anim2DClassGeshPiece::Create(bool isPremium, bool isHit) {
    const auto cutin = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DClassGeshPiece>(
        TemplateName("ClassGeshPiece", isPremium ? "PiecePremium" : "PieceNormal"));
    if (cutin && isHit) cutin->ReplaceTexture(kPieceSlot, TexturePath("ClassGeshPiece", "PieceHit"));
    return cutin;
}

void Anim2DClassGeshPiece::PlayAnimation(Action onEnterEnding) {
    Play(kAnimationNoLoop);
    SoundManager::SoundEffectPlay(SoundEffectDefine::kGeshPiece);
    // A timer runs the action, not the end of the animation; without an action no timer is
    // started.
    if (onEnterEnding) DelayMethod(std::move(onEnterEnding), kPieceEndingTime);
}

}  // namespace veltrune
