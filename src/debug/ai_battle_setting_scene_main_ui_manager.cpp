/*
 * Runs the setup screen for AI test battles: it offers decks and AI settings from the master
 * tables, keeps a set of picks for each side and starts the battle with them. Init fills the four
 * lists first, then turns the saved ids back into pointers into those lists, and only then draws
 * the rows. After that _select is the shared state: the table, its cells, touches and the remove
 * button look up their list and side from it. Starting checks that both sides are complete, saves
 * the picks and changes the scene.
 */
#include "debug/ai_battle_setting_scene_main_ui_manager.h"

#include <fmt/format.h>

#include "battle/ai/ai_setting.h"
#include "battle/scene/battle_scene_manager.h"
#include "data/master/battle_ai_master.h"
#include "data/master/card_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/deck_master.h"
#include "data/master/story_master.h"
#include "debug/debug_options.h"
#include "engine/ui/widget.h"
#include "framework/enum_extensions.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/common_table_view.h"
#include "framework/widget/leader_skin.h"
#include "framework/widget/widget_utils.h"
#include "net/file_utils.h"

namespace veltrune {
namespace {

using Select = AIBattleSettingSceneMainUIManager::Select;
using Master = AIBattleSelectCell::SaveData::Master;

// CreateList offers only decks of exactly this size; one with 29 or 31 cards is left out.
constexpr size_t kDeckSize = 30;
constexpr uint32_t kDefaultSleeveAndMat = 1001;
// Added to the x of the current row to place the marker beside it.
constexpr float kMarkerOffsetX = 150;

// The rows Init draws, kind by kind with both sides next to each other, so the order differs from
// that of Select. A row left out here would start without its cell and its touch callback.
constexpr std::array kRowsInOrder = {Select::kMyDeck,        Select::kEnemyDeck,    Select::kMyCommonAI,
                                     Select::kEnemyCommonAI, Select::kMyClassAI,    Select::kEnemyClassAI,
                                     Select::kMyStrength,    Select::kEnemyStrength};

std::string StrengthLabel(uint32_t decisionType) {
    using DecisionType = BattleAiStrengthMasterValue::DecisionType;
    if (decisionType >= static_cast<uint32_t>(DecisionType::kMax)) return "???";
    return AiEnum::ToEnumName(static_cast<DecisionType>(decisionType));
}

// Returns the address of the first match inside the list, or null. The pointer holds only while
// the list is neither cleared nor reallocated.
template <class Data>
const Data* FindEntry(const std::vector<Data>& list, auto matches) {
    for (const Data& entry : list) {
        if (matches(entry)) return &entry;
    }
    return nullptr;
}

// Reads an integer stored as a number or as text: 12 and "12" both give 12. An object without the
// key, a value that is not an object, another JSON type or text that fails to parse gives -1.
int64_t IntOf(const Json& object, const char* key) {
    const Json* value = object.is_object() && object.contains(key) ? &object.at(key) : nullptr;
    if (!value) return -1;
    if (value->is_number_integer()) return value->get<int64_t>();
    if (value->is_string()) return TryParse<int64_t>(value->get<std::string>()).value_or(-1);
    return -1;
}

}  // namespace

// The cell

Json AIBattleSelectCell::SaveData::ToJson() const {
    // Only the numbers that identify the entry are written; title, skin and cards are taken afresh
    // from the lists on load.
    Json json = Json::object();
    json["master"] = static_cast<int32_t>(_master);
    json["master_id"] = static_cast<int64_t>(_masterID);
    json["camp"] = static_cast<int32_t>(_camp);
    return json;
}

Ref<AIBattleSelectCell> AIBattleSelectCell::Create(Ref<Object> parent) {
    return WidgetManager::CreateTemplate<AIBattleSelectCell>(kTemplate, parent);
}

// Looks the portrait up once and remembers the outcome, even when there is none, since exchange
// raises the flag before the search. The portrait is hidden at that point and appears only through
// Show.
Ref<LeaderSkinSprite> AIBattleSelectCell::SkinSprite() {
    if (!std::exchange(_hasLookedUpSkin, true)) {
        _skinSprite = GetChildren<LeaderSkinSprite>("LeaderSkinSprite");
        if (_skinSprite) _skinSprite->SetActive(false);
    }
    return _skinSprite;
}

// The common end of the three Set overloads. Portrait, title and desc are written together, so a
// reused cell shows none of them from its previous entry. skin may be null.
void AIBattleSelectCell::Show(const Ref<LeaderSkinSprite>& skin, bool isShown, const std::string& title,
                              const std::string& desc) {
    if (skin) skin->SetActive(isShown);
    ReplaceTextString("Title", title);
    ReplaceTextString("Desc", desc);
}

void AIBattleSelectCell::Set(const DeckData& data) {
    // A deck always shows a leader. A chapter's own deck may name skin 0, the player's choice, which has no portrait:
    // it shows its class's leader, never the one a reused cell held before.
    const Ref<LeaderSkinSprite> skin = SkinSprite();
    if (skin && !skin->SetSkin(data._skinId)) {
        skin->SetSkin(LeaderSkinMaster::Instance().GetDefaultSkinID(
            AIBattleSettingSceneMainUIManager::GetDeckClass(data._cards)));
    }
    Show(skin, true, data._title, data._desc);
}

void AIBattleSelectCell::Set(const AiData& data) {
    const Ref<LeaderSkinSprite> skin = SkinSprite();
    // The tests run left to right: skin 0 stops before SetSkin is called, and a skin that SetSkin
    // refuses is hidden too. Common AIs and strengths leave _skinId at 0 and so show text alone.
    Show(skin, data._skinId != 0 && skin && skin->SetSkin(data._skinId), data._title, data._desc);
}

void AIBattleSelectCell::Set() { Show(SkinSprite(), false, "設定されていません", "???"); }

VELTRUNE_COMPONENT(AIBattleSelectCell);

// A side's picks

bool AIBattleSettingSceneMainUIManager::SelectedData::IsSelected(bool player) const {
    // The deck is required in either case. With player true it is enough; with false the side also
    // needs its common AI, class AI and strength.
    if (!_deck) return false;
    return player || (_commonAI && _classAI && _aiStrength);
}

Json AIBattleSettingSceneMainUIManager::SelectedData::ToJson() const {
    Json json = Json::object();
    json["deck"] = _deck ? _deck->ToJson() : Json::object();
    // An unset AI pick leaves its key out, and ParseAndCreateData then leaves that pick null.
    if (_commonAI) json["common_ai"] = _commonAI->ToJson();
    if (_classAI) json["class_ai"] = _classAI->ToJson();
    if (_aiStrength) json["ai_strength"] = _aiStrength->ToJson();
    return json;
}

// The view

bool AIBattleSettingSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;
    _scrollView = GetChildren("Base/Table");
    _selected = GetChildren("Base/Selected");
    _removeButton = GetChildren<ButtonMotion>("Base/RemoveButton");
    // The order matters from here: LoadSelect searches the lists that CreateList fills, and the
    // rows show what LoadSelect found.
    CreateList();
    LoadSelect();
    for (const Select row : kRowsInOrder) UpdateSelectView(row);
    // _select is still kNone, so this counts as a change of kind and opens the first table. It
    // uses _scrollView, _selected and _removeButton, which therefore have to be looked up before
    // it.
    SetSelect(Select::kMyDeck);
    // Painted after LoadSelect, so that the boxes show the restored flags.
    ShowCheck("Base/MyPlayer/Check", _myPlayer);
    ShowCheck("Base/UseTutorialMaster/Check", _useTutorialMaster);
    SetButtonMotionAndCallback("Base/MyPlayer/Check", Bind([this] { ToggleCheck("Base/MyPlayer/Check", _myPlayer); }));
    SetButtonMotionAndCallback("Base/UseTutorialMaster/Check",
                               Bind([this] { ToggleCheck("Base/UseTutorialMaster/Check", _useTutorialMaster); }));
    SetButtonMotionAndCallback("Base/StartButton", Bind(&AIBattleSettingSceneMainUIManager::StartButtonCallback));
    SetButtonMotionAndCallback("Base/RemoveButton", Bind(&AIBattleSettingSceneMainUIManager::RemoveButtonCallback));
    UpdateRemoveButton();
    return true;
}

// A deck takes the class of its first card that is not common: common, common, class A, class B
// gives class A. The scan stops there and does not check that later cards agree. An empty deck
// gives kCommon, and so does an id missing from CardMaster that comes before any class card;
// CreateList then leaves the deck out.
CardClass AIBattleSettingSceneMainUIManager::GetDeckClass(const std::vector<uint32_t>& deck) {
    for (const uint32_t cardId : deck) {
        const auto card = CardMaster::Instance().TryGetValue(cardId);
        if (!card) return CardClass::kCommon;
        if (card->GetClass() != CardClass::kCommon) return card->GetClass();
    }
    return CardClass::kCommon;
}

// Clearing the lists would leave any pick made earlier pointing at destroyed entries, so this has
// to run before LoadSelect and not again while picks are held.
void AIBattleSettingSceneMainUIManager::CreateList() {
    _selectDeckList.clear();
    _selectCommonAiList.clear();
    _selectClassAiList.clear();
    _selectAiStrengthList.clear();
    const auto isPlayable = [](const std::vector<uint32_t>& cards) {
        return cards.size() == kDeckSize && GetDeckClass(cards) != CardClass::kCommon;
    };

    for (const auto& deck : DeckMaster::Instance().GetValueToList()) {
        std::vector<uint32_t> cards = deck->GetCardIdList();
        if (!isPlayable(cards)) continue;
        DeckData entry;
        entry._master = Master::kDeck;
        entry._masterID = deck->_deckId;
        // The class is read from cards before the next step moves them away.
        entry._skinId = LeaderSkinMaster::Instance().GetDefaultSkinID(GetDeckClass(cards));
        entry._cards = std::move(cards);
        entry._title = "DeckMaster";
        entry._desc = fmt::format("ID: {}", deck->_deckId);
        _selectDeckList.push_back(std::move(entry));
    }
    for (const auto& chapter : ChapterMaster::Instance().GetValueToList()) {
        // One chapter can give two entries with the same master and id, one for each camp.
        for (const PlayerCamp camp : {PlayerCamp::kMy, PlayerCamp::kEnemy}) {
            std::vector<uint32_t> cards = chapter->GetDeckCardIds(camp);
            if (!isPlayable(cards)) continue;
            const bool isMine = camp == PlayerCamp::kMy;
            DeckData entry;
            entry._master = Master::kChapter;
            entry._masterID = chapter->_chapterId;
            entry._camp = camp;
            entry._skinId = isMine ? chapter->_mySkinId : chapter->_enemySkinId;
            entry._cards = std::move(cards);
            entry._title = "ChapterMaster";
            entry._desc = fmt::format("ID: {}{}", chapter->_chapterId, isMine ? "(自分)" : "(敵)");
            _selectDeckList.push_back(std::move(entry));
        }
    }
    // Rows are grouped by AI id, then by class. An AI with key 0 and two class keys gives one
    // common entry and two class entries.
    for (const auto& [aiId, byClass] : BattleAiMaster::Instance().GetValue()) {
        const auto hasClass = [&](uint32_t key) { return byClass.contains(key); };
        // The number of kCommon and 0 both count as common, and an AI that has both still gets a
        // single entry.
        if (hasClass(static_cast<uint32_t>(CardClass::kCommon)) || hasClass(0)) {
            AiData entry;
            entry._master = Master::rAz;
            entry._masterID = aiId;
            entry._title = "BattleAiMaster (Common)";
            entry._desc = fmt::format("ID: {}", aiId);
            _selectCommonAiList.push_back(std::move(entry));
        }
        for (const auto& [classKey, rows] : byClass) {
            if (classKey == static_cast<uint32_t>(CardClass::kCommon) || classKey == 0) continue;
            const auto cardClass = static_cast<CardClass>(classKey);
            // The class entries of one AI differ in skin and desc, but not in the numbers that
            // ToJson writes.
            AiData entry;
            entry._master = Master::rAz;
            entry._masterID = aiId;
            entry._skinId = LeaderSkinMaster::Instance().GetDefaultSkinID(cardClass);
            entry._title = "BattleAiMaster (Class)";
            entry._desc = fmt::format("ID: {} ({})", aiId, EnumExtensions::ToClassNameString(cardClass));
            _selectClassAiList.push_back(std::move(entry));
        }
    }
    for (const auto& strength : BattleAiStrengthMaster::Instance().GetValueToList()) {
        AiData entry;
        entry._master = Master::rAZStrength;
        entry._masterID = strength->_aiStrengthId;
        entry._title = "BattleAiStrengthMaster";
        entry._desc = fmt::format("ID: {} ({})", strength->_aiStrengthId, StrengthLabel(strength->_decisionType));
        _selectAiStrengthList.push_back(std::move(entry));
    }
}

// Restores the last saved picks and boxes. With no file, or with one whose root is not an object,
// the picks stay null and the boxes keep their defaults.
void AIBattleSettingSceneMainUIManager::LoadSelect() {
    if (!FileUtils::IsFileExists(SaveFile, FileUtils::FileType::kData)) return;
    const Json saved = FileUtils::LoadToJson(SaveFile, FileUtils::FileType::kData);
    if (!saved.is_object()) return;
    if (saved.contains("my")) _mySelected = ParseAndCreateData(saved.at("my"));
    if (saved.contains("enemy")) _enemySelected = ParseAndCreateData(saved.at("enemy"));
    // Flags are stored as 1 and 0. A JSON true would read as -1 through IntOf and so count as off.
    if (saved.contains("my_player")) _myPlayer = IntOf(saved, "my_player") > 0;
    if (saved.contains("use_tutorial")) _useTutorialMaster = IntOf(saved, "use_tutorial") > 0;
}

// Turns one side's saved numbers into pointers into the lists. Each pick is searched for by
// itself, so an id that is gone from the master tables leaves just that pick null, and its row
// shows as unset.
AIBattleSettingSceneMainUIManager::SelectedData AIBattleSettingSceneMainUIManager::ParseAndCreateData(
    const Json& data) const {
    SelectedData picks;
    if (!data.is_object()) return picks;
    // Numbers are compared as int64_t: in 32 bits the id 4294967295 would equal the -1 that IntOf
    // gives for unreadable data.
    const auto same = [](const AIBattleSelectCell::SaveData& entry, const Json& saved, bool withCamp) {
        return IntOf(saved, "master") == static_cast<int64_t>(entry._master) &&
               IntOf(saved, "master_id") == static_cast<int64_t>(entry._masterID) &&
               (!withCamp || IntOf(saved, "camp") == static_cast<int64_t>(entry._camp));
    };
    if (data.contains("deck")) {
        const Json& saved = data.at("deck");
        // The camp has to match too, or a saved enemy deck of chapter 5 would come back as that
        // chapter's kMy deck, which stands earlier in the list.
        picks._deck = FindEntry(_selectDeckList, [&](const DeckData& entry) { return same(entry, saved, true); });
    }
    if (data.contains("common_ai")) {
        const Json& saved = data.at("common_ai");
        picks._commonAI =
            FindEntry(_selectCommonAiList, [&](const AiData& entry) { return same(entry, saved, false); });
    }
    if (data.contains("class_ai")) {
        // The class is not kept, so the AI's first class comes back.
        const Json& saved = data.at("class_ai");
        picks._classAI = FindEntry(_selectClassAiList, [&](const AiData& entry) { return same(entry, saved, false); });
    }
    if (data.contains("ai_strength")) {
        // The id alone is enough here, since this list holds nothing but strengths.
        const int64_t id = IntOf(data.at("ai_strength"), "master_id");
        picks._aiStrength = FindEntry(_selectAiStrengthList,
                                      [&](const AiData& entry) { return static_cast<int64_t>(entry._masterID) == id; });
    }
    return picks;
}

// Writes nothing unless both sides pass the same test as the start, so an unfinished choice does
// not replace the last complete one on disk.
void AIBattleSettingSceneMainUIManager::SaveSelect() {
    if (!_mySelected.IsSelected(_myPlayer) || !_enemySelected.IsSelected(false)) return;
    Json saved = Json::object();
    saved["my"] = _mySelected.ToJson();
    saved["enemy"] = _enemySelected.ToJson();
    saved["my_player"] = _myPlayer ? 1 : 0;
    saved["use_tutorial"] = _useTutorialMaster ? 1 : 0;
    FileUtils::SaveFromJson(SaveFile, saved, FileUtils::FileType::kData);
}

// Drops the side from a row: kMyDeck and kEnemyDeck share one list. SetSelect compares kinds to
// decide whether the table has to change.
AIBattleSettingSceneMainUIManager::ListKind AIBattleSettingSceneMainUIManager::KindOf(Select select) {
    switch (select) {
        case Select::kMyDeck:
        case Select::kEnemyDeck: return ListKind::kDeck;
        case Select::kMyCommonAI:
        case Select::kEnemyCommonAI: return ListKind::kCommonAI;
        case Select::kMyClassAI:
        case Select::kEnemyClassAI: return ListKind::kClassAI;
        case Select::kMyStrength:
        case Select::kEnemyStrength: return ListKind::kStrength;
        case Select::kNone: break;
    }
    return ListKind::kNone;
}

// Relies on the declaration order of Select, in which the four kMy rows are adjacent. kNone lies
// outside the range and would count as the enemy side, so callers rule it out by row or by kind
// before they touch a pick.
bool AIBattleSettingSceneMainUIManager::IsMySide(Select select) {
    return select >= Select::kMyDeck && select <= Select::kMyStrength;
}

// The names are indexed by the number of the ListKind, so both must keep the same order.
// kEnemyClassAI, for example, has kind 3 and gives "Base/EnemySetting/ClassAI".
std::string AIBattleSettingSceneMainUIManager::RowPath(Select select) {
    static constexpr std::array<const char*, 5> kRowNames = {"", "Deck", "CommonAI", "ClassAI", "Strength"};
    return fmt::format("Base/{}/{}", IsMySide(select) ? "MySetting" : "EnemySetting",
                       kRowNames[static_cast<size_t>(KindOf(select))]);
}

AIBattleSettingSceneMainUIManager::SelectedData& AIBattleSettingSceneMainUIManager::SideOf(Select select) {
    return IsMySide(select) ? _mySelected : _enemySelected;
}

// Redraws one row from its side's pick, with a null pick drawn as unset. It has to be called after
// each change to a pick, because the row does not follow the pointer by itself.
void AIBattleSettingSceneMainUIManager::UpdateSelectView(Select select) {
    if (select == Select::kNone) return;
    const SelectedData& side = SideOf(select);
    // select is captured by value, so a row's cell keeps reporting its own row, whichever one is
    // current later.
    Action action = Bind([this, select] { SetSelect(select); });
    switch (KindOf(select)) {
        case ListKind::kDeck: return SetSelectView(RowPath(select), side._deck, action);
        case ListKind::kCommonAI: return SetSelectView(RowPath(select), side._commonAI, action);
        case ListKind::kClassAI: return SetSelectView(RowPath(select), side._classAI, action);
        case ListKind::kStrength: return SetSelectView(RowPath(select), side._aiStrength, action);
        case ListKind::kNone: return;
    }
}

// Gives a row its cell, creating it on the first call. The new cell is named "view" because that
// is the path the next call looks for; without the name, each redraw would add another cell to the
// row.
Ref<AIBattleSelectCell> AIBattleSettingSceneMainUIManager::RowCell(const std::string& parentName, Action callback) {
    Ref<AIBattleSelectCell> cell =
        GetObject().Find(parentName + "/view") ? GetChildren<AIBattleSelectCell>(parentName + "/view") : nullptr;
    if (!cell) {
        cell = AIBattleSelectCell::Create(GetChildren(parentName));
        if (!cell) return nullptr;
        cell->GetObject().SetName("view");
    }
    SetButtonMotionAndCallback(cell->GetObject(), std::move(callback), true);
    return cell;
}

void AIBattleSettingSceneMainUIManager::SetSelectView(const std::string& parentName, const DeckData* data,
                                                      Action callback) {
    const Ref<AIBattleSelectCell> cell = RowCell(parentName, std::move(callback));
    if (!cell) return;
    data ? cell->Set(*data) : cell->Set();
}

void AIBattleSettingSceneMainUIManager::SetSelectView(const std::string& parentName, const AiData* data,
                                                      Action callback) {
    const Ref<AIBattleSelectCell> cell = RowCell(parentName, std::move(callback));
    if (!cell) return;
    data ? cell->Set(*data) : cell->Set();
}

// Makes a row current. Touching the current row again does nothing, so its table does not close
// and reopen. Going from kMyDeck to kEnemyDeck keeps the table, as both show the same list, and
// only the marker and the remove button are updated.
void AIBattleSettingSceneMainUIManager::SetSelect(Select sel) {
    if (sel == Select::kNone || sel == _select) return;
    // _select changes before the rest runs, since CreateTable and UpdateRemoveButton read it.
    const Select previous = std::exchange(_select, sel);
    if (previous == Select::kNone || KindOf(previous) != KindOf(sel)) {
        // Going from decks to common AIs, and on to strengths while the deck table closes, builds
        // just the strength table.
        if (_isTableClosing) {
            // The close under way ends by building the list of whichever row is current by then.
        } else if (_nowTable) {
            // Closing takes the old table view away.
            _isTableClosing = true;
            // The flag is already up when the effect starts, and the callback lowers it before
            // building the new table. If it stayed up, later changes of kind would wait for a
            // close that is no longer running.
            _nowTable->VerticalCloseEffect(Bind([this] {
                _isTableClosing = false;
                CreateTable();
            }));
        } else {
            CreateTable();
        }
    }
    const SceneObject side = GetChildren(IsMySide(sel) ? "Base/MySetting" : "Base/EnemySetting");
    const SceneObject row = GetChildren(RowPath(sel));
    if (_selected && side && row) {
        // A row's position is relative to its side, so the two are added to reach the space the
        // marker lives in. A side at x -200 with a row at x 20 puts the marker at -30 + 150 = 120
        // once its offset is added, or rather at -180 + 150 = -30.
        const Vec3 at = side.GetLocalPosition() + row.GetLocalPosition();
        _selected.SetLocalPosition(at.x + kMarkerOffsetX, at.y, at.z);
    }
    UpdateRemoveButton();
}

// Only AI picks can be removed. A deck can be replaced but not cleared, so the button stays off
// for deck rows.
void AIBattleSettingSceneMainUIManager::UpdateRemoveButton() {
    if (!_removeButton) return;
    const SelectedData& side = SideOf(_select);
    bool isSet = false;
    switch (KindOf(_select)) {
        case ListKind::kCommonAI: isSet = side._commonAI; break;
        case ListKind::kClassAI: isSet = side._classAI; break;
        case ListKind::kStrength: isSet = side._aiStrength; break;
        default: break;
    }
    _removeButton->SetEnabled(isSet);
}

int AIBattleSettingSceneMainUIManager::ListSize(ListKind kind) const {
    switch (kind) {
        case ListKind::kDeck: return static_cast<int>(_selectDeckList.size());
        case ListKind::kCommonAI: return static_cast<int>(_selectCommonAiList.size());
        case ListKind::kClassAI: return static_cast<int>(_selectClassAiList.size());
        case ListKind::kStrength: return static_cast<int>(_selectAiStrengthList.size());
        case ListKind::kNone: break;
    }
    return 0;
}

// Builds the table for the row that is current when this runs, which after a close effect may not
// be the row that started the close.
void AIBattleSettingSceneMainUIManager::CreateTable() {
    _nowTable =
        CommonTableView::Create(_scrollView, AIBattleSelectCell::kTemplate, ListSize(KindOf(_select)), GetDepth() + 1,
                                Bind([this](CommonTableCell& cell, int at) { CreateCell(cell, at); }));
    if (!_nowTable) return;
    _nowTable->SetCellTouchCallback(Bind([this](CommonTableCell& cell, int at) { CellTouchCallback(cell, at); }));
    _nowTable->VerticalOpenEffect();
}

void AIBattleSettingSceneMainUIManager::CreateCell(CommonTableCell& cell, int cellIndex) {
    const Ref<AIBattleSelectCell> view = cell.GetObject().GetComponent<AIBattleSelectCell>();
    if (!view) return;
    const auto at = static_cast<size_t>(cellIndex);
    switch (KindOf(_select)) {
        case ListKind::kDeck: return view->Set(_selectDeckList.at(at));
        case ListKind::kCommonAI: return view->Set(_selectCommonAiList.at(at));
        case ListKind::kClassAI: return view->Set(_selectClassAiList.at(at));
        case ListKind::kStrength: return view->Set(_selectAiStrengthList.at(at));
        case ListKind::kNone: return;
    }
}

// Stores the address of the touched entry as the current side's pick, then redraws the row.
void AIBattleSettingSceneMainUIManager::CellTouchCallback(CommonTableCell& cell, int cellIndex) {
    SelectedData& side = SideOf(_select);
    const auto at = static_cast<size_t>(cellIndex);
    // The old table stays touchable while it closes, and its cells may outnumber the new row's list.
    const auto pick = [at](auto& list, auto*& field) {
        // If the closing table has 12 cells and the new list 3 entries, a touch on cell 7 ends
        // here, and the pick, the row and the button stay as they are.
        if (at >= list.size()) return false;
        // field refers to the side's own pointer, so this changes the pick itself and not a copy.
        field = &list[at];
        return true;
    };
    bool isPicked = false;
    switch (KindOf(_select)) {
        case ListKind::kDeck: isPicked = pick(_selectDeckList, side._deck); break;
        case ListKind::kCommonAI: isPicked = pick(_selectCommonAiList, side._commonAI); break;
        case ListKind::kClassAI: isPicked = pick(_selectClassAiList, side._classAI); break;
        case ListKind::kStrength: isPicked = pick(_selectAiStrengthList, side._aiStrength); break;
        case ListKind::kNone: return;
    }
    if (!isPicked) return;
    UpdateSelectView(_select);
    // A pick has just been set, so only the kind decides whether it can be removed.
    if (_removeButton) _removeButton->SetEnabled(KindOf(_select) != ListKind::kDeck);
}

// Clears the current row's AI pick and redraws the row as unset. The choices in the list are not
// touched.
void AIBattleSettingSceneMainUIManager::RemoveButtonCallback() {
    SelectedData& side = SideOf(_select);
    switch (KindOf(_select)) {
        case ListKind::kCommonAI: side._commonAI = nullptr; break;
        case ListKind::kClassAI: side._classAI = nullptr; break;
        case ListKind::kStrength: side._aiStrength = nullptr; break;
        default: return;
    }
    UpdateSelectView(_select);
    if (_removeButton) _removeButton->SetEnabled(false);
}

// Does nothing until both sides are complete. The check also guarantees the two _deck pointers
// that are dereferenced further down.
void AIBattleSettingSceneMainUIManager::StartButtonCallback() {
    if (!_mySelected.IsSelected(_myPlayer) || !_enemySelected.IsSelected(false)) return;
    // Saved before the scene is replaced, so the next visit starts from these picks.
    SaveSelect();
    DebugOptions::Instance().SetBattleEnemyCardMakeItFront(true);
    // An unset pick becomes id 0. After the check above, that can happen only on the kMy side with
    // _myPlayer on; AI picks made there are passed along even so.
    const auto id = [](const AIBattleSelectCell::SaveData* pick) { return pick ? pick->_masterID : 0; };
    BattleSceneManager::ReplaceSceneForAI(
        _mySelected._deck->_cards, _enemySelected._deck->_cards, _mySelected._deck->_skinId,
        _enemySelected._deck->_skinId, kDefaultSleeveAndMat, kDefaultSleeveAndMat, kDefaultSleeveAndMat,
        kDefaultSleeveAndMat, id(_mySelected._commonAI), id(_mySelected._classAI), id(_mySelected._aiStrength),
        id(_enemySelected._commonAI), id(_enemySelected._classAI), id(_enemySelected._aiStrength), _myPlayer,
        _useTutorialMaster);
}

// flag refers to _myPlayer or _useTutorialMaster, so the toggle changes the member that saving and
// starting read later.
void AIBattleSettingSceneMainUIManager::ToggleCheck(const std::string& path, bool& flag) {
    flag = !flag;
    ShowCheck(path, flag);
}

// The mark is hidden through its alpha and stays active. If the widget is missing nothing is
// drawn, but the flag still counts.
void AIBattleSettingSceneMainUIManager::ShowCheck(const std::string& path, bool flag) {
    if (const Ref<Widget> value = GetChildren<Widget>(path + "/Value")) value->SetAlpha(flag ? 1 : 0);
}

VELTRUNE_COMPONENT(AIBattleSettingSceneMainUIManager);

}  // namespace veltrune
