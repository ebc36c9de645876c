/*
 * Deletes one of the player's decks in two steps: a popup that asks, then one that reports. The
 * consent button sends the request and prepares the report; the reply replaces the local decks and
 * closes the first popup, and the end of that closing creates the second. The caller's callback is
 * handed from the first popup to the second and runs when the report has closed.
 */
#include "scenes/deck/book/deck_delete_popups.h"

#include "data/master/class_master.h"
#include "data/user/user_deck.h"
#include "framework/framework.h"
#include "framework/scene/scene_base.h"
#include "net/http_manager.h"

namespace veltrune {

Ref<DeckDeletePopup> DeckDeletePopup::Create(uint32_t deckUid) {
    const auto popup = WidgetManager::CreateTemplate<DeckDeletePopup>("UI/Scenes/DeckMainScene/DeckDeletePopup");
    popup->Setup(deckUid);
    return popup;
}

void DeckDeletePopup::Setup(uint32_t deckUid) {
    _deckUid = deckUid;
    const auto deck = UserDeck::Instance().GetValueFromPrimaryKey(deckUid);
    _deckName = deck->_name;
    ReplaceTextString("Popup/CampName", ClassUtils::GetClassName(deck->GetDeckClass(), ClassUtils::NameKind::kFull));
    ReplaceTextString("Popup/DeckName", _deckName);
    // A deck that can be used in battle is labelled as complete, any other as still being made.
    ReplaceTextString("Popup/Status", deck->IsUseBattle() ? "作成済み" : "作成中");
    SetButtonMotionAndCallback("Popup/ConsentButton", Bind([this] {
                                   // Taps are ignored while the popup is not open and once the
                                   // request has gone out, so a double tap sends one deletion.
                                   if (!IsOpen() || _isSent) return;
                                   DeleteDeckRequest();
                                   // Name and callback are copied at the tap, since the popup may
                                   // be gone when this runs. A callback given to SetDeleteCallback
                                   // after the tap would therefore not be called.
                                   SetCloseEndCallback([name = _deckName, callback = _deleteCallback] {
                                       DeckDeleteEndPopup::Create(name)->SetDeleteEndCallback(callback);
                                   });
                               }));
    SetCloseButton("Popup/CancelButton");
    GetSceneObject().SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    Open();
}

void DeckDeletePopup::DeleteDeckRequest() {
    _isSent = true;
    // Touch is restored in the reply handler, after the new decks are stored. There may be no
    // scene at either time, so both places test for it.
    if (const auto scene = SceneBase::GetInstance()) scene->SetIsTouchActive(true, false);
    // The popup is reached through a Ref that is tested before use, so the decks are updated even
    // if it no longer exists.
    HttpManager::Instance().PostWithLoading("/deck/delete.php", {{"deck_no", std::to_string(_deckUid)}},
                                            [self = Ref<DeckDeletePopup>(this)](const Json& reply) {
                                                // A reply without the decks is turned down before
                                                // anything is cleared, so the local rows stay as
                                                // they were.
                                                if (!reply.contains("user_deck")) return false;
                                                // The reply holds every slot: a deck missing from it is gone.
                                                UserDeck::Instance().DelValue();
                                                UserDeck::Instance().SetValue(reply["user_deck"]);
                                                if (const auto scene = SceneBase::GetInstance())
                                                    scene->SetIsTouchActive(true, true);
                                                // Comes last, so that the report and the caller's
                                                // callback find the decks already updated.
                                                if (self) self->Close();
                                                return true;
                                            });
}

Ref<DeckDeleteEndPopup> DeckDeleteEndPopup::Create(const std::string& deckName) {
    const auto popup = WidgetManager::CreateTemplate<DeckDeleteEndPopup>("UI/Scenes/DeckMainScene/DeckDeleteEndPopup");
    popup->Setup(deckName);
    return popup;
}

void DeckDeleteEndPopup::Setup(const std::string& deckName) {
    _deckName = deckName;
    ReplaceTextString("Popup/DeckName", _deckName);
    SetButtonMotionAndCallback("Popup/ConsentButton", Bind(&DeckDeleteEndPopup::Close));
    // Reads the member when the popup closes, not now. This lets DeckDeletePopup set the callback
    // after Create has already opened the popup.
    SetCloseEndCallback(Bind([this] { Call(_deleteEndCallback); }));
    GetSceneObject().SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    Open();
}

VELTRUNE_COMPONENT(DeckDeletePopup);
VELTRUNE_COMPONENT(DeckDeleteEndPopup);

}  // namespace veltrune
