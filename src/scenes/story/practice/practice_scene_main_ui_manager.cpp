/*
 * Leads from deck to enemy class to difficulty, and from there to the battle popup. `Init` creates
 * the pages, ties their callbacks to this view and opens the first one; a choice is stored and
 * then moves on through `GoForwardTo`. Page changes run through `ChangePage`, which closes the
 * current page and, once it is gone, switches `_kind`, updates the back key and opens the next. A
 * step forward adds a back action and a step back removes one, so the stack follows the page.
 */
#include "scenes/story/practice/practice_scene_main_ui_manager.h"

#include "data/user/user_deck.h"
#include "framework/framework.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/story/practice/practice_battle_popup.h"
#include "scenes/story/practice_scene_manager.h"
#include "scenes/tutorial/tutorial_manager.h"

namespace veltrune {

bool PracticeSceneMainUIManager::Init() {
    if (!SceneMainUIBase::Init()) return false;

    const auto deckPage = GetChildren("DeckSelectUI").AddComponent<PracticeDeckSelectUI>();
    deckPage->Setup();
    deckPage->SetTouchCallback(Bind([this](uint32_t deckId) { DeckSelectCallback(deckId); }));

    const auto classPage = GetChildren("ClassSelectUI").AddComponent<PracticeClassSelectUI>();
    classPage->InitFromDefaultSkin(_selectedClass);
    classPage->SetDecisionButtonCallback(Bind([this](CardClass cls) { ClassDecisionButtonCallback(cls); }));
    classPage->SetActive(false);

    _difficultPage = GetChildren("DifficultSelectUI").AddComponent<PracticeDifficultSelectUI>();
    _difficultPage->SetCellTouchCallback(Bind([this](SingleDifficult level) { DifficultSelectButtonCallback(level); }));
    _difficultPage->SetActive(false);

    // The order has to be that of `LayoutKind`, because `_kind` is the index. The list must also
    // be filled before `PageOpen` reads it.
    _pageList = {&*deckPage, &*classPage, &*_difficultPage};
    PageOpen();

    SetButtonMotionAndCallback("BackButton", Bind(&PracticeSceneMainUIManager::ReturnButtonCallback),
                               SoundEffectDefine::kNegativeTouch);
    SetButtonMotionAndCallback("DescriptionButton", Bind(&PracticeSceneMainUIManager::DescriptionButtonCallback));
    return true;
}

void PracticeSceneMainUIManager::PageOpen() {
    SetActive(true);
    _pageList.at(static_cast<size_t>(_kind))->PageOpen();
    ChangeTitle();
}

void PracticeSceneMainUIManager::PageClose(Action callback) {
    _pageList.at(static_cast<size_t>(_kind))->PageClose(std::move(callback));
}

void PracticeSceneMainUIManager::ChangeTitle() {
    // Indexed by `LayoutKind`, like `_pageList`.
    static constexpr std::array kTitles{"デッキ選択", "対戦相手クラス選択", "難易度選択"};
    ReplaceTextString("Title/Label", kTitles.at(static_cast<size_t>(_kind)));
}

void PracticeSceneMainUIManager::GoForwardTo(LayoutKind kind) {
    // `_kind` is bound here while it still names the page being left. Going from `kDeckSelect` to
    // `kClassSelect` thus stores a return to `kDeckSelect`.
    ChangePage(kind, Bind(&PracticeSceneMainUIManager::GoBackTo, _kind));
}

void PracticeSceneMainUIManager::GoBackTo(LayoutKind kind) { ChangePage(kind, nullptr); }

void PracticeSceneMainUIManager::ChangePage(LayoutKind kind, Action backKey) {
    // Tests and sets the flag in one step. A second tap during the closing effect is dropped, so
    // it cannot add a second back action.
    if (std::exchange(_isChangingPage, true)) return;
    PageClose(Bind([this, kind, backKey] {
        _isChangingPage = false;
        _kind = kind;
        // A null action takes the entry of the page just left off the stack.
        PracticeSceneManager::SetBackKeyCallback(backKey);
        PageOpen();
    }));
}

void PracticeSceneMainUIManager::DeckSelectCallback(uint32_t deckId) {
    _selectedDeckId = deckId;
    GoForwardTo(LayoutKind::kClassSelect);
}

void PracticeSceneMainUIManager::ClassDecisionButtonCallback(CardClass enemyClass) {
    _selectedClass = enemyClass;
    const auto deck = UserDeck::Instance().GetValueFromPrimaryKey(_selectedDeckId);
    // The difficulty page builds its table from these rows when it opens, so they are set before
    // the change starts.
    _difficultPage->SetClassData(deck->GetDeckClass(), enemyClass);
    GoForwardTo(LayoutKind::kDifficultSelect);
}

void PracticeSceneMainUIManager::DifficultSelectButtonCallback(SingleDifficult difficult) {
    // `_isChangingPage` is tested first, so that a tap refused for that reason does not set
    // `_isOpenedPopup`, which is cleared only when a popup closes.
    if (_isChangingPage || std::exchange(_isOpenedPopup, true)) return;
    const auto popup = PracticeBattlePopup::Create(_selectedDeckId, _selectedClass, difficult);
    popup->SetCloseEndCallback(Bind([this] { _isOpenedPopup = false; }));
    popup->Open();
}

void PracticeSceneMainUIManager::ReturnButtonCallback() {
    switch (_kind) {
        case LayoutKind::kDeckSelect:
            return HomeSceneManager::ReplaceScene(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kSingle);
        // The button goes back without running the stored back action, but `GoBackTo` still
        // removes it, which keeps button and back key in step.
        case LayoutKind::kClassSelect: return GoBackTo(LayoutKind::kDeckSelect);
        case LayoutKind::kDifficultSelect: return GoBackTo(LayoutKind::kClassSelect);
    }
}

void PracticeSceneMainUIManager::DescriptionButtonCallback() {
    TutorialManager::Instance().OpenTutorialDescription(TutorialDescription::kBattleSinglePractice);
}

VELTRUNE_COMPONENT(PracticeSceneMainUIManager);

}  // namespace veltrune
