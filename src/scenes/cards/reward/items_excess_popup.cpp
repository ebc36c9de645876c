/*
 * Shows lost rewards one popup at a time. Create and CreateSingle reset the shared Chain, set its
 * end action, fill its queue through ParseJson and call ShowFirst. ShowFirst takes one entry and
 * opens its popup, whose close calls ShowFirst again, until the queue is empty and the end action
 * runs. There is one Chain for the whole program, so a new reply replaces the notices still
 * waiting.
 */
#include "scenes/cards/reward/items_excess_popup.h"

#include "framework/framework.h"
#include "scenes/cards/reward/reward_utils.h"

namespace veltrune {
namespace {

/// What the popups of one reply share.
struct Chain : Singleton<Chain> {
    bool _isPresent = false;
    std::deque<ItemsExcessPopup::ExcessItem> _excessItems;
    Action _endCallback;
};

std::optional<uint32_t> Amount(const Json& value) { return TryParse<uint32_t>(TextOf(value)); }

}  // namespace

void ItemsExcessPopup::ResetParams() {
    Chain& chain = Chain::Instance();
    chain._excessItems.clear();
    chain._endCallback = nullptr;
}

void ItemsExcessPopup::Create(const Json& data, Action endCallback, bool present) {
    ResetParams();
    Chain& chain = Chain::Instance();
    chain._isPresent = present;
    chain._endCallback = std::move(endCallback);
    ParseJson(data);
    ShowFirst();
}

void ItemsExcessPopup::CreateSingle(const Json& data, Action endCallback, bool present) {
    ResetParams();
    Chain& chain = Chain::Instance();
    chain._isPresent = present;
    chain._endCallback = std::move(endCallback);
    ParseJson(data);
    // The size is tested first because resize(1) on an empty queue would add a blank entry and
    // show a notice for nothing.
    if (chain._excessItems.size() > 1) chain._excessItems.resize(1);
    ShowFirst();
}

void ItemsExcessPopup::ParseJson(const Json& data) {
    using enum RewardCategory;
    std::deque<ExcessItem>& items = Chain::Instance()._excessItems;
    if (!data.is_object()) return;
    for (const auto& [key, currency] :
         {std::pair{"card_point", kCardPoint}, {"game_money", kGameMoney}, {"real_money", kRealPoint}}) {
        if (!HasMember(data, key)) continue;
        if (const auto amount = Amount(Member(data, key))) {
            // GetRewardName does not read the value of a currency. The amount goes into Num,
            // unlike in RewardUtils::Format, where it is _value1.
            items.push_back({currency, 0, *amount});
        } else {
            Log::Error("Left out an overflow of {}: {}", key, DumpJson(Member(data, key)));
        }
    }
    for (const auto& [key, category] : {std::pair{"card", kCard}, {"item", kItem}}) {
        if (!HasMember(data, key) || !Member(data, key).is_object()) continue;
        for (const Json& member : Member(data, key)) {
            const std::string text = TextOf(member);
            const size_t colon = text.find(':');
            const auto id = TryParse<uint32_t>(std::string_view(text).substr(0, colon));
            // For "7:3" the id is 7 and the count 3. Without a colon, npos + 1 would wrap to 0 and
            // take the whole text, so "7" would pass as id 7, count 7. The test sends it to the
            // log instead.
            const auto count = colon == std::string::npos ? std::nullopt : TryParse<uint32_t>(text.substr(colon + 1));
            if (id && count) {
                items.push_back({category, *id, *count});
            } else {
                Log::Error("Left out an overflow of {}: {}", key, DumpJson(member));
            }
        }
    }
}

void ItemsExcessPopup::ShowFirst() {
    Chain& chain = Chain::Instance();
    // The action leaves the chain before it runs, so if it starts a new chain, the new callback is
    // not cleared afterwards.
    if (chain._excessItems.empty()) return Call(std::exchange(chain._endCallback, nullptr));
    // This is a copy, because pop_front destroys the queue's own entry.
    const ExcessItem item = chain._excessItems.front();
    chain._excessItems.pop_front();
    Create(item)->Open();
}

Ref<ItemsExcessPopup> ItemsExcessPopup::Create(const ExcessItem& item) {
    const auto popup = WidgetManager::CreateTemplate<ItemsExcessPopup>(
        Chain::Instance()._isPresent ? "UI/Common/PresentItemsExcessPopup" : "UI/Common/ItemsExcessPopup");
    popup->Init(item);
    return popup;
}

void ItemsExcessPopup::Init(const ExcessItem& item) {
    SetLabelText(item);
    SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    SetCloseButton();
    // This link keeps the chain going: without it the notices would stop after this popup and the
    // end action would not run.
    SetCloseEndCallback(&ItemsExcessPopup::CallbackPopupClose);
}

void ItemsExcessPopup::SetLabelText(const ExcessItem& item) {
    ReplaceTextPlaceholder("Popup/Label", "[ItemName]",
                           fmt::format("{}×{}", RewardUtils::GetRewardName(item.Category, item.Value), item.Num));
}

void ItemsExcessPopup::CallbackPopupClose() { ShowFirst(); }

void ItemsExcessPopup::CallbackOpen() {
    PopupBase::CallbackOpen();
    // The chain may have begun inside another click, or while the screen had its touches off waiting for the reply.
    SceneBase::ReleaseClickLock();
    if (const Ref<SceneBase> scene = SceneBase::GetInstance()) scene->SetIsTouchActive(true);
}

VELTRUNE_COMPONENT(ItemsExcessPopup);

}  // namespace veltrune
