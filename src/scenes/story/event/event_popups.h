#pragma once

#include <cstdint>

#include "framework/popup/popup_base.h"

namespace veltrune {

/// How an event is played. Its text is the template's.
class EventInfoPopup : public PopupBase {
public:
    /// Not yet open.
    static Ref<EventInfoPopup> Create();

protected:
    bool Init() override;
};

/// Shows the event deck chosen, and starts matching with it.
class DeckSelectEventBattlePopup : public PopupBase {
public:
    /// Opens it.
    static Ref<DeckSelectEventBattlePopup> Create(uint32_t eventDeckId);

private:
    using PopupBase::Init;
    void Init(uint32_t eventDeckId);
    void StartButtonCallback();

    uint32_t _selectEventDeckId = 0;
};

}  // namespace veltrune
