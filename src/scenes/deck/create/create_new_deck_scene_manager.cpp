/*
 * Lets the player pick the class of a new deck, then opens the editor or the template decks for
 * it. ReplaceScene stores the mode in Visit before it enters the scene, and the picker copies it
 * in Init to choose the title and to steer Decide. The return button and the back key both lead
 * back to the menu page.
 */
#include "scenes/deck/create/create_new_deck_scene_manager.h"

#include "data/user/user_class.h"
#include "framework/framework.h"
#include "framework/widget/footer.h"
#include "framework/widget/header.h"
#include "scenes/deck/create/auto_create_deck_scene_manager.h"
#include "scenes/deck/deck_main_scene_manager.h"
#include "scenes/deck/edit/edit_deck_scene_manager.h"
#include "scenes/story/class_select_ui_base.h"

namespace veltrune {
namespace {

// Carries the mode from the static ReplaceScene to the picker, whose Init takes no argument for
// it. It keeps its value until the next ReplaceScene.
struct Visit : Singleton<Visit> {
    bool _autoFlg = false;
};

void ReturnToMenu() { DeckMainSceneManager::ReplaceScene(DeckMainSceneManager::BookKind::kCreateNewDeckMenu, 0); }

}  // namespace

/// The class picker of a new deck.
class CreateNewDeckSceneMainUIManager : public ClassSelectUIBase {
protected:
    bool Init() override;

private:
    void Decide(CardClass cls) const;

    bool _autoFlg = false;
};

bool CreateNewDeckSceneMainUIManager::Init() {
    if (!ClassSelectUIBase::Init()) return false;
    _autoFlg = Visit::Instance()._autoFlg;
    // Needs a UserClass row for each of the five classes below, since the result is dereferenced.
    const auto skinOf = [](CardClass cls) {
        return UserClass::Instance().GetValueFromPrimaryKey(static_cast<uint32_t>(cls))->_skinId;
    };
    ClassSelectUIBase::Init(CardClass::kSev, skinOf(CardClass::kSev), skinOf(CardClass::kRud), skinOf(CardClass::kLume),
                            skinOf(CardClass::kGesh), skinOf(CardClass::kBrum));
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    for (const char* part : {"Title", "ReturnButton"}) Header::SetTitlePosition(GetChildren(part));
    ReplaceTextString("Title/Label", _autoFlg ? "テンプレートデッキ作成" : "新規デッキ作成");
    SetButtonMotionAndCallback("ReturnButton", Action(ReturnToMenu), SoundEffectDefine::kNegativeTouch);
    SetDecisionButtonCallback(Bind(&CreateNewDeckSceneMainUIManager::Decide));
    ViewOpen();
    return true;
}

void CreateNewDeckSceneMainUIManager::Decide(CardClass cls) const {
    if (_autoFlg) return AutoCreateDeckSceneManager::ReplaceScene(cls);
    // No deck has been made yet, so 0 goes where the deck copy passes the number of its new deck.
    EditDeckSceneManager::ReplaceScene(cls, 0, EditDeckSceneManager::EditDeckAutoStatus::kNone);
}

void CreateNewDeckSceneManager::ReplaceScene(bool autoFlg) {
    // Must come before Enter, because the picker reads it when it starts.
    Visit::Instance()._autoFlg = autoFlg;
    Enter();
}

void CreateNewDeckSceneManager::CreateSceneLayout() {
    WidgetManager::CreateTemplate("UI/Scenes/CreateNewDeckScene/CreateNewDeckScene");
    Header::Create(2);
    Footer::Create(FooterKind::kNone, 2);
}

void CreateNewDeckSceneManager::LeaveByBackKey() { ReturnToMenu(); }

VELTRUNE_COMPONENT(CreateNewDeckSceneMainUIManager);
VELTRUNE_COMPONENT(CreateNewDeckSceneManager);

}  // namespace veltrune
