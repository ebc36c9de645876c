#pragma once

#include <string>

#include "fx/cutin/anim2d_base.h"

namespace veltrune {

/// A cut-in whose opacity is faded a step a frame.
class Anim2DFading : public Anim2DBase {
public:
    static constexpr float kFadeNumber = 0.05f;

    void FadeIn(Action callback = nullptr) { StartFade(0, 1, std::move(callback)); }
    void FadeOut(Action callback = nullptr) { StartFade(1, 0, std::move(callback)); }

protected:
    /// Shows one step of a fade.
    virtual void ShowFade(float opacity) { _root->SetOpacity(opacity); }

private:
    void StartFade(float from, float to, Action callback);
    Routine Fade(float from, float to, Action callback);
};

/// The curtain between scenes. It swallows every touch. What it says ("Emblem") shows only while its backdrop covers
/// the screen, so that it is never read over the screen that is left or the one that comes.
class Anim2DLoading : public Anim2DFading {
public:
    std::string GetTemplateName() const override { return TemplateName("Loading", "Loading"); }

protected:
    bool Init() override;
    void ShowFade(float opacity) override;
};

/// The mark shown while the game waits for the server.
class Anim2DSignal : public Anim2DBase {
public:
    std::string GetTemplateName() const override { return TemplateName("SignalNoMask", "SignalNoMask"); }

protected:
    bool Init() override;
};

/// A cut-in that puts itself on the main UI sorting layer.
class Anim2DMainUI : public Anim2DBase {
protected:
    bool Init() override;
};

/// The story's curtain.
class Anim2DFadeInOut : public Anim2DMainUI {
public:
    std::string GetTemplateName() const override { return TemplateName("FadeInOut", "FadeInOut"); }

    void PlayFadeInBlack(Action callback) { PlayThen("FadeInBlack", "FadeInBlackEnd", std::move(callback)); }
    void PlayFadeOutBlack(Action callback) { PlayThen("FadeOutBlack", "FadeOutBlackEnd", std::move(callback)); }
    void PlayFadeInWhite(Action callback) { PlayThen("FadeInWhite", "FadeInWhiteEnd", std::move(callback)); }
    void PlayFadeOutWhite(Action callback) { PlayThen("FadeOutWhite", "FadeOutWhiteEnd", std::move(callback)); }
};

/// The icon over a story character's head.
class Anim2DEmotion : public Anim2DMainUI {
public:
    std::string GetTemplateName() const override { return TemplateName("Emotion", "Emotion"); }

    void PlayEmotion(const std::string& startLabel, const std::string& endLabel, int loop, Action callback) {
        PlayThen(startLabel, endLabel, std::move(callback), loop);
    }
};

/// The badge on a card that is obtained for the first time.
class Anim2DNew : public Anim2DFading {
public:
    std::string GetTemplateName() const override { return TemplateName("New", "New"); }

    void SetEnable(bool enable);
};

/// A card pack's poster: `CreateTemplate<Anim2DPoster>(Anim2DPoster::GetTemplateName(posterName), parent)`.
class Anim2DPoster : public Anim2DBase {
public:
    using Anim2DBase::GetTemplateName;
    static std::string GetTemplateName(const std::string& posterName) {
        return TemplateName("Poster/" + posterName, posterName);
    }

    void RoutineFadeIn(Action callback) { PlayThen("SceneStart", "LoopStart", std::move(callback)); }
    void RoutineFadeOut(Action callback) { PlayThen("LoopEnd", "SceneEnd", std::move(callback)); }

protected:
    bool Init() override;
    void ParticleCreateCallback(ParticleBase& particle) override;
};

/// The title logo, which one of the leaders calls out.
class Anim2DTitle : public Anim2DBase {
public:
    std::string GetTemplateName() const override { return TemplateName("Title", "Title"); }

protected:
    bool Init() override;
};

class Anim2DMatching : public Anim2DBase {
public:
    std::string GetTemplateName() const override { return TemplateName("Matching", "MatchingAll"); }
};

class Anim2DButtonSingle : public Anim2DMainUI {
public:
    std::string GetTemplateName() const override {
        return TemplateName("BattleMenuButton/ButtonSingle", "ButtonSingle");
    }
};

class Anim2DButtonMulti : public Anim2DMainUI {
public:
    std::string GetTemplateName() const override { return TemplateName("BattleMenuButton/ButtonMulti", "ButtonMulti"); }
};

/// The tutorial's praise.
class Anim2DTutorialGood : public Anim2DBase {
public:
    std::string GetTemplateName() const override { return TemplateName("Tutorial", "Good"); }

    void Play();
};

/// The tutorial's pointing finger.
class Anim2DTutorialTap : public Anim2DBase {
public:
    std::string GetTemplateName() const override { return TemplateName("Tutorial", "Tap"); }
};

}  // namespace veltrune
