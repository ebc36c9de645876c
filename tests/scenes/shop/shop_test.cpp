#include "data/user/user_class.h"
#include "data/user/user_data.h"
#include "data/user/user_deck.h"
#include "engine/scene/scenes.h"
#include "scenes/shop/cosmetic_select_scenes.h"
#include "scenes/shop/leader_skin_select_scene_manager.h"
#include "scenes/shop/shop_item.h"
#include "support/signed_in_test.h"

namespace veltrune {
namespace {

class ShopTest : public SignedInTest {
protected:
    void Visit(std::initializer_list<const char*> taps) {
        for (const char* path : taps) {
            Tap(path);
            WaitIdle();
            Frames(30);
            Snap("shop");
        }
    }

    void OpenShop(const char* button) {
        SignIn();
        Scenes::Load("HomeScene");
        WaitScene("HomeScene");
        Visit({"Base/Shop", button});
    }
};

TEST_F(ShopTest, BuysASleeveSetAndDressesADeck) {
    OpenShop("ShopTopUI/SleeveButton");
    Visit({"SleeveUI/DetailUI/PreviewButton", "SleevePreview/BeforeButton", "SleeveUI/DetailUI/FreeButton",
           "Popup/BuyButton", "SleeveBuyEndPopup/Popup/CloseButton"});
    const int price = CosmeticItem::Find(RewardCategory::kSleeve, 2002).Price(BuyKind::kReal);
    const int before = Balance(BuyKind::kReal);
    Visit({"SleeveUI/DetailUI/RealMoneyBuyButton", "Popup/SetCheckButton", "ItemSetConfirmPopup/Popup/CloseButton",
           "Popup/BuyButton", "SleeveBuyEndPopup/Popup/CloseButton", "ItemSetConfirmPopup/Popup/CloseButton"});
    EXPECT_EQ(Balance(BuyKind::kReal), before - price);
    EXPECT_TRUE(Find("ShopTopUI/SleeveButton/Mask"));

    SleeveSelectSceneManager::ReplaceScene(1);
    WaitScene("SleeveSelectScene");
    Visit({"RightButton", "CosmeticSelectIcon", "AgreeButton", "Popup/AgreeButton"});
    EXPECT_NE(UserDeck::Instance().GetValueFromPrimaryKey(1)->_sleeveId, 1001u);
}

TEST_F(ShopTest, BuysSkinsAndChangesTheLeader) {
    OpenShop("ShopTopUI/LeaderSkinButton");
    Visit({"LeaderSkinUI/DetailUI/PreviewButton", "LeaderSkinPreview/NextButton", "LeaderSkinPreview/BeforeButton",
           "LeaderSkinPreview/BeforeButton"});
    Visit({"LeaderSkinUI/DetailUI/RealMoneyBuyButton", "Popup/BuyButton", "LeaderSkinBuyEndPopup/Popup/CloseButton",
           "ItemSetConfirmPopup/Popup/CloseButton"});

    LeaderSkinSelectSceneManager::ReplaceScene();
    WaitScene("LeaderSkinSelectScene");
    Visit({"ClassSelectUI/FrontPanel/DecisionButton", "SkinButton1", "SkinSelectUI/FrontPanel/DecisionButton",
           "Popup/ConsentButton"});
    EXPECT_EQ(UserClass::Instance().GetValueFromPrimaryKey(1)->_skinId, 101u);
}

TEST_F(ShopTest, BuysAPrebuiltDeckAndCreatesIt) {
    OpenShop("ShopTopUI/PlayMatButton");
    const uint32_t decks = UserDeck::Instance().GetDeckNumber();
    Visit({"MatUI/DetailUI/PreviewButton", "MatShopUI/BackButton", "ShopTopUI/DeckButton", "DeckShopCell/Icon",
           "DeckShopUI/BackButton"});
    Visit({"DeckShopCell/GameMoneyBuyButton", "Popup/BuyButton", "Popup/CreateButton"});
    EXPECT_EQ(UserDeck::Instance().GetDeckNumber(), decks + 1);
}

TEST_F(ShopTest, BackKeyLeadsOutOfPreviewsStepByStep) {
    OpenShop("ShopTopUI/PlayMatButton");
    Visit({"MatUI/DetailUI/Picture", "MatDetailCell", "MatViewPopup/Popup/CloseButton",
           "MatDetailPopup/Popup/CloseButton"});
    Visit({"MatUI/DetailUI/PreviewButton", "MatPreview/NextButton", "MatCell"});
    for (const char* reached : {"MatUI/DetailUI/PreviewButton", "ShopTopUI/PlayMatButton"}) {
        Back();
        WaitUntil([reached] { return CanTap(reached); }, reached);
        Frames(30);
    }
    Visit({"ShopTopUI/PlayMatButton", "MatUI/DetailUI/GameMoneyBuyButton", "Popup/BuyButton",
           "MatBuyEndPopup/Popup/CloseButton", "ItemSetConfirmPopup/Popup/CloseButton"});

    MatSelectSceneManager::ReplaceScene(1);
    WaitScene("MatSelectScene");
    Visit({"CosmeticSelectIcon", "AgreeButton", "Popup/AgreeButton"});
    EXPECT_NE(UserDeck::Instance().GetValueFromPrimaryKey(1)->_matId, 1001u);
}

TEST_F(ShopTest, ChargesAPartlyOwnedSetForWhatIsMissingAndSetsANewSkinAtOnce) {
    OpenShop("ShopTopUI/LeaderSkinButton");
    Tap(*Find("LeaderSkinUI/SelectUI/SelectScroll")->Children().at(1));
    Visit({"LeaderSkinUI/DetailUI/RealMoneyBuyButton", "Popup/BuyButton", "Popup/ChangeButton", "Popup/ConsentButton",
           "ItemSetConfirmPopup/Popup/CloseButton"});
    EXPECT_EQ(UserClass::Instance().GetValueFromPrimaryKey(1)->_skinId, 101u);

    const int before = Balance(BuyKind::kReal);
    EXPECT_EQ(Text("LeaderSkinUI/DetailUI/RealMoneyBuyButton/PriceLabel"), "500");
    Visit({"LeaderSkinUI/DetailUI/RealMoneyBuyButton", "Popup/BuyButton"});
    EXPECT_EQ(Balance(BuyKind::kReal), before - 500);
}

}  // namespace
}  // namespace veltrune
