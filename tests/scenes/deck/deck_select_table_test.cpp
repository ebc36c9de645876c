/*
 * Checks how deck cells look and whether they take touches, by filling single cells without
 * opening the scenes that list them. The fixture signs in, picks a complete and an empty deck from
 * the player's data and derives two altered copies from the complete one. Each test then passes a
 * fresh cell and a deck to a table's CreateCell and reads back its button, colour and icons.
 */
#include "data/user/user_deck.h"
#include "engine/ui/image_widgets.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/common_table_view.h"
#include "scenes/deck/deck_main_deck_select_table.h"
#include "support/signed_in_test.h"

namespace veltrune {
namespace {

class DeckSelectTableTest : public SignedInTest {
protected:
    void SetUp() override {
        SignIn();
        for (const auto& deck : UserDeck::Instance().GetSortIdAsk()) {
            if (deck->IsUseBattle() && !_complete) _complete = deck;
            if (deck->IsEmpty() && !_empty) _empty = deck;
        }
        // Both kinds must be among the player's decks, since the copies below are made from the
        // complete one.
        ASSERT_TRUE(_complete && _empty);
        // A copy, so that the changes do not reach the deck held by UserDeck.
        _incomplete = std::make_shared<UserDeckValue>(*_complete);
        // One card id of 0 leaves a gap: the deck is no longer complete, yet not empty either.
        _incomplete->_ids[0] = 0;
        _otherClass = std::make_shared<UserDeckValue>(*_complete);
        // Sev becomes Rud and any other class becomes Sev, so the result differs from the original
        // whatever it was.
        _otherClass->_class =
            static_cast<uint32_t>(_complete->GetDeckClass() == CardClass::kSev ? CardClass::kRud : CardClass::kSev);
    }

    /// A cell as a table makes it: a button.
    static Ref<CommonTableCell> MakeCell(const char* templateName) {
        const auto cell = WidgetManager::CreateTemplate(templateName).AddComponent<CommonTableCell>();
        // CreateCell refuses touches by taking this component away, so it has to be there
        // beforehand for Touchable to mean anything.
        cell->AddComponent<ButtonMotion>();
        return cell;
    }
    static bool Touchable(const CommonTableCell& cell) { return cell.GetComponent<ButtonMotion>() != nullptr; }
    static std::string Sprite(const CommonTableCell& cell, std::string_view part) {
        return cell.GetChildren<SpriteWidget>(part)->SpriteName();
    }
    // Any tint other than white counts as grey.
    static bool Grey(const CommonTableCell& cell) {
        return cell.GetComponent<SpriteWidget>()->GetColor() != Color::White();
    }

    UserDeckValue::Ptr _complete;
    UserDeckValue::Ptr _empty;
    UserDeckValue::Ptr _incomplete;
    UserDeckValue::Ptr _otherClass;
};

// A deck that may not be used is greyed but still takes touches, so that the table can say why it is refused.
TEST_F(DeckSelectTableTest, OnlyFreeSlotsOfARestrictedListIgnoreTouches) {
    struct Case {
        const char* name;
        const UserDeckValue::Ptr& deck;
        bool removeUnusable;
        bool byClass;
        bool touchable;
        bool grey;
        const char* status;
    };
    // The complete deck's own class is wanted, so the incomplete copy matches it and _otherClass
    // does not.
    const CardClass wanted = _complete->GetDeckClass();
    const Case cases[] = {
        {"free slot, no restriction", _empty, false, false, true, false, nullptr},
        {"incomplete, no restriction", _incomplete, false, false, true, false, "Icon2"},
        {"free slot, battle only", _empty, true, false, false, false, nullptr},
        {"incomplete, battle only", _incomplete, true, false, true, true, "Icon2"},
        {"complete, battle only", _complete, true, false, true, false, nullptr},
        {"other class", _otherClass, true, true, true, true, "Icon3"},
        {"incomplete of the class", _incomplete, true, true, true, true, "Icon2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = MakeCell("UI/Scenes/DeckMainScene/DeckMainDeckSelectTableCell");
        DeckMainDeckSelectTable::CreateCell(*cell, *c.deck, c.removeUnusable, c.byClass, wanted, false);
        EXPECT_EQ(Touchable(*cell), c.touchable);
        EXPECT_EQ(Grey(*cell), c.grey);
        // A null status means that the icon is not checked for that case, not that it must be
        // hidden.
        if (c.status) EXPECT_EQ(Sprite(*cell, "StatusIcon"), c.status);
        // No table owns these cells, so each is removed before the next case.
        cell->DestroySceneObject();
    }
}

// Here an incomplete deck loses its button as an empty one does, whereas DeckMainDeckSelectTable
// keeps it touchable.
TEST_F(DeckSelectTableTest, TheOlderListTakesOnlyCompleteDecks) {
    const auto cell = [](const UserDeckValue& deck) {
        const auto made = MakeCell("UI/Scenes/HomeScene/BattleDeckSelectTableCell");
        BattleDeckSelectTable::CreateCell(*made, deck);
        return made;
    };
    const auto complete = cell(*_complete);
    EXPECT_TRUE(Touchable(*complete));
    EXPECT_FALSE(complete->GetChildren("EditIcon").GetActive());
    EXPECT_FALSE(complete->GetChildren("NotSelectIcon").GetActive());
    const auto incomplete = cell(*_incomplete);
    EXPECT_FALSE(Touchable(*incomplete));
    EXPECT_TRUE(incomplete->GetChildren("EditIcon").GetActive());
    EXPECT_EQ(incomplete->GetComponent<SpriteWidget>()->GetColor(), Color::Hex(0x828282));
    EXPECT_FALSE(Touchable(*cell(*_empty)));
}

}  // namespace
}  // namespace veltrune
