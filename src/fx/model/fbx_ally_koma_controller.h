#pragma once

#include <string>

#include "data/master/card_master.h"
#include "fx/model/fbx_controller_base.h"
#include "shared/player_camp.h"

namespace veltrune {

class FBXPreparationController;
class StatusNumber;

enum class KomaState {
    kIdle,
    kSummon,
    kAttack,
    kAttackEnemy,
    kDamage,
    kBreak,
    kReturn,
    kKomaInvocation,
    kKomaInvocationCombo,
    kKomaInvocationBrum,
    kSlipInvocation,
};

enum class KomaEvent {
    kPreparation,
    kAttackEnd,
    kAttack,
    kAttackMoveStart,
    kAttackMoveReverse,
    kBreakEnd,
    kReturnEnd,
    kCreateCollectCard,
    kKomaInvocationEnd,
    kKomaInvocationEndUseMotion,
    kSummonEnd,
    kSupportMotionEnd,
};

/// The piece that stands for a unit on the board. Every callback may be empty, and runs at an event of its motion.
class FBXAllyKomaController : public FBXControllerBase<KomaState, KomaEvent> {
public:
    enum class Invocations {
        kStd = static_cast<int>(KomaState::kKomaInvocation),
        kCombo = static_cast<int>(KomaState::kKomaInvocationCombo),
        kCharged = static_cast<int>(KomaState::kKomaInvocationBrum),
    };

    std::string GetStateName(StateName state) const override;
    std::string GetEventName(EventName eventName) const override;

    void SetPreparation();
    void PreparationEnd(bool animation);
    void SetPreparationCallback(Action callback) { _preparationCallback = std::move(callback); }

    void PlaySummon(CardRare rare);
    void PlayHandSummon(CardClass cardClass);
    void PlayDeckSummon(CardClass cardClass);
    void PlaySummonSupport(CardClass cardClass);
    void PlayTrashSummon();
    bool HasSummonMotion(const std::string& stateName) const { return _animator && _animator->HasState(stateName); }
    void PlaySummonFromString(const std::string& stateName);

    /// A slash has no motion and calls back at once. Calling back clears the actions of all four attack events.
    void PlayAttack(ObjectAction callback, bool enemyFlg, bool slashFlg);
    void PlayDamageBasic(int damage, PlayerCamp playerCamp, bool withEffect);
    /// The piece is destroyed before the callback runs.
    void PlayBreak(Action callback);
    /// Calls back when the card is to appear; the piece destroys itself a little later.
    void PlayCollect(Action callback, CardClass characterClass, bool isPutCharacter, bool noEffect);
    void PlayInvocation(Action callback, bool useMotion, Invocations invocation);
    void PlayStatusExchange(const Action& callback) { Call(callback); }

    void ReplaceTexture(const CardMasterValue::Ptr& cardMaster);
    void SetSoul(int baseSoul, int soulDamage, int soulBuff);
    /// Changes the frame. Throws std::out_of_range for an unknown new rarity.
    void PlayModelChange(CardRare nowRarity, CardRare changeToRarity);
    /// Makes the soul number show its next value afresh.
    void PlayModelChange();

protected:
    bool Init() override;

private:
    void PlaySummonWith(const std::string& particleName);
    void PlayReturn(Action callback);
    void TakeFrame(const std::string& rarityName, CardRare nowRarity, CardRare changeToRarity);

    Ref<FBXPreparationController> _preparationController;
    Ref<StatusNumber> _soulStatusController;
    Action _preparationCallback;
    bool _isPreparation = true;
};

}  // namespace veltrune
