#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/scene/scene_main_ui_base.h"
#include "scenes/story/paged_scene.h"
#include "shared/php_define.h"

namespace veltrune {

class CardListUI;

/// The editor's header: the deck's name, class and totals, and the save and check buttons.
class EditDeckSceneMainUIManager : public SceneMainUIBase {
public:
    static constexpr char kDeckNameInputObjectName[] = "DeckInfo/DeckNameInput";
    static constexpr char kDeckNameObjectName[] = "DeckInfo/DeckNameInput/Label";

    /// A tap on the name opens the name entry; every confirmed name goes to `callback`.
    void SetDeckNameInput(uint32_t deckUID, std::function<void(const std::string&)> callback);
    void SetDeckName(const std::string& name) const;
    void SetClassLabel(CardClass cls) const;
    void SetSoul(unsigned num) const;
    /// Red once the deck holds more than a battle deck.
    void SetDeckCardNum(unsigned num) const;
    void SetRarityCardNum(CardRare rare, int num) const;
    void SetSaveButtonCallback(Action action) const;
    void SetCheckButtonCallback(Action action) const;
    void SetEnableSaveButton(bool flg) const;

private:
    void OpenDeckNameInput(uint32_t deckUID);

    std::function<void(const std::string&)> _deckNameInputCallback;
};

/// The deck editor: the header with the deck's totals, the deck's own list and the pool of cards that it may take.
/// Every way of making or changing a deck ends here.
class EditDeckSceneManager : public PagedScene<EditDeckSceneManager> {
public:
    /// How the deck handed to the editor was made; a made deck is announced when the editor opens.
    enum class EditDeckAutoStatus { kNone = 0, kDeckAuto = 1, kDeckCopy = 2, kDeckCode = 3 };
    static constexpr char kSceneName[] = "EditDeckScene";

    /// Opens the editor on a deck. `deckUid` is the deck's slot, or 0 for a new deck of `deckClass` that the server
    /// does not hold yet; for a saved deck the class is read from its row.
    static void ReplaceScene(CardClass deckClass, uint32_t deckUid,
                             EditDeckAutoStatus status = EditDeckAutoStatus::kNone);

    // SetBackKeyEnable, GetBackKeyEnable and SetBackKeyCallback come from PagedScene.

protected:
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override;
    void OnTouchBegan(Vec3 position) override;
    void OnTouchMoved(Vec3 position) override;
    void LeaveByBackKey() override;

private:
    void SetDragCardPos(Vec3 position) const;
    void OpenCreateNotice() const;

    Ref<EditDeckSceneMainUIManager> _uiManager;
    Ref<CardListUI> _cardListUI;
};

}  // namespace veltrune
