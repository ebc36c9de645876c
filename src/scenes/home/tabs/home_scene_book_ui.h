#pragma once

#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

/// The page that leads to the player's decks, cards and leaders.
class BookTopUI : public HomeSceneMovementBase {
public:
    enum class ButtonKind { kDeckEdit, kCardList, kLeaderSkinChange };

    void Setup();

private:
    static void OpenDescription(bool firstTime);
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
