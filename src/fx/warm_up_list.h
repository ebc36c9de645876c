#pragma once

#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace veltrune {

/// Instances made only so that their templates and textures are loaded before a scene shows itself.
class WarmUpList {
public:
    void Add(const Component* instance) {
        if (instance) _objects.push_back(instance->GetObject());
    }

    /// Destroys those that are left. Always true: nothing remains to wait for.
    bool Finish() {
        for (const Ref<Object>& object : std::exchange(_objects, {})) {
            if (object) object->Destroy();
        }
        return true;
    }

private:
    std::vector<Ref<Object>> _objects;
};

}  // namespace veltrune
