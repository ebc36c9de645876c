#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace veltrune {

/// The engine's own record of all objects, and of the components that are due a hook. Not for game code.
class World {
public:
    static World& Get();

    void StartComponents();
    void UpdateComponents();
    void NotifyPause(bool paused);
    void NotifyQuit();
    /// Runs the last hooks of all that is doomed, and deletes it.
    void Sweep();
    /// Destroys and sweeps the roots, the persistent ones too if asked.
    void Clear(bool persistentToo);

private:
    friend class Component;
    friend class Object;

    static bool WantsUpdate(const Component& component);
    /// Queues a component for OnStart or OnUpdate, if it is due either.
    void Enlist(Component& component);
    std::vector<Ref<Component>> ActiveComponents() const;
    std::vector<Component*> DoomedComponents();

    Object::List _roots;
    Object::List _doomedObjects;
    std::vector<Ref<Component>> _doomedComponents;
    std::vector<Ref<Component>> _starting;
    std::vector<Ref<Component>> _updating;
    bool _isUpdateOrderStale = false;
    std::uint32_t _treeVersion = 0;
};

}  // namespace veltrune
