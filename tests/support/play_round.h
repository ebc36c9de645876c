#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "support/battle_driver.h"
#include "support/ui_driver.h"

namespace veltrune {

/// A round of what a player does in an hour, by touches: the card book paged, a practice battle against the computer,
/// the deck book, the shop's pack, skin, mat and sleeve pages, and the home screen's tabs. Each part ends at home.
class PlayRound {
public:
    /// Told what was left each time home has come back, once it has come to rest.
    using HomeWatch = std::function<void(std::string_view left)>;

    PlayRound(BattleDriver& driver, UiDriver& ui, HomeWatch onHome = nullptr)
        : _driver(driver), _ui(ui), _onHome(std::move(onHome)) {}

    /// The round's number seeds its battle.
    void Play(int round);
    /// Home, loaded if another screen shows, once it has come to rest.
    void GoHome();

private:
    void Returned(std::string_view left);
    void PageCardBook();
    void Battle(int round);
    void VisitDeckBook();
    void VisitShop();
    void VisitCosmeticPage(const std::string& kind);
    void VisitHomeTabs();

    BattleDriver& _driver;
    UiDriver& _ui;
    HomeWatch _onHome;
};

}  // namespace veltrune
