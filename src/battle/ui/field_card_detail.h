#pragma once

#include "data/master/support_master.h"
#include "framework/behaviour_base.h"

namespace veltrune {

class EffectDetailUI;
class FieldCardController;
class FieldCharacterController;
class ParticleBase;
struct RaycastHit;

/// A card shown enlarged, with its rules. It flies out of the card or unit that it shows and, once it has arrived,
/// opens windows for the effects that were added. One is open at a time, and is found by its name.
class FieldCardDetail : public BehaviourBase {
public:
    static constexpr char kObjectName[] = "CardDetail";
    static constexpr char kCloseObjectName[] = "CardDetailClose";

    enum class ViewPosition { kLeftTop = 0, kLeftBottom = 1, kRightTop = 2, kRightBottom = 3 };

    /// Null for a card that is not in the local hand.
    static Ref<FieldCardDetail> CreateFromFieldCardController(Ref<FieldCardController> card, ViewPosition position);
    static Ref<FieldCardDetail> CreateFromFieldCharacterController(Ref<FieldCharacterController> unit);
    /// Slot -1 is the middle of the board.
    static Ref<FieldCardDetail> CreateForEnemyUseCard(uint32_t cardId, int baseSoul, int statusSoul,
                                                      std::vector<SupportMasterValue::Ptr> addSupports, int slot);
    /// False when none was open.
    static bool Close();
    /// How deep a card waits aside while targets on `target`'s side are picked, clear of the rows it aims at.
    static float AsideZ(SupportTarget1 target, float otherwise);
    static bool IsFieldCardDetail(const RaycastHit& hit);
    /// Where the card of a slot is shown: on the other half of the screen.
    static Vec3 MakePositionFromFieldIndex(int fieldIndex, const Vec3& originPosition, bool isHaveAddSupports);

    void LocalClose();
    /// The keyword under the touch, or nothing.
    std::string GetTouchWord() const;
    /// Draws it in front of the UI.
    void SetForeFront();
    /// Moves it off the side on which a target is to be chosen.
    void SetCharacterSelectView(Ref<FieldCharacterController> unit, SupportTarget1 target1);

    /// Its keyword windows, oldest first.
    std::vector<Ref<EffectDetailUI>>& GetEffectDetails() { return _effectDetails; }

private:
    static Ref<FieldCardDetail> Create(uint32_t cardId);
    void Open(Ref<Object> particleParent, const Vec3& start, const Vec3& target);
    void CallbackOpenEffectDetail();
    void RemoveDecorations();

    Ref<FieldCardController> _card;
    Vec3 _initPosition{0};
    /// Marks the unit or hand card that is being looked at.
    Ref<ParticleBase> _particle;
    Ref<FieldCharacterController> _baseCharacter;
    std::vector<SupportMasterValue::Ptr> _addSupports;
    std::vector<Ref<EffectDetailUI>> _effectDetails;
    bool _foreFrontFlg = false;
    int _nowProgressCardTween = 0;
};

}  // namespace veltrune
