/*
 * Decides which components get a hook, and when doomed ones are deleted. Enlist queues a live
 * component for OnStart; StartComponents runs that hook and enlists it again, which lets it into
 * the update list that UpdateComponents walks in order of id. Doomed objects and components stay
 * in lists of their own until Sweep has run their last hooks, expired their handles and let them
 * go. Clear dooms the roots and sweeps them.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <utility>

#include "engine/core/hook.h"

namespace veltrune {

World& World::Get() {
    // Never destroyed: components must not be deleted after the statics that they use.
    static World& world = *new World;
    return world;
}

bool World::WantsUpdate(const Component& component) {
    return component._isLive && component._isStarted && component._overridesUpdate && component._isUpdating;
}

void World::Enlist(Component& component) {
    if (component._isLive && !component._isStarted) _starting.push_back(component);
    // The flag keeps a component from being listed twice, and so from being updated twice in a
    // pass.
    if (component._isListedForUpdate || !WantsUpdate(component)) return;
    component._isListedForUpdate = true;
    // If the list ends with id 9, a joining 7 calls for a sort, but a 12 does not.
    _isUpdateOrderStale |= !_updating.empty() && _updating.back().Id() > component.InstanceId();
    _updating.push_back(component);
}

void World::StartComponents() {
    // An OnStart hook may enlist further components; the outer loop starts them in this same call.
    while (!_starting.empty()) {
        for (Component* component : std::exchange(_starting, {})) {
            if (!component || !component->_isLive || component->_isStarted || component->IsDoomed()) continue;
            // Set before the hook, so that a second entry in the queue, or an Enlist from within
            // the hook, does not start it again.
            component->_isStarted = true;
            RunHook(*component, "OnStart", &Component::OnStart);
            Enlist(*component);
        }
    }
}

void World::UpdateComponents() {
    std::erase_if(_updating, [](Component* component) {
        // Clearing the flag along with the entry lets Enlist take the component in again later.
        if (component) component->_isListedForUpdate = WantsUpdate(*component);
        return !component || !component->_isListedForUpdate;
    });
    if (std::exchange(_isUpdateOrderStale, false)) std::ranges::sort(_updating, {}, &Ref<Component>::Id);

    // Those that join during the pass wait for the next one.
    for (std::size_t i = 0, count = _updating.size(); i < count; ++i) {
        Component& component = *_updating[i];
        // Asked again right before the call, since an earlier hook in this pass may have switched
        // this component off or doomed it.
        if (WantsUpdate(component) && !component.IsDoomed()) RunHook(component, "OnUpdate", &Component::OnUpdate);
    }
}

std::vector<Ref<Component>> World::ActiveComponents() const {
    // A list made up front, so that the tree is not being walked while the hooks run.
    std::vector<Ref<Component>> components;
    for (const auto& root : _roots) {
        for (const Ref<Object>& object : root->Subtree()) object->CollectComponents(components);
    }
    return components;
}

void World::NotifyPause(bool paused) {
    for (Component* component : ActiveComponents()) {
        RunHook(*component, "OnApplicationPause", &Component::OnApplicationPause, paused);
    }
}

void World::NotifyQuit() {
    for (Component* component : ActiveComponents()) {
        RunHook(*component, "OnApplicationQuit", &Component::OnApplicationQuit);
    }
}

std::vector<Component*> World::DoomedComponents() {
    std::vector<Component*> components(_doomedComponents.begin(), _doomedComponents.end());
    for (const auto& top : _doomedObjects) {
        for (const Ref<Object>& object : top->Subtree(Include::kInactiveToo)) {
            for (const auto& component : object->_components) components.push_back(component.get());
        }
    }
    return components;
}

void World::Sweep() {
    if (_doomedObjects.empty() && _doomedComponents.empty()) return;

    // A last hook may doom more, so nothing is deleted until no hook is left to run.
    std::vector<Component*> components = DoomedComponents();
    // Collected anew after each round: if the last hook of A dooms B, B turns up unfinished and
    // gets a round of its own.
    while (!std::ranges::all_of(components, &Component::_isFinished)) {
        for (Component* component : components) {
            if (component->IsDoomed()) component->Finish();
        }
        components = DoomedComponents();
    }

    const Object::List objects = std::exchange(_doomedObjects, {});
    // Keeps the removed components alive until the handles have expired. They are deleted on
    // return, before `objects`, which was declared earlier.
    std::vector<std::unique_ptr<Component>> removed;
    for (Component* component : std::exchange(_doomedComponents, {})) {
        auto& siblings = component->_object->_components;
        const auto place = std::ranges::find(siblings, component, &std::unique_ptr<Component>::get);
        removed.push_back(std::move(*place));
        siblings.erase(place);
    }
    // All handles expire before the first destructor runs, so that none can reach a half-deleted neighbour.
    for (Component* component : components) component->Expire();
    for (const auto& top : objects) {
        for (Object* object : top->Subtree(Include::kInactiveToo)) object->Expire();
    }
    ++_treeVersion;
}

void World::Clear(bool persistentToo) {
    for (const Ref<Object>& root : Object::Roots()) {
        if (persistentToo || !root->IsPersistent()) root->Destroy();
    }
    Sweep();
    // What the last hooks and the destructors made or doomed must go as well.
    if (persistentToo && !(_roots.empty() && _doomedObjects.empty())) Clear(true);
}

}  // namespace veltrune
