/*
 * Turns the arguments of an action into a record that a handler can read without knowing who asked
 * for it. Each constructor fixes the kind and fills just the base fields its action needs; the
 * rest keep the defaults from the header. A bare support id is wrapped in a stub card, so it
 * travels in the same field as a card from the table. The callbacks and the lookup of the using
 * card work on a record that is already filled, so the slot has to be set before they are called.
 */
#include "battle/events/field_event_model.h"

#include <array>

#include "battle/events/field_event_base.h"
#include "battle/model/field_character_controller.h"
#include "sound/sound_manager.h"

namespace veltrune {

// The names are matched to the enum by position alone: kSummon is 0 and kDignity is 26, so a new
// kind needs its name at the same place in this array. A surplus name does not compile, but a
// missing one leaves an empty name at the end. A value outside the enum makes at() throw
// std::out_of_range. The views point to string literals, so a caller may keep them.
std::string_view FieldEventModel::KindName(Kind kind) {
    static constexpr std::array<std::string_view, kKindCount> kNames = {"kSummon",
                                                                        "kSupport",
                                                                        "kEquipment",
                                                                        "kUseCard",
                                                                        "kAttack",
                                                                        "kEnemyAttack",
                                                                        "kDraw",
                                                                        "kCollectCharacter",
                                                                        "kCollectEquipment",
                                                                        "kCopyEquipmentFromField",
                                                                        "kCharacterSupport",
                                                                        "kCharacterSupportMultiSelect",
                                                                        "kRandomSummon",
                                                                        "kRandomEquipment",
                                                                        "kSearchCard",
                                                                        "kDiscard",
                                                                        "kCardTransform",
                                                                        "kSelect",
                                                                        "kFieldCharacterSelect",
                                                                        "kFieldToHand",
                                                                        "kEvolution",
                                                                        "kEnemyEvolution",
                                                                        "kBreakEquipment",
                                                                        "kTrick",
                                                                        "kTrap",
                                                                        "kSacrifice",
                                                                        "kDignity"};
    return kNames.at(static_cast<size_t>(kind));
}

// The support id goes into _statusId, the field from which a reader of the record gets it back.
// Each call builds a new object and does not register it with CardMaster. Fields that are not set
// here keep the defaults of CardMasterValue, so do not expect a name or costs in it.
CardMasterValue::Ptr FieldEventModel::MakeStubCard(uint32_t supportId, uint32_t cardId) {
    auto card = std::make_shared<CardMasterValue>();
    card->_kind = CardKind::kSupport;
    card->_statusId = supportId;
    card->_cardId = cardId;
    return card;
}

// Needs _fieldIndex to be set first, because the fallback reads the board at the moment of this
// call, not when the event runs. With 0 and a unit of card 501 on the slot the result is 501; with
// 0 and no unit there it stays 0; with 700 it is 700 and the board is not looked at.
void FieldEventModel::SetUsingCardID(uint32_t usingCardId) {
    _cardIdUsingSupport = usingCardId;
    if (usingCardId != 0) return;
    if (const auto unit = FieldEventBase::CharacterAt(_fieldIndex)) _cardIdUsingSupport = unit->GetCardId();
}

// The callback comes first, so whatever it changes is already done when the sound is requested.
void FieldEventModel::CallbackField(Ref<FieldController> field) const {
    Call(_callbackField, field);
    SoundManager::SoundEffectPlay(_selectSound);
}

// A rejected choice therefore runs both callbacks, while a plain cancel runs only the second.
// Clean-up that both cases need belongs in the cancel callback, or it would be done twice.
void FieldEventModel::CallbackErrorField(Ref<FieldController> field) const {
    Call(_callbackErrorField, field);
    CancelCallback();
}

CharacterSupportModel::CharacterSupportModel(int fieldIndex, int targetFieldIndex, uint32_t cardId, uint32_t supportId,
                                             int selectedIndex, bool isCombo, int upperNum)
    : FieldEventModel(Kind::kCharacterSupport) {
    // The stub takes the support id first and the card id second, the reverse of this constructor.
    // Both are uint32_t, so the compiler would not notice a swap.
    _cardMaster = MakeStubCard(supportId, cardId);
    _fieldIndex = fieldIndex;
    _targetFieldIndex = targetFieldIndex;
    _targetSelectIndex = selectedIndex;
    _isCombo = isCombo;
    _supportUpperNum = upperNum;
}

FieldCharacterSelectEventModel::FieldCharacterSelectEventModel(CardMasterValue::Ptr cardMasterValue)
    : FieldEventModel(Kind::kFieldCharacterSelect) {
    _cardMaster = std::move(cardMasterValue);
}

// Delegates to the card constructor, so a handler reads _cardMaster in the same way whether the
// choice came from a card or from a bare support.
FieldCharacterSelectEventModel::FieldCharacterSelectEventModel(uint32_t supportId)
    : FieldCharacterSelectEventModel(MakeStubCard(supportId)) {}

TrickEventModel::TrickEventModel(PlayerCamp playerCamp, uint32_t trickSupportId)
    : FieldEventModel(Kind::kTrick), _trickSupportId(trickSupportId) {
    _playerCamp = playerCamp;
}

// The record holds only the id, and the table is searched again at each call.
TrickSupportMasterValue::Ptr TrickEventModel::GetTrickSupportMasterValue() const {
    return TrickSupportMaster::Instance().GetValueFromPrimaryKey(_trickSupportId);
}

// The camp is not derived from the slot: it keeps its default, kMy.
TrapEventModel::TrapEventModel(int fieldIndex, float delaySec) : FieldEventModel(Kind::kTrap), DelaySec(delaySec) {
    _fieldIndex = fieldIndex;
}

// The search string is stored as it comes; nothing is parsed or checked here.
SearchCardEventModel::SearchCardEventModel(PlayerCamp playerCamp, PHPDefine::CardKind cardKind, std::string searchArgs)
    : FieldEventModel(Kind::kSearchCard), CardKind(cardKind), SearchArgs(std::move(searchArgs)) {
    _playerCamp = playerCamp;
}

DiscardEventModel::DiscardEventModel(PlayerCamp playerCamp, std::vector<PlayerCamp> targetCamps,
                                     std::string discardArgs)
    : FieldEventModel(Kind::kDiscard), TargetCamps(std::move(targetCamps)), DiscardArgs(std::move(discardArgs)) {
    _playerCamp = playerCamp;
}

BreakEquipmentEventModel::BreakEquipmentEventModel(int fieldIndex) : FieldEventModel(Kind::kBreakEquipment) {
    _fieldIndex = fieldIndex;
}

// Unlike a unit's support, this id is kept in a field of its own and not in a stub card, so the
// card of this record stays null.
SacrificeEventModel::SacrificeEventModel(uint32_t sacrificeSupportId, int senderFieldIx, int targetFieldIx,
                                         bool isChargingRelease)
    : FieldEventModel(Kind::kSacrifice), SacrificeSupportId(sacrificeSupportId) {
    _fieldIndex = senderFieldIx;
    _targetFieldIndex = targetFieldIx;
    _isChargingRelease = isChargingRelease;
}

DignityEventModel::DignityEventModel(int fieldIndex) : FieldEventModel(Kind::kDignity) { _fieldIndex = fieldIndex; }

DrawEventModel::DrawEventModel(PlayerCamp playerCamp, int drawCnt) : FieldEventModel(Kind::kDraw) {
    _playerCamp = playerCamp;
    _drawCnt = drawCnt;
}

UseCardEventModel::UseCardEventModel(PlayerCamp player, uint32_t cardId, int handIndex)
    : FieldEventModel(Kind::kUseCard) {
    _playerCamp = player;
    // The card is looked up when the record is made, so the handler gets the table entry and not
    // the id.
    _cardMaster = CardMaster::Instance().GetValueFromPrimaryKey(cardId);
    _handIndex = handIndex;
}

void UseCardEventModel::InitForSummon(int fieldIndex, int selectedIndex, int selectedFieldIndex,
                                      int secondSelectedFieldIndex) {
    // The second selected slot is passed on as the support's second target, and the first is added
    // afterwards. InitForSummon(2, 1, 5, 7) gives slot 2, select index 1, second target 7 and
    // target 5.
    InitForSupport(fieldIndex, selectedIndex, secondSelectedFieldIndex);
    _targetFieldIndex = selectedFieldIndex;
}

// Does not touch _targetFieldIndex, which keeps its earlier value.
void UseCardEventModel::InitForSupport(int fieldIndex, int targetSelectedIndex, int secondTargetFieldIndex) {
    _fieldIndex = fieldIndex;
    _targetSelectIndex = targetSelectedIndex;
    _secondTargetFieldIndex = secondTargetFieldIndex;
}

}  // namespace veltrune
