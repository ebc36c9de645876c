/*
 * Checks that the sound manager survives a scene change, and that after it is destroyed and its
 * sound folder deleted, the next scene change brings the music back.
 */
#include "sound/sound_manager.h"
#include "test_scene.h"

namespace veltrune {
namespace {

TEST_F(FrameworkTest, TheSoundManagerOutlivesScenesAndReturnsAfterADownload) {
    const Ref<SoundManager> first = SoundManager::Instance();
    SceneBase::ReplaceScene("SecondTestScene");
    WaitScene("SecondTestScene");
    // The Ref would be false had the manager been destroyed.
    EXPECT_TRUE(first);

    SoundManager::DestroySceneObject();
    std::filesystem::remove_all(DataFolder() / "Sound");
    SceneBase::ReplaceScene("FirstTestScene");
    WaitScene("FirstTestScene");
    EXPECT_FALSE(first);
    EXPECT_TRUE(SoundManager::IsPlay(SoundKind::kBGM));
}

}  // namespace
}  // namespace veltrune
