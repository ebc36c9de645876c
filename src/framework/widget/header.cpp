/*
 * Assembles the top bar from a template, user data and two separately created widgets, and links
 * it to the profile popup through game hooks. Setup runs once from Create, and its order matters
 * because later steps address children that earlier ones made. The static position helpers derive
 * heights from the UI root alone, so other screens can line up with the bar without holding one.
 */
#include "framework/widget/header.h"

#include "data/user/user_data.h"
#include "data/user/user_records.h"
#include "engine/scene/screen.h"
#include "engine/scene/template_registry.h"
#include "engine/ui/panel.h"
#include "engine/ui/widget.h"
#include "framework/game_hooks.h"
#include "framework/game_utils.h"
#include "framework/popup/popup_base.h"
#include "framework/scene/scene_base.h"
#include "framework/scene/ui_root_manager.h"
#include "framework/widget/battery.h"
#include "framework/widget/rank_icon.h"
#include "framework/widget/widget_button.h"
#include "framework/widget/widget_utils.h"

namespace veltrune {
namespace {

constexpr int kNarrowestBackground = 1110;
constexpr int kWidestBackground = 1330;
constexpr int kRankIconDepth = 8;

int BackgroundWidth() {
    if (GameUtils::IsSuperRetina()) return kNarrowestBackground;
    return std::clamp(Screen::Width(), kNarrowestBackground, kWidestBackground);
}

}  // namespace

Ref<Header> Header::Create(int addDepth) {
    const auto header = WidgetManager::CreateTemplate<Header>("UI/Header/Header");
    header->Setup(addDepth);
    return header;
}

// Finds the bar by the name Setup gives it. Without a current scene the answer is false and the UI
// root is not asked.
bool Header::IsExists() { return SceneBase::GetInstance() && UIRootManager::Root().FindChild(kObjectName); }

void Header::Setup(int addDepth) {
    GetObject().SetName(kObjectName);
    GetComponent<Panel>()->SetDepth(GetDepth() + addDepth);
    const int width = BackgroundWidth();
    GetChildren<Widget>("Background")->SetWidth(width);
    SetHeaderPosition(GetObject());

    ShowName();
    SetUserDataNumber();
    ShowRank(width);
    // Must follow ShowRank, which creates the icon below "RankGO" together with its collider and
    // button.
    for (const char* path : {"UserName", "RankGO/RankIcon"}) SetButtonCallback(path, [this] { OnProfileTapped(); });

    const Ref<Battery> battery = Battery::Create();
    battery->SetLocalPosition(264, 28);
    battery->SetParent(GetObject());
    // Comes last so that the rank icon and the battery, both added above, get the layer too.
    SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
}

void Header::ShowName() { ReplaceTextString("UserName", UserData::Instance().GetValue()->_name); }

void Header::ShowRank(int backgroundWidth) {
    const SceneObject holder = GetChildren("RankGO");
    const auto icon = RankSmallIcon::Create(UserRank::Instance().GetValue()->_rankId, kRankIconDepth, holder);
    FitCollider(icon->GetObject());
    icon->AddComponent<WidgetButton>();
    const int halfWidth = backgroundWidth / 2;
    // Keeps the rank 215 in from the left edge of the centred background: x is -340 at a width of
    // 1110 and -450 at 1330.
    holder.SetLocalPositionX(215 - halfWidth);
}

void Header::SetUserDataNumber() {
    ReplaceTextString("DiaNum", SetNumberFormatString(UserData::Instance().GetRealMoneyPoint()));
    ReplaceTextString("CreditNum", SetNumberFormatString(UserData::Instance().GetGameMoneyPoint()));
}

// Clamps before grouping, so 1234567 is shown as 999999 and -5 as 0.
std::string Header::SetNumberFormatString(int num) { return Grouped(std::clamp(num, 0, kNumberMax)); }

float Header::GetHeaderPositionY() { return UIRootManager::CalculateHeight() / 2 - 111; }

void Header::SetHeaderPosition(SceneObject object) {
    if (object) object.SetLocalPositionY(GetHeaderPositionY());
}

// Stacks on the header's own height: with a UI height of 1334 the header sits at 667 - 111 = 556
// and the title at 373.
float Header::GetTitlePositionY() { return GetHeaderPositionY() - 183; }

void Header::SetTitlePosition(SceneObject object) {
    if (object) object.SetLocalPositionY(GetTitlePositionY());
}

void Header::OnProfileTapped() {
    // The flag holds back taps alone; a direct call to OpenProfilePopup does not look at it.
    if (!_profilePopup && _canOpenProfile) OpenProfilePopup();
}

void Header::OpenProfilePopup() {
    _profilePopup = Hooks().createProfilePopup(Bind(&Header::ShowName));
    if (_profilePopup) _profilePopup->Open();
}

void Header::CloseProfilePopup(Action callback) {
    // Empties the field before the hook runs, so a second call made meanwhile finds no popup and
    // calls back at once.
    const Ref<PopupBase> popup = std::exchange(_profilePopup, nullptr);
    if (!popup) return Call(callback);
    Hooks().closeProfilePopup(*popup, std::move(callback));
}

VELTRUNE_COMPONENT(Header);

}  // namespace veltrune
