/*
 * Binds a model to the animator, event receiver and state controller on its "Controller" child,
 * and plays states on that animator by name. A model without the child still initialises
 * successfully, with all three references null, which is why the methods here test _animator
 * first.
 */
#include "fx/model/fbx_controller_base.h"

#include "engine/base/log.h"

namespace veltrune {

void FBXModel::OnCreate() {
    if (!Init()) Log::Error("FBXBase.Init is Error.");
}

bool FBXModel::Init() {
    const Ref<Object> controller = GetObject().Find("Controller");
    if (!controller) return true;
    _animator = controller->GetComponent<Animator>();
    _eventCallback = controller->GetOrAddComponent<FBXEventCallbackBase>();
    _stateController = controller->GetComponent<AnimatorStateController>();
    return true;
}

void FBXModel::SetFloat(std::string_view key, float value) {
    if (_animator) _animator->SetFloat(key, value);
}

bool FBXModel::IsStateNamed(std::string_view name) const {
    return _animator && !name.empty() && _animator->CurrentState() == name;
}

// An unforced call for the running state returns before the speed is set, so a new speed alone
// needs `force`.
void FBXModel::PlayNamed(std::string_view name, float normalizeTime, std::string_view speedParamName, float speed,
                         bool force) {
    if (!_animator || (!force && IsStateNamed(name))) return;
    if (!speedParamName.empty()) _animator->SetFloat(speedParamName, speed);
    if (!name.empty()) _animator->Play(name, normalizeTime);
}

}  // namespace veltrune
