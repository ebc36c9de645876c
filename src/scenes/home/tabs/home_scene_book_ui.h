#pragma once

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

/// The page that leads to the player's decks, cards and leaders.
class BookTopUI : public HomeSceneMovementBase {
public:
    enum class ButtonKind { kDeckEdit, kCardList, kLeaderSkinChange };

    /// The home scene runs it as soon as it has made the page; the start of the page does not run it again.
    bool Init() override;

private:
    void SetDeckEditButton();
    void SetCardListButton();
    void SetLeaderSkinChangeButton();
    static void OnPageOpen() { OpenDescription(true); }
    static void OpenDescription(bool firstTime);

    bool _initialised = false;
};

/// The home screen's book tab, which has one page.
class HomeSceneBookUI : public WidgetBase, public HomeSceneUIBase {
public:
    void Setup();

    void PageOpen() override { _topUI->PageOpen(); }
    void PageClose(Action callback) override { _topUI->PageClose(std::move(callback)); }
    bool IsOpened() const override { return _topUI->IsOpened(); }

private:
    Ref<BookTopUI> _topUI;
};

}  // namespace veltrune
