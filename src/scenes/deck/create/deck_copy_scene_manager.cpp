/*
 * Lists the player's decks and has the server copy the one picked. A touched cell opens
 * DeckCopyCheckPopup with that deck's id; its consent button posts the request, and the reply puts
 * the new deck into UserDeck, closes the popup and opens the editor on the copy. While the request
 * runs, the back key is off and the popup's cancel button and mask do nothing.
 */
#include "scenes/deck/create/deck_copy_scene_manager.h"

#include "data/user/user_deck.h"
#include "engine/base/log.h"
#include "framework/framework.h"
#include "framework/scene/scene_main_ui_base.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/common_table_view.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"
#include "net/http_manager.h"
#include "scenes/deck/book/deck_card_list_popup.h"
#include "scenes/deck/deck_main_deck_select_table.h"
#include "scenes/deck/deck_main_scene_manager.h"
#include "scenes/deck/edit/edit_deck_scene_manager.h"

namespace veltrune {
namespace {

void ReturnToMenu() { DeckMainSceneManager::ReplaceScene(DeckMainSceneManager::BookKind::kCreateNewDeckMenu, 0); }

}  // namespace

/// Shows the deck to copy, and has the server copy it into a free slot.
class DeckCopyCheckPopup : public PopupBase {
public:
    // The popup comes back already open, since Setup ends with Open.
    static Ref<DeckCopyCheckPopup> Create(uint32_t deckUid) {
        const auto popup =
            WidgetManager::CreateTemplate<DeckCopyCheckPopup>("UI/Scenes/DeckCopyScene/DeckCopyCheckPopup");
        popup->Setup(deckUid);
        return popup;
    }

private:
    void Setup(uint32_t deckUid);
    void CopyRequest();

    uint32_t _deckUid = 0;
    // True from the first consent on; it blocks a second request and closing by hand.
    bool _connectFlg = false;
};

void DeckCopyCheckPopup::Setup(uint32_t deckUid) {
    _deckUid = deckUid;
    _connectFlg = false;
    SetButtonMotionAndCallback("Popup/ConsentButton", Bind(&DeckCopyCheckPopup::CopyRequest));
    // Once the copy is asked for, only its reply closes the popup.
    SetButtonMotionAndCallback("Popup/CancelButton", Bind([this] {
                                   if (!_connectFlg) Close();
                               }));
    SetOnClickMaskCallback(Bind([this] {
        if (!_connectFlg) Close();
    }));
    SetButtonMotionAndCallback("Popup/CheckButton", Bind([this] {
                                   DeckCardListPopup::Create(_deckUid, 0, true,
                                                             DeckCardListPopup::DeckCardSceneType::kAutoCreate);
                               }));
    // deckUid must name a stored deck, because the row is dereferenced here.
    const auto cell = DeckMainDeckSelectTable::CreateCell(*UserDeck::Instance().GetValueFromPrimaryKey(deckUid));
    cell->GetSceneObject().SetParent(GetChildren("Popup/DeckCell"));
    cell->GetSceneObject().SetLocalPosition(0, 0, 0);
    // The cell only pictures the deck here, so it must not react to touches as a list cell does.
    cell->RemoveComponent<ButtonMotion>();
    GetSceneObject().SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    Open();
}

void DeckCopyCheckPopup::CopyRequest() {
    // exchange sets the flag and returns its old value: the first press gets false and goes on, a
    // second gets true and stops, so the request is sent once however often the button is pressed.
    if (std::exchange(_connectFlg, true)) return;
    // Touches stay on but the back key goes off, so the player cannot leave by it before the
    // reply, which turns it on again.
    if (const auto scene = SceneBase::GetInstance()) scene->SetIsTouchActive(true, false);
    HttpManager::Instance().Post("/deck/create.php", {{"deck_no", std::to_string(_deckUid)}},
                                 [self = Ref<DeckCopyCheckPopup>(this)](const Json& reply) {
                                     const auto deckNo = NumberAt<uint32_t>(reply, "deck_no");
                                     const auto cls = static_cast<CardClass>(NumberAt<uint32_t>(reply, "class"));
                                     // A reply without user_deck stops here, before the store or
                                     // the scene is changed.
                                     if (!reply.contains("user_deck")) return false;
                                     // Stored before the editor opens, so that the new deck is
                                     // already in UserDeck when the editor is given its number.
                                     UserDeck::Instance().SetValue(reply["user_deck"]);
                                     Log::Info("デッキを正常にコピーしました。");
                                     if (self) self->Close();
                                     if (const auto scene = SceneBase::GetInstance())
                                         scene->SetIsTouchActive(true, true);
                                     EditDeckSceneManager::ReplaceScene(
                                         cls, deckNo, EditDeckSceneManager::EditDeckAutoStatus::kDeckCopy);
                                     return true;
                                 });
}

/// The player's decks as a list, each leading to the copy's confirmation.
class DeckCopySceneMainUIManager : public SceneMainUIBase {
protected:
    bool Init() override;

private:
    void CreateCell(CommonTableCell& cell, int cellIndex) const;
    void CellTouched(CommonTableCell& cell, int cellIndex) const;
};

bool DeckCopySceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;
    // Makes as many cells as GetDeckNumber reports, unlike the deck book's list, which makes
    // SettingMax::kUserDeck of them.
    const int count = static_cast<int>(UserDeck::Instance().GetDeckNumber());
    const auto table = CommonTableView::Create(
        GetChildren("ScrollView"), "UI/Scenes/DeckMainScene/DeckMainDeckSelectTableCell", count, GetDepth() + 1,
        Bind(&DeckCopySceneMainUIManager::CreateCell), CommonTableView::CellButtonKind::kButtonMotion,
        CommonTableView::ScrollBarKind::kSecond, {10, 50});
    table->SetScrollBarLocalPosition(16, 90, 0);
    table->SetCellTouchCallback(Bind(&DeckCopySceneMainUIManager::CellTouched));
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    Header::SetTitlePosition(GetChildren("ReturnButton"));
    SetButtonMotionAndCallback("ReturnButton", Action(ReturnToMenu), SoundEffectDefine::kNegativeTouch);
    return true;
}

// Reads the same sorted list by the same index as CellTouched, so the deck offered for copying is
// the one shown, as long as the order has not changed in between. An empty deck leaves the cell as
// it is.
void DeckCopySceneMainUIManager::CreateCell(CommonTableCell& cell, int cellIndex) const {
    const auto deck = UserDeck::Instance().GetSortIdAsk().at(cellIndex);
    if (!deck->IsEmpty()) DeckMainDeckSelectTable::CreateCell(cell, *deck);
}

void DeckCopySceneMainUIManager::CellTouched(CommonTableCell&, int cellIndex) const {
    DeckCopyCheckPopup::Create(UserDeck::Instance().GetSortIdAsk().at(cellIndex)->_uId);
}

void DeckCopySceneManager::CreateSceneLayout() {
    WidgetManager::CreateTemplate("UI/Scenes/DeckCopyScene/DeckCopyScene");
    Header::Create(2);
    Footer::Create(FooterKind::kNone, 2);
}

void DeckCopySceneManager::LeaveByBackKey() { ReturnToMenu(); }

VELTRUNE_COMPONENT(DeckCopyCheckPopup);
VELTRUNE_COMPONENT(DeckCopySceneMainUIManager);
VELTRUNE_COMPONENT(DeckCopySceneManager);

}  // namespace veltrune
