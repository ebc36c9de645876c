/*
 * Checks that a pool of card widgets reuses a returned card and hands it out clean. After signing
 * in, the test rents a card, alters it, returns it and rents again for another card of the same
 * kind.
 */
#include "data/master/card_master.h"
#include "framework/widget/widget_touch.h"
#include "scenes/cards/book/book_card_pool_manager.h"
#include "support/signed_in_test.h"

namespace veltrune {
namespace {

class BookCardPoolTest : public SignedInTest {};

TEST_F(BookCardPoolTest, GivesBackBlankCardsForTheNextOfTheirKind) {
    SignIn();
    const auto pool = UIRootManager::Root().AddComponent<BookCardPoolManager>();
    pool->Init();
    // Both cards are characters of one rarity but have different ids, so a widget returned by one
    // can serve the other.
    const auto first = CardMaster::Instance().FindFirst(
        [](const CardMasterValue& card) { return card.IsCharacter() && card.GetRarity() == CardRare::kB; });
    const auto second = CardMaster::Instance().FindFirst([&](const CardMasterValue& card) {
        return card.IsCharacter() && card.GetRarity() == CardRare::kB && card._cardId != first->_cardId;
    });
    ASSERT_TRUE(first && second);

    const auto card = pool->Rent(first);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->GetCardMaster(), first);
    EXPECT_TRUE(card->GetActive());
    // What a list adds to a rented card must not stay with it.
    card->GetChildren("Controller").AddComponent<WidgetTouch>();
    card->SetLocalScale(30);
    pool->Return(card);
    EXPECT_FALSE(card->GetActive());
    EXPECT_FALSE(card->GetChildren("Controller").GetComponent<WidgetTouch>());
    EXPECT_EQ(card->GetLocalScale(), Vec3(1));

    // Renting by id works like renting by value. The widget is now out again, so the next rent
    // must yield another.
    EXPECT_EQ(pool->Rent(second->_cardId), card);
    EXPECT_EQ(card->GetCardMaster(), second);
    EXPECT_NE(pool->Rent(first), card);

    CardMasterValue unknown;
    EXPECT_FALSE(pool->Rent(std::make_shared<CardMasterValue>(unknown)));
    ExpectErrors("No pool holds card");
}

}  // namespace
}  // namespace veltrune
