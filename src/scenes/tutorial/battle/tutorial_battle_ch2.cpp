/*
 * Drives the scripted second tutorial battle, in which the enemy moves first and the player then
 * has two turns. The state entry points pick a section from the turn count, and opening a section
 * plays its spoken lines and then its end callback. That callback performs enemy moves, waits for
 * a guided player move or hands the turn over, and usually opens the next section from its last
 * step. Lines and callbacks sit in two maps keyed by section, which must be filled before the
 * first section is opened. Picked-up cards and chosen targets pass from one step to the next
 * through members of the manager, so the order of lines matters.
 */
#include "battle/model/field_character_controller.h"
#include "battle/model/field_controller.h"
#include "battle/scene/shorthands.h"
#include "data/master/card_master.h"
#include "framework/framework.h"
#include "scenes/tutorial/battle/tutorial_battle_scene_manager.h"
#include "scenes/tutorial/battle/tutorial_battle_script.h"

namespace veltrune {

using namespace shorthands;
using namespace tutorial_script;

namespace {

using Section = NavigationEventTutorialBattleCh2::Section;
using Slots = TutorialBattleSceneManager::TutorialBattleCh2;

// Gap after an enemy card lands and before the next step of the enemy's chain, so that two summons
// do not run into each other.
constexpr float kEnemyNextSummonDelay = 0.5f;
constexpr float kEnemyTurnEndDelay = 1.0f;
constexpr float kSupportLessonDelay = 0.5f;
// Gap between picking a unit's card up and turning it over when both happen within one line.
constexpr float kTurnDelay = 0.25f;

}  // namespace

// The event pointer is held by its base type, so the cast gives null while no event is set or
// while the event is of another type.
NavigationEventTutorialBattleCh2* TutorialBattleSceneManager::_navigationEventCh2() const {
    return dynamic_cast<NavigationEventTutorialBattleCh2*>(_navigationEvent.get());
}

// Section changes of this battle go through here, which keeps the event, its lines and its end
// callbacks in step: all three are handed to OpenSection() together with the same section key.
void TutorialBattleSceneManager::SetNavigationEventCh2(SectionCh2 section) {
    OpenSection(_navigationEventCh2(), _navigationActionCh2, _navigationEndCallbackCh2, section, 0);
}

// The states

void TutorialBattleSceneManager::StartPreparationStateTutorialCh2() {
    StartScriptedPreparation(nullptr, Bind([this] { HandAlign(); }));
}

// Holds back the draw of the player's second turn. When _drawEndFlg is set, the turn is the
// player's and the count is 1, the opening lines play first and the normal draw is not started
// here. The end callback of kMySecondTurn starts it once the lines are over. In all other cases
// the normal draw runs at once.
void TutorialBattleSceneManager::StartDrawStateTutorialCh2() {
    if (_drawEndFlg && Battle().IsMyTurn() && Battle().GetTurnCnt() == 1) {
        return SetNavigationEventCh2(Section::kMySecondTurn);
    }
    StartDrawState();
}

// The normal state is entered first, so the section opens on an active turn. The count starts at 0
// and is the same for both players within a round: 0 gives the first-turn lesson and 1 the lesson
// after the second draw. Later counts add no lines.
void TutorialBattleSceneManager::StartActiveStateTutorialCh2() {
    StartActiveState();
    switch (Battle().GetTurnCnt()) {
        case 0: SetNavigationEventCh2(Section::kMyFirstTurn); break;
        case 1: SetNavigationEventCh2(Section::kMySecondDrawEnd); break;
        default: break;
    }
}

// The enemy's half of the same scheme. As the enemy moves first, count 0 arrives here before it
// arrives in the active state, so kEnemyFirstTurn plays ahead of kMyFirstTurn.
void TutorialBattleSceneManager::StartReceiveStateTutorialCh2() {
    StartReceiveState();
    switch (Battle().GetTurnCnt()) {
        case 0: SetNavigationEventCh2(Section::kEnemyFirstTurn); break;
        case 1: SetNavigationEventCh2(Section::kEnemySecondTurn); break;
        default: break;
    }
}

// Guides the first attack, made with the unit in the second summon slot. With both set, the player
// may drop on either enemy slot. A drop on the second enemy slot leads to kMyFirstAttackEnd, while
// a drop on the first leads to kMyCanNotFirstAttackEnd, whose callback comes back here with both
// false. Then only the second slot is offered, so the lesson cannot repeat and both paths end in
// kMyFirstAttackEnd.
void TutorialBattleSceneManager::NavigationCh2MyFirstAttack(bool both) {
    const auto attacker = UnitOn(Slots::kMySecondSummonFieldId);
    NavigationAttackInduction(attacker, SlotAt(Slots::kEnemySecondSummonFieldId), Bind([this] {
                                  _navigationEvent->Pause();
                                  NavigationGood(Slots::kEnemySecondSummonFieldId, nullptr);
                              }),
                              Bind([this] { SetNavigationEventCh2(Section::kMyFirstAttackEnd); }));
    // Leaving here keeps the first enemy slot out of the guide, and NavigationOr() is not needed
    // with a single target.
    if (!both) return;
    // While the appeal stands, a drop on this slot attacks nothing and opens the lesson on it.
    NavigationAttackInduction(attacker, SlotAt(Slots::kEnemyFirstSummonFieldId),
                              Bind([this] { _navigationEvent->Pause(); }),
                              Bind([this] { SetNavigationEventCh2(Section::kMyCanNotFirstAttackEnd); }));
    // Joins the two guides registered above as alternatives, so it has to come after both of them.
    NavigationOr(Slots::kEnemyFirstSummonFieldId, Slots::kEnemySecondSummonFieldId);
}

// The script

void TutorialBattleSceneManager::MakeNavigationEventCh2() {
    // Builds the event and refills both maps from empty, so calling this again leaves no entry of
    // an earlier run behind. The hooks and callbacks stored here run much later, which is why they
    // look up units, slots and hand cards when they run and not while the script is being built.
    _navigationEvent = std::make_unique<NavigationEventTutorialBattleCh2>();
    _navigationActionCh2.clear();
    _navigationEndCallbackCh2.clear();
    ScriptCh2EnemyFirstTurn();
    ScriptCh2MyFirstTurn();
    ScriptCh2EnemySecondTurn();
    ScriptCh2MySecondTurn();
}

void TutorialBattleSceneManager::ScriptCh2EnemyFirstTurn() {
    _navigationActionCh2[Section::kEnemyFirstTurn] = {
        Say("今回は後攻なので、相手のターンからね！\nまずは相手がどう動くのか、見守りましょう", Face::kNone, Pos::kNone,
            Voice::kDecision),
    };
    // Runs the enemy's whole first turn as a chain: summon, delay of 0.5, second summon, support
    // effects, delay of 1.0, next section. Each step starts from the callback of the one before,
    // so a step that drops its callback would stop the battle there. The event is paused because
    // no line is spoken meanwhile.
    _navigationEndCallbackCh2[Section::kEnemyFirstTurn] = Bind([this] {
        _navigationEvent->Pause();
        TutorialEnemyUseUnitCard(
            Slots::kEnemyFirstSummonFieldId, Bind([this] {
                TutorialDelayMethod(
                    kEnemyNextSummonDelay, Bind([this] {
                        TutorialEnemyUseUnitCard(
                            Slots::kEnemySecondSummonFieldId, Bind([this] {
                                // Waits until both units have been played, then lets each of them
                                // update its support effects. A slot without a unit is skipped.
                                for (const int slot :
                                     {Slots::kEnemyFirstSummonFieldId, Slots::kEnemySecondSummonFieldId}) {
                                    if (const auto unit = UnitOn(slot)) unit->SupportEffectManagement();
                                }
                                TutorialDelayMethod(kEnemyTurnEndDelay, Bind([this] {
                                                        SetNavigationEventCh2(Section::kEnemyFirstSummonEnd);
                                                    }));
                            }));
                    }));
            }));
    });

    // The first line puts the spot on the enemy's units together. The next two take it off one
    // slot at a time as they close, first slot and then second, so the last line speaks with only
    // the second unit still lit. Adding or removing a line here must keep one removal for each
    // slot.
    _navigationActionCh2[Section::kEnemyFirstSummonEnd] = {
        Say("さっそくユニットを展開してきたわ！\n流石に今回は相手もちゃんとユニットを\n引けてるみたいね",
            Face::kSurprise, Pos::kDown, Voice::kNone, Now([this] { NavigationSpotOnEnemyCharacter(); })),
        Say("まぁ1体1体のソウルは高くないから\nそんなに怖くはないけど・・・", Face::kNormal, Pos::kNone, Voice::kNone,
            nullptr, RemoveSpotUnitHook(Slots::kEnemyFirstSummonFieldId)),
        Say("ちょーっと厄介な効果を持ったユニットが\n出てきちゃったかもなぁ・・・", Face::kWorry, Pos::kNone,
            Voice::kSurprise1, nullptr, RemoveSpotUnitHook(Slots::kEnemySecondSummonFieldId)),
    };
    // The enemy's turn ends only here, after the last line, so the player's turn cannot begin
    // while the lines are still playing.
    _navigationEndCallbackCh2[Section::kEnemyFirstSummonEnd] = Bind([this] { RecieveSendTurnEnd(); });
}

// Two summons, an attack past the appeal, and a support.
void TutorialBattleSceneManager::ScriptCh2MyFirstTurn() {
    // Takes the mark off before the card it was drawn on. The done callback travels to the last
    // step, so the line counts as finished only when both are gone.
    const Hook removeMarkAndUnitCard = [this](const Done& done) {
        NavigationRemoveMark(Bind([this, done] { NavigationRemovePickupCharacterCard(done); }));
    };

    _navigationActionCh2[Section::kMyFirstTurn] = {
        Say("さぁ、あなたのターンよ\n後攻なので相手のリードを\n追いかける感じね", Face::kNone, Pos::kNone, Voice::kNone,
            [this](const Done& done) { NavigationChangeHandView(true, done); }),
        Say("手札を見てみましょう\n今回は流石にユニットも2体以上\n引けているようね", Face::kNone, Pos::kUp,
            Voice::kAttention, SpotHandHook()),
        Say("合計ソウルを増やすには\nユニットの力が必要不可欠よ", Face::kProud),
        Say(
            "まずはおさらいも兼ねて\n今引いてきた2体のユニットを\n召喚してみましょう♪", Face::kSmile, Pos::kNone,
            Voice::kDecision,
            [this](const Done& done) {
                // Moves the highlight from the whole hand to the two drawn cards.
                // NavigationSpotOnDrawCard() takes no callback, so done is called right after it.
                // The closing hook removes the spot with the same count of 2.
                NavigationRemoveSpotOnMyHand(Bind([this, done] {
                                                 NavigationSpotOnDrawCard(2, true);
                                                 done();
                                             }),
                                             false);
            },
            Now([this] { NavigationRemoveSpotOnDrawCard(2, true); })),
    };
    // Two guided summons in a row. A finished drop on the first slot shows the praise, whose
    // callback sets up the second guide, and the praise for the second slot opens
    // kMyFirstSummonEnd. The event pauses at each drop, so it has to be initialised again before
    // the second drag.
    _navigationEndCallbackCh2[Section::kMyFirstTurn] = Bind([this] {
        NavigationSummonInduction(
            Slots::kMyFirstSummonFieldId, Bind([this] { _navigationEvent->Pause(); }), Bind([this] {
                NavigationGood(
                    Slots::kMyFirstSummonFieldId, Bind([this] {
                        // The second unit may be dragged at once, with no line between.
                        _navigationEvent->Init();
                        // Clears the usable-card effect left from the first summon before the
                        // second guide is set up.
                        StopAvailableUseCardParticle();
                        NavigationSummonInduction(
                            Slots::kMySecondSummonFieldId, Bind([this] { _navigationEvent->Pause(); }), Bind([this] {
                                NavigationGood(Slots::kMySecondSummonFieldId,
                                               Bind([this] { SetNavigationEventCh2(Section::kMyFirstSummonEnd); }));
                            }));
                    }));
            }));
    });

    // The second line picks up the unit's card and the third turns that same card through
    // _fromCharacterCard, so they must stay in this order. The card and its mark remain up over
    // the following lines until the last one removes them.
    _navigationActionCh2[Section::kMyFirstSummonEnd] = {
        Say("いいかんじね！\nなかなか操作にも慣れてきたんじゃない？", Face::kNone, Pos::kNone, Voice::kSuccess2),
        Say("そうそう、このユニットは前回召喚した\nユニットが持っていなかった、特殊な効果を\n持っているわ", Face::kNone,
            Pos::kUp, Voice::kSurprise1,
            [this](const Done& done) { NavigationPickupCharacterCard(UnitOn(Slots::kMySecondSummonFieldId), done); }),
        Say("それがこの[クイック]という効果よ！", Face::kNone, Pos::kNone, Voice::kNone,
            [this](const Done& done) { TurnAndMark(_fromCharacterCard, done); }),
        Say("クイックは準備中状態無しで行動できる\nとても攻撃的な効果よ", Face::kSurprise, Pos::kNone,
            Voice::kSurprise2),
        Say("これならすぐに相手の場のユニットに\n攻撃をしかけることができるわ\n続けて相手ユニットを攻撃しましょう！",
            Face::kProud, Pos::kNone, Voice::kDecision),
        Say("攻撃方法は覚えてるわよね？\n攻撃させたいユニットを攻撃対象にしたい\n相手のユニットまでドラッグよ！",
            Face::kNone, Pos::kNone, Voice::kNone, nullptr, removeMarkAndUnitCard),
    };
    // Both enemy slots are open here, so that a player who tries the wrong unit first gets the
    // lesson on it.
    _navigationEndCallbackCh2[Section::kMyFirstSummonEnd] = Bind([this] { NavigationCh2MyFirstAttack(true); });

    _navigationActionCh2[Section::kMyCanNotFirstAttackEnd] = {
        Say("・・・え？\nユニットに対して攻撃しようとしても\n×印が出ちゃって攻撃できないって？", Face::kWorry,
            Pos::kNone, Voice::kSurprise1),
        Say("それは相手の場に[アピール]を\n持ったユニットがいるからよ"),
        Say("アピールは、相手の場の攻撃対象の選択や\nサポートの効果対象の選択を\n全部自分に引き付ける厄介な効果よ",
            Face::kNone, Pos::kDown, Voice::kWorry, SpotUnitHook(Slots::kEnemySecondSummonFieldId)),
        Say("この効果が発動しているせいで\nこのユニットにしか\n攻撃できないってわけね・・・", Face::kNone, Pos::kNone,
            Voice::kWorry),
        Say("でも安心して\nアピールは場にいる時にしか\n発動しない効果よ！", Face::kNormal),
        Say("アピール持ちのユニットを倒してしまえば\nいつも通り他のユニットへ攻撃したり\nサポートが発動できるようになる"
            "わ"),
        Say("それじゃあまずは\nアピールを持っているユニットから\n攻撃していきましょう！", Face::kProud, Pos::kNone,
            Voice::kDecision, nullptr, RemoveSpotUnitHook(Slots::kEnemySecondSummonFieldId)),
    };
    _navigationEndCallbackCh2[Section::kMyCanNotFirstAttackEnd] = Bind([this] { NavigationCh2MyFirstAttack(false); });

    // The card picked up here belongs to the attacker in the second summon slot, since the unit
    // just defeated can no longer be shown.
    _navigationActionCh2[Section::kMyFirstAttackEnd] = {
        Say("やったわね♪\n相手のアピール持ちユニットを倒したわ！", Face::kSmile, Pos::kNone, Voice::kSuccess1),
        Say("これでまた自由に攻撃するユニットを\n選べるようになったね", Face::kNormal),
        Say("ちなみに、今倒したユニットが持っていた\n[アピール]やさっきの[クイック]とか\n特殊な効果は・・・"),
        Say("カードの裏面にステータスや\nカテゴリーとかと一緒に書かれているので", Face::kNone, Pos::kUp,
            Voice::kAttention,
            [this](const Done& done) {
                // Pickup, delay of 0.25 and turn are chained inside one hook. Done is handed on to
                // TurnAndMark(), so the line does not finish while the card is still moving.
                NavigationPickupCharacterCard(
                    UnitOn(Slots::kMySecondSummonFieldId), Bind([this, done] {
                        TutorialDelayMethod(kTurnDelay, Bind([this, done] { TurnAndMark(_fromCharacterCard, done); }));
                    }));
            }),
        Say("初めて見るカードや\n効果が分からないカードは\n裏面を確認するといいわ", Face::kNone, Pos::kNone,
            Voice::kNone, nullptr, removeMarkAndUnitCard),
    };
    // Paused during the delay, so the event does not go on before the support lesson opens.
    _navigationEndCallbackCh2[Section::kMyFirstAttackEnd] = Bind([this] {
        _navigationEvent->Pause();
        TutorialDelayMethod(kSupportLessonDelay, Bind([this] { SetNavigationEventCh2(Section::kMyFirstSupportUse); }));
    });

    // Explains why the unit in the first slot cannot attack yet, then turns to the support card.
    // The spot on that unit is set by the second line and removed by the third, before the card is
    // picked up.
    _navigationActionCh2[Section::kMyFirstSupportUse] = {
        Say("さ、邪魔なアピールユニットも倒したし\nもう1体のユニットで相手のユニットを\n倒しちゃいましょう！",
            Face::kProud, Pos::kNone, Voice::kNone, Now([this] { StopAvailableUseCardParticle(); })),
        Say("・・・っといきたいところだけど\nこの子はこのターン出したばかりだから\n準備中状態で攻撃できないわ・・・",
            Face::kWorry, Pos::kUp, Voice::kWorry, SpotUnitHook(Slots::kMyFirstSummonFieldId)),
        Say("そこで！\n次はこのカードを使ってみましょう！", Face::kProud, Pos::kNone, Voice::kNone, nullptr,
            RemoveSpotUnitHook(Slots::kMyFirstSummonFieldId)),
        Say("これは「サポート」と呼ばれるカードよ", Face::kNone, Pos::kNone, Voice::kNone,
            [this](const Done& done) {
                // The support is found as the last card in hand, so the scripted hand must hold it
                // there at this point.
                NavigationPickupCard(LastHandCard(), Bind([this, done] {
                                         // Only the effect and the detail view depend on a
                                         // picked-up card. Done is called outside the check, so
                                         // the script goes on even when no card was picked up.
                                         if (_pickupCard) {
                                             _pickupCard->StopAvailableUseParticle();
                                             _pickupCard->ShowDetail();
                                         }
                                         done();
                                     }));
            }),
        Say("サポートはユニットのように場に残ったり\nソウルを持っているわけではないけど", Face::kNormal),
        Say("準備中状態のような待ち時間無しで\n様々な効果を発揮してバトルを有利に進める\n手助けをしてくれるカードなの"
            "！"),
        Say("詳しいカードの説明は\nユニットと同じように\n裏面に記載されているよ"),
        Say("このサポートの効果は相手のユニットに\nダメージを与えるものね", Face::kNone, Pos::kNone, Voice::kAttention,
            [this](const Done& done) { TurnAndMark(_pickupCard, done); }),
        Say("よーし！それじゃあこのサポートカードで\n相手のユニットを倒してみましょう！", Face::kNone, Pos::kNone,
            Voice::kDecision, nullptr, RemoveMarkAndCardHook()),
    };
    // The second enemy slot was emptied by the attack, so the support is guided to the first,
    // where the enemy's other unit stands.
    _navigationEndCallbackCh2[Section::kMyFirstSupportUse] = Bind([this] {
        NavigationUseCardInduction(
            SlotAt(Slots::kEnemyFirstSummonFieldId), Bind([this] { _navigationEvent->Pause(); }), Bind([this] {
                NavigationGood(Slots::kEnemyFirstSummonFieldId,
                               Bind([this] { SetNavigationEventCh2(Section::kMyFirstSupportUseEnd); }));
            }));
    });

    // The three cards named in the lines are the two summons and the support of this turn. A
    // change to the guided moves has to keep that count true.
    _navigationActionCh2[Section::kMyFirstSupportUseEnd] = {
        Say("上手くいったようね！\n相手の場からユニットがいなくなったことで\n更に合計ソウル差をつけることができたわ♪",
            Face::kSmile, Pos::kNone, Voice::kOK),
        Say("本当ならここから更に\n点差を離しておきたいところだけど・・・", Face::kNormal),
        Say("このターンはしっかり3枚\nカードを使ったから\nこれ以上出すことはできないわ", Face::kWorry),
        Say("それじゃあターン終了ボタンから\nターンを終了しちゃおう！", Face::kNormal),
    };
    _navigationEndCallbackCh2[Section::kMyFirstSupportUseEnd] = Bind([this] { TurnEndInduction(); });
}

void TutorialBattleSceneManager::ScriptCh2EnemySecondTurn() {
    // Read while the script is built and not when the line is spoken, so the end turn must already
    // be settled when MakeNavigationEventCh2() is called.
    const std::string endTurn = std::to_string(TutorialEndTurn());

    _navigationActionCh2[Section::kEnemySecondTurn] = {
        Say("今回も勝敗決定ターンが" + endTurn + "ターンなので\nこれが相手の最終ターンよ", Face::kProud),
        Say("今、合計ソウルはこちらが勝っているので\n相手はひとまずこのターン中に逆転しないと\n負けが決まっちゃう状況"
            "ね",
            Face::kNone, Pos::kNone, Voice::kNone, SpotScoreBoardsHook()),
        Say("だからこのまますんなりターン終了・・・\nなんてことはまずしないはずよ\nきっと何か仕掛けてくるはず・・・",
            Face::kWorry, Pos::kNone, Voice::kNone, nullptr, RemoveSpotScoreBoardsHook()),
    };
    // The enemy's support is aimed at the player's first slot. The equipment lesson later searches
    // for the unit still standing and does not assume a slot.
    _navigationEndCallbackCh2[Section::kEnemySecondTurn] = Bind([this] {
        TutorialEnemyUseSupportCard(Slots::kMyFirstSummonFieldId,
                                    Bind([this] { SetNavigationEventCh2(Section::kEnemySecondSupportEnd); }));
    });

    _navigationActionCh2[Section::kEnemySecondSupportEnd] = {
        Say("相手も同じサポートを持っていたのね\n見事にやり返されちゃったわね・・・", Face::kWorry, Pos::kNone,
            Voice::kWorry),
    };
    // The enemy refills its first slot and then uses the third, with a delay of 0.5 after each
    // summon. These are the same two slots that the player's support is guided to in the next
    // turn, so both places must change together.
    _navigationEndCallbackCh2[Section::kEnemySecondSupportEnd] = Bind([this] {
        TutorialEnemyUseUnitCard(Slots::kEnemyFirstSummonFieldId, Bind([this] {
                                     TutorialDelayMethod(
                                         kEnemyNextSummonDelay, Bind([this] {
                                             TutorialEnemyUseUnitCard(
                                                 Slots::kEnemyThirdSummonFieldId, Bind([this] {
                                                     TutorialDelayMethod(
                                                         kEnemyNextSummonDelay, Bind([this] {
                                                             SetNavigationEventCh2(Section::kEnemySecondSummonEnd);
                                                         }));
                                                 }));
                                         }));
                                 }));
    });

    _navigationActionCh2[Section::kEnemySecondSummonEnd] = {
        Say("ユニットもしっかり出してきたわね・・・\n一気に形勢逆転されちゃったわ", Face::kWorry, Pos::kDown,
            Voice::kFailure, Now([this] { NavigationSpotOnEnemyCharacter(); })),
        Say("・・・でも大丈夫！まだ負けじゃないわ！\nあと1ターンあるので、なんとか次のターン\nで取り返していきましょう"
            "！",
            Face::kNormal, Pos::kNone, Voice::kNone, nullptr, Now([this] { NavigationRemoveSpotOnEnemyCharacter(); })),
    };
    _navigationEndCallbackCh2[Section::kEnemySecondSummonEnd] = Bind([this] { RecieveSendTurnEnd(); });
}

// The last turn: a support of two options, then an equipment.
void TutorialBattleSceneManager::ScriptCh2MySecondTurn() {
    // Shared by the two card lessons of this turn: picks the card up, opens its detail, then turns
    // and marks it. Done is passed on to TurnAndMark(), so the line ends with the last of these
    // steps.
    const auto pickupAndRead = [this](Ref<FieldCardController> card, Done done) {
        NavigationPickupCard(card, Bind([this, done] {
                                 if (_pickupCard) _pickupCard->ShowDetail();
                                 TurnAndMark(_pickupCard, done);
                             }));
    };

    _navigationActionCh2[Section::kMySecondTurn] = {
        Say("さぁ！最終ターン開始よ！", Face::kProud, Pos::kNone, Voice::kDecision),
        Say("前のターンは見事にしてやられたけど・・・\nまだ負けたわけじゃないわ！\n最後まで諦めずにいきましょう！",
            Face::kNormal),
    };
    // Starts the normal draw directly. Going through StartDrawStateTutorialCh2() would meet the
    // same condition again and reopen this section without end.
    _navigationEndCallbackCh2[Section::kMySecondTurn] = Bind([this] { StartDrawState(); });

    // The spot changes step by step: whole hand, the two drawn cards, then one card, which is
    // released when that card is picked up. Each removal uses the count its spot was set with.
    _navigationActionCh2[Section::kMySecondDrawEnd] = {
        Say("こ、これは・・・！！", Face::kSurprise, Pos::kUp, Voice::kSurprise1, SpotHandHook()),
        Say("今引いた2枚・・・\nこのカードならユニットが出せなくても\nもしかしたら・・・！！", Face::kNone, Pos::kNone,
            Voice::kNone,
            [this](const Done& done) {
                NavigationRemoveSpotOnMyHand(Bind([this, done] {
                                                 NavigationSpotOnDrawCard(2, true);
                                                 done();
                                             }),
                                             false);
            }),
        Say("と、とにかく1枚ずつ着実に\n使っていきましょう", Face::kProud, Pos::kNone, Voice::kDecision, nullptr,
            Now([this] { NavigationRemoveSpotOnDrawCard(2, true); })),
        Say("まずは今引いてきた\n一番左のサポートを使おう！", Face::kNormal, Pos::kNone, Voice::kSuccess2,
            Now([this] { NavigationSpotOnDrawCard(1, true); })),
        Say("使い方は覚えているかな？\nユニットと同じで、場にドラッグすることで\n使えるわ"),
        Say("ちなみに、このサポートカードは\n[選択]という効果を持っているみたい", Face::kSurprise, Pos::kNone,
            Voice::kSurprise2,
            [this, pickupAndRead](const Done& done) {
                // Cleared first because the loop runs only while no target is set, so a card left
                // from an earlier step would end the search at once.
                _targetCard = nullptr;
                // Searches from the newest end of the hand and stops at the first support. With
                // four cards it looks at 3, 2, 1 and 0 in turn. An empty hand starts at -1 and is
                // never read.
                for (int index = _myPlayerData->GetHandCount() - 1; index >= 0 && !_targetCard; --index) {
                    const auto card = _myPlayerData->GetHand(index);
                    if (card && card->IsSupport()) _targetCard = card;
                }
                NavigationRemoveSpotOnDrawCard(1, false);
                pickupAndRead(_targetCard, done);
            }),
        Say("選択を持つカードは異なる2つの効果を\n持っていて、どちらか一方を選び発動できる\n臨機応変な対応が行えるカー"
            "ドよ",
            Face::kNormal),
        Say("今回は相手のユニットの数が多いので\n相手の横一列のユニットにダメージを与える\n効果を使ってみましょ！",
            Face::kNone, Pos::kNone, Voice::kPrompt, nullptr, RemoveMarkAndCardHook()),
    };
    _navigationEndCallbackCh2[Section::kMySecondDrawEnd] = Bind([this] {
        // Uses the last card in hand, so the support explained above has to be in that place when
        // the guide starts.
        const auto card = LastHandCard();
        const std::vector<uint32_t> choices =
            card ? card->GetCardMaster()->GetSelectCardIds() : std::vector<uint32_t>{};
        // Picks the second of the card's options, the one the lines ask for. With two ids the
        // entry at index 1 is used; with one, none or no card at all the choice is 0 and the
        // vector is not read out of range.
        const uint32_t choice = choices.size() > 1 ? choices[1] : 0;
        NavigationUseCardInduction(
            card, {SlotAt(Slots::kEnemyFirstSummonFieldId), SlotAt(Slots::kEnemyThirdSummonFieldId)}, choice,
            Bind([this] { _navigationEvent->Pause(); }), Bind([this] {
                // The support covers two slots, so the praise is placed by position and not on one
                // of them.
                NavigationGood(Vec3(0), Bind([this] { SetNavigationEventCh2(Section::kMySecondSupportUseEnd); }));
            }));
    });

    _navigationActionCh2[Section::kMySecondSupportUseEnd] = {
        Say("上手くいったね！\nサポートの効果で相手の合計ソウルを\n減らすことができたわ！", Face::kSmile, Pos::kNone,
            Voice::kOK),
        Say("では・・・最後に、手札の一番左にある\n「装備」カードを使っちゃいましょ！！", Face::kProud, Pos::kUp,
            Voice::kDecision, Now([this] { NavigationSpotOnDrawCard(1, true); })),
        Say("装備はユニットのように場に残り\nサポートのようにユニットを助ける\n効果を持ったカードなの", Face::kNormal,
            Pos::kNone, Voice::kNone,
            [this, pickupAndRead](const Done& done) {
                // With the support gone from the hand, the equipment is now the last card. The
                // spot is taken off before the card is picked up.
                NavigationRemoveSpotOnDrawCard(1, false);
                pickupAndRead(LastHandCard(), done);
            }),
        Say("1体のユニットに対して同時に1枚までしか\n装着させることはできないけど、ユニットを\nしっかりと支えてくれる存"
            "在よ"),
        Say("それじゃあ生き残っている自分のユニットに\n装備を装着してみましょう", Face::kNone, Pos::kNone,
            Voice::kDecision, nullptr, RemoveMarkAndCardHook()),
    };
    _navigationEndCallbackCh2[Section::kMySecondSupportUseEnd] = Bind([this] {
        // Finds the lowest slot that holds a summoned unit. The member is cleared first, as an old
        // value would end the loop before it looked at a slot. The result stays in a member
        // because the callback after the drop needs it again.
        _targetField = nullptr;
        for (int slot = 0; slot < Field::kFieldObjectMax && !_targetField; ++slot) {
            const auto field = SlotAt(slot);
            if (field && field->IsSummon()) _targetField = field;
        }
        NavigationUseCardInduction(
            _targetField, Bind([this] { _navigationEvent->Pause(); }), Bind([this] {
                // Falls back to slot 0 for the praise when no target was found, so a null field is
                // not read.
                const int slot = _targetField ? _targetField->GetFieldIndex() : 0;
                NavigationGood(slot, Bind([this] { SetNavigationEventCh2(Section::kMySecondEquipmentUseEnd); }));
            }));
    });

    _navigationActionCh2[Section::kMySecondEquipmentUseEnd] = {
        Say("無事装着できたみたいね！\nユニットのソウルが上昇したわ！", Face::kNone, Pos::kNone, Voice::kSuccess2),
        Say("装備でユニットのソウルを強化したことで\n攻撃しなくても逆転に成功よ！\nやったわね！！", Face::kSmile,
            Pos::kNone, Voice::kSuccess1, SpotScoreBoardsHook()),
        Say("・・・\n少し・・・ギリギリだったけどね・・・", Face::kWorry),
        Say("な、何はともあれ勝ちは勝ち！\nこれが最終ターンなのでターンを終了すれば\n2戦目もあなたの勝利よ！",
            Face::kNormal, Pos::kNone, Voice::kNone, nullptr, RemoveSpotScoreBoardsHook()),
    };
    _navigationEndCallbackCh2[Section::kMySecondEquipmentUseEnd] = Bind([this] { TurnEndInduction(); });
}

}  // namespace veltrune
