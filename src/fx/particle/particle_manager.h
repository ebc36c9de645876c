#pragma once

#include <string>
#include <vector>

#include "framework/singleton.h"
#include "fx/particle/particle_base.h"
#include "fx/warm_up_list.h"

namespace veltrune {

/// Makes particles by their names in the particle folder ("Battle/Koma/Common/Hit").
class ParticleManager : public Singleton<ParticleManager> {
public:
    /// At the template's own position plus `offset`, which under a parent is in the parent's space.
    /// Null, silently, when there is no such template.
    template <class T = ParticleBase>
    Ref<T> CreateTemplate(const std::string& name, const Vec3& offset = Vec3(0), Ref<Object> parent = nullptr) {
        const Ref<Object> particle = CreateObject(name, offset, parent);
        return particle ? particle->GetComponent<T>() : nullptr;
    }
    template <class T = ParticleBase>
    Ref<T> CreateTemplate(const std::string& name, const Vec2& offset, Ref<Object> parent = nullptr) {
        return CreateTemplate<T>(name, Vec3(offset, 0), parent);
    }
    template <class T = ParticleBase>
    Ref<T> CreateTemplate(const std::string& name, Ref<Object> parent) {
        return CreateTemplate<T>(name, Vec3(0), parent);
    }

    /// The names of all particle templates.
    static std::vector<std::string> GetParticleList();
    static bool IsTemplateExists(const std::string& name);

    /// Plays every particle once, so that all are loaded.
    void CacheProccess();
    bool IsCompleteCacheProccess() { return _cacheList.Finish(); }

private:
    static Ref<Object> CreateObject(const std::string& name, const Vec3& offset, Ref<Object> parent);

    WarmUpList _cacheList;
};

}  // namespace veltrune
