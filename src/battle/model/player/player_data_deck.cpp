// The deck, draws and the opening hand.

#include <algorithm>

#include "battle/model/battle_manager.h"
#include "battle/model/player/piles.h"
#include "battle/model/player/player_data.h"
#include "battle/ui/battle_3d_ui.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

// Time between the starts of two draws in a series: three draws start at 0, 0.5 and 1.
constexpr float kDrawInterval = 0.5f;
/// Lets the player see that the opponent lost a card to a full hand.
constexpr float kEnemyOverflowDelay = 0.15f;
// Seconds between two cards, both when they go back to the deck and when the new ones are dealt.
constexpr float kExchangeInterval = 0.1f;
// How long a newly dealt card counts as moving. The exchange waits by this time, not for the
// motion to report its end.
constexpr float kExchangeDrawTime = 1;
constexpr auto kOpeningMark = FieldCardController::SelectParticleKind::kBattlePreparationChoice;

// A filter over deck cards. Its defaults let any card of the right kind pass, and `Read` narrows
// them.
struct SearchConditions {
    static constexpr int kAnyCategory = 255;

    CardKind kind;
    bool isTrap = false;
    int rarity = 0;
    int category = kAnyCategory;
    int num = 1;
    uint32_t addSupportId = 0;

    /// An item without a readable value keeps the default.
    void Read(std::string_view searchArgs) {
        // "rare:4,num:2" sets the rarity to 4 and the number to 2, while the category stays at
        // 255. Unknown keys are skipped, and of a repeated key the last readable value counts.
        for (const std::string& item : Split(searchArgs, ',')) {
            const std::vector<std::string> pair = Split(item, ':');
            if (pair.size() < 2) continue;
            if (pair[0] == "rare") rarity = TryParse(pair[1]).value_or(rarity);
            if (pair[0] == "category") category = TryParse(pair[1]).value_or(category);
            if (pair[0] == "num") num = TryParse(pair[1]).value_or(num);
            if (pair[0] == "add") addSupportId = TryParse<uint32_t>(pair[1]).value_or(addSupportId);
        }
    }

    bool Match(const CardMasterValue& card) const {
        if (card.GetKind() != kind) return false;
        if (rarity >= 1 && static_cast<int>(card.GetRarity()) != rarity) return false;
        // The category restricts characters alone; a card of another sort passes whatever category
        // was asked for.
        if (card.IsCharacter() && category != kAnyCategory && static_cast<int>(card._category) != category)
            return false;
        return !isTrap || (card.IsSupport() && card.GetSupportData()->IsTargetField());
    }

    // Gives the positions in ascending deck order. It does not apply `num`, which is left to the
    // caller.
    std::vector<int> FindIn(const std::vector<PlayerData::DeckCard>& deck) const {
        std::vector<int> positions;
        for (int i = 0; i < std::ssize(deck); ++i) {
            if (Match(*deck[i].GetCardMaster())) positions.push_back(i);
        }
        return positions;
    }
};

/// The opening motions number the hand from its other end.
int OpeningSlot(int handIndex) { return PlayerData::kFirstHandCard - 1 - handIndex; }

// The opening motions move this inner model and not the card's own object, so its position tells
// where the card is seen.
SceneObject Face(const FieldCardController& card) { return card.GetChildren("Controller/Card"); }

}  // namespace

Ref<FieldCardController> PlayerData::DeckCard::CreateCard(PlayerCamp camp, uint32_t sleeveId) const {
    const Ref<FieldCardController> card = FieldCardController::Create(camp, _cardMaster, sleeveId);
    for (const SupportMasterValue::Ptr& support : _addSupports) card->AddSupport(support, -1, false);
    return card;
}

// The removed card is dropped, without going to the trash.
void PlayerData::RemoveDeck(int index) {
    if (index >= 0 && index < GetDeckNumber()) TakeDeckCard(index);
}

// The index must be valid, as `TakeOut` does not check it. The cards below move up by one.
PlayerData::DeckCard PlayerData::TakeDeckCard(int index) { return TakeOut(_deck, {index}).front(); }

void PlayerData::DeckShuffle(std::string_view randomState) {
    Random& random = Random::Shared();
    // Saved before a given state is set, so that restoring it undoes both that change and the
    // draws of the shuffle.
    const RandomState before = random.State();
    if (const std::optional<RandomState> given = RandomStateFromText(randomState)) random.SetState(*given);
    GameUtils::Shuffle(_deck);
    // Two players exchange at their own pace, so neither shuffle may move the generator that they share.
    if (BattleManager::Instance().IsUser()) random.SetState(before);
}

PlayerData::SearchResult PlayerData::SearchCard(CardKind kind, std::string_view searchArgs, bool isTrap) {
    SearchConditions conditions{.kind = kind, .isTrap = isTrap};
    conditions.Read(searchArgs);
    std::vector<int> candidates = conditions.FindIn(_deck);
    std::vector<int> picks;
    // With fewer matches than `num`, all of them are picked. A pick leaves the candidates at once,
    // which keeps the positions distinct as `TakeOut` requires.
    while (std::ssize(picks) < conditions.num && !candidates.empty()) {
        const auto pick = candidates.begin() + Random::Shared().Range(0, static_cast<int>(candidates.size()));
        picks.push_back(*pick);
        candidates.erase(pick);
    }
    const std::vector<DeckCard> found = TakeOut(_deck, picks);
    // Inserted in reverse, so the last pick ends on top. From A B C D E with picks 3 and 1, D and
    // B are taken out and the deck becomes B D A C E.
    _deck.insert(_deck.begin(), found.rbegin(), found.rend());
    // The support is just reported here; the found cards do not carry it yet.
    return {static_cast<int>(found.size()), conditions.addSupportId};
}

// Spaces separate items here as well as commas. `num` does not limit the result: "rare:4 num:2"
// with five matches gives 5, so `AvailableSearchCard` is true from one match on.
int PlayerData::GetDeckNumberFromConditions(CardKind kind, std::string_view searchArgs) const {
    SearchConditions conditions{.kind = kind};
    conditions.Read(ReplaceAll(searchArgs, " ", ","));
    return static_cast<int>(conditions.FindIn(_deck).size());
}

// Searches by contents id from the top, but returns the card id of the copy it removed. Returning
// at once also keeps the loop from going on over shifted positions.
PlayerData::PoppedCard PlayerData::PopDeckCard(uint32_t contentsId) {
    for (int i = 0; i < GetDeckNumber(); ++i) {
        if (_deck[i].GetCardMaster()->_contentsId != contentsId) continue;
        const DeckCard card = TakeDeckCard(i);
        return {card.GetCardMaster()->_cardId, card.GetAddSupports()};
    }
    return {};
}

// The explicit type selects the overload that takes a card list.
void PlayerData::Draw(int drawCnt, int deckIndex) { Draw(CardListCallback(), drawCnt, deckIndex); }

void PlayerData::Draw(Action callback, int drawCnt, int deckIndex) {
    Draw(CardListCallback([callback](const CardList&) { Call(callback); }), drawCnt, deckIndex);
}

// Each draw looks at the deck when its turn comes, so index 0 with three draws takes the top three
// cards one after another. The list is in order of arrival.
void PlayerData::Draw(CardListCallback callback, int drawCnt, int deckIndex) {
    struct Series {
        int pending;
        CardList cards;
    };
    // A later card that is lost reports sooner than an earlier one that reaches the hand, so count them.
    const auto series = std::make_shared<Series>(drawCnt);
    const auto collect = [series, callback](Ref<FieldCardController> card) {
        // A lost card arrives as null and still counts. If one of three is lost, `pending` goes 3,
        // 2, 1, 0 and the callback gets two cards.
        if (card) series->cards.push_back(card);
        if (--series->pending == 0) Call(callback, series->cards);
    };
    for (int i = 0; i < drawCnt; ++i) {
        DelayMethod([=, this] { DeckToHand(deckIndex, collect); }, static_cast<float>(i) * kDrawInterval);
    }
}

// The card leaves the deck at once, but joins the hand when its motion ends. The callback gets the
// card after the hand has been laid out, or null when the deck had none or the hand was full.
void PlayerData::DeckToHand(int index, CardCallback callback) {
    if (index < 0) return;
    if (index >= GetDeckNumber()) {
        const Ref<FieldCardController> placeholder = FieldCardController::CreateDeckEmpty(_playerCamp, _sleeveId);
        placeholder->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
        placeholder->PlayDraw([placeholder, callback] {
            placeholder->PlayBreak();
            Call(callback, nullptr);
        });
        return;
    }

    const Ref<FieldCardController> card = TakeDeckCard(index).CreateCard(_playerCamp, _sleeveId);
    // Cards in flight hold their place. With seven in the hand and one on its way, the next goes
    // to the trash although the hand still shows seven.
    if (GetHandCount() + _handBuffer < kHandMax) {
        ++_handBuffer;
        card->PlayDraw(Bind([this, card, callback] {
            AddHand(card);
            --_handBuffer;
            HandAlign([card, callback] { Call(callback, card); });
        }));
    } else {
        // The trash is up to date as soon as the draw begins; the motion and the break merely show
        // it.
        _trash.Add(*card);
        card->PlayDraw(Bind([this, card, callback] {
            if (IsLocal()) {
                card->PlayBreak();
            } else {
                DelayMethod(card->Bind(&FieldCardController::PlayBreak), kEnemyOverflowDelay);
            }
            Call(callback, nullptr);
        }));
    }
    // Checked after the card was taken, so the draw of the last card hides the deck.
    const Ref<Battle3DUI> ui = Battle3DUI::GetInstance();
    if (ui && _deck.empty()) ui->HideDeckObject(_playerCamp);
}

// Builds the card from its master row alone, so supports gained in the deck are not carried over.
// The raised layer lasts until `HandAlign` lowers the hand.
Ref<FieldCardController> PlayerData::DealOpeningCard(CardMasterValue::Ptr cardMaster) {
    const Ref<FieldCardController> card = FieldCardController::Create(_playerCamp, std::move(cardMaster), _sleeveId);
    AddHand(card);
    if (IsLocal()) card->SetLayerAllChildren(LayerKind::kDefault2);
    return card;
}

// The rows leave the deck right away, even though the cards appear later. With `num` 3 they get
// the slots 2, 1 and 0, which agrees with `OpeningSlot` for a full opening hand.
void PlayerData::FirstDrawMulti(int num, float delay) {
    for (int i = 0; i < num && !_deck.empty(); ++i) {
        const CardMasterValue::Ptr row = TakeDeckCard(0).GetCardMaster();
        DelayMethod([=, this] { DealOpeningCard(row)->PlayFirstDraw(num - 1 - i); }, static_cast<float>(i) * delay);
    }
}

void PlayerData::HandExChange(std::vector<int> changeIndexList, Action callback, std::string randomState) {
    // The list may come from the other player.
    std::erase_if(changeIndexList, [this](int index) { return index >= kFirstHandCard || !GetHand(index); });
    // Positions 2, 0, 2 and 7 end up as 0 and 2, so that no card is returned twice.
    std::ranges::sort(changeIndexList);
    changeIndexList.erase(std::ranges::unique(changeIndexList).begin(), changeIndexList.end());
    // Without a change there is no shuffle either, and the callback runs at once.
    if (changeIndexList.empty()) return Call(callback);
    StartRoutine(HandExChangeRoutine(std::move(changeIndexList), std::move(callback), std::move(randomState)));
}

// Returns the chosen cards to the bottom, deals as many from the top and shuffles last, so a
// returned card is not dealt again while the deck holds enough others. The parameters are values
// because a coroutine outlives the call that starts it.
Routine PlayerData::HandExChangeRoutine(std::vector<int> indexes, Action callback, std::string randomState) {
    // A copy, since `RemoveHand` shifts the positions in `_hand`. It also keeps the old cards at
    // hand for the second loop, which reads their pose and then destroys them.
    const CardList oldHand = _hand;
    const auto pending = std::make_shared<size_t>(indexes.size());
    const auto finishOne = [pending] { --*pending; };
    const auto allFinished = [pending] { return *pending == 0; };

    for (auto index = indexes.rbegin(); index != indexes.rend(); ++index) {
        const Ref<FieldCardController> card = oldHand[*index];
        RemoveHand(card);
        _deck.emplace_back(card->GetCardMaster());
        card->SetPosition(0, card->GetPosition().y, 0);
        card->StopHandChangeParticle();
        card->SetLocalScale(1);
        card->PlayHandExchange(OpeningSlot(*index), finishOne);
        co_await Seconds(kExchangeInterval);
    }
    co_await Until(allFinished);

    *pending = indexes.size();
    for (const int index : indexes) {
        // Joins the end of the hand, whatever position it replaces. Exchanging 0 and 2 of A B C
        // gives B X Y until `HandExchangeIdle` sorts by place.
        const Ref<FieldCardController> card = DealOpeningCard(TakeDeckCard(0).GetCardMaster());
        // The new card takes over the pose in which the returning motion left the old one, so this
        // must be read before the old card is destroyed.
        const SceneObject from = oldHand[index]->GetChildren("Controller");
        const SceneObject to = card->GetChildren("Controller");
        to.SetLocalScale(from.GetLocalScale());
        to.SetLocalPosition(from.GetLocalPosition());
        to->SetRotation(from->Rotation());
        card->PlayFirstDraw(OpeningSlot(index));
        DelayMethod(finishOne, kExchangeDrawTime);
        oldHand[index]->DestroySceneObject();
        co_await Seconds(kExchangeInterval);
    }
    co_await Until(allFinished);

    DeckShuffle(randomState);
    HandExchangeIdle();
    Call(callback);
}

void PlayerData::HandExchangeIdle() {
    // The order of the arc: the local hand runs from right to left, the opponent's from left to right.
    const float direction = IsLocal() ? -1 : 1;
    // Sorts by ascending signed x: local cards at -3, 0 and 3 come out as 3, 0, -3. Equal places
    // keep their order.
    std::ranges::stable_sort(_hand, {}, [=](const auto& card) { return direction * Face(*card).GetPosition().x; });

    for (const Ref<FieldCardController>& card : _hand) {
        if (card->IsIdle()) continue;
        // The idle pose is neutral, so the card itself takes over what the motion did to its inner model.
        const Vec3 scale = card->GetChildren("Controller").GetLocalScale();
        // Read before `PlayIdle` resets the inner model; afterwards the place reached by the
        // motion would be gone.
        card->SetPosition(Face(*card).GetPosition());
        card->PlayIdle();
        if (IsLocal()) card->PlayAvailableUseParticle(kOpeningMark);
        card->SetLocalScale(scale);
    }
}

// `StopFirstHandChoice` leaves the hand-change particle running, so it is stopped here separately.
void PlayerData::PreparationEnd() {
    StopFirstHandChoice();
    for (const Ref<FieldCardController>& card : _hand) card->StopHandChangeParticle();
}

void PlayerData::PlayFirstHandChoice() {
    for (const Ref<FieldCardController>& card : _hand) card->PlayAvailableUseParticle(kOpeningMark);
}

void PlayerData::StopFirstHandChoice() {
    for (const Ref<FieldCardController>& card : _hand) {
        card->StopAvailableUseParticle();
        card->StopSelectParticle();
    }
}

}  // namespace veltrune
