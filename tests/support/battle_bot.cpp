#include "support/battle_bot.h"

#include <algorithm>

#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"

namespace veltrune {

using namespace shorthands;

namespace {

/// More than a turn has room for, so a turn that takes these goes round in circles.
constexpr int kMoveLimit = 200;
/// After these the bot stops trying moves that come to nothing.
constexpr int kPatience = 40;

template <class Predicate>
std::vector<int> SlotsWhere(Predicate predicate) {
    std::vector<int> slots;
    for (int index = 0; index < 2 * Field::kFieldObjectMax; ++index) {
        if (predicate(*Field::GetFieldControllerFromFieldIndex(index))) slots.push_back(index);
    }
    return slots;
}

bool IsLit(const BehaviourBase& object) { return object.GetObject().GetLayer() == LayerKind::kDefault2; }

}  // namespace

SoloBattle BattleBot::RandomBattle() {
    const std::vector<CardClass> classes(std::begin(kDeckClasses), std::end(kDeckClasses));
    SoloBattle battle{.myClass = Pick(classes), .enemyClass = Pick(classes)};
    battle.myDeck = RandomDeck(battle.myClass);
    battle.enemyDeck = RandomDeck(battle.enemyClass);
    battle.difficulty = static_cast<SingleDifficult>(_random.Range(1, 4));
    battle.seed = static_cast<int32_t>(_random.Next());
    return battle;
}

std::vector<uint32_t> BattleBot::RandomDeck(CardClass deckClass) {
    CardMaster::RowList pool = CardMaster::Instance().GetValueToList();
    std::erase_if(pool, [=](const CardMasterValue::Ptr& card) {
        return !card->_possession || (card->_class != deckClass && card->_class != CardClass::kCommon);
    });
    std::vector<uint32_t> deck;
    while (std::ssize(deck) < SettingMax::kBattleDeckCard) {
        const uint32_t cardId = Pick(pool)->_cardId;
        if (std::ranges::count(deck, cardId) < SettingMax::kUserCardUse) deck.push_back(cardId);
    }
    return deck;
}

void BattleBot::PlayToEnd() {
    while (Move()) {
    }
}

bool BattleBot::Move() {
    _driver.WaitForMove();
    if (BattleDriver::IsOver()) return false;
    if (++_movesThisTurn > kMoveLimit) throw DriveError("the turn does not end");

    if (BattleDriver::IsExchanging()) {
        Exchange();
    } else if (BattleDriver::IsChoosingSlot()) {
        ChooseSlot();
    } else if (BattleDriver::IsChoosingOption()) {
        ChooseOption();
    } else if (_movesThisTurn > kPatience ||
               !(((_style == Style::kEager || OneIn(2)) && Attack()) || Evolve() || PlayCard() || Attack())) {
        _driver.EndTurn();
        _movesThisTurn = 0;
        _hasEvolved = false;
    }
    return true;
}

void BattleBot::Exchange() {
    std::vector<int> handIndexes;
    for (int index = 0; index < PlayerData::kFirstHandCard; ++index) {
        if (OneIn(3)) handIndexes.push_back(index);
    }
    _driver.Exchange(handIndexes);
}

void BattleBot::ChooseSlot() {
    const std::vector<int> lit = SlotsWhere([](const FieldController& slot) {
        return IsLit(slot) || (slot.IsSummon() && IsLit(*slot.GetFieldCharacter()));
    });
    if (lit.empty() || Dithers(15)) return _driver.TapBesideBoard();
    _driver.TapSlot(Dithers(15) ? _random.Range(0, 2 * Field::kFieldObjectMax) : Pick(lit));
}

void BattleBot::ChooseOption() {
    if (Dithers(8)) return _driver.TapBesideBoard();
    _driver.TapOption(_random.Range(0, 2));
}

bool BattleBot::PlayCard() {
    PlayerData& player = Player(kMy);
    const PlayerData::CardList playable = player.GetAvailableHand();
    if (playable.empty()) return false;
    const Ref<FieldCardController> card = Pick(playable);

    std::optional<int> slot;
    if (card->IsCharacter()) {
        const PlayerCamp side = card->GetCharacterdata(player.IsCombo())->_summonableField == 0 ? kMy : kEnemy;
        const std::vector<int> free = Side(side).CreateSummonableFieldIndexes();
        if (!free.empty()) slot = Pick(free);
    }
    _driver.PlayCard(player.GetHandIndex(card.Get()), slot);
    return true;
}

bool BattleBot::Attack() {
    for (const auto& slot : Side(kMy).SelectFieldControllersWhereSummoned()) {
        const Ref<FieldCharacterController> unit = slot->GetFieldCharacter();
        if (!unit->AvailableAttack()) continue;
        const std::vector<int> targets = SlotsWhere([&](const FieldController& target) {
            return target.GetPlayerCamp() == kEnemy && target.IsSummon() &&
                   target.AvailableAttackTarget(unit->GetAttackRange(), unit);
        });
        if (targets.empty()) continue;
        _driver.Attack(slot->GetFieldIndex(), Pick(targets));
        return true;
    }
    return false;
}

bool BattleBot::Evolve() {
    if (_hasEvolved || !Battle3DUI::GetInstance()->GetClassButton(kMy)->GetAvailableEvolution()) return false;
    const std::vector<int> slots = SlotsWhere(
        [](const FieldController& slot) { return slot.GetPlayerCamp() == kMy && slot.AvailableEvolution(); });
    if (slots.empty()) return false;
    _driver.Evolve(Pick(slots));
    return _hasEvolved = true;
}

}  // namespace veltrune
