/*
 * Holds what unit and support plays have in common: taking down the card's data, asking for one or
 * two targets, and giving the play up. The callbacks handed to the event manager carry a copy of
 * the play, so they still work after the object that started the choice is gone.
 */
#include "battle/scene/card_play.h"

#include <stdexcept>

#include "battle/events/support/support_utils.h"
#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/shorthands.h"

namespace veltrune {

using namespace shorthands;

SupportMasterValue::Ptr CardPlay::SupportRow(uint32_t supportId) {
    const auto support = SupportMaster::Instance().TryGetValue(supportId);
    if (!support) throw std::out_of_range(fmt::format("no support {}", supportId));
    return support;
}

bool CardPlay::HasTarget(uint32_t supportId, bool isCombo) {
    // The check is made with a stub card built from the support's id, so no real card has to be in
    // play.
    return BattleSceneManager::CheckSupportSelectTarget(SupportUtils::GetTargetField(*SupportRow(supportId)),
                                                        *FieldEventModel::MakeStubCard(supportId), isCombo);
}

CardPlay::CardPlay(BattleSceneManager& scene, bool isCombo, PlayerData& player)
    : _scene(scene), _player(player), _isCombo(isCombo), _card(scene._selectedFieldCard), _handCard(_card) {
    // During a choose-one event the touched card is only an option, so the card that leaves the
    // hand is the original one. Outside it _selectedIndex stays -1, which is what IsOption tests.
    if (Events().IsSelectEvent()) {
        _handCard = CardChoice().GetOriginalCard();
        _selectedIndex = CardChoice().GetSelectedIndex();
    }
    _row = _card->GetCardMaster();
    _handCardId = _handCard->GetCardId();
    _handIndex = player.GetHandIndex(_handCard.Get());
    _addSupports = _handCard->GetAddSupports();
}

void CardPlay::ChooseTarget(FieldCharacterSelectEventModel choice, FieldEventModel::FieldsCallback onChosen) const {
    // The single slot is wrapped in a list, so one callback type serves both one and two targets.
    choice.SetSelectedCallback([onChosen](Ref<FieldController> slot) { onChosen({slot}); });
    choice.SetSelectedErrorCallback(
        [scene = _scene](Ref<FieldController> slot) { scene->SelectNotSelectableField(slot); });
    choice.SetCancelCallback([*this] { Cancel(); });
    Events().FieldCharacterSelect(choice);
    EndOptionChoice();
    _scene->TouchReset();
}

void CardPlay::ChooseTwoTargets(uint32_t supportId, uint32_t secondSupportId,
                                FieldEventModel::FieldsCallback onChosen) const {
    // Stays set until both slots are chosen or Cancel runs, so each of these two ways out must
    // clear it.
    _scene->_characterSelecting = true;
    const auto onBothChosen = [scene = _scene, onChosen](const FieldControllerList& slots) {
        scene->_characterSelecting = false;
        onChosen(slots);
    };
    Events().FieldCharacterMultiSelectFromSupportId(supportId, secondSupportId, onBothChosen, [*this] { Cancel(); });
    EndOptionChoice();
    _scene->TouchReset();
}

void CardPlay::EndOptionChoice() const {
    if (IsOption()) CardChoice().EndSelectEvent();
}

void CardPlay::Cancel() const {
    _scene->_characterSelecting = false;
    _scene->_isSelectEventing = false;
    _scene->_workingCardController = nullptr;
    if (!IsOption()) return;

    // The choose-one card returns at the place and size of its option, which is then destroyed. A
    // plain card needs none of this.
    _handCard->SetActive(true);
    _handCard->SetPosition(_card->GetPosition());
    _handCard->SetLocalScale(_card->GetLocalScale());
    _card->DestroySceneObject();
}

}  // namespace veltrune
