/*
 * Plays the first tutorial battle as a chain of sections. `MakeNavigationEventCh1` fills two
 * tables keyed by section: the lines to speak, and a callback for when they are through. The
 * battle's states open the first section of each turn, and the callbacks then guide a move, act
 * for the opponent or open the next section, all through `SetNavigationEventCh1`. Many lines and
 * callbacks read `_targetCard`, `_targetChara` and the players' data only when they run, so these
 * must be set before their section opens.
 */
#include "battle/model/field_character_controller.h"
#include "battle/model/field_controller.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_emotion.h"
#include "battle/ui/preparation_main_ui.h"
#include "engine/ui/widget.h"
#include "framework/framework.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/anim2d_preparation.h"
#include "scenes/tutorial/battle/tutorial_battle_scene_manager.h"
#include "scenes/tutorial/battle/tutorial_battle_script.h"

namespace veltrune {

using namespace shorthands;
using namespace tutorial_script;

namespace {

using Section = NavigationEventTutorialBattleCh1::Section;
using Slots = TutorialBattleSceneManager::TutorialBattleCh1;

constexpr float kCoinTossDelay = 1.5f;
constexpr float kSummonPraiseDelay = 2.2f;
// Used in both enemy turns: after the summon in the first, and after the opponent's emotion in the
// second.
constexpr float kEnemyTurnEndDelay = 1.5f;
constexpr float kEnemyNextSummonDelay = 0.5f;
constexpr float kEnemyTalkDelay = 1.0f;
// Frames the soul value while the picked-up card is on display, so it has to be changed along with
// that card's position or size.
constexpr Vec2 kSoulMarkPosition{-250, -100};
constexpr Vec2 kSoulMarkSize{250, 250};

}  // namespace

// Gives null when there is no event or when the present one belongs to another chapter.
NavigationEventTutorialBattleCh1* TutorialBattleSceneManager::_navigationEventCh1() const {
    return dynamic_cast<NavigationEventTutorialBattleCh1*>(_navigationEvent.get());
}

// Pairs the event with this chapter's two tables, so callers name just a section and, if needed, a
// delay before it starts.
void TutorialBattleSceneManager::SetNavigationEventCh1(SectionCh1 section, float startDelay) {
    OpenSection(_navigationEventCh1(), _navigationActionCh1, _navigationEndCallbackCh1, section, startDelay);
}

// The states

void TutorialBattleSceneManager::StartScriptedPreparation(Action beforeCoinToss, Action afterOpeningHands) {
    // Comes first: the animation below reads both players' skins, and its end callback draws both
    // hands.
    TakePlayers();
    _preparationUI = PreparationMainUI::Create(Battle().IsMyTurn(), Battle().IsNPC());
    _preparationUI->SetOptionButtonCallback(Bind(&TutorialBattleSceneManager::OptionButtonCallback));
    if (const auto title = _preparationUI->GetChildren<Widget>("ForePanel/Title")) title->SetAlpha(0);
    _fbxMyDeck = CreateDeck(kMy);
    _fbxEnemyDeck = CreateDeck(kEnemy);

    const auto leader = [](const PlayerData& player) { return Anim2DPreparation::Source{player.GetSkinId(), 1}; };
    _ssPreparation = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DPreparation>();
    // `beforeCoinToss` runs from within the animation, which gives the script a chance to stop it
    // before the result is shown.
    _ssPreparation->Play(_preparationUI, Battle().IsMyTurn(), leader(*_myPlayerData), leader(*_enemyPlayerData),
                         std::move(beforeCoinToss));
    _ssPreparation->SetPlayEndCallback(Bind([this, afterOpeningHands] {
        _3dUI->SetTurnFont(true);
        Discard(_preparationUI);
        // The opponent's draw gets an empty action and the player's gets `afterOpeningHands`. With
        // it on both, the next section would be opened twice.
        _enemyPlayerData->Draw(Action(), PlayerData::kFirstHandCard, 0);
        _myPlayerData->Draw(afterOpeningHands, PlayerData::kFirstHandCard, 0);
        // The animation is discarded inside its own end callback, after the last use of what the
        // callback captured.
        Discard(_ssPreparation);
    }));
}

void TutorialBattleSceneManager::StartPreparationStateTutorialCh1() {
    StartScriptedPreparation(Bind([this] {
                                 // The animation stands still while the coin toss is explained.
                                 // The end callback of `kCoinToss` resumes it; without that the
                                 // end callback that draws the hands would not be reached.
                                 if (_ssPreparation) _ssPreparation->Pause();
                                 SetNavigationEventCh1(Section::kCoinToss, kCoinTossDelay);
                             }),
                             Bind([this] { SetNavigationEventCh1(Section::kField); }));
}

void TutorialBattleSceneManager::StartActiveStateTutorialCh1() {
    StartActiveState();
    // The count starts at 0 and is the same for the player's turn and the opponent's answer to it:
    // 0 opens `kMyFirstSummon` here and `kEnemyFirstTurn` in the receive state. Later turns have
    // no section.
    switch (Battle().GetTurnCnt()) {
        case 0:
            // The last index is the newest card: with 7 in hand, index 6. The hand must not be
            // empty. The card is chosen before the section opens, because the talk picks it up
            // long before it is played.
            _targetCard = _myPlayerData->GetHand(_myPlayerData->GetHandCount() - 1);
            SetNavigationEventCh1(Section::kMyFirstSummon);
            break;
        case 1:
            // Works by slot and not by search: the first turn's guided summon put the player's
            // unit on this slot, and the scripted opponent put its own on the other.
            _targetChara = UnitOn(Slots::kMyFirstSummonFieldId);
            _targetField = SlotAt(Slots::kEnemyFirstSummonFieldId);
            SetNavigationEventCh1(Section::kMyAttack);
            break;
        default: break;
    }
}

void TutorialBattleSceneManager::StartReceiveStateTutorialCh1() {
    StartReceiveState();
    switch (Battle().GetTurnCnt()) {
        case 0: SetNavigationEventCh1(Section::kEnemyFirstTurn); break;
        case 1: SetNavigationEventCh1(Section::kEnemySecondTurn); break;
        default: break;
    }
}

// Ends both of the player's turns. The flag is raised in the callback of the praise, so the turn
// can't move on while the praise is still showing.
void TutorialBattleSceneManager::TurnEndInduction() {
    NavigationInductionTurnEnd(Bind([this] {
        if (_navigationEvent) _navigationEvent->Pause();
        NavigationGood(Vec3(0), Bind([this] { _toEndFlg = true; }));
    }));
}

// The script

void TutorialBattleSceneManager::MakeNavigationEventCh1() {
    // A new event and empty tables let the script be built again from the start. The five calls
    // below write different sections, so their order has no effect on the result.
    _navigationEvent = std::make_unique<NavigationEventTutorialBattleCh1>();
    _navigationActionCh1.clear();
    _navigationEndCallbackCh1.clear();
    ScriptCh1Board();
    ScriptCh1MyFirstTurn();
    ScriptCh1EnemyFirstTurn();
    ScriptCh1MySecondTurn();
    ScriptCh1EnemySecondTurn();
}

// The coin toss, and what is where on the board.
void TutorialBattleSceneManager::ScriptCh1Board() {
    // Turned into text when the script is built, not when the line is spoken, so the length of
    // this battle has to be settled by then.
    const std::string endTurn = std::to_string(TutorialEndTurn());

    _navigationActionCh1[Section::kCoinToss] = {
        Say("まず最初に先攻後攻を決めます\nコインの表裏で決まる一発勝負だから\n恨みっこなしよ！", Face::kNone,
            Pos::kNone, Voice::kDecision),
    };
    // Lets the animation paused by `StartPreparationStateTutorialCh1` go on; it is checked because
    // it may be gone by now.
    _navigationEndCallbackCh1[Section::kCoinToss] = Bind([this] {
        if (_ssPreparation) _ssPreparation->Resume();
    });

    // A spotlight may span several lines: the start hook of one line turns it on and the end hook
    // of a later one turns it off. The player's score board stays lit over five lines. When lines
    // are moved or removed, both halves must stay and keep their order. The spoken 7, 8 and 9 are
    // plain numbers (9 being the first card beyond a hand of 8), so a change of those rules has to
    // be made here as well.
    _navigationActionCh1[Section::kField] = {
        Say("まずは自分の情報の見方を説明するわね", Face::kNone, Pos::kNone, Voice::kDecision),
        Say("ここが「自分の場」ね\nユニットを場に出す場合、基本的に全て\nここに出すわ", Face::kNone, Pos::kUp,
            Voice::kAttention, Now([this] { NavigationSpotOnMyMat(); }),
            Now([this] { NavigationRemoveSpotOnMyMat(); })),
        Say("これはあなたの「デッキ」ね\nここからカードを引いてくるのよ", Face::kNone, Pos::kNone, Voice::kAttention,
            Now([this] { NavigationSpotOnMyDeck(); })),
        Say("ここのカードが無くなると\nカードが追加で引けなくなっちゃうわ\n引きすぎには注意してね！", Face::kWorry,
            Pos::kNone, Voice::kNone, nullptr, Now([this] { NavigationRemoveSpotOnMyDeck(); })),
        Say("次に、これがあなたの「手札」ね\n手札はターンのはじめや、カードの効果で\n増やすことができるわ",
            Face::kNormal, Pos::kNone, Voice::kAttention, SpotHandHook()),
        Say("ただし、手札は最大" + std::to_string(8) + "枚しか持てないの\n" + std::to_string(9) +
                "枚目以降は手札に加わらず、墓場に\n送られてしまうのでこちらも要注意ね",
            Face::kWorry, Pos::kNone, Voice::kNone, nullptr, RemoveSpotHandHook()),
        Say("そしてこれが「合計ソウル」よ\nここに表示されているのが\nあなたの現在持っているソウルの合計ね",
            Face::kNormal, Pos::kNone, Voice::kAttention, Now([this] { NavigationSpotOnMyScoreBoard(); })),
        Say("ヴェルトルーンでは「合計ソウル」を\n" + std::to_string(7) +
                "ターン以内により多く集められた\nプレイヤーの勝利となるので",
            Face::kProud),
        Say("勝敗決定ターンまでに\n合計ソウルがより大きくなるようゲームを\n進めていきましょう♪", Face::kSmile,
            Pos::kNone, Voice::kOK),
        Say("勝敗決定ターンについては\n基本的に" + std::to_string(7) + "ターンだけど\n今回は練習なので" + endTurn +
                "ターンよ",
            Face::kNormal),
        Say("あ、合計ソウルの増やし方は\nこの後教えるのでもうちょっと待っててね！", Face::kNone, Pos::kNone,
            Voice::kNone, nullptr, Now([this] { NavigationRemoveSpotOnMyScoreBoard(); })),
        Say("以上が、基本的な画面の見方よ\nどう？わかったかしら？", Face::kSmile, Pos::kCenter, Voice::kOK),
        Say("じゃあ最後に、相手の情報の見方も\n教えておくわね", Face::kNormal, Pos::kNone, Voice::kDecision),
        Say("ここが「相手の場」ね", Face::kNone, Pos::kDown, Voice::kNone, Now([this] { NavigationSpotOnEnemyMat(); }),
            Now([this] { NavigationRemoveSpotOnEnemyMat(); })),
        Say("これが「相手のデッキ」で", Face::kNone, Pos::kNone, Voice::kNone,
            Now([this] { NavigationSpotOnEnemyDeck(); }), Now([this] { NavigationRemoveSpotOnEnemyDeck(); })),
        Say("これが「相手の手札」・・・", Face::kNone, Pos::kNone, Voice::kNone,
            Now([this] { NavigationSpotOnEnemyHand(); }), Now([this] { NavigationRemoveSpotOnEnemyHand(); })),
        Say("これが「相手の合計ソウル」ね", Face::kNone, Pos::kNone, Voice::kNone,
            Now([this] { NavigationSpotOnEnemyScoreBoard(); })),
        Say("基本的な見方は全部自分のものと同じだから\n場所だけしっかり覚えておいてね♪", Face::kSmile, Pos::kNone,
            Voice::kNone, nullptr, Now([this] { NavigationRemoveSpotOnEnemyScoreBoard(); })),
        Say("以上で基本的なバトル画面の\n見方の説明は終わりよ", Face::kNormal, Pos::kCenter, Voice::kOK),
        Say("ここから先は\n実際にゲームをプレイしながら\n説明していくわ", Face::kNone, Pos::kNone, Voice::kDecision),
    };
    // Opens no further section: `kMyFirstSummon` comes from `StartActiveStateTutorialCh1` when the
    // player's turn begins.
    _navigationEndCallbackCh1[Section::kField] = Bind([this] { HandAlign(); });
}

void TutorialBattleSceneManager::ScriptCh1MyFirstTurn() {
    _navigationActionCh1[Section::kMyFirstSummon] = {
        Say("ゲームが始まったみたいね\nそれじゃあ、頑張りましょう！", Face::kNone, Pos::kNone, Voice::kNone,
            SpotHandHook()),
        Say("まずは手札を見てみて\nターン開始時に、手札のカードが\n2枚増えたのはわかったかな？", Face::kNone, Pos::kUp,
            Voice::kAttention,
            [this](const Done& done) {
                // The hand's spotlight has to be gone before the drawn cards are lit, so both the
                // new spotlight and `done` wait in the callback of the removal.
                NavigationRemoveSpotOnMyHand(Bind([this, done] {
                                                 NavigationSpotOnDrawCard(2, true);
                                                 done();
                                             }),
                                             false);
            }),
        Say("自分のターンになったらまず\nデッキからカードを引くことができるの", Face::kSurprise),
        Say("さっきも説明したけど\n" + std::to_string(9) +
                "枚目以降のカードは引いても\n墓場に送られちゃうから注意してね",
            Face::kWorry, Pos::kNone, Voice::kFailure),
        Say("じゃあ早速、今引いた一番左のカードを\n見てみよう♪", Face::kNormal, Pos::kNone, Voice::kDecision),
        Say("ヴェルトルーンには大きく分けて\n3種類のカードがあるよ！", Face::kNone, Pos::kNone, Voice::kNone,
            [this](const Done& done) {
                // The 2 matches the two cards lit before and the number named in the talk; all
                // three change together. `_targetCard` is read when the line is spoken, by which
                // time the active state has set it.
                NavigationRemoveSpotOnDrawCard(2, true);
                NavigationPickupCard(_targetCard, done);
            }),
        Say("このカードは\n「ユニット」と呼ばれるカードだね"),
        Say("ユニットは使用すると場に残る\nキャラクターカードだよ"),
        Say("ユニットは各々「ソウル」という値を\n持っているわ。この値は相手ユニットとの\n戦闘に使用すると同時に・・・",
            Face::kNone, Pos::kNone, Voice::kNone,
            [this](const Done& done) { NavigationMark(kSoulMarkPosition, kSoulMarkSize, done); }),
        Say("あなたの場のユニットのソウルの合計が\n「合計ソウル」となるの！", Face::kSurprise, Pos::kNone,
            Voice::kSurprise2),
        Say("つまり場にユニットを出せば出すほど\n合計ソウルを増やすことができる・・・\nということだよ！",
            Face::kNormal),
        Say("ソウルを持っているのはユニットだけ\nだから、ユニットは勝敗に直結するとても\n重要なカードだよ！",
            Face::kProud),
        Say("ちなみに、このヴェルトルーンではなんと\nカードの使用にコストはかからないの！\n強いカードをバンバン出し放題"
            "ね♪",
            Face::kSmile),
        Say("ただし！\nコストが無い代わりにカードは手札から\n1ターンに3枚までしか使えないわ", Face::kWorry, Pos::kNone,
            Voice::kFailure),
        Say("だから、どんなに沢山いい\nカードが手札にあったとしても\n1ターンで使えるカードは限られているから",
            Face::kSurprise),
        Say("どのカードをいつ使うのかを\nしっかり見極めて使うようにしてね", Face::kProud),
        Say("ま、何はともあれ！習うより慣れろね！\nまずはユニットカードを場までドラッグして\n召喚してみましょう！",
            Face::kNormal, Pos::kNone, Voice::kDecision, nullptr,
            [this](const Done& done) {
                // Takes things away in reverse order, the mark first and then the card it lies on.
                // `done` comes last, so the player is asked to drag with nothing left in the way.
                NavigationRemoveMark(Bind([this, done] { NavigationRemovePickupCard(done); }));
            }),
    };
    // From here the player acts. One callback pauses the event so that no talk runs into the move;
    // the other starts the way to the next section: 2.2 of delay, then praise over the slot, then
    // `kMyFirstSummonEnd`. Each step sits in the callback of the one before it, so none can
    // overtake another.
    _navigationEndCallbackCh1[Section::kMyFirstSummon] = Bind([this] {
        NavigationSummonInduction(_targetCard, SlotAt(Slots::kMyFirstSummonFieldId),
                                  Bind([this] { _navigationEvent->Pause(); }), Bind([this] {
                                      // The card has been played, so the reference is dropped; the
                                      // next guided summon picks its own.
                                      _targetCard = nullptr;
                                      TutorialDelayMethod(kSummonPraiseDelay, Bind([this] {
                                                              NavigationGood(
                                                                  Slots::kMyFirstSummonFieldId, Bind([this] {
                                                                      SetNavigationEventCh1(Section::kMyFirstSummonEnd);
                                                                  }));
                                                          }));
                                  }));
    });

    _navigationActionCh1[Section::kMyFirstSummonEnd] = {
        Say("いいね〜！その調子！", Face::kSmile, Pos::kNone, Voice::kSuccess2),
        Say("今ユニットを召喚したことによって・・・", Face::kNormal, Pos::kUp, Voice::kSurprise2,
            SpotUnitHook(Slots::kMyFirstSummonFieldId)),
        Say("あなたの合計ソウルが増えたよ！\nこれで一歩リード！", Face::kSmile, Pos::kNone, Voice::kSuccess1,
            Now([this] { NavigationSpotOnMyScoreBoard(); }), Now([this] {
                // The unit was lit by the line before, so this hook clears two spotlights. The
                // unit is lit again two lines later, for the talk about its waiting state.
                NavigationRemoveSpotOnChara(Slots::kMyFirstSummonFieldId);
                NavigationRemoveSpotOnMyScoreBoard();
            })),
        Say("ユニットも召喚したことだし・・・\n次は攻撃ね！", Face::kNormal, Pos::kNone, Voice::kDecision),
        Say("と、いきたいところだけど相手もいないし\nよく見ると今召喚したユニットは「準備中」\nとなっているね",
            Face::kSurprise, Pos::kNone, Voice::kNone, SpotUnitHook(Slots::kMyFirstSummonFieldId)),
        Say("これは「準備中状態」といって\nこの状態だと攻撃をすることはできないよ\n", Face::kWorry, Pos::kNone,
            Voice::kFailure),
        Say("特殊な効果を持っているユニット以外\n場に出た直後のユニットは必ずこの状態に\nなるから"),
        Say("ユニットは基本的に場に出たターンは\n攻撃できないということを覚えておいてね"),
        Say("でもこの状態は\n次の自分のターンになったら解除されるから\nここは気長に待ちましょう", Face::kNormal,
            Pos::kNone, Voice::kNone, nullptr, RemoveSpotUnitHook(Slots::kMyFirstSummonFieldId)),
        Say("じゃあ手札もまだ沢山あるし\nどんどん召喚よ！\nといきたいところだけど・・・", Face::kNone, Pos::kNone,
            Voice::kDecision),
        Say("もう手札に\n今使えるカードがないみたいね・・・", Face::kWorry, Pos::kNone, Voice::kNone, SpotHandHook()),
        Say("そうしたらターン終了ボタンを押して\nターンを終了してしまいましょう", Face::kNormal, Pos::kNone, Voice::kOK,
            nullptr, RemoveSpotHandHook()),
    };
    _navigationEndCallbackCh1[Section::kMyFirstSummonEnd] = Bind([this] { TurnEndInduction(); });
}

void TutorialBattleSceneManager::ScriptCh1EnemyFirstTurn() {
    _navigationActionCh1[Section::kEnemyFirstTurn] = {
        Say("次は相手の1ターン目ね"),
        Say("さて・・・相手はどう動いてくるかしら？", Face::kWorry, Pos::kNone, Voice::kWorry),
    };
    // The event stays paused while the opponent summons, and the next section opens from the
    // callback of that summon. The talk therefore can't comment on a unit that isn't on the field
    // yet.
    _navigationEndCallbackCh1[Section::kEnemyFirstTurn] = Bind([this] {
        _navigationEvent->Pause();
        TutorialEnemyUseUnitCard(Slots::kEnemyFirstSummonFieldId,
                                 Bind([this] { SetNavigationEventCh1(Section::kEnemyFirstSummonEnd); }));
    });

    // The text says outright that the player's total is the higher one. It is fixed and not
    // computed, so the cards of both scripted decks must keep it true.
    _navigationActionCh1[Section::kEnemyFirstSummonEnd] = {
        Say("相手もユニットを召喚してきたわね\nただソウルはこちらのユニットの方が\n高いので合計ソウルは勝ってるわ！",
            Face::kNone, Pos::kNone, Voice::kSurprise1),
    };
    _navigationEndCallbackCh1[Section::kEnemyFirstSummonEnd] = Bind([this] {
        _navigationEvent->Pause();
        TutorialDelayMethod(kEnemyTurnEndDelay, Bind([this] { SetNavigationEventCh1(Section::kEnemyFirstTurnEnd); }));
    });

    _navigationActionCh1[Section::kEnemyFirstTurnEnd] = {
        Say("え！？ターン終了！？\nまだカードは出せるはずだけど・・・", Face::kSurprise),
        Say("もしかして相手も手札に\n出せるカードがないとか！？\nなんにしてもこれは・・・チャンスね！", Face::kProud,
            Pos::kNone, Voice::kDecision),
    };
    // The opponent's turn is ended by the script itself, and not before the talk about it is
    // through.
    _navigationEndCallbackCh1[Section::kEnemyFirstTurnEnd] = Bind([this] { RecieveSendTurnEnd(); });
}

void TutorialBattleSceneManager::ScriptCh1MySecondTurn() {
    const std::string endTurn = std::to_string(TutorialEndTurn());
    // Looks the unit up at the time of the call and gives 0 for an empty slot, so a line can be
    // composed even when no unit stands there.
    const auto soulOf = [](int slot) {
        const auto unit = UnitOn(slot);
        return std::to_string(unit ? unit->GetNowSoul() : 0);
    };

    _navigationActionCh1[Section::kMyAttack] = {
        Say("さて、あなたにターンがまわってきたわね", Face::kNone, Pos::kNone, Voice::kOK,
            Now([this] { PlayAvailableAttackParticle(); })),
        Say("今回は勝敗決定ターンが" + endTurn + "ターンだから\nこのターンがカードを使える最終ターンよ", Face::kNone,
            Pos::kNone, Voice::kNone, Now([this] { NavigationSpotOnMyScoreBoard(); })),
        Say("次の相手のターンで逆転されないように\n差をつけにいきましょう", Face::kProud, Pos::kNone, Voice::kNone,
            nullptr, Now([this] { NavigationRemoveSpotOnMyScoreBoard(); })),
        Say("それじゃあいくわね\nまずは前のターンに召喚したユニット\nを見てみて", Face::kNormal, Pos::kUp,
            Voice::kAttention, SpotUnitHook(Slots::kMyFirstSummonFieldId)),
        Say("場に出てから1ターンが経過したから\n準備中状態が解除され、攻撃できるように\nなってるわね！"),
        Say("準備中状態が解除されたユニットは\n攻撃する事ができるわ！", Face::kProud),
        Say("基本的にユニットは1ターン1体につき1回\n相手ユニットに攻撃する事ができるの", Face::kNormal),
        Say("まだ攻撃を行っていないユニットは\nこんな感じで外枠が緑色に表示されるから\n覚えておいてね"),
        Say("じゃあ準備中状態も解除されたことだし\n今度こそ相手のユニットを攻撃してみよう！", Face::kProud, Pos::kNone,
            Voice::kDecision),
        Say("攻撃方法は簡単！攻撃させたいユニットを\n攻撃対象に向けてドラッグするだけよ", Face::kNormal),
        Say("それじゃあ実際にやってみましょう！", Face::kProud, Pos::kNone, Voice::kPrompt, nullptr,
            RemoveSpotUnitHook(Slots::kMyFirstSummonFieldId)),
    };
    // The targets are read now, not when the script is built. The praise has nothing to follow it
    // here: the next section is opened by the other callback, so it doesn't depend on the praise.
    _navigationEndCallbackCh1[Section::kMyAttack] = Bind([this] {
        NavigationAttackInduction(_targetChara, _targetField,
                                  Bind([this] { NavigationGood(Slots::kMyFirstSummonFieldId, nullptr); }), Bind([this] {
                                      _targetChara = nullptr;
                                      SetNavigationEventCh1(Section::kMyAttackEnd);
                                  }));
    });

    const Line soulLeft = Say("", Face::kWorry, Pos::kUp, Voice::kFailure);
    // The souls are known only after the fight, so the text is composed when the line starts. If
    // the unit is alone on the field and has 2 left, both the remaining soul and the total read 2.
    // The spotlight turned on here is removed by the end hook of the line that follows in
    // `kMyAttackEnd`.
    ComposeOnStart(
        soulLeft,
        [this, soulOf] {
            return "ただ、こちらのユニットもダメージを受けて\n残りソウルが" + soulOf(Slots::kMyFirstSummonFieldId) +
                   "になっちゃったので\nこちらの合計ソウルも" + std::to_string(_myPlayerData->GetSoul()) +
                   "点に減っちゃったわ";
        },
        [this] { NavigationSpotOnChara(Slots::kMyFirstSummonFieldId); });
    // The talk states that the opponent's unit is gone and its total is 0. That must follow from
    // the two scripted units: the player's soul has to be enough to beat the other and still leave
    // something.
    _navigationActionCh1[Section::kMyAttackEnd] = {
        Say("ナイス！\n相手ユニットに攻撃が決まったわ！", Face::kSmile, Pos::kNone, Voice::kSuccess1),
        Say("今みたいに相手のユニットを攻撃したり\n相手のユニットに攻撃されたりすると\n戦闘が発生するの",
            Face::kNormal),
        Say("戦闘ではソウル分のダメージを\nお互いに与え合うわ"),
        Say("ダメージを受けるとソウルは減っていき\nソウルが0になったユニットは撤退となり\n墓場に送られちゃうから注意ね",
            Face::kSurprise, Pos::kNone, Voice::kWorry),
        Say("今回は相手のユニットを撤退させることに\n成功したので、相手の合計ソウルを\n0にすることができたみたいね",
            Face::kNormal),
        soulLeft,
        Say("この合計ソウルだと少し不安ね・・・\n次のターンで逆転されてしまわないように\n手札からユニットを召喚しておこ"
            "う！",
            Face::kNone, Pos::kNone, Voice::kWorry, nullptr,
            [this](const Done& done) {
                NavigationRemoveSpotOnChara(Slots::kMyFirstSummonFieldId);
                // `done` is handed on to the change of the hand view, so the guided summon after
                // this line starts from the changed view.
                NavigationChangeHandView(true, done);
            }),
    };
    _navigationEndCallbackCh1[Section::kMyAttackEnd] = Bind([this] {
        // Chosen only now, in the end callback, since this section's talk has no need of the card.
        // As in the first turn it is the last one in hand, so that card must be a unit that can be
        // summoned.
        _targetCard = _myPlayerData->GetHand(_myPlayerData->GetHandCount() - 1);
        StopAvailableUseCardParticle();
        NavigationSummonInduction(_targetCard, SlotAt(Slots::kMySecondSummonFieldId),
                                  Bind([this] { _navigationEvent->Pause(); }), Bind([this] {
                                      _targetCard = nullptr;
                                      NavigationGood(Slots::kMySecondSummonFieldId, Bind([this] {
                                                         SetNavigationEventCh1(Section::kMySecondSummonEnd);
                                                     }));
                                  }));
    });

    // The "2" in the talk is the limit of three cards a turn less the one just summoned; the
    // attack costs none. It is fixed text and has to follow any change to the number of guided
    // summons.
    _navigationActionCh1[Section::kMySecondSummonEnd] = {
        Say("よく出来たわね\nだいぶ慣れてきたからかしら？", Face::kNone, Pos::kUp, Voice::kSuccess2),
        Say("新しいユニットを召喚したので\nあなたの合計ソウルがまた増えたわ", Face::kNone, Pos::kNone, Voice::kNone,
            Now([this] {
                NavigationSpotOnMyCharacter();
                NavigationSpotOnMyScoreBoard();
            }),
            Now([this] {
                NavigationRemoveSpotOnMyCharacter();
                NavigationRemoveSpotOnMyScoreBoard();
            })),
        Say("このターンはあと2枚\nカードが使えるけど・・・"),
        Say("あなたもまだ使えるカードを\n引けてないみたいね・・・", Face::kWorry, Pos::kNone, Voice::kWorry,
            SpotHandHook()),
        Say("しょうがないわ！\nそしたらこれでターンを終了しちゃおう！", Face::kNormal, Pos::kNone, Voice::kNone,
            nullptr, RemoveSpotHandHook()),
    };
    _navigationEndCallbackCh1[Section::kMySecondSummonEnd] = Bind([this] { TurnEndInduction(); });
}

// The last turn, and the result.
void TutorialBattleSceneManager::ScriptCh1EnemySecondTurn() {
    const Line totals = Say("", Face::kProud, Pos::kNone, Voice::kSuccess2);
    // Composed at the start of the line, when both totals are final for this turn. The player's
    // total also serves as the lead to be made up, which is right because the attack left the
    // opponent at 0: with 6 against 0, the lead is 6.
    ComposeOnStart(
        totals,
        [this] {
            const std::string mine = std::to_string(_myPlayerData->GetSoul());
            const std::string theirs = std::to_string(_enemyPlayerData->GetSoul());
            return "あなたの合計ソウルが" + mine + "で相手が" + theirs + "なので\nこのターンで相手が" + mine +
                   "以上追い上げて\nこなければ、あなたの勝利よ！";
        },
        [this] {
            NavigationSpotOnMyScoreBoard();
            NavigationSpotOnEnemyScoreBoard();
        });
    // Set by hand because `ComposeOnStart` takes just the text and the start action. Without it
    // both score boards would stay lit into the opponent's move.
    totals->end = Now([this] {
        NavigationRemoveSpotOnMyScoreBoard();
        NavigationRemoveSpotOnEnemyScoreBoard();
    });
    _navigationActionCh1[Section::kEnemySecondTurn] = {
        Say("はやくも最終ターンってやつね！\n相手とあなたの合計ソウルを比べると・・・"),
        totals,
    };
    // Two summons in a row, on different slots. The second begins 0.5 after the first has reported
    // its end, and the talk returns after the second, so the opponent's moves are seen one at a
    // time.
    _navigationEndCallbackCh1[Section::kEnemySecondTurn] = Bind([this] {
        _navigationEvent->Pause();
        TutorialEnemyUseUnitCard(
            Slots::kEnemySecondSummonFieldId, Bind([this] {
                TutorialDelayMethod(kEnemyNextSummonDelay, Bind([this] {
                                        TutorialEnemyUseUnitCard(
                                            Slots::kEnemyThirdSummonFieldId,
                                            Bind([this] { SetNavigationEventCh1(Section::kEnemySecondSummonEnd); }));
                                    }));
            }));
    });

    // Fixed text again: the opponent's two new units together must stay below the player's total,
    // or this line and the victory at the end would be wrong.
    _navigationActionCh1[Section::kEnemySecondSummonEnd] = {
        Say("相手がユニットを召喚してきたわ！\nただこちらは、前ターンで追加のユニットを\n出しているので合計ソウルはまだ"
            "勝ってるよ",
            Face::kSurprise),
        Say("このターン更に追加でカードを出されたら\n逆転されちゃうかもしれないけど\nあるのかしら・・・", Face::kWorry,
            Pos::kNone, Voice::kWorry),
    };
    // The opponent's hesitation is played with delays: 1.0 before its emotion and 1.5 after it.
    // The event is paused meanwhile, so the closing talk doesn't cover the emotion.
    _navigationEndCallbackCh1[Section::kEnemySecondSummonEnd] = Bind([this] {
        _navigationEvent->Pause();
        TutorialDelayMethod(kEnemyTalkDelay, Bind([this] {
                                _3dUI->OpenTalk(kEnemy, EmotionKind::kFailure);
                                TutorialDelayMethod(kEnemyTurnEndDelay, Bind([this] {
                                                        SetNavigationEventCh1(Section::kEnemySecondTurnEnd);
                                                    }));
                            }));
    });

    _navigationActionCh1[Section::kEnemySecondTurnEnd] = {
        Say("しめしめ・・・どうやら相手はこれ以上\nカードを出せないみたいね\nターンを終了しようとしてるわ！",
            Face::kNone, Pos::kNone, Voice::kSurprise2),
    };
    _navigationEndCallbackCh1[Section::kEnemySecondTurnEnd] = Bind([this] { RecieveSendTurnEnd(); });

    // The window of this last word would sit on the result's caption in the middle of the screen.
    _navigationActionCh1[Section::kResult] = {
        Say("おめでとう♪\nこれであなたの勝利よ！", Face::kSmile, Pos::kBottom, Voice::kSuccess1),
    };
    // The tutorial is closed from the end callback, so the last words are read before the battle
    // is left.
    _navigationEndCallbackCh1[Section::kResult] = Bind([this] { TutorialEnd(); });
}

}  // namespace veltrune
