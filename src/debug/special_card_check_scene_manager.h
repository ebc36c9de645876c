#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/action.h"
#include "framework/popup/popup_base.h"
#include "framework/scene/scene_base.h"
#include "framework/scene/scene_main_ui_base.h"

namespace veltrune {

class FieldCardController;

/// A preview of special cards: an animation and a particle from the downloaded bundles on a sample card of a rarity.
class SpecialCardCheckSceneManager : public SceneBase {
public:
    static constexpr char kSceneName[] = "SpecialCardCheckScene";
    /// In the names of the bundles of special-card animations and particles.
    static constexpr char kAnim2DMarker[] = "anim2d_spcard_";
    static constexpr char kParticleMarker[] = "prefabs_particle_spcard_";

    static void ReplaceScene() { SceneBase::ReplaceScene(kSceneName); }
    std::string GetSceneName() const override { return kSceneName; }

    const std::vector<std::string>& GetAnim2DNames() const { return _anim2DNames; }
    const std::vector<std::string>& GetParticleNames() const { return _particleNames; }
    /// The art name in a bundle's name: its field `field` between underscores, upper-cased.
    static std::string DisplayName(const std::string& bundleName, int field);

protected:
    void SceneInitRequest() override;
    void CreateSceneLayout() override;
    void SceneUpdate() override {}
    void SceneTransitionStart() override {}
    void SceneTransitionFinish() override {}
    void OnTouchBegan(Vec3 position) override {}
    void OnTouchMoved(Vec3 position) override {}
    void OnTouchCanceled(Vec3 position) override {}
    void OnTouchEnded(Vec3 position) override {}

private:
    std::vector<std::string> _anim2DNames;
    std::vector<std::string> _particleNames;
};

class SpecialCardCheckSceneMainUIManager : public SceneMainUIBase {
public:
    static constexpr float kGrayR = 0.3f;
    static constexpr float kGrayG = 0.6f;
    static constexpr float kGrayB = 0.1f;

    bool Init() override;

    void SelectSSCallback(const std::string& name);
    void SelectParticleCallback(const std::string& name);
    void SelectRarityCallback(const std::string& name);
    void SetCard();

    Ref<FieldCardController> GetCard() const { return _card; }
    bool IsGray() const { return _isGray; }

private:
    void ToggleGray();

    std::string _selectAnim2DName;
    std::string _selectParticleName;
    int32_t _selectRarityIndex = 0;
    Ref<FieldCardController> _card;
    bool _isGray = false;
};

/// A list of names to pick one from; the pick goes to the action once the popup has closed.
class SelectNamePopupBase : public PopupBase {
public:
    using SelectCallback = std::function<void(const std::string& name)>;

    static constexpr float kFirstY = 340;
    static constexpr float kStepY = -165;

    void SetSelectCallback(SelectCallback callback) { _callback = std::move(callback); }

protected:
    bool Init() override;
    /// The scene's list of bundle names.
    virtual std::vector<std::string> Names() const = 0;
    virtual int NameField() const = 0;
    /// The first entry that stands for no choice, if any.
    virtual std::string NoneLabel() const { return {}; }

    void AddEntry(const std::string& label, const std::string& value, float y);
    void Choose(const std::string& value);

    std::vector<std::string> _cards;
    SelectCallback _callback;
};

class SelectSPCardPopup : public SelectNamePopupBase {
public:
    static Ref<SelectSPCardPopup> Create();

protected:
    std::vector<std::string> Names() const override;
    int NameField() const override { return 2; }
};

class SelectParticlePopup : public SelectNamePopupBase {
public:
    static Ref<SelectParticlePopup> Create();

protected:
    std::vector<std::string> Names() const override;
    int NameField() const override { return 3; }
    std::string NoneLabel() const override { return "Paticleなし"; }
};

class SelectRarityPopup : public PopupBase {
public:
    static constexpr std::array<const char*, 4> kRarities = {"Bronze", "Silver", "Gold", "Rainbow"};

    static Ref<SelectRarityPopup> Create();
    void SetSelectCallback(SelectNamePopupBase::SelectCallback callback) { _callback = std::move(callback); }

protected:
    bool Init() override;

private:
    SelectNamePopupBase::SelectCallback _callback;
};

}  // namespace veltrune
