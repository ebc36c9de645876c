// The hand on screen: its arc, the opponent's pointing, and cards that fly into it.

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/model/field_controller.h"
#include "battle/model/player/player_data.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

constexpr float kDefaultPositionRadius = 30;
constexpr float kHandSmallScale = 0.6f;
/// The centre of each hand's arc, and how closely its cards crowd.
constexpr Vec3 kMyHandCenterPosSmall{0, -52, 0};
constexpr Vec3 kMyHandCenterPosBig{0, -50, 0};
constexpr Vec3 kEnemyHandCenterPos{0, 52, 0};
constexpr float kMyHandAngleSmall = 6;
constexpr float kMyHandAngleBig = 3;
constexpr float kEnemyHandAngle = 5;

struct HandLayout {
    float radius;
    Vec3 center;
    float spacing;
    float cardScale;
};
const HandLayout kMyHandSmall{kDefaultPositionRadius, kMyHandCenterPosSmall, kMyHandAngleSmall, kHandSmallScale};
const HandLayout kMyHandBig{kDefaultPositionRadius, kMyHandCenterPosBig, kMyHandAngleBig, 1};
const HandLayout kEnemyHand{-kDefaultPositionRadius, kEnemyHandCenterPos, kEnemyHandAngle, kHandSmallScale};

constexpr float kWidestStep = 11;
constexpr float kFirstCardHeight = 5;
constexpr float kHeightStep = 0.35f;
/// How far each card beyond the fourth lets the hand be swiped, in degrees.
constexpr float kSwipePerCard = 3.5f;
constexpr float kPointingDuration = 0.2f;
constexpr Ease kEase = Ease::kInOutCubic;

constexpr float kFlightDuration = 0.6f;
const Vec3 kFlightTarget{0, 70, 0};
constexpr float kFlightSpread = 3.4f;

std::vector<PlayerData::ArcPlace> Arc(const PlayerData& player, const HandLayout& layout) {
    return player.MakeHandAlignPosition(layout.radius, layout.center, layout.spacing);
}

Vec3 Facing(const PlayerData::ArcPlace& place) { return {0, 90 - place.angle, 0}; }

Vec3 PulledOut(const FieldCardController& card, const PlayerData::ArcPlace& place) {
    return place.pos - card.GetObject().Forward();
}

}  // namespace

std::vector<PlayerData::ArcPlace> PlayerData::MakeHandAlignPosition(float radius, const Vec3& circleCenterPos,
                                                                    float addAngle) const {
    const int count = GetHandCount();
    float step = kWidestStep;
    for (int i = 1; i < count; ++i, addAngle /= 4) step -= addAngle;

    std::vector<ArcPlace> arc;
    for (int i = 0; i < count; ++i) {
        const float angle = _handAngle + step * (static_cast<float>(i) - static_cast<float>(count - 1) / 2);
        const Vec3 pos(circleCenterPos.x + radius * std::cos(glm::radians(angle)),
                       kFirstCardHeight - kHeightStep * static_cast<float>(i),
                       circleCenterPos.y + radius * std::sin(glm::radians(angle)));
        arc.push_back({pos, angle});
    }
    return arc;
}

void PlayerData::HandAlign(Action callback) {
    if (_hand.empty()) return Call(callback);
    const HandLayout& layout = !IsLocal() ? kEnemyHand : IsHandViewSmall() ? kMyHandSmall : kMyHandBig;
    const std::vector<ArcPlace> arc = Arc(*this, layout);
    if (IsLocal() && !AvailableHandRotate()) _handAngle = kHandAngleDefault;

    const Vec3 scale(layout.cardScale);
    // A card held up over the board, as one just drawn is, would pass under the units on its way down. The hand
    // waits up there with it, so that it slots in among the others, and comes down once laid out: by time, not at the
    // end of each move, which never comes when the opponent's pointing or the next layout replaces it, and before
    // the callback, which may lift a card on purpose.
    const bool isComingDown = std::ranges::any_of(_hand, [](const Ref<FieldCardController>& card) {
        return card->GetObject().GetLayer() == LayerKind::kDefault2;
    });
    const int align = ++_handAligns;
    for (size_t i = 0; i < _hand.size(); ++i) {
        FieldCardController& card = *_hand[i];
        card.SetLayerAllChildren(isComingDown ? LayerKind::kDefault2 : LayerKind::kDefault);
        card.MoveTo(_hand[i] == _operationCard ? PulledOut(card, arc[i]) : arc[i].pos, kMoveDuration, kEase);
        card.RotateTo(Facing(arc[i]), kMoveDuration, kEase);
        // Also when the scale is right already: a tween towards the other view may just have begun.
        card.ScaleTo(scale, kMoveDuration, kEase);
        card.PlayIdle();
    }
    if (isComingDown) {
        DelayMethod(
            [this, align] {
                if (align == _handAligns) SetHandLayer(LayerKind::kDefault);
            },
            kMoveDuration);
    }
    if (callback) DelayMethod(std::move(callback), kMoveDuration);
}

void PlayerData::HandRotate(float addAngle) {
    const float reach = static_cast<float>(GetHandCount() - kHandRotateCheckCount) * kSwipePerCard;
    _handAngle = std::max(std::min(_handAngle + addAngle, kHandAngleDefault + reach), kHandAngleDefault - reach);
    const std::vector<ArcPlace> arc = Arc(*this, kMyHandBig);
    for (size_t i = 0; i < _hand.size(); ++i) {
        _hand[i]->SetPosition(arc[i].pos);
        _hand[i]->SetRotate(Facing(arc[i]));
    }
}

void PlayerData::ChangeHandView() {
    _handView = IsHandViewSmall() ? HandView::kBig : HandView::kSmall;
    SoundManager::SoundEffectPlay(SoundEffectDefine::kHandScaling);
}

void PlayerData::SetHandLayer(LayerKind kind) {
    for (const Ref<FieldCardController>& card : _hand) card->SetLayerAllChildren(kind);
}

void PlayerData::OnUpdate() {
    if (_handOperationQ.empty() || _isOperationEvent) return;
    const HandOperationEvent event = _handOperationQ.front();
    _handOperationQ.pop_front();
    OperationHand(event);
}

void PlayerData::OperationHand(const HandOperationEvent& event) {
    const Action done = [this] { _isOperationEvent = false; };
    if (event._isEnd) {
        for (const Ref<FieldCardController>& card : _hand) card->StopSelectParticle();
        _operationCard = nullptr;
        _isOperationEvent = true;
        return HandAlign(done);
    }

    const Ref<FieldCardController> card = GetHand(event._handIndex);
    if (!card || card->GetCardId() != event._cardId || card == _operationCard) return;
    const std::vector<ArcPlace> arc = Arc(*this, kEnemyHand);
    if (const int previous = GetHandIndex(_operationCard); previous >= 0) {
        _operationCard->MoveTo(arc[previous].pos, kPointingDuration);
        _operationCard->StopSelectParticle();
    }
    _operationCard = card;
    card->PlaySelectParticle(FieldCardController::SelectParticleKind::kHandOperation);
    card->MoveTo(PulledOut(*card, arc[event._handIndex]), kPointingDuration, Ease::kLinear);
    // Not at the end of the move, which never comes when a new layout replaces it or the card is played.
    _isOperationEvent = true;
    DelayMethod(done, kPointingDuration);
}

Ref<FieldCardController> PlayerData::LaunchCard(CardMasterValue::Ptr cardMaster, const Vec3& from, const Vec3& to,
                                                float scale) const {
    const Ref<FieldCardController> card = FieldCardController::Create(_playerCamp, std::move(cardMaster), _sleeveId);
    // It rises from a slot and crosses the board to the hand, over the units; the hand's layout brings it down.
    card->SetLayerAllChildren(LayerKind::kDefault2);
    card->PlayIdle();
    card->SetPosition(from);
    card->SetLocalScale(0);
    card->ScaleTo(Vec3(scale), kFlightDuration, kEase);
    card->MoveTo(to, kFlightDuration, kEase);
    return card;
}

bool PlayerData::ReceiveCard(Ref<FieldCardController> card) {
    if (GetHandCount() < kHandMax) {
        AddHand(card);
        return true;
    }
    _trash.Add(*card);
    card->PlayBreak();
    return false;
}

void PlayerData::ReceiveAfterFlight(Ref<FieldCardController> card, CardCallback callback) {
    Delay(kFlightDuration, [this, card, callback] {
        if (!ReceiveCard(card)) return Call(callback, nullptr);
        HandAlign([card, callback] { Call(callback, card); });
    });
}

void PlayerData::FieldToHand(CardMasterValue::Ptr cardMaster, const Vec3& pos, Action moveCallback, int num) {
    CardList cards;
    for (int i = 0; i < num; ++i) {
        const float x = num == 1 ? 0 : std::lerp(kFlightSpread, -kFlightSpread, static_cast<float>(i) / (num - 1));
        cards.push_back(LaunchCard(cardMaster, pos, kFlightTarget + Vec3(x, 0, 0), 1));
    }
    Delay(kFlightDuration, [this, cards, moveCallback] {
        for (const Ref<FieldCardController>& card : cards) ReceiveCard(card);
        HandAlign();
        Call(moveCallback);
    });
}

void PlayerData::FieldToHand(CardMasterValue::Ptr cardMaster, const Vec3& pos, CardCallback moveCallback) {
    ReceiveAfterFlight(LaunchCard(std::move(cardMaster), pos, kFlightTarget, 1), std::move(moveCallback));
}

void PlayerData::FieldToHandForMultiple(CardMasterValue::Ptr cardMaster, const FieldController& field,
                                        CardCallback moveCallback) {
    ReceiveAfterFlight(
        LaunchCard(std::move(cardMaster), field.GetPosition(), GetCollectCardPosition(field), kHandSmallScale),
        std::move(moveCallback));
}

Vec3 PlayerData::GetCollectCardPosition(const FieldController& field) {
    constexpr std::array kColumnX = {-5.4f, -1.7f, 1.7f, 5.4f};
    constexpr std::array kRowZ = {-1.1f, -5.9f, 2.6f, 7.4f};
    constexpr float kHeight = 72.4f;

    const auto index = static_cast<size_t>(field.GetFieldIndex());
    const size_t row = index / kColumnX.size();
    if (row >= kRowZ.size()) return Vec3(0);
    const float mirror = field.GetPlayerCamp() == PlayerCamp::kMy ? 1 : -1;
    return {mirror * kColumnX[index % kColumnX.size()], kHeight, kRowZ[row]};
}

}  // namespace veltrune
