/*
 * Creates particle objects from templates below one folder and lists the names found there.
 * Callers use names relative to that folder. CacheProccess creates each of them once and hands
 * them to a list that IsCompleteCacheProccess asks about.
 */
#include "fx/particle/particle_manager.h"

#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "framework/game_utils.h"

namespace veltrune {
namespace {

const std::string kTemplatePath = std::string(kTemplateRoot) + "Particle/";

}  // namespace

Ref<Object> ParticleManager::CreateObject(const std::string& name, const Vec3& offset, Ref<Object> parent) {
    const Ref<Object> particle = GameUtils::CreateTemplate(name, nullptr, kTemplatePath);
    if (!particle) return nullptr;
    // The offset is added before the parent is set, so it ends up counting in the parent's space.
    particle->SetPosition(particle->Position() + offset);
    if (parent) particle->SetParent(parent);
    return particle;
}

std::vector<std::string> ParticleManager::GetParticleList() {
    std::vector<std::string> names;
    for (const std::string& path : Template::Paths()) {
        if (path.starts_with(kTemplatePath)) names.push_back(path.substr(kTemplatePath.size()));
    }
    return names;
}

bool ParticleManager::IsTemplateExists(const std::string& name) {
    return Template::Find(kTemplatePath + name) != nullptr;
}

void ParticleManager::CacheProccess() {
    for (const std::string& name : GetParticleList()) {
        const Ref<ParticleBase> particle = CreateTemplate(name);
        // Also null when the object exists but has no ParticleBase.
        if (!particle) {
            Log::Error("ParticleManager CacheProccess. {} is NULL.", name);
        } else if (!particle->GetObject().IsActiveSelf()) {
            Log::Error("ParticleManager CacheProccess. {} is Not Active.", name);
        } else {
            particle->SetAutoDestroy(true);
            // A looping system would not stop by itself, and auto-destroy waits for all of them to
            // stop.
            particle->SetLoop(false);
            _cacheList.Add(particle);
        }
    }
}

}  // namespace veltrune
