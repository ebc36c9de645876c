#include "scenes/cards/pack/card_box_result_popup.h"

#include "framework/enum_extensions.h"
#include "framework/framework.h"
#include "scenes/cards/detail/card_detail_popup.h"

namespace veltrune {

namespace {

constexpr int kIconsPerCell = 4;

}  // namespace

Ref<CardBoxResultPopup> CardBoxResultPopup::Create() {
    return WidgetManager::CreateTemplate<CardBoxResultPopup>("UI/Scenes/HomeScene/Shop/CardBoxResultPopup");
}

void CardBoxResultPopup::Setup(const std::vector<std::vector<uint32_t>>& cardIdLists,
                               const std::set<uint32_t>& newCardIds) {
    _motionKind = MotionKind::kSlideUnder;
    std::map<CardRare, std::map<uint32_t, int>, std::greater<>> shelves;
    for (const auto& pack : cardIdLists) {
        for (const uint32_t id : pack) ++shelves[CardMaster::Instance().GetValueFromPrimaryKey(id)->GetRarity()][id];
    }
    for (const auto& [rarity, counts] : shelves) {
        const SceneObject heading = AddCell("CardBoxResultRarityCell");
        ReplaceTextString(heading.GetChildren("Label"), EnumExtensions::ToDisplayString(rarity));
        ReplaceSprite(heading.GetChildren("Sprite"), "Icon" + EnumExtensions::ToNameString(rarity));
        AddIconsCells(counts, newCardIds);
    }
    SetButtonMotionAndCallback("Popup/CloseButton", [this] { Close(); });
    StartRoutine(LoadIcons());
}

SceneObject CardBoxResultPopup::AddCell(const std::string& name) const {
    return WidgetManager::CreateTemplate("UI/Scenes/HomeScene/Shop/" + name, GetChildren("Popup/Frame/ScrollView"));
}

void CardBoxResultPopup::AddIconsCells(const std::map<uint32_t, int>& counts, const std::set<uint32_t>& newCardIds) {
    SceneObject cell;
    int index = 0;
    for (const auto& [cardId, count] : counts) {
        const int slot = index++ % kIconsPerCell;
        if (slot == 0) cell = AddCell("CardBoxResultIconsCell");
        const SceneObject icon = cell.GetChildren(fmt::format("Icon{}", slot));
        const bool isNew = newCardIds.contains(cardId);
        icon.SetActive(true);
        _iconLoadQ.push_back({icon.GetChildren("Picture"), cardId});
        SetButtonMotionAndCallback(icon, Bind(&CardBoxResultPopup::OnPushedIcon, cardId, isNew));
        ReplaceTextString(icon.GetChildren("Count"), fmt::format("×{}", count));
        if (isNew) WidgetManager::CreateTemplate("UI/NewSprite", icon.GetChildren("New"));
    }
}

Routine CardBoxResultPopup::LoadIcons() {
    for (const IconLoadCmd& load : _iconLoadQ) {
        const uint32_t textureId = CardMaster::Instance().GetValueFromPrimaryKey(load.CardId)->GetTextureId();
        ReplaceTexture(load.Target, fmt::format("Image/Card/{}/Icon", textureId));
        co_await NextFrame();
    }
}

void CardBoxResultPopup::OnPushedIcon(uint32_t cardId, bool isNewlyAcquired) {
    if (_cardDetailPopup) return;
    _cardDetailPopup = CardDetailPopup::Create(cardId, true, false, true, true, true);
    if (!isNewlyAcquired) return;
    const SceneObject mark = WidgetManager::CreateTemplate("UI/NewSprite", _cardDetailPopup->GetChildren("Popup"));
    mark.SetLocalPosition(550, 680);
    mark.SetLocalScale(Vec3(1.5f, 1.5f, 1));
}

VELTRUNE_COMPONENT(CardBoxResultPopup);

}  // namespace veltrune
