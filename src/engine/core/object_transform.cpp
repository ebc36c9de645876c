/*
 * Local position, rotation and scale are the values that are stored, and the world matrix is a
 * cache built from them on demand. A local setter that changes something marks the subtree stale,
 * and the next read of the matrix rebuilds it. World setters turn their argument into the parent's
 * space and go through the local setters, so they share that marking.
 */
#include "engine/core/object.h"
#include "engine/core/rotation.h"

namespace veltrune {

void Object::SetLocalPosition(const Vec3& position) {
    if (position == _localPosition) return;
    _localPosition = position;
    MarkWorldStale();
}

void Object::SetLocalRotation(const Quat& rotation) {
    if (rotation == _localRotation) return;
    // Kept at unit length because SetRotation and InverseTransformPoint use the conjugate as the
    // inverse.
    _localRotation = glm::normalize(rotation);
    _isEulerKnown = false;
    MarkWorldStale();
}

Vec3 Object::LocalEulerAngles() const {
    return _isEulerKnown ? Rotation::Wrap(_localEuler) : Rotation::ToEuler(_localRotation);
}

void Object::SetLocalEulerAngles(const Vec3& degrees) {
    // Once a quaternion has been set, the stored angles are out of date, so an equal triple must
    // not end the call.
    if (_isEulerKnown && degrees == _localEuler) return;
    _localRotation = Rotation::FromEuler(degrees);
    _localEuler = degrees;
    _isEulerKnown = true;
    MarkWorldStale();
}

void Object::SetLocalScale(const Vec3& scale) {
    if (scale == _localScale) return;
    _localScale = scale;
    MarkWorldStale();
}

void Object::SetPosition(const Vec3& position) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

Quat Object::Rotation() const { return _parent ? _parent->Rotation() * _localRotation : _localRotation; }

void Object::SetRotation(const Quat& rotation) {
    SetLocalRotation(_parent ? glm::conjugate(_parent->Rotation()) * rotation : rotation);
}

namespace {

bool IsUnturned(const Object* object) { return !object || object->Rotation() == Quat(1, 0, 0, 0); }

}  // namespace

// Under an unturned parent, angles come back as they were set: a pitch of 100 stays 100, where
// ToEuler would give (80, 180, 180).
Vec3 Object::EulerAngles() const { return IsUnturned(_parent) ? LocalEulerAngles() : Rotation::ToEuler(Rotation()); }

void Object::SetEulerAngles(const Vec3& degrees) {
    if (IsUnturned(_parent)) return SetLocalEulerAngles(degrees);
    SetRotation(Rotation::FromEuler(degrees));
}

Vec3 Object::WorldScale() const { return _parent ? _parent->WorldScale() * _localScale : _localScale; }

Vec3 Object::Forward() const { return Rotation() * Vec3(0, 0, 1); }
Vec3 Object::Up() const { return Rotation() * Vec3(0, 1, 0); }
Vec3 Object::Right() const { return Rotation() * Vec3(1, 0, 0); }

void Object::LookAt(const Vec3& target, const Vec3& up) {
    if (target != Position()) SetRotation(Rotation::Look(target - Position(), up));
}

Vec3 Object::TransformPoint(const Vec3& point) const { return Vec3(WorldMatrix() * Vec4(point, 1)); }

// Undoes the ancestors from the root down, then this object's translation, rotation and scale. For
// an unrotated root with position 1 and scale 2 on x, 5 maps to (5 - 1) / 2 = 2.
Vec3 Object::InverseTransformPoint(const Vec3& point) const {
    const Vec3 inParent = _parent ? _parent->InverseTransformPoint(point) : point;
    Vec3 local = glm::conjugate(_localRotation) * (inParent - _localPosition);
    for (int axis = 0; axis < 3; ++axis) local[axis] = _localScale[axis] == 0 ? 0 : local[axis] / _localScale[axis];
    return local;
}

void Object::MarkWorldStale() {
    // Refreshing a child refreshes its ancestors, so below a stale object all is stale already.
    if (std::exchange(_isWorldStale, true)) return;
    for (const auto& child : _children) child->MarkWorldStale();
}

void Object::RefreshWorld() const {
    const glm::mat3 axes = glm::mat3_cast(_localRotation);
    const Mat4 local(Vec4(axes[0] * _localScale.x, 0), Vec4(axes[1] * _localScale.y, 0),
                     Vec4(axes[2] * _localScale.z, 0), Vec4(_localPosition, 1));
    // WorldMatrix refreshes a stale parent first, which keeps the rule that lets MarkWorldStale
    // stop early.
    _world = _parent ? _parent->WorldMatrix() * local : local;
    _isWorldStale = false;
    ++_worldVersion;
}

}  // namespace veltrune
