#pragma once

#include <string>
#include <vector>
#include "data/ordered_map.h"
#include "engine/base/json.h"
#include "shared/php_define.h"

namespace veltrune {

/// Counts by item id.
using ItemCounts = OrderedMap<uint32_t, int>;
using ItemList = OrderedMap<RewardCategory, ItemCounts>;

/// How a purchase is paid; all shops use the same numbers.
using BuyKind = DeckBuyKind;

/// A row of the sleeve, mat or leader-skin shop, in the one form that their screens share.
struct CosmeticItem {
    /// `category` is kSleeve, kMat or kSkin.
    static CosmeticItem Find(RewardCategory category, uint32_t itemId);
    /// What the player can still buy, in shelf order.
    static std::vector<uint32_t> OpenItemIds(RewardCategory category);
    /// A partly owned set costs only what is missing.
    static uint32_t SetPrice(uint32_t price, int buyCount, int sellCount);

    uint32_t Price(BuyKind kind) const;
    /// `picture` is "Poster" or "Button".
    std::string SetTexture(std::string_view picture) const;
    /// A set's poster, or the picture of a single sleeve or mat.
    std::string LargeTexture() const;
    /// What the purchase brings; a single skin lists only its gifts.
    ItemList Contents() const;

    RewardCategory category{};
    uint32_t itemId = 0;
    std::string name;
    std::string detail;
    std::string setTexturePath;
    uint32_t realMoney = 0;
    uint32_t gameMoney = 0;
    /// The cosmetics sold; never empty.
    std::vector<uint32_t> ids;
    bool isSet = false;
    /// How many mock-ups of the board show the item.
    int previewCount = 0;
};

/// "Sleeve", "Mat" or "LeaderSkin", as the names of templates and their parts have it.
std::string CosmeticWord(RewardCategory category);
/// The large picture of a sleeve or mat.
std::string CosmeticTexture(RewardCategory category, uint32_t id);
bool OwnsCosmetic(RewardCategory category, uint32_t id);
/// A ":"-separated list; empty for an empty text.
std::vector<uint32_t> ParseIds(std::string_view text);
/// "id:count" pairs joined by ",".
ItemCounts ParseCardCounts(std::string_view text);
/// A reply's number, whether it came as one or as text.
int ReplyNumber(const Json& value);

int Balance(BuyKind kind);
/// Takes over a purchase reply's balance, and shows it in the header.
void ApplyPayment(BuyKind kind, const Json& reply);
/// Fills in the price, currency and balance of a purchase popup's text.
std::string FillMoneyText(std::string_view text, BuyKind kind, std::string_view price);

}  // namespace veltrune
