/*
 * Drives scene changes, popups, system messages and the loading curtain through the test scenes,
 * mostly by touch and the back key. Each scene records its calls, so a test can check what it was
 * told and how often. After a change Scene() is the new scene with a fresh record, while a Ref
 * taken earlier shows whether an old object was destroyed.
 */
#include <ranges>

#include "engine/draw/text_mesh.h"
#include "engine/scene/screen.h"
#include "engine/ui/widget.h"
#include "framework/popup/common_popups.h"
#include "framework/popup/masks.h"
#include "framework/scene/scene_main_ui_base.h"
#include "framework/widget/now_loading.h"
#include "fx/cutin/screen_cutins.h"
#include "test_scene.h"

namespace veltrune {

VELTRUNE_COMPONENT(TestScene);

namespace {

using testing::Contains;
using testing::ElementsAre;

// Searches depth first, the object itself included, for a text that matches exactly. The result
// points into the tree and is null when nothing matches.
const Object* FindText(const Object& object, std::string_view text) {
    if (const Ref<TextMesh> mesh = object.GetComponent<TextMesh>(); mesh && mesh->Text() == text) return &object;
    for (const std::unique_ptr<Object>& child : object.ChildList())
        if (const Object* found = FindText(*child, text)) return found;
    return nullptr;
}

TEST_F(FrameworkTest, TheFirstSceneChangeWinsAndOnlyTheLastingObjectsStay) {
    EXPECT_TRUE(SoundManager::IsPlay(SoundKind::kBGM));
    const Ref<WidgetBase> oldPage = Scene().page;
    const Ref<Object> tapEffect = Find("UI Root/TapEffect");

    SceneBase::ReplaceScene("SecondTestScene");
    // Asked for while the first change is under way, this one is ignored, and the back key is
    // refused with a message.
    SceneBase::ReplaceScene("FirstTestScene");
    Back();
    WaitText("バックキーは使用できません");
    WaitScene("SecondTestScene");

    EXPECT_THAT(Scene().calls, ElementsAre("shown"));
    EXPECT_FALSE(oldPage);
    EXPECT_TRUE(tapEffect);
    WaitGone("UI Root/Transition");
}

TEST_F(FrameworkTest, AForcedChangeTakesOverAtEveryMomentOfAnother) {
    // Interrupts the change at 17 moments, from frame 0 to 48. Each round ends in FirstTestScene,
    // so the next starts from the same place.
    for (int frames = 0; frames < 50; frames += 3) {
        SCOPED_TRACE(frames);
        SceneBase::ReplaceScene("SecondTestScene");
        Frames(frames);
        SceneBase::ForceReplaceScene("FirstTestScene");
        WaitScene("FirstTestScene");
        Frames(2);
        EXPECT_THAT(Scene().calls, ElementsAre("shown"));
        EXPECT_FALSE(Find("UI Root/Transition"));
    }
}

// What the curtain says must not be read over the screen being left, such as a battle's result.
TEST_F(FrameworkTest, TheCurtainSaysLoadingOnlyWhileItCoversTheScreen) {
    SceneBase::ReplaceScene("SecondTestScene");
    bool wasSaid = false;
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        const Ref<Object> curtain = Find("UI Root/Transition");
        // No curtain means either that it has not come yet or, once the caption was seen, that it
        // is gone and the watch can end.
        if (!curtain) {
            if (wasSaid) break;
            continue;
        }
        const Object* caption = FindText(*curtain, "読み込み中");
        ASSERT_TRUE(caption);
        const Ref<CutinPlayer> player = curtain->GetComponent<Anim2DLoading>()->Root();
        if (!player) continue;
        const float covering = DrawnAlpha(player->GetObject());
        const float saying = DrawnAlpha(*caption);
        if (covering < 1) EXPECT_EQ(saying, 0) << "frame " << frame << ", the curtain at " << covering;
        wasSaid |= saying > 0;
    }
    // Without this the test would pass if the caption were invisible throughout.
    EXPECT_TRUE(wasSaid);
    WaitScene("SecondTestScene");
}

TEST_F(FrameworkTest, PopupsCloseFromTheTopAndThenTheBackKeyIsRefused) {
    const Ref<CommonPopup> lower = CommonPopup::Create("下のポップアップです。");
    const Ref<CommonButtonPopup> upper =
        CommonButtonPopup::Create("通信がタイムアウトしました。\nもう一度試しますか？", "リトライ");
    lower->Open();
    upper->Open();
    WaitIdle();
    Snap("popups");

    Back();
    WaitIdle();
    EXPECT_TRUE(lower && !upper);
    // Taps near the bottom edge, outside the popup, which closes it. Only now, with none left
    // open, is the scene told "all closed".
    TapAt({0, -900});
    WaitIdle();
    EXPECT_FALSE(lower);
    EXPECT_THAT(Scene().calls, Contains("all closed").Times(1));

    Back();
    WaitText("このページではバックキーは使用できません。");
    WaitGone("TextArea");
    EXPECT_EQ(Scene().GetSystemMessage(), SystemMessage::kNone);
}

TEST_F(FrameworkTest, AMessageCoversAPopupWhateverItsSortingLayerAndWidgetDepths) {
    const Ref<CommonPopup> lower = CommonPopup::Create("下のポップアップです。");
    lower->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    // Gives the lower popup's mask a high depth as well as another sorting layer, so neither may
    // lift it over the message.
    lower->GetChildren<Widget>("Mask")->SetDepth(8);
    lower->Open();
    const Ref<CommonPopup> message = CommonPopup::Create("お知らせです。");
    message->Open();
    WaitIdle();
    TapAt({0, -900});
    WaitIdle();
    EXPECT_TRUE(lower && !message);
}

TEST_F(FrameworkTest, APopupThatIsDestroyedWithoutClosingGivesTheBackKeyBack) {
    const Ref<CommonPopup> popup = CommonPopup::Create("消えます。");
    popup->Open();
    // Skips the closing steps, yet the scene must still learn that no popup is left, or the back
    // key would stay with one that is gone.
    popup->DestroySceneObject();
    Frames(1);
    EXPECT_THAT(Scene().calls, Contains("all closed"));
    Back();
    WaitText("バックキーは使用できません");
}

TEST_F(FrameworkTest, ALastingSystemMessageStaysUntilAnotherReplacesIt) {
    Scene().OpenSystemMessage(SystemMessage::kDisconnectEnemy);
    Frames(90);
    EXPECT_EQ(Scene().GetSystemMessage(), SystemMessage::kDisconnectEnemy);
    Snap("message");
    // Unlike the message before it, this one goes away by itself.
    Scene().OpenSystemMessage(SystemMessage::kNoneTarget);
    WaitText("対象がいません。");
    WaitGone("TextArea");
}

TEST_F(FrameworkTest, AStraightUpwardDragIsNotATap) {
    TapAt({0, 800});
    // The drag stays in one column, so only its height of 200 units can tell it from a tap;
    // "tapped" must come from the first touch alone.
    Drag({0, 700}, {0, 900});
    Frames(1);
    EXPECT_THAT(Scene().calls, ElementsAre("shown", "tapped", "dragged"));
}

TEST_F(FrameworkTest, APopupCoversTheScreenFromTheFrameThatOpensIt) {
    ASSERT_TRUE(CanTap("Page/First"));
    const Ref<CommonPopup> popup = CommonPopup::Create("お知らせです。");
    popup->Open();
    // No frame runs after Open, so the cover has to work at once.
    EXPECT_FALSE(CanTap("Page/First"));
}

TEST_F(FrameworkTest, TheLoadingMarkBlocksButtonsButNotASystemPopup) {
    NowLoading::Show();
    Frames(2);
    EXPECT_FALSE(CanTap("Page/First"));

    const Ref<CommonButtonPopup> error = CommonButtonPopup::Create("予期せぬエラーが発生しました。", "");
    error->DeleteAddButton();
    // Layer and sorting layer together lift the popup over the loading mark, so its close button
    // can be reached.
    error->SetLayerAllChildren(LayerKind::kSystemUI);
    error->SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
    error->Open();
    Tap("Popup/CloseButton");
    WaitUntil([&] { return !error; }, "the message to close");
}

TEST_F(FrameworkTest, ATallScreenGetsBandsThatTakeNoTapEffect) {
    Screen::SetSize(1080, 2340);
    SceneBase::ReplaceScene("SecondTestScene");
    WaitScene("SecondTestScene");
    // The height exceeds 1920 by 420, which leaves a band of 210 at the top and the bottom. The
    // upper one spans y 960 to 1170, so the tap at 1060 falls in it and the one at 800 does not.
    EXPECT_FLOAT_EQ(Find("CommonMarginMask")->GetComponent<CommonMarginMask>()->MaskHeight(), 210);

    TapAt({0, 1060});
    EXPECT_FALSE(Object::FindInScene("Tap"));
    TapAt({0, 800});
    EXPECT_TRUE(Object::FindInScene("Tap"));
    // The screen size is shared by the whole process and would carry over into later tests.
    Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight);
}

}  // namespace
}  // namespace veltrune
