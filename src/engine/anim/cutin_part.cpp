/*
 * Turns the elements under a cut-in into objects that appear, move and emit particles by its
 * frames. Reading resolves a part's times to absolute frames and registers the part with the
 * player above it, whose time line must have been read by then. From there the player drives the
 * part by two calls: `Pass` for whole frames, which switches emitters, and `Show` for positions
 * between frames too, which applies the motion.
 */
#include "engine/anim/cutin_part.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/anim/cutin_player.h"
#include "engine/anim/parse_once.h"
#include "engine/anim/particle_system.h"
#include "engine/base/text.h"
#include "engine/draw/text_mesh.h"
#include "engine/scene/template_registry.h"

namespace veltrune {
namespace {

/// What keys without a time are spread over when the part has no end.
constexpr float kUsualSpan = 10;

Color ReadColor(const TemplateNode& node) { return Palette::Read(node).value_or(Palette()).low; }

// Stops at the nearest cut-in, so a nested one does not take its times from a part of the outer
// one.
Ref<CutinPart> PartAbove(const Object& object) {
    for (Ref<Object> above = object.Parent(); above && !above->GetComponent<CutinPlayer>(); above = above->Parent()) {
        if (Ref<CutinPart> part = above->GetComponent<CutinPart>()) return part;
    }
    return nullptr;
}

/// Outside a cut-in, `<fx>` is a plain group; inside, it is a part too, and its emitters wait for its start.
void BuildEffect(Object& object, const TemplateNode& node) {
    const Ref<Object> parent = object.Parent();
    AddAuthored<EffectGroup>(object, node);
    if (parent && parent->GetComponentInParent<CutinPlayer>()) AddAuthored<CutinPart>(object, node);
}

}  // namespace

VELTRUNE_ELEMENT_BUILDER("fx", BuildEffect);
VELTRUNE_ELEMENT("part", CutinPart);
VELTRUNE_ELEMENT("picture", CutinPicture, CutinPart);
VELTRUNE_ELEMENT("caption", TextMesh, CutinPart);

void CutinPart::Read(const TemplateNode& node) {
    Object& object = GetObject();
    const Ref<CutinPlayer> player = object.GetComponentInParent<CutinPlayer>();
    if (!player) node.Fail("this element belongs in a cut-in");
    const CutinTimeline& timeline = *player->_timeline;
    const Ref<CutinPart> above = PartAbove(object);
    const Script outer =
        above ? Script{.start = above->_script->start, .end = above->_script->end, .motion = {}} : Script();

    _script = ParseOnce<Script>(node, [&](const TemplateNode&) {
        Script script = outer;
        try {
            // Both times count from the start of the part above, not from each other: under a part
            // that starts at 30, start 10 and end 25 give frames 40 to 55.
            script.start = timeline.FrameOf(node.Get("start", "0"), outer.start);
            if (node.Has("end")) script.end = timeline.FrameOf(node.Get("end"), outer.start);
        } catch (const FormatError& error) {
            node.Fail(error.what());
        }
        // Motion keys are relative to the part's own start; the subtraction brings a label's
        // absolute frame to that scale.
        const auto sinceStart = [&](std::string_view text) {
            return (text == "end" ? script.end : timeline.FrameOf(text, script.start)) - script.start;
        };
        node.Read("alpha", script.alpha);
        script.motion =
            Motion::Read(node, {1, std::isinf(script.end) ? kUsualSpan : script.end - script.start, sinceStart});
        return script;
    });
    // Comes before `AddLines`, which takes the list's size as the part's id: the first part gets
    // 1, as the cut-in's own lines have 0.
    player->_parts.push_back(this);
    player->AddLines(node, object, _script->start);
    if (const Ref<Renderer> renderer = object.GetComponent<Renderer>()) player->_renderers.push_back(renderer);
}

void CutinPart::OnCreate() {
    // Fade and show are left out because `Show` turns them into the part's alpha.
    _target = PoseTarget(GetObject(), _script->motion.Channels() & ~(Pose::kFade | Pose::kShow));
    for (const Ref<Object>& child : GetObject().Children()) {
        const Ref<ParticleSystem> emitter = child->GetComponent<ParticleSystem>();
        if (!emitter) continue;
        emitter->Stop();
        _emitters.push_back(emitter);
    }
}

void CutinPart::Pass(int frame) {
    if (_emitters.empty()) return;
    const bool isOn = Covers(static_cast<float>(frame));
    const bool wasOn = std::exchange(_areEmittersOn, isOn);
    // A part that starts at 12.5 has its first whole frame at 13.
    const bool isAtStart = frame == static_cast<int>(std::ceil(_script->start));
    for (const Ref<ParticleSystem>& emitter : _emitters) {
        if (!emitter) continue;
        // A burst belongs to its frame; a loop runs however playback got inside.
        if (emitter->Loops() ? isOn && !wasOn : isAtStart) emitter->Restart();
        if (wasOn && !isOn) emitter->Stop();
    }
}

void CutinPart::Show(float frame, float clock) {
    Pose pose;
    _script->motion.AddTo(pose, frame - _script->start, clock);
    // Particles outlive the frames that emit them.
    const bool isShown = pose.show && (Covers(frame) || GetObject().GetComponent<EffectGroup>());
    SetAlpha(isShown ? pose.fade * _script->alpha : 0);
    _target.Apply(pose);
}

void CutinPicture::Read(const TemplateNode& node) {
    node.Read("slot", _slot);
    if (std::vector<float> crop; node.Read("crop", crop)) {
        if (crop.size() != 4) node.Fail("crop: needs x, y, width and height");
        _crop = {crop[0], crop[1], crop[2], crop[3]};
    }
    // The crop has to be known before this call, and the default size below is that of the cropped
    // sprite. A picture with a slot may have no sprite yet; `Draw` then skips it.
    if (_slot < 0 || node.Has("sprite")) Show(ReadEffectSprite(node));
    SetSize(node.Get("size", GetSprite().size));
    SetPivot(node.Get("pivot", Vec2(0.5f)));
    SetPixelsPerUnit(1);
    SetDoubleSided(true);
    SetColor(ReadColor(node));
    GetMaterial().SetShader(Shader::ForCutin(ReadBlend(node, Blend::kMix)));
}

void CutinPicture::Show(Sprite sprite) {
    const Rect whole = sprite.uv;
    // The crop is relative to the sprite's own place in its texture: for a sprite at x 0.5 with
    // width 0.25, a crop from 0.5 with width 0.5 gives x 0.625 and width 0.125.
    sprite.uv = {whole.x + whole.width * _crop.x, whole.y + whole.height * _crop.y, whole.width * _crop.width,
                 whole.height * _crop.height};
    sprite.size *= Vec2(_crop.width, _crop.height);
    SetSprite(std::move(sprite));
}

void CutinPicture::Draw(DrawList& list) {
    if (GetSprite()) QuadRenderer::Draw(list);
}

}  // namespace veltrune
