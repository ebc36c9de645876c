/*
 * Builds the 3D card model, dresses it with a card's texts and pictures, and drives its
 * animations. A factory picks the template by kind and rarity, Init looks up the parts and keeps
 * the original back texture, and ReplaceTexture then fills in the sleeve, pictures, name and soul.
 * The back of the model serves two faces, so the detail flag and the sleeve name together decide
 * its texture. OnUpdate watches the roll of the model and hides parts that must not show from
 * behind. The rules text is kept with its line breaks, so that a touch can be traced to a glossary
 * term.
 */
#include "fx/model/fbx_ally_card_motion_controller.h"

#include <fmt/format.h>

#include <cmath>

#include "battle/model/player/field_card_controller.h"
#include "data/master/battle_terminology_master.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "engine/base/text.h"
#include "engine/draw/text_mesh.h"
#include "engine/scene/template_registry.h"
#include "framework/enum_extensions.h"
#include "framework/rendering.h"
#include "framework/scene/touch_base.h"
#include "framework/widget/widget_utils.h"
#include "fx/model/fbx_manager.h"
#include "fx/model/status_number.h"
#include "fx/model/word_boxes.h"
#include "sound/sound_manager.h"

namespace veltrune {
namespace {

// Counted in full-width characters, so the limit is a width of 20. Ten full-width characters keep
// the normal size, and one more half-width letter makes 21 and shrinks the name.
constexpr int kLongCardNameCheckNum = 10;
constexpr float kLongCardNameFontSize = 26;
// The same rule with a limit of 22 for the name on the detail face.
constexpr int kLongDetailNameCheckNum = 11;
constexpr float kLongDetailNameFontSize = 36;

constexpr std::string_view kBackPath = "Controller/Card/Back";
constexpr std::string_view kFramePath = "Controller/Card/Frame";
constexpr std::string_view kCharaIconPath = "Controller/Card/CharaIcon";
constexpr std::string_view kNamePath = "Controller/CardName";

// Looked up by enum value, so the order must match CardMotionState entry for entry. The spelling
// here may differ from the enumerator: kAllySummons is "Summons" and kDeckDraw1 is "DeckDrow1".
constexpr std::string_view kStateNames[] = {"Idle",
                                            "Summons",
                                            "SelectEvent",
                                            "SelectLoop",
                                            "AllyDrow",
                                            "Break",
                                            "EnemyDrow",
                                            "EnemyIdle",
                                            "Turn",
                                            "Return",
                                            "EnemySummons",
                                            "DeckDrow1",
                                            "DeckDrow2",
                                            "DeckDrow3",
                                            "EnemyDeckDrow1",
                                            "EnemyDeckDrow2",
                                            "EnemyDeckDrow3",
                                            "Exchange1",
                                            "Exchange2",
                                            "Exchange3",
                                            "EnemyExchenge1",
                                            "EnemyExchenge2",
                                            "EnemyExchenge3",
                                            "Pack1",
                                            "Pack2",
                                            "Pack3",
                                            "Pack4",
                                            "Pack5",
                                            "Pack6",
                                            "Pack7",
                                            "PackOpenCommon",
                                            "PackOpenRare",
                                            "PackOpenEpic",
                                            "PackOpenLegendary",
                                            "PackOpenPrivilege"};

// Follows the order of CardMotionEvent in the same way. An entry added to one must be added at the
// same place in the other.
constexpr std::string_view kEventNames[] = {"AllyDrowEnd",
                                            "EnemyDrowEnd",
                                            "BreakEff",
                                            "AuraBreak",
                                            "BreakEnd",
                                            "AllySummonsEnd",
                                            "Summons",
                                            "SummonsEff",
                                            "Aura",
                                            "HandExchangeEnd",
                                            "PackEnd",
                                            "PackOpenEnd",
                                            "PackCampLabelStart",
                                            "PackPlacementStart",
                                            "ReturnEnd",
                                            "PrivilegeEff",
                                            "PackOpenPrivilege",
                                            "PrivilegeShine",
                                            "PrivilegeKira"};

// The folder is the kind and the file is the rarity, the reverse of the parameter order.
std::string ModelName(CardRare rarity, CardKind kind) {
    return fmt::format("Card/{}/{}", EnumExtensions::ToNameString(kind), EnumExtensions::ToNameString(rarity));
}

// Gives null for kinds other than support and equipment, so callers test the result.
SceneObject FindKindIcon(const SceneObjectExtension& card, CardKind kind) {
    if (kind == CardKind::kSupport) return card.FindChild("Controller/IconSupport");
    return kind == CardKind::kEquipment ? card.FindChild("Controller/IconEquipment") : nullptr;
}

/// A change of sorting skips hidden parts, so one that appears takes the sorting of the card's back.
void SetPartShown(const SceneObjectExtension& card, std::string_view path, bool isShown) {
    const SceneObject part = card.GetChildren(path);
    // Activation has to come before the sorting calls, which would pass over a part that is still
    // hidden.
    part.SetActive(isShown);
    if (!isShown) return;
    const Ref<Renderer> back = card.GetChildren<Renderer>(kBackPath);
    part.SetSortingLayerAllChildren(static_cast<SortingLayerKind>(back->SortingLayer()));
    part.SetSortingOrderAllChildren(back->SortingOrder());
}

/// The box that a text covers on screen, in UI units.
Rect ScreenArea(const TextMesh& text) {
    // Only two opposite corners are projected, and the lower one becomes the origin. Corners at
    // (100, 200) and (400, 260) give a box 300 wide and 60 high.
    const WorldBounds bounds = text.Bounds();
    const Vec3 lower = WidgetUtils::mainCameraToUICameraScreenPoint(bounds.min);
    const Vec3 upper = WidgetUtils::mainCameraToUICameraScreenPoint(bounds.max);
    return {lower.x, lower.y, upper.x - lower.x, upper.y - lower.y};
}

}  // namespace

VELTRUNE_COMPONENT(FBXAllyCardMotionController);

Ref<FBXAllyCardMotionController> FBXAllyCardMotionController::CreateNamed(const std::string& templateName) {
    const auto card = FBXManager::Instance().CreateTemplate<FBXAllyCardMotionController>(templateName);
    // Set through the object, because SetName of this class writes the name printed on the card.
    card->GetObject().SetName(kCardName);
    return card;
}

Ref<FBXAllyCardMotionController> FBXAllyCardMotionController::Create(CardRare rarity, CardKind kind) {
    const auto card = CreateNamed(ModelName(rarity, kind));
    card->GetObject().SetTag("Card");
    return card;
}

Ref<FBXAllyCardMotionController> FBXAllyCardMotionController::CreateForUI(CardRare rarity, CardKind kind) {
    const auto card = CreateNamed(ModelName(rarity, kind));
    // Hidden before any ReplaceTexture, which remembers the icon only if it is active. OnUpdate
    // therefore never brings it back when the card turns over.
    if (const SceneObject icon = FindKindIcon(*card, kind)) icon.SetActive(false);
    return card;
}

Ref<FBXAllyCardMotionController> FBXAllyCardMotionController::CreateDeckEmpty() {
    const auto card = CreateNamed("Card/Empty/Empty");
    // Marks a card without a master row: SetActive then skips ReplaceTexture, and showing the
    // detail changes nothing but the back.
    card->_isEmptyCard = true;
    return card;
}

// A fixed rule, not a look at the resources: the rarity kR has no support or equipment model, and
// other pairs count as present.
bool FBXAllyCardMotionController::IsExistsTemplate(CardRare rarity, CardKind kind) {
    return rarity != CardRare::kR || (kind != CardKind::kSupport && kind != CardKind::kEquipment);
}

// Works on UTF-16 units, so a character that needs a surrogate pair counts 4. One ASCII letter and
// one kanji give 1 + 2 = 3.
int FBXAllyCardMotionController::GetByteCount(std::string_view targetStr) {
    int width = 0;
    for (const char16_t unit : ToUtf16(targetStr)) width += IsChar2Byte(unit) ? 2 : 1;
    return width;
}

bool FBXAllyCardMotionController::IsChar2Byte(char16_t c) {
    // The last range is half-width katakana. Anything outside these ranges counts as wide,
    // accented Latin letters such as U+00E9 included.
    const bool isHalfWidth = c <= 0x80 || (c >= 0xF8F0 && c <= 0xF8F3) || (c >= 0xFF61 && c <= 0xFF9F);
    return !isHalfWidth;
}

std::string FBXAllyCardMotionController::GetStateName(StateName state) const { return NameInTable(kStateNames, state); }

std::string FBXAllyCardMotionController::GetEventName(EventName eventName) const {
    return NameInTable(kEventNames, eventName);
}

bool FBXAllyCardMotionController::Init() {
    if (!FBXControllerBase::Init()) return false;
    // Registered once here, so a break ends in destruction whichever method started it. References
    // to the card must not be relied on after that event.
    AddEventCallback(EventName::kBreakEnd, [this] { DestroySceneObject(); });
    _stateController->SetDefaultSortingLayerKind(SortingLayerKind::kMainUILayer);

    // The soul numbers and the detail text are optional parts of a model. Each stays null when
    // missing, and the setters then do nothing.
    _soulStatus = GetObject().Find<StatusNumber>("Controller/Soul");
    if (_soulStatus) _soulStatus->Init(StatusNumber::ColorFormat::kDefault);
    _detailSoulStatus = GetObject().Find<StatusNumber>("Controller/Detail/Soul");
    if (_detailSoulStatus) _detailSoulStatus->Init(StatusNumber::ColorFormat::kCardDetail, Color::Black());
    // Must be taken before a sleeve replaces it, since UpdateBackFace puts this texture back for
    // the detail face.
    _backgroundTexture = GetChildren<Renderer>(kBackPath)->GetMaterial().mainTexture;
    _detailText = GetObject().Find<TextMesh>("Controller/Detail/Text");
    return true;
}

void FBXAllyCardMotionController::OnUpdate() {
    if (!_backControll) return;
    // Rounded, so that a hair below zero is not taken for nearly a full turn.
    const long roll = (std::lround(_animator->GetObject().LocalEulerAngles().z) + 360) % 360;
    // The roll is now 0 to 359, and 90 or more counts as the back: -0.4 rounds to 0 and is the
    // front, while 180 is the back.
    const bool isBack = roll >= 90;
    // Stores the new side and leaves unless it changed. Parts are touched only at the moment of a
    // turn, so HideFrame and ShowFrame hold in between.
    if (std::exchange(_isBack, isBack) == isBack) return;
    if (_isRainbow) SetPartShown(*this, kFramePath, !isBack);
    if (_cardIcon) _cardIcon->SetActive(!isBack);
}

void FBXAllyCardMotionController::SetTexture(std::string_view childPath, std::string_view texturePath) {
    RendererExtension::ReplaceMainTexture(*GetChildren<Renderer>(childPath), texturePath);
}

// Called whenever the sleeve or the detail flag changes, so the two may be set in either order.
// With no sleeve chosen yet, the plain side keeps the texture it has.
void FBXAllyCardMotionController::UpdateBackFace() {
    if (_isDetail && _backgroundTexture) {
        RendererExtension::ReplaceMainTexture(*GetChildren<Renderer>(kBackPath), _backgroundTexture);
    } else if (!_isDetail && !_sleeveName.empty()) {
        SetTexture(kBackPath, _sleeveName);
    }
}

void FBXAllyCardMotionController::ReplaceTexture(const CardMasterValue::Ptr& cardMaster, uint32_t sleeveId) {
    // The resolved id is kept, so that SetActive can dress the card again with the same sleeve.
    _sleeveId = sleeveId != 0 ? sleeveId : SleeveMaster::Instance().GetDefaultSleeveMasterValue()->_sleeveId;
    _sleeveName = SleeveMaster::GetCardBackTextureName(_sleeveId);
    UpdateBackFace();
    if (!cardMaster) return;

    const std::string folder = fmt::format("Image/Card/{}/", cardMaster->GetTextureId());
    if (_isCardTexture) SetTexture("Controller/Card/Bg", folder + "Card");
    SetTexture("Controller/Card/Label",
               fmt::format("Image/Card/Label/CardLabel{}", static_cast<int>(cardMaster->_class)));
    SetTexture(kCharaIconPath, folder + "Icon");
    SetName(cardMaster->_name);
    // Puts back the printed soul with no damage or buff. Values from a running battle must be set
    // after this call.
    SetSoul(cardMaster->GetSoul(), 0, 0);
    // Tells OnUpdate to hide the frame while the back is up. Frames of other rarities are left
    // alone.
    if (cardMaster->_rare == CardRare::kR) _isRainbow = true;
    // An icon that is hidden at this point is not taken over, so OnUpdate cannot switch it on.
    if (const SceneObject icon = FindKindIcon(*this, cardMaster->_kind); icon && icon.GetActive()) _cardIcon = icon;
}

// On a card with a FieldCardController, hiding as well as showing runs ReplaceTexture again. That
// resets the name and the printed soul, so call SetSoul afterwards.
void FBXAllyCardMotionController::SetActive(bool flg) {
    FBXControllerBase::SetActive(flg);
    const Ref<FieldCardController> card = GetComponent<FieldCardController>();
    if (!card || _isEmptyCard) return;
    ReplaceTexture(CardMaster::Instance().GetValueFromPrimaryKey(card->GetCardId()), _sleeveId);
}

// A selected or drawn card returns through an animator trigger, and enemyFlg has no effect there.
// From other states the idle state is played directly, and the flag picks which one.
void FBXAllyCardMotionController::PlayIdle(bool enemyFlg) {
    if (IsState(StateName::kSelectEvent) || IsState(StateName::kSelectLoop)) {
        _animator->SetTrigger("_selectToIdle");
    } else if (IsState(StateName::kAllyDrow)) {
        _animator->SetTrigger("_drowToIdle");
    } else {
        Play(enemyFlg ? StateName::kEnemyIdle : StateName::kIdle);
    }
}

void FBXAllyCardMotionController::PlayAllyDrow() {
    // It is held up over the board, whose numbers and marks would show through it. Laying out the hand undoes this.
    SetLayerAllChildren(LayerKind::kDefault2);
    Play(StateName::kAllyDrow);
    SoundManager::SoundEffectPlay(SoundEffectDefine::kCardDraw);
}

// Unlike the ally's draw, this leaves the layer as it is.
void FBXAllyCardMotionController::PlayEnemyDrow() {
    Play(StateName::kEnemyDrow);
    SoundManager::SoundEffectPlay(SoundEffectDefine::kCardDraw);
}

// Leaves the break to an animator transition and hides nothing itself, unlike PlayBreak.
void FBXAllyCardMotionController::PlaySelectToBreak() { _animator->SetTrigger("_break"); }

void FBXAllyCardMotionController::PlayBreak() {
    // The face, the name and the soul number are hidden before the state starts, so they do not
    // show during the break. A part that the model lacks is skipped.
    for (const std::string_view path : {std::string_view("Controller/Card"), kNamePath}) {
        if (const SceneObject part = FindChild(path)) part.SetActive(false);
    }
    if (_soulStatus) _soulStatus->SetActive(false);
    Play(StateName::kBreak);
}

// On a rainbow card this lasts until the next turn, when OnUpdate sets the frame by the side that
// is up.
void FBXAllyCardMotionController::HideFrame() { SetPartShown(*this, kFramePath, false); }

void FBXAllyCardMotionController::ShowFrame() { SetPartShown(*this, kFramePath, true); }

void FBXAllyCardMotionController::SetName(const std::string& cardName) {
    const Ref<TextMesh> name = GetObject().Find<TextMesh>(kNamePath);
    if (!name) return;
    name->SetText(cardName);
    if (IsLongName(cardName, kLongCardNameCheckNum)) name->SetFontSize(kLongCardNameFontSize);
}

void FBXAllyCardMotionController::SetSoul(int baseSoul, int soulDamage, int soulBuff) {
    if (_soulStatus) _soulStatus->Set(baseSoul, soulDamage, soulBuff, false);
}

void FBXAllyCardMotionController::SetDetailSoulStatus(int baseSoul, int soulDamage, int soulBuff) {
    if (_detailSoulStatus) _detailSoulStatus->Set(baseSoul, soulDamage, soulBuff, true);
}

void FBXAllyCardMotionController::SetDetailShown(bool isShown) {
    _isDetail = isShown;
    // Reads the flag set just above, so the order matters.
    UpdateBackFace();
    // The empty card swaps its back like the others but stops before the character icon and the
    // detail parts.
    if (_isEmptyCard) return;
    SetPartShown(*this, kCharaIconPath, isShown);
    SetPartShown(*this, "Controller/Detail", isShown);
}

// The row must not be null. Call this before GetTouchWord, which searches the text stored here.
void FBXAllyCardMotionController::SetDetail(const CardMasterValue::Ptr& cardMaster, int baseSoul, int soulDamage,
                                            int soulBuff) {
    // Soul and category are written for characters only. A baseSoul of -1 takes the soul of the
    // row, while 0 is kept as a real value.
    if (cardMaster->IsCharacter()) {
        const int soul = baseSoul < 0 ? cardMaster->GetSoul() : baseSoul;
        if (_detailSoulStatus) _detailSoulStatus->Set(soul, soulDamage, soulBuff, false);
        GetChildren<TextMesh>("Controller/Detail/Category")->SetText(cardMaster->GetCategoryName());
    }
    const Ref<TextMesh> name = GetChildren<TextMesh>("Controller/Detail/Name");
    name->SetText(cardMaster->_name);
    if (IsLongName(cardMaster->_name, kLongDetailNameCheckNum)) name->SetFontSize(kLongDetailNameFontSize);
    GetChildren<TextMesh>("Controller/Detail/Class")
        ->SetText(ClassUtils::GetClassName(cardMaster->_class, ClassUtils::NameKind::kFull));
    if (_detailText) _detailText->SetText(cardMaster->GetViewComment(false));
    // This version keeps the line breaks, from which GetTouchWord works out where each word lies.
    _touchCheckComment = cardMaster->GetInNewLineComment();
}

std::string FBXAllyCardMotionController::GetTouchWord() const {
    // Without a detail text, or before SetDetail has stored the rules, there is nothing to hit.
    if (!_detailText || _touchCheckComment.empty()) return {};
    const Vec2 touch = TouchUtils::GetTouchWidgetPosition();
    const Rect area = ScreenArea(*_detailText);
    // Terms are searched in the text without breaks, so one that runs over a line end is still
    // found. The boxes are then looked up in the text with its breaks, where the lines can be told
    // apart.
    const std::string text = ReplaceAll(_touchCheckComment, "\n", "");
    for (const std::string& word : BattleTerminologyMaster::Instance().SearchEmpasisName(text, false)) {
        for (const Rect& box : FindWordBoxes(_touchCheckComment, word, area)) {
            // The first hit wins, so where boxes overlap the order of the search result decides.
            if (box.Contains(touch)) return word;
        }
    }
    return {};
}

}  // namespace veltrune
