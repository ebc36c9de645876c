/*
 * Fills the menu of one deck and wires its buttons to scenes and popups. Setup records where the
 * buttons rest and binds those that serve whichever deck is shown; SetDeckUid binds the rest and
 * draws name, class, cards and sleeve. UIAnimation moves the page in and out for PageOpen and
 * PageClose, and _isOpened is true from the end of the opening slide to the start of the closing
 * one, which keeps the ways back from firing in mid-slide. Actions on the deck go through OnDeck.
 */
#include "scenes/deck/book/deck_menu_ui.h"

#include "battle/ui/result/class_level_widgets.h"
#include "data/master/card_master.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/user/user_class.h"
#include "data/user/user_deck.h"
#include "engine/ui/ui_tweens.h"
#include "framework/framework.h"
#include "framework/popup/common_popups.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/header.h"
#include "framework/widget/leader_skin.h"
#include "scenes/deck/book/deck_code_popups.h"
#include "scenes/deck/book/deck_delete_popups.h"
#include "scenes/deck/deck_main_deck_select_table.h"
#include "scenes/deck/deck_main_scene_manager.h"
#include "scenes/deck/deck_name_input_popup.h"
#include "scenes/deck/edit/edit_deck_scene_manager.h"
#include "scenes/shop/cosmetic_select_scenes.h"
#include "scenes/story/solo_battle_entry.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

constexpr char kInfoBase[] = "FrontPanel/DeckInfoBase";
constexpr char kInfo[] = "FrontPanel/DeckInfoBase/";
constexpr char kNameBase[] = "FrontPanel/DeckNameBase/";
const Vec2 kLevelIconPosition(-145, 44);
constexpr float kLevelIconScale = 0.8f;
constexpr int kLevelIconDepth = 10;

std::shared_ptr<UserDeckValue> DeckOf(uint32_t deckUid) { return UserDeck::Instance().GetValueFromPrimaryKey(deckUid); }

}  // namespace

void DeckMenuUI::Setup() {
    Header::SetTitlePosition(GetChildren("FrontPanel/ReturnButton"));
    // The slides overwrite the buttons' x, so their resting places have to be read before the
    // first PageOpen.
    for (size_t i = 0; i < _buttonList.size(); ++i) {
        _buttonPosXList[i] = GetChildren(_buttonList[i]).GetLocalPosition().x;
    }
    SetButtonMotionAndCallback("FrontPanel/Buttons/SleeveSelectButton",
                               OnDeck([this] { SleeveSelectSceneManager::ReplaceScene(_deckUid); }));
    SetButtonMotionAndCallback("FrontPanel/Buttons/MatSelectButton",
                               OnDeck([this] { MatSelectSceneManager::ReplaceScene(_deckUid); }));
    SetButtonMotionAndCallback("FrontPanel/Buttons/DeleteButton", OnDeck([this] {
                                   const auto popup = DeckDeletePopup::Create(_deckUid);
                                   popup->SetDeleteCallback(Bind([this] {
                                       // _deleteCallback is read once the page has closed, so it
                                       // may be set after Setup.
                                       PageClose(PageAnimationKind::kSlide, Bind([this] { Call(_deleteCallback); }));
                                   }));
                               }));
}

// The lookup happens inside the returned action, at each touch, because the deck may go after the
// button was bound; with a missing or empty deck the touch does nothing.
Action DeckMenuUI::OnDeck(Action action) {
    return Bind([this, action] {
        const auto deck = UserDeck::Instance().TryGetValue(_deckUid);
        if (deck && !deck->IsEmpty()) Call(action);
    });
}

// Return and cancel don't pass through OnDeck, so the way back works when the deck is gone.
// _callback keeps the same action for the back key, which PageOpen binds.
void DeckMenuUI::SetReturnButtonCallback(Action callback) {
    _callback = callback;
    SetButtonMotionAndCallback("FrontPanel/ReturnButton", Bind([this, callback] {
                                   if (!_isOpened) return;
                                   // Played here, with the button's own sound set to none, so that
                                   // a touch during a slide stays silent.
                                   SoundManager::SoundEffectPlay(SoundEffectDefine::kNegativeTouch);
                                   SetActiveReturnButton(false);
                                   PageClose(PageAnimationKind::kSlide, callback);
                               }),
                               SoundEffectDefine::kNone);
    SetButtonMotionAndCallback("FrontPanel/Buttons/CancelButton", Bind([this, callback] {
                                   if (_isOpened) PageClose(PageAnimationKind::kSlide, callback);
                               }),
                               SoundEffectDefine::kNegativeTouch);
}

void DeckMenuUI::SetCheckButtonCallback(std::function<void(uint32_t)> callback) {
    SetButtonMotionAndCallback("FrontPanel/Buttons/CheckButton",
                               OnDeck([this, callback] { Call(callback, _deckUid); }));
}

// Can be called again for another deck: it binds the deck's own actions anew and redraws the
// panel. _deckUid has to be set first, as ShowClass and ShowCards read it.
void DeckMenuUI::SetDeckUid(uint32_t deckUid) {
    _deckUid = deckUid;
    const auto deck = DeckOf(deckUid);
    // Class and id are copied into this action, while the other actions bound here read _deckUid
    // when touched.
    SetButtonMotionAndCallback("FrontPanel/Buttons/EditButton", OnDeck([cls = deck->GetDeckClass(), deckUid] {
                                   EditDeckSceneManager::ReplaceScene(cls, deckUid);
                               }));

    const std::string issue = std::string(kNameBase) + "IssueButton";
    SetButtonMotionAndCallback(
        issue, OnDeck([this] { DeckOf(_deckUid)->CreateDeckCodeRequest(Bind(&DeckMenuUI::CreateCodeCallback)); }));
    const bool usable = deck->IsUseBattle();
    SetButtonEnabled(issue, usable);
    ReplaceSpriteColor(issue, usable ? Color::White() : Color::Gray());

    SetButtonMotionAndCallback(std::string(kNameBase) + "DeckNameInputButton", OnDeck([this] {
                                   const auto popup = DeckNameInputPopup::Create(_deckUid, "");
                                   popup->SetDeckNameUpdateCallback(Bind([this](const std::string& name) {
                                       ReplaceTextString(std::string(kNameBase) + "DeckName", name);
                                   }));
                                   popup->Open();
                               }));
    ReplaceTextString(std::string(kNameBase) + "DeckName", deck->_name);
    ShowClass();
    ReplaceTexture(std::string(kInfo) + "SleeveTexture", SleeveMaster::GetUITextureName(deck->_sleeveId));
    ShowCards();
    if (const std::string lost = LostCardsText(*deck); !lost.empty()) CommonPopup::Create(lost)->Open();
}

void DeckMenuUI::ShowClass() const {
    const auto deck = DeckOf(_deckUid);
    const CardClass cls = deck->GetDeckClass();
    // Level and skin come from the player's record of the class, not from the deck, so decks of
    // one class show the same leader.
    const auto record = UserClass::Instance().GetValueFromPrimaryKey(deck->_class);

    const SceneObject info = GetChildren(kInfoBase);
    // Each call makes a new level icon, so the one from an earlier call has to go first or they
    // would pile up.
    if (const SceneObject earlier = info.FindChild("ClassLevelIcon")) earlier.DestroySceneObject();
    const auto icon = ClassLevelIcon::Create(cls, record->_lv, kLevelIconDepth, info);
    icon->GetSceneObject().SetLocalPosition(kLevelIconPosition);
    icon->GetSceneObject().SetLocalScale(kLevelIconScale);

    GetChildren<LeaderSkinMask>("Leader")->SetSkin(record->_skinId);
    ReplaceTextString(std::string(kInfo) + "ClassName", ClassUtils::GetClassName(cls, ClassUtils::NameKind::kFull));
    ReplaceTextString(std::string(kInfo) + "LeaderName",
                      LeaderSkinMaster::Instance().GetValueFromPrimaryKey(record->_skinId)->_name);
    ReplaceSprite(std::string(kInfo) + "ClassIcon", ClassUtils::GetClassIconSpriteName(cls));
    SoloBattleEntry::ShowLevelGauge(*this, GetChildren(std::string(kInfo) + "LevelGauge"), cls);
}

// Counts entries of the id list, so a bronze id listed three times adds 3 to bronze. Soul is
// summed over characters alone: characters with 2 and 3 beside one other card give 5.
void DeckMenuUI::ShowCards() const {
    std::map<CardRare, int> rarities;
    int soul = 0;
    for (const uint32_t id : DeckOf(_deckUid)->GetKnownCardIds()) {
        if (id == 0) continue;
        const auto card = CardMaster::Instance().GetValueFromPrimaryKey(id);
        ++rarities[card->GetRarity()];
        if (card->IsCharacter()) soul += card->GetSoul();
    }
    for (const auto& [rare, frame] : {std::pair(CardRare::kB, "BronzeFrame"), std::pair(CardRare::kS, "SilverFrame"),
                                      std::pair(CardRare::kG, "GoldFrame"), std::pair(CardRare::kR, "RainbowFrame")}) {
        // A rarity the deck lacks is absent from the map, and indexing it gives 0, so its label is
        // still rewritten.
        ReplaceTextString(fmt::format("{}CardNum/{}/Label", kInfo, frame), rarities[rare]);
    }
    ReplaceTextString(std::string(kInfo) + "TotalSoulNum", soul);
}

void DeckMenuUI::CreateCodeCallback(const std::string& code) { DeckCodePopup::Create(code); }

void DeckMenuUI::PageOpen(PageAnimationKind) {
    SetActive(true);
    SetActiveReturnButton(true);
    UIAnimation(true, Bind([this] { _isOpened = true; }));
    DeckMainSceneManager::SetBackKeyCallback(Bind([this] {
        if (_isOpened) PageClose(PageAnimationKind::kSlide, _callback);
    }));
    // PageClose hides this button, possibly from within its own touch, so a press motion may be
    // left unfinished; it is stopped before the button is used again.
    if (const auto motion = GetChildren<ButtonMotion>("FrontPanel/ReturnButton")) motion->Stop();
}

// Clears _isOpened before the slide, so a second touch on return or cancel can't start another
// close. The callback waits until the buttons have left and the page is off, but the back key is
// released at once.
void DeckMenuUI::PageClose(PageAnimationKind, Action callback) {
    _isOpened = false;
    SetActiveReturnButton(false);
    UIAnimation(false, Bind([this, callback] {
                    SetActive(false);
                    Call(callback);
                }));
    DeckMainSceneManager::SetBackKeyCallback(nullptr);
}

void DeckMenuUI::UIAnimation(bool openFlg, Action onFinish) {
    Ref<TweenPosition> last;
    for (size_t i = 0; i < _buttonList.size(); ++i) {
        const SceneObject button = GetChildren(_buttonList[i]);
        TweenAlpha::Begin(*button, 0, 1.f, 1.f);
        const Vec3 place = button.GetLocalPosition();
        const float from = openFlg ? kSlideInPosX : 0;
        const float to = openFlg ? _buttonPosXList[i] : kSlideOutPosX;
        last = TweenPosition::Begin(*button, kSlideDuration, {from, place.y, place.z}, {to, place.y, place.z});
        // Staggers the buttons: if the step were 0.05, the first would start at 0.05 and the sixth
        // at 0.3. The slides last equally long, so the sixth ends last and carries onFinish.
        last->SetDelay(kSlideStartDelay * static_cast<float>(i + 1));
    }
    if (last) last->onFinished.Set(std::move(onFinish));
    // The fades have no part in onFinish, so the page counts as open or closed when the buttons
    // are done, whatever the fades are doing.
    for (size_t j = 0; j < _fadeObjectList.size(); ++j) {
        const auto fade = TweenAlpha::Begin(*GetChildren(_fadeObjectList[j]), kFadeDuration, openFlg ? 0.f : 1.f,
                                            openFlg ? 1.f : 0.f);
        fade->SetDelay(kFadeStartDelay * static_cast<float>(j + 1));
    }
}

VELTRUNE_COMPONENT(DeckMenuUI);

}  // namespace veltrune
