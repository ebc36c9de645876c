#pragma once

#include <cstdint>
#include <string>

#include "fx/cutin/anim2d_base.h"
#include "shared/php_define.h"

namespace veltrune {

class PreparationMainUI;

/// The versus screen: both leaders with their names, ranks and greetings, and then the toss for the first turn.
class Anim2DPreparation : public Anim2DBase {
public:
    struct Source {
        uint32_t skinId = 0;
        uint32_t rankId = 0;
    };

    static constexpr float kTalkDuration = 0.118f;

    static std::string GetClassSpriteName(CardClass cls);

    std::string GetTemplateName() const override { return TemplateName("Preparation", "preparation"); }

    /// It destroys itself at its end, unless the caller then sets a play-end action of its own.
    void Play(Ref<PreparationMainUI> mainUI, bool isMyTurn, const Source& mySrc, const Source& enemySrc,
              Action beforeCoinTossCallback = nullptr);

private:
    void CreateLabels(const Source& mySrc, const Source& enemySrc);
    void ListenToGreetings(uint32_t mySkinId, uint32_t enemySkinId);
    void ToggleNames();
    void HideRanks();

    SceneObject _playerData;
    SceneObject _enemyData;
    SceneObject _playerTalk;
    SceneObject _enemyTalk;
};

}  // namespace veltrune
