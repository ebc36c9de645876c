/*
 * Keeps the tree of objects, where each is owned by its parent's list or by the World's list of
 * roots until Destroy hands it to the World's doomed list. Moves go through Detach and Adopt, and
 * InheritState then passes activity and doom down the branch. Assemble holds back the components'
 * Create until a whole tree stands. Loops that may run hooks or change the lists walk a snapshot
 * of handles, and changes to the tree raise `_treeVersion`.
 */
#include "engine/core/object.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/hook.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"
#include "engine/scene/template_node.h"

namespace veltrune {
namespace {

using ObjectList = std::vector<std::unique_ptr<Object>>;

/// Tries every child of the right name, as siblings may share one.
Object* FindAmong(const ObjectList& objects, std::string_view path) {
    // "a/b/c" becomes the name "a" and the rest "b/c". Without a slash the whole path is the name
    // and the rest is empty.
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const std::string_view rest = slash == path.npos ? "" : path.substr(slash + 1);
    for (const auto& object : objects) {
        if (object->Name() != name) continue;
        if (rest.empty()) return object.get();
        // A failed branch does not end the search: of two siblings named "a" where only the second
        // has a "b", "a/b" is found in the second.
        if (Object* found = FindAmong(object->ChildList(), rest)) return found;
    }
    return nullptr;
}

void CollectSubtree(Object& object, Include include, std::vector<Ref<Object>>& found) {
    // Nothing below an inactive object is active in the hierarchy, so the whole branch can be
    // skipped.
    if (include == Include::kActive && !object.IsActiveInHierarchy()) return;
    found.push_back(object);
    for (const auto& child : object.ChildList()) CollectSubtree(*child, include, found);
}

std::vector<Ref<Object>> CollectScene(Include include) {
    std::vector<Ref<Object>> found;
    for (const auto& root : Object::RootList()) CollectSubtree(*root, include, found);
    return found;
}

std::vector<Ref<Object>> Snapshot(const ObjectList& objects) {
    std::vector<Ref<Object>> handles;
    handles.reserve(objects.size());
    for (const auto& object : objects) handles.push_back(object.get());
    return handles;
}

}  // namespace

Object::Object(std::string name) : _name(std::move(name)) {}

Object::~Object() = default;

Ref<Object> Object::Create(std::string name, Ref<Object> parent) {
    Object* object = new Object(std::move(name));
    object->Adopt(std::unique_ptr<Object>(object), parent);
    if (parent) {
        object->_layer = parent->_layer;
        // Objects made under a tree that is being assembled hold back their components' Create as
        // well.
        object->_isAssembling = parent->_isAssembling;
    }
    return object;
}

Ref<Object> Object::Assemble(std::string name, Ref<Object> parent, const std::function<void(Object&)>& build) {
    // Only the outermost Assemble finishes the tree. If a nested one did, its components would get
    // OnCreate before the objects around them exist.
    const bool isPartOfLargerTree = parent && parent->_isAssembling;
    const Ref<Object> object = BeginAssembly(std::move(name), parent);
    try {
        build(*object);
    } catch (...) {
        object->Destroy();
        throw;
    }
    if (!isPartOfLargerTree) object->FinishAssembly();
    return object;
}

Ref<Object> Object::BeginAssembly(std::string name, Ref<Object> parent) {
    const Ref<Object> object = Create(std::move(name), parent);
    object->_isAssembling = true;
    return object;
}

void Object::FinishAssembly() {
    std::vector<Component*> components;
    CollectChildrenFirst(components);
    for (Component* component : components) component->Create();
}

void Object::CollectChildrenFirst(std::vector<Component*>& components) {
    // Cleared on the whole tree before the first Create runs. A component that an OnCreate hook
    // adds is not in the list, so Attach has to create it at once.
    _isAssembling = false;
    for (const auto& child : _children) child->CollectChildrenFirst(components);
    for (const auto& component : _components) components.push_back(component.get());
}

Ref<Object> Object::Clone(Ref<Object> parent) const {
    return Assemble(_name, parent, [this](Object& copy) { CopyInto(copy); });
}

void Object::CopyInto(Object& copy) const {
    copy._tag = _tag;
    copy._layer = _layer;
    copy.SetActive(_isActiveSelf);

    // Reading its fields may make a component add others, or children. Those are filled in rather than made twice.
    std::size_t index = 0;
    for (const auto& owned : _components) {
        const Component& source = *owned;
        if (source._isDoomed || !source._factory) continue;
        Component* twin = index < copy._components.size() ? copy._components[index].get() : nullptr;
        // If reading A adds B, a source with A and B finds B already at index 1 of the copy and
        // fills it in. A missing twin, or one of another type, is attached anew.
        if (!twin || typeid(*twin) != typeid(source)) twin = &copy.Attach(source._factory(), source._authored.get());
        ++index;
        // Set without SetEnabled, as the copy is still being assembled: its Create looks at the
        // flag later.
        twin->_isEnabled = source._isEnabled;
        twin->CopyFrom(source);
    }
    std::vector<Ref<Object>> madeAlready = copy.Children();
    for (const Ref<Object>& child : Children()) {
        // A copy placed under its own source is already one of these children, still assembling.
        // Copying it into itself would never end.
        if (child->_isAssembling) continue;
        const auto made = std::ranges::find_if(madeAlready, [&](Object* o) { return o && o->_name == child->_name; });
        // A matched child is cleared from the list, so two siblings of the same name are paired
        // with two different children.
        child->CopyInto(made == madeAlready.end() ? *Create(child->_name, copy) : *std::exchange(*made, nullptr));
    }

    // The transform comes last, so that it wins over anything that Read or CopyFrom did to it.
    copy._localPosition = _localPosition;
    copy._localRotation = _localRotation;
    copy._localScale = _localScale;
    copy._localEuler = _localEuler;
    copy._isEulerKnown = _isEulerKnown;
    copy.MarkWorldStale();
}

void Object::Destroy() {
    if (_isDetached) return;
    // The parent pointer stays, and stays valid: a parent is never deleted before the sweep that deletes this.
    World::Get()._doomedObjects.push_back(Detach());
    // From here on the object is in no sibling list, so Destroy, SetParent and SetSiblingIndex
    // return early on it. Its descendants are only doomed, not detached.
    _isDetached = true;
    for (const Ref<Object>& object : Subtree(Include::kInactiveToo)) object->_isDoomed = true;
}

void Object::DestroyChildren() {
    for (const Ref<Object>& child : Children()) child->Destroy();
}

std::string Object::Path() const { return _parent ? _parent->Path() + "/" + _name : _name; }

void Object::SetLayer(Layer layer) {
    if (std::exchange(_layer, layer) != layer) ++World::Get()._treeVersion;
}

void Object::SetLayerRecursively(Layer layer, Include include) {
    // Set apart from the loop, because with `kActive` the subtree of an inactive object is empty,
    // without even the object itself.
    SetLayer(layer);
    for (const Ref<Object>& object : Subtree(include)) object->SetLayer(layer);
}

void Object::SetActive(bool active) {
    if (std::exchange(_isActiveSelf, active) == active) return;
    ++World::Get()._treeVersion;
    const bool wasActive = _isActiveInHierarchy;
    // The flags of the whole branch are settled before any hook runs. Under an inactive parent the
    // result does not change, and no hook is called.
    InheritState();
    if (wasActive != _isActiveInHierarchy) NotifyActivity();
}

void Object::InheritState() {
    _isActiveInHierarchy = _isActiveSelf && (!_parent || _parent->_isActiveInHierarchy);
    // Doom is worked out anew from the parent, so a child moved out of a destroyed object to a
    // living one is no longer doomed.
    _isDoomed = _isDetached || (_parent && _parent->_isDoomed);
    for (const auto& child : _children) child->InheritState();
}

void Object::NotifyActivity() {
    const std::vector<Ref<Component>> components = GetComponentsInChildren<Component>(Include::kInactiveToo);
    // Two passes: everything under an inactive object hears of it first, disabled components too,
    // so a Behaviour's routines there are stopped before the first OnDisable or OnEnable of the
    // second pass.
    for (Component* component : components) {
        if (!component->_object->_isActiveInHierarchy) component->OnObjectDeactivated();
    }
    for (Component* component : components) component->RefreshLiveness();
}

Object::List& Object::Siblings() const { return _parent ? _parent->_children : World::Get()._roots; }

std::unique_ptr<Object> Object::Detach() {
    List& siblings = Siblings();
    const auto place = siblings.begin() + SiblingIndex();
    // Moved out before the erase, which would otherwise delete the object. The object must be in
    // its sibling list, so callers check `_isDetached` first.
    std::unique_ptr<Object> self = std::move(*place);
    siblings.erase(place);
    ++World::Get()._treeVersion;
    return self;
}

void Object::Adopt(std::unique_ptr<Object> self, Object* parent) {
    // Set first, since Siblings picks the list to join by the parent.
    _parent = parent;
    Siblings().push_back(std::move(self));
    ++World::Get()._treeVersion;
    InheritState();
    MarkWorldStale();
}

void Object::SetParent(Ref<Object> parent, bool keepWorld) {
    if (_isDetached || parent == _parent) return;
    if (parent && parent->IsUnder(*this))
        throw std::logic_error(fmt::format("\"{}\" cannot be put under itself", Path()));

    // Read before the move, as afterwards they would be worked out through the new parent.
    const Vec3 position = Position();
    const Quat rotation = Rotation();
    const Vec3 scale = WorldScale();
    const bool wasActive = _isActiveInHierarchy;
    Adopt(Detach(), parent);
    if (keepWorld) {
        const Vec3 parentScale = parent ? parent->WorldScale() : Vec3(1);
        SetPosition(position);
        SetRotation(rotation);
        // A world scale of 6 under a parent scale of 2 gives a local scale of 3. On an axis where
        // the parent's scale is 0 no local scale can restore it, so the present one stays.
        SetLocalScale(glm::mix(scale / parentScale, _localScale, glm::equal(parentScale, Vec3(0))));
    }
    if (wasActive != _isActiveInHierarchy) NotifyActivity();
    for (Component* component : GetComponentsInChildren<Component>(Include::kInactiveToo)) {
        // Components still waiting for Create are passed over: their OnCreate will find the new
        // parent in place.
        if (component->_isCreated) RunHook(*component, "OnParentChanged", &Component::OnParentChanged);
    }
}

bool Object::IsUnder(const Object& ancestor) const {
    return this == &ancestor || (_parent && _parent->IsUnder(ancestor));
}

Ref<Object> Object::Child(int index) const {
    return index >= 0 && index < ChildCount() ? _children[index].get() : nullptr;
}

std::vector<Ref<Object>> Object::Children() const { return Snapshot(_children); }

int Object::SiblingIndex() const {
    const List& siblings = Siblings();
    return static_cast<int>(std::ranges::find(siblings, this, &std::unique_ptr<Object>::get) - siblings.begin());
}

void Object::SetSiblingIndex(int index) {
    if (_isDetached) return;
    std::unique_ptr<Object> self = Detach();
    List& siblings = Siblings();
    // The index counts the siblings without this object: moving A to 1 in A, B, C gives B, A, C.
    // Indices out of range go to the nearest end.
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), std::move(self));
}

std::vector<Ref<Object>> Object::Subtree(Include include) const {
    std::vector<Ref<Object>> found;
    CollectSubtree(const_cast<Object&>(*this), include, found);
    return found;
}

Ref<Object> Object::Find(std::string_view path) const {
    // The empty path is the object itself, which FindInScene relies on for a path of a single
    // name.
    return path.empty() ? const_cast<Object*>(this) : FindAmong(_children, path);
}

Object& Object::At(std::string_view path) const {
    const Ref<Object> found = Find(path);
    if (!found) throw std::out_of_range(fmt::format("\"{}\" has no child \"{}\"", Path(), path));
    return *found;
}

void Object::RaiseMissing(std::string_view path, const std::type_info& type) const {
    // At throws first when the path itself leads nowhere, so this message is for an object that
    // exists but lacks the component.
    throw std::out_of_range(fmt::format("\"{}\" has no {}", At(path).Path(), TypeName(type)));
}

Ref<Object> Object::FindInScene(std::string_view path) {
    if (path.starts_with('/')) return FindAmong(RootList(), path.substr(1));
    const std::size_t slash = path.find('/');
    const std::string_view rest = slash == path.npos ? "" : path.substr(slash + 1);
    Ref<Object> inactive;
    // A single name is looked up among active objects only. A longer path may start at an inactive
    // one: an active match wins wherever it comes, else the first inactive match is returned.
    for (const Ref<Object>& start : CollectScene(rest.empty() ? Include::kActive : Include::kInactiveToo)) {
        if (start->_name != path.substr(0, slash)) continue;
        const Ref<Object> found = start->Find(rest);
        if (found && found->_isActiveInHierarchy) return found;
        if (!inactive) inactive = found;
    }
    return inactive;
}

std::vector<Ref<Object>> Object::FindAllWithTag(std::string_view tag) {
    std::vector<Ref<Object>> found = CollectScene(Include::kActive);
    std::erase_if(found, [tag](Object* object) { return object->_tag != tag; });
    return found;
}

const Object::List& Object::RootList() { return World::Get()._roots; }

std::vector<Ref<Object>> Object::Roots() { return Snapshot(RootList()); }

std::uint32_t Object::TreeVersion() { return World::Get()._treeVersion; }

Component& Object::Attach(std::unique_ptr<Component> owned, const TemplateNode* authored) {
    Component& component = *_components.emplace_back(std::move(owned));
    // Set before Read and Create, whose hooks may call GetObject.
    component._object = this;
    ++World::Get()._treeVersion;
    if (authored) {
        // Shared ownership keeps the template node alive with the component, since Clone reads the
        // fields from it again.
        component._authored = authored->shared_from_this();
        component.Read(*authored);
    }
    if (!_isAssembling) component.Create();
    return component;
}

}  // namespace veltrune
