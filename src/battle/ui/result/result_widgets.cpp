/*
 * Builds the small widgets of the battle result, each from its own template: numbers, notices, a
 * speech bubble, name plates and the reward panel. A static Create loads the template and fills in
 * the content, and the caller then shows, hides or closes the widget at its own pace. The retire
 * notice and the speech bubble start their opening animation as soon as they are created, and
 * destroy themselves when their closing animation ends. The reward panel is filled by separate
 * setters instead.
 */
#include "battle/ui/result/result_widgets.h"

#include "battle/ui/battle_emotion.h"
#include "data/master/class_master.h"
#include "data/master/cosmetic_masters.h"
#include "framework/framework.h"
#include "scenes/cards/reward/reward_item_icon.h"

namespace veltrune {
namespace {

constexpr float kOpenDuration = 0.3f;
constexpr float kCloseDuration = 0.2f;
// Counted in UTF-16 units and exclusive: 9 units still get the short bubble, 10 get the long one.
// A character outside the Basic Multilingual Plane counts as two.
constexpr int kShortSerifLimit = 10;
constexpr float kShortSerifTextX = 4.3f;
// The templates have groups for up to three digits, and `kPlaces` has three names, so a larger
// number would run past both.
constexpr uint32_t kNumberMax = 999;

// The parent is optional: with none given, CreateTemplate is called with the path alone.
template <class T, class... Parent>
Ref<T> CreateWidget(const std::string& name, Parent... parent) {
    return WidgetManager::CreateTemplate<T>("UI/Scenes/BattleScene/" + name, parent...);
}

/// Shows whichever of the groups "1Digit" to "3Digit" fits the number, and has `paint` draw each of its digits.
SceneObject ShowDigits(SceneObject groups, uint32_t number, const std::function<void(SceneObject, char)>& paint) {
    // For 45 the digits are "45" and the group is "2Digit"; place 0 hands '5' to "One" and place 1
    // hands '4' to "Ten". 0 shows as a single digit, and 1234 as 999.
    const std::string digits = std::to_string(std::min(number, kNumberMax));
    const SceneObject group = groups.GetChildren(fmt::format("{}Digit", digits.size()));
    // Only switches a group on. A second call with a number of another length would leave the
    // first group showing as well.
    group.SetActive(true);
    constexpr const char* kPlaces[] = {"One", "Ten", "Hundred"};
    for (size_t place = 0; place < digits.size(); ++place)
        paint(group.GetChildren(kPlaces[place]), digits[digits.size() - 1 - place]);
    return group;
}

}  // namespace

Ref<ResultMask> ResultMask::Create() { return CreateWidget<ResultMask>("ResultMask"); }

// ResultNumber

Ref<ResultNumber> ResultNumber::Create(BattleResult resultState, uint32_t soul) {
    const auto number = CreateWidget<ResultNumber>("ResultNumber");
    number->Init(resultState, soul);
    return number;
}

void ResultNumber::Init(BattleResult resultState, uint32_t soul) {
    // The name serves twice, as the node that holds the digit groups and as the folder of the
    // digit pictures. Any result but a win takes the enemy's side.
    const std::string side = resultState == BattleResult::kWin ? "NumberPlayer" : "NumberEnemy";
    _digits = ShowDigits(GetChildren(side), soul, [&](SceneObject picture, char digit) {
        ReplaceTexture(picture, fmt::format("Sprite/{}/{}", side, digit));
    });
}

// Switches just the digit group that Init chose, so the groups of other lengths stay as they are.
void ResultNumber::ViewNumber(bool view) { _digits.SetActive(view); }

// ResultRetireUI

Ref<ResultRetireUI> ResultRetireUI::Create(BattleResult resultState) {
    const auto notice = CreateWidget<ResultRetireUI>("ResultRetireUI");
    notice->Init(resultState);
    return notice;
}

void ResultRetireUI::Init(BattleResult resultState) {
    ReplaceTextString("Label",
                      resultState == BattleResult::kWin ? "相手プレイヤーがリタイアしました。" : "リタイアしました。");
    const SceneObject window = GetChildren("SystemWindow");
    window.SetLocalScale(0);
    // The label appears when the window has reached full size, so the text is not seen growing
    // with it.
    window.ScaleTo(Vec3(1), kOpenDuration, Ease::kOutBack, Bind([this] { GetChildren("Label").SetActive(true); }));
}

void ResultRetireUI::CloseWindow() {
    GetChildren("Label").SetActive(true);
    GetChildren("SystemWindow").ScaleTo({1, 0, 1}, kCloseDuration, Ease::kInBack, Bind([this] {
                                            DestroySceneObject();
                                        }));
}

// ResultSerifUI

Ref<ResultSerifUI> ResultSerifUI::Create(uint32_t skinId, BattleResult resultState) {
    const auto bubble = CreateWidget<ResultSerifUI>("ResultSerifUI");
    bubble->Init(skinId, resultState);
    return bubble;
}

void ResultSerifUI::Init(uint32_t skinId, BattleResult resultState) {
    using enum BattleEmotion::EmotionKind;
    // The speaker is the opponent, so the result is turned round: a local loss picks the winning
    // line, and any other result the losing one. The unqualified names are emotion kinds, not
    // battle results.
    const std::string serif = BattleEmotion::GetMessage(skinId, resultState == BattleResult::kLose ? kWin : kLose);

    const SceneObject frame = GetChildren("SerifFrame");
    const bool isShort = Utf16Length(serif) < kShortSerifLimit;
    ReplaceTexture(frame, isShort ? "Sprite/Serif10" : "Sprite/Serif20");
    // The short bubble's tail sits off centre, and its text with it.
    GetChildren("SerifFrame/Value").SetLocalPositionX(isShort ? kShortSerifTextX : 0);
    // Follows the texture change, so that the size is taken from the picture now in use.
    frame.GetComponent<TextureWidget>()->MakePixelPerfect();
    frame.SetLocalScale(0);
    // The callback runs after Init has returned, so it keeps its own copy of the text.
    frame.ScaleTo(Vec3(1), kOpenDuration, Ease::kOutBack,
                  Bind([this, serif] { ReplaceTextString("SerifFrame/Value", serif); }));
}

void ResultSerifUI::CloseFrame() {
    // The text goes first, so that only the empty bubble is seen shrinking.
    ReplaceTextString("SerifFrame/Value", "");
    GetChildren("SerifFrame").ScaleTo({0, 0, 1}, kCloseDuration, Ease::kInBack, Bind([this] { DestroySceneObject(); }));
}

// ResultClassName, ResultConsecutiveVictory

Ref<ResultClassName> ResultClassName::Create(uint32_t skinId) {
    const auto plate = CreateWidget<ResultClassName>("ResultClassName");
    // `skinId` has to name a row of the skin master, since both the class and the character's name
    // are read from it.
    const auto skin = LeaderSkinMaster::Instance().GetValueFromPrimaryKey(skinId);
    plate->ReplaceTextString("ClassName", ClassUtils::GetClassName(skin->_class, ClassUtils::NameKind::kSimple));
    plate->ReplaceTextString("CharaName", skin->_name);
    return plate;
}

Ref<ResultConsecutiveVictory> ResultConsecutiveVictory::Create(uint32_t winCnt) {
    const auto badge = CreateWidget<ResultConsecutiveVictory>("ResultConsecutiveVictory");
    // Each digit becomes a one-character sprite name, such as "7". A streak above 999 reads 999.
    ShowDigits(badge->GetChildren("Count"), winCnt,
               [&](SceneObject sprite, char digit) { badge->ReplaceSprite(sprite, {digit}); });
    return badge;
}

// ResultRewardUI

Ref<ResultRewardUI> ResultRewardUI::Create(Ref<Object> parent) {
    return CreateWidget<ResultRewardUI>("ResultRewardUI", parent);
}

void ResultRewardUI::CloseButtonSetting(Action closeButtonCallback) {
    SetButtonMotionAndCallback("CloseButton", std::move(closeButtonCallback), false, SoundEffectDefine::kNegativeTouch);
}

void ResultRewardUI::SetTitle(const std::string& title) { ReplaceTextString("Title", title); }

// Takes the same format string as ReplaceItemIcon; both need the same one for the name and the
// picture to agree.
void ResultRewardUI::SetRewardName(const std::string& itemFormat) {
    ReplaceTextString("RewardName", RewardUtils::GetNameAndNumber(itemFormat));
}

void ResultRewardUI::ReplaceItemIcon(const std::string& itemFormat) {
    _rewardIcon = RewardItemIcon::CreateIfExists(itemFormat, GetObject());
    _rewardIcon->SetLocalPosition(0, 110, 0);
    _rewardIcon->SetMaxHeight(250);
    // A new icon starts hidden whatever ViewIcon was told before, so ViewIcon(true) has to follow
    // this call.
    ViewIcon(false);
}

// Does nothing as long as no icon has been made, so the panel can be switched before it has a
// reward.
void ResultRewardUI::ViewIcon(bool enabled) {
    if (_rewardIcon) _rewardIcon->SetActive(enabled);
}

void ResultRewardUI::ViewLabel(bool enabled) {
    for (const char* label : {"Title", "RewardName", "Label"}) GetChildren(label).SetActive(enabled);
}

void ResultRewardUI::ViewButton(bool enabled) { GetChildren("CloseButton").SetActive(enabled); }

VELTRUNE_COMPONENT(ResultMask);
VELTRUNE_COMPONENT(ResultNumber);
VELTRUNE_COMPONENT(ResultRetireUI);
VELTRUNE_COMPONENT(ResultSerifUI);
VELTRUNE_COMPONENT(ResultClassName);
VELTRUNE_COMPONENT(ResultConsecutiveVictory);
VELTRUNE_COMPONENT(ResultRewardUI);

}  // namespace veltrune
