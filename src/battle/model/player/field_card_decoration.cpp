// The frames, marks, highlight and special-card art of a FieldCardController.

#include "battle/model/player/field_card_controller.h"
#include "battle/ui/battle_3d_ui.h"
#include "battle/ui/battle_class_button.h"
#include "engine/draw/quad_renderer.h"
#include "engine/draw/text_mesh.h"
#include "framework/framework.h"
#include "framework/rendering.h"
#include "fx/cutin/anim2d_special_card.h"
#include "fx/model/fbx_ally_card_motion_controller.h"
#include "fx/particle/field_card_particle_frame.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {
namespace {

// Passed to SetRenderQueue when a highlight or the grey tint ends, so both paths put the materials
// back on the same value.
constexpr int kOwnQueue = 0;
// One above kForeFrontQueue, the queue SetGrayScale gives the frame of a greyed special card, so
// lifted special-card art has a higher queue than such a frame.
constexpr int kHighlightQueue = Shader::kForeFrontQueue + 1;
constexpr std::string_view kMaskShader = "Quorvant/SpecialCard/Background";
const Vec3 kLyingFlat{90, 0, 0};

/// Throws, naming the template, when it is missing.
template <class T = ParticleBase>
Ref<T> CreateParticle(const std::string& name, Ref<Object> parent) {
    // Because a missing template throws here, callers use the result without a null check. Where a
    // template is optional, test ParticleManager::IsTemplateExists first, as DecorateSpecialCard
    // does.
    const Ref<T> particle = ParticleManager::Instance().CreateTemplate<T>(name, parent);
    if (!particle) throw std::runtime_error("missing particle " + name);
    return particle;
}

// Null when there is no battle UI, so callers must test the result before using it.
Ref<BattleClassButton> OwnClassButton() {
    const Ref<Battle3DUI> ui = Battle3DUI::GetInstance();
    return ui ? ui->GetClassButton(PlayerCamp::kMy) : nullptr;
}

// Takes the member by reference and clears it. The Play methods treat a non-null member as
// "already shown", so without the reset a stopped decoration could not be played again. A null
// member is fine, which lets the Stop methods be called at any time.
void Remove(Ref<ParticleBase>& particle) {
    if (particle) particle->DestroySceneObject();
    particle = nullptr;
}

// Inactive renderers are included, so parts of an effect that are hidden at the moment of the call
// get the change too. The visitor must take the material by reference for its changes to stick.
template <class Visit>
void ForEachMaterial(const Object& root, Visit visit) {
    for (const Ref<Renderer>& renderer : root.GetComponentsInChildren<Renderer>(Include::kInactiveToo)) {
        for (Material& material : renderer->Materials()) visit(material);
    }
}

void ReplaceParticleShaders(const Object& root, std::string_view additive, std::string_view blended, int stencil = 0) {
    ForEachMaterial(root, [=](Material& material) {
        // The name is read before SetShader replaces it, since it decides which of the two
        // replacements applies. Materials with any other shader keep both their shader and their
        // stencil value.
        const bool isAdditive = material.ShaderName() == Shader::kMobileParticleAdd;
        if (!isAdditive && material.ShaderName() != Shader::kMobileParticleAlpha) return;
        material.SetShader(isAdditive ? additive : blended);
        material.stencil = stencil;
    });
}

// Shader and stencil value are set together, so the normal and the highlighted background carry
// the same index as the art drawn over them.
void SetMask(const Object& controller, std::string_view shader, int stencil) {
    Material& material = controller.At<Renderer>("Card/Bg").GetMaterial();
    material.SetShader(shader);
    material.stencil = stencil;
}

}  // namespace

// The sorting layer is read from the card's back once, at creation. A card that changes its layer
// later has to move its marks as well, as SetHighlight does through SetSortingLayerAllChildren.
Ref<ParticleBase> FieldCardController::CreateMark(const std::string& name, LayerKind layer) const {
    const Ref<ParticleBase> mark = CreateParticle(name, Controller());
    mark->SetLayerAllChildren(layer);
    // Sorted with its card, a frame does not shine through the neighbours that overlap it.
    const int sortingLayer = Controller()->At<Renderer>("Card/Back").SortingLayer();
    mark->SetSortingLayerAllChildren(static_cast<SortingLayerKind>(sortingLayer));
    return mark;
}

// The template must carry a FieldCardParticleFrameBase, because Init is called on the cast result.
// Init receives this card's own kind, even when the template was picked from another row.
Ref<ParticleBase> FieldCardController::CreateKindFrame(const std::string& name) const {
    const Ref<ParticleBase> frame = CreateMark(name, LayerKind::kDefault);
    frame.As<FieldCardParticleFrameBase>()->Init(GetCardKind());
    return frame;
}

void FieldCardController::PlayAvailableUseParticle(SelectParticleKind kind) {
    // A second call with a different kind keeps the first effect; stop it before switching.
    // Clearing the allow flag blocks new effects but does not remove one that is already shown.
    if (_availableUseParticle || !_allowAvailableUseParticle) return;
    switch (kind) {
        case SelectParticleKind::kBattleCard:
            _availableUseParticle =
                CreateKindFrame(Row().GetRarity() == CardRare::kR ? "Battle/Card/FrameRainbow" : "Battle/Card/Frame");
            break;
        case SelectParticleKind::kBattleChoice:
            _availableUseParticle = CreateMark("Battle/Card/Choice", LayerKind::kDefault);
            break;
        case SelectParticleKind::kBattlePreparationChoice:
            _availableUseParticle = CreateMark("BattlePreparation/Choice", LayerKind::kDefault2);
            break;
        // Creates nothing and leaves the member null, so a later call with another kind still
        // works.
        case SelectParticleKind::kHandOperation: break;
    }
}

void FieldCardController::PlaySelectParticle(SelectParticleKind kind) {
    if (_selectedParticle) return;
    switch (kind) {
        case SelectParticleKind::kBattleCard: _selectedParticle = CreateKindFrame("Battle/Card/FrameP"); break;
        case SelectParticleKind::kBattleChoice:
            _selectedParticle = CreateMark("Battle/Card/FrameChoiceP", LayerKind::kDefault);
            break;
        case SelectParticleKind::kBattlePreparationChoice:
            _selectedParticle = CreateMark("BattlePreparation/Select", LayerKind::kDefault2);
            break;
        case SelectParticleKind::kHandOperation:
            // Same template as the usable-card frame, but made through CreateMark, so Init is not
            // run; the red set below takes the place of a colour by kind.
            _selectedParticle = CreateMark("Battle/Card/Frame", LayerKind::kDefault);
            _selectedParticle.As<FieldCardParticleFrameBase>()->SetFrameColor(Color{1, 0, 0, 1}, true);
            _selectedParticle->GetObject().SetLocalEulerAngles(kLyingFlat);
            _selectedParticle->SetLocalPosition(0, 0.1f);
            break;
    }
}

void FieldCardController::SetSortingLayerSelectParticle() {
    if (_selectedParticle) _selectedParticle->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
}

void FieldCardController::PlayChoiceParticle() {
    if (!_choiceParticle) _choiceParticle = CreateMark("Battle/Card/FrameChoice", LayerKind::kDefault);
}

void FieldCardController::PlayHandChangeParticle() {
    if (_handChangeParticle) return;
    // Parented to the card object rather than to its Controller, so layer and sorting layer are
    // set by hand instead of being copied from the card's back.
    _handChangeParticle = CreateParticle("BattlePreparation/ChangeIcon", GetObject());
    _handChangeParticle->SetLayerAllChildren(LayerKind::kDefault2);
    _handChangeParticle->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    _handChangeParticle->SetLocalPositionX(0);
    _handChangeParticle->SetLocalPositionZ(-3.5f);
}

void FieldCardController::PlayEnemySelectedParticle() {
    if (!_enemySelectedParticle) _enemySelectedParticle = CreateParticle("Battle/Card/FrameEnemy", GetObject());
}

void FieldCardController::StopAvailableUseParticle() { Remove(_availableUseParticle); }
void FieldCardController::StopSelectParticle() { Remove(_selectedParticle); }
void FieldCardController::StopChoiceParticle() { Remove(_choiceParticle); }
void FieldCardController::StopHandChangeParticle() { Remove(_handChangeParticle); }
void FieldCardController::StopEnemySelectedParticle() { Remove(_enemySelectedParticle); }

// The empty name marks a card without a kind icon. KindIcon turns it into null, which makes the
// icon setters do nothing for such cards.
std::string FieldCardController::GetKindIconName() const {
    return IsSupport() ? "IconSupport" : IsEquipment() ? "IconEquipment" : "";
}

SceneObject FieldCardController::KindIcon() const {
    const std::string name = GetKindIconName();
    return name.empty() ? nullptr : Controller().GetChildren(name);
}

void FieldCardController::SetKindIconSortingLayer(SortingLayerKind layer) {
    if (const SceneObject icon = KindIcon()) icon.SetSortingLayer(layer);
}

void FieldCardController::SetKindIconSortingOrder(int order) {
    if (const SceneObject icon = KindIcon()) icon.SetSortingOrder(order);
}

void FieldCardController::CheckHighlightCard() {
    if (IsEnemy() || !Row().isHighlightCard()) return;
    if (const Ref<BattleClassButton> button = OwnClassButton())
        button->AddHighlightList(Ref<FieldCardController>(this));
    // Made even when there is no class button, so SetHighlight has its effect whoever calls it.
    MakeHighlightParticle(Row());
}

void FieldCardController::LeaveHighlightList() {
    const Ref<BattleClassButton> button = IsEnemy() ? nullptr : OwnClassButton();
    if (button) button->RemoveHighlightList(Ref<FieldCardController>(this));
}

// The row passed in picks the template by class and rarity. An earlier effect is removed first, so
// repeated calls replace it instead of stacking.
void FieldCardController::MakeHighlightParticle(const CardMasterValue& cardMaster) {
    Remove(_highlightPartilce);
    if (cardMaster.GetClass() == CardClass::kSev) {
        _highlightPartilce = CreateParticle("Class/AbilityChoice", Controller());
        _highlightPartilce->SetLocalPosition(0.32f, 0.59f, 5.52f);
    } else {
        const bool isRainbow = cardMaster.GetRarity() == CardRare::kR;
        _highlightPartilce = CreateKindFrame(isRainbow ? "Class/FrameHighlightRainbow" : "Class/FrameHighlight");
        _highlightPartilce->SetLocalPosition(Vec3(0));
    }
    // Has to follow creation, since it swaps the shaders the template came with. The sorting layer
    // set next likewise overrides the one CreateMark copied from the card.
    ReplaceParticleShaders(_highlightPartilce->GetObject(), "Quorvant/Battle/ForeFrontParticleAdd",
                           "Quorvant/Battle/ForeFrontParticleAlpha");
    _highlightPartilce->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    // It is stopped and played again for as long as the card lives.
    _highlightPartilce->SetAutoDestroy(false);
    _highlightPartilce->Stop();
    // Starts hidden; SetHighlight(true) activates it and then plays it, and SetHighlight(false)
    // stops it before hiding it.
    _highlightPartilce->SetActive(false);
}

void FieldCardController::SetHighlight(bool highlight) {
    if (_highlightPartilce) {
        if (!highlight) _highlightPartilce->Stop();
        _highlightPartilce->SetActive(highlight);
        if (highlight) _highlightPartilce->Play();
    }
    SetSortingLayerAllChildren(highlight ? SortingLayerKind::kSecondUILayer : SortingLayerKind::kCardAndCharacterLayer);
    // Must come after the call above, which moves the icon along with the other children; without
    // it the icon would stay on the card layer.
    if (!highlight) SetKindIconSortingLayer(SortingLayerKind::kMainUILayer);
    SetFaceShaders(highlight);
    SetSpecialCardHighlight(highlight);
    if (const SceneObject icon = KindIcon()) {
        icon.GetComponent<Renderer>()->GetMaterial().SetShader("Quorvant/Battle/ForeFrontSprites");
        icon.SetSortingOrder(highlight ? 1 : 0);
    }
    // The ordinary frame is hidden while the card is lifted and comes back afterwards.
    if (const SceneObject frame = Controller().FindChild("Frame")) frame.SetActive(!highlight);
}

// Text types are tested before quads, and each gets the matching pair of shaders. Quads with
// another blend mode or with a shader that uses the stencil are left alone; the special-card
// background is switched by SetSpecialCardHighlight.
void FieldCardController::SetFaceShaders(bool highlight) {
    for (const Ref<Renderer>& renderer : Controller()->GetComponentsInChildren<Renderer>()) {
        Material& material = renderer->GetMaterial();
        if (renderer.As<SdfText>()) {
            material.SetShader(highlight ? "Quorvant/Battle/ForeFrontSdfText" : Shader::kSdfText);
        } else if (renderer.As<TextMesh>()) {
            material.SetShader(highlight ? "Quorvant/Battle/ForeFrontTextMesh" : Shader::kText);
        } else if (renderer.As<QuadRenderer>() && material.GetShader().blend == Blend::kMix &&
                   material.GetShader().stencil == StencilUse::kNone) {
            material.SetShader(highlight ? "Quorvant/Battle/ForeFrontUnlitTexture" : Shader::kUnlitTexture);
        }
    }
}

void FieldCardController::SetSpecialCardHighlight(bool highlight) {
    const int queue = highlight ? kHighlightQueue : kOwnQueue;
    const int order = highlight ? 1 : 0;
    // Above zero only while DecorateSpecialCard has kept an index, so the background of other
    // cards does not get a mask shader.
    if (_stencilIndex > 0) {
        SetMask(*Controller(), highlight ? "Quorvant/Battle/SpecialCard/ForeFrontBackground" : kMaskShader,
                _stencilIndex);
    }
    // Either animation may be null: an equipment card can have both, other special cards at most
    // the first.
    for (const Ref<Anim2DSpecialCard>& animation : {_specialCardAnim2D, _equipmentAnim2D}) {
        if (!animation) continue;
        animation->SetRenderQueue(queue);
        animation->SetSortingOrderAllChildren(order);
    }
    if (_specialCardParticle) {
        ForEachMaterial(_specialCardParticle->GetObject(), [=](Material& material) { material.SetRenderQueue(queue); });
        _specialCardParticle->SetSortingOrderAllChildren(order);
    }
}

void FieldCardController::DecorateSpecialCard(bool isForUI) {
    // Taken first because the animations and the particle shaders below are given this index.
    _stencilIndex = StencilManager::Instance().PopIndex();
    CreateHologram(isForUI);

    _specialCardAnim2D = CreateMaskedAnimation(Row().GetSpecialCardAnim2DPath(), 0.014f, 0.06f);
    // The flat card picture is switched off only if its animation was really created, so a card
    // without one still shows its picture.
    if (_specialCardAnim2D) _view->SetIsCardTexture(false);

    const std::string& particlePath = Row().GetSpecialCardParticlePath();
    if (ParticleManager::IsTemplateExists(particlePath)) {
        _specialCardParticle = CreateParticle(particlePath, Controller());
        ReplaceParticleShaders(_specialCardParticle->GetObject(), "Quorvant/SpecialCard/Particles/Additive",
                               "Quorvant/SpecialCard/Particles/Alpha Blended", _stencilIndex);
    }
    if (IsEquipment()) {
        _equipmentAnim2D =
            CreateMaskedAnimation(CardMasterValue::GetCommonEquipmentAnim2DPath(Row().GetRarity()), 0.86f, 0.05f);
    }

    // The hologram does not count here, as it does not use the index. A card with nothing masked
    // returns its index at once and keeps its normal background.
    if (!_specialCardAnim2D && !_specialCardParticle && !_equipmentAnim2D) return ReleaseStencil();
    SetMask(*Controller(), kMaskShader, _stencilIndex);
}

void FieldCardController::CreateHologram(bool isForUI) {
    const CardRare rarity = Row().GetRarity();
    const char* suffix = rarity == CardRare::kR ? "R" : rarity == CardRare::kG ? "G" : "BS";
    _specialCardHoloParticle =
        CreateParticle(fmt::format("SPHolo/Holo{}{}", isForUI ? "UI" : "", suffix), Controller());
    _specialCardHoloParticle->SetRotate(kLyingFlat);
    _specialCardHoloParticle->SetLocalPosition(isForUI ? Vec3(0, 0.2f, -0.42f) : Vec3(0, 0.15f, -0.2f));
}

Ref<Anim2DSpecialCard> FieldCardController::CreateMaskedAnimation(const std::string& path, float scale,
                                                                  float height) const {
    return Anim2DSpecialCard::CreateOnCard(path, Controller(), scale, height, _stencilIndex);
}

void FieldCardController::SetHologramActive(bool active) {
    if (_specialCardHoloParticle) _specialCardHoloParticle->SetActive(active);
}

void FieldCardController::SetGrayScale(bool flg, float r, float g, float b) {
    BehaviourBase::SetGrayScale(flg, r, g, b);
    // Special cards need their frame on the front queue while grey; other cards are finished after
    // the base call.
    if (!Row()._specialCard) return;
    for (Material& material : GetObject().At<Renderer>("Controller/Card/Frame").Materials()) {
        material.SetRenderQueue(flg ? Shader::kForeFrontQueue : kOwnQueue);
    }
}

void FieldCardController::ReleaseStencil() {
    // The exchange zeroes the member as it hands the index back, so it is returned once. With
    // index 3, the first call pushes 3 and leaves 0; a later call from OnDestroy sees 0 and does
    // nothing.
    if (_stencilIndex > 0) StencilManager::Instance().PushIndex(std::exchange(_stencilIndex, 0));
}

void FieldCardController::OnDestroy() { ReleaseStencil(); }

}  // namespace veltrune
