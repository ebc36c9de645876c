/*
 * Lists the template decks of one class and turns the chosen one into a deck of the player's.
 * ReplaceScene stores the class in a singleton, and CreateSceneLayout filters the master rows by
 * it and gives them to the UI manager, which builds the table. Touching a cell opens the check
 * popup, whose consent button posts the template to the server. When the reply has been stored,
 * the popup closes and the editor opens on the new deck.
 */
#include "scenes/deck/create/auto_create_deck_scene_manager.h"

#include "data/user/user_deck.h"
#include "framework/framework.h"
#include "framework/scene/scene_main_ui_base.h"
#include "framework/widget/common_table_view.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"
#include "net/http_manager.h"
#include "scenes/deck/book/deck_card_list_popup.h"
#include "scenes/deck/create/create_new_deck_scene_manager.h"
#include "scenes/deck/deck_main_deck_select_table.h"
#include "scenes/deck/edit/edit_deck_scene_manager.h"

namespace veltrune {
namespace {

struct Visit : Singleton<Visit> {
    // Used if the scene is entered before any call of ReplaceScene.
    CardClass _class = CardClass::kSev;
};

void ReturnToPicker() { CreateNewDeckSceneManager::ReplaceScene(true); }

}  // namespace

/// Shows a template deck, and has the server make a deck from it.
class AutoCreateDeckCheckPopup : public PopupBase {
public:
    static Ref<AutoCreateDeckCheckPopup> Create(uint32_t deckId) {
        const auto popup = WidgetManager::CreateTemplate<AutoCreateDeckCheckPopup>(
            "UI/Scenes/AutoCreateDeckScene/AutoCreateDeckCheckPopup");
        popup->Setup(deckId);
        return popup;
    }

private:
    void Setup(uint32_t deckId);
    void DeckCopyRequest();

    uint32_t _deckId = 0;
    bool _connectFlg = false;
};

void AutoCreateDeckCheckPopup::Setup(uint32_t deckId) {
    _deckId = deckId;
    // The template row is converted to a user deck value so that the cell of the deck list can
    // draw it.
    const auto cell = DeckMainDeckSelectTable::CreateCell(
        *AutoDeckMaster::Instance().GetValueFromPrimaryKey(deckId)->ToUserDeckValueForCell());
    cell->GetSceneObject().SetParent(GetChildren("Popup/DeckCell"));
    cell->GetSceneObject().SetLocalPosition(0, 0, 0);
    SetButtonMotionAndCallback("Popup/ConsentButton", Bind(&AutoCreateDeckCheckPopup::DeckCopyRequest));
    SetButtonMotionAndCallback("Popup/CancelButton", Bind(&AutoCreateDeckCheckPopup::Close));
    SetButtonMotionAndCallback("Popup/CheckButton", Bind([this] {
                                   DeckCardListPopup::Create(0, _deckId, true,
                                                             DeckCardListPopup::DeckCardSceneType::kAutoCreate);
                               }));
    // Comes after the cell is attached, so that the cell gets the layer along with the other
    // children.
    GetSceneObject().SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    Open();
}

void AutoCreateDeckCheckPopup::DeckCopyRequest() {
    // IsOpen is tested first, so a tap before the popup is open doesn't use up the flag; exchange
    // sets it and returns the old value, so a second tap sends nothing.
    if (!IsOpen() || std::exchange(_connectFlg, true)) return;
    // The same id keys two tables: one row gives the class, the other the cards.
    const auto autoDeck = AutoDeckMaster::Instance().GetValueFromPrimaryKey(_deckId);
    const auto deck = DeckMaster::Instance().GetValueFromPrimaryKey(_deckId);
    const Json parameters = {{"class", std::to_string(static_cast<int>(autoDeck->_class))},
                             {"deck_no", "0"},
                             {"card_ids", deck->GetCardIds()},
                             {"auto_deck_no", std::to_string(_deckId)},
                             {"sleeve_id", SettingDefault::kDeckSleeve}};
    if (const auto scene = SceneBase::GetInstance()) scene->SetIsTouchActive(true, false);
    HttpManager::Instance().PostWithLoading(
        "/deck/create.php", parameters, [self = Ref<AutoCreateDeckCheckPopup>(this)](const Json& reply) {
            const auto deckNo = NumberAt<uint32_t>(reply, "deck_no");
            const auto cls = static_cast<CardClass>(NumberAt<uint32_t>(reply, "class"));
            if (!reply.contains("user_deck")) return false;
            UserDeck::Instance().SetValue(reply["user_deck"]);
            if (const auto scene = SceneBase::GetInstance()) scene->SetIsTouchActive(true, true);
            // Holds copies, because it can run after this handler has returned, at the end of the
            // popup's closing.
            const Action openEditor = [cls, deckNo] {
                EditDeckSceneManager::ReplaceScene(cls, deckNo, EditDeckSceneManager::EditDeckAutoStatus::kDeckAuto);
            };
            // The popup may be gone by the time the reply comes; with no closing to wait for, the
            // editor opens directly.
            if (!self) {
                openEditor();
                return true;
            }
            self->SetCloseEndCallback(openEditor);
            self->Close();
            return true;
        });
}

/// The template decks of the class as a list.
class AutoCreateDeckSceneMainUIManager : public SceneMainUIBase {
public:
    void SetDeckList(AutoDeckMaster::RowList deckList);

protected:
    bool Init() override;

private:
    void CreateCell(CommonTableCell& cell, int cellIndex) const;

    AutoDeckMaster::RowList _deckList;
};

bool AutoCreateDeckSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;
    Header::SetTitlePosition(GetChildren("ReturnButton"));
    SetButtonMotionAndCallback("ReturnButton", Action(ReturnToPicker), SoundEffectDefine::kNegativeTouch);
    return true;
}

void AutoCreateDeckSceneMainUIManager::SetDeckList(AutoDeckMaster::RowList deckList) {
    // The list has to be in place before the table is made, since CreateCell draws from it. A
    // touched index also finds its template by position here, so the order must not change while
    // the table is in use.
    _deckList = std::move(deckList);
    const auto table = CommonTableView::Create(
        GetChildren("ScrollView"), "UI/Scenes/DeckMainScene/DeckMainDeckSelectTableCell",
        static_cast<int>(_deckList.size()), GetDepth() + 1, Bind(&AutoCreateDeckSceneMainUIManager::CreateCell),
        CommonTableView::CellButtonKind::kButtonMotion, CommonTableView::ScrollBarKind::kFirst, {10, 10});
    table->SetCellTouchCallback(Bind([this](CommonTableCell&, int cellIndex) {
        AutoCreateDeckCheckPopup::Create(_deckList.at(cellIndex)->_deckId);
    }));
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
}

void AutoCreateDeckSceneMainUIManager::CreateCell(CommonTableCell& cell, int cellIndex) const {
    const auto& deck = _deckList.at(cellIndex);
    // A row whose class is the zero value leaves the cell as the table made it.
    if (deck->_class != CardClass{}) DeckMainDeckSelectTable::CreateCell(cell, *deck->ToUserDeckValueForCell());
}

void AutoCreateDeckSceneManager::ReplaceScene(CardClass deckClass) {
    Visit::Instance()._class = deckClass;
    SceneBase::ReplaceScene(kSceneName);
}

void AutoCreateDeckSceneManager::CreateSceneLayout() {
    // A class with no templates gives an empty list, and so a table of 0 cells.
    _deckList = AutoDeckMaster::Instance().FindAll(
        [](const AutoDeckMasterValue& row) { return row._class == Visit::Instance()._class; });
    _uiManager = WidgetManager::CreateTemplate<AutoCreateDeckSceneMainUIManager>(
        "UI/Scenes/AutoCreateDeckScene/AutoCreateDeckScene");
    _uiManager->SetDeckList(_deckList);
    Footer::Create(FooterKind::kNone, 2);
    Header::Create(2);
}

void AutoCreateDeckSceneManager::LeaveByBackKey() {
    // Shuts the key first, so that a second press can't ask for another scene change.
    SetBackKeyEnable(false);
    ReturnToPicker();
}

VELTRUNE_COMPONENT(AutoCreateDeckCheckPopup);
VELTRUNE_COMPONENT(AutoCreateDeckSceneMainUIManager);
VELTRUNE_COMPONENT(AutoCreateDeckSceneManager);

}  // namespace veltrune
