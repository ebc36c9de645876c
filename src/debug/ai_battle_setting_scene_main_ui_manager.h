/*
 * Declares the two parts of the AI battle settings: a cell that draws one choice, and the view
 * that owns the choices and the picks. The same cell type serves the scrolling list and the rows.
 * Picks are bare pointers into the view's own lists, while the save file holds only the numbers of
 * SaveData, so saving and loading convert between the two.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "framework/scene/scene_main_ui_base.h"
#include "framework/widget/widget_base.h"
#include "shared/php_define.h"
#include "shared/player_camp.h"

namespace veltrune {

class ButtonMotion;
class CommonTableCell;
class CommonTableView;
class LeaderSkinSprite;

/// One choice of the AI battle settings: in the list, and in the row that holds the pick.
class AIBattleSelectCell : public WidgetBase {
public:
    static constexpr char kTemplate[] = "UI/Debug/AIBattleSettingScene/SelectCell";

    struct SaveData {
        // These numbers go into the save file and are compared on load, so changing one would keep
        // stored deck or AI picks from being found.
        enum class Master { kDeck = 0, kChapter = 1, rAz = 2, rAZStrength = 3 };

        Master _master = Master::kDeck;
        uint32_t _masterID = 0;
        // Tells a chapter's two decks apart; the other kinds of entry leave it at kMy.
        PlayerCamp _camp = PlayerCamp::kMy;

        Json ToJson() const;
    };
    struct DeckData : SaveData {
        // Passed to the battle as it is, 0 included; the fallback to the class's leader affects
        // only the cell's portrait.
        uint32_t _skinId = 0;
        std::vector<uint32_t> _cards;
        std::string _title;
        std::string _desc;
    };
    struct AiData : SaveData {
        /// 0 shows no leader.
        uint32_t _skinId = 0;
        std::string _title;
        std::string _desc;
    };

    static Ref<AIBattleSelectCell> Create(Ref<Object> parent);

    void Set(const DeckData& data);
    void Set(const AiData& data);
    /// Nothing picked.
    void Set();

private:
    Ref<LeaderSkinSprite> SkinSprite();
    void Show(const Ref<LeaderSkinSprite>& skin, bool isShown, const std::string& title, const std::string& desc);

    Ref<LeaderSkinSprite> _skinSprite;
    // Kept apart from _skinSprite, where null could mean either not searched yet or not found.
    bool _hasLookedUpSkin = false;
};

/// The view of the AI battle settings: eight rows of picks, the list of choices for the row being edited, two check
/// boxes and the start.
class AIBattleSettingSceneMainUIManager : public SceneMainUIBase {
public:
    static inline const std::string SaveFile = "aibattleselect.dat";

    // The order matters: IsMySide tests the range from kMyDeck to kMyStrength, so a new row for
    // that side has to go inside it.
    enum class Select {
        kNone,
        kMyDeck,
        kMyCommonAI,
        kMyClassAI,
        kMyStrength,
        kEnemyDeck,
        kEnemyCommonAI,
        kEnemyClassAI,
        kEnemyStrength,
    };

    using DeckData = AIBattleSelectCell::DeckData;
    using AiData = AIBattleSelectCell::AiData;

    /// A side's picks point into the lists; null is unset.
    struct SelectedData {
        const DeckData* _deck = nullptr;
        const AiData* _commonAI = nullptr;
        const AiData* _classAI = nullptr;
        const AiData* _aiStrength = nullptr;

        bool IsSelected(bool player) const;
        Json ToJson() const;
    };

    bool Init() override;

    void CreateList();
    static CardClass GetDeckClass(const std::vector<uint32_t>& deck);
    void LoadSelect();
    SelectedData ParseAndCreateData(const Json& data) const;
    void SaveSelect();
    void UpdateSelectView(Select select);
    void SetSelect(Select sel);

private:
    // The numbers index the row names in RowPath, with kNone as 0 and an empty name.
    enum class ListKind { kNone, kDeck, kCommonAI, kClassAI, kStrength };

    static ListKind KindOf(Select select);
    static bool IsMySide(Select select);
    static std::string RowPath(Select select);

    void SetSelectView(const std::string& parentName, const DeckData* data, Action callback);
    void SetSelectView(const std::string& parentName, const AiData* data, Action callback);
    Ref<AIBattleSelectCell> RowCell(const std::string& parentName, Action callback);
    void CreateTable();
    void CreateCell(CommonTableCell& cell, int cellIndex);
    void CellTouchCallback(CommonTableCell& cell, int cellIndex);
    void RemoveButtonCallback();
    void StartButtonCallback();
    void ToggleCheck(const std::string& path, bool& flag);
    void ShowCheck(const std::string& path, bool flag);
    int ListSize(ListKind kind) const;
    SelectedData& SideOf(Select select);
    void UpdateRemoveButton();

    // kNone only until Init selects the first row; SetSelect refuses to go back to it.
    Select _select = Select::kNone;
    SceneObject _scrollView;
    SceneObject _selected;
    Ref<ButtonMotion> _removeButton;
    Ref<CommonTableView> _nowTable;
    // True from the start of the close effect until its callback, so that one close runs at a
    // time.
    bool _isTableClosing = false;
    // When on, the kMy side needs only a deck before the battle can start.
    bool _myPlayer = false;
    bool _useTutorialMaster = false;
    SelectedData _mySelected;
    SelectedData _enemySelected;
    // The picks point into these, so they are filled once and never change afterwards.
    std::vector<DeckData> _selectDeckList;
    std::vector<AiData> _selectCommonAiList;
    std::vector<AiData> _selectClassAiList;
    std::vector<AiData> _selectAiStrengthList;
};

}  // namespace veltrune
