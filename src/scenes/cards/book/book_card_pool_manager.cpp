/*
 * Dresses pooled card models as particular cards and takes them back for reuse. Rent picks the
 * pool by rarity and kind, reuses the model returned last or creates one, and has SetCardView
 * dress it; Return undoes that through ResetCardView and puts the model back. A special card also
 * borrows a stencil index from a shared pool while it is rented, so each rented card has to come
 * back through Return.
 */
#include "scenes/cards/book/book_card_pool_manager.h"

#include "engine/draw/renderer.h"
#include "engine/ui/widget.h"
#include "framework/framework.h"
#include "framework/rendering.h"
#include "framework/widget/widget_touch.h"
#include "fx/cutin/anim2d_special_card.h"
#include "fx/model/fbx_ally_card_motion_controller.h"
#include "fx/particle/particle_manager.h"

namespace veltrune {

namespace {

constexpr char kBackground[] = "Controller/Card/Bg";
constexpr char kMaskShader[] = "Quorvant/SpecialCard/Background";

}  // namespace

// Expects a new model or one that went through ResetCardView. Dressing a special card twice in a
// row would overwrite the stencil index and the effect references before they were given back.
void BookCardController::SetCardView(const CardMasterValue::Ptr& cardMaster) {
    _cardMaster = cardMaster;
    const auto model = GetComponent<FBXAllyCardMotionController>();
    model->SetName(cardMaster->_name);
    Renderer& background = *GetChildren<Renderer>(kBackground);
    if (!cardMaster->_specialCard) {
        RendererExtension::ReplaceMainTexture(background, fmt::format("Image/Card/{}/Card", cardMaster->_cardId));
    } else {
        // Taken before anything else is built, because the background, the particles and the
        // animations of this card all use the same index.
        _stencilIndex = StencilManager::Instance().PopIndex();
        background.GetMaterial().SetShader(kMaskShader);
        background.GetMaterial().stencil = _stencilIndex;
        const SceneObject controller = GetChildren("Controller");
        const std::string& particlePath = cardMaster->GetSpecialCardParticlePath();
        if (!particlePath.empty()) {
            _specialCardParticle = ParticleManager::Instance().CreateTemplate(particlePath, Vec3(0), controller);
        }
        if (_specialCardParticle) {
            // Inactive renderers are included, so particles that are switched on later carry the
            // card's stencil index too.
            for (const Ref<Renderer>& renderer :
                 _specialCardParticle->GetObject().GetComponentsInChildren<Renderer>(Include::kInactiveToo)) {
                for (Material& material : renderer->Materials()) {
                    const bool isAdditive = material.ShaderName() == Shader::kMobileParticleAdd;
                    // Only the two mobile particle shaders have a counterpart here; materials with
                    // another shader keep it and get no stencil index.
                    if (!isAdditive && material.ShaderName() != Shader::kMobileParticleAlpha) continue;
                    material.SetShader(isAdditive ? "Quorvant/SpecialCard/Particles/Additive"
                                                  : "Quorvant/SpecialCard/Particles/Alpha Blended");
                    material.stencil = _stencilIndex;
                }
            }
        }
        if (cardMaster->IsEquipment()) {
            // Special equipment gets two animations: this one, shared by its rarity, and the
            // card's own below.
            _equipmentSS = AddSpecialAnimation(CardMasterValue::GetCommonEquipmentAnim2DPath(cardMaster->GetRarity()),
                                               0.86f, 0.05f);
        }
        _specialCardSS = AddSpecialAnimation(cardMaster->GetSpecialCardAnim2DPath(), 0.014f, 0.06f);
    }
    model->SetSoul(cardMaster->GetSoul(), 0, 0);
}

Ref<Anim2DSpecialCard> BookCardController::AddSpecialAnimation(const std::string& path, float scale,
                                                               float height) const {
    return Anim2DSpecialCard::CreateOnCard(path, GetChildren("Controller"), scale, height, _stencilIndex);
}

// Puts the transform back and removes the effects of a special card. A stencil index of 0 means
// that none is held: with 5 held, 5 is given back and 0 stored, so a second reset gives nothing
// back. The card master is kept.
void BookCardController::ResetCardView() {
    SetGrayScale(false, 0.3f, 0.6f, 0.1f);
    SetLocalPosition(0, 0, 0);
    SetRotate(0, 0, 0);
    SetLocalScale(1);
    if (_cardMaster && _cardMaster->_specialCard) {
        if (_specialCardParticle) _specialCardParticle->DestroySceneObject();
        if (_specialCardSS) _specialCardSS->DestroySceneObject();
        if (_equipmentSS) _equipmentSS->DestroySceneObject();
        _specialCardParticle = nullptr;
        _specialCardSS = nullptr;
        _equipmentSS = nullptr;
    }
    // The index goes back to the shared pool, which is small.
    if (_stencilIndex > 0) StencilManager::Instance().PushIndex(std::exchange(_stencilIndex, 0));
    const SceneObject controller = GetChildren("Controller");
    // Touch components added to the controller while the card was in use would otherwise carry
    // over to its next use.
    controller->RemoveComponents<WidgetTouch>();
    controller->RemoveComponents<Widget>();
}

Ref<BookCardController> BookCardPoolManager::Rent(const CardMasterValue::Ptr& cardMaster) {
    if (!cardMaster) return nullptr;
    auto* pool = GetPool(*cardMaster);
    if (!pool) {
        Log::Error("No pool holds card {}", cardMaster->_cardId);
        return nullptr;
    }
    Ref<BookCardController> card;
    if (pool->empty()) {
        card = CreateCard(cardMaster->GetRarity(), cardMaster->_kind);
    } else {
        card = pool->back();
        pool->pop_back();
    }
    if (!card) return nullptr;
    // The model is dressed while still inactive, so it does not appear with its former picture.
    card->SetCardView(cardMaster);
    card->SetActive(true);
    return card;
}

// An id without a master entry ends in the null check of the other overload and gives null.
Ref<BookCardController> BookCardPoolManager::Rent(uint32_t cardId) {
    return Rent(CardMaster::Instance().TryGetValue(cardId));
}

// Call it once for each Rent, since a second call would put the same model into the pool again. A
// card that was never dressed is ignored, because its master decides which pool it belongs to.
void BookCardPoolManager::Return(const Ref<BookCardController>& card) {
    if (!card || !card->GetCardMaster()) return;
    auto* pool = GetPool(*card->GetCardMaster());
    card->ResetCardView();
    card->SetParent(GetSceneObject());
    card->SetActive(false);
    if (pool) pool->push_back(card);
}

// The new card is not put into a pool; it gets there through Return. The controller is added to
// the model's own object, which is where SetCardView looks for the motion controller.
Ref<BookCardController> BookCardPoolManager::CreateCard(CardRare rare, CardKind kind) {
    const auto model = FBXAllyCardMotionController::Create(rare, kind);
    if (!model) return nullptr;
    const auto card = model->AddComponent<BookCardController>();
    card->SetParent(GetSceneObject());
    card->SetActive(false);
    return card;
}

// Returns the address of the member itself, so pushing and popping through it changes the pool.
std::vector<Ref<BookCardController>>* BookCardPoolManager::GetPool(const CardMasterValue& cardMaster) {
    const CardRare rare = cardMaster.GetRarity();
    const CardKind kind = cardMaster._kind;
    // Other kinds are turned away first, because pick takes whatever is neither character nor
    // support for equipment. A silver support card, for example, gets _silverSupportPool.
    if (kind != CardKind::kCharacter && kind != CardKind::kSupport && kind != CardKind::kEquipment) return nullptr;
    const auto pick = [kind](auto& unit, auto& support, auto& equip) {
        return kind == CardKind::kCharacter ? &unit : kind == CardKind::kSupport ? &support : &equip;
    };
    switch (rare) {
        case CardRare::kB: return pick(_bronzeUnitPool, _bronzeSupportPool, _bronzeEquipPool);
        case CardRare::kS: return pick(_silverUnitPool, _silverSupportPool, _silverEquipPool);
        case CardRare::kG: return pick(_goldUnitPool, _goldSupportPool, _goldEquipPool);
        case CardRare::kR: return &_rainbowUnitPool;
        default: return nullptr;
    }
}

VELTRUNE_COMPONENT(BookCardController);
VELTRUNE_COMPONENT(BookCardPoolManager);

}  // namespace veltrune
