/*
 * Turns a plain action into a click callback that runs it at once and reports the end from a
 * routine `kProcessWait` later, keeping the click lock held meanwhile.
 */
#include "framework/scene/click_process.h"

#include "framework/scene/scene_base.h"
#include "framework/scene/ui_root_manager.h"

namespace veltrune {

MyClickProcess::Callback MyClickProcess::MakeCallback(Action callback) {
    return [callback = std::move(callback)](Action processEnd) {
        Call(callback);
        // Developer scenes have no manager.
        Ref<BehaviourBase> timer = SceneBase::GetInstance();
        if (!timer) timer = UIRootManager::Instance();
        timer->StartRoutine(BehaviourBase::RoutineDelayMethod(std::move(processEnd), kProcessWait));
    };
}

}  // namespace veltrune
