#pragma once

#include <cstdint>

#include "framework/popup/popup_base.h"
#include "shared/php_define.h"

namespace veltrune {

/// Shows the chosen chapter and deck, and starts the battle.
class StoryBattlePopup : public PopupBase {
public:
    /// In place of a deck of the player's: the one that the chapter brings.
    static constexpr uint32_t kChapterDeck = 0;

    /// The caller opens it.
    static Ref<StoryBattlePopup> Create(uint32_t chapterId, uint32_t deckId);

private:
    void Setup(uint32_t chapterId, uint32_t deckId);
    void StartButtonCallback();
    void GotoBattleScene() const;

    uint32_t _chapterId = 0;
    uint32_t _deckId = kChapterDeck;
    CardClass _class = CardClass::kSev;
};

}  // namespace veltrune
