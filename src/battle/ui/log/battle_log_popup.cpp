/*
 * Turns the entries stored by BattleLogManager into list cells, and shows the touched entry's
 * source, targets and arrow in a detail frame. The end of a turn pushes a turn entry and a soul
 * entry, and UpdateCell() then makes cells for whatever lies past _logCellCount. Hiding only
 * changes scale and position, so cells can be added out of sight. The scroll callbacks decide
 * whether new cells pull the view back and which side the header names. Touching an action cell
 * fills the detail, and touching a face there opens the card focus.
 */
#include "battle/ui/log/battle_log_popup.h"

#include "battle/model/player/player_data.h"
#include "battle/ui/log/battle_log_card.h"
#include "battle/ui/log/battle_log_cells.h"
#include "battle/ui/log/battle_log_manager.h"
#include "engine/ui/scroll_view.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

constexpr float kCellMargin = 10;
constexpr float kTurnCheckInterval = 0.5f;
/// The header names the side of the cell at this point of the list's frame.
const Vec2 kProbe(-15, 200);
/// A scroll amount up to this counts as being at the newest cells.
constexpr float kNewestTolerance = 0.01f;
constexpr float kLogScale = 0.8f;

/// By the number of targets, less one.
const std::vector<Vec2> kTargetPlaces[BattleLogValue::kTargetMax] = {
    {{0, 0}},
    {{-94, 0}, {94, 0}},
    {{-94, 120}, {94, 120}, {0, -120}},
    {{-94, 120}, {94, 120}, {-94, -120}, {94, -120}},
    {{-120, 77}, {0, 77}, {120, 77}, {-60, -77}, {60, -77}},
    {{-120, 77}, {0, 77}, {120, 77}, {-120, -77}, {0, -77}, {120, -77}},
    {{-120, 155}, {0, 155}, {120, 155}, {-120, 0}, {0, 0}, {120, 0}, {0, -155}},
    {{-120, 155}, {0, 155}, {120, 155}, {-120, 0}, {0, 0}, {120, 0}, {-59, -155}, {59, -155}},
};

// Goes with the rows in kTargetPlaces: one card gets 0.8, two to four stand at most two to a row
// at 0.4, and larger groups stand up to three to a row at 0.25.
float TargetScale(size_t count) { return count == 1 ? kLogScale : count <= 4 ? 0.4f : 0.25f; }

int SoulOf(PlayerCamp camp) { return static_cast<int>(PlayerData::GetPlayerData(camp)->GetSoul()); }

}  // namespace

Ref<BattleLogPopup> BattleLogPopup::Create(PlayerCamp camp) {
    const auto popup = WidgetManager::CreateTemplate<BattleLogPopup>("UI/Scenes/BattleScene/BattleLog/BattleLogPopup");
    popup->Init(camp);
    return popup;
}

void BattleLogPopup::Init(PlayerCamp camp) {
    _detailContent = GetChildren("Popup/DetailFrame/Content");
    _mainScrollView = GetChildren<ScrollView>("Popup/MainFrame/ScrollView");
    _mainScrollView->onDragStarted.Set(Bind(&BattleLogPopup::CallbackStartScroll));
    _mainScrollView->onStoppedMoving.Set(Bind(&BattleLogPopup::CallbackEndScroll));
    _nowTurn = camp;
    _dontDestroy = true;
    UpdateFixTurn(camp);
    // Null hides the detail and shows the hint. It writes to _detailContent, which therefore has
    // to be fetched first.
    UpdateDetailLogView(nullptr);
    SetCloseButton();
    HideThis();
}

void BattleLogPopup::ShowThis() {
    SetLocalScale(1);
    SetLocalPosition(0, 0, 0);
}

void BattleLogPopup::HideThis() {
    SetLocalScale(0);
    SetLocalPosition(1440, 0, 0);
}

// UpdateCell() does not scroll while the popup is closed, so the view returns to the newest cells
// here, and the header to the running side.
void BattleLogPopup::OpenAlready() {
    ShowThis();
    _mainScrollView->ResetPosition();
    UpdateFixTurn(_nowTurn);
    Open();
}

void BattleLogPopup::CallbackOpen() {
    _mainScrollView->ResetPosition();
    PopupBase::CallbackOpen();
}

void BattleLogPopup::CallbackClose() {
    CloseCardFocus();
    HideThis();
    PopupBase::CallbackClose();
}

// The list

void BattleLogPopup::UpdateTurn(PlayerCamp camp) {
    BattleLogManager& log = BattleLogManager::Instance();
    // The exchange logs the side that has just finished while _nowTurn takes the next: when kMy
    // ends its turn, the entry says kMy and _nowTurn becomes kEnemy.
    log.PushLog(BattleLogValue::CreateTurn(std::exchange(_nowTurn, camp)));
    log.PushLog(BattleLogValue::CreateSoul(SoulOf(PlayerCamp::kMy), SoulOf(PlayerCamp::kEnemy)));
    UpdateCell();
}

void BattleLogPopup::UpdateCell() {
    const BattleLogManager& log = BattleLogManager::Instance();
    while (_logCellCount < log.GetLogCount()) {
        // The count rises before the result is tested, so an entry that yields no cell is not
        // tried again.
        if (const Ref<BattleLogCell> cell = CreateCell(log.GetLog(_logCellCount++))) AddNewCell(*cell);
    }
    if (_autoScrollFlg && IsOpen()) _mainScrollView->ResetPosition();
}

Ref<BattleLogCell> BattleLogPopup::CreateCell(const BattleLogValue::Ptr& entry) {
    Object& list = _mainScrollView->GetObject();
    switch (entry->GetKind()) {
        case BattleLogValue::Kind::kTurn: return BattleLogCell::CreateTurnCell(list, entry->GetCamp());
        case BattleLogValue::Kind::kSoul:
            return BattleLogCell::CreateSoulCell(list, entry->GetMySoul(), entry->GetEnemySoul());
        case BattleLogValue::Kind::kCard: {
            const auto cell = BattleLogActionCell::Create(list, entry);
            cell->SetTouchCallback(Bind(&BattleLogPopup::UpdateDetailLogView, entry));
            return cell;
        }
        default: return nullptr;
    }
}

void BattleLogPopup::AddNewCell(BattleLogCell& cell) {
    // Positions are cell centres, and each new cell stands on the upper edge of the last. A first
    // cell 100 high sits at y 50; a second one 60 high starts at 100 and sits at 130.
    const float bottom = _cells.empty() ? 0 : _cells.back()->GetLocalPosition().y + _cells.back()->GetCellSize().y / 2;
    const Vec2 size = cell.GetCellSize();
    // Lines up the left edges whatever the width: a cell 400 wide in a panel of 600 gets x -90, so
    // its edge is at -290, ten inside the panel's -300.
    cell.SetLocalPosition((size.x - _mainScrollView->GetPanel().Width()) / 2 + kCellMargin, bottom + size.y / 2, 0);
    Widget::NoteLayoutChange();
    _cells.push_back(cell);
}

void BattleLogPopup::CallbackStartScroll() {
    _autoScrollFlg = false;
    _nowScroll = true;
}

void BattleLogPopup::CallbackEndScroll() {
    _nowScroll = false;
    // The last timed check can be up to kTurnCheckInterval old, so the header is brought up to
    // date where the list came to rest.
    CheckNowTurnCell();
    _autoScrollFlg = _mainScrollView->ScrollAmount() <= kNewestTolerance;
}

void BattleLogPopup::OnUpdate() {
    if (!_nowScroll) return;
    _turnCheckClock -= Time::DeltaTime();
    if (_turnCheckClock > 0) return;
    _turnCheckClock = kTurnCheckInterval;
    CheckNowTurnCell();
}

void BattleLogPopup::CheckNowTurnCell() {
    // The probe is fixed in the frame but cells move with the list, so the list's own y is taken
    // off: with the list at -500, the probe is at 700 among the cells.
    const Vec2 probe(kProbe.x, kProbe.y - _mainScrollView->GetObject().LocalPosition().y);
    for (const Ref<BattleLogCell>& cell : _cells) {
        const Vec2 outside = glm::abs(probe - Vec2(cell->GetLocalPosition())) - cell->GetCellSize() / 2.0f;
        if (outside.x > 0 || outside.y > 0) continue;
        // The search ends at the first cell under the probe; if that cell has no entry, the header
        // stays as it is.
        if (cell->GetBaseLog() && cell->GetBaseLog()->GetCamp() != _listViewTurn)
            UpdateFixTurn(cell->GetBaseLog()->GetCamp());
        return;
    }
}

void BattleLogPopup::UpdateFixTurn(PlayerCamp camp) {
    if (camp != PlayerCamp::kMy && camp != PlayerCamp::kEnemy) return;
    _listViewTurn = camp;
    ReplaceTextString("Popup/MainFrame/NowTurn/Label", BattleLogCell::TurnText(camp));
}

// The detail

void BattleLogPopup::UpdateDetailLogView(BattleLogValue::Ptr entry) {
    _detailContent.SetActive(entry != nullptr);
    GetChildren("Popup/DetailFrame/Hint").SetActive(!entry);
    // Null is remembered too, so an entry touched after the detail was cleared is built again,
    // while touching the one already on show rebuilds nothing.
    if (std::exchange(_nowDetailViewLog, entry) == entry || !entry) return;
    for (const Ref<BattleLogCell>& cell : _cells) {
        if (const auto row = cell->GetObject().GetComponent<BattleLogActionCell>())
            row->SetChosen(cell->GetBaseLog() == entry);
    }

    for (const auto& [path, sprite] :
         {std::pair{"Icon", entry->GetArrowSpriteName()}, std::pair{"Effect", entry->GetClassEffectSpriteName()}}) {
        _detailContent.GetChildren(path).SetActive(!sprite.empty());
        if (!sprite.empty()) ReplaceSprite(_detailContent.GetChildren(path), sprite);
    }

    const SceneObject from = _detailContent.GetChildren("From");
    from->DestroyChildren();
    // value() throws without a source, so only an entry that has one may get this far.
    AddFace(from, entry->GetFromCard().value(), kLogScale);

    const SceneObject to = _detailContent.GetChildren("To");
    to->DestroyChildren();
    const std::vector<BattleLogTargetValue>& targets = entry->GetToCard();
    for (size_t i = 0; i < targets.size(); ++i) {
        const Ref<BattleLogCard> face = AddFace(to, targets[i], TargetScale(targets.size()));
        // With three targets, the third takes kTargetPlaces[2][2], which is {0, -120}. A group
        // beyond the table keeps the positions its faces were created with.
        if (face && targets.size() <= BattleLogValue::kTargetMax)
            face->SetLocalPosition(kTargetPlaces[targets.size() - 1][i]);
    }
}

Ref<BattleLogCard> BattleLogPopup::AddFace(SceneObject parent, const BattleLogTargetValue& card, float scale) {
    const Ref<BattleLogCard> face = BattleLogCard::Create(parent, card, false);
    if (!face) return nullptr;
    face->SetLocalScale(scale);
    // The callback holds its own copy, since the parameter may refer to a card inside an entry.
    face->SetCallbackTouch(Bind([this, card] { OpenCardFocus(card); }));
    return face;
}

void BattleLogPopup::OpenCardFocus(const BattleLogTargetValue& card) {
    // Must come before the new focus replaces _cardFocus, the handle through which the old one is
    // closed.
    CloseCardFocus();
    _cardFocus = BattleLogCardFocus::Create(GetObject(), card);
    _cardFocus->Open();
}

void BattleLogPopup::CloseCardFocus() {
    if (_cardFocus && _cardFocus->IsOpen()) _cardFocus->Close();
}

VELTRUNE_COMPONENT(BattleLogPopup);

}  // namespace veltrune
