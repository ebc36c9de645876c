#pragma once

#include <vector>

#include "battle/ui/log/battle_log_value.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

class BattleLogCard;
class BattleLogCardFocus;
class BattleLogCell;
class ScrollView;

/// The battle log as a list, newest on top, beside the detail of the entry last touched. It lasts for the whole battle
/// and grows while it is hidden.
class BattleLogPopup : public PopupBase {
public:
    /// Hidden. `camp` is the side whose turn is running.
    static Ref<BattleLogPopup> Create(PlayerCamp camp);

    void OpenAlready();
    /// Adds the cells of the entries that have none yet.
    void UpdateCell();
    /// Logs the end of the running turn; `camp` is the side whose turn begins.
    void UpdateTurn(PlayerCamp camp);
    void CloseCardFocus();

    void OnUpdate() override;

protected:
    void CallbackOpen() override;
    void CallbackClose() override;

private:
    void Init(PlayerCamp camp);
    void ShowThis();
    void HideThis();
    Ref<BattleLogCell> CreateCell(const BattleLogValue::Ptr& entry);
    void AddNewCell(BattleLogCell& cell);
    void CallbackStartScroll();
    void CallbackEndScroll();
    void CheckNowTurnCell();
    void UpdateFixTurn(PlayerCamp camp);
    void UpdateDetailLogView(BattleLogValue::Ptr entry);
    Ref<BattleLogCard> AddFace(SceneObject parent, const BattleLogTargetValue& card, float scale);
    void OpenCardFocus(const BattleLogTargetValue& card);

    PlayerCamp _nowTurn = PlayerCamp::kMy;
    /// The side named in the header.
    PlayerCamp _listViewTurn = PlayerCamp::kMy;
    SceneObject _detailContent;
    Ref<ScrollView> _mainScrollView;
    /// New cells bring the view back to the newest, unless the player has scrolled away from there.
    bool _autoScrollFlg = true;
    /// Oldest first.
    std::vector<Ref<BattleLogCell>> _cells;
    /// Counts the entries that got no cell too.
    int _logCellCount = 0;
    BattleLogValue::Ptr _nowDetailViewLog;
    Ref<BattleLogCardFocus> _cardFocus;
    bool _nowScroll = false;
    float _turnCheckClock = 0;
};

}  // namespace veltrune
