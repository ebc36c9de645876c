/*
 * Presses buttons of the deck editor's filter and compares what the popup keeps with a plain
 * predicate over the same cards. The fixture gathers the cards once, and both sides walk that list
 * in its order, so a comparison of ids covers order as well as content. One popup serves all the
 * cases of the table, which is why each case begins by clearing it.
 */
#include <gmock/gmock.h>

#include "data/user/user_card.h"
#include "scenes/deck/filter_popup.h"
#include "support/signed_in_test.h"

namespace veltrune {
namespace {

using Kind = FilterPopup::FilterKind;
using Card = const CardMasterValue&;

class FilterPopupTest : public SignedInTest {
protected:
    void SetUp() override {
        SignIn();
        _cards = CardMaster::Instance().FindAll([](Card card) { return card._possession; });
        _popup = FilterPopup::Create(FilterPopup::FilterSceneType::kEditDeck);
    }

    /// The cards that survive, as ids.
    std::vector<uint32_t> Kept(const std::function<bool(Card)>& keeps) const {
        std::vector<uint32_t> ids;
        for (const auto& card : _cards) {
            if (keeps(*card)) ids.push_back(card->_cardId);
        }
        return ids;
    }
    std::vector<uint32_t> Filtered() const {
        std::vector<uint32_t> ids;
        for (const auto& card : _popup->GetCardDataListToFilter(_cards)) ids.push_back(card->_cardId);
        return ids;
    }
    static bool IsFavorite(Card card) {
        // A card the player does not own has no entry here and counts as not a favourite, so the
        // case "not a favourite" expects it to stay.
        const auto owned = UserCard::Instance().TryGetValue(card._cardId);
        return owned && owned->_favorite;
    }

    CardMaster::RowList _cards;
    Ref<FilterPopup> _popup;
};

TEST_F(FilterPopupTest, KeepsWhatTheChosenButtonsMatch) {
    // `isSet` is apart from `keeps`: with every soul pressed all cards stay, as with nothing
    // chosen, yet the filter counts as set.
    struct Case {
        const char* name;
        Kind kind;
        std::vector<int> pressed;
        bool isSet;
        std::function<bool(Card)> keeps;
    };
    // Keys of one kind are joined by "or", and soul key 8 means 8 and above: {3, 8} keeps souls 3,
    // 8 and 9, but not 7.
    const Case cases[] = {
        {"nothing chosen", Kind::kSoul, {}, false, [](Card) { return true; }},
        {"souls 3 and 8", Kind::kSoul, {3, 8}, true, [](Card c) { return c.GetSoul() == 3 || c.GetSoul() >= 8; }},
        {"every soul", Kind::kSoul, {1, 2, 3, 4, 5, 6, 7, 8}, true, [](Card) { return true; }},
        {"not special and special", Kind::kRare2, {1, 2}, true, [](Card) { return true; }},
        {"special and collaboration",
         Kind::kRare2,
         {2, 3},
         true,
         [](Card c) { return c._specialCard || c._collaboCard; }},
        {"not a favourite", Kind::kStatus, {1}, true, [](Card c) { return !IsFavorite(c); }},
        {"a favourite", Kind::kStatus, {2}, true, [](Card c) { return IsFavorite(c); }},
        {"gold", Kind::kRare1, {3}, true, [](Card c) { return c._rare == CardRare::kG; }},
        {"supports", Kind::kCardKind, {2}, true, [](Card c) { return c._kind == CardKind::kSupport; }},
        {"common cards", Kind::kClass, {1}, true, [](Card c) { return c.GetClass() == CardClass::kCommon; }},
        {"a button on and off again", Kind::kSoul, {4, 4}, false, [](Card) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        _popup->FilterInit();
        for (const int key : c.pressed) _popup->SetFilterFlg(c.kind, key);
        EXPECT_EQ(_popup->GetFilterSetFlg(), c.isSet);
        EXPECT_EQ(Filtered(), Kept(c.keeps));
    }
}

TEST_F(FilterPopupTest, KeepsItsOwnCopyOfTheList) {
    _popup->SetFilterFlg(Kind::kRare1, 1);
    {
        // This list is filtered in place and gone when the block ends, so the count read below
        // must come from the popup's own list.
        CardMaster::RowList shortLived = _cards;
        _popup->CardDataListToFilter(shortLived);
        EXPECT_THAT(shortLived, testing::Each(testing::Pointee(testing::Field(&CardMasterValue::_rare, CardRare::kB))));
    }
    EXPECT_EQ(_popup->GetCardDataList().size(), Kept([](Card c) { return c._rare == CardRare::kB; }).size());
    EXPECT_TRUE(_popup->GetFilterSetFlg());
    // The "all" key takes back the choice of key 1, which leaves no filter set.
    _popup->SetFilterFlg(Kind::kRare1, FilterPopup::kAllFlgKey);
    EXPECT_FALSE(_popup->GetFilterSetFlg());
    EXPECT_EQ(FilterPopup::Create(FilterPopup::FilterSceneType::kEditDeck), _popup);
}

}  // namespace
}  // namespace veltrune
