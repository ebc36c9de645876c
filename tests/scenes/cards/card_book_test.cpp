#include "data/user/user_card.h"
#include "data/user/user_data.h"
#include "engine/scene/scenes.h"
#include "scenes/cards/book/poss_card_list_ui.h"
#include "scenes/cards/detail/card_detail_popup.h"
#include "support/signed_in_test.h"

namespace veltrune {
namespace {

class CardBookTest : public SignedInTest {
protected:
    void GoHome() {
        SignIn();
        Scenes::Load("HomeScene");
        WaitScene("HomeScene");
    }

    void TapInBook(std::string_view path) {
        Tap(path);
        WaitIdle();
        WaitUntil([] { return !Object::FindComponentInScene<PossCardListUI>()->IsProcessing(); }, "the page");
    }

    static uint32_t CopiesOwned() {
        uint32_t copies = 0;
        for (const auto& card : UserCard::Instance().GetValueToList()) copies += card->_num;
        return copies;
    }
};

TEST_F(CardBookTest, PagesFiltersAndCreatesACard) {
    GoHome();
    Tap("Base/Book");
    Tap("PossessionCardButton");
    WaitScene("CardListScene");
    Frames(20);
    TapInBook("ListButton");
    const std::string firstPage = Text("Tag");
    Snap("book");
    TapInBook("LeftButton");
    EXPECT_NE(Text("Tag"), firstPage);
    TapInBook("RightButton");
    EXPECT_EQ(Text("Tag"), firstPage);

    Tap("FilterButton");
    Tap("RarityFirst/RarityButton3");
    Frames(15);
    Snap("filter");
    TapInBook("FilterPopup/Popup/ConsentButton");
    const uint32_t copies = CopiesOwned();
    const int ether = UserData::Instance().GetCardPoint();
    TapAt({-400, 500});
    WaitIdle();
    Snap("detail");
    Tap("CardDetailPopup/Popup/CreateButton");
    Tap("CardCreatePopup/Popup/CreateButton");
    WaitGone("CardCreatePopup");
    EXPECT_EQ(CopiesOwned(), copies + 1);
    EXPECT_LT(UserData::Instance().GetCardPoint(), ether);

    Tap("FavoriteButton");
    WaitText("お気に入り登録しているため分解できません。");
    Tap("FavoriteButton");
    Tap("CardDetailPopup/Popup/SellButton");
    Tap("CardSellPopup/Popup/SellButton");
    WaitGone("CardSellPopup");
    EXPECT_EQ(CopiesOwned(), copies);
}

TEST_F(CardBookTest, BuysPacksSweepsOneAndSkipsTheRest) {
    GoHome();
    Tap("Base/Shop");
    Tap("CardBoxButton");
    Tap("ViewPercentageButton");
    WaitText("67.0");
    WaitIdle();
    Snap("rates");
    Back();
    WaitIdle();
    Snap("shop");
    const uint32_t copies = CopiesOwned();
    const int credits = UserData::Instance().GetGameMoneyPoint();
    Tap("Contents/GameMoneyBuyButton");
    Tap("PlusButton");
    WaitIdle();
    Snap("buy");
    Tap("Popup/BuyButton");
    WaitScene("CardPackStageScene");
    Frames(15);
    Snap("stage");
    Frames(130);
    Drag({222, 584}, {-222, 584});
    Drag({285, 60}, {-285, 60});
    Drag({222, -468}, {-222, -468});
    Frames(90);
    Snap("opened");
    Tap("BG/ConsentButton");
    WaitText("2/2");
    Tap("SkipButton");
    WaitIdle();
    Snap("results");
    Back();
    WaitScene("HomeScene");
    WaitIdle();
    EXPECT_TRUE(CanTap("Contents/GameMoneyBuyButton"));
    EXPECT_EQ(CopiesOwned(), copies + 12);
    EXPECT_EQ(UserData::Instance().GetGameMoneyPoint(), credits - 200);
}

TEST(CardRefusalTest, SaysOnlyWhatMatters) {
    using Reason = CardMasterValue;
    EXPECT_EQ(CardDetailPopup::RefusalMessage(Reason::kPointNotEnough, Reason::kUnowned), "");
    EXPECT_EQ(CardDetailPopup::RefusalMessage(Reason::kSp | Reason::kUpLimit, 0), "SPカードは生成できません。");
    EXPECT_EQ(CardDetailPopup::RefusalMessage(Reason::kSp | Reason::kPrize, Reason::kFavorite),
              "SPカードは生成できません。\nプライズカードのため生成/分解できません。");
}

}  // namespace
}  // namespace veltrune
