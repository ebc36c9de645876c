#include <gmock/gmock.h>

#include <map>
#include <set>

#include "battle/model/field_character_controller.h"
#include "data/master/support_master.h"
#include "data/master/support_rule_masters.h"
#include "engine/anim/animator.h"
#include "engine/draw/material.h"
#include "engine/draw/renderer.h"
#include "fx/cutin/anim2d_preparation.h"
#include "fx/cutin/anim2d_special_card.h"
#include "fx/cutin/battle_cutins.h"
#include "fx/cutin/screen_cutins.h"
#include "fx/model/fbx_ally_card_motion_controller.h"
#include "fx/model/fbx_ally_koma_controller.h"
#include "fx/model/fbx_deck_controller.h"
#include "fx/model/fbx_preparation_controller.h"
#include "fx/model/fbx_value_controllers.h"
#include "fx/particle/particle_base.h"
#include "fx/summon/summon_effect_manager.h"
#include "support/battle_journey.h"

namespace veltrune {
namespace {

using namespace shorthands;

/// What the battle showed: each model's changes of state ("piece:Attack"), each particle and banner that began, in
/// the order in which they first happened.
class Sights {
public:
    void Look() {
        ++_frame;
        std::erase_if(_states, [](const auto& seen) { return !seen.first; });
        std::erase_if(_particles, [](const Ref<Object>& seen) { return !seen; });
        for (const Ref<Object>& root : Object::Roots()) {
            for (const Ref<Object>& object : root->Subtree()) LookAt(object);
        }
    }
    void Note(const std::string& sight) {
        if (!_first.emplace(sight, _frame).second) return;
        _order.push_back(sight);
        if (onSight) onSight(sight);
    }
    /// Told of each new sight.
    std::function<void(const std::string&)> onSight;
    /// Forgets what happened, but not what is there: only what changes from now on is seen.
    void Clear() {
        _first.clear();
        _order.clear();
    }

    bool Saw(const std::string& sight) const { return _first.contains(sight); }
    /// The particles, by name.
    std::set<std::string> Particles() const {
        std::set<std::string> names;
        for (const std::string& sight : _order) {
            if (sight.starts_with("particle:")) names.insert(sight.substr(9));
        }
        return names;
    }
    /// Fails unless all were seen, each first after the one before.
    void ExpectInOrder(const std::vector<std::string>& sights) const {
        int last = -1;
        for (const std::string& sight : sights) {
            const auto found = _first.find(sight);
            ASSERT_NE(found, _first.end()) << sight << " never showed; saw " << testing::PrintToString(_order);
            EXPECT_GE(found->second, last) << sight << " came too early; saw " << testing::PrintToString(_order);
            last = found->second;
        }
    }

private:
    void LookAt(const Ref<Object>& seen) {
        const Object& object = *seen;
        if (const Ref<Animator> animator = object.GetComponent<Animator>()) {
            if (const char* kind = ModelKind(object)) {
                auto seen =
                    std::ranges::find(_states, animator.Get(), [](const auto& each) { return each.first.Get(); });
                if (seen == _states.end()) {
                    Note(kind);
                    seen = _states.insert(_states.end(), {animator, ""});
                }
                std::string& last = seen->second;
                if (animator->CurrentState() != last) {
                    last = animator->CurrentState();
                    Note(fmt::format("{}:{}", kind, last));
                }
            }
        }
        if (object.GetComponent<ParticleBase>() &&
            std::ranges::find(_particles, &object, &Ref<Object>::Get) == _particles.end()) {
            _particles.push_back(seen);
            Note("particle:" + object.Name());
        }
        if (const Ref<Anim2DPreparation> versus = object.GetComponent<Anim2DPreparation>();
            versus && versus->IsPlay()) {
            Note("versus");
        }
        if (const Ref<Anim2DStart> banner = object.GetComponent<Anim2DStart>(); banner && banner->IsPlay()) {
            Note("start banner");
        }
        if (const Ref<Anim2DTurn> banner = object.GetComponent<Anim2DTurn>(); banner && banner->IsPlay()) {
            Note("turn banner");
        }
    }

    /// The model that an animator moves: it sits on the model's "Controller".
    static const char* ModelKind(const Object& controller) {
        const Ref<Object> model = controller.Parent();
        if (!model) return nullptr;
        if (model->GetComponent<FBXPreparationController>()) return "marker";
        if (model->GetComponent<FBXAllyKomaController>()) return "piece";
        if (model->GetComponent<FBXAllyCardMotionController>()) return "card";
        if (model->GetComponent<FBXDamageValueController>()) return "damage";
        if (model->GetComponent<FBXHealValueController>()) return "heal";
        if (model->GetComponent<FBXDeckController>()) return "deck";
        return nullptr;
    }

    int _frame = 0;
    std::map<std::string, int, std::less<>> _first;
    std::vector<std::string> _order;
    // What is there already, and each model's state.
    std::vector<std::pair<Ref<Animator>, std::string>> _states;
    std::vector<Ref<Object>> _particles;
};

/// A unit that only a choose-one card puts on the board.
bool IsOption(uint32_t cardId) {
    return std::ranges::any_of(CardMaster::Instance().GetValueToList(), [&](const auto& row) {
        return std::ranges::count(row->GetSelectCardIds(), cardId) > 0;
    });
}

/// The abilities that a card brings: a support card's own, or a unit's debut.
std::vector<SupportMasterValue::Ptr> AbilitiesOf(const CardMasterValue& card) {
    if (card.IsSelectCard() || card.IsComboCard()) return {};
    if (card.IsSupport()) return {card.GetSupportData()};
    if (!card.IsCharacter()) return {};
    std::vector<SupportMasterValue::Ptr> abilities;
    const auto unit = card.GetCharacterData();
    for (size_t i = 0; i < unit->GetSupportIds().size(); ++i) {
        const CharacterTrigger trigger = unit->GetSupportTriggers().at(i);
        if (trigger != CharacterTrigger::kSummonTargetMine && trigger != CharacterTrigger::kSummonTargetOther) continue;
        if (const auto ability = SupportMaster::Instance().TryGetValue(unit->GetSupportIds()[i])) {
            abilities.push_back(ability);
        }
    }
    return abilities;
}

/// A practice battle whose every frame is looked at.
class BattleEffectsJourneyTest : public BattleJourney {
protected:
    /// The player holds plain units, against a computer that has no card it could play on an empty board.
    void StartQuietBattle(CardClass myClass = CardClass::kSev) {
        sights.Clear();
        BattleDriver::LogIn(*this);
        watched.Start(
            {.myClass = myClass, .myDeck = std::vector(30, PlainUnit()), .enemyDeck = std::vector(30, IdleCard())});
        watched.Exchange();
        watched.WaitForMove();
    }
    static uint32_t IdleCard() {
        return CardWhere([](const CardMasterValue& card) {
            return card.IsEquipment() && !card.IsSelectCard() && card.GetEquipmentData()->IsTargetMyCharacter();
        });
    }

    /// A card of the class whose abilities fill the gauge, or spend it.
    static uint32_t ChargeCard(bool isSpending) {
        return CardWhere([isSpending](const CardMasterValue& card) {
            return !IsOption(card._cardId) && std::ranges::any_of(AbilitiesOf(card), [&](const auto& ability) {
                const auto row = ChargingSupportMaster::Instance().TryGetValue(ability->_chargingSupportId);
                return row && (isSpending ? row->_releaseCount > 0 : row->_chargeCount > 0);
            });
        });
    }
    /// Answers every question that the card asks, and waits until the player may move again.
    void PlayOut(int handIndex, std::optional<int> slot) {
        watched.PlayCard(handIndex, slot);
        PlayOut();
    }
    void PlayOut() {
        BattleBot bot(watched, 1);
        for (;;) {
            watched.WaitForMove();
            if (!BattleDriver::IsChoosingSlot() && !BattleDriver::IsChoosingOption()) break;
            bot.Move();
        }
    }
    /// Ends turns until the player may play another card.
    void NextTurnIfSpent() {
        if (Player(kMy).AvailableUseCardCnt()) return;
        watched.EndTurn();
        watched.WaitForMove();
    }
    /// Souls on the board, by slot.
    static std::map<int, int> Souls() {
        std::map<int, int> souls;
        for (int slot = 0; slot < 16; ++slot) {
            if (const auto unit = UnitOn(slot)) souls[slot] = unit->GetNowSoul();
        }
        return souls;
    }

    /// Plays the card on a board with allies and enemies in both rows, and checks that the play ends with the card
    /// spent and the board's souls changed where the card does damage. Gives what the game said of a card that it
    /// would not take.
    SystemMessage PlayAndWatch(uint32_t cardId, uint32_t sturdy) {
        const bool isUnit = CardMaster::Instance().TryGetValue(cardId)->IsCharacter();
        const auto freeSlot = [] {
            for (const int slot : {0, 2, 3, 4, 6, 7}) {
                if (!UnitOn(slot)) return slot;
            }
            return -1;
        };
        if (!Player(kMy).AvailableUseCardCnt() && Battle().GetTurnCnt() + 2 >= BattleManager::kGoToResultStateTurn) {
            watched.Retire();
            StartQuietBattle();
        }
        NextTurnIfSpent();
        if (isUnit && (freeSlot() < 0 || !Side(kMy).AvailableSummon())) {
            watched.Retire();
            StartQuietBattle();
        }
        for (const int slot : {1, 5, 8, 9, 12, 13}) {
            if (!UnitOn(slot)) Place(sturdy, slot);
        }
        const int card = Give(cardId);
        const Ref<FieldCardController> played = Player(kMy).GetHand(card);
        const int consumed = Player(kMy).GetConsumedCardCount();
        const int slot = freeSlot();
        soulChanges = 0;
        lastSouls = Souls();
        sights.Clear();

        PlayOut(card, isUnit ? std::optional(slot) : std::nullopt);
        EXPECT_TRUE(BattleDriver::IsWaitingForMove());
        if (Player(kMy).IsMine(played.Get())) return Message();
        EXPECT_EQ(Player(kMy).GetConsumedCardCount(), consumed + 1);
        if (isUnit) EXPECT_TRUE(UnitOn(slot) || sights.Saw("piece:Break") || sights.Saw("piece:Return"));
        const auto abilities = AbilitiesOf(*CardMaster::Instance().TryGetValue(cardId));
        if (std::ranges::any_of(abilities, [](const auto& ability) { return ability->IsDamageEffect(); })) {
            EXPECT_GT(soulChanges, 0);
        }
        return SystemMessage::kNone;
    }

    Sights sights;
    /// How many times the souls on the board changed since the count was reset.
    int soulChanges = 0;
    std::map<int, int> lastSouls;
    /// With VELTRUNE_SHOTS set, a picture of each particle of a play a little after it began.
    void SnapEachParticle(const std::string& play) {
        if (!std::getenv("VELTRUNE_SHOTS")) return;
        sights.onSight = [this, play](const std::string& sight) {
            if (sight.starts_with("particle:")) _shots.emplace_back(kShotDelay, play + "-" + sight.substr(9));
        };
    }

    UiDriver watcher{[this] {
        Step();
        sights.Look();
        for (auto& [frames, name] : _shots) {
            if (--frames == 0) Snap(name);
        }
        std::erase_if(_shots, [](const auto& shot) { return shot.first <= 0; });
        if (!BattleSceneManager::Current() || !Battle().IsSceneState(BattleManager::SceneState::kActive)) return;
        if (std::map<int, int> souls = Souls(); souls != lastSouls) {
            ++soulChanges;
            lastSouls = std::move(souls);
        }
    }};
    BattleDriver watched{watcher};

private:
    static constexpr int kShotDelay = 8;
    std::vector<std::pair<int, std::string>> _shots;
};

TEST_F(BattleEffectsJourneyTest, OpensWithItsBannersThenUnitsOfEveryRarityLandAttackAndBreak) {
    // The versus screen greets, tosses the coin and deals before the hand may be changed.
    BattleDriver::LogIn(*this);
    UiDriver opening([this] {
        Step();
        sights.Look();
        if (!BattleSceneManager::Current()) return;
        if (const Ref<Object> talk = Find("EnemyTalk"); talk && !Text("EnemyTalk").empty()) sights.Note("greeting");
        if (Find("ForePanel/Turn")) sights.Note("coin");
        if (Player(kMy).GetHandCount() == PlayerData::kFirstHandCard) sights.Note("deal");
        if (BattleDriver::IsExchanging()) sights.Note("exchange");
        if (BattleDriver::IsWaitingForMove()) sights.Note("move");
    });
    BattleDriver opened(opening);
    opened.Start({.myDeck = std::vector(30, PlainUnit()), .enemyDeck = std::vector(30, IdleCard())});
    Snap("exchange");
    opened.Exchange();
    opened.WaitForMove();
    sights.ExpectInOrder({"versus", "greeting", "coin", "deal", "exchange", "start banner", "turn banner", "move"});

    // One unit of each rarity flies from the hand, lands, and raises the marker of a piece that cannot act yet.
    int slot = 0;
    for (const CardRare rarity : {CardRare::kB, CardRare::kS, CardRare::kG, CardRare::kR}) {
        SCOPED_TRACE(fmt::format("rarity {}", static_cast<int>(rarity)));
        NextTurnIfSpent();
        const auto ofRarity = [rarity](bool isPlain) {
            return [=](const CardMasterValue& row) {
                const auto unit = row.IsCharacter() && !row.IsSelectCard() ? row.GetCharacterData() : nullptr;
                return unit && row.GetRarity() == rarity && !row.IsComboCard() && !IsOption(row._cardId) &&
                       (!isPlain || unit->GetSupportIds().empty());
            };
        };
        const int card = Give(std::ranges::any_of(CardMaster::Instance().GetValueToList(),
                                                  [&](const auto& row) { return ofRarity(true)(*row); })
                                  ? CardWhere(ofRarity(true))
                                  : CardWhere(ofRarity(false)));
        sights.Clear();
        PlayOut(card, slot);
        ASSERT_TRUE(UnitOn(slot));
        EXPECT_EQ(UnitOn(slot)->GetCardMaster()->GetRarity(), rarity);
        sights.ExpectInOrder({"card:Summons", "piece:Summons", "marker:App"});
        Snap(fmt::format("summoned-{}", static_cast<int>(rarity)));
        ++slot;
    }

    // In two turns one unit lunges at two weak enemies, a number rises over each, and each breaks.
    uint32_t weakest = 0;
    int weakestSoul = 0;
    for (const auto& row : CardMaster::Instance().GetValueToList()) {
        const auto unit = row->IsCharacter() && !row->IsSelectCard() ? row->GetCharacterData() : nullptr;
        if (!unit || !unit->GetSupportIds().empty() || unit->_protection || row->IsComboCard()) continue;
        if (weakest == 0 || row->GetSoul() < weakestSoul)
            std::tie(weakest, weakestSoul) = std::tuple(row->_cardId, row->GetSoul());
    }
    for (const int target : {8, 9}) {
        if (target == 9) {
            watched.EndTurn();
            watched.WaitForMove();
        }
        Place(weakest, target);
        sights.Clear();
        watched.Attack(0, target);
        watched.WaitForMove();
        EXPECT_FALSE(UnitOn(target));
        sights.ExpectInOrder({"piece:Attack", "damage", "piece:Break"});
        Snap(fmt::format("attacked-{}", target));
    }
}

/// A card to play, and why; the next is played when the game finds no target for the one before.
struct Play {
    std::string what;
    std::vector<uint32_t> cards;
};

/// A card of each effect kind, then a repeated hit, a return to the hand, every staged entrance and every unit's
/// own effect. A card comes once, under the first of these that it has.
std::vector<Play> EffectPlays() {
    std::vector<Play> plays;
    std::set<uint32_t> chosen;
    // Each of the kinds of things is played once, and every card of the last two kinds.
    const auto add = [&](const std::string& what, const std::function<bool(const CardMasterValue&)>& matches,
                         bool isEach = false) {
        Play play{what, {}};
        // A choose-one card's option last, given as it is.
        for (const bool isOption : {false, true}) {
            for (const auto& card : CardMaster::Instance().GetValueToList()) {
                if (chosen.contains(card->_cardId) || IsOption(card->_cardId) != isOption || !matches(*card)) continue;
                if (!isEach || play.cards.empty()) play.cards.push_back(card->_cardId);
            }
        }
        if (play.cards.empty()) return false;
        chosen.insert(play.cards.front());
        play.what += fmt::format(" ({})", play.cards.front());
        plays.push_back(std::move(play));
        return true;
    };
    const auto anyAbility = [](const std::function<bool(const SupportMasterValue&)>& matches) {
        return [matches](const CardMasterValue& card) {
            return std::ranges::any_of(AbilitiesOf(card), [&](const auto& ability) { return matches(*ability); });
        };
    };
    for (int kind = static_cast<int>(SupportEffectKind::kHomingArrow);
         kind <= static_cast<int>(SupportEffectKind::kDarkMagicDamage); ++kind) {
        add(fmt::format("effect kind {}", kind), anyAbility([kind](const SupportMasterValue& ability) {
                return static_cast<int>(ability.GetSupportEffectKind()) == kind;
            }));
    }
    add("a repeated hit", anyAbility([](const SupportMasterValue& ability) { return ability.IsRepeatDamage(); }));
    add("a return to the hand",
        anyAbility([](const SupportMasterValue& ability) { return ability.IsCollectCharacter(); }));
    const SummonEffectManager& entrances = SummonEffectManager::Instance();
    while (add(
        "a staged entrance",
        [&](const CardMasterValue& card) {
            const auto row = CardMaster::Instance().TryGetValue(card._cardId);
            return card.IsCharacter() && !card.IsSelectCard() &&
                   (entrances.IsSummonEffect(row) || entrances.HasAnimation(row));
        },
        true)) {
    }
    while (add("a unit's own effect", anyAbility([](const SupportMasterValue& ability) {
                   return ability.GetSupportEffectKind() == SupportEffectKind::kCharacterUnique;
               }),
               true)) {
    }
    return plays;
}

TEST_F(BattleEffectsJourneyTest, EveryEffectStrikesItsTargetsAndPlayGoesOn) {
    const uint32_t sturdy = CardWhere([](const CardMasterValue& row) {
        const auto unit = row.IsCharacter() && !row.IsSelectCard() ? row.GetCharacterData() : nullptr;
        return unit && unit->GetSupportIds().empty() && !unit->_protection && !unit->_hide && !row.IsComboCard() &&
               row.GetSoul() >= 5;
    });
    // What a drag and a tap show, whatever is played.
    const std::set<std::string> handling = {"Frame", "FrameField", "FrameP", "FrameRainbow", "Swipe", "Tap"};
    std::map<std::string, std::set<std::string>> looks;
    const std::vector<Play> plays = EffectPlays();
    const auto anyPlay = [&](bool (SupportMasterValue::*has)() const) {
        return std::ranges::any_of(plays, [&](const Play& play) {
            return std::ranges::any_of(AbilitiesOf(*CardMaster::Instance().TryGetValue(play.cards.front())),
                                       [&](const auto& ability) { return ((*ability).*has)(); });
        });
    };
    ASSERT_TRUE(anyPlay(&SupportMasterValue::IsRepeatDamage));
    ASSERT_TRUE(anyPlay(&SupportMasterValue::IsCollectCharacter));
    StartQuietBattle();
    for (const Play& play : plays) {
        SCOPED_TRACE(play.what);
        for (const uint32_t cardId : play.cards) {
            SnapEachParticle(play.what);
            if (PlayAndWatch(cardId, sturdy) == SystemMessage::kNoneTarget) continue;
            std::set<std::string> look;
            std::ranges::set_difference(sights.Particles(), handling, std::inserter(look, look.end()));
            looks[play.what] = look;
            Snap(play.what);
            break;
        }
        EXPECT_TRUE(looks.contains(play.what)) << "no card found a target: " << testing::PrintToString(play.cards);
    }
    // Each effect kind has a look of its own.
    for (const auto& [what, look] : looks) {
        if (!what.starts_with("effect kind")) continue;
        for (const auto& [other, otherLook] : looks) {
            if (other != what && other.starts_with("effect kind")) EXPECT_NE(look, otherLook) << what << ", " << other;
        }
    }
}

TEST_F(BattleEffectsJourneyTest, TheGaugeLightsAsItFillsAndEachPointGoesOutAsItIsSpent) {
    StartQuietBattle(CardClass::kBrum);
    Place(PlainUnit(), 8);
    for (const bool isSpending : {false, false, true}) {
        SCOPED_TRACE(isSpending ? "spending" : "filling");
        NextTurnIfSpent();
        const uint32_t cardId = ChargeCard(isSpending);
        const bool isUnit = CardMaster::Instance().TryGetValue(cardId)->IsCharacter();
        sights.Clear();
        SnapEachParticle(isSpending ? "spent" : "charged");
        int slot = 0;
        while (UnitOn(slot)) ++slot;
        PlayOut(Give(cardId), isUnit ? std::optional(slot) : std::nullopt);
        EXPECT_TRUE(sights.Saw(isSpending ? "particle:ChargeDown" : "particle:Charge")) << BattleDriver::Describe();
    }
}

/// What draws a card's special art outside the card's mask: every picture must test the stencil of a mask that the
/// card draws before it.
std::string MaskFault(const FieldCardController& card) {
    const Object& model = card.GetObject();
    std::map<int, int> maskQueues;
    for (const Ref<Renderer>& renderer : model.GetComponentsInChildren<Renderer>()) {
        const Material& material = renderer->GetMaterial();
        if (material.GetShader().stencil == StencilUse::kWrite) maskQueues[material.stencil] = material.RenderQueue();
    }
    int pictures = 0;
    for (const Ref<Anim2DSpecialCard>& art : model.GetComponentsInChildren<Anim2DSpecialCard>()) {
        for (const Ref<Renderer>& renderer : art->GetObject().GetComponentsInChildren<Renderer>()) {
            const Material& material = renderer->GetMaterial();
            const auto mask = maskQueues.find(material.stencil);
            if (material.GetShader().stencil != StencilUse::kTest || mask == maskQueues.end() ||
                mask->second > material.RenderQueue()) {
                return renderer->GetObject().Path();
            }
            ++pictures;
        }
    }
    return pictures == 0 ? "no picture" : "";
}

TEST_F(BattleEffectsJourneyTest, ASpecialCardStaysInItsFrameAndTheCurtainSwallowsTouches) {
    StartQuietBattle();
    for (const int slot : {0, 1, 2}) Place(PlainUnit(), slot);
    // A special unit, and equipment of each rarity made special, which has the forge's light over its picture.
    std::vector<Ref<FieldCardController>> specials = {Player(kMy).GetHand(Give(CardWhere(
        [](const CardMasterValue& row) { return row._specialCard && row.IsCharacter() && !row.IsSelectCard(); })))};
    for (const CardRare rarity : {CardRare::kB, CardRare::kS, CardRare::kG}) {
        const auto sample = std::make_shared<CardMasterValue>(
            *CardMaster::Instance().TryGetValue(CardWhere([](const CardMasterValue& row) {
                return row.IsEquipment() && !row.IsSelectCard() && row.GetEquipmentData()->IsTargetMyCharacter();
            })));
        sample->_specialCard = true;
        sample->_rare = rarity;
        Player(kMy).AddHand(FieldCardController::Create(kMy, sample, 0));
        Player(kMy).HandAlign();
        specials.push_back(Player(kMy).GetHand(Player(kMy).GetHandCount() - 1));
    }
    watched.TapCard(0);
    Frames(30);
    Snap("special-hand");

    // Dragged, a card leans into the motion; greyed there, as a choose-one card's option that cannot be played is,
    // it keeps its mask too.
    for (const Ref<FieldCardController>& special : specials) {
        SCOPED_TRACE(special->GetCardId());
        NextTurnIfSpent();
        EXPECT_EQ(MaskFault(*special), "");
        float tilt = 0;
        const Vec3 rest = special->GetRotate();
        std::set<std::string> faults;
        bool isGrey = false;
        UiDriver dragging([&] {
            Step();
            if (!Player(kMy).IsMine(special.Get())) return;
            // The lean turns about x and z; the hand fans the cards about y.
            for (const int axis : {0, 2}) {
                const float turned = std::fmod(std::abs(special->GetRotate()[axis] - rest[axis]), 360.0f);
                tilt = std::max(tilt, std::min(turned, 360 - turned));
            }
            faults.insert(MaskFault(*special));
            if (tilt > 5 && !isGrey) {
                Snap(fmt::format("{}-tilted", special->GetCardId()));
                special->SetGrayScale(isGrey = true);
                Step();
                faults.insert(MaskFault(*special));
                Snap(fmt::format("{}-grey", special->GetCardId()));
                special->SetGrayScale(false);
            }
        });
        BattleDriver(dragging).PlayCard(Player(kMy).GetHandIndex(special.Get()), special->IsCharacter() ? 3 : 0);
        PlayOut();
        EXPECT_GT(tilt, 5);
        EXPECT_THAT(faults, testing::ElementsAre(""));
    }
    Snap("specials-played");

    // Back from the battle, the curtain closes and opens again, and nothing under it can be touched meanwhile.
    watched.Retire();
    watched.FinishResult();
    const Vec2 button = PointOf(*Find("ReturnButton"));
    std::vector<float> opacities;
    std::set<std::string> touchable;
    UiDriver curtained([&] {
        Step();
        const Ref<Object> curtain = Find("Transition");
        if (!curtain) return;
        opacities.push_back(curtain->GetComponent<Anim2DLoading>()->Root()->GetOpacity());
        for (const Touchable& each : Buttons()) touchable.insert(each.path);
    });
    curtained.Tap("ReturnButton");
    curtained.WaitUntil([] { return Find("Transition") != nullptr; }, "the curtain");
    curtained.Frames(3);
    curtained.TapAt(button);
    curtained.WaitUntil([&] { return !Find("Transition"); }, "the curtain to open");
    for (const std::string& path : touchable) EXPECT_THAT(path, testing::HasSubstr("Transition"));
    ASSERT_GT(opacities.size(), 20u);
    EXPECT_NEAR(*std::ranges::max_element(opacities), 1, 0.01f);
    EXPECT_LT(opacities.front(), 0.5f);
    EXPECT_LT(opacities.back(), 0.5f);
    WaitIdle();
    EXPECT_FALSE(Find("Transition"));
}

}  // namespace
}  // namespace veltrune
