#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/cutin_player.h"
#include "framework/behaviour_base.h"

namespace veltrune {

class ParticleBase;

/// A cut-in: holds a loaded animation, plays ranges of it, and turns the lines on its frames into particles
/// ("Particle_<name>"), sounds ("Sound_<sheet>_<cue>") and calls of registered actions. Made by `Anim2DManager`.
/// Until a template is loaded, every operation does nothing.
class Anim2DBase : public BehaviourBase {
public:
    enum class ShaderKind { kDefault, kGrayScale };

    static constexpr const char* kStartLabel = "_start";
    static constexpr const char* kEndLabel = "_end";
    static constexpr int kLoopInfinite = 0;
    static constexpr int kAnimationNoLoop = 1;

    /// The name of a template within the cut-in folder: `TemplateName("Result", "Winner")`.
    static std::string TemplateName(std::string_view folder, std::string_view name);
    /// The resource path of one of a cut-in folder's replacement textures.
    static std::string TexturePath(std::string_view folder, std::string_view name);

    /// Loads `GetTemplateName()`; false when it is missing.
    bool Create();
    bool Create(const std::string& templateName);
    virtual std::string GetTemplateName() const { return _templateName; }

    // An empty animation name keeps the present animation.
    void Play(const std::string& animationName, const std::string& startLabel, const std::string& endLabel,
              int loopCnt = kLoopInfinite);
    void Play(const std::string& animationName, const std::string& startLabel, int loopCnt);
    void Play(const std::string& animationName, int loopCnt);
    void Play(int loopCnt = kLoopInfinite);
    void Play(const std::string& animationName, int loopCount, const std::string& startLabel,
              const std::string& endLabel, int startFrameOffset, int endFrameOffset);
    /// Takes the arguments of any `Play`. Later calls of `Play` run backwards too.
    template <class... Arguments>
    void ReversePlay(const Arguments&... arguments) {
        if (_root) _root->SetSpeed(-1);
        Play(arguments...);
    }
    void Stop();
    void Pause();
    void Resume();
    bool IsPlay() const { return _root && _root->IsPlaying(); }
    bool IsPause() const { return _root && _root->IsPaused(); }

    void SetAutoDestroy(bool flg) { _isAutoDestroy = flg; }
    /// Runs once, on the first frame.
    void SetOnInitialized(Action action) { _onInitialized = std::move(action); }
    /// Runs at the end of every finite range, before the auto-destroy. Replaces the class's own action too.
    void SetPlayEndCallback(Action action) { _onPlayEnd = std::move(action); }
    void RemovePlayEndCallback() { _onPlayEnd = nullptr; }
    /// The first action for a line is kept.
    void SetUserDataCallback(const std::string& eventName, Action action);
    void RemoveUserDataCallback(const std::string& eventName);

    /// A missing texture leaves the slot as it is.
    void ReplaceTexture(int cellMapIndex, const std::string& filePath);
    void ReplaceTexture(int cellMapIndex, const TexturePtr& texture);
    /// Shown at the sprite's size rather than its texture's.
    void ReplaceTexture(int cellMapIndex, const Sprite& sprite);
    void SetGrayScale(bool flg, float r = 0.3f, float g = 0.6f, float b = 0.1f) override;
    /// Nested animations and particles keep their shaders.
    virtual void ChangeShader(ShaderKind kind, float r, float g, float b);

    /// The loaded animation, for its opacity and its parts; null before that.
    Ref<CutinPlayer> Root() const { return _root; }

    void OnStart() override;

protected:
    /// Runs on the first frame, after the creator's own set-up and first `Play`.
    virtual bool Init() { return true; }
    bool HasOwnGrayScale() const override { return true; }
    /// Told of each particle that a line makes.
    virtual void ParticleCreateCallback(ParticleBase& /*particle*/) {}

    /// Plays a range of the present animation, and at its end runs `callback`, if any.
    void PlayThen(const std::string& startLabel, const std::string& endLabel, Action callback,
                  int loopCnt = kAnimationNoLoop);

    Ref<CutinPlayer> _root;
    ShaderKind _shaderKind = ShaderKind::kDefault;

private:
    void OnPlayEnd();
    void OnUserData(const CutinLine& userData);
    void CreateParticleOnce(const CutinLine& userData, const std::string& line, const std::string& name);

    std::string _templateName;
    bool _isAutoDestroy = false;
    std::map<std::string, Action> _userDataCallback;
    /// By the place of their line, so that a loop makes each only once.
    std::map<std::string, Ref<ParticleBase>> _userDataParticleList;
    Action _onPlayEnd;
    Action _onInitialized;
};

}  // namespace veltrune
