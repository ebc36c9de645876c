#include "data/master/deck_master.h"
#include "data/master/shop_masters.h"
#include "data/user/user_class.h"
#include "data/user/user_data.h"
#include "data/user/user_deck.h"
#include "engine/draw/texture.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/label.h"
#include "framework/server_clock.h"
#include "scenes/shop/cosmetic_select_scenes.h"
#include "scenes/shop/leader_skin_select_scene_manager.h"
#include "scenes/shop/shop_item.h"
#include "server/api.h"
#include "server/master_data.h"
#include "server/player/player_tables.h"
#include "support/matchers.h"
#include "support/signed_in_test.h"
#include "support/test_mount.h"

namespace veltrune {
namespace {

class ShopTest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        // A Wednesday afternoon, so that no limited item's four weeks end while a test runs.
        Server().SetNow(DateTime(2026, 12, 30, 15, 0, 0).ToUnixTime());
    }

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

    /// Changes the player's record on the server; the client sees it at the next sign-in.
    template <class Use>
    void WithMe(Use use) {
        Server().With([&](server::Context& context) {
            server::Call call{context, context.db, context.Now(), Json::object()};
            server::Player player(call, DataManager::Instance().GetOwnId());
            use(player);
        });
    }

    /// Asks the server directly, as a client that took no notice of the screen would.
    Json PostAsMe(const std::string& path, Json param) {
        param["uuid"] = DataManager::Instance().GetUUID();
        return Server().Post(path, param);
    }

    static std::string SpriteOf(const char* path) { return Find(path)->GetComponent<SpriteWidget>()->SpriteName(); }
    static float LocalX(const char* path) { return SceneObject(Find(path)).GetLocalPosition().x; }
    static SceneObject Cell(const char* list, size_t index) { return Find(list)->Children().at(index); }
    static std::string CellText(const char* list, size_t index, const char* label) {
        return Cell(list, index).GetChildren<Label>(label)->Text();
    }

    void TapIn(const char* list, size_t index, const char* button = nullptr) {
        const SceneObject cell = Cell(list, index);
        Tap(button ? *cell.GetChildren(button) : *cell);
        WaitIdle();
        Frames(30);
        Snap("shop");
    }

    /// Fills every empty deck slot.
    void FillDeckSlots() {
        WithMe([](server::Player& player) {
            for (uint32_t deckNo = 1; deckNo <= SettingMax::kUserDeck; ++deckNo) {
                if (player.Get(server::kUserDeck, deckNo).Int("class") == 0)
                    player.Set(server::kUserDeck, deckNo, {{"class", 1}, {"sort_id", 100 + deckNo}});
            }
        });
    }

    /// Taps `icon` of a selection scene whose pictures are `pictures` + "1" and "2": the one shown so far leaves
    /// `slide` world units to the left while the chosen one comes in to the middle.
    void ChangePicture(const std::string& pictures, const char* icon, float slide) {
        const SceneObject shown = Find(pictures + "1");
        const SceneObject leaving = Find(pictures + "2");
        const auto pictured = [](const SceneObject& view) { return view.GetComponent<TextureWidget>()->MainTexture(); };
        ASSERT_TRUE(pictured(shown));
        const std::string before = pictured(shown)->Name();
        const float middle = shown.GetPosition().x;
        Tap(icon);
        ASSERT_TRUE(pictured(leaving));
        EXPECT_EQ(pictured(leaving)->Name(), before);
        EXPECT_NE(pictured(shown)->Name(), before);
        EXPECT_GT(shown.GetPosition().x, middle);
        Snap("cosmetic-change");
        WaitUntil([&] { return !pictured(leaving); }, "the old picture to leave");
        EXPECT_NEAR(leaving.GetPosition().x, middle - slide, 1e-3);
        EXPECT_NEAR(shown.GetPosition().x, 0, 1e-3);
        WaitIdle();
        Frames(30);
    }

    /// The notice is up in place of the purchase, says what is short, and goes with the back key.
    void ExpectShortfall(std::string_view words, const char* purchase) {
        WaitObject("NotEnoughMoneyPopup");
        WaitIdle();
        Snap("shortfall");
        EXPECT_EQ(Text("NotEnoughMoneyPopup/Popup/Label1"), words);
        EXPECT_FALSE(Find(purchase)) << words;
        Back();
        WaitGone("NotEnoughMoneyPopup");
    }

    static constexpr char kSleeves[] = "SleeveUI/SelectUI/SelectScroll";
    static constexpr char kDecks[] = "DeckUI/SelectUI/DeckScrollView";
};

TEST_F(ShopTest, BuysASleeveSetAndDressesADeck) {
    OpenShop("ShopTopUI/SleeveButton");
    Visit({"SleeveUI/DetailUI/DetailFrame/PreviewButton", "SleevePreview/BeforeButton",
           "SleeveUI/DetailUI/GameMoneyBuyButton", "Popup/BuyButton", "SleeveBuyEndPopup/Popup/CloseButton"});
    const int price = CosmeticItem::Find(RewardCategory::kSleeve, 2002).Price(BuyKind::kReal);
    const int before = Balance(BuyKind::kReal);
    Visit({"SleeveUI/DetailUI/RealMoneyBuyButton", "Popup/SetCheckButton", "ItemSetConfirmPopup/Popup/CloseButton",
           "Popup/BuyButton", "SleeveBuyEndPopup/Popup/CloseButton"});
    // Nothing is left to sell, so the page closes; until it has gone its buttons still name the set just bought.
    Server().RecordRequests();
    Tap("ItemSetConfirmPopup/Popup/CloseButton");
    WaitUntil([] { return !Find("ItemSetConfirmPopup") && CanTap("SleeveUI/DetailUI/RealMoneyBuyButton"); },
              "the closing page");
    TapAt(PointOf(*Find("SleeveUI/DetailUI/RealMoneyBuyButton")));
    WaitIdle();
    EXPECT_FALSE(Find("SleeveBuyPopup"));
    EXPECT_TRUE(Server().Requests().empty());
    EXPECT_EQ(Balance(BuyKind::kReal), before - price);
    EXPECT_TRUE(Find("ShopTopUI/SleeveButton/Mask"));

    SleeveSelectSceneManager::ReplaceScene(1);
    WaitScene("SleeveSelectScene");
    Visit({"RightButton"});
    ChangePicture("BG2/SleeveBase/Sleeve", "SleeveSelectIcon", 1);
    Visit({"AgreeButton", "Popup/AgreeButton"});
    EXPECT_NE(UserDeck::Instance().GetValueFromPrimaryKey(1)->_sleeveId, 1001u);
}

TEST_F(ShopTest, ASetWhoseSaleEndsWhileItIsShownLeavesTheStripWhenTouched) {
    OpenShop("ShopTopUI/SleeveButton");
    const size_t items = Find(kSleeves)->Children().size();
    TapIn(kSleeves, 1);
    ASSERT_TRUE(CanTap("SleeveUI/DetailUI/RealMoneyBuyButton"));
    // The set is on sale, four weeks at a time, until the end of 2099; the clock moves past it while its page is shown.
    const int64_t later = DateTime(2100, 1, 1).ToUnixTime();
    Server().SetNow(later);
    QuorvantLocalizeTools::TimeUtils::Instance()->SetServerTime(later);
    Server().RecordRequests();
    Visit({"SleeveUI/DetailUI/RealMoneyBuyButton"});
    EXPECT_FALSE(Find("SleeveBuyPopup"));
    EXPECT_FALSE(Find("NotEnoughMoneyPopup"));
    EXPECT_EQ(Find(kSleeves)->Children().size(), items - 1);
    EXPECT_TRUE(Server().Requests().empty());
}

TEST_F(ShopTest, APageWhoseOnlyItemsSaleEndsClosesWhenItsBuyButtonIsTouched) {
    SignIn();
    Scenes::Load("HomeScene");
    WaitScene("HomeScene");
    Visit({"Base/Shop"});
    const int64_t now = Server().With([](server::Context& context) { return context.Now(); });
    // Only the set, which is on sale four weeks at a time until the end of 2099, is left in the shop.
    const std::vector<server::Row> sleeves = Server().With([](server::Context& context) {
        return context.Service<server::MasterData>().Table(SleeveShopMaster::kDataName, context.Now()).Rows();
    });
    std::vector<server::Row> set;
    std::ranges::copy_if(sleeves, std::back_inserter(set),
                         [](const server::Row& row) { return row.Int("item_id") == 2002; });
    SleeveShopMaster::Instance().DelValue();
    SleeveShopMaster::Instance().SetValue(server::PayloadOf(set));
    Visit({"ShopTopUI/SleeveButton"});
    ASSERT_EQ(Find(kSleeves)->Children().size(), 1u);
    const int64_t later = DateTime(2100, 1, 1).ToUnixTime();
    Server().SetNow(later);
    QuorvantLocalizeTools::TimeUtils::Instance()->SetServerTime(later);
    Visit({"SleeveUI/DetailUI/GameMoneyBuyButton"});
    EXPECT_FALSE(Find("SleeveBuyPopup"));
    WaitUntil([] { return CanTap("ShopTopUI/DeckButton"); }, "the shop's top page");
    EXPECT_TRUE(Find("ShopTopUI/SleeveButton/Mask"));
    // The closed shop's button used to take the tap and do nothing.
    Tap("ShopTopUI/SleeveButton");
    WaitText("現在販売中の商品はありません。");
    EXPECT_THAT(*Find("CommonPopup/Popup/Label")->GetComponent<Label>(), IsBrokenAsWritten());
    Frames(30);
    Snap("shop-closed");
    Tap("CommonPopup/Popup/CloseButton");
    WaitGone("CommonPopup");
    EXPECT_TRUE(CanTap("ShopTopUI/DeckButton"));

    // Back on sale, the set is bought, and the shop closes as the player owns all it sells, which is no sale to wait
    // for.
    Server().SetNow(now);
    QuorvantLocalizeTools::TimeUtils::Instance()->SetServerTime(now);
    Scenes::Load("HomeScene");
    WaitScene("HomeScene");
    SleeveShopMaster::Instance().DelValue();
    SleeveShopMaster::Instance().SetValue(server::PayloadOf(set));
    Visit({"Base/Shop", "ShopTopUI/SleeveButton", "SleeveUI/DetailUI/GameMoneyBuyButton", "Popup/BuyButton",
           "SleeveBuyEndPopup/Popup/CloseButton", "ItemSetConfirmPopup/Popup/CloseButton"});
    WaitUntil([] { return CanTap("ShopTopUI/DeckButton"); }, "the shop's top page");
    EXPECT_TRUE(Find("ShopTopUI/SleeveButton/Mask"));
    Tap("ShopTopUI/SleeveButton");
    WaitText("販売中の商品は、すべて購入済みです。");
    EXPECT_THAT(*Find("CommonPopup/Popup/Label")->GetComponent<Label>(), IsBrokenAsWritten());
    Frames(30);
    Snap("shop-all-owned");
    Tap("CommonPopup/Popup/CloseButton");
    WaitGone("CommonPopup");
}

TEST_F(ShopTest, BuysSkinsAndChangesTheLeader) {
    OpenShop("ShopTopUI/LeaderSkinButton");
    Visit({"LeaderSkinUI/DetailUI/DetailFrame/PreviewButton", "LeaderSkinPreview/NextButton",
           "LeaderSkinPreview/BeforeButton", "LeaderSkinPreview/BeforeButton"});
    Visit({"LeaderSkinUI/DetailUI/RealMoneyBuyButton", "Popup/BuyButton", "LeaderSkinBuyEndPopup/Popup/Set/CloseButton",
           "ItemSetConfirmPopup/Popup/CloseButton"});

    LeaderSkinSelectSceneManager::ReplaceScene();
    WaitScene("LeaderSkinSelectScene");
    Visit({"ClassSelectUI/FrontPanel/DecisionButton", "SevButton1"});
    // Both voice lines have been written, for the skin in use and the one picked: neither skin has a named voice.
    for (const char* line : {"VoiceActorName1", "VoiceActorName2"}) EXPECT_EQ(Text(line), "CV：なし") << line;
    Visit({"SkinSelectUI/FrontPanel/DecisionButton", "Popup/ConsentButton"});
    EXPECT_EQ(UserClass::Instance().GetValueFromPrimaryKey(1)->_skinId, 101u);
}

// A skin shown for the first time is noted on the device. With no room for the note, the list of skins used to stop
// at that skin, and the skins after it could not be picked.
TEST_F(ShopTest, TheSkinListOfAFullDiskHoldsEverySkin) {
    if (const std::string why = TestMount::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    UseDevice("small");
    TestMount disk = TestMount::SmallDisk(DataFolder(), 64 << 20);
    OpenShop("ShopTopUI/LeaderSkinButton");
    Visit({"LeaderSkinUI/DetailUI/RealMoneyBuyButton", "Popup/BuyButton", "LeaderSkinBuyEndPopup/Popup/Set/CloseButton",
           "ItemSetConfirmPopup/Popup/CloseButton"});
    disk.Fill();
    LeaderSkinSelectSceneManager::ReplaceScene();
    WaitScene("LeaderSkinSelectScene");
    Visit({"ClassSelectUI/FrontPanel/DecisionButton", "SevButton1"});
    EXPECT_TRUE(Find("SevButton1/New"));
    Visit({"SkinSelectUI/FrontPanel/DecisionButton", "Popup/ConsentButton"});
    EXPECT_EQ(UserClass::Instance().GetValueFromPrimaryKey(1)->_skinId, 101u);
}

TEST_F(ShopTest, ACosmeticPageKeepsNoPortraitWholeForItsButtonsAndLetsGoOfItsPicturesWhenLeft) {
    OpenShop("ShopTopUI/DeckButton");
    Visit({"DeckShopUI/BackButton"});
    const struct {
        const char* page;
        const char* button;
        const char* list;
        const char* whole;
    } pages[] = {
        {"LeaderSkinShopUI", "ShopTopUI/LeaderSkinButton", "LeaderSkinUI/SelectUI/SelectScroll", "Image/Skin/{0}/{0}"},
        {"MatShopUI", "ShopTopUI/PlayMatButton", "MatUI/SelectUI/SelectScroll", "Image/Mat/{0}/{0}"}};
    for (const auto& [page, button, list, whole] : pages) {
        Visit({button});
        ASSERT_GT(Find(list)->Children().size(), 3u) << page;
        // Each button shows a narrow cut-out of its item's picture.
        const auto buttons = Find(list)->Children();
        for (size_t index = 0; index < buttons.size(); ++index) {
            const SceneObject cell = buttons[index];
            for (const Ref<Object>& part : cell->Subtree()) {
                const auto sprite = part->GetComponent<SpriteWidget>();
                if (!sprite || !sprite->GetAtlas() || sprite->SpriteName() != "SelectButton") continue;
                const TexturePtr& held = sprite->GetAtlas()->Find("SelectButton")->texture;
                const std::string id = Split(sprite->GetAtlas()->Name(), '/').at(2);
                const TexturePtr portrait = Atlas::Load(fmt::format(fmt::runtime(whole), id))->Find("All")->texture;
                EXPECT_LT(held->Width() * held->Height(), portrait->Width() * portrait->Height() / 4)
                    << page << " " << index << " " << held->Name();
            }
        }
        const std::vector<std::weak_ptr<const Texture>> shown = PicturesShown();
        Back();
        WaitUntil([] { return CanTap("ShopTopUI/LeaderSkinButton"); }, "the shop's top page");
        Tap("Footer/Base/Battle");
        WaitIdle();
        Frames(30);
        std::set<const Texture*> atHome;
        for (const auto& picture : PicturesShown()) atHome.insert(picture.lock().get());
        std::vector<std::string> kept;
        // The shop's own frames and buttons stay with its other pages.
        for (const auto& picture : shown) {
            const TexturePtr held = picture.lock();
            if (held && !atHome.contains(held.get()) && held->Name().starts_with("Image/") &&
                !held->Name().starts_with("Image/WidgetAtlas/"))
                kept.push_back(held->Name());
        }
        EXPECT_THAT(kept, testing::IsEmpty()) << page;
        Visit({"Base/Shop"});
    }
}

TEST_F(ShopTest, BuysAPrebuiltDeckAndCreatesIt) {
    OpenShop("ShopTopUI/PlayMatButton");
    const uint32_t decks = UserDeck::Instance().GetDeckNumber();
    Visit({"MatUI/DetailUI/DetailMat/Set/PreviewButton", "MatShopUI/BackButton", "ShopTopUI/DeckButton",
           "DeckShopCell/Icon", "DeckShopUI/BackButton"});
    Visit({"DeckShopCell/RightButton", "Popup/BuyButton", "Popup/CreateButton"});
    EXPECT_EQ(UserDeck::Instance().GetDeckNumber(), decks + 1);
}

TEST_F(ShopTest, ShowsWhatComesWithADeckAndOpensEachKind) {
    OpenShop("ShopTopUI/DeckButton");
    TapIn(kDecks, 1, "Icon");
    // The highlighted cards first, then the sleeve and the mat that come with the deck; a tap shows one of each kind.
    const struct {
        const char* texture;
        int width;
        const char* popup;
    } items[] = {{"Image/Card/21000/Icon", 160, "CardViewPopup"},
                 {"Image/Card/21001/Icon", 160, nullptr},
                 {"Image/Card/21002/Icon", 160, nullptr},
                 {"Image/Sleeve/1201/UI", 120, "SleeveViewPopup"},
                 {"Image/Mat/1201/Icon", 160, "MatViewPopup"}};
    for (size_t n = 0; n < std::size(items); ++n) {
        const std::string slot = fmt::format("DeckShopDetail/SetFrame/SetItem{}", n + 1);
        ASSERT_TRUE(Find(slot)) << slot;
        const auto texture = Find(slot + "/Frame/Texture")->GetComponent<TextureWidget>();
        ASSERT_TRUE(texture->MainTexture()) << slot;
        EXPECT_EQ(texture->MainTexture()->Name(), items[n].texture);
        EXPECT_EQ(texture->Width(), items[n].width) << slot;
        if (!items[n].popup) continue;
        Visit({slot.c_str()});
        EXPECT_TRUE(Find(items[n].popup)) << slot;
        Back();
        WaitGone(items[n].popup);
    }
}

TEST_F(ShopTest, BackKeyLeadsOutOfPreviewsStepByStep) {
    OpenShop("ShopTopUI/PlayMatButton");
    Visit({"MatUI/DetailUI/DetailMat", "MatDetailCell", "MatViewPopup/Popup/CloseButton",
           "MatDetailPopup/Popup/CloseButton"});
    Visit({"MatUI/DetailUI/DetailMat/Set/PreviewButton", "MatPreview/NextButton", "MatCell"});
    for (const char* reached : {"MatUI/DetailUI/DetailMat/Single/PreviewButton", "ShopTopUI/PlayMatButton"}) {
        Back();
        WaitUntil([reached] { return CanTap(reached); }, reached);
        Frames(30);
    }
    Visit({"ShopTopUI/PlayMatButton", "MatUI/DetailUI/GameMoneyBuyButton", "Popup/BuyButton",
           "MatBuyEndPopup/Popup/CloseButton", "ItemSetConfirmPopup/Popup/CloseButton"});

    MatSelectSceneManager::ReplaceScene(1);
    WaitScene("MatSelectScene");
    ChangePicture("BG2/MatBase/Mat", "MatSelectIcon", 1.5f);
    Visit({"AgreeButton", "Popup/AgreeButton"});
    EXPECT_NE(UserDeck::Instance().GetValueFromPrimaryKey(1)->_matId, 1001u);
}

TEST_F(ShopTest, ChargesAPartlyOwnedSetForWhatIsMissingAndSetsANewSkinAtOnce) {
    OpenShop("ShopTopUI/LeaderSkinButton");
    Tap(*Find("LeaderSkinUI/SelectUI/SelectScroll")->Children().at(1));
    Visit({"LeaderSkinUI/DetailUI/RealMoneyBuyButton", "Popup/BuyButton"});
    // The skin is bought: beside setting it, the other button only closes, and must not read as undoing it.
    EXPECT_EQ(Text("LeaderSkinBuyEndPopup/Popup/Single/CloseButton"), "閉じる");
    Visit({"Popup/Single/ChangeButton", "Popup/ConsentButton", "ItemSetConfirmPopup/Popup/CloseButton"});
    EXPECT_EQ(UserClass::Instance().GetValueFromPrimaryKey(1)->_skinId, 101u);

    const int before = Balance(BuyKind::kReal);
    EXPECT_EQ(Text("LeaderSkinUI/DetailUI/RealMoneyBuyButton/PriceLabel"), "500");
    Visit({"LeaderSkinUI/DetailUI/RealMoneyBuyButton", "Popup/BuyButton"});
    EXPECT_EQ(Balance(BuyKind::kReal), before - 500);
}

TEST_F(ShopTest, OffersNothingThatThePlayerCannotPayForOrAlreadyOwns) {
    SignIn();
    WithMe([](server::Player& player) {
        player.Set(server::kUserData, {}, {{"real_money_point", 100}, {"game_money", 600}});
    });
    OpenShop("ShopTopUI/SleeveButton");
    const size_t items = Find(kSleeves)->Children().size();
    // The free sleeve's one button is the credit slot in its gift picture, without a price.
    EXPECT_EQ(SpriteOf("SleeveUI/DetailUI/GameMoneyBuyButton"), "Button5");
    EXPECT_FALSE(Find("SleeveUI/DetailUI/GameMoneyBuyButton/PriceLabel"));
    EXPECT_FALSE(Find("SleeveUI/DetailUI/RealMoneyBuyButton"));
    EXPECT_EQ(LocalX("SleeveUI/DetailUI/GameMoneyBuyButton"), 0);
    Visit({"SleeveUI/DetailUI/GameMoneyBuyButton", "Popup/BuyButton", "SleeveBuyEndPopup/Popup/CloseButton"});
    // The free sleeve is gone from the strip, and the server will not hand it out twice.
    EXPECT_EQ(Find(kSleeves)->Children().size(), items - 1);
    EXPECT_THROW(PostAsMe("/shop/sleeve/conf.php", {{"item_id", 2001}, {"kind", 3}}), server::Refusal);

    // The set is too dear in both currencies: both buttons are masked, and each leads to the notice of what is short.
    EXPECT_EQ(SpriteOf("SleeveUI/DetailUI/GameMoneyBuyButton"), "Button4");
    EXPECT_TRUE(Find("SleeveUI/DetailUI/GameMoneyBuyButton/BlackMaskSprite"));
    EXPECT_TRUE(Find("SleeveUI/DetailUI/RealMoneyBuyButton/BlackMaskSprite"));
    // With both prices, diamonds stand on the left and credits on the right.
    EXPECT_EQ(LocalX("SleeveUI/DetailUI/RealMoneyBuyButton"), -240);
    EXPECT_EQ(LocalX("SleeveUI/DetailUI/GameMoneyBuyButton"), 240);
    Server().RecordRequests();
    for (const auto& [button, words] : {std::pair{"SleeveUI/DetailUI/RealMoneyBuyButton", "ダイヤが足りません。"},
                                        {"SleeveUI/DetailUI/GameMoneyBuyButton", "クレジットが足りません。"}}) {
        Visit({button});
        ExpectShortfall(words, "SleeveBuyPopup");
    }
    EXPECT_TRUE(Server().Requests().empty());
    EXPECT_THROW(PostAsMe("/shop/sleeve/conf.php", {{"item_id", 2002}, {"kind", 1}}), server::Refusal);
    EXPECT_EQ(Balance(BuyKind::kReal), 100);

    // A single sleeve that the credits cover brings the button back.
    TapIn(kSleeves, 1);
    EXPECT_FALSE(Find("SleeveUI/DetailUI/GameMoneyBuyButton/BlackMaskSprite"));
    EXPECT_TRUE(CanTap("SleeveUI/DetailUI/GameMoneyBuyButton"));

    Visit({"SleeveShopUI/BackButton", "ShopTopUI/DeckButton"});
    // Diamonds on the left, credits on the right, both masked, and each says what is short.
    const struct {
        const char* button;
        const char* picture;
        const char* words;
    } dearDeck[] = {{"LeftButton", "Button1", "ダイヤが足りません。"},
                    {"RightButton", "Button2", "クレジットが足りません。"}};
    for (const auto& [button, picture, words] : dearDeck) {
        const SceneObject dear = SceneObject(Find(kDecks)->Children().at(1)).GetChildren(button);
        EXPECT_EQ(dear.GetComponent<SpriteWidget>()->SpriteName(), picture);
        EXPECT_TRUE(dear.GetChildren("Mask").GetActive()) << button;
        TapAt(PointOf(*dear));
        ExpectShortfall(words, "DeckBuyPopup");
    }
}

TEST_F(ShopTest, SellsAFirstPurchaseAtItsPriceAndALimitedDeckUpToItsLimit) {
    OpenShop("ShopTopUI/DeckButton");
    const int credits = Balance(BuyKind::kGame);
    EXPECT_EQ(CellText(kDecks, 0, "RightButton/Label"), "500");
    EXPECT_TRUE(Cell(kDecks, 0).GetChildren("Icon/Sale").GetActive());
    TapIn(kDecks, 0, "RightButton");
    EXPECT_THAT(Text("DeckBuyPopup/Popup/MoneyViewLabel"), testing::HasSubstr("初回購入特価"));
    Visit({"Popup/BuyButton", "DeckBuyEndPopup/Popup/CloseButton"});
    EXPECT_EQ(Balance(BuyKind::kGame), credits - 500);
    // Past the first purchase the deck costs what its own row says.
    WaitUntil([] { return CellText(kDecks, 0, "RightButton/Label") == "1,500"; }, "the full price");
    EXPECT_FALSE(Cell(kDecks, 0).GetChildren("Icon/Sale").GetActive());

    TapIn(kDecks, 1, "RightButton");
    EXPECT_THAT(Text("DeckBuyPopup/Popup/MoneyViewLabel"), testing::HasSubstr("あと1回購入できます。"));
    Visit({"Popup/BuyButton", "DeckBuyEndPopup/Popup/CloseButton"});
    // Sold out, it moves to the end of the list with nothing to buy.
    WaitUntil([] { return Find(kDecks)->Children().size() == 5; }, "the list again");
    const SceneObject soldOut = Find(kDecks)->Children().back();
    const SceneObject plate = soldOut.GetChildren("RightButton");
    EXPECT_EQ(plate.GetComponent<SpriteWidget>()->SpriteName(), "Button4");
    EXPECT_TRUE(plate.GetChildren("Mask").GetActive());
    EXPECT_FALSE(plate.GetChildren("Label").GetActive());
    EXPECT_FALSE(soldOut.GetChildren("LeftButton").GetActive());
    ScrollTo("DeckShopCell/RightButton");
    Snap("sold-out");
    TapAt(PointOf(*plate));
    Frames(30);
    EXPECT_FALSE(Find("DeckBuyPopup"));
    EXPECT_THROW(PostAsMe("/shop/deck/conf.php", {{"item_id", 1012}, {"kind", 2}}), server::Refusal);
}

TEST_F(ShopTest, GivesTheDeckCodeWhenNoDeckSlotIsFree) {
    SignIn();
    FillDeckSlots();
    OpenShop("ShopTopUI/DeckButton");
    const std::string code = "[" + DeckMaster::Instance().GetValueFromPrimaryKey(102)->_deckCode + "]";
    TapIn(kDecks, 0, "RightButton");
    Visit({"Popup/BuyButton", "DeckBuyEndPopup/Popup/CreateButton"});
    EXPECT_THAT(Text("CommonPopup"), testing::HasSubstr(code));
    Visit({"CommonPopup/Popup/CloseButton"});

    // The server finds the slots full where the client still saw a free one.
    WithMe([](server::Player& player) { player.Set(server::kUserDeck, 15, {{"class", 0}, {"sort_id", 0}}); });
    OpenShop("ShopTopUI/DeckButton");
    WithMe([](server::Player& player) { player.Set(server::kUserDeck, 15, {{"class", 1}, {"sort_id", 115}}); });
    TapIn(kDecks, 0, "RightButton");
    Visit({"Popup/BuyButton", "DeckBuyEndPopup/Popup/CreateButton"});
    EXPECT_THAT(Text("DeckSlotEmptyPopup/Popup/Label"), testing::HasSubstr(code));
    EXPECT_EQ(UserDeck::Instance().GetDeckNumber(), SettingMax::kUserDeck - 1);
}

}  // namespace
}  // namespace veltrune
