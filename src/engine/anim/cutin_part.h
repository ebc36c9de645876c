#pragma once

#include <limits>
#include <memory>
#include <vector>

#include "engine/anim/motion.h"
#include "engine/draw/quad_renderer.h"

namespace veltrune {

class ParticleSystem;

/// `<part>`: an object that a cut-in shows between two frames and moves. Hidden parts stay active, so that sorting
/// and layers set on the whole cut-in reach them.
class CutinPart : public Opacity {
public:
    /// Playback has arrived at this frame: starts and stops the emitters that wait on this part.
    void Pass(int frame);
    void Show(float frame, float clock);

    void Read(const TemplateNode& node) override;
    void OnCreate() override;

private:
    struct Script {
        float start = 0;
        float end = std::numeric_limits<float>::infinity();
        float alpha = 1;
        Motion motion;
    };

    bool Covers(float frame) const { return frame >= _script->start && frame <= _script->end; }

    std::shared_ptr<const Script> _script;
    PoseTarget _target;
    std::vector<Ref<ParticleSystem>> _emitters;
    bool _areEmittersOn = false;
};

/// `<picture>`: a part's image, in UI units.
class CutinPicture : public QuadRenderer {
public:
    /// The texture slot that replaces it; -1 for none.
    int Slot() const { return _slot; }
    void Show(Sprite sprite);

    void Read(const TemplateNode& node) override;
    void Draw(DrawList& list) override;

private:
    int _slot = -1;
    /// The part of the image that is shown, from (0, 0) at its bottom left to (1, 1).
    Rect _crop{0, 0, 1, 1};
};

}  // namespace veltrune
