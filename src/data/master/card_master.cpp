/*
 * Derives a card row's display texts, asset paths and id list from its columns, and answers
 * questions about its packs, crafting and sale. The derived members are set in `InitMember`, while
 * the crafting and selling checks read the player's current cards and points on each call. Unit,
 * equipment and support data stay in their own masters and are fetched through `StatusId`. The
 * table class adds the book order and the random equipment draw.
 */
#include "data/master/card_master.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

#include "data/master/battle_terminology_master.h"
#include "data/master/class_master.h"
#include "data/user/user_card.h"
#include "data/user/user_data.h"
#include "data/user/user_request.h"
#include "engine/core/random.h"
#include "framework/enum_extensions.h"
#include "framework/game_utils.h"
#include "framework/string_extension.h"

namespace veltrune {

namespace {

constexpr int kCommentLineLength = 16;
/// Pack numbers up to this one stand for prizes.
constexpr int kLastPrizePack = 1;
constexpr int kPacksPerCode = 10;
constexpr char kNoAbilityComment[] = "このユニットは能力を持ちません。";

// The last step relies on the second: by then the closing tag ends in a square bracket, so
// replacing its front completes `[-]`. A coloured term X ends up as `[f65200]X[-]`.
std::string ToBBCode(const std::string& tagged) {
    return ReplaceAll(ReplaceAll(ReplaceAll(tagged, "<color=#", "["), ">", "]"), "</color", "[-");
}

}  // namespace

// Each text is made from the one before it: wrapped, then highlighted, then converted. This has to
// run again whenever the columns change, or the getters return old values.
void CardMasterValue::InitMember() {
    _specialCardParticlePath = fmt::format("SPCard/SP{}", _contentsId);
    _specialCardAnim2DPath = fmt::format("SPCard/SP{0}/Prefab/SP{0}", _contentsId);
    _selectCardIdList = GameUtils::StringToList(_selectCardIds);
    _inNewLineComment =
        GameUtils::StringAutoNewLine(StringExtension::ReplaceNewLine(_comment), kCommentLineLength, false);
    _viewComment = BattleTerminologyMaster::Instance().Highlight(_inNewLineComment);
    _viewCommentBBCode = _viewComment == _inNewLineComment ? _viewComment : ToBBCode(_viewComment);
    // A unit without an ability would show an empty detail; it says so instead. Its words hold no term to touch.
    if (_comment.empty() && IsCharacter()) _viewComment = _viewCommentBBCode = kNoAbilityComment;
}

// The pack lays the text out for 16 columns with plain line breaks, and leaves the author's own as "#n".
std::string CardMasterValue::GetWrittenComment() const {
    // Plain breaks must go first, while the author's are still "#n"; the other way round, both
    // would be lost. "ab", a plain break, "cd#nef" becomes "abcd", a break, "ef".
    return StringExtension::ReplaceNewLine(ReplaceAll(_comment, "\n", ""));
}

void CardMasterValue::SetDataFromTutorialMaster(const TutorialCardMasterValue& tutorial) {
    // The cast limits the copy to the columns both rows have, so `_viewId`, `_collaboCard` and the
    // voices keep the card's own values.
    static_cast<TutorialCardMasterValueBase&>(*this) = tutorial;
    InitMember();
}

CharacterMasterValue::Ptr CardMasterValue::GetCharacterData(bool isCombo) const {
    return CharacterMaster::Instance().GetValueFromPrimaryKey(StatusId(isCombo));
}

EquipmentMasterValue::Ptr CardMasterValue::GetEquipmentData(bool isCombo) const {
    return EquipmentMaster::Instance().GetValueFromPrimaryKey(StatusId(isCombo));
}

SupportMasterValue::Ptr CardMasterValue::GetSupportData(bool isCombo) const {
    // A combo row is a support whatever the card's kind: a unit with combo id 40 gives support 40
    // when `isCombo` is set, and null otherwise.
    if (!IsSupport() && !(isCombo && IsComboCard())) return nullptr;
    return SupportMaster::Instance().GetValueFromPrimaryKey(StatusId(isCombo));
}

int CardMasterValue::GetSoul() const { return IsCharacter() ? static_cast<int>(GetCharacterData()->_soul) : 0; }

std::string CardMasterValue::GetCategoryName() const {
    const auto row = CardCategoryNameMaster::Instance().TryGetValue(static_cast<uint32_t>(_category));
    return row ? row->_name : "";
}

std::string CardMasterValue::GetKomaTexturePath() const { return fmt::format("Image/Card/{}/Koma", GetTextureId()); }

std::string CardMasterValue::GetCommonEquipmentAnim2DPath(CardRare rare) {
    std::string name = "EqipmentSP";
    // A rarity outside this range of the enum keeps the plain name without a suffix.
    if (rare >= CardRare::kB && rare <= CardRare::kG) name += EnumExtensions::ToNameString(rare);
    return fmt::format("SPCard/{0}/Prefab/{0}", name);
}

std::vector<int> CardMasterValue::PackNumbers() const {
    std::vector<int> numbers;
    if (_packIds.empty()) return numbers;
    for (const auto& piece : Split(_packIds, StringSplit::kFirst)) numbers.push_back(Parse<int>(piece));
    return numbers;
}

bool CardMasterValue::IsPrizeCard() const {
    // `all_of` is true for an empty list, so a card without packs counts as a prize too. Packs 1
    // and 101 together do not, since 101 is above the limit.
    return std::ranges::all_of(PackNumbers(), [](int pack) { return pack <= kLastPrizePack; });
}

bool CardMasterValue::IsInPack(int packCode) const {
    if (packCode <= 0) return IsPrizeCard();
    // Integer division groups the packs by ten: 100 to 109 all answer to code 10. Packs 0 to 9
    // match no code here.
    return std::ranges::any_of(PackNumbers(), [packCode](int pack) { return pack / kPacksPerCode == packCode; });
}

int CardMasterValue::GetCannotCreateReason() const {
    // The reasons add up, so a special card that is also a prize gives at least 1 + 2 = 3. Points
    // equal to the price are enough.
    int reasons = kNone;
    if (_specialCard) reasons |= kSp;
    if (_collaboCard) reasons |= kCollabo;
    if (std::cmp_less(UserData::Instance().GetCardPoint(), _createPoint)) reasons |= kPointNotEnough;
    if (IsPrizeCard()) reasons |= kPrize;
    if (UserCard::Instance().GetCardNum(_cardId) >= SettingMax::kUserCardUse) reasons |= kUpLimit;
    return reasons;
}

int CardMasterValue::GetCannotSellReason() const {
    const auto owned = UserCard::Instance().TryGetValue(_cardId);
    int reasons = kNone;
    if (!owned || owned->_num == 0) reasons |= kUnowned;
    if (IsPrizeCard()) reasons |= kPrize;
    if (owned && owned->_favorite) reasons |= kFavorite;
    return reasons;
}

void CardMasterValue::CreateConfRequest(CreateConfRequestCallback callback) const {
    HttpManager::Instance().PostWithLoading(
        "/card/create_conf.php", {{"card_id", _cardId}}, [cardId = _cardId, callback](const Json& reply) {
            // The order counts: `callback` runs only once both the cards and the user data have
            // been merged, so it sees the new state. `_cardId` is captured by value, so the
            // handler does not need this row.
            return MergeRequired("CreateConfRequest", reply, UserCard::Instance()) &&
                   MergeRequired("CreateConfRequest", reply, UserData::Instance()) && callback(cardId);
        });
}

std::string CardMaster::GetSummonParticleName(CardRare rare) {
    switch (rare) {
        case CardRare::kB: return "Battle/Koma/Common/SummonB";
        case CardRare::kS: return "Battle/Koma/Common/SummonS";
        case CardRare::kG: return "Battle/Koma/Common/SummonG";
        case CardRare::kR: return "Battle/Koma/Common/SummonR";
    }
    return "";
}

uint32_t CardMaster::GetRandomEquipmentCardId(CardClass targetClass) const {
    const RowList cards = FindAll([targetClass](const CardMasterValue& card) {
        return card.IsEquipment() && !card._specialCard && card._class == targetClass;
    });
    if (cards.empty()) return 0;
    return cards[Random::Shared().Range(0, static_cast<int>(cards.size()))]->_cardId;
}

std::strong_ordering CardMaster::BookComparison(const CardMasterValue& x, const CardMasterValue& y) {
    const auto place = [](const CardMasterValue& card) {
        // Soul is 0 for cards other than units, so those go on to rarity. False sorts before true,
        // which puts ordinary versions ahead of collaboration and special ones. The card id comes
        // last to settle ties, as the sort is not stable.
        return std::tuple(card._kind, card.GetSoul(), card._rare, card._contentsId, card._collaboCard,
                          card._specialCard, card._cardId);
    };
    return place(x) <=> place(y);
}

void CardMaster::SortCardsForBookListView(RowList& cards) {
    std::ranges::sort(cards, [](const RowPtr& x, const RowPtr& y) { return BookComparison(*x, *y) < 0; });
}

}  // namespace veltrune
