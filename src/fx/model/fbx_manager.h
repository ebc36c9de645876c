#pragma once

#include <string>

#include "framework/behaviour_base.h"
#include "framework/singleton.h"
#include "fx/warm_up_list.h"

namespace veltrune {

/// Makes models by their names in the model folder ("Card/Empty/Empty").
class FBXManager : public Singleton<FBXManager> {
public:
    /// The model's controller, moved by `pos` in the world. A missing template is logged and gives null.
    template <class FBXBase_T>
    Ref<FBXBase_T> CreateTemplate(const std::string& templateName, const Vec3& pos = Vec3(0),
                                  Ref<Object> parent = nullptr) {
        const Ref<Object> model = CreateModel(templateName, pos, parent);
        return model ? model->GetComponent<FBXBase_T>() : nullptr;
    }
    template <class FBXBase_T>
    Ref<FBXBase_T> CreateTemplate(const std::string& templateName, const Vec2& pos, Ref<Object> parent = nullptr) {
        return CreateTemplate<FBXBase_T>(templateName, Vec3(pos, 0), parent);
    }
    template <class FBXBase_T>
    Ref<FBXBase_T> CreateTemplate(const std::string& templateName, Ref<Object> parent) {
        return CreateTemplate<FBXBase_T>(templateName, Vec3(0), parent);
    }

    template <class FBXBase_T>
    void CacheProccess(const std::string& templateName) {
        _cacheList.Add(CreateTemplate<FBXBase_T>(templateName));
    }
    bool IsCompleteCacheProccess() { return _cacheList.Finish(); }

private:
    static Ref<Object> CreateModel(const std::string& templateName, const Vec3& pos, Ref<Object> parent);

    WarmUpList _cacheList;
};

}  // namespace veltrune
