#pragma once

#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "framework/scene_object.h"

namespace veltrune {

class FieldCardController;

/// A stand-alone scene for working on a special card's art: one card of the configured kind and rarity, as a board
/// card and as a UI card, with buttons for the view, grey and the hologram. It loads its tables itself.
class SpecialCardEditorSceneManager : public Behaviour {
public:
    static constexpr char kSceneName[] = "SpecialCardEditorScene";
    static constexpr char kMissingCard[] =
        "指定したレアリティのカードが存在しません。カードマスターの設定を見直してください。";

    enum class ViewMode { k3DAndUI, k3D, kUI };

    /// `rareIndex` 選択したレアリティ; `particle` and `anim2D`, the names of the objects being worked on;
    /// `grayScale` グレースケール化; `viewMode`.
    void Read(const TemplateNode& node) override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    void SetViewMode();
    ViewMode GetViewMode() const { return _viewMode; }
    bool IsGray() const { return _nowGrayScale; }
    bool IsHologram() const { return _isHologram; }

private:
    Routine SetUp();
    void ShowMode(ViewMode mode);
    void ToggleGray();
    void ToggleHologram();
    SceneObject Ui(const std::string& path) const;
    void SetLabel(const std::string& path, const std::string& text) const;
    void BindButton(const std::string& path, void (SpecialCardEditorSceneManager::*press)());

    int32_t _rareIndex = 0;
    std::string _particle;
    std::string _anim2D;
    bool _isGrayScale = false;
    bool _nowGrayScale = false;
    bool _isHologram = false;
    ViewMode _viewMode = ViewMode::k3DAndUI;
    SceneObject _ui;
    SceneObject _cardParent;
    Ref<FieldCardController> _card;
    Ref<FieldCardController> _uiCard;
};

}  // namespace veltrune
