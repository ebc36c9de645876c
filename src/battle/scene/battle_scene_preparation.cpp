/*
 * Plays the opening of a battle: the leaders are introduced, the hands dealt, and cards dragged to
 * the trade area are exchanged before the first turn. `_changeIndexList` collects the hand indexes
 * to swap, and `_enemyChangeIndexList` stays unset until the opponent's choice is known. The
 * player's agreement and a replayed choice both end in `PreparationEnd`. `UpdatePreparationState`
 * then waits for both sides before the hands are aligned and the start phase begins.
 */
#include <algorithm>
#include <cmath>

#include "battle/ai/enemy_manager.h"
#include "battle/scene/battle_message_receiver.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/board_pick.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/preparation_main_ui.h"
#include "data/data_manager.h"
#include "engine/core/random.h"
#include "framework/framework.h"
#include "framework/server_clock.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/anim2d_preparation.h"
#include "fx/model/fbx_deck_controller.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {

using namespace shorthands;

namespace {

constexpr auto kChoiceFrame = FieldCardController::SelectParticleKind::kBattlePreparationChoice;
constexpr Ease kEase = Ease::kInOutCubic;

// Seconds
constexpr float kPreparationDetailDuration = 0.2f;
constexpr float kDealInterval = 0.2f;
// One interval for each card plus 1.2 s for the last to settle: a hand of 3 would take 0.6 + 1.2 =
// 1.8 s. A slower deal needs a longer value, as the exchange opens by this timer.
constexpr float kDealDuration = kDealInterval * PlayerData::kFirstHandCard + 1.2f;
constexpr float kMoveDuration = 0.3f;
constexpr float kClockRetryInterval = 2;
constexpr float kReplayPause = 0.7f;
constexpr float kFadeDuration = 0.5f;

constexpr Vec3 kDetailPosition{0, 10, 0};
constexpr Vec3 kDetailScale{2};
constexpr Vec3 kHandScale{1.2f};
constexpr Vec3 kExchangeEffectPosition{0, 10, -5};
constexpr float kTradeAreaZ = 4.5f;
// The drag range reaches past the trade area at both ends (z from 0 to 10), so a card can be
// pulled in and out again.
constexpr float kDragMinZ = -15;
constexpr float kDragMaxZ = 13;

// Tested on the card's position, not the finger's, with the borders included. `kTradeAreaZ` lies
// inside the range, so a card put there counts as in the area.
bool IsInTradeArea(Vec3 position) { return std::abs(position.x) <= 12 && position.z >= 0 && position.z <= 10; }

int HandIndexOf(Ref<FieldCardController> card) { return Player(kMy).GetHandIndex(card.Get()); }

}  // namespace

Ref<FBXDeckController> BattleSceneManager::CreateDeck(PlayerCamp camp) {
    const BattleSetup& setup = BattleSetup::Instance();
    return Battle3DUI::GetInstance()->InstantiateDeckObject(camp == kMy ? DeckState::kMy : DeckState::kEnemy,
                                                            setup._mySleeveId, setup._enemySleeveId);
}

void BattleSceneManager::StartPreparationState() {
    _preparationUI = PreparationMainUI::Create(Battle().IsMyTurn(), Battle().IsNPC());
    _preparationUI->SetAgreeButtonCallback(Bind(&BattleSceneManager::PreparationAgreeCallback));
    _preparationUI->SetOptionButtonCallback(Bind(&BattleSceneManager::OptionButtonCallback));

    const auto leader = [](PlayerCamp camp) {
        // A rank of 0 is raised to 1 for the introduction.
        return Anim2DPreparation::Source{Player(camp).GetSkinId(), std::max(Player(camp).GetRankId(), 1u)};
    };
    _ssPreparation = Anim2DManager::Instance().CreateTemplateToUIRoot<Anim2DPreparation>();
    _ssPreparation->Play(_preparationUI, Battle().IsMyTurn(), leader(kMy), leader(kEnemy));
    _ssPreparation->SetPlayEndCallback(Bind(&BattleSceneManager::DealOpeningHands));
}

void BattleSceneManager::DealOpeningHands() {
    for (const PlayerCamp camp : kBothCamps) {
        // Each draw waits for its deck's `kDrawStart` event, whereas the exchange below opens by
        // time and not when the draws report back.
        const Action deal = [camp] { Player(camp).FirstDrawMulti(PlayerData::kFirstHandCard, kDealInterval); };
        CreateDeck(camp)->AddEventCallback(DeckEvent::kDrawStart, deal);
    }
    Delay(kDealDuration, [this] { OpenExchange(); });
    Discard(_ssPreparation);
}

void BattleSceneManager::OpenExchange() {
    if (IsOver()) return;
    for (const PlayerCamp camp : kBothCamps) Player(camp).HandExchangeIdle();
    // The places are recorded once the cards have been dealt. They are where cancelled cards
    // return to, and a filled map also tells `ReplayOwnExchange` that there is a hand to work on.
    for (int index = 0; index < Player(kMy).GetHandCount(); ++index) {
        _preparationPosition[index] = Player(kMy).GetHand(index)->GetPosition();
    }
    AllowOptions();

    // Already true if a replayed choice arrived during the deal; its indexes were kept, and the
    // replay is started here in place of the controls.
    const bool isDecided = _isExchangeEnd;
    if (isDecided) StartRoutine(PreparationEndForWatcher());
    if (!isDecided) TryViewMainUI();
    Versus().TryTradeBattleOperation();
    if (Battle().IsUser()) _messages->CheckEffectiveWaitReceive();
}

void BattleSceneManager::TryViewMainUI() {
    if (!_preparationUI || _isExchangeEnd) return;
    if (Battle().IsNPC()) return _preparationUI->ViewMainUI();
    // The countdown against a user is based on server time, so the controls stay hidden until it
    // is known. The second callback tries again after 2 s, and the check at the top ends the
    // retries once the exchange is decided.
    QuorvantLocalizeTools::TimeUtils::Instance()->UpdateServerTime(
        Bind([this](uint64_t now) {
            // The answer may come after the UI is gone or the choice is made.
            if (_preparationUI && !_isExchangeEnd) _preparationUI->ViewMainUI(now);
        }),
        Bind([this] { RealDelay(kClockRetryInterval, [this] { TryViewMainUI(); }); }));
}

int BattleSceneManager::GetHandChangeRemainingTime() const {
    return _preparationUI ? _preparationUI->GetHandChangeRemainingTime() : 0;
}

void BattleSceneManager::PauseHandChangeCount() {
    if (_preparationUI) _preparationUI->SetIsPause(true);
}

void BattleSceneManager::ResumeHandChangeCount() {
    if (_preparationUI) _preparationUI->SetIsPause(false);
}

void BattleSceneManager::OnTouchBeganPreparation(Vec3 touchPos) {
    if (!_preparationUI || !_preparationUI->IsHandChanging()) return;
    _preparationSelectCard = nullptr;
    // Takes the first own card under the finger. The enlarged card is passed over, so a tap on it
    // just closes it, and so is a card still in motion, whose position would be read halfway.
    for (const RaycastHit& hit : HitsUnder(touchPos)) {
        const auto card = PartOf(hit) == BoardPart::kCard ? ModelOf<FieldCardController>(hit) : nullptr;
        if (!card || card->GetPlayerCamp() != kMy || card == _preparationDetailCard) continue;
        if (!Tween::IsRunning(card->GetObject())) return PickOpeningCard(*card, hit.point);
    }
}

void BattleSceneManager::PickOpeningCard(FieldCardController& card, Vec3 hitPoint) {
    const Vec3 position = card.GetPosition();
    card.StopAvailableUseParticle();
    card.PlaySelectParticle(kChoiceFrame);
    card.SetSortingLayerSelectParticle();
    _preparationSelectCard = card;
    // `emplace` keeps an existing entry, so a card picked up from the trade area still remembers
    // its place in the hand.
    _preparationPosition.emplace(HandIndexOf(card), position);
    // Keeps the card from jumping to the finger: a card at x 3 touched at 3.5 gives -0.5, and with
    // the finger at 6 it lies at 5.5. Its height comes from `_cardPositionY`, one unit above where
    // it lay.
    _touchBuffer = {position.x - hitPoint.x, 0, position.z - hitPoint.z};
    _cardPositionY = position.y + 1;
}

void BattleSceneManager::OnTouchMovedPreparation(Vec3 touchPos) {
    CloseDetail();
    if (!_preparationSelectCard) return;
    // The flag lets the drag sound start once per drag; the end of the touch resets it.
    if (!std::exchange(_cardMoveFlg, true)) SoundManager::SoundEffectPlay(SoundEffectDefine::kCardDrag);
    // The finger is clamped before the offset is added, so the card itself may pass the limits by
    // that offset.
    const Vec3 finger{touchPos.x, _cardPositionY, std::clamp(touchPos.z, kDragMinZ, kDragMaxZ)};
    _preparationSelectCard->SetPosition(finger + _touchBuffer);
}

void BattleSceneManager::OnTouchEndedPreparation(Vec3 touchPos) {
    CloseDetail();
    if (!_preparationSelectCard) return;
    // A touch that did not move is a tap and enlarges the card instead of placing it.
    if (!IsTouchMoved()) return ShowOpeningCardDetail();

    _cardMoveFlg = false;
    SoundManager::Stop(SoundKind::kSE);
    if (!IsInTradeArea(_preparationSelectCard->GetPosition())) return PreparationTouchCancel();

    const auto card = std::exchange(_preparationSelectCard, nullptr);
    const int handIndex = HandIndexOf(card);
    card->StopSelectParticle();
    MoveToTradeArea(*card, handIndex);
    card->PlayHandChangeParticle();
    // A chosen card can be picked up and dropped in the area again, and its index must not be
    // listed twice.
    if (!std::ranges::count(_changeIndexList, handIndex)) _changeIndexList.push_back(handIndex);
    _preparationUI->ShowHint(false);
}

void BattleSceneManager::MoveToTradeArea(FieldCardController& card, int handIndex) {
    const Vec3 rest = _preparationPosition[handIndex];
    // Fans the cards out around index 1: indexes 0, 1 and 2 shift by -1, 0 and +1. The shift is
    // added to the recorded place in the hand, so a second drop lands on the same spot. That place
    // must have been recorded before.
    const float spread = static_cast<float>(handIndex - 1);
    card.MoveTo({rest.x + spread, rest.y, kTradeAreaZ}, kMoveDuration, kEase);
}

void BattleSceneManager::PreparationTouchCancel() {
    // Also called when nothing is held, and then changes nothing. Otherwise the card goes back to
    // the hand and leaves the list, even if it had been chosen earlier.
    const auto card = std::exchange(_preparationSelectCard, nullptr);
    if (!card) return;
    card->StopSelectParticle();
    card->StopHandChangeParticle();
    card->PlayAvailableUseParticle(kChoiceFrame);
    card->MoveTo(_preparationPosition[HandIndexOf(card)], kMoveDuration, kEase);
    std::erase(_changeIndexList, HandIndexOf(card));
    if (_preparationUI) _preparationUI->ShowHint(_changeIndexList.empty());
}

void BattleSceneManager::ShowOpeningCardDetail() {
    const auto card = std::exchange(_preparationSelectCard, nullptr);
    card->StopSelectParticle();
    card->StopHandChangeParticle();
    card->ShowDetail();
    card->PlayTurn();
    _preparationDetailCard = card;
    // Read before the card moves, since it may have been lying in the hand or in the trade area,
    // and `CloseDetail` sends it back to the same spot.
    _preparationDetailPosition = card->GetPosition();
    card->ScaleTo(kDetailScale, kPreparationDetailDuration, kEase);
    card->MoveTo(kDetailPosition, kPreparationDetailDuration, kEase);
}

void BattleSceneManager::CloseDetail() {
    const auto card = std::exchange(_preparationDetailCard, nullptr);
    if (!card) return;
    card->HideDetail();
    card->PlayReturn();
    card->ScaleTo(kHandScale, kPreparationDetailDuration, kEase);
    card->MoveTo(_preparationDetailPosition, kPreparationDetailDuration, kEase);
    // The mark put back depends on whether the card is still chosen for exchange.
    if (std::ranges::count(_changeIndexList, HandIndexOf(card))) return card->PlayHandChangeParticle();
    card->PlayAvailableUseParticle(kChoiceFrame);
}

void BattleSceneManager::PreparationAgreeCallback() {
    if (Versus().IsWatcher()) return;
    // The countdown may agree while a card is held or enlarged.
    CloseDetail();
    // Comes before the list is used, because a card still held is taken out of it.
    PreparationTouchCancel();

    if (Battle().IsUser()) {
        Versus().SendPreparationHandChange(_changeIndexList, DataManager::Instance().GetOwnId(),
                                           RandomStateToText(Random::Shared().State()));
    } else {
        // The computer's choice arrives through the callback and may come after `PreparationEnd`;
        // the update handler waits for it.
        EnemyManager::Instance().StartAIFirstHandChange(
            Bind([this](PlayerCamp, const std::vector<int>& indexes) { _enemyChangeIndexList = indexes; }), kEnemy);
    }
    PreparationEnd();
}

void BattleSceneManager::ReplayOwnExchange(std::vector<int> changeIndexList) {
    if (_isExchangeEnd) return;
    _isExchangeEnd = true;
    _changeIndexList = std::move(changeIndexList);
    // Until the hand is dealt there is nothing to replay; `OpenExchange` then does it.
    if (_preparationUI && !_preparationPosition.empty()) StartRoutine(PreparationEndForWatcher());
}

Routine BattleSceneManager::PreparationEndForWatcher() {
    for (const int handIndex : _changeIndexList) {
        if (const auto card = Player(kMy).GetHand(handIndex)) MoveToTradeArea(*card, handIndex);
    }
    // The cards take 0.3 s to move, which leaves 0.4 s to see them lying in the trade area.
    co_await Seconds(kReplayPause);
    if (_preparationUI) _preparationUI->FinishTrade(Bind(&BattleSceneManager::PreparationEnd));
}

void BattleSceneManager::PreparationEnd() {
    _isExchangeEnd = true;
    // Touches stay off from here until the hands are aligned. With nothing to swap, the exchange
    // is skipped and the decision follows directly.
    SetIsTouchActive(false);
    if (_changeIndexList.empty()) return PreparationDecision();
    Player(kMy).HandExChange(_changeIndexList, Bind(&BattleSceneManager::PreparationDecision));
}

void BattleSceneManager::PreparationDecision() {
    if (IsOver()) return;
    Player(kMy).StopFirstHandChoice();
    _3dUI->SetTurnFont(true);

    const Action awaitOpponent = Bind([this] {
        OpenSystemMessage(SystemMessage::kEnemyPreparationSelecting);
        _isTerminatePreparation = true;
    });
    const auto effect =
        ParticleManager::Instance().CreateTemplate("BattlePreparation/Exchange", kExchangeEffectPosition);
    effect->SetLayerAllChildren(LayerKind::kDefault2);
    // The own side counts as finished when the effect has ended and the title has faded, so the
    // waiting message does not cover either. The UI may be discarded while the effect plays, hence
    // the check.
    effect->SetPlayEndCallback(Bind([this, awaitOpponent] {
        if (!_preparationUI) return;
        TweenAlpha::Begin(*_preparationUI->GetChildren("Mask"), kFadeDuration, 0);
        TweenAlpha::Begin(*_preparationUI->GetChildren("ForePanel/Title"), kFadeDuration, 0)
            ->onFinished.Set(awaitOpponent);
    }));
}

void BattleSceneManager::UpdatePreparationState() {
    if (_isGivenUp) return;
    if (Versus().IsWatcher()) SetIsTouchActive(false);
    if (_resumeEventing) {
        // While a resumed battle is catching up, received messages are run here once joined, and
        // the test for both sides' choices waits until none are left.
        if (_resumeJoined) _resumeEventing = _messages->RunReceiveFuncQueue();
        return;
    }
    // An empty list is an answer too, meaning that the opponent keeps the hand; a missing one
    // means that no choice has come yet.
    if (!_isTerminatePreparation || !_enemyChangeIndexList) return;

    // The phase lasts until the exchange and alignment are done, so without this the next frame
    // would start them a second time.
    _updateMethod.Remove(SceneState::kPreparation);
    CloseSystemMessage();
    if (_enemyChangeIndexList->empty()) return HandAlign();
    Player(kEnemy).HandExChange(*_enemyChangeIndexList, Bind(&BattleSceneManager::HandAlign), _enemyChangeRandomState);
}

void BattleSceneManager::HandAlign() {
    if (IsOver()) return;
    const Action startBattle = Bind([this] {
        SetIsTouchActive(true);
        ChangeState(SceneState::kStart);
    });
    for (const PlayerCamp camp : kBothCamps) {
        Player(camp).PreparationEnd();
        // One callback for the two hands, so that the start phase is entered once.
        Player(camp).HandAlign(camp == kMy ? startBattle : nullptr);
        Player(camp).SetHandLayer(LayerKind::kDefault);
    }
}

void BattleSceneManager::EndPreparation() {
    // If the battle is cut short during the introduction, its end callback must not go on to deal
    // the hands.
    if (_ssPreparation) _ssPreparation->RemovePlayEndCallback();
    Discard(_ssPreparation);
    Discard(_preparationUI);
}

}  // namespace veltrune
