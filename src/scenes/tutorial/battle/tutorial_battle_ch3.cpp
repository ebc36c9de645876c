/*
 * Runs the tutorial for exchanging opening cards before the third battle, then hands over to the
 * regular battle. The touch handlers wrap the normal preparation handlers and, once the guide
 * exists, let only the chosen card be dragged. After each touch they compare the exchange list
 * with that card, which decides whether the confirm button is enabled and which guide is shown.
 * The guide, the target card and the ready flag are shared members, set up by the end callback of
 * the first section.
 */
#include <algorithm>

#include "battle/scene/shorthands.h"
#include "battle/ui/preparation_main_ui.h"
#include "engine/ui/image_widgets.h"
#include "framework/framework.h"
#include "scenes/tutorial/battle/tutorial_battle_scene_manager.h"
#include "scenes/tutorial/battle/tutorial_battle_script.h"

namespace veltrune {

using namespace shorthands;
using namespace tutorial_script;

namespace {

using Section = NavigationEventTutorialBattleCh3::Section;
using ParticleKind = FieldCardController::SelectParticleKind;

/// The middle one of the three opening cards.
constexpr int kExchangedHandIndex = 1;
constexpr float kGuideSwitchDelay = 0.3f;

}  // namespace

NavigationEventTutorialBattleCh3* TutorialBattleSceneManager::_navigationEventCh3() const {
    return dynamic_cast<NavigationEventTutorialBattleCh3*>(_navigationEvent.get());
}

void TutorialBattleSceneManager::SetNavigationEventCh3(SectionCh3 section) {
    OpenSection(_navigationEventCh3(), _navigationActionCh3, _navigationEndCallbackCh3, section, 0);
}

// The states

void TutorialBattleSceneManager::StartPreparationStateTutorialCh3() {
    TakePlayers();
    StartPreparationState();
    // Stays null when there is no preparation UI.
    _changeArea = _preparationUI ? _preparationUI->GetChildren<SpriteWidget>("ChangeArea") : nullptr;
    StartRoutine(CheckPreparationStartRoutine());
}

void TutorialBattleSceneManager::StartStartStateTutorialCh3() { SetNavigationEventCh3(Section::kPreparationEnd); }

// Once the guide exists, dragging any card other than its source closes the detail view and
// cancels the touch, and the normal handler is not called. For the right card the arrow is hidden
// during the drag.
void TutorialBattleSceneManager::OnTouchMovedPreparationTutorialCh3(Vec3 touchPos) {
    if (_preparationSelectCard && _inductionInEvent) {
        if (!_inductionInEvent->IsFrom(_preparationSelectCard->GetSceneObject())) {
            CloseDetail();
            PreparationTouchCancel();
            return;
        }
        _inductionInEvent->SetSlideGuideArrowVisible(false);
    }
    OnTouchMovedPreparation(touchPos);
}

void TutorialBattleSceneManager::OnTouchEndedPreparationTutorialCh3(Vec3 touchPos) {
    // Only a moved touch is refused here, so a plain tap on another card still reaches the normal
    // handler.
    if (_preparationSelectCard && _inductionInEvent && IsTouchMoved() &&
        !_inductionInEvent->IsFrom(_preparationSelectCard->GetSceneObject())) {
        CloseDetail();
        PreparationTouchCancel();
        return;
    }
    OnTouchEndedPreparation(touchPos);

    // Worked out after the normal handler, which may have changed the exchange list. With the
    // target at index 1, a list of {1} is ready, while {0} or an empty list is not.
    const int targetIndex = _targetCard ? _myPlayerData->GetHandIndex(_targetCard.Get()) : -1;
    const bool ready = !_changeIndexList.empty() && std::ranges::count(_changeIndexList, targetIndex) > 0;
    // Stores the new state and returns the old one, so the button and guide below are switched
    // only when the state changes.
    const bool wasReady = std::exchange(_preparationEndCh3, ready);
    if (ready == wasReady) {
        if (_inductionInEvent) _inductionInEvent->SetSlideGuideArrowVisible(true);
    } else {
        if (_preparationUI) _preparationUI->SetAgreeButtonEnabled(ready);
        if (_inductionInEvent) {
            // Reads the members again after the delay and does not capture ready, because the
            // player may have moved the card back or the guide may be gone by then.
            TutorialDelayMethod(kGuideSwitchDelay, Bind([this] {
                                    if (!_inductionInEvent) return;
                                    if (_preparationEndCh3) {
                                        _inductionInEvent->RemoveSlideGuide();
                                        _inductionInEvent->RemoveTapGuide();
                                        _inductionInEvent->CreateTapGuideToTarget(true);
                                    } else {
                                        _inductionInEvent->RemoveTapGuide();
                                        _inductionInEvent->CreateSlideGuide(true);
                                    }
                                }));
        }
    }
    if (_preparationDetailCard && _inductionInEvent) _inductionInEvent->RemoveSlideGuide();
    PlayHandChangeParticleTutorialCh3();
}

// Restarts the effect on the target card and stops it on the others. Cards already in the exchange
// list or open in the detail view are left alone. With three cards, target 1 and list {1}, cards 0
// and 2 are stopped and card 1 is not touched.
void TutorialBattleSceneManager::PlayHandChangeParticleTutorialCh3() {
    for (int index = 0; index < _myPlayerData->GetHandCount(); ++index) {
        const auto card = _myPlayerData->GetHand(index);
        if (!card || std::ranges::count(_changeIndexList, index) || card == _preparationDetailCard) continue;
        card->StopAvailableUseParticle();
        card->StopSelectParticle();
        if (card != _targetCard) continue;
        card->PlayAvailableUseParticle(ParticleKind::kBattlePreparationChoice);
        card->PlaySelectParticle(ParticleKind::kBattlePreparationChoice);
    }
}

// The script

void TutorialBattleSceneManager::MakeNavigationEventCh3() {
    _navigationEvent = std::make_unique<NavigationEventTutorialBattleCh3>();
    _navigationActionCh3.clear();
    _navigationEndCallbackCh3.clear();

    // The exchange area is picked out from the sixth line and stays so until the eighth closes, so
    // these lines belong together.
    _navigationActionCh3[Section::kPreparationStart] = {
        Say("さて今回は、バトルを始める前に\n準備時間でのルールを説明するわね"),
        Say("各プレイヤーはバトル開始時に\n手札として3枚のカードを引けるけど・・・"),
        Say("引いたカードの中から好きな枚数を選んで\n引き直す事ができるの！", Face::kSurprise, Pos::kNone,
            Voice::kSurprise2),
        Say("やり方はいたって簡単！！", Face::kNormal),
        Say("交換したいカードを選んだら・・・", Face::kNone, Pos::kUp, Voice::kNone,
            Now([this] { SetMyHandLayer(LayerKind::kDefault2, -1); }),
            Now([this] { SetMyHandLayer(LayerKind::kDefault, -1); })),
        Say("交換用カード移動先にドラッグしましょう♪\nこれだけ！どう簡単でしょ？", Face::kSmile, Pos::kDown, Voice::kOK,
            Now([this] { SetPickupHandChangeArea(); })),
        Say("仮に、もしもここでドラッグするカードを\n間違えてしまっても・・・", Face::kWorry),
        Say("決定ボタンを押すか制限時間が来ない限りは\n交換されることはないので安心してね", Face::kNormal, Pos::kNone,
            Voice::kNone, nullptr, Now([this] { RemovePickupHandChangeArea(); })),
        Say("じゃあ練習として、今回は真ん中のカードを\n交換してみましょう", Face::kSmile, Pos::kUp, Voice::kPrompt,
            Now([this] { SetMyHandLayer(LayerKind::kDefault2, kExchangedHandIndex); }),
            Now([this] { SetMyHandLayer(LayerKind::kDefault, kExchangedHandIndex); })),
    };
    // Hands control to the player. Confirming is blocked until the target is in the exchange list.
    // The target card must be set before the guide and the effects, which both use it.
    _navigationEndCallbackCh3[Section::kPreparationStart] = Bind([this] {
        SetMyHandLayer(LayerKind::kDefault2, -1);
        if (_preparationUI) _preparationUI->SetAgreeButtonEnabled(false);
        _targetCard = _myPlayerData->GetHand(kExchangedHandIndex);
        _inductionInEvent = std::make_shared<InductionTarget>(_targetCard, Action(), Action());
        if (_preparationUI) {
            if (const SceneObject agree = _preparationUI->GetChildren("AgreeButton"))
                _inductionInEvent->SetTarget(agree);
        }
        _inductionInEvent->CreateSlideGuide(true);
        PlayHandChangeParticleTutorialCh3();
    });

    // The turn count is written into the text as a literal, twice, so a change in battle length
    // must be made here as well.
    _navigationActionCh3[Section::kPreparationEnd] = {
        Say("ここから先は通常バトルよ！\n流れは今までの試合と変わりないけど・・・"),
        Say("はじめに言った通り、" + std::to_string(7) + "ターンで決着を\nつけるから" + std::to_string(7) +
                "ターン後により多くソウルを\n獲得していたプレイヤーの勝利となるわ",
            Face::kNone, Pos::kNone, Voice::kDecision),
        Say("練習よりは長丁場になるけど\n今まで教えたことを思い出しながら\n勝利を目指して、頑張ってね！", Face::kNone,
            Pos::kNone, Voice::kPrompt),
    };
    // The regular state functions are installed before the start state is entered, so the battle
    // no longer runs through the tutorial's versions.
    _navigationEndCallbackCh3[Section::kPreparationEnd] = Bind([this] {
        SetRegularStateFunction();
        StartStartState();
    });
}

}  // namespace veltrune
