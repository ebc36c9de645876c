/*
 * Loads a cut-in's template under its own object and connects the animation player to particles,
 * sounds and game actions. `Create` comes first, as it sets `_root`, which the playing and texture
 * methods check before they act. On the first frame `OnStart` ties the lines of the players under
 * the root to `OnUserData`. The end of a range comes back through `OnPlayEnd`, which runs the
 * stored callback and then destroys the object if asked to.
 */
#include "fx/cutin/anim2d_base.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "framework/game_utils.h"
#include "fx/particle/particle_manager.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

constexpr const char* kCutinFolder = "Anim2D/";

}  // namespace

// The cut-in folder is left out because `Create` hands it to the loader separately: ("Result",
// "Winner") gives "Result/Prefab/Winner". `TexturePath` puts it in front.
std::string Anim2DBase::TemplateName(std::string_view folder, std::string_view name) {
    return fmt::format("{}/Prefab/{}", folder, name);
}

std::string Anim2DBase::TexturePath(std::string_view folder, std::string_view name) {
    return fmt::format("{}{}/Texture/{}", kCutinFolder, folder, name);
}

bool Anim2DBase::Create(const std::string& templateName) {
    _templateName = templateName;
    return Create();
}

bool Anim2DBase::Create() {
    const Ref<Object> instance = GameUtils::CreateTemplate(GetTemplateName(), GetObject(), kCutinFolder);
    if (!instance) return false;
    _root = instance->GetComponent<CutinPlayer>();
    // Bound on the root's player alone, so the end of a nested animation does not end the cut-in.
    _root->SetOnPlayEnd(Bind(&Anim2DBase::OnPlayEnd));
    return true;
}

void Anim2DBase::OnStart() {
    if (!Init()) Log::Error("{}.Init is Error.", GetTemplateName());
    if (_root) {
        for (const Ref<CutinPlayer>& player : _root->GetObject().GetComponentsInChildren<CutinPlayer>()) {
            player->SetOnLine(Bind(&Anim2DBase::OnUserData));
            player->GetObject().SetLayerRecursively(_root->GetObject().GetLayer());
        }
    }
    CallOnce(_onInitialized);
}

void Anim2DBase::Play(const std::string& animationName, int loopCount, const std::string& startLabel,
                      const std::string& endLabel, int startFrameOffset, int endFrameOffset) {
    if (_root) _root->Play({animationName, startLabel, endLabel, loopCount, startFrameOffset, endFrameOffset});
}

void Anim2DBase::Play(const std::string& animationName, const std::string& startLabel, const std::string& endLabel,
                      int loopCnt) {
    Play(animationName, loopCnt, startLabel, endLabel, 0, 0);
}

void Anim2DBase::Play(const std::string& animationName, const std::string& startLabel, int loopCnt) {
    Play(animationName, startLabel, kEndLabel, loopCnt);
}

void Anim2DBase::Play(const std::string& animationName, int loopCnt) { Play(animationName, kStartLabel, loopCnt); }

// Each short form fills in one more default: `Play(1)` keeps the present animation, then adds
// "_start", then "_end", and reaches the full form with one loop and both frame offsets 0.
void Anim2DBase::Play(int loopCnt) { Play("", loopCnt); }

void Anim2DBase::PlayThen(const std::string& startLabel, const std::string& endLabel, Action callback, int loopCnt) {
    // Stored before the range starts and kept afterwards: a later finite range runs it again
    // unless it is replaced or removed. An empty `callback` clears the earlier one.
    SetPlayEndCallback(std::move(callback));
    Play("", startLabel, endLabel, loopCnt);
}

void Anim2DBase::Stop() {
    if (_root) _root->Stop();
}

void Anim2DBase::Pause() {
    if (_root) _root->Pause();
}

void Anim2DBase::Resume() {
    if (_root) _root->Resume();
}

void Anim2DBase::OnPlayEnd() {
    Call(_onPlayEnd);
    // The flag is read after the callback, so a callback that starts another range can still turn
    // auto-destroy off.
    if (_isAutoDestroy) DestroySceneObject();
}

// The name must be written as `OnUserData` looks it up, with spaces removed but other characters,
// tabs included, kept. To change an action, remove the old one first.
void Anim2DBase::SetUserDataCallback(const std::string& eventName, Action action) {
    if (!_userDataCallback.emplace(eventName, std::move(action)).second) Log::Warning("{} is already set.", eventName);
}

void Anim2DBase::RemoveUserDataCallback(const std::string& eventName) {
    if (_userDataCallback.erase(eventName) == 0) Log::Warning("{} is not set.", eventName);
}

void Anim2DBase::OnUserData(const CutinLine& userData) {
    for (const std::string& line : Split(userData.text, '\n')) {
        const std::string clean = ReplaceAll(line, " ", "");
        const std::vector<std::string> tokens = Split(clean, '_');
        if (tokens[0] == "Particle" && tokens.size() >= 2) CreateParticleOnce(userData, line, tokens[1]);
        if (tokens[0] == "Sound" && tokens.size() >= 3) {
            // A cue's name may hold underscores of its own.
            SoundManager::Play(tokens[1], Join({tokens.begin() + 2, tokens.end()}, "_"), SoundKind::kSE);
        }
        // Looked up for every line, so a particle or sound line can have an action as well.
        const auto found = _userDataCallback.find(clean);
        if (!clean.empty() && found != _userDataCallback.end()) Call(found->second);
    }
}

void Anim2DBase::CreateParticleOnce(const CutinLine& userData, const std::string& line, const std::string& name) {
    // Part "Star" with id 3, on frame 12 of "main", gives "Star_3_main_12_Particle_Spark" for the
    // line "Particle_Spark". The key stays after the particle has destroyed itself, so later loops
    // find it and make no second one.
    const std::string key =
        fmt::format("{}_{}_{}_{}_{}", userData.partName, userData.partId, userData.animation, userData.frame, line);
    if (_userDataParticleList.contains(key)) return;
    const Ref<ParticleBase> particle = ParticleManager::Instance().CreateTemplate(name, userData.part);
    // No key is stored on this path, so the next pass over the frame tries, and logs, again.
    if (!particle)
        return Log::Error("The cut-in {} names the particle \"{}\", which is missing", GetTemplateName(), name);
    particle->GetObject().SetLayerRecursively(userData.part->GetLayer());
    particle->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    particle->SetAutoDestroy(true);
    particle->Play(false);
    ParticleCreateCallback(*particle);
    _userDataParticleList[key] = particle;
}

void Anim2DBase::ReplaceTexture(int cellMapIndex, const std::string& filePath) {
    ReplaceTexture(cellMapIndex, GameUtils::LoadTexture(filePath));
}

void Anim2DBase::ReplaceTexture(int cellMapIndex, const TexturePtr& texture) {
    if (_root && texture) _root->ReplaceTexture(cellMapIndex, texture);
}

void Anim2DBase::ReplaceTexture(int cellMapIndex, const Sprite& sprite) {
    if (_root && sprite) _root->ReplaceTexture(cellMapIndex, sprite);
}

void Anim2DBase::SetGrayScale(bool flg, float r, float g, float b) {
    if (flg == _isGrayScale || !_root) return;
    ChangeShader(flg ? ShaderKind::kGrayScale : ShaderKind::kDefault, r, g, b);
    _isGrayScale = flg;
}

void Anim2DBase::ChangeShader(ShaderKind kind, float r, float g, float b) {
    // The root is tested first, so a kind is recorded only when there is an animation to apply it
    // to. Asking again for the present kind returns here, even with other colours.
    if (!_root || std::exchange(_shaderKind, kind) == kind) return;
    for (const Ref<Renderer>& renderer : _root->Renderers()) {
        Material& material = renderer->GetMaterial();
        material.SetShader(Shader::ForCutin(material.GetShader().blend, kind == ShaderKind::kGrayScale));
        material.grayScaleColor = {r, g, b, 1};
    }
}

}  // namespace veltrune
