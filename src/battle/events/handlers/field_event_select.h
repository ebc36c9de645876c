#pragma once

#include <functional>
#include <vector>

#include "battle/events/field_event_base.h"

namespace veltrune {

class SelectCardMainUI;

/// Lays out the two options of a choose-one card and waits for a pick: the player's, or the recorded one of a play
/// that was decided elsewhere. Whoever receives the chosen card ends the event, by `CardMotion` or `EndSelectEvent`.
class FieldEventSelect : public FieldEventBase {
public:
    using Card = Ref<FieldCardController>;
    using CardMotionFunction = std::function<void(Card card, int fieldIndex, Action done)>;

    bool Proc(const FieldEventModel::Ptr& eventData) override;
    void EventCancel() override { RemoveOverlay(); }

    /// Whether a person chooses.
    bool IsSelectingProc() const;
    /// The options are there, and the player has yet to pick one.
    bool IsWaitingForTouch() const { return _status == Status::kSelecting && _selectEnabled && IsSelectingProc(); }
    bool IsMyEvent() const { return _model && _model->GetPlayerCamp() == PlayerCamp::kMy; }
    Card GetOriginalCard() const { return _originalCard; }
    /// -1 unless a touch has chosen.
    int GetSelectedIndex() const { return _index; }
    /// The shown option with that id, or null.
    Card GetSelectCard(uint32_t cardId) const;

    void OnTouchBegan(Vec3 position);
    void OnTouchMoved(Vec3 position);
    void OnTouchEnded(Vec3 position);
    void TouchReset();

    void Select(Card card);
    void Select(int index);
    /// False while the options are still appearing, and once one has been chosen.
    bool Cancel();

    /// Turns the played card into the chosen one and sends that to a slot; logs the choice and ends the event.
    void CardMotion(Card card, int fieldIndex, Action done);
    /// The same motion, without the log and without ending the event.
    CardMotionFunction GetCardMotion();
    /// Opens a log entry from the played card to the chosen one.
    void LogChoice(const FieldCardController& chosen);
    void EndSelectEvent();

private:
    enum class Status { kIdle, kSelecting, kSelected };

    void LayOutChoice(size_t position, const CardMasterValue::Ptr& row);
    void Appear(size_t position);
    std::vector<Card> CardsAt(const Vec3& position) const;
    void PlayChoiceMotion(Card card, int fieldIndex, Action onArrival);
    void RemoveOverlay();

    Status _status = Status::kIdle;
    Card _originalCard;
    std::vector<Card> _selectCard;
    std::vector<bool> _availableCard;
    /// Until the first choice or cancel.
    bool _selectEnabled = false;
    FieldEventModel::Ptr _model;
    Ref<SelectCardMainUI> _mainUI;
    Card _touchCard;
    int _index = -1;
    bool _isMoved = false;
};

}  // namespace veltrune
