/*
 * Emits, ages and draws the particles of one emitter. `Read` takes the shared `Emitter` and this
 * object's settings, and `Restart` sets the clock. `Advance` scales the step by the tempo, and
 * `Simulate` ages the particles, drops the spent ones and then emits. `Spawn` makes a particle's
 * random choices once, and `DrawParticle` works out its look from those and its age, so no
 * position is carried from step to step. `Advance` has to set `_lastPosition` before the first
 * `Simulate`, because the stream reads it.
 */
#include "engine/anim/particle_system.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/anim/parse_once.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/draw/draw_list.h"
#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

// The cap for one system. `Spawn` drops what goes beyond it, and `EmitStream` also limits what a
// single step may ask for.
constexpr size_t kMaxParticles = 600;
constexpr float kFullTurn = 2 * std::numbers::pi_v<float>;

/// The direction that lies `degrees` clockwise from up.
Vec2 Heading(float degrees) { return {std::sin(glm::radians(degrees)), std::cos(glm::radians(degrees))}; }

/// Turns a vector so that up goes to `heading`.
Vec2 Turned(const Vec2& vector, const Vec2& heading) {
    // The first vector lies a quarter turn clockwise from `heading`. With a heading of {1, 0}, up
    // goes to the right and right goes down.
    return Vec2(heading.y, -heading.x) * vector.x + heading * vector.y;
}

// Walks the top from left to right and then the right side downwards for the first half of
// `round`; the second half is the same walk mirrored through the centre. With an extent of {2, 1}
// half the outline is 6 long, so 0.25 gives 3 along it, the point {1, 1}, and 0.75 gives {-1, -1}.
Vec2 PointOnFrame(const Vec2& extent, float round) {
    const float half = 2 * (extent.x + extent.y);
    const float side = round < 0.5f ? 1 : -1;
    const float along = std::fmod(round * 2, 1.0f) * half;
    return side * (along < 2 * extent.x ? Vec2(along - extent.x, extent.y)
                                        : Vec2(extent.x, extent.y - (along - 2 * extent.x)));
}

/// `round` runs from 0 to 1 around the shape.
Vec2 PointOfShape(const Emitter& emitter, float round) {
    const Spread across{-1, 1};
    switch (emitter.shape) {
        // The area within a radius grows with its square, so the root spreads the particles
        // evenly; without it they would crowd in the middle.
        case Emitter::Shape::kDisc: return Heading(round * 360) * emitter.extent * std::sqrt(Spread{0, 1}.Draw());
        case Emitter::Shape::kRing: return Heading(round * 360) * emitter.extent;
        case Emitter::Shape::kBox:
            // Even spacing goes across the width alone; the height stays random.
            return Vec2(emitter.isEven ? round * 2 - 1 : across.Draw(), across.Draw()) * emitter.extent;
        case Emitter::Shape::kFrame: return PointOnFrame(emitter.extent, round);
    }
    return Vec2(0);
}

constexpr std::size_t kHollowSides = 8;

/// The directions of the corners of a polygon around a circle, half a side away from the axes. The polygon with its
/// corners this far out touches the sides of a sprite, with none outside it; the one with its corners on the circle
/// lies within it.
const std::array<Vec2, kHollowSides>& HollowCorners() {
    static const std::array<Vec2, kHollowSides> corners = [] {
        constexpr float kSide = 360.0f / kHollowSides;
        std::array<Vec2, kHollowSides> headings;
        for (std::size_t i = 0; i < kHollowSides; ++i) headings[i] = Heading(kSide * (i + 0.5f));
        return headings;
    }();
    return corners;
}

/// Whether white light of that strength on top of a colour, both under the list's tint, may be drawn as one quad with
/// their premultiplied sum instead of two quads: only while no colour of either way is clamped when it is packed. The
/// two ways then differ by the rounding of the vertex colours and of the picture's bytes alone, up to 2 in 255.
bool AddsUnclamped(const Color& color, float hot, const Color& tint) {
    // The colour's alpha and the white copy's take the tint's; the sum's alpha is the tint's own.
    if (tint.a > 1 || color.a * tint.a > 1 || hot * tint.a > 1) return false;
    const auto fits = [&](float channel, float tinted) {
        // These are the tint, the tinted colour and the tinted sum. A channel of 0.6 at alpha 0.5
        // with a hot of 0.3 sums to 0.6 and fits under a white tint; a hot of 0.8 makes 1.1 and
        // does not.
        return tinted <= 1 && channel * tinted <= 1 && (channel * color.a + hot) * tinted <= 1;
    };
    return fits(color.r, tint.r) && fits(color.g, tint.g) && fits(color.b, tint.b);
}

/// In quickly and out slowly, for an emitter that has no `fade` of its own.
float UsualFade(float t) { return Clamp01(t / 0.08f) * Clamp01((1 - t) / 0.6f); }

}  // namespace

VELTRUNE_ELEMENT("emit", ParticleSystem);

/// The effect's plane in the world: one effect unit to the right and up, for positions and for sizes.
struct ParticleSystem::Basis {
    Vec3 origin;
    Vec3 right;
    Vec3 up;
    // The size vectors part from `right` and `up` when the scaling mode is neither `kHierarchy`
    // nor `kLocal`: positions then follow the scale of the hierarchy while sizes ignore it.
    Vec3 sizeRight;
    Vec3 sizeUp;
};

EffectSettings EffectSettings::Read(const Object& object, const TemplateNode& node) {
    const Ref<Object> parent = object.Parent();
    // The search starts at the parent, so a group on this very object is passed over.
    const Ref<EffectGroup> group = parent ? parent->GetComponentInParent<EffectGroup>() : nullptr;
    EffectSettings settings = group ? group->Settings() : EffectSettings();
    node.ReadEnum("plane", settings.plane, {"board", "ui"});
    node.Read("loop", settings.loops);
    settings.palette = Palette::Read(node).value_or(settings.palette);
    // Divided by the inherited tempo before the node's own is applied, so the delay is kept in
    // unscaled seconds. Under a group of tempo 2 a delay of 1 adds 0.5, whatever tempo the node
    // itself sets.
    settings.delay += node.Get("delay", 0.0f) / settings.tempo;
    settings.tempo *= node.Get("tempo", 1.0f);
    if (settings.tempo <= 0) node.Fail("tempo must be above 0");
    return settings;
}

ParticleSystem::ParticleSystem() : ParticleSystem(0) {}

// The stand-alone form has an emitter with no count and no rate: it spawns nothing and merely
// stays alive for the given time. It also lets the other methods use `_emitter` before `Read`.
ParticleSystem::ParticleSystem(float seconds) {
    auto silent = std::make_shared<Emitter>();
    silent->duration = seconds;
    _emitter = std::move(silent);
    GetMaterial() = Material(Shader::kMobileParticleAdd, Texture::White());
}

void ParticleSystem::Read(const TemplateNode& node) {
    // The instances of a template node share this emitter, so whatever differs between them
    // belongs in the members of the system. The settings depend on the parent and are read for
    // each object.
    _emitter = ParseOnce<Emitter>(node, Emitter::Read);
    _settings = EffectSettings::Read(GetObject(), node);
    const Shader* shader =
        Shader::Find(_emitter->blend == Blend::kAdd ? Shader::kMobileParticleAdd : Shader::kMobileParticleAlpha);
    // The alpha shader above stands in for any blend but add; when its own blend is a different
    // one, the shader made for that blend takes over.
    if (shader->blend != _emitter->blend) shader = &Shader::ForCutin(_emitter->blend);
    GetMaterial() = Material(*shader, _emitter->sprite.texture);
    Restart();
}

void ParticleSystem::Play() {
    // A paused system goes on where it was, a running one is left alone, and one that has finished
    // or was stopped starts anew.
    if (!std::exchange(_isPaused, false) && !_isEmitting) Restart();
    Wake(*this);
}

void ParticleSystem::Restart() {
    _isEmitting = true;
    _isPaused = false;
    // `_time` runs at the tempo, so the delay is multiplied by it to last its unscaled seconds.
    // Particles still in flight are kept; `Clear` is what removes them.
    _time = -_settings.delay * _settings.tempo;
    _emitted = 0;
    _owed = 0;
    // Makes the next `Advance` take the position afresh, so that no trail is drawn from the old
    // place, and warm up again.
    _lastPosition.reset();
    Wake(*this);
}

void ParticleSystem::Stop() {
    // Lifting the pause lets the particles that are left live out their time.
    _isEmitting = _isPaused = false;
    Wake(*this);
}

// A system with nothing to pause stays unpaused; otherwise the next `Play` would only lift the
// pause instead of restarting it.
void ParticleSystem::Pause() { _isPaused = _isEmitting || !_particles.empty(); }

void ParticleSystem::Clear() {
    _particles.clear();
    // A held loop never begins a new round, so without this its count would not come back after a
    // clear.
    if (IsHolding()) _emitted = 0;
}

bool ParticleSystem::IsAlive() const {
    return (_isEmitting || !_particles.empty()) && GetObject().IsActiveInHierarchy();
}

float ParticleSystem::RoundLength() const {
    // A loop without a duration repeats after its longest life, so a burst returns when the last
    // of the previous one is due to go.
    return _emitter->duration > 0 || !_settings.loops ? _emitter->duration : _emitter->life.high * _lifeScale;
}

void ParticleSystem::Advance(float seconds) {
    if (_isPaused) return;
    if (!_lastPosition) {
        _lastPosition = GetObject().Position();
        // The warm-up covers one longest life in fixed steps. It moves `_time` too, so it uses up
        // any delay first.
        const float warmUp = _emitter->prewarms && _settings.loops ? _emitter->life.high : 0;
        for (float warmed = 0; warmed < warmUp; warmed += Time::kStep) Simulate(Time::kStep);
    }
    Simulate(seconds * _settings.tempo);
}

void ParticleSystem::Simulate(float seconds) {
    // Holding stops `lifeSpent` but not `age`: growth, fade and tint stand still while spin, sway
    // and pulse go on.
    const float limit = IsHolding() ? *_emitter->hold : 1;
    for (Particle& particle : _particles) {
        particle.age += seconds;
        particle.lifeSpent = std::min(particle.lifeSpent + seconds / particle.life, limit);
    }
    std::erase_if(_particles, [](const Particle& particle) { return particle.lifeSpent >= 1; });
    // Emission comes last, because new particles arrive with their own age and must not be aged
    // again by this step, and because the spent ones have made room under the cap.
    if (_isEmitting) Emit(seconds);
}

void ParticleSystem::Emit(float seconds) {
    _time += seconds;
    if (_time <= 0) return;
    EmitCount();
    // In the step that ends the delay only the part after it counts: a step of 0.1 that brings
    // `_time` to 0.03 streams for 0.03.
    EmitStream(std::min(seconds, _time));

    const float length = RoundLength();
    if (_time < length) return;
    if (!_settings.loops) {
        // A loop with a hold takes neither branch: its count is not spawned again, while a stream
        // keeps running.
        _isEmitting = false;
    } else if (!_emitter->hold) {
        // Keeps the overshoot, so rounds do not drift: 1.03 in a round of 1 goes on from 0.03, and
        // what is due by then is spawned at once.
        _time = std::fmod(_time, length);
        _emitted = 0;
        EmitCount();
    }
}

void ParticleSystem::EmitCount() {
    for (; _emitted < _emitter->count; ++_emitted) {
        // A count of 4 over a duration of 2 falls due at 0, 0.5, 1 and 1.5, which leaves an even
        // gap before the next round. Without a duration all are due at once.
        const float due = _emitter->duration * _emitted / _emitter->count;
        if (due > _time) return;
        // The age makes up for the part of the step since the particle was due, but by one fixed
        // step at most, so a long step does not bring in particles already well into their lives.
        Spawn(_emitted, std::min(_time - due, Time::kStep), GetObject().Position());
    }
}

void ParticleSystem::EmitStream(float seconds) {
    if (_emitter->perSecond <= 0 && _emitter->perUnitMoved <= 0) return;
    const Vec3 position = GetObject().Position();
    const Vec3 before = *std::exchange(_lastPosition, position);
    _owed += _emitter->perSecond * seconds;
    if (_emitter->perUnitMoved > 0 && position != before) {
        // The world length of one effect unit, so that the rate per distance does not change with
        // the object's scale. At a scale of zero it is 0 and the distance is ignored.
        const float unit = glm::length(MakeBasis().right);
        if (unit > 0) _owed += _emitter->perUnitMoved * glm::distance(before, position) / unit;
    }
    const int count = static_cast<int>(std::min<float>(_owed, kMaxParticles));
    // Carries the fraction over: 25 a second in steps of 0.1 owes 2.5, spawns 2 and keeps 0.5, so
    // the next step spawns 3. Whole particles beyond the cap are dropped, not saved up.
    _owed -= std::floor(_owed);
    // Spread over the step, in time and along the way, so that a fast trail has no gaps.
    for (int i = 1; i <= count; ++i) {
        // The last one gets t = 1, age 0 and the present position; the earlier ones are older and
        // lie further back.
        const float t = static_cast<float>(i) / count;
        Spawn(i, seconds * (1 - t), Lerp(before, position, t));
    }
}

void ParticleSystem::Spawn(int index, float age, const Vec3& origin) {
    if (_particles.size() >= kMaxParticles) return;
    const Emitter& emitter = *_emitter;
    const bool isEven = emitter.isEven && emitter.count > 0;
    // A box puts its particles in the middle of equal slots: 4 of them get 0.125 to 0.875, or
    // -0.75 to 0.75 across. Closed outlines start at 0 and leave out 1, which is the same point as
    // 0.
    const float centring = emitter.shape == Emitter::Shape::kBox ? 0.5f : 0;
    const float round = isEven ? (index + centring) / emitter.count : Random::Cosmetic().Value();
    const Vec2 start = PointOfShape(emitter, round);
    // A start in the very centre has no direction, and normalizing it would divide by zero, so the
    // place in the round gives one.
    const Vec2 outward = start == Vec2(0) ? Heading(round * 360) : glm::normalize(start);
    const float life = emitter.life.Draw() * _lifeScale;
    _particles.push_back({
        .age = age,
        .lifeSpent = std::min(age / life, 1.0f),
        .life = life,
        .start = start,
        .heading = emitter.direction ? Heading(emitter.direction->Draw()) : outward,
        .speed = emitter.speed.Draw(),
        .orbit = emitter.orbit.Draw(),
        .size = emitter.size.Draw(),
        .angle = _startAngle ? *_startAngle : emitter.angle.Draw(),
        .spin = emitter.spin.Draw(),
        .tumble = emitter.tumble.Draw(),
        .phase = Random::Cosmetic().Value(),
        .color = _settings.palette.Draw(),
        .origin = origin,
    });
}

ParticleSystem::Basis ParticleSystem::MakeBasis() const {
    const Object& object = GetObject();
    const bool isUI = _settings.plane == EffectSettings::Plane::kUI;
    // The board plane lies flat with up along z; the UI plane stands upright along y and measures
    // in `kUIUnit`.
    const Vec3 right(isUI ? kUIUnit : 1, 0, 0);
    const Vec3 up = isUI ? Vec3(0, kUIUnit, 0) : Vec3(0, 0, 1);
    const glm::mat3 world(object.WorldMatrix());
    Basis basis{object.Position(), world * right, world * up, world * right, world * up};
    if (_scalingMode == ScalingMode::kHierarchy) return basis;

    const Vec3 scale = _scalingMode == ScalingMode::kLocal ? object.LocalScale() : Vec3(1);
    // Built from the rotation instead of the world matrix, so that the scale of the parents is not
    // mixed in.
    basis.sizeRight = object.Rotation() * (right * scale);
    basis.sizeUp = object.Rotation() * (up * scale);
    if (_scalingMode == ScalingMode::kLocal) std::tie(basis.right, basis.up) = std::tie(basis.sizeRight, basis.sizeUp);
    return basis;
}

void ParticleSystem::Draw(DrawList& list) {
    if (_particles.empty()) return;
    list.SetMaterial(GetMaterial());
    // The corners are already in world space through the basis; any other transform would move
    // them twice.
    list.SetTransform(Mat4(1));
    const Basis basis = MakeBasis();
    for (const Particle& particle : _particles) DrawParticle(list, basis, particle);
}

void ParticleSystem::DrawParticle(DrawList& list, const Basis& basis, const Particle& particle) const {
    const Emitter& emitter = *_emitter;
    const float age = particle.age;
    const float t = particle.lifeSpent;

    const float slowing = std::exp(-emitter.drag * age);
    // The distance under drag is the integral of the decaying speed: at speed 100, drag 2 and age
    // 1 it is about 43, and it approaches 50. Without drag the formula would be 0 / 0, hence the
    // plain product.
    const float flown = particle.speed * (emitter.drag > 0 ? (1 - slowing) / emitter.drag : age);
    const Vec2 orbit = Heading(particle.orbit * age);
    // The orbit turns the start and the flight about the centre; gravity, offset and sway are
    // added afterwards and keep their directions.
    Vec2 place = Turned(particle.start + particle.heading * flown, orbit) + emitter.gravity * (age * age / 2);
    place += emitter.offset + Vec2(emitter.sway * std::sin(kFullTurn * (particle.phase + age * 0.6f)), 0);

    Vec2 facing = Heading(particle.angle + particle.spin * age);
    if (emitter.facesFlight) {
        const Vec2 velocity = Turned(particle.heading * particle.speed * slowing, orbit) + emitter.gravity * age;
        // The particle's own angle is applied on top of the direction of flight. A velocity near
        // zero has no usable direction, so the heading takes its place.
        facing =
            Turned(facing, glm::length(velocity) > 1e-4f ? glm::normalize(velocity) : Turned(particle.heading, orbit));
    }
    Vec2 size = particle.size * emitter.aspect * Vec2(emitter.grow.At(t));
    // The cosine narrows the width like a card turning about its upright axis, and mirrors the
    // sprite while it is negative.
    if (particle.tumble != 0) size.x *= std::cos(glm::radians(particle.tumble * age) + kFullTurn * particle.phase);

    const Vec4 tint = emitter.tint.At(t);
    Color color = particle.color * GetColor() * Color{tint.r, tint.g, tint.b, tint.a};
    // Keys in `fade` replace the usual fade rather than multiply it. The usual one is at half
    // strength at 0.04 and again at 0.7 of the life.
    color.a *= emitter.alpha * Clamp01(emitter.fade.IsEmpty() ? UsualFade(t) : emitter.fade.At(t).x);
    // A pulse of {0.4, 2} swings the alpha between 1 and 0.6 of its value twice a second; the
    // random phase keeps particles out of step.
    color.a *= 1 - emitter.pulse.x * (0.5f + 0.5f * std::sin(kFullTurn * (particle.phase + age * emitter.pulse.y)));

    const auto toWorld = [&](const Vec2& side) { return basis.sizeRight * side.x + basis.sizeUp * side.y; };
    // Half sides, so that corner points and the pivot run from -1 to 1. A pivot of {0, -1} puts
    // the middle of the lower edge on the particle's place.
    const Vec3 across = toWorld(Turned({size.x / 2, 0}, facing));
    const Vec3 along = toWorld(Turned({0, size.y / 2}, facing));
    const Vec3 center = (emitter.staysBehind ? particle.origin : basis.origin) + basis.right * place.x +
                        basis.up * place.y - across * emitter.pivot.x - along * emitter.pivot.y;
    const Rect& uv = emitter.sprite.uv;
    // A point of the sprite, from -1 to 1 across and up, where it lies and where it is in the texture.
    const auto corner = [&](const Vec2& point, float scale, const Color& quadColor) {
        return Corner{center + (across * point.x + along * point.y) * scale,
                      {uv.x + (point.x + 1) / 2 * uv.width, uv.y + (point.y + 1) / 2 * uv.height},
                      quadColor};
    };
    const auto addQuad = [&](float scale, const Color& quadColor) {
        const std::array<Corner, 4> whole = {corner({-1, -1}, scale, quadColor), corner({1, -1}, scale, quadColor),
                                             corner({1, 1}, scale, quadColor), corner({-1, 1}, scale, quadColor)};
        // The frame wins over the ring when both are set, and its x alone decides. With {0.8, 0.9}
        // clear, the skipped middle is 0.72 of the sprite's area.
        if (emitter.hollowFrame.x > 0) {
            // A grid of three by three without its middle, whose neighbours share whole sides.
            const Vec2& clear = emitter.hollowFrame;
            const std::array<float, 4> xs = {-1, -clear.x, clear.x, 1};
            const std::array<float, 4> ys = {-1, -clear.y, clear.y, 1};
            std::array<std::array<Corner, 4>, 8> frame;
            std::size_t count = 0;
            for (std::size_t row = 0; row < 3; ++row) {
                for (std::size_t column = 0; column < 3; ++column) {
                    if (row == 1 && column == 1) continue;
                    frame[count++] = {corner({xs[column], ys[row]}, scale, quadColor),
                                      corner({xs[column + 1], ys[row]}, scale, quadColor),
                                      corner({xs[column + 1], ys[row + 1]}, scale, quadColor),
                                      corner({xs[column], ys[row + 1]}, scale, quadColor)};
                }
            }
            return list.AddPieces(emitter.sprite.texture, whole, frame);
        }
        if (emitter.hollow <= 0) return list.AddQuad(emitter.sprite.texture, whole);
        // Neighbours share their corners exactly, so that no pixel is lit twice.
        const std::array<Vec2, kHollowSides>& corners = HollowCorners();
        // About 1.08 for eight sides. The outer corners then have 1 as their larger coordinate, so
        // the texture coordinates stay within the sprite.
        const float reach = 1 / std::cos(std::numbers::pi_v<float> / kHollowSides);
        std::array<std::array<Corner, 4>, kHollowSides> band;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vec2& from = corners[i];
            const Vec2& to = corners[(i + 1) % corners.size()];
            band[i] = {corner(from * emitter.hollow, scale, quadColor), corner(to * emitter.hollow, scale, quadColor),
                       corner(to * reach, scale, quadColor), corner(from * reach, scale, quadColor)};
        }
        list.AddPieces(emitter.sprite.texture, whole, band);
    };
    // The square makes the white fade sooner than the colour: at alpha 0.5 with a `hot.x` of 0.8
    // it is 0.2, at full alpha 0.8.
    const float hot = color.a * color.a * emitter.hot.x;
    const bool adds = GetMaterial().GetShader().blend == Blend::kAdd;
    // The sum equals two quads only if both cover the same pixels and the blend adds. The alpha is
    // already multiplied into the sum, which is why the single quad has an alpha of 1.
    if (hot > 0 && emitter.hot.y == 1 && adds && AddsUnclamped(color, hot, list.Tint())) {
        // Added light of the same size: one quad with the sum shades each pixel once rather than twice.
        return addQuad(1, Color{color.r * color.a + hot, color.g * color.a + hot, color.b * color.a + hot, 1});
    }
    addQuad(1, color);
    // Comes after the coloured quad to lie on top of it, scaled by `hot.y` about the same centre.
    if (hot > 0) addQuad(emitter.hot.y, Color::White().WithAlpha(hot));
}

}  // namespace veltrune
