/*
 * Creates a model from its template, attaches it to a parent if one is given, then shifts it.
 */
#include "fx/model/fbx_manager.h"

#include "engine/base/log.h"
#include "framework/game_utils.h"

namespace veltrune {
namespace {

const std::string kTemplatePath = std::string(kTemplateRoot) + "FBX/";

}  // namespace

Ref<Object> FBXManager::CreateModel(const std::string& templateName, const Vec3& pos, Ref<Object> parent) {
    const SceneObject model = GameUtils::CreateTemplate(templateName, nullptr, kTemplatePath);
    if (!model) {
        Log::Error("There is no model \"{}\"", templateName);
        return nullptr;
    }
    if (parent) model.SetParent(parent, true);
    // Adds to the template's own place: a model at (0, 1, 0) moved by (0, 0, 50) ends at (0, 1,
    // 50).
    model->SetPosition(model->Position() + pos);
    return model;
}

}  // namespace veltrune
