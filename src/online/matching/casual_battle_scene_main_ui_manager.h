#pragma once

#include <array>
#include <functional>

#include "framework/scene/scene_main_ui_base.h"
#include "shared/php_define.h"

namespace veltrune {

class CommonTableCell;
class DeckMainDeckSelectTable;
class MatchingDeckPopupBase;

/// The help picture of the lobby of that kind.
TutorialDescription LobbyHelpOf(BattleKind kind);

/// A page of the lobby.
class CasualBattleLayoutInterface {
public:
    virtual void PageOpen() = 0;
    /// Calls back at once; the page stays on show.
    virtual void PageClose(Action action) = 0;

protected:
    ~CasualBattleLayoutInterface() = default;
};

/// The lobby's one page: the player's decks, of which only those fit for battle can be touched.
class CasualBattleDeckSelectUI : public WidgetBase, public CasualBattleLayoutInterface {
public:
    void SetDeckSelectedCallback(std::function<void(uint32_t deckId)> callback) {
        _deckSelectedCallback = std::move(callback);
    }
    void Setup();

    void PageOpen() override;
    void PageClose(Action action) override;

private:
    void TouchTableCellCallback(CommonTableCell& cell, int index);

    Ref<DeckMainDeckSelectTable> _selectTable;
    std::function<void(uint32_t deckId)> _deckSelectedCallback;
};

/// The lobby's view: a deck is chosen, confirmed in a popup, and then matching starts.
class CasualBattleSceneMainUIManager : public SceneMainUIBase {
public:
    enum class PageKind { kDeckSelect };

    void SetBattleKind(BattleKind kind) { _battleKind = kind; }
    void SetBattleStartCallabck(std::function<void(uint32_t deckId)> callback) {
        _battleStartCallback = std::move(callback);
    }

protected:
    bool Init() override;

private:
    void PageOpen();
    void PageClose(Action action);
    void DeckSelectedCallback(uint32_t deckId);
    /// Matching begins once the confirmation has closed.
    void SetBattleStartButtonCallback();
    void ReturnButtonCallback();

    BattleKind _battleKind = BattleKind::kCasual;
    PageKind _pageKind = PageKind::kDeckSelect;
    /// By `PageKind`. The pages are parts of this view.
    std::array<CasualBattleLayoutInterface*, 1> _pageList{};
    uint32_t _deckId = 0;
    Ref<MatchingDeckPopupBase> _popup;
    std::function<void(uint32_t deckId)> _battleStartCallback;
};

}  // namespace veltrune
