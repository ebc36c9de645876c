/*
 * Sets a player up for a new or resumed battle, saves it, finds it by camp, and decides which
 * cards belong to its hand. `Init` clears the deck and the counters, builds the ability objects
 * for the skin's class and enters the player in a registry shared by both camps.
 * `InitFromSnapshot` runs `Init` with an empty deck and then fills in the saved state that
 * `MakeToSnapshot` wrote, so those two must change together. After `DestroyHand` the hand turns
 * arriving cards away until the next `Init`.
 */
#include "battle/model/player/player_data.h"

#include <algorithm>
#include <map>

#include "battle/model/battle_manager.h"
#include "battle/model/snapshot/battle_snapshot_manager.h"
#include "battle/model/snapshot/player_data_snapshot.h"
#include "data/master/cosmetic_masters.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

// `Init` enters a player here and `StaticInit` empties the map. A lookup that falls back to the
// scene does not add its result.
struct Registry : Singleton<Registry> {
    std::map<PlayerCamp, Ref<PlayerData>> players;
};

// Without a holder the list is empty, so the search ends in null after the log. A missing camp
// among existing players gives null without a log.
Ref<PlayerData> FindInScene(PlayerCamp camp) {
    const Ref<Object> holder = Object::FindInScene("SceneManager");
    const auto players = holder ? holder->GetComponents<PlayerData>() : std::vector<Ref<PlayerData>>();
    if (players.empty()) Log::Error("PlayerData is not found.");
    const auto found = std::ranges::find(players, camp, &PlayerData::GetPlayerCamp);
    return found != players.end() ? *found : nullptr;
}

}  // namespace

VELTRUNE_COMPONENT(PlayerData);

// The class is still `kCommon` here. The ability objects are created all the same, because their
// getters dereference them without a check; `Init` builds them again once the class is known.
PlayerData::PlayerData(PlayerCamp camp) : _playerCamp(camp) { ResetAbilities(); }

// Defined here because the header merely forward-declares the types held by `unique_ptr`, and
// deleting them needs the complete types.
PlayerData::~PlayerData() = default;

void PlayerData::Read(const TemplateNode& node) { node.ReadEnum("camp", _playerCamp, {"my", "enemy"}); }

void PlayerData::StaticInit() { Registry::Instance().players.clear(); }

Ref<PlayerData> PlayerData::GetPlayerData(PlayerCamp camp) {
    const auto& players = Registry::Instance().players;
    const auto found = players.find(camp);
    return found != players.end() && found->second ? found->second : FindInScene(camp);
}

Ref<PlayerData> PlayerData::GetNowPlayerData() { return GetPlayerData(BattleManager::Instance().GetNowPlayerCamp()); }

void PlayerData::Init(const std::vector<uint32_t>& deckList, uint32_t skinId, uint32_t sleeveId,
                      const std::string& playerName, uint32_t rankId, uint32_t winCnt) {
    _playerName = playerName;
    _skinId = skinId;
    // The class comes from the leader skin, not from the cards, and must be set before
    // `ResetAbilities` reads it.
    _deckClass = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId)->_class;
    _sleeveId = sleeveId;
    _rankId = rankId;
    _winCnt = winCnt;
    _soul = 0;
    _deck.clear();
    for (const uint32_t cardId : deckList) {
        if (cardId != 0) _deck.emplace_back(CardMaster::Instance().GetValueFromPrimaryKey(cardId));
    }
    _playedCardList.clear();
    // The hand of a battle that has ended refuses its cards; a new battle's takes them again.
    _isHandDestroyed = false;
    _handBuffer = 0;
    _evolutionCount = 0;
    ResetAbilities();
    Registry::Instance().players[_playerCamp] = this;
}

// Replaces the objects instead of clearing them, so a reference taken earlier from `GetRoulette`
// or its sibling getters does not survive this call.
void PlayerData::ResetAbilities() {
    _supportCollection = std::make_unique<PlayerSupportCollection>();
    _handSupportCollection = std::make_unique<PlayerHandSupportCollection>();
    _roulette = std::make_unique<ClassAbility::Roulette>(_deckClass == CardClass::kGesh);
    _charging = std::make_unique<ClassAbility::Charging>(_deckClass == CardClass::kBrum);
}

void PlayerData::InitFromSnapshot(uint32_t skinId, uint32_t sleeveId, const std::string& playerName, uint32_t rankId,
                                  uint32_t winCnt) {
    // Has to come first: it empties the deck and the played cards that the loops below append to.
    // It also registers the player, even if no record is found afterwards.
    Init({}, skinId, sleeveId, playerName, rankId, winCnt);
    const BattleSnapshotManager& snapshots = BattleSnapshotManager::Instance();
    const PlayerDataSnapshot* record =
        IsLocal() ? snapshots.GetMyPlayerDataSnapshot() : snapshots.GetEnemyPlayerDataSnapshot();
    if (!record) return Log::Error("There is no saved player to resume.");

    _consumedCardCount = record->_consumedCardCount;
    // Keys and values are parallel lists. Three keys with two values restore two entries.
    for (size_t i = 0; i < std::min(record->_playedCardListKeys.size(), record->_playedCardListValues.size()); ++i) {
        _playedCardList[record->_playedCardListKeys[i]] = record->_playedCardListValues[i];
    }
    for (size_t i = 0; i < record->_deck.size(); ++i) {
        DeckCard& card = _deck.emplace_back(CardMaster::Instance().GetValueFromPrimaryKey(record->_deck[i]));
        // A card past the end of the support list comes back without supports.
        if (i >= record->_deckAddSupport.size()) continue;
        for (const SupportMasterValueSnapshot& support : record->_deckAddSupport[i]._addSupports) {
            card.AddSupport(SupportMasterValue::CreateFromSnapshot(support));
        }
    }
    _trash.InitFromSnapshot(record->_trash);
    // Not through AddHand: the cards already carry the standing hand supports.
    for (const FieldCardControllerSnapshot& card : record->_hand) {
        _hand.push_back(FieldCardController::CreateFromSnapshot(card, sleeveId));
    }
    HandAlign();
    *_supportCollection = record->_supportCollection;
    *_handSupportCollection = record->_handSupportCollection;
    *_roulette = ClassAbility::Roulette(_deckClass == CardClass::kGesh, &record->_rouletteObject);
    *_charging = record->_charging;
    _evolutionCount = record->_evolutionCount;
}

// Starts from a blank snapshot, since everything below appends. Name, skin, sleeve, rank and win
// count are not written; `InitFromSnapshot` gets them from its caller.
void PlayerData::MakeToSnapshot(PlayerDataSnapshot& snapshot) const {
    snapshot = PlayerDataSnapshot();
    for (const DeckCard& card : _deck) {
        snapshot._deck.push_back(card.GetCardMaster()->_cardId);
        // A card without supports still gets an empty entry, so that index i means the same card
        // in both lists.
        auto& supports = snapshot._deckAddSupport.emplace_back()._addSupports;
        for (const SupportMasterValue::Ptr& support : card.GetAddSupports()) {
            support->MakeToSnapshot(supports.emplace_back());
        }
    }
    _trash.MakeToSnapshot(snapshot._trash);
    for (const Ref<FieldCardController>& card : _hand) card->MakeToSnapshot(snapshot._hand.emplace_back());
    snapshot._consumedCardCount = _consumedCardCount;
    for (const auto& [contentsId, count] : _playedCardList) {
        snapshot._playedCardListKeys.push_back(contentsId);
        snapshot._playedCardListValues.push_back(count);
    }
    snapshot._supportCollection = *_supportCollection;
    snapshot._handSupportCollection = *_handSupportCollection;
    _roulette->Serialize(snapshot._rouletteObject);
    snapshot._charging = *_charging;
    snapshot._evolutionCount = _evolutionCount;
}

// Does not check `kHandMax`; `DeckToHand` and `ReceiveCard` do that before they call. The new card
// has to be laid out by the caller.
void PlayerData::AddHand(Ref<FieldCardController> card) {
    if (_isHandDestroyed) return card->DestroySceneObject();
    _hand.push_back(card);
    _handSupportCollection->Accept(*card);
    card->CheckHighlightCard();
}

void PlayerData::DestroyHand() {
    _isHandDestroyed = true;
    // A delayed layout or draw would walk cards that are gone.
    StopAllRoutines();
    _handOperationQ.clear();
    // The delayed call that would reset this flag may just have been stopped, and `OnUpdate` takes
    // no event while it is set.
    _isOperationEvent = false;
    _operationCard = nullptr;
    // The exchange empties `_hand` before the first card is destroyed, so code that runs during
    // the loop sees an empty hand.
    for (const Ref<FieldCardController>& card : std::exchange(_hand, {})) {
        if (card) card->DestroySceneObject();
    }
}

// Ignores null and cards of another hand, for which the index is -1. The card is neither destroyed
// nor the rest laid out again; that is up to the caller.
void PlayerData::RemoveHand(Ref<FieldCardController> card) {
    const int index = GetHandIndex(card);
    if (index < 0) return;
    _hand.erase(_hand.begin() + index);
    card->LeaveHighlightList();
}

Ref<FieldCardController> PlayerData::GetHand(int index) const {
    return index >= 0 && index < GetHandCount() ? _hand[index] : nullptr;
}

int PlayerData::GetHandIndex(const FieldCardController* card) const {
    const auto found = std::ranges::find(_hand, card, &Ref<FieldCardController>::Get);
    return card && found != _hand.end() ? static_cast<int>(found - _hand.begin()) : -1;
}

void PlayerData::SetHandStatus() {
    for (const Ref<FieldCardController>& card : _hand) card->SetStatus();
}

}  // namespace veltrune
