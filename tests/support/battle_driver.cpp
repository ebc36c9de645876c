/*
 * Turns battle moves into presses, drags and taps on the screen, and reads the battle's state to
 * tell when the next one may come. LogIn prepares the game and its tables, then Start or Resume
 * enters the battle scene. After that a caller alternates WaitForMove with one action that fits
 * the state the Is queries report. Actions that touch the hand first wait for its cards to stop
 * moving, because touch points are computed from current positions. A wait or search that gets
 * nowhere ends in a DriveError.
 */
#include "support/battle_driver.h"

#include <algorithm>
#include <cmath>

#include "battle/scene/battle_scene_manager.h"
#include "battle/scene/board_pick.h"
#include "battle/scene/shorthands.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "battle/ui/battle_turn_end_popup.h"
#include "battle/ui/preparation_main_ui.h"
#include "battle/ui/turn_button.h"
#include "data/data_manager.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/deck_master.h"
#include "data/master/master_sets.h"
#include "data/master/story_master.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template_registry.h"
#include "engine/tween/tween.h"
#include "framework/scene/scene_base.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {

using namespace shorthands;

namespace {

/// An empty screen, for a battle to be entered from.
class LobbyScene : public SceneBase {
public:
    std::string GetSceneName() const override { return "LobbyScene"; }
};
VELTRUNE_COMPONENT(LobbyScene);

/// A turn of the computer, with all its effects, takes less.
constexpr int kTurnFrameLimit = 6000;
// The number of steps in which a played card travels from its lifted point to its target.
constexpr int kDragFrames = 12;
// Half extents around the screen's centre: a touch counts as reachable with x from -700 to 700 and
// y from -940 to 940.
constexpr Vec2 kTouchableExtent{700, 940};
constexpr Vec3 kBoardCentre{0, 0, 1.3f};
constexpr Vec3 kBesideBoard{-17.5f, 0, 1.3f};
constexpr Vec3 kRightOption{6, 0, -3.9f};

Vec2 SlotPoint(int slot) {
    return BattleDriver::TouchPoint(Field::GetFieldControllerFromFieldIndex(slot)->GetPosition());
}

/// A point on the screen at which no other card covers this one.
std::optional<Vec2> GripOf(const FieldCardController& card) {
    // Tries up to 27 points, the card's own position first and then further out to both sides, and
    // takes the first at which a pick on the board returns this very card.
    for (const float dx : {0.0f, -1.0f, 1.0f, -2.0f, 2.0f, -3.0f, 3.0f, -3.5f, 3.5f}) {
        for (const float dz : {0.0f, 2.0f, 4.0f}) {
            const Vec3 point = card.GetPosition() + Vec3(dx, 0, dz);
            const Vec2 touch = BattleDriver::TouchPoint(point);
            if (std::abs(touch.x) > kTouchableExtent.x || std::abs(touch.y) > kTouchableExtent.y) continue;
            if (BoardPick::At({point.x, 100, point.z}).card.Get() == &card) return touch;
        }
    }
    return std::nullopt;
}

std::optional<Vec2> GripOfAnyCard() {
    for (const auto& card : Player(kMy).GetHandList()) {
        if (const auto grip = GripOf(*card)) return grip;
    }
    return std::nullopt;
}

// An empty deck means the first one in the deck table for that class, so the table must hold one.
std::vector<uint32_t> DeckOr(const std::vector<uint32_t>& deck, CardClass deckClass) {
    if (!deck.empty()) return deck;
    const auto decks = DeckMaster::Instance().GetValueToList();
    return (*std::ranges::find(decks, deckClass, &DeckMasterValue::_class))->GetCardIdList();
}

}  // namespace

// Drops the height and projects the point on the board's plane, so the y of the constants above
// has no effect.
Vec2 BattleDriver::TouchPoint(const Vec3& position) {
    return Vec2(WidgetUtils::mainCameraToUICameraScreenPoint({position.x, 0, position.z}));
}

void BattleDriver::LogIn(LocalGame& game, const std::string& scene) {
    game.InstallVeteran();
    game.Start("");
    // The requests run in order: login first, then the home tables, and only then the scene. Each
    // batch must finish before the next step.
    DataManager::Instance().RegistConfRequest();
    if (!game.FinishRequests()) throw DriveError("the login failed");
    MasterSets::RequestHome();
    if (!game.FinishRequests()) throw DriveError("the tables did not load");
    Scenes::Load(scene);
    UiDriver([&game] { game.Step(); }).WaitScene(scene);
}

void BattleDriver::Start(const SoloBattle& battle) {
    // Both classes and the difficulty select a practice row, which leads to the chapter that
    // supplies the enemy's skin and AI. A strengthId in the battle takes the place of the
    // chapter's.
    const auto practice =
        PracticeBattleMaster::Instance().GetValue(battle.myClass, battle.enemyClass, battle.difficulty);
    const auto chapter = ChapterMaster::Instance().GetValueFromPrimaryKey(practice->_chapterId);
    BattleSceneManager::ReplaceSceneForSolo(
        BattleKind::kPractice, chapter->_chapterId, DeckOr(battle.myDeck, battle.myClass),
        DeckOr(battle.enemyDeck, battle.enemyClass), LeaderSkinMaster::Instance().GetDefaultSkinID(battle.myClass),
        chapter->_enemySkinId, SettingDefault::kDeckSleeve, SettingDefault::kDeckSleeve, SettingDefault::kDeckMat,
        SettingDefault::kDeckMat, battle.difficulty, chapter->_commonAiId, chapter->_classAiId,
        battle.strengthId.value_or(chapter->_aiStrengthId), battle.seed);
    _ui.WaitScene(BattleSceneManager::kSceneName);
    // The scene is up before its exchange is, so waiting for the scene alone would let a caller
    // act too early.
    _ui.WaitUntil(IsExchanging, "the opening exchange");
}

void BattleDriver::Resume() {
    BattleSceneManager::ReplaceSceneForSnapshot(false);
    _ui.WaitScene(BattleSceneManager::kSceneName);
}

bool BattleDriver::IsExchanging() {
    if (!Battle().IsSceneState(BattleManager::SceneState::kPreparation)) return false;
    // The state can be reached while the screen is not there to be found, hence the null check.
    const Ref<Object> screen = UiDriver::Find("PreparationMainUI");
    return screen && screen->GetComponent<PreparationMainUI>()->IsHandChanging();
}

bool BattleDriver::IsWaitingForMove() { return BattleSceneManager::Current()->IsWaitingForMove(); }

bool BattleDriver::IsChoosingSlot() { return Events().IsFieldCharacterSelect(); }

// An open select event is not enough: the options must also be ready to take a touch.
bool BattleDriver::IsChoosingOption() { return Events().IsSelectEvent() && CardChoice().IsWaitingForTouch(); }

bool BattleDriver::IsOver() { return BattleSceneManager::Current()->IsOver(); }

bool BattleDriver::IsGivenUp() { return BattleSceneManager::Current()->IsGivenUp(); }

bool BattleDriver::IsTimedOut() {
    // It is a popup on the system layer, which comes in front of every other. Looking for it by its path walks the
    // whole scene, and a battle asks each frame: only while such a popup is in front.
    const Ref<SceneBase> scene = SceneBase::GetInstance();
    if (!scene || scene->GetFrontPopupLayer() != LayerKind::kSystemUI) return false;
    // The same popup tells of every short error on the way to the title; only this one is the time-out.
    return UiDriver::CanTap(kTimeOutClose) && UiDriver::Text(kTimeOutLabel).starts_with("通信がタイムアウトしました");
}

// A unit is written as slot=card(soul): card 1001 with 5 soul in slot 3 reads 3=1001(5).
std::string BattleDriver::Describe() {
    std::string text = fmt::format("turn {}", Battle().GetTurnCnt());
    for (const PlayerCamp camp : kBothCamps) {
        text += fmt::format("\n{}: deck {}, hand", CampName(camp), Player(camp).GetDeckNumber());
        for (const auto& card : Player(camp).GetHandList()) text += fmt::format(" {}", card->GetCardId());
        text += ", board";
        for (const auto& slot : Side(camp).SelectFieldControllersWhereSummoned()) {
            const auto unit = slot->GetFieldCharacter();
            text += fmt::format(" {}={}({})", slot->GetFieldIndex(), unit->GetCardId(), unit->GetNowSoul());
        }
    }
    return text;
}

// The end states count as well, or a finished battle would run into the frame limit. The caller
// must ask afterwards which state it was.
void BattleDriver::WaitForMove() {
    _ui.WaitUntil(
        [] {
            return IsOver() || IsGivenUp() || IsWaitingForMove() || IsChoosingSlot() || IsChoosingOption() ||
                   IsExchanging() || IsTimedOut();
        },
        "the player's move", kTurnFrameLimit);
}

void BattleDriver::WaitForHand() {
    const auto isMoving = [](const Ref<FieldCardController>& card) { return Tween::IsRunning(card->GetObject()); };
    _ui.WaitUntil([&] { return std::ranges::none_of(Player(kMy).GetHandList(), isMoving); }, "the hand to rest");
}

void BattleDriver::Exchange(const std::vector<int>& handIndexes) {
    for (const int handIndex : handIndexes) {
        // Each drag sets the cards moving, so the position of the next is read only once the hand
        // rests.
        WaitForHand();
        const Vec3 position = Player(kMy).GetHand(handIndex)->GetPosition();
        _ui.Drag(TouchPoint(position), TouchPoint({position.x, 0, 5}));
    }
    WaitForHand();
    _ui.Tap("AgreeButton");
    // Without this wait the next WaitForMove could return at once for the exchange just answered.
    _ui.WaitUntil([] { return !IsExchanging(); }, "the exchange to close");
}

Vec2 BattleDriver::Reach(int handIndex) {
    // The card is held from the start, so later attempts look for the same one even if its index
    // has changed.
    const Ref<FieldCardController> card = Player(kMy).GetHand(handIndex);
    for (int attempt = 0; attempt < 10; ++attempt) {
        WaitForHand();
        const std::optional<Vec2> any = GripOfAnyCard();
        if (!any) break;
        // A small hand is tapped first, and the next attempt looks again once the cards rest.
        if (Player(kMy).IsHandViewSmall()) {
            _ui.TapAt(*any);
            continue;
        }
        // Beside another player's moves (a watcher's), the card may have left the hand meanwhile.
        if (!card) break;
        if (const auto grip = GripOf(*card)) return *grip;
        // A card right of the centre needs the hand pulled left: at x = 5 the factor is -1, and a
        // drag from 100 ends at -300.
        const float towardsCentre = card->GetPosition().x > 0 ? -1.0f : 1.0f;
        _ui.Drag(*any, *any + Vec2(400 * towardsCentre, 0));
    }
    throw DriveError(fmt::format("hand card {} cannot be reached", handIndex));
}

void BattleDriver::PlayCard(int handIndex, std::optional<int> slot) {
    const Vec2 grip = Reach(handIndex);
    const Vec2 target = slot ? SlotPoint(*slot) : TouchPoint(kBoardCentre);
    // Straight up first: a sideways start would scroll the hand.
    const Vec2 lifted = grip + Vec2(0, 150);
    _ui.Press(grip);
    _ui.MoveTo(lifted);
    // Starts at 1 because the finger is already at the lifted point. Step 6 of 12 is halfway, and
    // step 12 lands exactly on the target.
    for (int i = 1; i <= kDragFrames; ++i) _ui.MoveTo(Lerp(lifted, target, static_cast<float>(i) / kDragFrames));
    _ui.Release();
}

void BattleDriver::TapCard(int handIndex) { _ui.TapAt(Reach(handIndex)); }

void BattleDriver::TapSlot(int slot) { _ui.TapAt(SlotPoint(slot)); }

// Option 0 mirrors the right option's x, from 6 to -6, and any other number takes the right one.
void BattleDriver::TapOption(int option) { _ui.TapAt(TouchPoint(kRightOption * Vec3(option == 0 ? -1 : 1, 1, 1))); }

void BattleDriver::TapBesideBoard() { _ui.TapAt(TouchPoint(kBesideBoard)); }

void BattleDriver::Attack(int slot, int targetSlot) {
    WaitForHand();
    _ui.Drag(SlotPoint(slot), SlotPoint(targetSlot));
}

void BattleDriver::Evolve(int slot) {
    // An open hand is put away first. The tap comes before the wait, so that the wait also covers
    // the motion it starts.
    if (!Player(kMy).IsHandViewSmall()) TapBesideBoard();
    WaitForHand();
    _ui.Drag(TouchPoint(Battle3DUI::GetInstance()->GetClassButton(kMy)->GetPosition()), SlotPoint(slot));
}

void BattleDriver::EndTurn() {
    WaitForHand();
    _ui.TapAt(TouchPoint(Battle3DUI::GetInstance()->GetTurnEndButton()->GetPosition()));
    // The game asks for confirmation only at times, so the popup is answered if it opened.
    if (BattleTurnEndPopup::IsOpened()) _ui.Tap("TurnEndPopup/Popup/YesButton");
    // Otherwise the next WaitForMove could still see the old turn waiting and return at once.
    _ui.WaitUntil([] { return !IsWaitingForMove(); }, "the turn to end");
}

void BattleDriver::Retire() {
    _ui.Back();
    _ui.Tap("Retire/YesButton");
    _ui.WaitUntil(IsOver, "the retirement");
}

void BattleDriver::FinishResult() {
    _ui.WaitUntil(IsOver, "the result", kTurnFrameLimit);
    // Bounds the loop at 200 rounds, of which one that closes a reward also counts.
    for (int taps = 0; taps < 200; ++taps) {
        // Stops as soon as a way out can be tapped, but leaves the button itself to the caller.
        if (UiDriver::CanTap("ReturnButton") || UiDriver::CanTap("NextButton")) return;
        // A reward, such as a season's, waits for its own button.
        if (UiDriver::CanTap("ResultRewardUI/CloseButton")) {
            _ui.Tap("ResultRewardUI/CloseButton");
            continue;
        }
        // A tap skips a step of the result, and closes a notice.
        _ui.TapAt({-690, 900});
        _ui.Frames(10);
    }
    throw DriveError("the result screen shows no way out");
}

}  // namespace veltrune
