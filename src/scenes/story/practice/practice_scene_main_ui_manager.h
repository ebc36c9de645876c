#pragma once

#include <array>

#include "framework/scene/scene_main_ui_base.h"
#include "scenes/story/practice/practice_pages.h"

namespace veltrune {

/// Leads through the practice scene's three pages, and remembers what was chosen on them.
class PracticeSceneMainUIManager : public SceneMainUIBase {
public:
    enum class LayoutKind { kDeckSelect, kClassSelect, kDifficultSelect };

protected:
    bool Init() override;

private:
    void PageOpen();
    void PageClose(Action callback);
    void ChangeTitle();
    void GoForwardTo(LayoutKind kind);
    void GoBackTo(LayoutKind kind);
    /// Ignored while another change runs.
    void ChangePage(LayoutKind kind, Action backKey);

    void DeckSelectCallback(uint32_t deckId);
    void ClassDecisionButtonCallback(CardClass enemyClass);
    void DifficultSelectButtonCallback(SingleDifficult difficult);
    void ReturnButtonCallback();
    void DescriptionButtonCallback();

    /// By `LayoutKind`. The pages are parts of this view, and last as long as it does.
    std::array<PracticeSceneLayoutInterface*, 3> _pageList{};
    Ref<PracticeDifficultSelectUI> _difficultPage;
    LayoutKind _kind = LayoutKind::kDeckSelect;
    uint32_t _selectedDeckId = 0;
    CardClass _selectedClass = CardClass::kSev;
    bool _isOpenedPopup = false;
    bool _isChangingPage = false;
};

}  // namespace veltrune
