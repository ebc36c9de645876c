#include "data/user/user_card.h"
#include "data/user/user_deck.h"
#include "scenes/deck/edit/card_list_ui.h"
#include "scenes/deck/edit/deck_card_list_ui.h"
#include "scenes/deck/edit/edit_deck_scene_manager.h"
#include "scenes/story/practice_scene_manager.h"
#include "support/journey_test.h"

namespace veltrune {
namespace {

using AutoStatus = EditDeckSceneManager::EditDeckAutoStatus;

// Where the lists lie on the screen, in interface units.
constexpr Vec2 kDeckArea{0, 380};
constexpr Vec2 kBelowDeck{0, -300};

Vec2 PoolCard(int place) { return {-300.0f + 200.0f * (place % 4), -130.0f - 240.0f * (place / 4)}; }
Vec2 DeckCard(int place) { return {-300.0f + 200.0f * place, 320}; }

class DeckEditorTest : public JourneyTest {
protected:
    void OpenEditor(CardClass deckClass, uint32_t deckUid, AutoStatus status = AutoStatus::kNone) {
        EditDeckSceneManager::ReplaceScene(deckClass, deckUid, status);
        WaitScene("EditDeckScene");
        WaitPool();
    }

    static Ref<CardListUI> Pool() { return Object::FindComponentInScene<CardListUI>(); }
    static Ref<DeckCardListUI> Deck() { return Object::FindComponentInScene<DeckCardListUI>(); }

    void WaitPool() {
        WaitIdle();
        WaitUntil([] { return Pool() && !Pool()->IsProcessing(); }, "the pool");
    }

    /// Lifts a pool card and lets it go over the deck.
    void DragIn(int place) {
        Drag(PoolCard(place), kDeckArea, 10);
        Frames(12);
    }
    void DragOut(int place) {
        Drag(DeckCard(place), kBelowDeck, 10);
        Frames(12);
    }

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
    void TurnPage(std::string_view arrow) {
        Tap(std::string("CardListUI/") + std::string(arrow));
        WaitPool();
    }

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
    for (int place = 0; place < 10; ++place) {
        for (int copy = 0; copy < 3; ++copy) DragIn(place);
    }
    Snap("editor-full");
    EXPECT_EQ(Deck()->GetDeckCardTotalNum(), 30u);
    EXPECT_EQ(Text("DeckInfo/NowCardNum"), "30 / 30");

    Tap("DeckInfo/DeckNameInput");
    Fill("DeckNameBase/InputLabel", "炎の[軍勢]");
    Tap("DeckNameInputPopup/Popup/ConsentButton");
    Tap("DeckNameInputEndPopup/Popup/ConsentButton");
    EXPECT_EQ(Text("DeckInfo/DeckNameInput/Label"), "炎の軍勢");
    Tap("SaveButton");
    Tap("EditDeckSavePopup/Popup/ConsentButton");
    WaitIdle();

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
    const std::string cell = fmt::format("DeckMainDeckSelectTableCell{}", deck->_sortId - 1);
    ScrollTo(cell);
    EXPECT_EQ(Text(cell + "/DeckName"), "炎の軍勢");
    Tap(cell);
    WaitText("対戦相手クラス選択");
}

}  // namespace
}  // namespace veltrune
