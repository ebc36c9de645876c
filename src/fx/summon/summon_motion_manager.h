#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/base/action.h"
#include "engine/core/ref.h"
#include "framework/singleton.h"

namespace veltrune {

class FBXAllyKomaController;

/// A piece's own way of arriving, in place of that of its rarity.
class SummonMotionBase {
public:
    virtual ~SummonMotionBase() = default;
    virtual void PlayMotion(Ref<FBXAllyKomaController> character, Action callback) const = 0;
};

class SummonMotionManager : public Singleton<SummonMotionManager> {
public:
    SummonMotionManager();

    bool HasMotion(uint32_t contentsId) const { return _effectList.contains(contentsId); }
    /// A card without a motion never calls back.
    void PlayMotion(uint32_t contentsId, Ref<FBXAllyKomaController> character, Action callback) const;

private:
    std::map<uint32_t, std::unique_ptr<SummonMotionBase>> _effectList;
};

}  // namespace veltrune
