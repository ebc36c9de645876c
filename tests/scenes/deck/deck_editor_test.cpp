/*
 * Plays the deck editor as a user would, with taps, drags and typed text, and checks the labels,
 * popups and list counts that result. A test goes home, opens the editor for a class and a deck
 * id, then moves cards between the pool in the lower part of the screen and the deck row above it.
 * Touches go to computed screen positions, so the pool must have settled before the next one; the
 * helpers do that waiting. Saved decks are read back from UserDeck, where the one just made is
 * found by its sort id.
 */
#include <gmock/gmock.h>

#include "data/user/user_card.h"
#include "data/user/user_deck.h"
#include "engine/ui/image_widgets.h"
#include "framework/widget/widget_utils.h"
#include "scenes/deck/edit/card_list_ui.h"
#include "scenes/deck/edit/card_ui_manager.h"
#include "scenes/deck/edit/deck_card_list_ui.h"
#include "scenes/deck/edit/deck_in.h"
#include "scenes/deck/edit/edit_deck_scene_manager.h"
#include "scenes/story/practice_scene_manager.h"
#include "server/local_server.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

using AutoStatus = EditDeckSceneManager::EditDeckAutoStatus;

// Where the lists lie on the screen, in interface units.
constexpr Vec2 kDeckArea{0, 380};
// Y grows upwards, so this point lies among the pool cards, and a deck card let go here leaves the
// deck.
constexpr Vec2 kBelowDeck{0, -300};

// Places run left to right, four to a row, then down. Place 5 is column 1 of row 1: x = -300 + 200
// = -100, y = -130 - 240 = -370.
Vec2 PoolCard(int place) { return {-300.0f + 200.0f * (place % 4), -130.0f - 240.0f * (place / 4)}; }
// The deck is a single row, and a place stands for one entry in it, however many copies the entry
// holds. Scrolling is not taken into account.
Vec2 DeckCard(int place) { return {-300.0f + 200.0f * place, 320}; }

class DeckEditorTest : public JourneyTest {
protected:
    // A deckUid of 0 starts a new deck, any other id opens that saved deck. The status picks the
    // announcement popup shown on arrival, which the caller has to close.
    void OpenEditor(CardClass deckClass, uint32_t deckUid, AutoStatus status = AutoStatus::kNone) {
        EditDeckSceneManager::ReplaceScene(deckClass, deckUid, status);
        WaitScene("EditDeckScene");
        WaitPool();
    }

    // Looked up afresh on each call, so no reference is carried over a scene change.
    static Ref<CardListUI> Pool() { return Object::FindComponentInScene<CardListUI>(); }
    static Ref<DeckCardListUI> Deck() { return Object::FindComponentInScene<DeckCardListUI>(); }

    // The null test matters just after a scene change, when the list may not be there yet.
    void WaitPool() {
        WaitIdle();
        WaitUntil([] { return Pool() && !Pool()->IsProcessing(); }, "the pool");
    }

    /// Lifts a pool card and lets it go over the deck.
    void DragIn(int place) {
        // Nothing here tells whether the card was accepted. Tests drag more copies than the rules
        // allow on purpose and then read the totals.
        Drag(PoolCard(place), kDeckArea, 10);
        Frames(12);
    }
    // Takes out one copy, not the whole entry: a deck of 40 stands at 39 afterwards.
    void DragOut(int place) {
        Drag(DeckCard(place), kBelowDeck, 10);
        Frames(12);
    }

    // The button is a path inside the filter popup. An earlier choice is not cleared here, so a
    // test that swaps one rarity for another calls ReleaseFilter first.
    void Filter(std::string_view button) {
        Tap("FilterButton");
        Tap(button);
        Tap("FilterPopup/Popup/ConsentButton");
        WaitPool();
    }
    void ReleaseFilter() {
        Tap("ReleaseButton");
        WaitPool();
    }
    // The arrow is "LeftButton" or "RightButton". The list's name goes in front because other
    // widgets could have buttons of the same name.
    void TurnPage(std::string_view arrow) {
        Tap(std::string("CardListUI/") + std::string(arrow));
        WaitPool();
    }

    /// The in-deck badges of the page in view.
    static std::vector<Ref<DeckIn>> Badges() { return Pool()->GetObject().GetComponentsInChildren<DeckIn>(); }
    static uint32_t PoolCardId(int index) { return Pool()->GetCardDataList().at(index)->_cardId; }

    // Returns the id of the filled deck with the highest sort id, or 0 if every slot is empty.
    // Empty slots must be skipped, as they have sort ids too: with 1 to 5 filled and 6 empty, the
    // answer is deck 5.
    static uint32_t NewestDeck() {
        uint32_t newest = 0;
        uint32_t sortId = 0;
        for (const auto& deck : UserDeck::Instance().GetValueToList()) {
            if (!deck->IsEmpty() && deck->_sortId > sortId) {
                sortId = deck->_sortId;
                newest = deck->_uId;
            }
        }
        return newest;
    }
};

TEST_F(DeckEditorTest, BuildsABattleDeckByHandThatOutlastsARestart) {
    GoHome();
    OpenEditor(CardClass::kSev, 0);
    EXPECT_EQ(Text("DeckNameInput/Label"), "セヴリナデッキ");
    Snap("editor-empty");

    Filter("RarityFirst/RarityButton1");
    // A card below the deck goes back to its place.
    Press(PoolCard(0));
    // Six steps of 40 lift the card from y = -130 to 110, well short of the deck row at 320, so
    // letting go must add nothing.
    for (int step = 1; step <= 6; ++step) MoveTo(PoolCard(0) + Vec2(0, 40.0f * step));
    Snap("dragging");
    Release();
    Frames(12);
    EXPECT_EQ(Deck()->GetDeckCardTotalNum(), 0u);
    // Ten different cards with three copies each make exactly 30, the size of a battle deck.
    for (int place = 0; place < 10; ++place) {
        for (int copy = 0; copy < 3; ++copy) DragIn(place);
    }
    Snap("editor-full");
    EXPECT_EQ(Deck()->GetDeckCardTotalNum(), 30u);
    EXPECT_EQ(Text("DeckInfo/NowCardNum"), "30 / 30");

    // A banned word is refused, and the entry opens again on the name it had.
    Tap("DeckInfo/DeckNameInput");
    Fill("DeckNameBase/InputLabel", "バカの軍勢");
    Tap("DeckNameInputPopup/Popup/ConsentButton");
    WaitText("使用できない文字列が\n含まれています。");
    Frames(10);
    Snap("banned");
    Tap("CommonPopup/Popup/CloseButton");
    WaitObject("DeckNameInputPopup/Popup/DeckNameBase/InputLabel");
    EXPECT_EQ(Text("DeckNameBase/InputLabel"), "セヴリナデッキ");
    // The square brackets are dropped on entry, so the label checked below reads without them.
    Fill("DeckNameBase/InputLabel", "炎の[軍勢]");
    Tap("DeckNameInputPopup/Popup/ConsentButton");
    Tap("DeckNameInputEndPopup/Popup/ConsentButton");
    EXPECT_EQ(Text("DeckInfo/DeckNameInput/Label"), "炎の軍勢");
    // With 30 cards there is no question about the count, and the save popup follows directly.
    // Smaller decks meet EditDeckNumCheckPopup first.
    Tap("SaveButton");
    Tap("EditDeckSavePopup/Popup/ConsentButton");
    WaitIdle();

    // The client is shut down and started again, and the data requested anew, so that the checks
    // below do not read what the editor left in memory.
    Quit();
    Start("");
    DataManager::Instance().RegistConfRequest();
    ASSERT_TRUE(FinishRequests());
    const auto deck = UserDeck::Instance().TryGetValue(NewestDeck());
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->_name, "炎の軍勢");
    EXPECT_EQ(deck->GetDeckClass(), CardClass::kSev);
    Scenes::Load("HomeScene");
    WaitScene("HomeScene");
    PracticeSceneManager::ReplaceScene();
    WaitScene("PracticeScene");
    // Cells count from 0 and sort ids from 1, so the deck with sort id 6 is in cell 5.
    const std::string cell = fmt::format("DeckMainDeckSelectTableCell{}", deck->_sortId - 1);
    ScrollTo(cell);
    EXPECT_EQ(Text(cell + "/DeckName"), "炎の軍勢");
    Tap(cell);
    WaitText("対戦相手クラス選択");
}

// A new deck whose name was left as the editor showed it used to be listed under the server's own name, 「デッキ6」.
TEST_F(DeckEditorTest, ANewDeckIsListedUnderTheNameTheEditorShowed) {
    GoHome();
    for (const CardClass deckClass : {CardClass::kSev, CardClass::kGesh}) {
        OpenEditor(deckClass, 0);
        // Read before saving, because the saved name has to match what the player saw in the
        // editor.
        const std::string shown = Text("DeckInfo/DeckNameInput/Label");
        DragIn(0);
        Tap("SaveButton");
        Tap("EditDeckNumCheckPopup/Popup/ConsentButton");
        Tap("EditDeckSavePopup/Popup/ConsentButton");
        WaitScene("DeckMainScene");
        WaitIdle();
        const auto deck = UserDeck::Instance().TryGetValue(NewestDeck());
        ASSERT_TRUE(deck);
        EXPECT_EQ(deck->_name, shown);
        const std::string cell = fmt::format("DeckMainDeckSelectTableCell{}", deck->_sortId - 1);
        ScrollTo(cell);
        EXPECT_EQ(Text(cell + "/DeckName"), shown);
        Snap("listed");
    }
}

TEST_F(DeckEditorTest, RefusesWhatTheRulesForbidAndKeepsBadgesAndTotalsInStep) {
    GoHome();
    OpenEditor(CardClass::kSev, 0);
    Filter("RarityFirst/RarityButton4");
    // Four different cards are needed to show that the limit of three applies to rainbow cards
    // together, not to copies of one card.
    ASSERT_GE(Pool()->GetCardDataList().size(), 4u);
    for (int place = 0; place < 4; ++place) DragIn(place);
    EXPECT_EQ(Deck()->GetDeckCardTotalNum(), 3u) << "a fourth rainbow card";
    EXPECT_EQ(Text("RainbowFrame/Label"), "3/3");
    // Four badges for three cards in the deck: the refused card is marked as full as well, since
    // no further rainbow card can go in.
    EXPECT_EQ(Badges().size(), 4u);
    for (const auto& badge : Badges()) EXPECT_TRUE(badge->IsMax());
    Snap("rainbow-limit");

    DragOut(0);
    EXPECT_EQ(Text("RainbowFrame/Label"), "2/3");
    for (const auto& badge : Badges()) EXPECT_FALSE(badge->IsMax());

    ReleaseFilter();
    Filter("RarityFirst/RarityButton1");
    for (int copy = 0; copy < 4; ++copy) DragIn(0);
    EXPECT_EQ(Deck()->GetDeckCardNum(PoolCardId(0), false), 3) << "a fourth copy";
    // Two rainbow cards are left after the drag out, and three of the four copies were taken: 2 +
    // 3 = 5.
    EXPECT_EQ(Text("DeckInfo/NowCardNum"), "5 / 30");
    EXPECT_EQ(Text("UnitNum/Label"), "5");

    // Eleven more cards with three copies each bring the total to 5 + 33 = 38. The two from the
    // next page make 40, and the one after them is refused.
    for (int place = 1; place < 12; ++place) {
        for (int copy = 0; copy < 3; ++copy) DragIn(place);
    }
    TurnPage("RightButton");
    DragIn(0);
    DragIn(0);
    // An editor deck may pass the 30 of a battle deck; the hard stop comes at 40.
    EXPECT_EQ(Text("DeckInfo/NowCardNum"), "40 / 30");
    DragIn(0);
    WaitText("デッキに入れられるカードは");
    EXPECT_EQ(Text("EditDeckCardOverPopup/Popup/Label"), "デッキに入れられるカードは\n40枚までです。");
    Snap("forty");
    Tap("EditDeckCardOverPopup/Popup/Button");
    WaitGone("EditDeckCardOverPopup");
    EXPECT_EQ(Deck()->GetDeckCardTotalNum(), 40u);

    DragOut(0);
    EXPECT_EQ(Text("DeckInfo/NowCardNum"), "39 / 30");
    Tap("ReturnButton");
    // The deck has changed, so leaving asks first. CancelButton here still leads out of the
    // editor.
    Tap("EditDeckEditCheckPopup/Popup/CancelButton");
    WaitScene("DeckMainScene");
}

TEST_F(DeckEditorTest, SavesUnownedCopiesThroughBothQuestionsAndCreatesOneFromItsDetail) {
    GoHome();
    OpenEditor(CardClass::kSev, 0);
    Tap("ListButton");
    WaitPool();
    Filter("RarityFirst/RarityButton3");
    const uint32_t gold = PoolCardId(0);
    const uint32_t owned = UserCard::Instance().GetCardNum(gold);
    // With three or more owned, no copy would be missing and the second question would not come
    // up.
    ASSERT_LT(owned, 3u);
    for (int copy = 0; copy < 3; ++copy) DragIn(0);
    EXPECT_EQ(Deck()->GetNotPossNum(), static_cast<int>(3 - owned));

    Tap("SaveButton");
    WaitObject("EditDeckNumCheckPopup/Popup/CautionLabel");
    // Three cards in the deck leave 30 - 3 = 27 to go.
    EXPECT_EQ(Text("EditDeckNumCheckPopup/Popup/CautionLabel"), "デッキ枚数が27枚少ないです｡");
    Snap("count-question");
    Tap("EditDeckNumCheckPopup/Popup/ConsentButton");
    WaitObject("EditDeckNotPossPopup/Popup/CautionLabel");
    EXPECT_EQ(Text("EditDeckNotPossPopup/Popup/CautionLabel"), fmt::format("{}枚入っています｡", 3 - owned));
    Tap("EditDeckNotPossPopup/Popup/ConsentButton");
    Tap("EditDeckSavePopup/Popup/ConsentButton");
    WaitScene("DeckMainScene");
    const auto deck = UserDeck::Instance().TryGetValue(NewestDeck());
    ASSERT_TRUE(deck);
    // The battle ids hold the owned copies alone. With one owned, three were put in but one is
    // listed, so the deck cannot be used in battle.
    EXPECT_EQ(deck->GetBattleCardIds().size(), owned);
    EXPECT_FALSE(deck->IsUseBattle());

    // Made for the player, the deck is announced by its missing copies alone.
    OpenEditor(CardClass::kSev, deck->_uId, AutoStatus::kDeckCode);
    WaitObject("EditDeckNotPossCreatePopup/Popup/Label");
    EXPECT_FALSE(Find("EditDeckCodeCreatePopup"));
    EXPECT_THAT(Text("EditDeckNotPossCreatePopup/Popup/Label"), testing::HasSubstr(fmt::format("{}枚", 3 - owned)));
    Tap("EditDeckNotPossCreatePopup/Popup/Button");
    WaitGone("EditDeckNotPossCreatePopup");
    const auto& entries = Deck()->GetViewCardIdList();
    // Entries pair a card id with whether the copies are owned, so owned and missing copies of one
    // card sit at separate places in the row.
    const auto unowned = std::ranges::find(entries, std::pair(gold, false));
    ASSERT_NE(unowned, entries.end());
    TapAt(DeckCard(static_cast<int>(unowned - entries.begin())));
    Tap("CardDetailPopup/Popup/CreateButton");
    Tap("CardCreatePopup/Popup/CreateButton");
    WaitGone("CardCreatePopup");
    WaitPool();
    EXPECT_EQ(Deck()->GetNotPossNum(), static_cast<int>(2 - owned));
    // Missing copies share one entry. With two owned, creating the third removes it; with fewer
    // owned, some are still missing and the entry stays.
    EXPECT_EQ(std::ranges::count(entries, std::pair(gold, false)), owned == 2 ? 0 : 1);
    Snap("created");
}

TEST_F(DeckEditorTest, LeavesWithoutAskingWhenNothingChanged) {
    GoHome();
    OpenEditor(CardClass::kSev, 1, AutoStatus::kDeckCopy);
    Snap("copied");
    Tap("EditDeckCopyCreatePopup/Popup/Button");
    WaitGone("EditDeckCopyCreatePopup");
    Tap("CheckButton");
    Tap("DeckCardListPopup/Popup/CloseButton");
    WaitGone("DeckCardListPopup");
    Back();
    WaitScene("DeckMainScene");

    OpenEditor(CardClass::kRud, 0);
    EXPECT_EQ(Text("DeckInfo/ClassName"), "ルドヴェリオ");
    DragIn(0);
    EXPECT_EQ(Deck()->GetDeckCardTotalNum(), 1u);
    // Putting a card in and taking it out again counts as no change, so the return below asks
    // nothing.
    DragOut(0);
    EXPECT_EQ(Deck()->GetDeckCardTotalNum(), 0u);
    Tap("ReturnButton");
    WaitScene("CreateNewDeckScene");
}

TEST_F(DeckEditorTest, ASaveThatTimesOutKeepsTheBackKeyOffUntilItIsSent) {
    // Keeps the wait for the stalled save short.
    Options().timeout = std::chrono::seconds(2);
    GoHome();
    OpenEditor(CardClass::kSev, 1);
    DragOut(0);
    // The stall hits one request. The save times out, and sending it again through AddButton goes
    // through.
    Server().Inject("/deck/conf.php", server::Fault::Stall());
    Tap("SaveButton");
    Tap("EditDeckNumCheckPopup/Popup/ConsentButton");
    WaitText("タイムアウト");
    ExpectErrors("");
    EXPECT_FALSE(EditDeckSceneManager::GetBackKeyEnable());
    Tap("Popup/AddButton");
    WaitObject("EditDeckSavePopup/Popup/ConsentButton");
    EXPECT_TRUE(EditDeckSceneManager::GetBackKeyEnable());
    // The saved deck's popup answers the back key itself, and leads to the deck book.
    Back();
    WaitScene("DeckMainScene");
    // One card was dragged out of 30, so 29 shows that the resent save reached the deck data.
    EXPECT_EQ(UserDeck::Instance().GetValueFromPrimaryKey(1)->GetBattleCardIds().size(), 29u);
}

TEST_F(DeckEditorTest, PagesAFilteredPoolBothWaysAndReleasesTheFilter) {
    GoHome();
    OpenEditor(CardClass::kSev, 0);
    const int allPages = Pool()->GetPageMax();
    Filter("RarityFirst/RarityButton1");
    const int pages = Pool()->GetPageMax();
    // With a single page, turning left from the first could not be told from staying put.
    ASSERT_GE(pages, 2);
    EXPECT_LT(pages, allPages);

    // Tapped directly instead of through TurnPage, which would wait until the curl is over and
    // leave nothing to snap.
    Tap("CardListUI/RightButton");
    Frames(17);
    Snap("page-curl");
    WaitPool();
    EXPECT_EQ(Pool()->GetPage(), 1);
    TurnPage("LeftButton");
    EXPECT_EQ(Pool()->GetPage(), 0);
    Tap("CardListUI/LeftButton");
    Frames(15);
    Snap("page-curl-back");
    WaitPool();
    // Pages count from 0, and turning left from the first wraps round to the last.
    EXPECT_EQ(Pool()->GetPage(), pages - 1);

    ReleaseFilter();
    EXPECT_EQ(Pool()->GetPageMax(), allPages);
    EXPECT_EQ(Pool()->GetPage(), 0);

    Tap("DescriptionButton");
    WaitObject("TutorialDescriptionPopup/Popup");
    Frames(15);
    Snap("help");
    Back();
    WaitGone("TutorialDescriptionPopup");
}

TEST_F(DeckEditorTest, ACardCellCountsWithASignAndUpToTwoDigits) {
    GoHome();
    const auto cell = WidgetManager::CreateTemplate<CardUIManager>("UI/Scenes/EditDeckScene/CardUIManager");
    ASSERT_TRUE(cell);
    cell->Setup(11000, 1);
    // Joins the three sprite names, with "-" for a hidden one. The count is right-aligned: 2 gives
    // "-x2" and 10 gives "x10".
    const auto shown = [&cell] {
        std::string sprites;
        for (const char* path : {"Number1", "Number2", "Number3"}) {
            const auto sprite = cell->GetChildren<SpriteWidget>(path);
            sprites += sprite->GetObject().IsActiveSelf() ? sprite->SpriteName() : "-";
        }
        return sprites;
    };
    // A single copy shows no number, and 100 needs a third digit there is no room for, so both
    // hide all three sprites.
    const std::pair<int, const char*> counts[] = {{1, "---"},  {2, "-x2"},  {9, "-x9"},
                                                  {10, "x10"}, {99, "x99"}, {100, "---"}};
    for (const auto& [count, sprites] : counts) {
        cell->ChangeCardNum(count);
        EXPECT_EQ(shown(), sprites) << count;
    }
}

}  // namespace
}  // namespace veltrune
