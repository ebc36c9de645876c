#pragma once

#include <string>

#include "fx/model/fbx_controller_base.h"

namespace veltrune {

enum class DeckState { kMy, kEnemy };
enum class DeckEvent { kDrawStart };

/// A deck pile. Its state carries it to its side's place.
class FBXDeckController : public FBXControllerBase<DeckState, DeckEvent> {
public:
    std::string GetStateName(StateName state) const override;
    std::string GetEventName(EventName eventName) const override;
};

}  // namespace veltrune
