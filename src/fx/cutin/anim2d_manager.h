#pragma once

#include <string>

#include "framework/singleton.h"
#include "fx/cutin/anim2d_base.h"
#include "fx/warm_up_list.h"

namespace veltrune {

/// Makes cut-ins. `templateName` is what `Anim2DBase::TemplateName` gives; a class with a template of its own ignores
/// it. Every form gives null, silently, when the template is missing.
class Anim2DManager : public Singleton<Anim2DManager> {
public:
    template <class T = Anim2DBase>
    Ref<T> CreateTemplate(const std::string& templateName = "", Ref<Object> parent = nullptr) {
        const Ref<T> cutin = Object::Create(kHolderName, parent)->AddComponent<T>();
        if (static_cast<Anim2DBase&>(*cutin).Create(templateName)) return cutin;
        cutin->DestroySceneObject();
        return nullptr;
    }
    template <class T>
    Ref<T> CreateTemplate(Ref<Object> parent) {
        return CreateTemplate<T>("", parent);
    }

    template <class T = Anim2DBase>
    Ref<T> CreateTemplateToUIRoot(const std::string& templateName = "") {
        const Ref<T> cutin = CreateTemplate<T>(templateName, UIRootObject());
        if (cutin) cutin->GetObject().SetLayerRecursively(Layer::kUI);
        return cutin;
    }

    /// Lying flat in the 3D scene.
    template <class T = Anim2DBase>
    Ref<T> CreateTemplateToGameMainRoot(const std::string& templateName = "") {
        const Ref<T> cutin = CreateTemplate<T>(templateName);
        if (cutin) LayOnBoard(cutin->GetObject());
        return cutin;
    }

    template <class T>
    void CacheProccess() {
        _cacheList.Add(CreateTemplate<T>());
    }
    bool IsCompleteCacheProccess() { return _cacheList.Finish(); }

private:
    static constexpr const char* kHolderName = "Anim2D";

    static Ref<Object> UIRootObject();
    static void LayOnBoard(Object& holder);

    WarmUpList _cacheList;
};

}  // namespace veltrune
