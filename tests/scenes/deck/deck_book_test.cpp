/*
 * Plays through the deck book as a player does: sorting, deleting, renaming, copying, sharing by
 * code, and dressing decks with sleeves and mats. The fixture signs in, opens the book at a chosen
 * page and taps by object path, then the tests compare the screen, the client's UserDeck and the
 * server's rows. Some tests inject faults or write to the player's rows directly, and a client
 * that is already running sees such rows only after it has read its data again. The table test
 * needs neither server nor scene: it fills UserCard itself and calls the row builder.
 */
#include <gmock/gmock.h>

#include "data/data_manager.h"
#include "data/master/card_master.h"
#include "data/master/deck_master.h"
#include "data/user/user_card.h"
#include "data/user/user_deck.h"
#include "engine/platform/device.h"
#include "engine/scene/scenes.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/label.h"
#include "engine/ui/widget.h"
#include "scenes/deck/book/deck_card_list_scene_manager.h"
#include "scenes/deck/book/deck_main_deck_card_table.h"
#include "scenes/deck/deck_main_scene_manager.h"
#include "server/player/player.h"
#include "server/player/player_tables.h"
#include "server/player/rewards.h"
#include "support/matchers.h"
#include "support/signed_in_test.h"

namespace veltrune {
namespace {

using BookKind = DeckMainSceneManager::BookKind;
using Sheet = std::tuple<uint32_t, int, int>;

// In the table test the player owns one copy of this card and five of the next, so one falls short
// of the deck and the other exceeds it.
constexpr uint32_t kCard = 11003;
constexpr uint32_t kOther = 11004;

// Holds the ways into the book and the two views of the data: DeckOrder reads what the client
// believes, WithMe reaches what the server stores.
class DeckBookTest : public SignedInTest {
protected:
    // For tests that need nothing prepared between signing in and opening the book. The others
    // call SignIn themselves, change the server's data and then go on with one of the two helpers
    // below.
    void OpenBook(BookKind kind = BookKind::kTop, uint32_t deckUid = 0) {
        SignIn();
        OpenBookSignedIn(kind, deckUid);
    }

    // The top page is reached by the buttons from home, as a player gets there, and deckUid is
    // then unused. Other pages are entered directly by replacing the scene. Both ways end with the
    // same waits, so that the first tap of a test does not meet a page that is still sliding in.
    void OpenBookSignedIn(BookKind kind = BookKind::kTop, uint32_t deckUid = 0) {
        Scenes::Load("HomeScene");
        WaitScene("HomeScene");
        if (kind == BookKind::kTop) {
            Go("Base/Book");
            Go("DeckEditButton");
        } else {
            DeckMainSceneManager::ReplaceScene(kind, deckUid);
        }
        WaitScene("DeckMainScene");
        WaitIdle();
        Frames(20);
    }

    /// Starts again, so that the client reads what the server was given, and opens the book.
    void ReopenBook() {
        Start("");
        // The user's data is requested first, then the home master data, and each must have
        // arrived before the next step, because the scene loaded at the end reads both.
        DataManager::Instance().RegistConfRequest();
        ASSERT_TRUE(FinishRequests());
        MasterSets::RequestHome();
        ASSERT_TRUE(FinishRequests());
        UIRootManager::Create();
        OpenBookSignedIn();
    }

    /// Taps and lets the page's slides end.
    void Go(std::string_view path) {
        // WaitIdle alone does not cover the slides, hence the extra frames. Where a test must act
        // while something is still under way, it uses Tap or Press instead of this.
        Tap(path);
        WaitIdle();
        Frames(20);
    }

    // The uids in the order in which the client lists the created decks, so index 0 is the deck
    // that DeckMainDeckSelectTableCell0 shows when the list is opened.
    static std::vector<uint32_t> DeckOrder() {
        std::vector<uint32_t> order;
        for (const auto& deck : UserDeck::Instance().GetCreatedList(true)) order.push_back(deck->_uId);
        return order;
    }

    // Runs the callback on the server's own record of the signed-in player. The call and the
    // player live on the stack of the inner lambda, so the callback must not keep a reference to
    // them. What it writes is unknown to the client until that reads its data again, as ReopenBook
    // makes it do.
    template <class Use>
    void WithMe(Use use) {
        Server().With([&](server::Context& context) {
            server::Call call{context, context.db, context.Now(), Json::object()};
            server::Player player(call, DataManager::Instance().GetOwnId());
            use(player);
        });
    }
};

TEST(DeckCardTableTest, SetsApartTheCopiesThatThePlayerLacks) {
    const auto owned = [](uint32_t cardId, int num) {
        return Json{{"own_id", "1"},
                    {"card_id", std::to_string(cardId)},
                    {"num", std::to_string(num)},
                    {"favorite", "0"},
                    {"last_insert_date", "2026-01-01 00:00:00"}};
    };
    // SetValue supplies the whole collection here, so the result does not depend on a signed-in
    // player. Card 90001 is left out on purpose, to be a card of which the deck needs one and the
    // player has none.
    UserCard::Instance().SetValue({{"1", owned(kCard, 1)}, {"2", owned(kOther, 5)}});
    const std::vector<uint32_t> deck{kCard, 0, kOther, kCard, 90001, kCard, kOther};
    const auto rows = [](const std::vector<uint32_t>& list, bool check) {
        std::vector<Sheet> sheets;
        // Each sheet is kept as id, copies needed and copies had, in the order in which MakeRows
        // returns them, since ElementsAre compares the order too.
        for (const auto& [id, sheet] : DeckMainDeckCardTable::MakeRows(list, check))
            sheets.emplace_back(id, sheet._need, sheet._have);
        return sheets;
    };
    // The deck holds three of kCard and the player one, so that card gives two rows: 1 needed and
    // had, then 2 needed and none had. Two of kOther are covered by the five owned, and the had
    // count stops at the 2 needed. Zeros are empty places and give no row.
    EXPECT_THAT(rows(deck, true),
                testing::ElementsAre(Sheet{kCard, 1, 1}, Sheet{kCard, 2, 0}, Sheet{kOther, 2, 2}, Sheet{90001, 1, 0}));
    // Without the check, ownership is ignored: each card has one row whose two counts are equal,
    // even 90001, which the player lacks.
    EXPECT_THAT(rows(deck, false), testing::ElementsAre(Sheet{kCard, 3, 3}, Sheet{kOther, 2, 2}, Sheet{90001, 1, 1}));
    EXPECT_THAT(rows({0, 0}, true), testing::IsEmpty());
}

TEST_F(DeckBookTest, ReordersDeletesAndWalksHomeByTheBackKeyAlone) {
    OpenBook();
    Snap("deck-book");
    const std::vector<uint32_t> before = DeckOrder();
    // Two decks are needed for the swap, and one is deleted later while the rest of the test still
    // renames a deck and lists it.
    ASSERT_GE(before.size(), 3u);
    EXPECT_EQ(Text("DeckNumBase/DeckNum"), fmt::format("{}/15", before.size()));

    Go("SortButton");
    // The first cell cannot go up nor the last one down, so those arrows must not take touches.
    EXPECT_FALSE(CanTap("DeckMainDeckSelectTableCell0/upButton"));
    EXPECT_FALSE(CanTap(fmt::format("DeckMainDeckSelectTableCell{}/downButton", before.size() - 1)));
    Snap("sorting");
    // The arrows stand beside a cell, clear of its edge and of the status mark on its corner.
    const Object& cell = *Find("DeckMainDeckSelectTableCell1");
    // Both rectangles are measured in the cell's own coordinates, as the arrows are below. The
    // smaller x counts, because the status mark may reach out further left than the cell.
    const float cellLeft = std::min(cell.GetComponent<Widget>()->LocalRect().x,
                                    WidgetBounds(*Find("DeckMainDeckSelectTableCell1/StatusIcon"), cell)->x);
    for (const char* arrow : {"upButton", "downButton"}) {
        const std::optional<Rect> drawn =
            WidgetBounds(*Find(fmt::format("DeckMainDeckSelectTableCell1/{}", arrow)), cell);
        ASSERT_TRUE(drawn) << arrow;
        // At least 4 units must lie between an arrow's right edge and the leftmost part of the
        // cell.
        EXPECT_LE(drawn->Right() + 4, cellLeft) << arrow;
    }
    Go("DeckMainDeckSelectTableCell0/downButton");
    Go("SaveButton");
    ASSERT_TRUE(FinishRequests());
    std::vector<uint32_t> swapped = before;
    std::swap(swapped[0], swapped[1]);
    EXPECT_EQ(DeckOrder(), swapped);

    // The back key in sort mode saves, too. The cells keep their names as they move.
    Go("SortButton");
    // Cell0 is the deck that was moved down a moment ago and now stands second, so its up arrow
    // brings back the original order.
    Go("DeckMainDeckSelectTableCell0/upButton");
    Back();
    ASSERT_TRUE(FinishRequests());
    EXPECT_EQ(DeckOrder(), before);

    // Delete the deck that is listed first; a second tap on the consent sends nothing more.
    const uint32_t doomed = before[0];
    const std::string name = UserDeck::Instance().GetValueFromPrimaryKey(doomed)->_name;
    Frames(20);
    Go("DeckMainDeckSelectTableCell0");
    Snap("deck-menu");
    Go("FrontPanel/Buttons/DeleteButton");
    EXPECT_EQ(Text("DeckDeletePopup/Popup/Status"), "作成済み");
    // Recording starts just before the deletion, so that the counts further down take in the two
    // consent taps and the tap on the code button.
    Server().RecordRequests();
    // The taps follow each other at once, and the second, as the popup closes, sends nothing more.
    const Vec2 issueButton = PointOf(*Find("DeckNameBase/IssueButton"));
    // Both points are measured while their buttons can be found. The taps then go by position,
    // because by the time they land the popup may be closing or the page leaving, and a lookup by
    // path could fail.
    const Vec2 consent = PointOf(*Find("DeckDeletePopup/Popup/ConsentButton"));
    for (int i = 0; i < 2; ++i) {
        // Pressed and released directly, without the waits of Go, so that the second tap comes
        // before the first one's request has been answered.
        Press(consent);
        Release();
    }
    // The message that the deck is gone covers the menu from the frame that opens it.
    WaitUntilInRealTime(
        [doomed] {
            // A deleted deck stays in UserDeck as an empty entry under its uid, so the test asks
            // for IsEmpty and not for a missing entry.
            return UserDeck::Instance().GetValueFromPrimaryKey(doomed)->IsEmpty() && Find("DeckDeleteEndPopup");
        },
        "the deletion");
    EXPECT_FALSE(CanTap("DeckNameBase/IssueButton"));
    WaitIdle();
    EXPECT_EQ(Text("DeckDeleteEndPopup/Popup/DeckName"), name);
    // The deleted deck's menu takes touches until its page has closed, and its code button must then do nothing.
    Tap("DeckDeleteEndPopup/Popup/ConsentButton");
    // Waits for the short span in which the message is gone but the deleted deck's menu still
    // takes touches. Waiting until idle would let the page close first, and the tap would prove
    // nothing.
    WaitUntilInRealTime([] { return !Find("DeckDeleteEndPopup") && CanTap("DeckNameBase/IssueButton"); },
                        "the message to close");
    TapAt(issueButton);
    WaitIdle();
    // Two consent taps make one delete request, and the tap on the code button of the deleted deck
    // makes none.
    EXPECT_EQ(std::ranges::count(Server().Requests(), "/deck/delete.php", &server::RequestRecord::path), 1);
    EXPECT_EQ(std::ranges::count(Server().Requests(), "/deck/create_code.php", &server::RequestRecord::path), 0);
    EXPECT_TRUE(UserDeck::Instance().GetValueFromPrimaryKey(doomed)->IsEmpty());
    // The 15 slots remain after the deletion; only the number of created decks in the label goes
    // down.
    EXPECT_EQ(UserDeck::Instance().GetValueToList().size(), 15u);
    EXPECT_EQ(Text("DeckNumBase/DeckNum"), fmt::format("{}/15", before.size() - 1));

    // Renaming: an unusable word is refused and asked again, a good name shows at once.
    Go("DeckMainDeckSelectTableCell0");
    // With the first deck deleted, the one behind it has moved up, so the uid is read again
    // instead of being taken from the old order.
    const uint32_t renamed = DeckOrder().at(0);
    Go("DeckNameBase/DeckNameInputButton");
    Fill("DeckNameInputPopup/Popup/DeckNameBase/InputLabel", "ばか");
    Go("DeckNameInputPopup/Popup/ConsentButton");
    WaitText("使用できない文字列が\n含まれています。");
    Go("CommonPopup/Popup/CloseButton");
    Fill("DeckNameInputPopup/Popup/DeckNameBase/InputLabel", "炎の軍勢");
    Go("DeckNameInputPopup/Popup/ConsentButton");
    Go("DeckNameInputEndPopup/Popup/ConsentButton");
    EXPECT_EQ(Text("DeckNameBase/DeckName"), "炎の軍勢");
    EXPECT_EQ(UserDeck::Instance().GetValueFromPrimaryKey(renamed)->_name, "炎の軍勢");
    Go("FrontPanel/ReturnButton");
    EXPECT_EQ(Text("DeckMainDeckSelectTableCell0/DeckName"), "炎の軍勢");

    // A page, then the creation menu, then home, each by the back key.
    Go("DeckMainDeckSelectTableCell0");
    Back();
    WaitUntil([] { return CanTap("SortButton"); }, "the deck list");
    // An empty slot leads to the creation menu.
    const std::string empty = fmt::format("DeckMainDeckSelectTableCell{}", before.size() - 1);
    // One deck is gone, so the created ones fill cells 0 to size - 2 and cell size - 1 is the
    // first empty slot. With 5 decks at the start, 4 remain in cells 0 to 3 and cell 4 is empty.
    // It may lie below the visible part of the list, so it is scrolled to before the tap.
    ScrollTo(empty);
    Go(empty);
    EXPECT_TRUE(CanTap("CodeInputButton"));
    Back();
    WaitUntil([] { return CanTap("SortButton"); }, "the deck list");
    Back();
    WaitScene("HomeScene");
}

TEST_F(DeckBookTest, CopiesADeckMakesOneFromATemplateAndOneFromACode) {
    OpenBook(BookKind::kCreateNewDeckMenu, 0);
    const uint32_t decks = UserDeck::Instance().GetDeckNumber();
    const uint32_t source = DeckOrder().at(0);
    Go("CopyButton");
    WaitScene("DeckCopyScene");
    Frames(20);
    Snap("copy");
    Go("DeckMainDeckSelectTableCell0");
    Go("DeckCopyCheckPopup/Popup/CheckButton");
    Snap("card-list");
    EXPECT_EQ(Text("DeckCardListPopup/Popup/DeckNum/Label"), "30/30");
    Go("DeckCardListPopup/Popup/CloseButton");
    Server().RecordRequests();
    Tap("DeckCopyCheckPopup/Popup/ConsentButton");
    // Neither a second consent nor the cancel button may act while the copy is asked for.
    TapAt({260, -416});
    // Given as positions because the popup may already be closing, which would make a lookup by
    // path fail.
    TapAt({-260, -416});
    WaitScene("EditDeckScene");
    EXPECT_EQ(std::ranges::count(Server().Requests(), "/deck/create.php", &server::RequestRecord::path), 1);
    EXPECT_EQ(UserDeck::Instance().GetDeckNumber(), decks + 1);
    // A new deck is listed last, so the copy is found at the back of the created list. The same
    // holds for the template and the code below.
    const auto copy = UserDeck::Instance().GetCreatedList(true).back();
    EXPECT_EQ(copy->GetCardIds(), UserDeck::Instance().GetValueFromPrimaryKey(source)->GetCardIds());

    DeckMainSceneManager::ReplaceScene(BookKind::kCreateNewDeckMenu, 0);
    WaitScene("DeckMainScene");
    Frames(20);
    Go("AutoCreateButton");
    WaitScene("CreateNewDeckScene");
    Frames(20);
    Go("RudButton");
    Snap("template-class");
    Go("DecisionButton");
    WaitScene("AutoCreateDeckScene");
    Frames(20);
    Snap("templates");
    Go("DeckMainDeckSelectTableCell1");
    Go("AutoCreateDeckCheckPopup/Popup/CheckButton");
    Go("DeckCardListPopup/Popup/CloseButton");
    Go("AutoCreateDeckCheckPopup/Popup/ConsentButton");
    WaitScene("EditDeckScene");
    const auto made = UserDeck::Instance().GetCreatedList(true).back();
    EXPECT_EQ(made->GetDeckClass(), CardClass::kRud);
    EXPECT_EQ(made->_name, "からくり輪舞");
    // A deck's id list has zeros for its empty places, so only the other ids are counted against
    // the length of template 202's list.
    EXPECT_EQ(std::ranges::count_if(made->GetCardIds(), [](uint32_t id) { return id != 0; }),
              std::ssize(DeckMaster::Instance().GetValueFromPrimaryKey(202)->GetCardIdList()));

    // A code shared from the first deck makes a third; tapping beside the report leads on to the editor as well.
    const std::string code = TextAt(
        Server().Post("/deck/create_code.php", {{"uuid", DataManager::Instance().GetUUID()}, {"deck_no", source}}),
        "code");
    DeckMainSceneManager::ReplaceScene(BookKind::kCreateNewDeckMenu, 0);
    WaitScene("DeckMainScene");
    Frames(20);
    Go("CodeInputButton");
    Fill("DeckCodeInputPopup/Popup/CodeBase/Label", code);
    Go("DeckCodeInputPopup/Popup/ConsentButton");
    Snap("code-made");
    TapAt({0, 850});
    WaitScene("EditDeckScene");
    // One deck each from the copy, the template and the code.
    EXPECT_EQ(UserDeck::Instance().GetDeckNumber(), decks + 3);
    EXPECT_EQ(UserDeck::Instance().GetCreatedList(true).back()->GetCardIds(),
              UserDeck::Instance().GetValueFromPrimaryKey(source)->GetCardIds());
}

// With every slot taken the button was grey and a tap on it did nothing.
TEST_F(DeckBookTest, ANewDeckWithEverySlotTakenSaysWhyThereIsNone) {
    SignIn();
    const uint32_t source = DeckOrder().at(0);
    // The decks are posted straight to the server, so the client's own number does not move during
    // the loop. It gives only the starting value: with 4 decks and 15 slots, 11 requests are sent.
    for (uint32_t decks = UserDeck::Instance().GetDeckNumber(); decks < SettingMax::kUserDeck; ++decks) {
        Server().Post("/deck/create.php", {{"uuid", DataManager::Instance().GetUUID()}, {"deck_no", source}});
    }
    // Signing in again makes the client read the decks that were added behind its back; the check
    // after it confirms that no slot is left.
    SignIn();
    ASSERT_EQ(UserDeck::Instance().GetDeckNumber(), SettingMax::kUserDeck);
    OpenBookSignedIn();
    Go("CreateNewDeckButton");
    WaitText("デッキの空き枠がありません。");
    EXPECT_THAT(*Find("CommonPopup/Popup/Label")->GetComponent<Label>(), IsBrokenAsWritten());
    Snap("every-deck-slot-taken");
    Go("CommonPopup/Popup/CloseButton");
    WaitGone("CommonPopup");
    EXPECT_TRUE(CanTap("DeckMainDeckSelectTableCell0"));
    EXPECT_EQ(UserDeck::Instance().GetDeckNumber(), SettingMax::kUserDeck);
}

TEST_F(DeckBookTest, ATimedOutOrRefusedRequestLosesAndDoublesNothing) {
    // Shortens the wait for the stalled reply below. It is set before the book is opened, so it
    // holds for the whole session.
    Options().timeout = std::chrono::seconds(2);
    OpenBook();
    const std::vector<uint32_t> before = DeckOrder();

    // A delete that times out and is sent again deletes one deck.
    Go("DeckMainDeckSelectTableCell0");
    Go("FrontPanel/Buttons/DeleteButton");
    // The fault must be in place before the consent is tapped, as that tap sends the request.
    Server().Inject("/deck/delete.php", server::Fault::Stall());
    Tap("DeckDeletePopup/Popup/ConsentButton");
    WaitText("タイムアウト");
    ExpectErrors("");
    Go("Popup/AddButton");
    Go("DeckDeleteEndPopup/Popup/ConsentButton");
    // Only the first deck is missing. Had the repeated request deleted a second one, the list
    // would be shorter still.
    EXPECT_EQ(DeckOrder(), std::vector(before.begin() + 1, before.end()));

    // A refused sort changes nothing, here or on the server, and leads to the title.
    Go("SortButton");
    Go("DeckMainDeckSelectTableCell0/downButton");
    Server().Inject("/deck/sort_conf.php", server::Fault::Code(ServerReturnCode::kConnectError));
    Go("SaveButton");
    WaitText("予期せぬエラーが発生しました。");
    ExpectErrors("failed with return code");
    // The arrow had already moved the cell on the screen, but UserDeck must keep the order from
    // before the refused save.
    EXPECT_EQ(DeckOrder(), std::vector(before.begin() + 1, before.end()));
    Tap("Popup/CloseButton");
    WaitScene("TitleScene");
    std::vector<uint32_t> stored;
    WithMe([&](server::Player& player) {
        std::vector<std::pair<int64_t, uint32_t>> places;
        for (const server::Row& deck : player.Rows(server::kUserDeck)) {
            // Rows of class 0 are slots without a deck and are left out, as the client's created
            // list leaves them out.
            if (deck.Int("class") != 0) places.emplace_back(deck.Int("sort_id"), deck.Int("u_id"));
        }
        // Pairs compare by sort_id first, which gives the order of the list; u_id decides only
        // between equal places.
        std::ranges::sort(places);
        for (const auto& [sortId, deckNo] : places) stored.push_back(deckNo);
    });
    EXPECT_EQ(stored, std::vector(before.begin() + 1, before.end()));
}

TEST_F(DeckBookTest, IssuesACodeAndRefusesAnUnknownOne) {
    OpenBook(BookKind::kDeckMenu, 1);
    // The book opens on a deck's menu, where the list's back button takes no touches. It does
    // again after ReturnButton below.
    EXPECT_FALSE(CanTap("BackButton"));
    Go("DeckNameBase/IssueButton");
    const std::string code = Text("DeckCodePopup/Popup/CodeBase/Label");
    ASSERT_FALSE(code.empty());
    Snap("code");
    Go("DeckCodePopup/Popup/CopyButton");
    EXPECT_EQ(Device::Clipboard(), code);
    EXPECT_THAT(Text("DeckCodeCopiedPopup/Popup/Label"), testing::HasSubstr(code));
    Go("DeckCodeCopiedPopup/Popup/CloseButton");
    Go("DeckCodePopup/Popup/CloseButton");

    Go("FrontPanel/ReturnButton");
    EXPECT_TRUE(CanTap("BackButton"));
    Go("CreateNewDeckButton");
    Snap("create-menu");
    Go("CodeInputButton");
    Server().RecordRequests();
    Go("DeckCodeInputPopup/Popup/ConsentButton");
    // Consent with nothing typed must not reach the server. Recording starts just before it, so
    // the single request counted at the end is the one for the unknown code.
    EXPECT_TRUE(Server().Requests().empty());
    Fill("DeckCodeInputPopup/Popup/CodeBase/Label", "nosuchcode");
    Go("DeckCodeInputPopup/Popup/ConsentButton");
    Snap("bad-code");
    Go("DeckCodeEmptyPopup/Popup/ConsentButton");
    EXPECT_EQ(Server().Requests().size(), 1u);
    EXPECT_TRUE(CanTap("CodeInputButton"));

    // The full-screen list of a deck's cards has no way back but its actions.
    DeckCardListSceneManager::ReplaceScene(1);
    WaitScene("DeckCardListScene");
    Frames(20);
    Snap("card-list-scene");
    EXPECT_EQ(Text("BG/Title/Label"), UserDeck::Instance().GetValueFromPrimaryKey(1)->_name);
    Go("DeckCardListFrame0");
    Go("CardDetailPopup/Popup/CloseButton");
    // The back key has no effect in this scene, so after 30 frames the same scene must still be
    // current.
    Back();
    Frames(30);
    EXPECT_EQ(Scenes::CurrentName(), "DeckCardListScene");
}

TEST_F(DeckBookTest, ADeckNameWithAHiddenCharacterIsRefusedAndAskedForAgain) {
    OpenBook();
    const std::string name = UserDeck::Instance().GetValueFromPrimaryKey(DeckOrder().at(0))->_name;
    Go("DeckMainDeckSelectTableCell0");
    Go("DeckNameBase/DeckNameInputButton");
    // The joiner stays with the letter before it as it is typed.
    Fill("DeckNameInputPopup/Popup/DeckNameBase/InputLabel", "炎の\u200d軍勢");
    Go("DeckNameInputPopup/Popup/ConsentButton");
    WaitText("使用できない文字列が\n含まれています。");
    Snap("deck-name-hidden-character");
    Go("CommonPopup/Popup/CloseButton");
    WaitObject("DeckNameInputPopup/Popup/DeckNameBase/InputLabel");
    // A refused name must not reach the client's data either, so the deck still has the name it
    // had before the popup opened.
    EXPECT_EQ(UserDeck::Instance().GetValueFromPrimaryKey(DeckOrder().at(0))->_name, name);
}

TEST_F(DeckBookTest, ShowsTheSleeveAndMatSetOnADeck) {
    SignIn();
    WithMe([](server::Player& player) {
        server::RewardGrant grant(player);
        // The rewards are granted on the server because the select scenes offer what the player
        // owns. The client has already loaded its data, so the book is reopened afterwards.
        grant.Give({RewardCategory::kSleeve, 1101});
        grant.Give({RewardCategory::kMat, 1101});
    });
    ReopenBook();
    const uint32_t deckUid = DeckOrder().at(0);
    Go("DeckMainDeckSelectTableCell0");
    Go("FrontPanel/Buttons/SleeveSelectButton");
    WaitScene("SleeveSelectScene");
    ASSERT_TRUE(FinishRequests());
    Frames(30);
    // The choice is made by place: the second child of the base must be the sleeve granted above,
    // which the id check after the return confirms.
    Tap(*Find("SleeveSelectScene/SleeveBase")->Children().at(1));
    WaitIdle();
    Go("AgreeButton");
    Go("Popup/AgreeButton");
    Go("SleeveSelectEndPopup/Popup/AgreeButton");
    Go("BackButton");
    WaitScene("DeckMainScene");
    Frames(30);
    EXPECT_EQ(UserDeck::Instance().GetValueFromPrimaryKey(deckUid)->_sleeveId, 1101u);
    // The texture's name contains the sleeve's id, so this shows that the menu draws the chosen
    // sleeve and not just that the id was stored.
    EXPECT_EQ(Find("DeckInfoBase/SleeveTexture")->GetComponent<TextureWidget>()->MainTexture()->Name(),
              "Image/Sleeve/1101/UI");

    Go("FrontPanel/Buttons/MatSelectButton");
    WaitScene("MatSelectScene");
    Frames(30);
    Tap(*Find("MatSelectScene/MatBase")->Children().at(1));
    WaitIdle();
    Go("AgreeButton");
    Go("Popup/AgreeButton");
    Go("MatSelectEndPopup/Popup/AgreeButton");
    Go("BackButton");
    WaitScene("DeckMainScene");
    Frames(30);
    Go("FrontPanel/ReturnButton");
    Snap("dressed");
    // The mat is stored apart from the sleeve, under its own field of the same deck.
    EXPECT_EQ(UserDeck::Instance().GetValueFromPrimaryKey(deckUid)->_matId, 1101u);
}

// A deck holding a card that the master data lacks used to be marked usable, show 30/30 with blank rows, and deal too
// few cards in battle, without a word.
TEST_F(DeckBookTest, ADeckHoldingACardTheGameLacksIsToldAndKeptOutOfBattle) {
    constexpr uint32_t kLost = 19999;
    SignIn();
    // The two checks before the change make the result meaningful: the id must be absent from the
    // master data, and the deck must be fit for battle until the lost cards are put in.
    ASSERT_FALSE(CardMaster::Instance().TryGetValue(kLost));
    const uint32_t deckUid = DeckOrder().at(0);
    ASSERT_TRUE(UserDeck::Instance().GetValueFromPrimaryKey(deckUid)->IsUseBattle());
    WithMe([&](server::Player& player) {
        // The player is given more copies than the deck uses, so the deck cannot fail for want of
        // owned cards. What remains is that the master data does not know the card.
        player.Set(server::kUserCard, kLost, {{"num", 3}});
        player.Set(server::kUserDeck, deckUid, {{"id1", kLost}, {"id2", kLost}});
    });
    ReopenBook();

    const auto deck = UserDeck::Instance().GetValueFromPrimaryKey(deckUid);
    // Two of the 30 places now hold the lost id, which leaves 30 - 2 = 28 cards for a battle.
    EXPECT_EQ(deck->LostCardCount(), 2);
    EXPECT_EQ(deck->GetBattleCardIds().size(), 28U) << "a battle deals only the cards that it knows";
    EXPECT_FALSE(deck->IsUseBattle());
    EXPECT_EQ(Find("DeckMainDeckSelectTableCell0/StatusIcon")->GetComponent<SpriteWidget>()->SpriteName(), "Icon2");
    Go("DeckMainDeckSelectTableCell0");
    WaitText("このデッキの2枚は");
    Snap("deck-with-lost-cards");
    Go("CommonPopup/Popup/CloseButton");
    WaitGone("CommonPopup");
}

}  // namespace
}  // namespace veltrune
