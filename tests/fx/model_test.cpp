/*
 * Plays the animations of cards, pieces, number displays and selection marks, and checks the
 * events, poses, textures and callbacks that come out. The pattern is to make a model from a
 * template name, start a motion, step the engine's clock and then read the scene. The fixture's
 * helpers create models, compare raised events with an expected list and read textures from child
 * objects. A model may destroy itself when its motion ends, so a reference that turns false is
 * itself a result that several tests wait for.
 */
#include <gmock/gmock.h>

#include "data/master/class_master.h"
#include "data/master_files.h"
#include "engine/draw/text_mesh.h"
#include "framework/game_utils.h"
#include "fx/cutin/anim2d_special_card.h"
#include "fx/model/fbx_ally_card_motion_controller.h"
#include "fx/model/fbx_ally_koma_controller.h"
#include "fx/model/fbx_decision_controller.h"
#include "fx/model/fbx_manager.h"
#include "fx/model/fbx_target_controller.h"
#include "fx/model/fbx_value_controllers.h"
#include "fx/model/word_boxes.h"
#include "fx/particle/particle_manager.h"
#include "fx/summon/summon_motion_manager.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Names = std::vector<std::string>;

/// States, and the events that each of them must raise in this order.
struct Motion {
    // Each state is played on a model of its own and must raise the whole list below.
    Names states;
    // Only these events are subscribed, so the comparison shows a missing, repeated or misplaced
    // one, but not an event outside the list.
    Names events;
};

// These end the template paths of cards and pieces. The card test compares with "Rainbow" to skip
// templates, so that spelling matters in both places.
const Names kMetals = {"Bronze", "Silver", "Gold", "Rainbow"};

class ModelTest : public EngineFixture {
protected:
    template <class T>
    static Ref<T> Make(const std::string& name) {
        return FBXManager::Instance().CreateTemplate<T>(name);
    }

    // A fresh model for each state keeps late events of one motion out of the next one's list.
    void ExpectMotions(const std::string& name, const std::vector<Motion>& motions) {
        for (const Motion& motion : motions) {
            for (const std::string& state : motion.states) {
                const Ref<FBXModel> model = Make<FBXModel>(name);
                Names raised;
                auto& receiver = model->GetObject().At<FBXEventCallbackBase>("Controller");
                for (const std::string& event : motion.events) {
                    // Subscribed before Play, so an event on the first frame counts too. The name
                    // is copied into the callback because the callback outlives this loop.
                    receiver.AddEventCallback(event, [&raised, event](SceneObject) { raised.push_back(event); });
                }
                model->GetObject().At<Animator>("Controller").Play(state);
                // The whole list must have come within these two seconds; a motion that is made
                // longer than that fails here.
                StepSeconds(2);
                EXPECT_EQ(raised, motion.events) << name << ", " << state;
                // Some motions end by destroying the model, which empties the reference. The
                // others must go here, because their callbacks point at the local list.
                if (model) model->DestroySceneObject();
            }
        }
    }

    static TexturePtr TextureOf(const BehaviourBase& model, std::string_view path) {
        return model.GetChildren<Renderer>(path)->GetMaterial().mainTexture;
    }
};

TEST_F(ModelTest, EveryCardRaisesTheEventsThatTheGameWaitsFor) {
    // State and event names are looked up as text, so their odd spellings must match the assets
    // exactly. States grouped in one entry share one event order: both "Break" and "SelectBreak"
    // must raise "BreakEff", "AuraBreak" and "BreakEnd".
    const std::vector<Motion> motions = {
        {{"AllyDrow"}, {"AllyDrowEnd"}},
        {{"EnemyDrow"}, {"EnemyDrowEnd"}},
        {{"Exchange1", "Exchange2", "Exchange3", "EnemyExchenge1", "EnemyExchenge2", "EnemyExchenge3"},
         {"HandExchangeEnd"}},
        {{"Summons", "EnemySummons"}, {"Summons", "AllySummonsEnd"}},
        {{"SelectEvent"}, {"Aura"}},
        {{"Break", "SelectBreak"}, {"BreakEff", "AuraBreak", "BreakEnd"}},
        {{"Return"}, {"ReturnEnd"}},
        {{"Pack1", "Pack2", "Pack3", "Pack4", "Pack5", "Pack6", "Pack7"},
         {"PackPlacementStart", "PackCampLabelStart", "PackEnd"}},
        {{"PackOpenCommon", "PackOpenRare", "PackOpenEpic", "PackOpenLegendary"}, {"PackOpenEnd"}},
        {{"PackOpenPrivilege"}, {"PrivilegeEff", "PackOpenPrivilege", "PrivilegeShine", "PackOpenEnd"}},
    };
    for (const std::string& metal : kMetals) {
        ExpectMotions("Card/Unit/" + metal, motions);
        // Support and equipment cards are played in three metals only. With four units and the
        // empty card that makes 11 templates, each going through 26 states.
        if (metal == "Rainbow") continue;
        ExpectMotions("Card/Support/" + metal, motions);
        ExpectMotions("Card/Equipment/" + metal, motions);
    }
    ExpectMotions("Card/Empty/Empty", motions);

    const auto card = FBXAllyCardMotionController::Create(CardRare::kB, CardKind::kCharacter);
    // Walks the enum by number from 0 to kPackOpenPrivilege, so a state placed after that one is
    // not reached. No step lies between Play and the check: the state must count as current at
    // once.
    for (int state = 0; state <= static_cast<int>(CardMotionState::kPackOpenPrivilege); ++state) {
        card->Play(CardMotionState(state));
        EXPECT_TRUE(card->IsState(CardMotionState(state))) << state;
    }
}

TEST_F(ModelTest, EveryPieceAndPileRaisesTheEventsThatTheGameWaitsFor) {
    for (const std::string& metal : kMetals) {
        // Unlike the cards, pieces are played in all four metals. "damage" has no event to wait
        // for, so its entry only plays the state.
        ExpectMotions("Koma/" + metal,
                      {
                          {{"Summons", "11022"}, {"Preparation", "SummonEnd"}},
                          {{"Attack", "AttackEnemy"}, {"AttackMoveStart", "Attack", "AttackMoveReverse", "AttackEnd"}},
                          {{"damage"}, {}},
                          {{"Break"}, {"BreakEnd"}},
                          {{"Return"}, {"CreateCollectCard", "ReturnEnd"}},
                          {{"KomaInvocation", "KomaInvocationCombo", "KomaInvocationBrum"},
                           {"KomaInvocationEndUseMotion", "KomaInvocationEnd"}},
                          {{"SlipInvocation"}, {"SupportMotionEnd"}},
                      });
    }
    ExpectMotions("Deck", {{{"BattlePreparation1", "BattlePreparation2"}, {"DrawStart"}}});
}

TEST_F(ModelTest, TheOpeningHandsEndInTheOrderThatBothSidesRelyOn) {
    // Gives the card's position one second into a motion. The index is added to the number of the
    // first state, so the states of one series must stay adjacent in the enum.
    const auto endOf = [this](CardMotionState first, int index) {
        const auto card = FBXAllyCardMotionController::Create(CardRare::kB, CardKind::kCharacter);
        card->Play(CardMotionState(static_cast<int>(first) + index));
        StepSeconds(1);
        return card->GetChildren("Controller/Card").GetPosition();
    };
    // Indices 0 and 1 compare the first hand card with the second and the second with the third.
    // Their x must rise on the player's side and fall on the enemy's.
    for (const int index : {0, 1}) {
        EXPECT_LT(endOf(CardMotionState::kDeckDraw1, index).x, endOf(CardMotionState::kDeckDraw1, index + 1).x);
        EXPECT_GT(endOf(CardMotionState::kEnemyDeckDraw1, index).x,
                  endOf(CardMotionState::kEnemyDeckDraw1, index + 1).x);
    }
    // A replacement card takes this pose as the one that all its motions start from.
    EXPECT_EQ(endOf(CardMotionState::kExchange1, 0), Vec3(0));
    EXPECT_EQ(endOf(CardMotionState::kEnemyExchange1, 0), Vec3(0));
}

TEST_F(ModelTest, ACardShowsItsRowOnBothFaces) {
    // The rows are tied together by the id 11000. The soul value 7 stands only in the character
    // row, so the "7" expected on the card shows that this link was followed.
    FillMaster<CharacterMaster>(R"([{"character_id": 11000, "soul": 7}])");
    const auto row = FillMaster<CardMaster>(R"([{"card_id": 11000, "contents_id": 11000, "status_id": 11000, "kind": 1,
        "rare": 4, "class": 1, "name": "あいうえおかきくけこさ", "comment": "ソウル+4。"}])")
                         .GetValueFromPrimaryKey(11000);
    FillMaster<ClassMaster>(R"([{"class": 1}])");
    const auto card = FBXAllyCardMotionController::Create(CardRare::kR, CardKind::kCharacter);
    // Kept before the texture is replaced, since the back must first differ from it and then, once
    // the detail is shown, be the same again.
    const TexturePtr paper = TextureOf(*card, "Controller/Card/Back");
    card->ReplaceTexture(row, 1001);
    card->SetDetail(row, -1, 0, 0);
    EXPECT_EQ(card->GetChildren<TextMesh>("Controller/CardName")->FontSize(), 26);
    EXPECT_GT(card->GetChildren<TextMesh>("Controller/Detail/Name")->FontSize(), 36);
    EXPECT_EQ(card->GetChildren<TextMesh>("Controller/Detail/Soul/Value")->Text(), "7");
    EXPECT_NE(TextureOf(*card, "Controller/Card/Back"), paper);

    // The layer is set before the detail appears, and the detail's text must still be on it
    // afterwards.
    card->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    card->ShowDetail();
    EXPECT_EQ(TextureOf(*card, "Controller/Card/Back"), paper);
    EXPECT_EQ(card->GetChildren<Renderer>("Controller/Detail/Text")->SortingLayer(),
              static_cast<int>(SortingLayerKind::kMainUILayer));

    // Half a second into the turn the frame is hidden. The next motion has to bring it back, or a
    // card that had been turned would stay without one.
    card->Play(CardMotionState::kTurn);
    StepSeconds(0.5f);
    EXPECT_FALSE(card->GetChildren("Controller/Card/Frame").GetActive());
    card->Play(CardMotionState::kReturn);
    StepSeconds(0.5f);
    EXPECT_TRUE(card->GetChildren("Controller/Card/Frame").GetActive());
}

TEST_F(ModelTest, ACardSettlesAfterItsDrawAndBreaksOutOfASelection) {
    const auto card = FBXAllyCardMotionController::Create(CardRare::kB, CardKind::kSupport);
    card->PlayAllyDrow();
    StepSeconds(1);
    // The idle state need not begin in the same frame, hence the wait. It is an assertion because
    // the selection below starts from a settled card.
    card->PlayIdle(false);
    ASSERT_TRUE(StepUntil([&] { return card->IsState(CardMotionState::kIdle); }));
    card->PlaySelect();
    // Follows the selection with no step between, so the break must also work on a selection that
    // has barely begun. The card ends by destroying itself.
    card->PlaySelectToBreak();
    EXPECT_TRUE(StepUntil([&] { return !card; }));
}

TEST(WordBoxes, CoverTheFirstUseOfAWordAcrossLines) {
    // Three lines share a height of 30 and the longest has four characters across 40, so each
    // character takes a 10 by 10 cell. The first line has the highest y, 20.
    const Rect area{0, 0, 40, 30};
    const std::string text = "あいうえ\nおかあい\nき";
    // The word stands in the second line as well, but only its first use gets a box.
    EXPECT_THAT(FindWordBoxes(text, "あい", area), ElementsAre(Rect{0, 20, 20, 10}));
    EXPECT_THAT(FindWordBoxes(text, "おか", area), ElementsAre(Rect{0, 10, 20, 10}));
    // This word runs over the line break and gets one box per line: two characters from x 20 in
    // the first line, then one at x 0 in the second.
    EXPECT_THAT(FindWordBoxes(text, "うえお", area), ElementsAre(Rect{20, 20, 20, 10}, Rect{0, 10, 10, 10}));
    // A word that does not occur, or an empty text, gives no boxes rather than an error.
    EXPECT_THAT(FindWordBoxes(text, "く", area), IsEmpty());
    EXPECT_THAT(FindWordBoxes("", "く", area), IsEmpty());
}

TEST_F(ModelTest, APieceCallsBackOnceForEachActionEvenWhenTheyAreChained) {
    const auto piece = Make<FBXAllyKomaController>("Koma/Gold");
    Names calls;
    // Makes a callback that writes its name into the shared list, so that the order across
    // different actions can be compared at the end.
    const auto note = [&](const char* name) { return Action([&calls, name] { calls.push_back(name); }); };
    const auto invoke = [&](Action callback) {
        piece->PlayInvocation(callback, false, FBXAllyKomaController::Invocations::kCombo);
    };

    SummonMotionManager::Instance().PlayMotion(11023, piece, note("landed"));
    StepSeconds(3);
    // Takes no callback, so this summon must leave no entry between "landed" and "hit".
    piece->PlaySummon(CardRare::kG);
    StepSeconds(3);
    piece->PlayAttack([&](SceneObject) { calls.push_back("attacked"); }, false, false);
    // Added after the attack has started but before any step, which is early enough. The hit comes
    // before the callback for the attack's end.
    piece->AddEventCallback(KomaEvent::kAttack, note("hit"));
    StepSeconds(2);
    // A null callback is allowed. This second attack must not set off the "hit" or "attacked"
    // callbacks of the first one again.
    piece->PlayAttack(nullptr, true, false);
    StepSeconds(2);
    // The first invocation's callback starts a second one from within itself. The new callback
    // must survive the clean-up of the old one and run exactly once.
    invoke([&] { invoke(note("invoked")); });
    StepSeconds(2);
    invoke(nullptr);
    StepSeconds(2);
    EXPECT_THAT(calls, ElementsAre("landed", "hit", "attacked", "invoked"));

    piece->PlayCollect(note("collected"), CardClass::kRud, false, false);
    // Shortly before its end the collected piece is back in the idle state; then it destroys
    // itself, and by that time its callback has run.
    StepSeconds(0.9f);
    EXPECT_TRUE(piece->IsState(KomaState::kIdle));
    EXPECT_TRUE(StepUntil([&] { return !piece; }));
    EXPECT_EQ(calls.back(), "collected");
}

TEST_F(ModelTest, APieceChangesItsFrameWithItsRarity) {
    const auto piece = Make<FBXAllyKomaController>("Koma/Bronze");
    piece->PlayModelChange(CardRare::kB, CardRare::kR);
    // The old frame object is looked for only after a step. Changing to kR takes the "Frame" child
    // away.
    Step();
    EXPECT_FALSE(piece->FindChild("Controller/Koma/Frame"));
    piece->PlayModelChange(CardRare::kR, CardRare::kS);
    // Two changes without a step between them: the last one decides, leaving the gold texture and
    // no "Rainbow" child.
    piece->PlayModelChange(CardRare::kS, CardRare::kG);
    Step();
    EXPECT_FALSE(piece->FindChild("Controller/Koma/Rainbow"));
    EXPECT_EQ(TextureOf(*piece, "Controller/Koma/Frame"), GameUtils::LoadTexture("FBX/koma/Texture/Materials/Gold"));
    // A rarity outside the known values throws instead of leaving the piece half changed.
    EXPECT_THROW(piece->PlayModelChange(CardRare::kG, CardRare(9)), std::out_of_range);
}

TEST_F(ModelTest, NumbersShowTheirDigitsAndGo) {
    // The sign is dropped, so -7 shows a 7. One digit uses "Controller" and two use "Controller2",
    // where 12 has a 1 in the tens. 250 is more than two digits can show and appears as 99, hence
    // the 9.
    for (const auto& [value, place, digit] :
         {std::tuple(-7, "Controller/One", "7"), {12, "Controller2/Ten", "1"}, {250, "Controller2/One", "9"}}) {
        const auto damage = Make<FBXDamageValueController>("DamageValue");
        const auto heal = Make<FBXHealValueController>("HealValue");
        damage->PlayDamage(value);
        heal->PlayHeal(std::abs(value));
        const TexturePtr expected = GameUtils::LoadTexture(std::string("Image/StatusNumber/Black/") + digit);
        EXPECT_EQ(TextureOf(*damage, place), expected);
        EXPECT_EQ(TextureOf(*heal, place), expected);
        // Both displays must destroy themselves without being told to.
        EXPECT_TRUE(StepUntil([&] { return !damage && !heal; }, 60)) << value;
    }
}

TEST_F(ModelTest, SlotsAndArrowsFollowTheDrag) {
    const auto slot = Make<FBXDecisionController>("Decision");
    slot->PlaySelect();
    // Selecting a slot that is already selected must not add a second particle, as the count below
    // shows.
    slot->PlaySelect();
    StepSeconds(3);
    EXPECT_EQ(slot->GetObject().GetComponentsInChildren<ParticleBase>().size(), 1u);
    // The particle must count as gone at once, without a step.
    slot->PlayIdle();
    EXPECT_FALSE(slot->IsSelectParticle());

    const auto arrow = Make<FBXTargetController>("TargetArrow/Lume");
    // For a tip at x 4 the arrow turns 90 degrees about y and its body takes half its full scale,
    // so that the tip ends up on the point asked for.
    arrow->SetTipPosition(4, 0);
    EXPECT_NEAR(arrow->GetRotate().y, 90, 0.01f);
    EXPECT_FLOAT_EQ(arrow->GetChildren("Arrow").GetLocalScale().y, 0.5f);
    EXPECT_NEAR(arrow->GetChildren("Tip").GetPosition().x, 4, 0.01f);
}

TEST_F(ModelTest, EveryFoilAndSpecialPictureExistsAndGoesOn) {
    std::vector<Ref<ParticleBase>> particles;
    Names cutins;
    for (const char* name : {"BS", "G", "R", "UIBS", "UIG", "UIR", "KomaBS", "KomaG", "KomaR"}) {
        particles.push_back(ParticleManager::Instance().CreateTemplate(std::string("SPHolo/Holo") + name));
    }
    for (const CardRare rarity : {CardRare::kB, CardRare::kS, CardRare::kG, CardRare::kR}) {
        cutins.push_back(CardMasterValue::GetCommonEquipmentAnim2DPath(rarity));
    }
    // Uses the real card documents, joined into one table, so a special card added to the data is
    // covered here without a change to the test.
    server::MasterTable cards;
    for (const Json& document : MasterDocuments("card_master")) cards.Append(document);
    CardMaster::Instance().SetValue(server::PayloadOf(cards.Rows()));
    for (const auto& card :
         CardMaster::Instance().FindAll([](const CardMasterValue& row) { return row._specialCard; })) {
        particles.push_back(ParticleManager::Instance().CreateTemplate(card->GetSpecialCardParticlePath()));
        cutins.push_back(card->GetSpecialCardAnim2DPath());
    }
    for (const std::string& name : cutins) {
        // Each picture gets an object of its own, and a failure prints the path that could not be
        // created or played.
        const Ref<Anim2DSpecialCard> art = Build("<object/>").AddComponent<Anim2DSpecialCard>();
        EXPECT_TRUE(art->Create(name) && art->IsPlay()) << name;
    }
    // These effects have to keep running: one that stops or destroys itself within five seconds
    // fails.
    StepSeconds(5);
    for (const Ref<ParticleBase>& particle : particles) EXPECT_TRUE(particle && particle->IsPlaying());
}

TEST_F(ModelTest, ASpecialCardsPictureStaysMaskedThroughGreyAndHighlight) {
    Object& card = Build("<object/>");
    const Ref<Anim2DSpecialCard> art = card.AddComponent<Anim2DSpecialCard>();
    ASSERT_TRUE(art->Create("SPCard/SP11000/Prefab/SP11000"));
    // Every renderer of the card must test against stencil value 5 and agree on greyness and
    // queue, since one that differed would be drawn outside the mask or in another tone.
    const auto expectAll = [&](bool isGrey, int queue) {
        for (const Ref<Renderer>& renderer : card.GetComponentsInChildren<Renderer>()) {
            const Material& material = renderer->GetMaterial();
            EXPECT_EQ(material.GetShader().stencil, StencilUse::kTest);
            EXPECT_EQ(std::tuple(material.stencil, material.GetShader().isGrey, material.RenderQueue()),
                      std::tuple(5, isGrey, queue));
        }
    };
    // Set only once. Going grey and back, and moving in the queue, must both keep it.
    art->SetStencil(5);
    art->SetGrayScale(true);
    art->SetRenderQueue(4001);
    expectAll(true, 4001);
    // Queue 0 means a return to the shader's default. Greyness is lifted after that, so the change
    // of shader must not bring the old queue back.
    art->SetRenderQueue(0);
    art->SetGrayScale(false);
    expectAll(false, Shader::kDefaultQueue);
}

}  // namespace
}  // namespace veltrune
