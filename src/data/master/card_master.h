#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/master/character_master.h"
#include "data/master/equipment_master.h"
#include "data/master/support_master.h"
#include "data/master/tutorial_overlay.h"
#include "shared/php_define.h"

namespace veltrune {

/// The columns that a card row and its tutorial replacement both have. In texts, "#n" marks a line break.
struct TutorialCardMasterValueBase : RowFields {
    uint32_t _cardId = Column("card_id");
    uint32_t _contentsId = Column("contents_id");  ///< Equal for all versions of one card.
    bool _specialCard = Column("special_card");
    CardRare _rare = Column("rare");
    std::string _name = Column("name");
    std::string _profile = Column("profile");  ///< Flavour text.
    CardClass _class = Column("class");
    CardCategory _category = Column("category");
    CardKind _kind = Column("kind");
    bool _possession = Column("possession");   ///< Listed in the card book.
    uint32_t _statusId = Column("status_id");  ///< A unit, support or equipment row, by kind.
    std::string _selectCardIds = Column("select_card_ids");
    uint32_t _comboStatusId = Column("combo_status_id");  ///< Replaces the status id in a combo.
    uint32_t _highlightFlg = Column("highlight_flg");
    uint32_t _sellPoint = Column("sell_point");
    uint32_t _createPoint = Column("create_point");
    std::string _packIds = Column("pack_ids");
    std::string _comment = Column("comment");  ///< Rules text.
    std::string _cv = Column("cv");
};

struct TutorialCardMasterValue : DataRow<TutorialCardMasterValue, TutorialCardMasterValueBase> {};

class TutorialCardMaster
    : public BaseDataTable2<TutorialCardMaster, TutorialCardMasterValue, "tutorial_card_master", "card_id"> {};

struct CardMasterValueBase : TutorialCardMasterValueBase {
    uint32_t _viewId = Column("view_id");  ///< Art that replaces the contents id's.
    bool _collaboCard = Column("collabo_card");
    std::string _summonVoice = Column("summon_voice");
    std::string _destructionVoice = Column("destruction_voice");
};

class CardMasterValue : public DataRow<CardMasterValue, CardMasterValueBase> {
public:
    /// Flags that say why a card cannot be crafted or sold.
    enum CannotReason {
        kNone = 0,
        kSp = 1,
        kPrize = 2,
        kPointNotEnough = 4,
        kUpLimit = 8,
        kUnowned = 16,
        kFavorite = 32,
        kCollabo = 64,
    };

    /// Returns whether the reply was used.
    using CreateConfRequestCallback = std::function<bool(uint32_t cardId)>;

    /// Highlights the terms that the glossary holds at this moment, so the glossary is loaded first.
    void InitMember() override;
    void SetDataFromTutorialMaster(const TutorialCardMasterValue& tutorial);

    CardKind GetKind() const { return _kind; }
    CardClass GetClass() const { return _class; }
    CardRare GetRarity() const { return _rare; }
    bool IsCharacter() const { return _kind == CardKind::kCharacter; }
    bool IsSupport() const { return _kind == CardKind::kSupport; }
    bool IsEquipment() const { return _kind == CardKind::kEquipment; }
    bool IsComboCard() const { return _comboStatusId != 0; }
    bool IsSelectCard() const { return !_selectCardIdList.empty(); }
    bool isHighlightCard() const { return _highlightFlg != 0; }
    const std::vector<uint32_t>& GetSelectCardIds() const { return _selectCardIdList; }

    CharacterMasterValue::Ptr GetCharacterData(bool isCombo = false) const;
    EquipmentMasterValue::Ptr GetEquipmentData(bool isCombo = false) const;
    /// Null for a card that is not a support, unless its combo row is asked for.
    SupportMasterValue::Ptr GetSupportData(bool isCombo = false) const;
    /// 0 for a card that is not a unit.
    int GetSoul() const;
    std::string GetCategoryName() const;

    uint32_t GetTextureId() const { return _viewId != 0 ? _viewId : _contentsId; }
    std::string GetKomaTexturePath() const;
    const std::string& GetSpecialCardParticlePath() const { return _specialCardParticlePath; }
    const std::string& GetSpecialCardAnim2DPath() const { return _specialCardAnim2DPath; }
    /// For previews on a copy of the row: other art than the contents id's.
    void SetSpecialCardParticlePath(std::string path) { _specialCardParticlePath = std::move(path); }
    void SetSpecialCardAnim2DPath(std::string path) { _specialCardAnim2DPath = std::move(path); }
    static std::string GetCommonEquipmentAnim2DPath(CardRare rare);

    /// The wrapped rules text with its glossary terms coloured, in bracket or in tag markup.
    const std::string& GetViewComment(bool isBBCode) const { return isBBCode ? _viewCommentBBCode : _viewComment; }
    /// The wrapped rules text without markup.
    const std::string& GetInNewLineComment() const { return _inNewLineComment; }
    /// The rules text with only the line breaks that its author wrote, for a layout of other than 16 columns.
    std::string GetWrittenComment() const;

    bool IsPrizeCard() const;
    /// A pack code is a pack number divided by 10; 0 asks for prize cards.
    bool IsInPack(int packCode) const;
    /// A set of CannotReason flags.
    int GetCannotCreateReason() const;
    int GetCannotSellReason() const;
    /// Asks the server to craft one copy.
    void CreateConfRequest(CreateConfRequestCallback callback) const;

private:
    uint32_t StatusId(bool isCombo) const { return isCombo && IsComboCard() ? _comboStatusId : _statusId; }
    std::vector<int> PackNumbers() const;

    std::string _specialCardParticlePath;
    std::string _specialCardAnim2DPath;
    std::vector<uint32_t> _selectCardIdList;
    std::string _viewComment;
    std::string _viewCommentBBCode;
    std::string _inNewLineComment;
};

class CardMaster : public OverlaidTable<CardMaster, CardMasterValue, "card_master", "card_id", TutorialCardMaster> {
public:
    static std::string GetSummonParticleName(CardRare rare);
    /// Draws from the battle's generator; 0, without a draw, when the class has no ordinary equipment.
    uint32_t GetRandomEquipmentCardId(CardClass targetClass) const;

    static std::strong_ordering BookComparison(const CardMasterValue& x, const CardMasterValue& y);
    static void SortCardsForBookListView(RowList& cards);
};

}  // namespace veltrune
