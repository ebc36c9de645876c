#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/player/player.h"

namespace veltrune::server {

/// One reward. A currency has its amount in `value1`; anything else its id (or rarity) there, and a count in `value2`.
struct Reward {
    RewardCategory category;
    int64_t value1 = 0;
    int64_t value2 = 0;

    /// Reads "category:value1[:value2]" entries joined by ",". An empty text holds none.
    static std::vector<Reward> ParseList(std::string_view text);
    std::string ToString() const;
};

/// Gives a player rewards, up to the holding limits, and collects what the reply must say about them.
class RewardGrant {
public:
    /// With a `subject`, such as "ログインボーナス", each reward is also entered in the player's history.
    explicit RewardGrant(Player& player, std::string subject = {}) : _player(player), _subject(std::move(subject)) {}

    void Give(const Reward& reward);
    void Give(std::string_view rewardText);

    /// The "reward_response": the new state of every row that changed.
    Json Response() const;
    /// What did not fit and is lost, as the overflow popup reads it; null when everything did.
    const Json& Overflow() const { return _overflow; }
    /// What was received, as a reward text in which random cards have become the cards drawn. What the limits kept
    /// out is left out of the amounts, and told by `Overflow`.
    std::string Format() const;
    /// Adds "reward_response" to a reply and, if there is any, the overflow under `overflowKey`.
    void WriteTo(Json& reply, const std::string& overflowKey) const;

private:
    /// These return the amount that fitted.
    int64_t GiveCurrency(const Reward& reward, const char* overflowKey, int64_t limit);
    int64_t GiveCopies(const Reward& reward, const PlayerTable& table, const char* overflowKey, int64_t limit);
    void GiveCosmetic(const Reward& reward, const PlayerTable& table, const char* responseKey, const char* dateColumn);
    void GiveRandomCards(const Reward& reward);

    Player& _player;
    std::string _subject;
    std::vector<Reward> _given;
    /// By the member of the response that carries them.
    std::map<std::string, std::vector<Row>> _changedRows;
    bool _hasChangedCurrency = false;
    Json _overflow;
};

/// Puts rewards in the player's present box, one present each.
void SendPresents(Player& player, std::string_view rewardText, const std::string& title);

/// Enters a purchase in the player's history. `subject` says what was paid, `goods` what was bought.
void RecordPurchase(Player& player, const std::string& subject, const std::string& goods);

/// Whether no pack holds the card of this "card_master" row. Such a card is neither crafted, sold nor drawn.
bool IsPrizeCard(const Row& card);

}  // namespace veltrune::server
