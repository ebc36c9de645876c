#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/master/card_master.h"
#include "engine/draw/texture.h"
#include "fx/model/fbx_controller_base.h"

namespace veltrune {

class StatusNumber;
class TextMesh;

enum class CardMotionState {
    kIdle,
    kAllySummons,
    kSelectEvent,
    kSelectLoop,
    kAllyDrow,
    kBreak,
    kEnemyDrow,
    kEnemyIdle,
    kTurn,
    kReturn,
    kEnemySummons,
    kDeckDraw1,
    kDeckDraw2,
    kDeckDraw3,
    kEnemyDeckDraw1,
    kEnemyDeckDraw2,
    kEnemyDeckDraw3,
    kExchange1,
    kExchange2,
    kExchange3,
    kEnemyExchange1,
    kEnemyExchange2,
    kEnemyExchange3,
    kPack1,
    kPack2,
    kPack3,
    kPack4,
    kPack5,
    kPack6,
    kPack7,
    kPackOpenCommon,
    kPackOpenRare,
    kPackOpenEpic,
    kPackOpenLegendary,
    kPackOpenPrivilege,
};

enum class CardMotionEvent {
    kAllyDrowEnd,
    kEnemyDrowEnd,
    kBreakEff,
    kAuraBreak,
    kBreakEnd,
    kAllySummonsEnd,
    kSummons,
    kSummonsEff,
    kAura,
    kHandExchangeEnd,
    kPackEnd,
    kPackOpenEnd,
    kPackCampLabelStart,
    kPackPlacementStart,
    kReturnEnd,
    kPrivilegeEff,
    kPackOpenPrivilege,
    kPrivilegeShine,
    kPrivilegeKira,
};

/// The 3D card of hands, detail views, lists and packs. Its back shows either the sleeve or the card's rules.
class FBXAllyCardMotionController : public FBXControllerBase<CardMotionState, CardMotionEvent> {
public:
    /// The name of every card's root, by which a touch is known to have hit one.
    static constexpr const char* kCardName = "CardMotion";

    // A rarity or kind outside its enum throws std::out_of_range.
    static Ref<FBXAllyCardMotionController> Create(CardRare rarity, CardKind kind);
    /// Untagged, and without the kind icon.
    static Ref<FBXAllyCardMotionController> CreateForUI(CardRare rarity, CardKind kind);
    static Ref<FBXAllyCardMotionController> CreateDeckEmpty();
    static bool IsExistsTemplate(CardRare rarity, CardKind kind);

    /// The width of a text, where a full-width character counts 2.
    static int GetByteCount(std::string_view targetStr);
    static bool IsChar2Byte(char16_t c);
    static bool IsLongName(std::string_view name, int checkNum) { return GetByteCount(name) > 2 * checkNum; }

    std::string GetStateName(StateName state) const override;
    std::string GetEventName(EventName eventName) const override;

    /// Whether the rainbow frame and the kind icon are hidden while the back is up.
    void SetBackControll(bool flg) { _backControll = flg; }
    /// Whether `ReplaceTexture` sets the picture too.
    void SetIsCardTexture(bool flg) { _isCardTexture = flg; }
    /// Sleeve 0 is the default one. Without a row only the back is set.
    void ReplaceTexture(const CardMasterValue::Ptr& cardMaster, uint32_t sleeveId);
    void SetActive(bool flg) override;

    void PlayIdle(bool enemyFlg = false);
    void PlayAllyDrow();
    void PlayEnemyDrow();
    void PlaySelect() { Play(StateName::kSelectEvent); }
    void PlaySelectToBreak();
    /// The model destroys itself at the end of either break.
    void PlayBreak();
    void PlayAllySummons(bool enemyFlg) { Play(enemyFlg ? StateName::kEnemySummons : StateName::kAllySummons); }

    void HideFrame();
    void ShowFrame();
    void SetName(const std::string& cardName);
    void SetSoul(int baseSoul, int soulDamage, int soulBuff);
    void SetDetailSoulStatus(int baseSoul, int soulDamage, int soulBuff);

    void ShowDetail() { SetDetailShown(true); }
    void HideDetail() { SetDetailShown(false); }
    /// A negative `baseSoul` stands for the printed one.
    void SetDetail(const CardMasterValue::Ptr& cardMaster, int baseSoul, int soulDamage, int soulBuff);
    /// The glossary term of the rules text that lies under the touch, or nothing.
    std::string GetTouchWord() const;

    void OnUpdate() override;

protected:
    bool Init() override;

private:
    static Ref<FBXAllyCardMotionController> CreateNamed(const std::string& templateName);

    void SetDetailShown(bool isShown);
    void UpdateBackFace();
    void SetTexture(std::string_view childPath, std::string_view texturePath);

    Ref<StatusNumber> _soulStatus;
    uint32_t _sleeveId = 0;
    std::string _sleeveName;
    /// The paper of the detail face.
    TexturePtr _backgroundTexture;
    bool _isDetail = false;
    Ref<StatusNumber> _detailSoulStatus;
    Ref<TextMesh> _detailText;
    bool _isRainbow = false;
    bool _isBack = false;
    bool _backControll = true;
    bool _isEmptyCard = false;
    Ref<Object> _cardIcon;
    bool _isCardTexture = true;
    std::string _touchCheckComment;
};

}  // namespace veltrune
