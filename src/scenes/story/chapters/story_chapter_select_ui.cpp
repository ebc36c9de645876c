/*
 * Runs the page on which the map zooms onto the chosen class's land and a list then appears over
 * it. PageOpen starts a timed routine that ends by creating the table and enabling the back key.
 * One table is held at a time, either chapters or decks, chosen by _isDeckSelect. Taps, the swap
 * between lists and PageClose all ask HasList first, so they have no effect on a list that is
 * missing or leaving. Choices go out through the two id callbacks.
 */
#include "scenes/story/chapters/story_chapter_select_ui.h"

#include <algorithm>

#include "data/master/class_master.h"
#include "data/master/story_master.h"
#include "data/user/user_deck.h"
#include "data/user/user_records.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/rendering.h"
#include "scenes/cards/reward/reward_utils.h"
#include "scenes/deck/deck_main_deck_select_table.h"
#include "scenes/story/chapter_clear_popups.h"
#include "scenes/story/solo_battle_entry.h"
#include "scenes/story/story_scene_manager.h"

namespace veltrune {
namespace {

constexpr float kFadeDuration = 0.3f;
constexpr float kMapFadeDuration = 0.2f;
constexpr float kPauseBeforeZoom = 0.8f;
constexpr float kZoomDuration = 0.8f;
constexpr float kPauseAfterZoom = 0.25f;
constexpr float kZoom = 2;
/// Where the class's spot ends up.
constexpr Vec3 kZoomFocus{0, 340, 0};
constexpr float kMaskAlpha = 0.3f;
constexpr float kMaskFadeDuration = 0.4f;

constexpr int kListDepth = 3;
constexpr Color kLockedColor = Color::Hex(0x787878);

}  // namespace

void StoryChapterSelectUI::PageOpen() {
    SetActive(true);
    GetChildren("MapView/Mask").SetActive(false);
    GetChildren("ClassView").SetActive(false);
    ReplaceTextString("ClassView/ClassName/Value",
                      ClassUtils::GetClassName(_selectedClass, ClassUtils::NameKind::kFull));
    StartRoutine(OpenRoutine());
}

Routine StoryChapterSelectUI::OpenRoutine() {
    FadeIn("MapView", kMapFadeDuration);
    // The wait covers the fade as well as the pause: 0.2 + 0.8 = 1 second. The zoom and its pause
    // add 1.05, so the list comes about 2.05 seconds after opening.
    co_await Seconds(kMapFadeDuration + kPauseBeforeZoom);

    const SceneObject map = GetChildren("MapView/Map");
    const Vec3 spot = map.GetChildren(ClassUtils::GetClassFileName(_selectedClass) + "Button").GetLocalPosition();
    _blur = ScreenEffectUtils::Begin(LayerKind::kUI, ScreenEffectUtils::EffectKind::kMotionBlur);
    // Scaling also moves the spot away from the map's origin, so the target subtracts the scaled
    // spot. For a spot at (100, -50) the map goes to (-200, 440); at scale 2 the spot then lies at
    // (-200 + 200, 440 - 100) = (0, 340), which is kZoomFocus.
    TweenPosition::Begin(*map, kZoomDuration, kZoomFocus - kZoom * spot);
    TweenScale::Begin(*map, kZoomDuration, Vec3(kZoom));
    co_await Seconds(kZoomDuration + kPauseAfterZoom);

    StopBlur();
    FadeIn("ClassView", kFadeDuration);
    GetChildren("MapView/Mask").SetActive(true);
    TweenAlpha::Begin(*GetChildren("MapView/Mask"), kMaskFadeDuration, 0, kMaskAlpha);
    CreateTable();
    // This comes after CreateTable because PageClose ignores a request made while there is no
    // list.
    StorySceneManager::SetBackKeyEnable(true);
}

void StoryChapterSelectUI::StopBlur() {
    // The member is emptied before the blur is stopped, so a later OnDisable finds nothing left to
    // stop.
    if (const Ref<ScreenEffect> blur = std::exchange(_blur, nullptr)) ScreenEffectUtils::Stop(*blur);
}

void StoryChapterSelectUI::PageClose(Action callback) {
    if (!HasList()) return;
    // The map goes back to scale 1 and the origin only after it has faded out, so the jump is not
    // seen and the next opening zooms from the start again.
    const Action mapGone = Bind([this, callback] {
        GetChildren("MapView/Map").SetLocalScale(1);
        GetChildren("MapView/Map").SetLocalPosition(Vec3(0));
        Call(callback);
        SetActive(false);
    });
    FadeOut("ClassView", kFadeDuration);
    FadeOut("MapView/Mask", kFadeDuration);
    // Emptying _table at once makes HasList false, so a second close or a tap on the leaving list
    // does nothing.
    std::exchange(_table, nullptr)->VerticalCloseEffect(Bind([=, this] {
        FadeOut("MapView", kMapFadeDuration, mapGone);
    }));
}

void StoryChapterSelectUI::SetIsDeckSelected(bool isDeckSelect) {
    _isDeckSelect = isDeckSelect;
    // The old list closes first, and CreateTable then reads the flag. With no list on show only
    // the flag changes, and the next CreateTable follows it.
    if (HasList()) std::exchange(_table, nullptr)->VerticalCloseEffect(Bind(&StoryChapterSelectUI::CreateTable));
}

void StoryChapterSelectUI::CreateTable() {
    _isDeckSelect ? CreateDeckSelectTable() : CreateChapterSelectTable();
    _table->SetParentToScrollBar(GetChildren("ScrollBarPanel"));
    if (_isDeckSelect) _table->SetScrollBarLocalPosition(16, -116, 0);
}

void StoryChapterSelectUI::CreateChapterSelectTable() {
    const auto story = StoryMaster::Instance().GetStoryMasterFromClass(_selectedClass);
    // A class without a story gets an empty list.
    const std::vector<uint32_t> chapterIds = story ? story->GetChapterIds() : std::vector<uint32_t>();
    // The cell as a whole takes no taps, because its frame and its reward icon each have their own
    // button.
    _table = CommonTableView::Create(
        GetChildren("ChapterTable/ChapterView"), "UI/Scenes/StoryScene/ChapterListCell",
        static_cast<int>(chapterIds.size()), kListDepth,
        Bind([this, chapterIds](CommonTableCell& cell, int index) { CreateTableCell(cell, chapterIds.at(index)); }),
        CommonTableView::CellButtonKind::kNone);
    _table->VerticalOpenEffect();
}

void StoryChapterSelectUI::CreateTableCell(CommonTableCell& cell, uint32_t chapterId) {
    const auto chapter = ChapterMaster::Instance().GetValueFromPrimaryKey(chapterId);
    // A missing record means that the chapter is still locked; a record alone means that it is
    // open, not that it is cleared.
    const auto record = UserChapter::Instance().TryGetValue(chapterId);
    cell.ReplaceTextString("ChapterFrame/Title", chapter->_name);
    cell.GetChildren("ChapterFrame/Lock").SetActive(!record);
    if (record) {
        cell.SetButtonMotionAndCallback("ChapterFrame",
                                        Bind([this, chapterId] { ChapterSelectTableTouchCallback(chapterId); }));
    } else {
        // Grey, yet touchable, so that a tap can say how the chapter opens.
        cell.SetButtonMotionAndCallback("ChapterFrame", [] {
            CommonPopup::Create("この章は、ひとつ前の章のバトルに\n勝利すると遊べるようになります。")->Open();
        });
        cell.ReplaceSpriteColor("ChapterFrame", kLockedColor);
    }

    const std::string reward = chapter->_clearReward;
    if (reward.empty()) return cell.GetChildren("GradeIcon").SetActive(false);
    cell.ReplaceSprite("GradeIcon", RewardUtils::GetRewardTreasureTextureName(reward));
    // A cleared chapter's icon is grey, cannot be tapped and keeps its clear mark. Otherwise the
    // mark is hidden and a tap shows the reward, even on a locked chapter.
    if (record && record->_isClear) {
        cell.SetButtonEnabled("GradeIcon", false);
        return cell.ReplaceSpriteColor("GradeIcon", Color::Gray());
    }
    cell.GetChildren("GradeIcon/Clear").SetActive(false);
    cell.SetButtonMotionAndCallback("GradeIcon", [reward] { ChapterClearRewardPopup::Create(reward)->Open(); });
}

void StoryChapterSelectUI::CreateDeckSelectTable() {
    _table = DeckMainDeckSelectTable::Create(GetChildren("DeckTable/DeckView"), _selectedClass);
    _table->SetCellTouchCallback(Bind(&StoryChapterSelectUI::DeckSelectTableTouchCallback));
    _table->VerticalOpenEffect(Bind(&StoryChapterSelectUI::DeckSelectOpenEndCallback));
}

void StoryChapterSelectUI::ChapterSelectTableTouchCallback(uint32_t chapterId) {
    if (HasList()) Call(_chapterSelectedCallback, chapterId);
}

void StoryChapterSelectUI::DeckSelectTableTouchCallback(CommonTableCell&, int index) {
    // The row number is used as an index into GetSortIdAsk, so the table has to list its decks in
    // that same order, or a tap would choose another deck.
    if (HasList()) Call(_deckSelectCallback, UserDeck::Instance().GetSortIdAsk().at(index)->_uId);
}

void StoryChapterSelectUI::DeckSelectOpenEndCallback() const {
    const auto fits = [this](const auto& deck) {
        return deck->GetDeckClass() == _selectedClass && deck->IsUseBattle();
    };
    // One deck must meet both conditions: a usable deck of another class and an unusable one of
    // this class still bring up the offer.
    if (std::ranges::none_of(UserDeck::Instance().GetCreatedList(false), fits)) SoloBattleEntry::OfferDeckBook();
}

}  // namespace veltrune
