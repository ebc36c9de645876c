#pragma once

#include <string>

#include "fx/model/fbx_controller_base.h"

namespace veltrune {

enum class PreparationState { kIdle, kApp, kExtinction };

/// The marker on a piece that cannot act yet.
class FBXPreparationController : public FBXControllerBase<PreparationState, NoNames> {
public:
    std::string GetStateName(StateName state) const override;
    std::string GetEventName(EventName) const override { return {}; }

    void PlayApp();
    void PlayExtinction();
};

}  // namespace veltrune
