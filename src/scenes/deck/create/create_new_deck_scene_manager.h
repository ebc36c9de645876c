#pragma once

#include "scenes/story/paged_scene.h"

namespace veltrune {

/// The class of a new deck, chosen by its leader: for the editor, or in template mode for the template decks.
class CreateNewDeckSceneManager : public PagedScene<CreateNewDeckSceneManager> {
public:
    static constexpr char kSceneName[] = "CreateNewDeckScene";

    /// `autoFlg`: the class picker leads to the template decks.
    static void ReplaceScene(bool autoFlg);

protected:
    void CreateSceneLayout() override;
    void LeaveByBackKey() override;
};

}  // namespace veltrune
