#pragma once

#include "data/master/story_master.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

/// Shows the practice battle that was put together, and starts it.
class PracticeBattlePopup : public PopupBase {
public:
    /// The caller opens it.
    static Ref<PracticeBattlePopup> Create(uint32_t deckId, CardClass enemyClass, SingleDifficult difficult);

private:
    using PopupBase::Init;
    void Init(uint32_t deckId, CardClass enemyClass, SingleDifficult difficult);
    void StartButtonCallback();
    void EnterBattle() const;

    PracticeBattleMaster::RowPtr _master;
    uint32_t _deckId = 0;
};

}  // namespace veltrune
