#pragma once

#include <map>
#include <set>
#include <vector>
#include "data/master/gacha_master.h"
#include "framework/scene/scene_base.h"
#include "framework/scene/scene_main_ui_base.h"

namespace veltrune {

class Anim2DBase;
class Anim2DNew;
class CardBoxResultPopup;
class CardPackAnimator;

class CardPackStageSceneMainUIManager : public SceneMainUIBase {
public:
    static Vec2 GetNewImagePosition(int cardIndex);

    void ConsentButtonSetActive(bool flag) { GetChildren("BG/ConsentButton").SetActive(flag); }
    /// For the last pack.
    void ConsentButtonChangeLabel();
    void ClassLabelActive(CardClass classData, int idx);
    void ClassLabelInactive(int idx);
    void SetOnPushedSkipButton(Action action) const;
    void ConsentButtonCallback(Action action) const;
    void PackNumLabelSetActive(bool flag) const { GetChildren("BG/PackNumLabel").SetActive(flag); }
    void PackNumLabelSetNum(size_t now, size_t max);
    void LightBenefitBox(int number);

protected:
    bool Init() override;
};

/// Lays the bought packs out one after another, face down, for the player to turn over.
class CardPackStageSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "CardPackStageScene";
    /// The bonus boxes that can light up.
    static constexpr int kBenefitBoxVisibleMax = 5;

    static void ReplaceScene(uint32_t gachaId, const GachaMasterValue::ConfResponse& response);
    std::string GetSceneName() const override { return kSceneName; }

protected:
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override { SetIsTouchActive(true); }
    void OnTouchBegan(Vec3 position) override;
    void OnTouchMoved(Vec3 position) override;
    void OnTouchEnded(Vec3 position) override;

private:
    void LayOutPack();
    void ShowCardMarks(const CardPackAnimator& card);
    Ref<CardPackAnimator> CardAt(const Vec3& position) const;
    void TurnOver(const Vec3& position);
    Routine SendBonusToBox(Vec3 from);
    void CheckConsent();
    void NextPack();
    void Skip();
    void Return();

    Ref<CardPackStageSceneMainUIManager> _uiManager;
    Ref<Anim2DBase> _stage;
    Ref<CardBoxResultPopup> _cardBoxResultPopup;
    SceneObject _specialCardRoot;
    std::vector<Ref<CardPackAnimator>> _cardPackAnimList;
    Ref<CardPackAnimator> _detailAnimator;
    /// By position.
    std::map<int, Ref<Anim2DNew>> _newAnim2DList;
    // Only the first copy of a card gets the New mark or the bonus, so both sets shrink.
    std::set<uint32_t> _newCardIds;
    std::set<uint32_t> _benefitsCardIds;
    size_t _packCnt = 0;
    int _benefitBoxVisibleCount = 0;
    /// The touch may still be a tap.
    bool _isTouch = false;
    Vec3 _touchBeginPos{0};
    bool _cardOpenable = true;
};

}  // namespace veltrune
