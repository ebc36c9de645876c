#pragma once

#include <cstdint>
#include <string>

#include "fx/cutin/anim2d_base.h"

namespace veltrune {

class ResultRewardUI;

/// The light on the winner's side of the board.
class Anim2DSpotlight : public Anim2DBase {
public:
    static Ref<Anim2DSpotlight> Create();

    std::string GetTemplateName() const override { return TemplateName("Spotlight", "Spotlight"); }

    /// Dims the light, and then it destroys itself.
    void End();
};

/// Presents the badge of a rank that has just been reached.
class Anim2DResultRankChange : public Anim2DBase {
public:
    void End();

    void OnDestroy() override { DestroyIcon(); }

protected:
    template <class T>
    static Ref<T> Create(uint32_t rankId);

private:
    void Setup(uint32_t rankId);
    void DestroyIcon();

    SceneObject _iconPanel;
};

class Anim2DResultRankUp : public Anim2DResultRankChange {
public:
    static Ref<Anim2DResultRankUp> Create(uint32_t rankId);

    std::string GetTemplateName() const override { return TemplateName("RankUp", "RankUp"); }
};

class Anim2DResultRankDown : public Anim2DResultRankChange {
public:
    static Ref<Anim2DResultRankDown> Create(uint32_t rankId);

    std::string GetTemplateName() const override { return TemplateName("RankDown", "RankDown"); }
};

/// News of a promotion series, over a darkened screen.
class Anim2DPromotionNews : public Anim2DBase {
public:
    void End() { DestroySceneObject(); }

protected:
    template <class T>
    static Ref<T> Create();

private:
    void Setup();
};

class Anim2DPromotionHappen : public Anim2DPromotionNews {
public:
    static Ref<Anim2DPromotionHappen> Create();

    std::string GetTemplateName() const override { return TemplateName("PromotionHappen", "PromotionHappen"); }
};

class Anim2DPromotionFail : public Anim2DPromotionNews {
public:
    static Ref<Anim2DPromotionFail> Create();

    std::string GetTemplateName() const override { return TemplateName("PromotionFail", "PromotionFail"); }
};

/// The glowing title on a gauge while a promotion series runs.
class Anim2DPromotionFont : public Anim2DBase {
public:
    static Ref<Anim2DPromotionFont> Create();

    std::string GetTemplateName() const override { return TemplateName("PromotionFont", "PromotionFontEff"); }
};

/// Presents a reward, and waits for its close button.
class Anim2DReward : public Anim2DBase {
public:
    static Ref<Anim2DReward> Create(const std::string& titleMessage, const std::string& rewardFormat);

    std::string GetTemplateName() const override { return TemplateName("Reward", "Reward"); }

    void SetCloseButtonCallback(Action callback);
    void Skip();
    void End();

protected:
    void ParticleCreateCallback(ParticleBase& particle) override;

private:
    void Setup(const std::string& titleMessage, const std::string& rewardFormat);
    void StartLoop();

    Ref<ResultRewardUI> _rewardUI;
    bool _playEnded = false;
};

}  // namespace veltrune
