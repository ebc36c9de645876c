#include <algorithm>

#include "data/data_manager.h"
#include "data/user/user_card.h"
#include "data/user/user_data.h"
#include "data/user/user_goods.h"
#include "engine/draw/capture.h"
#include "engine/resources/resources.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"
#include "framework/popup/common_popups.h"
#include "scenes/cards/book/poss_card_list_ui.h"
#include "scenes/cards/detail/card_detail_popup.h"
#include "scenes/cards/detail/card_view_popup.h"
#include "scenes/cards/pack/gacha_benefits_popup.h"
#include "scenes/shop/not_enough_money_popup.h"
#include "server/context.h"
#include "server/master_data.h"
#include "server/player/player.h"
#include "server/player/player_tables.h"
#include "support/frame_film.h"
#include "support/signed_in_test.h"
#include "support/test_mount.h"

namespace veltrune {
namespace {

class CardBookTest : public SignedInTest {
protected:
    void SetUp() override {
        SignedInTest::SetUp();
        HoldTheClock();
    }

    /// A Wednesday afternoon, so that neither the week's sale nor the special box's two weeks end while a test runs.
    void HoldTheClock() { Server().SetNow(DateTime(2026, 12, 30, 15, 0, 0).ToUnixTime()); }

    /// The special box's ticket, of which a veteran holds one.
    static constexpr uint32_t kSpecialTicket = 3;

    void GoHome() {
        SignIn();
        Scenes::Load("HomeScene");
        WaitScene("HomeScene");
    }

    void OpenBoxes() {
        GoHome();
        Tap("Base/Shop");
        Tap("ShopTopUI/CardBoxButton");
    }

    /// From the box's page, buys a pack with credits, whose first reply the fault takes away, and retries: the pack is
    /// opened and charged once.
    void BuyWithTheReplyLost(const server::Fault& fault, const std::string& message, const std::string& shot);

    void OpenBook() {
        GoHome();
        Tap("Base/Book");
        Tap("PossessionCardButton");
        WaitScene("CardListScene");
        Frames(20);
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
    OpenBook();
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
    uint32_t created = 0;
    do {
        Tap("CardDetailPopup/Popup/CreateButton");
        Tap("CardCreatePopup/Popup/CreateButton");
        WaitGone("CardCreatePopup");
        WaitIdle();
        ++created;
        EXPECT_EQ(CopiesOwned(), copies + created);
    } while (CanTap("CardDetailPopup/Popup/CreateButton") && created < SettingMax::kUserCardUse);
    EXPECT_LT(UserData::Instance().GetCardPoint(), ether);
    // The last copy allowed takes the button away and says why.
    EXPECT_FALSE(CanTap("CardDetailPopup/Popup/CreateButton"));
    EXPECT_EQ(Text("CardDetailPopup/Popup/Message"), "既に3枚以上所持しているため生成できません。");
    Snap("full");
    // The back shows the soul where the owned count stands: the count waits for the front.
    const auto countAlpha = [] { return Find("CardDetailPopup/Popup/Number")->GetComponent<Widget>()->Alpha(); };
    EXPECT_EQ(countAlpha(), 1);
    TapAt({0, 80});
    Frames(30);
    Snap("full-turned");
    EXPECT_EQ(countAlpha(), 0);
    TapAt({0, 80});
    Frames(30);
    EXPECT_EQ(countAlpha(), 1);

    Tap("FavoriteButton");
    WaitText("お気に入り登録しているため分解できません。");
    Tap("FavoriteButton");
    Tap("CardDetailPopup/Popup/SellButton");
    Tap("CardSellPopup/Popup/SellButton");
    WaitGone("CardSellPopup");
    EXPECT_EQ(CopiesOwned(), copies + created - 1);
    EXPECT_TRUE(CanTap("CardDetailPopup/Popup/CreateButton"));
}

TEST_F(CardBookTest, TurningPagesKeepsTheSheetThatTheSpecialCardsEffectsDrawFrom) {
    OpenBook();
    TapInBook("ListButton");
    // Unloaded with the effects of a page left, the sheet was read and decoded again whole in the frame of a later
    // page that shows one.
    const auto isSheetLoaded = [] {
        return std::ranges::any_of(CachedAssets(),
                                   [](const auto& asset) { return asset.first == "Texture Effect/Sprites"; });
    };
    const std::string first = Text("Tag");
    int pages = 0;
    do {
        TapInBook("RightButton");
        EXPECT_TRUE(isSheetLoaded()) << "after " << Text("Tag");
    } while (Text("Tag") != first && ++pages < 30);
}

TEST_F(CardBookTest, BuysPacksSweepsOneAndSkipsTheRest) {
    OpenBoxes();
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

TEST_F(CardBookTest, APackWhoseReplyWasLostIsBoughtOnceWhenRetried) {
    Options().timeout = std::chrono::seconds(2);
    OpenBoxes();
    Tap("CardBoxButton");
    WaitIdle();
    BuyWithTheReplyLost(server::Fault::LoseReply(), "通信がタイムアウトしました", "lost");
}

// The player used to be sent to the title with 「予期せぬエラー」, charged and given the cards but never shown them.
TEST_F(CardBookTest, APackWhoseReplyWasCutOffIsBoughtOnceAndShownWhenRetried) {
    OpenBoxes();
    Tap("CardBoxButton");
    WaitIdle();
    BuyWithTheReplyLost(server::Fault::Reset(), "通信に失敗しました", "reset");
    Back();
    WaitScene("HomeScene");
    WaitIdle();
    BuyWithTheReplyLost(server::Fault::CutShort(), "通信に失敗しました", "cut-short");
}

void CardBookTest::BuyWithTheReplyLost(const server::Fault& fault, const std::string& message,
                                       const std::string& shot) {
    const uint32_t copies = CopiesOwned();
    const int credits = UserData::Instance().GetGameMoneyPoint();
    Server().Inject("/gacha/conf.php", fault);
    Tap("Contents/GameMoneyBuyButton");
    Tap("Popup/BuyButton");
    WaitText(message);
    ExpectErrors("failed with return code");
    Snap(shot);
    TapText("リトライ");
    WaitScene("CardPackStageScene");
    Frames(15);
    Snap("stage");
    Tap("SkipButton");
    WaitIdle();
    Snap("results");
    EXPECT_EQ(CopiesOwned(), copies + 6);
    EXPECT_EQ(UserData::Instance().GetGameMoneyPoint(), credits - 100);
    const int64_t charged = Server().With([](server::Context& server) {
        server::Call call{server, server.db, server.Now(), Json::object()};
        return server::Player(call, DataManager::Instance().GetOwnId()).Get(server::kUserData).Int("game_money");
    });
    EXPECT_EQ(charged, credits - 100);
}

// The purchase used to end in 「予期せぬエラー」, which said nothing of the cause nor of what became of the credits.
TEST_F(CardBookTest, APackThatTheServerCannotSaveIsNeitherChargedNorGivenAndTheServerGoesOn) {
    if (const std::string why = TestMount::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    TestMount disk = TestMount::SmallDisk(DataFolder() / "Server", 64 << 20);
    // The server opened its files before the small disk was laid over its folder: it starts again on that disk.
    RestartServer();
    HoldTheClock();
    // What the server holds: the credits and the copies.
    const auto held = [this] {
        return Server().With([](server::Context& server) {
            server::Call call{server, server.db, server.Now(), Json::object()};
            const server::Player player(call, DataManager::Instance().GetOwnId());
            int64_t copies = 0;
            for (const server::Row& card : player.Rows(server::kUserCard)) copies += card.Int("num");
            return std::pair(player.Get(server::kUserData).Int("game_money"), copies);
        });
    };
    OpenBoxes();
    Tap("CardBoxButton");
    WaitIdle();
    const auto [credits, copies] = held();
    disk.Fill();
    Tap("Contents/GameMoneyBuyButton");
    Tap("Popup/BuyButton");
    WaitText("サーバーの空き容量が足りないため");
    ExpectErrors("/gacha/conf.php");
    Frames(30);
    Snap("full");
    Tap("CommonButtonPopup/Popup/CloseButton");
    WaitScene("TitleScene");
    EXPECT_EQ(held(), std::pair(credits, copies));

    disk.Empty();
    OpenBoxes();
    Tap("CardBoxButton");
    Tap("Contents/GameMoneyBuyButton");
    Tap("Popup/BuyButton");
    WaitScene("CardPackStageScene");
    EXPECT_EQ(held(), std::pair(credits - 100, copies + 6));
}

TEST_F(CardBookTest, SellsTheSurplusForThePreviewedEther) {
    OpenBook();
    // Closed, the class selector shows its tab and no strip of its frame at the edge.
    const auto frameShown = [] {
        return Find("OverlayPanel/ClassSelectBase")->GetComponent<SpriteWidget>()->IsEnabled();
    };
    EXPECT_FALSE(frameShown());
    Tap("ClassSelectButton");
    Frames(20);
    Snap("selector");
    EXPECT_TRUE(frameShown());
    Tap("ClassSelectBase/Lume");
    Frames(60);
    Tap("RightButton");
    Frames(5);
    Snap("curl");
    Frames(40);
    // The player's ether is grouped by thousands, as every other amount is.
    ASSERT_GE(UserData::Instance().GetCardPoint(), 1000);
    EXPECT_EQ(Text("CardPointFrame/Label"), Grouped(UserData::Instance().GetCardPoint()));
    TapInBook("ModeButtons/DisassemblyButton");
    Snap("surplus");
    const int ether = UserData::Instance().GetCardPoint() + std::stoi(Text("TotalPointFrame/Point"));
    TapInBook("AllSellUI/DisassemblyButton");
    WaitUntil([&] { return Text("CardPointFrame/Label") == Grouped(ether); }, "the count-up");
    WaitIdle();
    Snap("sold");
    EXPECT_EQ(UserData::Instance().GetCardPoint(), ether);
    EXPECT_FALSE(CanTap("ModeButtons/DisassemblyButton"));
}

TEST_F(CardBookTest, ABonusCardLightsABoxAndIsListedAtHome) {
    OpenBoxes();
    Server().With([](server::Context& server) {
        server.Service<server::MasterData>().Replace("gacha_benefits_schedule_master", Json::parse(R"({"defaults":
            {"gacha_id": 12, "gacha_benefits_id": 1, "began_on": "2020-01-01 00:00:00",
             "ended_on": "1970-01-01 09:00:00", "ss_name": "", "bonus_rare": 1, "reward": "2:50"}, "rows": [{}]})"));
    });
    Tap("CardBoxButton");
    Tap("ViewDetailButton");
    Frames(40);
    Snap("contents");
    Tap("WebViewFooter/CloseButton");
    WaitIdle();
    TapAt({440, 490});
    Frames(30);
    Snap("poster");
    Tap("RealHalfMoneyBuyButton");
    Tap("Popup/BuyButton");
    WaitScene("CardPackStageScene");
    Frames(145);
    TapAt({222, 584});
    WaitObject("BenefitBox1");
    Frames(60);
    TapAt({222, 584});
    Frames(30);
    Snap("enlarged");
    Tap("SkipButton");
    Tap("Icon0");
    WaitIdle();
    Tap("ProfileButton");
    Frames(10);
    Snap("viewed");
    TapAt({0, 80});
    Frames(30);
    EXPECT_FALSE(CanTap("Popup/Balloon"));
    Snap("turned");
    Back();
    WaitIdle();
    Back();
    WaitScene("HomeScene");
    WaitText("×50");
    Snap("bonuses");
    Tap("GachaBenefitsPopup/Popup/CloseButton");
    Frames(30);
    EXPECT_FALSE(Find("GachaBenefitsPopup")->At("Popup/Scroll View/Cell2").IsActiveSelf());
    Back();
    WaitGone("GachaBenefitsPopup");
}

// Seven bonuses make two pages, the second shown from its top whatever the first was scrolled to.
TEST_F(CardBookTest, BonusesComeFiveToAPage) {
    GoHome();
    WaitIdle();
    GachaBenefitsContainer bonuses;
    for (int i = 1; i <= 7; ++i) bonuses.sources.push_back(fmt::format("1:{}", i * 500));
    GachaBenefitsPopup::Create(bonuses)->Open();
    WaitText("×1,500");
    WaitIdle();
    Snap("bonuses");
    const Ref<ScrollView> list = Find("GachaBenefitsPopup/Popup/Scroll View")->GetComponent<ScrollView>();
    ScrollTo("GachaBenefitsPopup/Popup/Scroll View/Cell5");
    EXPECT_GT(list->ScrollAmount(), 0.5f);
    Tap("GachaBenefitsPopup/Popup/CloseButton");
    WaitText("×3,500");
    WaitIdle();
    EXPECT_LT(list->ScrollAmount(), 0.01f);
    EXPECT_FALSE(Find("GachaBenefitsPopup/Popup/Scroll View/Cell3"));
    Snap("bonuses-last");
    Tap("GachaBenefitsPopup/Popup/CloseButton");
    WaitGone("GachaBenefitsPopup");
}

// However far the strip was moved, the page comes back with the shown box in the middle; while closed the strip is
// hidden.
TEST_F(CardBookTest, LeavingTheBoxesCentresTheStripOnTheShownBox) {
    OpenBoxes();
    Tap("CardBoxButton");
    WaitIdle();
    const SceneObject strip = Find("Contents/BoxSelect/BoxList");
    Tap("ArrowR/Arrow");
    WaitUntil([&] { return strip.GetLocalPosition().x < -100; }, "the strip to move");
    Tap("CardShopUI/BackButton");
    WaitUntil([&] { return !strip.GetActive(); }, "the strip to hide");
    EXPECT_EQ(strip.GetLocalPosition().x, 0);
    Tap("CardBoxButton");
    WaitUntil([&] { return strip.GetActive(); }, "the strip again");
    WaitIdle();
    Snap("boxes-again");
}

TEST_F(CardBookTest, OpensASpecialBoxWithATicket) {
    OpenBoxes();
    const uint32_t copies = CopiesOwned();
    Tap("SpCardBoxButton");
    Tap("ViewPercentageButton");
    WaitText("50.0%");
    WaitIdle();
    Snap("special-rates");
    Back();
    Tap("TicketOpenButton");
    Tap("Popup/BuyButton");
    WaitScene("CardPackStageScene");
    Frames(145);
    Snap("special-closed");
    TapAt({0, 150});
    Frames(90);
    Snap("special");
    TapText("完了");
    WaitScene("HomeScene");
    WaitText("SPカードボックス購入");
    EXPECT_EQ(CopiesOwned(), copies + 1);

    // That was the only ticket: it is gone, and a touch on the greyed button says that there is none.
    EXPECT_FALSE(UserItem::Instance().ContainsFromPrimaryKey(kSpecialTicket));
    WaitIdle();
    Snap("no-ticket");
    EXPECT_TRUE(Find("Contents/TicketOpenButton/BlackMaskSprite")->IsActiveSelf());
    Tap("Contents/TicketOpenButton");
    WaitObject("NotEnoughMoneyPopup");
    WaitIdle();
    Snap("no-ticket-notice");
    EXPECT_EQ(Text("NotEnoughMoneyPopup/Popup/Label1"), "このカードパックのチケットがありません。");
    EXPECT_FALSE(Find("CardBoxBuyPopup"));
}

TEST_F(CardBookTest, PaysDiamondsAtHalfPriceUntilTheCampaignsLimit) {
    OpenBoxes();
    Tap("CardBoxButton");
    const int diamonds = UserData::Instance().GetRealMoneyPoint();
    const auto buyAtHalfPrice = [this](int plus) {
        Tap("Contents/RealHalfMoneyBuyButton");
        WaitObject("CardBoxBuyPopup");
        for (int i = 0; i < plus; ++i) Tap("Popup/PlusButton");
        WaitIdle();
        Snap("half-price");
        return Text("Popup/BuyNumber/Value");
    };
    const auto openAndLeave = [this] {
        WaitScene("CardPackStageScene");
        Frames(145);
        Tap("SkipButton");
        WaitIdle();
        Back();
        WaitScene("HomeScene");
        WaitIdle();
    };
    EXPECT_EQ(buyAtHalfPrice(1), "2");
    Tap("Popup/BuyButton");
    openAndLeave();
    EXPECT_EQ(UserData::Instance().GetRealMoneyPoint(), diamonds - 100);

    // One purchase may take the whole limit, but only one box of it is left: the server refuses and nothing is paid.
    buyAtHalfPrice(0);
    Tap("Popup/MaxButton");
    EXPECT_EQ(Text("Popup/BuyNumber/Value"), "3");
    Tap("Popup/BuyButton");
    WaitText("販売期間が終了しているため\n購入することができません。");
    Snap("limit-over");
    WaitGone("CardBoxBuyPopup");
    TapText("閉じる");
    WaitScene("HomeScene");
    WaitIdle();
    EXPECT_EQ(UserData::Instance().GetRealMoneyPoint(), diamonds - 100);

    Tap("Base/Shop");
    Tap("ShopTopUI/CardBoxButton");
    Tap("CardBoxButton");
    buyAtHalfPrice(0);
    Tap("Popup/BuyButton");
    openAndLeave();
    EXPECT_EQ(UserData::Instance().GetRealMoneyPoint(), diamonds - 150);
    // The campaign is used up: the box is back at its full price in diamonds.
    Snap("full-price");
    EXPECT_FALSE(CanTap("Contents/RealHalfMoneyBuyButton"));
    Tap("Contents/RealMoneyBuyButton");
    Tap("Popup/BuyButton");
    openAndLeave();
    EXPECT_EQ(UserData::Instance().GetRealMoneyPoint(), diamonds - 250);
}

TEST_F(CardBookTest, ButtonsTooDearAreGreyedAndSayWhatIsShortWhenTouched) {
    SignIn();
    Server().With([](server::Context& context) {
        server::Call call{context, context.db, context.Now(), Json::object()};
        server::Player(call, DataManager::Instance().GetOwnId())
            .Set(server::kUserData, {}, {{"real_money_point", 1}, {"game_money", 1}});
    });
    DataManager::Instance().RegistConfRequest();
    ASSERT_TRUE(FinishRequests());
    ASSERT_EQ(UserData::Instance().GetRealMoneyPoint(), 1);
    Scenes::Load("HomeScene");
    WaitScene("HomeScene");
    Tap("Base/Shop");
    Tap("ShopTopUI/CardBoxButton");
    Tap("CardBoxButton");
    WaitIdle();
    Snap("too-dear");
    // The box is on offer at one of its two diamond prices: half while its campaign lasts, else full.
    int shown = 0;
    for (const auto& [button, words] : {std::pair{"Contents/RealHalfMoneyBuyButton", "ダイヤが足りません。"},
                                        {"Contents/RealMoneyBuyButton", "ダイヤが足りません。"},
                                        {"Contents/GameMoneyBuyButton", "クレジットが足りません。"}}) {
        const Ref<Object> shownButton = Find(button);
        if (!shownButton || !shownButton->IsActiveInHierarchy()) continue;
        ++shown;
        EXPECT_TRUE(Find(std::string(button) + "/BlackMaskSprite")) << button;
        Tap(button);
        WaitObject("NotEnoughMoneyPopup");
        WaitIdle();
        Snap("too-dear-notice");
        EXPECT_EQ(Text("NotEnoughMoneyPopup/Popup/Label1"), words);
        EXPECT_FALSE(Find("CardBoxBuyPopup")) << button;
        Back();
        WaitGone("NotEnoughMoneyPopup");
    }
    EXPECT_EQ(shown, 2);
}

TEST_F(CardBookTest, ACardOnOfferTurnsOverAndShowsItsEvolvedForm) {
    GoHome();
    const auto evolves = CardMaster::Instance().FindFirst([](const CardMasterValue& card) {
        if (!card.IsCharacter()) return false;
        const uint32_t support =
            card.GetCharacterData()->GetSupportIdFromTrigger(false, CharacterTrigger::kEvolution, CardCategory::kNone);
        return SupportMaster::Instance().TryGetValue(support) != nullptr;
    });
    ASSERT_TRUE(evolves);
    const auto view = CardViewPopup::Create(evolves->_cardId);
    view->Open();
    WaitIdle();
    Snap("card-view");
    TapAt({0, 80});
    Frames(30);
    Tap("Popup/Status/Evolution");
    Frames(30);
    Snap("card-view-evolved");
    // Closing while the effect plays stops it.
    Tap("Popup/Status/Evolution");
    Back();
    WaitGone("CardViewPopup");
}

TEST_F(CardBookTest, TenCopiesAreCountedBesideTheCardNotOnItsPicture) {
    GoHome();
    // The count stands on the card's top right corner: a second digit goes out beside the card.
    const auto leftEnd = [this](int copies) {
        UserCard::Instance().SetValue({{"1",
                                        {{"own_id", "1"},
                                         {"card_id", "11003"},
                                         {"num", std::to_string(copies)},
                                         {"favorite", "0"},
                                         {"last_insert_date", "2026-01-01 00:00:00"}}}});
        CardDetailPopup::Create(11003, true, true, true, true, true);
        WaitIdle();
        Snap(fmt::format("count-{}", copies));
        // The glyphs that are drawn, not the badge's fixed frame, which is wider than one digit's.
        float left = 0;
        for (const char* glyph : {"Cross", "Num2", "Num1"}) {
            // A glyph that is hidden is not found.
            const Ref<Object> part = Find(fmt::format("CardDetailPopup/Popup/Number/{}", glyph));
            const std::optional<Rect> drawn = part ? WidgetBounds(*part, *Find("CardDetailPopup/Popup")) : std::nullopt;
            if (drawn && (left == 0 || drawn->x < left)) left = drawn->x;
        }
        Back();
        WaitGone("CardDetailPopup");
        return left;
    };
    const float one = leftEnd(2);
    EXPECT_GT(one, 0);
    EXPECT_FLOAT_EQ(leftEnd(10), one);
}

TEST(CardRefusalTest, SaysOnlyWhatMatters) {
    using Reason = CardMasterValue;
    EXPECT_EQ(CardDetailPopup::RefusalMessage(Reason::kPointNotEnough, Reason::kUnowned), "");
    EXPECT_EQ(CardDetailPopup::RefusalMessage(Reason::kSp | Reason::kUpLimit, 0), "SPカードは生成できません。");
    EXPECT_EQ(CardDetailPopup::RefusalMessage(Reason::kSp | Reason::kPrize, Reason::kFavorite),
              "SPカードは生成できません。\nプライズカードのため生成/分解できません。");
}

template <class Popup>
Ref<Object> ShownPopup() {
    const Ref<Popup> popup = Object::FindComponentInScene<Popup>();
    return popup ? Ref<Object>(popup->GetObject()) : nullptr;
}

// What opens over the card shop stands in front of its pack poster: the poster shows through no part of it.
TEST_F(CardBookTest, PopupsOverTheCardShopStandInFrontOfItsPoster) {
    OpenBoxes();
    Tap("CardBoxButton");
    WaitIdle();
    const Ref<Object> poster = Find("Contents/CardBoxImage/Poster");
    // How many pixels of the area the poster changes, as the screen is now.
    const auto posterIn = [&](Rect area) {
        const Image seen = TakeScreenshot();
        const Vec3 place = poster->LocalPosition();
        poster->SetLocalPosition(place + Vec3(5000, 0, 0));
        const Image without = TakeScreenshot();
        poster->SetLocalPosition(place);
        return DifferingPixels(seen, without, area);
    };
    const struct {
        const char* name;
        std::function<void()> open;
        Ref<Object> (*find)();
        const char* close;
    } popups[] = {
        {"message", [] { CommonPopup::Create("販売期間が終了しているため\n購入することができません。")->Open(); },
         ShownPopup<CommonPopup>, "CommonPopup/Popup/CloseButton"},
        {"message with a button", [] { CommonButtonPopup::Create("通信に失敗しました", "再試行")->Open(); },
         ShownPopup<CommonButtonPopup>, "CommonButtonPopupSmall/Popup/CloseButton"},
        {"diamonds short", [] { NotEnoughMoneyPopup::Create(NotEnoughMoneyPopup::Kind::kDefault); },
         ShownPopup<NotEnoughMoneyPopup>, "NotEnoughMoneyPopup/Popup/CancelButton"},
        {"box contents", [this] { Tap("ViewDetailButton"); }, ShownPopup<CommonWebView>, "WebViewFooter/CloseButton"},
    };
    const Object& ui = UiRoot::Current()->GetObject();
    for (const auto& [name, open, find, close] : popups) {
        open();
        WaitIdle();
        Frames(20);
        Snap(name);
        const Ref<Object> popup = find();
        ASSERT_TRUE(popup) << name;
        std::optional<Rect> frame = WidgetBounds(*popup->Find("Popup"), ui);
        ASSERT_TRUE(frame) << name;
        // Inside its rim, whose corners are cut off.
        frame = Rect{frame->x + 60, frame->y + 60, frame->width - 120, frame->height - 120};
        EXPECT_EQ(posterIn(*frame), 0) << name;
        Tap(close);
        WaitIdle();
        Frames(20);
        // Where the popup stood the poster is seen, or the test would prove nothing.
        EXPECT_GT(posterIn(*frame), 1000) << name;
    }
}

}  // namespace
}  // namespace veltrune
