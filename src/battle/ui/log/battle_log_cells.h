#pragma once

#include <vector>

#include <string>

#include "battle/ui/log/battle_log_value.h"
#include "engine/core/routine.h"
#include "engine/ui/ui_events.h"
#include "engine/ui/widget.h"
#include "framework/widget/widget_base.h"

namespace veltrune {

/// A row of the battle log. Turn and soul rows are plain cells.
class BattleLogCell : public WidgetBase {
public:
    static constexpr char kTemplateFolder[] = "UI/Scenes/BattleScene/BattleLog/";
    static constexpr char kTextAllyTurn[] = "プレイヤーのターン";
    static constexpr char kTextEnemyTurn[] = "相手プレイヤーのターン";

    static Ref<BattleLogCell> CreateTurnCell(Ref<Object> parent, PlayerCamp camp);
    static Ref<BattleLogCell> CreateSoulCell(Ref<Object> parent, int allySoul, int enemySoul);
    static const char* TurnText(PlayerCamp camp) { return camp == PlayerCamp::kMy ? kTextAllyTurn : kTextEnemyTurn; }

    Vec2 GetCellSize() const { return GetSize(); }
    /// Null unless it shows an action.
    const BattleLogValue::Ptr& GetBaseLog() const { return _baseLog; }

protected:
    BattleLogValue::Ptr _baseLog;
};

/// An action: its source, an arrow and its targets, with a blinking mark on each card that died.
class BattleLogActionCell : public BattleLogCell, public UiEventListener {
public:
    static Ref<BattleLogActionCell> Create(Ref<Object> parent, BattleLogValue::Ptr entry);

    void SetTouchCallback(Action action) { _touchCallback = std::move(action); }
    /// The row whose detail is shown wears a gold edge.
    void SetChosen(bool isChosen) { ReplaceSprite(GetObject(), isChosen ? "RowChosen" : "Row"); }
    void OnClick() override { Call(_touchCallback); }
    /// The death marks fade out and back, over and over.
    void StartBlink();
    void StopBlink();

private:
    void Init(BattleLogValue::Ptr entry);
    void SetTargetIcon(const BattleLogTargetValue& card, SceneObject icon);
    void ShowSourceCaption() const;

    Action _touchCallback;
    std::vector<Ref<Widget>> _blinkSprites;
    RoutineHandle _blinkEnumerator;
};

/// Fades the sprites out over two seconds and back over two more, together, until it is stopped.
Routine BlinkSprites(std::vector<Ref<Widget>> sprites);

}  // namespace veltrune
