#pragma once

#include "scenes/story/class_select_ui_base.h"
#include "scenes/story/paged_scene.h"

namespace veltrune {

/// The class picker, with the chapter that the player has reached in the viewed class's story.
class StoryClassSelectUI : public ClassSelectUIBase, public ScenePage {
public:
    void Init(CardClass firstViewClass, uint32_t sevSkinId, uint32_t rudSkinId, uint32_t lumeSkinId,
              uint32_t geshSkinId, uint32_t brumSkinId) override;
    void PageOpen() override;
    void PageClose(Action callback) override;

protected:
    using ClassSelectUIBase::Init;
    void ClassSelectButtonCallback(CardClass selectedClass) override;

private:
    SceneObject ChapterLabel(uint32_t viewIndex) const;
    void SetChapterName();
};

}  // namespace veltrune
