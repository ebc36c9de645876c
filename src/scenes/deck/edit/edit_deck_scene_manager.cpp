#include "scenes/deck/edit/edit_deck_scene_manager.h"

#include "framework/framework.h"
#include "scenes/deck/deck_main_scene_manager.h"

namespace veltrune {
namespace {

struct EditDeckVisit : Singleton<EditDeckVisit> {
    CardClass _deckClass = CardClass::kSev;
    uint32_t _deckUid = 0;
    EditDeckSceneManager::EditDeckAutoStatus _status = EditDeckSceneManager::EditDeckAutoStatus::kNone;
};

}  // namespace

void EditDeckSceneManager::ReplaceScene(CardClass deckClass, uint32_t deckUid, EditDeckAutoStatus status) {
    EditDeckVisit& visit = EditDeckVisit::Instance();
    visit._deckClass = deckClass;
    visit._deckUid = deckUid;
    visit._status = status;
    Enter();
}

// TODO: the header and both lists follow.
void EditDeckSceneManager::CreateSceneLayout() {}

void EditDeckSceneManager::SceneTransitionFinish() {
    SetIsTouchActive(true);
    PagedScene::SceneTransitionFinish();
}

void EditDeckSceneManager::OnTouchBegan(Vec3 position) { SetDragCardPos(position); }
void EditDeckSceneManager::OnTouchMoved(Vec3 position) { SetDragCardPos(position); }
void EditDeckSceneManager::SetDragCardPos(Vec3) const {}
void EditDeckSceneManager::OpenCreateNotice() const {}

void EditDeckSceneManager::LeaveByBackKey() {
    DeckMainSceneManager::ReplaceScene(DeckMainSceneManager::BookKind::kTop, 0);
}

VELTRUNE_COMPONENT(EditDeckSceneManager);

}  // namespace veltrune
