/*
 * Builds a card object for each row of the full card table, switches its decorations on and checks
 * that no stencil index is lost on the way. SetUp swaps the small tables of PlayerFixture for the
 * complete ones.
 */
#include "data/master/master_sets.h"
#include "framework/rendering.h"
#include "player_fixture.h"

namespace veltrune {
namespace {

using Mark = FieldCardController::SelectParticleKind;

/// With the game's own cards.
class CardTest : public PlayerFixture {
protected:
    void SetUp() override {
        StartClient();
        for (const std::string& name : MasterSets::AllDataNames()) {
            server::MasterTable source;
            for (const Json& document : MasterDocuments(name)) source.Append(document);
            // StartClient has already filled some tables with a handful of rows, which are cleared
            // before the full set goes in.
            TableRegistry::Find(name)->DelValue();
            TableRegistry::Find(name)->SetValue(server::PayloadOf(source.Rows()));
        }
    }
};

TEST_F(CardTest, EveryCardTakesEveryDecorationAndReturnsItsStencil) {
    int turn = 0;
    for (const CardMasterValue::Ptr& row : CardMaster::Instance().GetValueToList()) {
        // Odd turns build a battle card and even turns a UI card. The mark kinds rotate with the
        // same counter, so battle cards get select marks 1 and 3, UI cards 0 and 2.
        const auto card = ++turn % 2 ? FieldCardController::Create(PlayerCamp::kMy, row, 0)
                                     : FieldCardController::CreateForUI(PlayerCamp::kMy, row, 0);
        card->CheckHighlightCard();
        card->PlayAvailableUseParticle(static_cast<Mark>(turn % 3));
        card->PlaySelectParticle(static_cast<Mark>(turn % 4));
        card->PlayChoiceParticle();
        card->PlayHandChangeParticle();
        card->PlayEnemySelectedParticle();
        for (const bool isOn : {true, false}) {
            card->SetHighlight(isOn);
            card->SetGrayScale(isOn);
        }
        Step();
        card->DestroySceneObject();
    }
    // The last card is destroyed after its own Step and needs one more frame.
    Step();

    // An index still held by a card would make the pool run out and return 0 before the 255th pop.
    for (int i = 0; i < 255; ++i) ASSERT_NE(StencilManager::Instance().PopIndex(), 0);
}

}  // namespace
}  // namespace veltrune
