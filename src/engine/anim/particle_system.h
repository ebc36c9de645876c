#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/animated.h"
#include "engine/anim/emitter.h"
#include "engine/draw/renderer.h"

namespace veltrune {

/// What an emitter takes over from the groups around it.
struct EffectSettings {
    enum class Plane { kBoard, kUI };

    /// The settings in force for `object`, changed by what `node` says.
    static EffectSettings Read(const Object& object, const TemplateNode& node);

    Plane plane = Plane::kBoard;
    Palette palette;
    float delay = 0;
    float tempo = 1;
    bool loops = false;
};

/// `<fx>`: hands its colour, delay, tempo, looping and plane down to the emitters under it.
class EffectGroup : public Component {
public:
    const EffectSettings& Settings() const { return _settings; }
    void SetSettings(const EffectSettings& settings) { _settings = settings; }

    void Read(const TemplateNode& node) override { _settings = EffectSettings::Read(GetObject(), node); }

private:
    EffectSettings _settings;
};

/// `<emit>`: flat sprites that are born, fly and fade. It starts by itself. Disabling it hides it, but does not stop
/// it.
class ParticleSystem : public Renderer, private Animated {
public:
    /// Whether the parents' scale counts, only the object's own, or scale moves particles without resizing them.
    enum class ScalingMode { kHierarchy, kLocal, kShape };

    /// UI units to one effect unit, so that an effect is about as large on a screen as on the board.
    static constexpr float kUIUnit = 40;

    ParticleSystem();
    /// A system that emits nothing and is alive for `seconds`.
    explicit ParticleSystem(float seconds);

    /// Resumes a paused system and restarts one that has stopped emitting.
    void Play();
    void Restart();
    /// Ends the emission; particles live out their time.
    void Stop();
    void Pause();
    void Clear();

    /// Still to emit, or with particles left. A paused system is alive, and so is one that has not had its first step.
    bool IsAlive() const;
    bool IsPlaying() const { return IsAlive() && !_isPaused; }
    bool IsPaused() const { return IsAlive() && _isPaused; }
    bool IsStopped() const { return !IsAlive(); }
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    bool Loops() const { return _settings.loops; }
    /// A system that stops looping finishes its round.
    void SetLoop(bool loops) { _settings.loops = loops; }
    Color StartColor() const { return _settings.palette.low; }
    void SetStartColor(const Color& color) { _settings.palette = {color, color}; }
    /// Radians, clockwise.
    void SetStartRotation(float radians) { _startAngle = glm::degrees(radians); }
    /// Scales the authored life so that its longest is this many seconds.
    void SetStartLifetimeMultiplier(float seconds) { _lifeScale = seconds / _emitter->life.high; }
    void SetScalingMode(ScalingMode mode) { _scalingMode = mode; }

    void Read(const TemplateNode& node) override;
    void OnCreate() override { Wake(*this); }
    void Draw(DrawList& list) override;

private:
    /// All that is drawn for a particle at birth; where it is at any age follows from that.
    struct Particle {
        float age;
        /// Stands still while the particle is held.
        float lifeSpent;
        float life;
        Vec2 start;
        Vec2 heading;
        float speed;
        float orbit;
        float size;
        float angle;
        float spin;
        float tumble;
        /// From 0 to 1; keeps particles from swaying and pulsing in step.
        float phase;
        Color color;
        /// The system's place in the world at the birth.
        Vec3 origin;
    };
    struct Basis;

    void Advance(float seconds) override;
    bool IsBusy() const override { return !_isPaused && (_isEmitting || !_particles.empty()); }
    bool IsEndless() const override { return _settings.loops && _isEmitting; }
    void Simulate(float seconds);
    void Emit(float seconds);
    void EmitCount();
    void EmitStream(float seconds);
    void Spawn(int index, float age, const Vec3& origin);
    float RoundLength() const;
    bool IsHolding() const { return _emitter->hold && _settings.loops && _isEmitting; }
    Basis MakeBasis() const;
    void DrawParticle(DrawList& list, const Basis& basis, const Particle& particle) const;

    std::shared_ptr<const Emitter> _emitter;
    EffectSettings _settings;
    std::vector<Particle> _particles;
    ScalingMode _scalingMode = ScalingMode::kHierarchy;
    std::optional<float> _startAngle;
    float _lifeScale = 1;
    bool _isEmitting = true;
    bool _isPaused = false;
    /// Seconds into the round; negative during the delay.
    float _time = 0;
    int _emitted = 0;
    /// The fraction of a particle that the stream still owes.
    float _owed = 0;
    /// Absent until the first step.
    std::optional<Vec3> _lastPosition;
};

}  // namespace veltrune
