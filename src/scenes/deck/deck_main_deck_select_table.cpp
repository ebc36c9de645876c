/*
 * Fills the cells of two deck lists, DeckMainDeckSelectTable and the simpler
 * BattleDeckSelectTable, from the player's sorted deck slots. Each table is set up with a callback
 * that finds the deck by cell index and hands it to a static CreateCell, which can also fill a
 * cell outside the list. In the first table the restrictions chosen at creation act twice:
 * CreateCell greys a deck, and RefuseTouch explains the refusal. The second table takes the button
 * away instead.
 */
#include "scenes/deck/deck_main_deck_select_table.h"

#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/user/user_class.h"
#include "data/user/user_deck.h"
#include "engine/ui/widget.h"
#include "framework/color_utils.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/leader_skin.h"

namespace veltrune {
namespace {

constexpr char kCellTemplate[] = "UI/Scenes/DeckMainScene/DeckMainDeckSelectTableCell";
constexpr char kBattleCellTemplate[] = "UI/Scenes/HomeScene/BattleDeckSelectTableCell";
constexpr int kPanelDepth = 3;
constexpr Vec2 kCellSpacing{10, 50};
constexpr Vec3 kScrollBarPosition{16, 106, 0};

// The leader is hidden by alpha, not by SetActive, so ShowDeck has to set 1 again after
// ShowEmptySlot has set 0. A cell without a SkinIcon widget is skipped.
void SetSkinAlpha(CommonTableCell& cell, float alpha) {
    if (const auto skin = cell.GetChildren<Widget>("SkinIcon")) skin->SetAlpha(alpha);
}

// The mat keeps whatever it showed.
void ShowEmptySlot(CommonTableCell& cell) {
    cell.ReplaceSprite(cell.GetObject(), "Empty");
    cell.ReplaceTextString("ClassName", "");
    cell.ReplaceTextString("DeckName", "");
    SetSkinAlpha(cell, 0);
    for (const char* part : {"StatusIcon", "SleeveIcon"}) cell.GetChildren(part).SetActive(false);
}

// Undoes what ShowEmptySlot hid, so a cell that showed an empty slot can show a deck; only
// StatusIcon is left to the caller.
void ShowDeck(CommonTableCell& cell, const UserDeckValue& deck) {
    SetSkinAlpha(cell, 1);
    cell.GetChildren("SleeveIcon").SetActive(true);
    cell.ReplaceSprite(cell.GetObject(), ClassUtils::GetClassFileName(deck.GetDeckClass()));
    cell.ReplaceTextString("ClassName", ClassUtils::GetClassName(deck.GetDeckClass(), ClassUtils::NameKind::kFull));
    cell.ReplaceTextString("DeckName", deck._name);
    // The leader comes from the player's data for the class, not from the deck, so the class must
    // have its UserClass row.
    const uint32_t skinId = UserClass::Instance().GetValueFromPrimaryKey(deck._class)->_skinId;
    cell.GetChildren<LeaderSkinSprite>("SkinIcon")->SetSkin(skinId);
    // A template deck has neither, and keeps the cell's own.
    if (deck._sleeveId != 0) cell.ReplaceTexture("SleeveIcon", SleeveMaster::GetUITextureName(deck._sleeveId));
    if (deck._matId != 0) cell.ReplaceTexture("Mat", MatMaster::GetDeckTexturePath(deck._matId));
}

// Greyed, but still touchable: the table says why the deck may not be picked.
void Refuse(CommonTableCell& cell) { DeckMainDeckSelectTable::ChangeColorDisabled(cell); }

}  // namespace

Ref<DeckMainDeckSelectTable> DeckMainDeckSelectTable::Create(SceneObject scrollView, bool isNotUseBattleCellTouchRemove,
                                                             bool isSelectedClass, CardClass selectedClass) {
    const auto table = scrollView.AddComponent<DeckMainDeckSelectTable>();
    scrollView.SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    // The restrictions must be in place before Init, as the cell callback given to it reads them.
    table->_isNotUseBattleCellTouchRemove = isNotUseBattleCellTouchRemove;
    table->_isSelectedClass = isSelectedClass;
    table->_selectedClass = selectedClass;
    // The count covers empty slots too. The callback holds a plain pointer to the table, so it
    // must not be called once the table is gone.
    table->Init(kCellTemplate, SettingMax::kUserDeck, kPanelDepth,
                std::bind_front(&DeckMainDeckSelectTable::CreateCellCallback, table.Get()),
                CellButtonKind::kButtonMotion, ScrollBarKind::kSecond, kCellSpacing);
    // The list's parent is laid out for the bar to stand here, at the list's right edge.
    table->SetScrollBarLocalPosition(kScrollBarPosition.x, kScrollBarPosition.y, kScrollBarPosition.z);
    return table;
}

std::string LostCardsText(const UserDeckValue& deck) {
    // No lost cards gives an empty text; with 2 of them the message begins "このデッキの2枚は".
    const int lost = deck.LostCardCount();
    if (lost == 0) return {};
    return fmt::format(
        "このデッキの{}枚は、今のゲームにない\nカードのため、表示もバトルもできません。\n\n"
        "デッキを編集して、ほかのカードを\n入れてください。",
        lost);
}

// Shows the first reason that applies in a popup and returns true; false means nothing here speaks
// against the touch. Lost cards come first, then the card count, then the class: with both
// restrictions set, a short deck of the wrong class that has no lost cards gets only the
// card-count message.
bool DeckMainDeckSelectTable::RefuseTouch(int cellIndex) {
    // The list is of copies, which last only as long as it is held.
    const UserDeck::RowPtr held = UserDeck::Instance().GetSortIdAsk().at(cellIndex);
    const UserDeckValue& deck = *held;
    // An empty slot gets no message; where only battle decks may be picked, CreateCell takes its
    // button away.
    if (deck.IsEmpty()) return false;
    std::string why;
    if (_isNotUseBattleCellTouchRemove && deck.LostCardCount() > 0) {
        why = LostCardsText(deck);
    } else if (_isNotUseBattleCellTouchRemove && !deck.IsUseBattle()) {
        // {0} is the size a battle deck needs and {1} what this deck holds: if 40 were needed and
        // 37 held, the text would name 40 twice and 37 once.
        why = fmt::format(
            "バトルに使えるのは{0}枚のデッキです。\nこのデッキは{1}枚です。\nデッキを編集して{0}枚にしてください。",
            SettingMax::kBattleDeckCard, deck.GetBattleCardIds().size());
    } else if (_isSelectedClass && deck.GetDeckClass() != _selectedClass) {
        why = fmt::format("ほかのクラスのデッキは選べません。\n{}のデッキを選んでください。",
                          ClassUtils::GetClassName(_selectedClass, ClassUtils::NameKind::kFull));
    } else {
        return false;
    }
    CommonPopup::Create(why)->Open();
    return true;
}

void DeckMainDeckSelectTable::CreateCellCallback(CommonTableCell& cell, int cellIndex) {
    // The sorted list is a temporary that lives until this call ends, so the deck stays valid
    // while the cell is filled. The last argument, false, shows the status icon, which is hidden
    // by default.
    CreateCell(cell, *UserDeck::Instance().GetSortIdAsk().at(cellIndex), _isNotUseBattleCellTouchRemove,
               _isSelectedClass, _selectedClass, false);
}

void DeckMainDeckSelectTable::CreateCell(CommonTableCell& cell, const UserDeckValue& deckData,
                                         bool isNotUseBattleCellTouchRemove, bool isSelectedClass,
                                         CardClass selectedClass, bool isHideEditIcon) {
    if (deckData.IsEmpty()) {
        if (isNotUseBattleCellTouchRemove) cell.RemoveComponent<ButtonMotion>();
        return ShowEmptySlot(cell);
    }

    ShowDeck(cell, deckData);
    cell.GetChildren("StatusIcon").SetActive(!isHideEditIcon);
    // Completeness is checked before class, so a deck gets one mark: an incomplete deck of the
    // wrong class shows Icon2, not Icon3. Without the battle restriction it still gets Icon2 but
    // is not greyed.
    if (!deckData.IsUseBattle()) {
        cell.ReplaceSprite("StatusIcon", "Icon2");
        if (isNotUseBattleCellTouchRemove) Refuse(cell);
    } else if (isSelectedClass && deckData.GetDeckClass() != selectedClass) {
        cell.ReplaceSprite("StatusIcon", "Icon3");
        Refuse(cell);
    }
}

void DeckMainDeckSelectTable::CreateCell(CommonTableCell& cell, const AutoDeckMasterValue& deckData) {
    // The converted deck is a temporary that lasts for the call, and the default arguments leave
    // it without restriction or status icon.
    CreateCell(cell, UserDeckValue(deckData));
}

Ref<CommonTableCell> DeckMainDeckSelectTable::CreateCell(const UserDeckValue& deckData) {
    const auto cell = WidgetManager::CreateTemplate(kCellTemplate).AddComponent<CommonTableCell>();
    CreateCell(*cell, deckData);
    return cell;
}

Ref<CommonTableCell> DeckMainDeckSelectTable::CreateCell(const AutoDeckMasterValue& deckData) {
    return CreateCell(UserDeckValue(deckData));
}

void DeckMainDeckSelectTable::ChangeColorDisabled(CommonTableCell& cell) {
    // 120 of 255 is about 47% brightness. Only colours change and the button stays, so RefuseTouch
    // can still answer a touch.
    constexpr Color kGrey = Color::Bytes(120, 120, 120);
    cell.ReplaceSpriteColor(cell.GetObject(), kGrey);
    cell.ReplaceSpriteColor("SkinIcon", kGrey);
    cell.ReplaceTextureColor("SleeveIcon", kGrey);
    cell.ReplaceTextureColor("Mat", kGrey);
    cell.ReplaceTextColor("ClassName", ColorUtils::MakeColorFromColorCode("87816b"));
    cell.ReplaceTextColor("DeckName", ColorUtils::MakeColorFromColorCode("251108"));
    cell.ReplaceTextEffectColor("DeckName", ColorUtils::MakeColorFromColorCode("878167"));
}

Ref<BattleDeckSelectTable> BattleDeckSelectTable::Create(SceneObject scrollView) {
    const auto table = scrollView.AddComponent<BattleDeckSelectTable>();
    scrollView.SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    table->Init(kBattleCellTemplate, SettingMax::kUserDeck, kPanelDepth,
                std::bind_front(&BattleDeckSelectTable::CreateCellCallback, table.Get()), CellButtonKind::kButtonMotion,
                ScrollBarKind::kSecond, kCellSpacing);
    return table;
}

void BattleDeckSelectTable::CreateCellCallback(CommonTableCell& cell, int cellIndex) {
    CreateCell(cell, *UserDeck::Instance().GetSortIdAsk().at(cellIndex));
}

// Only a complete deck keeps its ButtonMotion; empty and incomplete ones lose it here, so this
// table needs no message for a refusal.
void BattleDeckSelectTable::CreateCell(CommonTableCell& cell, const UserDeckValue& deckData) {
    cell.GetChildren("NotSelectIcon").SetActive(false);
    if (deckData.IsEmpty()) {
        cell.RemoveComponent<ButtonMotion>();
        cell.ReplaceSprite(cell.GetObject(), "Empty");
        cell.ReplaceTextString("ClassName", "");
        cell.ReplaceTextString("DeckName", "");
        for (const char* part : {"EditIcon", "SleeveIcon"}) cell.GetChildren(part).SetActive(false);
        return;
    }
    cell.ReplaceSprite(cell.GetObject(), ClassUtils::GetClassFileName(deckData.GetDeckClass()));
    cell.ReplaceTextString("ClassName",
                           ClassUtils::GetClassName(deckData.GetDeckClass(), ClassUtils::NameKind::kSimple));
    cell.ReplaceTextString("DeckName", deckData._name);
    // The empty branch hides the sleeve, so it is shown again for a deck.
    cell.GetChildren("SleeveIcon").SetActive(true);
    if (deckData._sleeveId != 0) cell.ReplaceTexture("SleeveIcon", SleeveMaster::GetUITextureName(deckData._sleeveId));
    const bool isComplete = deckData.IsUseBattle();
    cell.GetChildren("EditIcon").SetActive(!isComplete);
    if (isComplete) return;
    cell.RemoveComponent<ButtonMotion>();
    ChangeColorDisabled(cell);
}

void BattleDeckSelectTable::ChangeColorDisabled(CommonTableCell& cell) {
    // Hex 82 is 130, slightly lighter than the 120 of the other table. Leader and mat are left
    // out, as this list shows neither.
    const Color grey = ColorUtils::MakeColorFromColorCode("828282FF");
    cell.ReplaceSpriteColor(cell.GetObject(), grey);
    cell.ReplaceTextureColor("SleeveIcon", grey);
    cell.ReplaceTextColor("DeckName", ColorUtils::MakeColorFromColorCode("1C0B04FF"));
    cell.ReplaceTextEffectColor("DeckName", ColorUtils::MakeColorFromColorCode("7C705EFF"));
    cell.ReplaceTextColor("ClassName", ColorUtils::MakeColorFromColorCode("7F7A70FF"));
}

}  // namespace veltrune
