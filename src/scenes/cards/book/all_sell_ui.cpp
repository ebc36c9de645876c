/*
 * Shows how many surplus cards can be sold and the ether they bring, by rarity and in total, and
 * starts the sale. Surplus is the one rule behind both HasSurplus and the preview, which
 * SetEnabled recalculates before showing the widget.
 */
#include "scenes/cards/book/all_sell_ui.h"

#include "data/master/card_master.h"
#include "data/user/user_card.h"
#include "framework/enum_extensions.h"
#include "framework/framework.h"
#include "scenes/cards/book/card_list_scene_manager.h"

namespace veltrune {

namespace {

constexpr uint32_t kCopiesKept = 3;

// Five copies give 2 and three give 0. Favorites, special and collaboration cards and cards
// without a sell point give 0, which FindFirst and FindAll read as no match.
uint32_t Surplus(const UserCardValue& owned) {
    if (owned._num <= kCopiesKept || owned._favorite) return 0;
    const auto card = CardMaster::Instance().GetValueFromPrimaryKey(owned._cardId);
    return card->_sellPoint == 0 || card->_collaboCard || card->_specialCard ? 0 : owned._num - kCopiesKept;
}

}  // namespace

bool AllSellUI::HasSurplus() { return UserCard::Instance().FindFirst(Surplus) != nullptr; }

void AllSellUI::OnCreate() {
    ReplaceTextPlaceholder("BG/Label", "##NUM##", std::to_string(kCopiesKept + 1));
    SetButtonMotionAndCallback("DisassemblyButton", [this] {
        CardListSceneManager::SetBackKeyEnable(false);
        // The request is given only the callback, not the previewed list. The back key stays off
        // until AllSellCallback turns it on again.
        UserCard::Instance().AllSellConfRequest(Bind(&AllSellUI::AllSellCallback));
    });
}

void AllSellUI::CloseButtonCallback(Action callback) {
    SetButtonMotionAndCallback("CloseButton", std::move(callback), SoundEffectDefine::kNegativeTouch);
}

void AllSellUI::SetEnabled(bool enable) {
    if (enable) CalcCreatePoint();
    SetActive(enable);
}

void AllSellUI::CalcCreatePoint() {
    std::map<CardRare, int64_t> copies;
    std::map<CardRare, int64_t> ether;
    for (const auto& owned : UserCard::Instance().FindAll(Surplus)) {
        const auto card = CardMaster::Instance().GetValueFromPrimaryKey(owned->_cardId);
        copies[card->GetRarity()] += Surplus(*owned);
        // Widened before multiplying, so a large stock cannot overflow 32 bits.
        ether[card->GetRarity()] += int64_t{card->_sellPoint} * Surplus(*owned);
    }
    // A card of any other rarity still counts towards the total.
    int64_t total = 0;
    for (const auto& [rarity, points] : ether) total += points;
    for (const CardRare rarity : {CardRare::kB, CardRare::kS, CardRare::kG, CardRare::kR}) {
        const std::string frame = "Frame" + EnumExtensions::ToNameString(rarity);
        // A rarity without surplus has no entry yet; indexing the map creates one with 0, so its
        // frame shows ×0 and +0.
        ReplaceTextString(frame + "/Num", fmt::format("×{}", copies[rarity]));
        ReplaceTextString(frame + "/Point", fmt::format("+{}", ether[rarity]));
    }
    ReplaceTextString("TotalPointFrame/Point", fmt::format("+{}", total));
}

void AllSellUI::AllSellCallback() {
    CardListSceneManager::SetBackKeyEnable(true);
    Call(_allSellCallback);
    SetActive(false);
}

VELTRUNE_COMPONENT(AllSellUI);

}  // namespace veltrune
