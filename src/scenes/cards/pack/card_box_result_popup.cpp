/*
 * Lists the cards drawn from a purchase by rarity, with a count for each different card. Setup
 * sorts the ids into shelves, builds a heading and rows of icons for each shelf, and queues the
 * textures, which LoadIcons then fills in over the following frames. Pressing an icon opens the
 * card's detail above the list. _cardDetailPopup holds that detail, blocks further presses while
 * it is set, and makes Close() act on the detail first.
 */
#include "scenes/cards/pack/card_box_result_popup.h"

#include "engine/ui/image_widgets.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "framework/enum_extensions.h"
#include "framework/framework.h"
#include "framework/widget/common_table_view.h"
#include "scenes/cards/detail/card_detail_popup.h"

namespace veltrune {

namespace {

// Tied to the cell template, whose children are looked up by the numbers 0 to 3, as in Icon0 and
// Count0.
constexpr int kIconsPerCell = 4;
constexpr char kCellFolder[] = "UI/Scenes/HomeScene/Shop/";
constexpr char kNewSprite[] = "UI/NewSprite";
constexpr int kScrollBarHeight = 980;
constexpr int kScrollBarDepth = 6;

void SetSpriteDepth(const SceneObject& mark, int depth) {
    for (Widget* widget : mark->GetComponentsInChildren<Widget>()) widget->SetDepth(depth);
}

}  // namespace

Ref<CardBoxResultPopup> CardBoxResultPopup::Create() {
    return WidgetManager::CreateTemplate<CardBoxResultPopup>(std::string(kCellFolder) + "CardBoxResultPopup");
}

std::map<CardRare, CardBoxResultPopup::CardCountAggregator> CardBoxResultPopup::Parse(
    const std::vector<std::vector<uint32_t>>& cardIdLists) {
    // The division into packs is dropped. For packs {5, 7} and {5}, with 5 gold and 7 bronze, the
    // gold shelf counts 5 twice and the bronze shelf counts 7 once. A shelf comes into being with
    // its first card, so none is empty.
    std::map<CardRare, CardCountAggregator> shelves;
    for (const auto& pack : cardIdLists) {
        for (const uint32_t id : pack)
            shelves[CardMaster::Instance().GetValueFromPrimaryKey(id)->GetRarity()].Increment(id);
    }
    return shelves;
}

CardBoxResultPopup& CardBoxResultPopup::Setup(const std::vector<std::vector<uint32_t>>& cardIdLists,
                                              const std::set<uint32_t>& newlyAcquiredCardIdentifiers) {
    _motionKind = MotionKind::kSlideUnder;
    _scrollViewTransform = GetChildren("Popup/Frame/Scroll View");
    const auto shelves = Parse(cardIdLists);
    // The order is spelled out here, so the display does not depend on how the map sorts its keys.
    // A rarity that was not drawn gets neither heading nor row.
    for (const CardRare rarity : {CardRare::kR, CardRare::kG, CardRare::kS, CardRare::kB}) {
        const auto shelf = shelves.find(rarity);
        if (shelf == shelves.end()) continue;
        AddRarityCell(_scrollViewTransform, rarity);
        AddIconsCell(_scrollViewTransform, shelf->second, newlyAcquiredCardIdentifiers);
    }
    SetButtonMotionAndCallback("Popup/CloseButton", [this] { Close(); });
    const Ref<CommonScrollBar> bar = _scrollViewTransform.AddComponent<CommonScrollBar>();
    bar->Init(CommonScrollBar::ScrollBarKind::kSecond);
    bar->SetLocalPosition(413, 500, 0);
    for (const Ref<SpriteWidget>& sprite : bar->GetBar()->GetObject().GetComponentsInChildren<SpriteWidget>()) {
        sprite->SetHeight(kScrollBarHeight);
        sprite->SetDepth(kScrollBarDepth);
        sprite->GetObject().SetLocalPosition(Vec3(0));
    }
    // Started after the cells are built, because the routine ends as soon as it finds the queue
    // empty.
    StartRoutine(LoadIcons());
    return *this;
}

void CardBoxResultPopup::AddRarityCell(const SceneObject& scrollViewObject, CardRare rarity) const {
    const SceneObject heading =
        WidgetManager::CreateTemplate(std::string(kCellFolder) + "CardBoxResultRarityCell", scrollViewObject);
    ReplaceTextString(heading.GetChildren("Label"), EnumExtensions::ToDisplayString(rarity));
    ReplaceSprite(heading.GetChildren("Sprite"), "Frame" + EnumExtensions::ToNameString(rarity));
}

void CardBoxResultPopup::AddIconsCell(const SceneObject& scrollViewObject,
                                      const CardCountAggregator& cardCountAggregator,
                                      const std::set<uint32_t>& newlyAcquiredCardIdentifiers) {
    SceneObject cell;
    int index = 0;
    for (const auto& [cardId, count] : cardCountAggregator) {
        // A new row starts at every fourth card. With six different cards, the first four fill one
        // row, and the fifth gets k = 0 and opens another.
        const int k = index++ % kIconsPerCell;
        if (k == 0)
            cell = WidgetManager::CreateTemplate(std::string(kCellFolder) + "CardBoxResultIconsCell", scrollViewObject);
        const SceneObject icon = cell.GetChildren(fmt::format("Icon{}", k));
        const bool isNew = newlyAcquiredCardIdentifiers.contains(cardId);
        // Only queued here; the texture itself is set later by LoadIcons.
        _iconLoadQ.push_back({icon, cardId});
        SetButtonMotionAndCallback(icon, Bind(&CardBoxResultPopup::OnPushedIcon, cardId, isNew));
        ReplaceTextString(cell.GetChildren(fmt::format("Count{}", k)), fmt::format("*{}", count));
        if (isNew)
            SetSpriteDepth(WidgetManager::CreateTemplate(kNewSprite, cell.GetChildren(fmt::format("New{}", k))), 2);
    }
    // Six cards leave 2, so places 2 and 3 of the last row are hidden. Zero means that the last
    // row is full, and the loop must not run, or it would hide that whole row.
    const int filled = static_cast<int>(cardCountAggregator.size() % kIconsPerCell);
    for (int k = filled; filled != 0 && k < kIconsPerCell; ++k) {
        cell.GetChildren(fmt::format("Count{}", k)).SetActive(false);
        // An empty frame would look like a card still loading.
        cell.GetChildren(fmt::format("Slot{}", k)).SetActive(false);
    }
}

Routine CardBoxResultPopup::LoadIcons() {
    while (!_iconLoadQ.empty()) {
        // Copied, not referenced, since the entry is removed from the queue on the next line.
        const IconLoadCmd load = _iconLoadQ.front();
        _iconLoadQ.pop_front();
        const uint32_t textureId = CardMaster::Instance().GetValueFromPrimaryKey(load.CardId)->GetTextureId();
        ReplaceTexture(load.Target, fmt::format("Image/Card/{}/Icon", textureId));
        // Setting one icon per frame spreads the work, so a large purchase does not load all its
        // textures at once.
        co_await NextFrame();
    }
}

void CardBoxResultPopup::CallbackOpen() {
    if (const auto scroll = _scrollViewTransform.GetComponent<ScrollView>()) scroll->UpdateScrollBar();
    PopupBase::CallbackOpen();
}

void CardBoxResultPopup::OnPushedIcon(uint32_t cardId, bool isNewlyAcquired) {
    // One detail at a time: presses are ignored until the open one has closed.
    if (_cardDetailPopup) return;
    // The flags in order: read-only, no greying, the owned count used, a second copy behind, and
    // the flavour text. The result is null for a card that the master data lacks.
    _cardDetailPopup = CardDetailPopup::Create(cardId, true, false, true, true, true);
    if (!_cardDetailPopup) return;
    // Each panel rises by the same 10, which keeps their order among themselves. Inactive ones are
    // included, so that they fit in if they are shown later.
    for (Panel* panel : _cardDetailPopup->GetObject().GetComponentsInChildren<Panel>(Include::kInactiveToo)) {
        panel->SetDepth(panel->Depth() + 10);
    }
    // Clearing the Ref is what lets the next icon press through.
    _cardDetailPopup->SetCloseEndCallback([this] { _cardDetailPopup = nullptr; });
    if (!isNewlyAcquired) return;
    // The mark is a child of the detail popup and so goes away with it.
    const SceneObject mark = WidgetManager::CreateTemplate(kNewSprite, _cardDetailPopup->GetChildren("Popup"));
    SetSpriteDepth(mark, 1);
    mark.SetLocalPosition(415, 560, -300);
    mark.SetLocalScale(Vec3(1.5f, 1.5f, 1));
}

void CardBoxResultPopup::Close() {
    // While a detail is open, the first call closes only that, and the next one closes the list.
    if (_cardDetailPopup) {
        _cardDetailPopup->Close();
        _cardDetailPopup = nullptr;
        return;
    }
    PopupBase::Close();
}

VELTRUNE_COMPONENT(CardBoxResultPopup);

}  // namespace veltrune
