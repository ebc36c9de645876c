#pragma once

#include "battle/ai/ai_setting.h"
#include "battle/ai/trigger_groups.h"
#include "data/master/support_master.h"
#include "shared/player_camp.h"

namespace veltrune {

/// What the weight rows make of a support's reaching one unit, judged by the unit's state before the support.
class TargetWeights {
public:
    /// `camp` is the side that the computer plays.
    TargetWeights(const AiSetting& setting, PlayerCamp camp, const FieldCharacterController& unit, bool isFriendly,
                  bool isKilled);

    int BuffOnEnemy() const;
    /// Before its sign: it counts against a friendly target.
    int Damage() const;
    int PlayedCard(CardKind kind) const;
    /// The statuses that the support gives and that the unit lacks, charm apart.
    int Statuses(const SupportMasterValue& support) const;
    int Charm() const;

private:
    Weights Row(AiType::Common friendly, AiType::Common hostile) const;
    int WithTriggers(const Weights& row, Weights::Conditions fromFifth) const {
        return row.ScoreWithTriggers(_flags, fromFifth);
    }
    int Quick() const;
    int Silence() const;
    int Protection() const;
    int Slayer() const;
    int Hide() const;
    int Invincible() const;
    int DoubleAttack() const;
    int Bind() const;
    int Unselectable() const;
    int SlipDamage() const;
    int Dignity() const;

    const AiSetting& _setting;
    PlayerCamp _camp;
    const FieldCharacterController& _unit;
    bool _isFriendly;
    bool _isKilled;

    TriggerFlags _flags;
    bool _hasUnitFinale;
    bool _hasEquipmentFinale;
    bool _hasFinale;
    bool _canAttack;
    bool _isBuffed;
    bool _slips;
    bool _isDefended;
    /// Souls up to 3, and souls of 4 or 5.
    bool _isSmall;
    bool _isMiddling;
};

}  // namespace veltrune
