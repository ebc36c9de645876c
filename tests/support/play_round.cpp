#include "support/play_round.h"

#include <fmt/format.h>

#include "battle/scene/battle_scene_manager.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/scene/scenes.h"
#include "scenes/cards/book/poss_card_list_ui.h"
#include "support/battle_bot.h"

namespace veltrune {
namespace {

constexpr char kHome[] = "HomeScene";
constexpr int kPagesTurned = 13;

}  // namespace

void PlayRound::Play(int round) {
    PageCardBook();
    Battle(round);
    VisitDeckBook();
    VisitShop();
    VisitHomeTabs();
}

void PlayRound::GoHome() {
    // The footer's battle tab is home from every screen that has the footer; the others are left as a player leaves
    // them, by the back key.
    for (int step = 0; step < 3 && Scenes::CurrentName() != kHome; ++step) {
        _ui.WaitIdle();
        if (UiDriver::CanTap("Footer/Base/Battle")) {
            _ui.Tap("Footer/Base/Battle");
        } else {
            _ui.Back();
        }
        _ui.WaitIdle();
    }
    if (Scenes::CurrentName() != kHome) Scenes::Load(kHome);
    _ui.WaitScene(kHome);
    _ui.WaitIdle();
    // As a player would look at it once it has come to rest.
    _ui.Frames(2 * Time::kFrameRate);
}

void PlayRound::Returned(std::string_view left) {
    GoHome();
    if (_onHome) _onHome(left);
}

void PlayRound::PageCardBook() {
    _ui.Tap("Base/Book");
    _ui.Tap("PossessionCardButton");
    _ui.WaitScene("CardListScene");
    const auto turn = [this](std::string_view button) {
        _ui.Tap(button);
        _ui.WaitUntil([] { return !Object::FindComponentInScene<PossCardListUI>()->IsProcessing(); }, "the page");
    };
    turn("ListButton");
    for (int page = 0; page < kPagesTurned; ++page) turn("RightButton");
    Returned("card book");
}

void PlayRound::Battle(int round) {
    BattleBot bot(_driver, round + 1);
    _driver.Start(bot.RandomBattle());
    bot.PlayToEnd();
    _driver.FinishResult();
    _ui.Tap(UiDriver::CanTap("ReturnButton") ? "ReturnButton" : "NextButton");
    _ui.WaitUntil([] { return Scenes::CurrentName() != BattleSceneManager::kSceneName; }, "leaving the battle");
    Returned("battle");
}

void PlayRound::VisitDeckBook() {
    _ui.Tap("Base/Book");
    _ui.Tap("DeckEditButton");
    _ui.WaitScene("DeckMainScene");
    _ui.WaitIdle();
    _ui.Tap("DeckMainDeckSelectTableCell0");
    _ui.WaitIdle();
    Returned("deck book");
}

void PlayRound::VisitShop() {
    _ui.Tap("Base/Shop");
    _ui.WaitIdle();
    _ui.Tap("ShopTopUI/CardBoxButton");
    _ui.WaitIdle();
    _ui.Back();
    _ui.WaitUntil([] { return UiDriver::CanTap("ShopTopUI/LeaderSkinButton"); }, "the shop's top page");
    for (const char* kind : {"LeaderSkin", "Mat", "Sleeve"}) VisitCosmeticPage(kind);
    Returned("shop");
}

/// Picks the first few items of the page, then leaves it by the back key.
void PlayRound::VisitCosmeticPage(const std::string& kind) {
    _ui.Tap(fmt::format("ShopTopUI/{}Button", kind == "Mat" ? "PlayMat" : kind));
    _ui.WaitIdle();
    const std::string strip = kind + "UI/SelectUI/SelectScroll";
    for (size_t item = 0; item < 3 && item < UiDriver::Find(strip)->Children().size(); ++item) {
        _ui.Tap(*UiDriver::Find(strip)->Children().at(item));
        _ui.WaitIdle();
    }
    _ui.Back();
    _ui.WaitUntil([] { return UiDriver::CanTap("ShopTopUI/LeaderSkinButton"); }, "the shop's top page");
    _ui.WaitIdle();
}

void PlayRound::VisitHomeTabs() {
    for (const char* tab : {"Book", "Shop", "Others", "Battle"}) {
        _ui.Tap(fmt::format("Footer/Base/{}", tab));
        _ui.WaitIdle();
    }
    Returned("home tabs");
}

}  // namespace veltrune
