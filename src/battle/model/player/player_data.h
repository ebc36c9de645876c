#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/model/player/field_card_controller.h"
#include "battle/model/player/player_trash.h"
#include "data/ordered_map.h"
#include "framework/behaviour_base.h"

namespace veltrune {

class FieldController;
class PlayerHandSupportCollection;
class PlayerSupportCollection;
struct PlayerDataSnapshot;

namespace ClassAbility {
class Charging;
class Roulette;
}  // namespace ClassAbility

/// One player's side of a battle apart from the board: deck, hand, trash, score and class ability.
/// The battle scene's "SceneManager" carries two: `<PlayerData camp="my"/>` and `<PlayerData camp="enemy"/>`.
class PlayerData : public BehaviourBase, public BattleSnapshotInterface<PlayerDataSnapshot> {
public:
    static constexpr int kHandMax = 8;
    static constexpr int kFirstHandCard = 3;
    static constexpr int kMaxConsumeCardCount = 3;
    static constexpr float kMoveDuration = 0.5f;

    using CardList = std::vector<Ref<FieldCardController>>;
    /// Gets null when the card did not reach the hand.
    using CardCallback = std::function<void(Ref<FieldCardController>)>;
    using CardListCallback = std::function<void(const CardList&)>;

    enum class HandView { kSmall, kBig };

    /// A card in the deck, with the supports that it gained there.
    class DeckCard {
    public:
        explicit DeckCard(CardMasterValue::Ptr cardMaster) : _cardMaster(std::move(cardMaster)) {}

        void AddSupport(SupportMasterValue::Ptr support) { _addSupports.push_back(std::move(support)); }
        const CardMasterValue::Ptr& GetCardMaster() const { return _cardMaster; }
        bool IsAddedSupports() const { return !_addSupports.empty(); }
        const std::vector<SupportMasterValue::Ptr>& GetAddSupports() const { return _addSupports; }
        Ref<FieldCardController> CreateCard(PlayerCamp camp, uint32_t sleeveId) const;

    private:
        CardMasterValue::Ptr _cardMaster;
        std::vector<SupportMasterValue::Ptr> _addSupports;
    };

    struct SearchResult {
        int count = 0;
        /// The support that the found cards get once they are drawn.
        uint32_t afterAddSupportId = 0;
    };
    struct PoppedCard {
        uint32_t cardId = 0;  ///< 0 when the deck has no such card.
        std::vector<SupportMasterValue::Ptr> addSupports;
    };
    struct Sacrifice {
        int total = 0;
        CardList targetCards;
    };
    struct ArcPlace {
        Vec3 pos;
        float angle;
    };

    explicit PlayerData(PlayerCamp camp = PlayerCamp::kMy);
    ~PlayerData() override;

    /// Forgets the players of an earlier battle.
    static void StaticInit();
    /// Also finds a player that has not been set up yet.
    static Ref<PlayerData> GetPlayerData(PlayerCamp camp);
    static Ref<PlayerData> GetNowPlayerData();

    /// The first id is the top of the deck; ids 0 are skipped.
    void Init(const std::vector<uint32_t>& deckList, uint32_t skinId, uint32_t sleeveId, const std::string& playerName,
              uint32_t rankId, uint32_t winCnt);
    /// Takes all else from this side's record in `BattleSnapshotManager`.
    void InitFromSnapshot(uint32_t skinId, uint32_t sleeveId, const std::string& playerName, uint32_t rankId,
                          uint32_t winCnt);
    void MakeToSnapshot(PlayerDataSnapshot& snapshot) const override;

    PlayerCamp GetPlayerCamp() const { return _playerCamp; }
    uint32_t GetSoul() const { return _soul; }
    void SetSoul(uint32_t soul) { _soul = soul; }
    uint32_t GetSkinId() const { return _skinId; }
    CardClass GetDeckClass() const { return _deckClass; }
    const std::string& GetPlayerName() const { return _playerName; }
    uint32_t GetSleeveId() const { return _sleeveId; }
    uint32_t GetRankId() const { return _rankId; }
    uint32_t GetWinCnt() const { return _winCnt; }
    PlayerTrash& GetTrash() { return _trash; }
    const PlayerTrash& GetTrash() const { return _trash; }
    PlayerSupportCollection& GetSupportCollection() const { return *_supportCollection; }
    PlayerHandSupportCollection& GetHandSupportCollection() const { return *_handSupportCollection; }
    ClassAbility::Roulette& GetRoulette() const { return *_roulette; }
    ClassAbility::Charging& GetCharging() const { return *_charging; }
    int GetEvolutionCount() const { return _evolutionCount; }
    void AddEvolutionCount() { ++_evolutionCount; }

    // The deck. Index 0 is its top.

    std::vector<DeckCard>& GetDeckList() { return _deck; }
    const std::vector<DeckCard>& GetDeckList() const { return _deck; }
    int GetDeckNumber() const { return static_cast<int>(_deck.size()); }
    void RemoveDeck(int index);
    /// Shuffles from the given generator state, or the present one. Online it leaves the generator as it was.
    void DeckShuffle(std::string_view randomState);
    /// Moves random matching cards to the top. The arguments are like "rare:4,category:1,num:2,add:1001".
    SearchResult SearchCard(CardKind kind, std::string_view searchArgs, bool isTrap = false);
    int GetDeckNumberFromConditions(CardKind kind, std::string_view searchArgs) const;
    bool AvailableSearchCard(CardKind kind, std::string_view searchArgs) const {
        return GetDeckNumberFromConditions(kind, searchArgs) > 0;
    }
    PoppedCard PopDeckCard(uint32_t contentsId);

    // The hand

    void AddHand(Ref<FieldCardController> card);
    void RemoveHand(Ref<FieldCardController> card);
    void RemoveHand(int index) { RemoveHand(GetHand(index)); }
    /// Null outside the hand.
    Ref<FieldCardController> GetHand(int index) const;
    const CardList& GetHandList() const { return _hand; }
    /// Once the battle is over: the hand's cards go, and so does all that was still to lay them out, draw or point at
    /// them. A card still on its way to the hand goes when it arrives.
    void DestroyHand();
    int GetHandCount() const { return static_cast<int>(_hand.size()); }
    /// -1 for a card that is not in the hand.
    int GetHandIndex(const FieldCardController* card) const;
    bool IsMine(const FieldCardController* card) const { return GetHandIndex(card) >= 0; }
    void SetHandStatus();

    // Draws. A series calls back once all its draws are over, and never when it has none.

    void Draw(int drawCnt, int deckIndex);
    void Draw(Action callback, int drawCnt, int deckIndex);
    /// The callback gets the cards that reached the hand.
    void Draw(CardListCallback callback, int drawCnt, int deckIndex);
    void DeckToHand(int index, CardCallback callback);

    // The opening hand

    void FirstDrawMulti(int num, float delay);
    /// Positions that are repeated or outside the opening hand are ignored.
    void HandExChange(std::vector<int> changeIndexList, Action callback, std::string randomState = "");
    /// Orders the hand by where the opening motions left its cards.
    void HandExchangeIdle();
    void PreparationEnd();
    void PlayFirstHandChoice();
    void StopFirstHandChoice();

    // Plays

    void TurnStart() { _consumedCardCount = 0; }
    void UseCard(Ref<FieldCardController> useCard);
    int GetConsumedCardCount() const { return _consumedCardCount; }
    bool AvailableUseCardCnt() const { return _consumedCardCount < kMaxConsumeCardCount; }
    /// Whether a card was played this turn.
    bool IsPlayedCard() const { return _consumedCardCount > 0; }
    bool IsCombo() const { return IsPlayedCard(); }
    /// The cards that can be played now; with an id, only those of that id.
    CardList GetAvailableHand(uint32_t cardId = 0);
    void CountPlayedCard(uint32_t cardId) { ++_playedCardList[cardId]; }
    /// Whether `CountPlayedCard` has counted any in this battle.
    bool isPlayedCard() const { return !_playedCardList.empty(); }
    Json GetPlayedCardRequestParam() const;
    /// Calls back only if a card was sacrificed. The cards live until their effect ends.
    Sacrifice SacrificeRandomUnitFromHand(int count, Action onFinishAnimation);

    // The hand's layout

    void HandAlign(Action callback = nullptr);
    /// A place for each hand card. `addAngle` narrows the step between them.
    std::vector<ArcPlace> MakeHandAlignPosition(float radius, const Vec3& circleCenterPos, float addAngle) const;
    void HandRotate(float addAngle);
    bool AvailableHandRotate() const { return GetHandCount() > kHandRotateCheckCount; }
    void ChangeHandView();
    bool IsHandViewSmall() const { return _handView == HandView::kSmall; }
    void SetHandLayer(LayerKind kind);
    /// Queues a move of the online opponent's finger over its own hand.
    void SetHandOperation(int index, uint32_t cardId) { _handOperationQ.push_back({index, cardId, false}); }
    void SetEndHandOperation() { _handOperationQ.push_back({}); }

    // New cards that fly from the board into the hand, or into the trash when it is full

    void FieldToHand(CardMasterValue::Ptr cardMaster, const Vec3& pos, Action moveCallback, int num);
    void FieldToHand(CardMasterValue::Ptr cardMaster, const Vec3& pos, CardCallback moveCallback);
    void FieldToHandForMultiple(CardMasterValue::Ptr cardMaster, const FieldController& field,
                                CardCallback moveCallback);
    static Vec3 GetCollectCardPosition(const FieldController& field);

    void Read(const TemplateNode& node) override;
    void OnUpdate() override;

private:
    static constexpr int kHandRotateCheckCount = 4;
    static constexpr float kHandAngleDefault = 90;

    struct HandOperationEvent {
        int _handIndex = 0;
        uint32_t _cardId = 0;
        bool _isEnd = true;
    };

    bool IsLocal() const { return _playerCamp == PlayerCamp::kMy; }
    void ResetAbilities();
    DeckCard TakeDeckCard(int index);
    Ref<FieldCardController> DealOpeningCard(CardMasterValue::Ptr cardMaster);
    Routine HandExChangeRoutine(std::vector<int> indexes, Action callback, std::string randomState);
    bool CanPlay(const FieldCardController& card) const;
    bool CanPlaySupport(const FieldCardController& card) const;
    void OperationHand(const HandOperationEvent& event);
    Ref<FieldCardController> LaunchCard(CardMasterValue::Ptr cardMaster, const Vec3& from, const Vec3& to,
                                        float scale) const;
    bool ReceiveCard(Ref<FieldCardController> card);
    void ReceiveAfterFlight(Ref<FieldCardController> card, CardCallback callback);

    PlayerCamp _playerCamp;
    uint32_t _soul = 0;
    CardList _hand;
    std::vector<DeckCard> _deck;
    PlayerTrash _trash;
    /// Drawn cards that are still on their way into the hand.
    int _handBuffer = 0;
    /// Counts the hand's layouts, so that only the last one brings a held-up hand down.
    int _handAligns = 0;
    float _handAngle = kHandAngleDefault;
    uint32_t _skinId = 100;
    CardClass _deckClass = CardClass::kCommon;
    uint32_t _sleeveId = 0;
    std::string _playerName;
    uint32_t _rankId = 0;
    uint32_t _winCnt = 0;
    HandView _handView = HandView::kSmall;
    std::unique_ptr<PlayerSupportCollection> _supportCollection;
    std::unique_ptr<PlayerHandSupportCollection> _handSupportCollection;
    std::unique_ptr<ClassAbility::Roulette> _roulette;
    std::unique_ptr<ClassAbility::Charging> _charging;
    int16_t _consumedCardCount = 0;
    /// By contents id.
    OrderedMap<uint32_t, int> _playedCardList;
    Ref<FieldCardController> _operationCard;
    std::deque<HandOperationEvent> _handOperationQ;
    bool _isOperationEvent = false;
    bool _isHandDestroyed = false;
    int _evolutionCount = 0;
};

}  // namespace veltrune
