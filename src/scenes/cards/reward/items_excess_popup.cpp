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

}  // namespace

void ItemsExcessPopup::Create(const Json& data, Action endCallback, bool present) {
    Chain& chain = Chain::Instance();
    chain._excessItems = ParseJson(data);
    chain._isPresent = present;
    chain._endCallback = std::move(endCallback);
    ShowNext();
}

std::deque<ItemsExcessPopup::ExcessItem> ItemsExcessPopup::ParseJson(const Json& data) {
    using enum RewardCategory;
    std::deque<ExcessItem> items;
    for (const auto& [key, currency] :
         {std::pair{"card_point", kCardPoint}, {"game_money", kGameMoney}, {"real_money", kRealPoint}}) {
        if (HasMember(data, key)) items.push_back({currency, 0, NumberAt<uint32_t>(data, key)});
    }
    for (const auto& [key, category] : {std::pair{"card", kCard}, {"item", kItem}}) {
        for (const Json& member : Member(data, key)) {
            const std::vector<uint32_t> idAndCount = GameUtils::StringToList(TextOf(member));
            if (idAndCount.size() < 2) throw FormatError("not an id and a count: " + DumpJson(member));
            items.push_back({category, idAndCount[0], idAndCount[1]});
        }
    }
    return items;
}

void ItemsExcessPopup::ShowNext() {
    Chain& chain = Chain::Instance();
    if (chain._excessItems.empty()) return Call(std::exchange(chain._endCallback, nullptr));

    const auto popup = WidgetManager::CreateTemplate<ItemsExcessPopup>(
        chain._isPresent ? "UI/Common/PresentItemsExcessPopup" : "UI/Common/ItemsExcessPopup");
    popup->Init(chain._excessItems.front());
    chain._excessItems.pop_front();
    popup->Open();
}

void ItemsExcessPopup::Init(const ExcessItem& item) {
    ReplaceTextPlaceholder("Popup/Label", "[ItemName]",
                           fmt::format("{}×{}", RewardUtils::GetRewardName(item.Category, item.Value), item.Num));
    SetCloseButton();
    SetCloseEndCallback(ShowNext);
}

void ItemsExcessPopup::CallbackOpen() {
    PopupBase::CallbackOpen();
    // The chain may have begun while the screen had its touches off, waiting for the reply.
    if (const Ref<SceneBase> scene = SceneBase::GetInstance()) scene->SetIsTouchActive(true);
}

VELTRUNE_COMPONENT(ItemsExcessPopup);

}  // namespace veltrune
