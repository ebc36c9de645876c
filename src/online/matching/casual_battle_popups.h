#pragma once

#include "framework/popup/popup_base.h"

namespace veltrune {

/// Shows the deck chosen for a battle against another player, and starts matching with it.
class MatchingDeckPopupBase : public PopupBase {
public:
    void SetBattleStartButtonCallabck(Action action);

protected:
    /// The deck, its leader and the player's level in its class.
    void ShowDeck(uint32_t deckId);

    Ref<WidgetBase> _levelGauge;
};

/// Before a casual battle: also the casual winning streak.
class CasualBattlePopup : public MatchingDeckPopupBase {
public:
    /// Not yet open.
    static Ref<CasualBattlePopup> Create(uint32_t deckId);

private:
    using PopupBase::Init;
    void Init(uint32_t deckId);
};

/// Before a ranked battle: also the player's rank points or promotion series.
class RankBattlePopup : public MatchingDeckPopupBase {
public:
    /// Not yet open.
    static Ref<RankBattlePopup> Create(uint32_t deckId);

private:
    using PopupBase::Init;
    void Init(uint32_t deckId);
    void ShowRank();
};

}  // namespace veltrune
