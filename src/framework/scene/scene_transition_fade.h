#pragma once

#include "engine/base/math.h"
#include "engine/core/ref.h"

namespace veltrune {

class Anim2DLoading;

inline const Vec3 kCurtainPosition{0, 0, -110};

/// The curtain of a scene change.
class SceneTransitionInterface {
public:
    virtual ~SceneTransitionInterface() = default;

    /// Makes the curtain and starts to close it.
    virtual void Create() = 0;
    virtual void Destroy() = 0;
    virtual void OpenStart() = 0;
    /// Whether it has finished opening.
    virtual bool Open() const = 0;
    /// Whether it has finished closing.
    virtual bool Close() const = 0;
    virtual void SetPosition(const Vec3& position) = 0;
};

class SceneTransitionFade final : public SceneTransitionInterface, public Trackable {
public:
    /// Takes the curtain along, which would otherwise outlive a scene that is left while it lays itself out.
    ~SceneTransitionFade() override { Destroy(); }

    void Create() override;
    void Destroy() override;
    void OpenStart() override;
    bool Open() const override { return _openFlg; }
    bool Close() const override { return _closeFlg; }
    void SetPosition(const Vec3& position) override;

private:
    Ref<Anim2DLoading> _ss;
    bool _openFlg = false;
    bool _closeFlg = false;
};

}  // namespace veltrune
