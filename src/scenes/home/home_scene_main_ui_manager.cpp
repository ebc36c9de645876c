/*
 * Runs the home screen's footer and switches between its four tabs. A footer tap goes to
 * FooterButtonCallbackAction and on to SetFooterKind, which closes the present tab and opens the
 * new one from the closing's callback. The DirectTransition methods also go through
 * ClosePresentTab, but open a chosen shop page. Init must run first, since it fills the buttons
 * and pages that are looked up by FooterKind.
 */
#include "scenes/home/home_scene_main_ui_manager.h"

#include "data/option_data.h"
#include "framework/framework.h"
#include "framework/widget/footer.h"
#include "net/http_manager.h"
#include "scenes/home/home_scene_manager.h"
#include "scenes/home/tabs/home_scene_book_ui.h"
#include "scenes/home/tabs/home_scene_others_ui.h"
#include "scenes/home/tabs/home_scene_shop_ui.h"

namespace veltrune {
namespace {

template <class Tab>
Ref<Tab> CreateTab(const std::string& name, const auto& setUp) {
    const Ref<Tab> tab = WidgetManager::CreateTemplate<Tab>("UI/Scenes/HomeScene/" + name);
    // Set-up runs before the sorting layer is applied, so children that it adds are put in the
    // layer too.
    std::invoke(setUp, *tab);
    tab->SetSortingLayerAllChildren(SortingLayerKind::kMainUILayer);
    return tab;
}

}  // namespace

Ref<HomeSceneMainUIManager> HomeSceneMainUIManager::Find() {
    return Object::FindComponentInScene<HomeSceneMainUIManager>();
}

void HomeSceneMainUIManager::Init(HomeSceneBattleUI::ViewKind viewKind) {
    using enum FooterKind;
    Footer::SetFooterPosition(GetChildren("FooterPanel/Footer"));
    static constexpr std::array kNames{"Battle", "Book", "Shop", "Others"};
    for (const FooterKind kind : {kBattle, kBook, kShop, kOthers}) {
        const size_t index = static_cast<size_t>(kind);
        _tabButtons.at(index) = GetChildren(fmt::format("FooterPanel/Footer/Base/{}", kNames.at(index)));
        TabButton(kind).GetComponent<FooterButton>()->SetOnPressCallback(
            Bind(&HomeSceneMainUIManager::FooterButtonCallbackAction, kind));
    }

    _battleUI = CreateTab<HomeSceneBattleUI>("BattleUI", [viewKind](HomeSceneBattleUI& tab) { tab.Init(viewKind); });
    const auto bookUI = CreateTab<HomeSceneBookUI>("BookUI", &HomeSceneBookUI::Setup);
    _shopUI = CreateTab<HomeSceneShopUI>("ShopUI", &HomeSceneShopUI::Setup);
    _othersUI = CreateTab<HomeSceneOthersUI>("OthersUI", &HomeSceneOthersUI::Setup);
    // The order must follow FooterKind, because Page uses the kind as an index.
    _pageLayoutList = {&*_battleUI, &*bookUI, &*_shopUI, &*_othersUI};
    BattleInviteIconSetting();
}

void HomeSceneMainUIManager::FooterButtonCallbackAction(FooterKind kind) {
    // An override replaces the switch altogether. It is copied out of the map, so it may clear or
    // replace its own entry while it runs.
    if (const Action override = _overrideCallbackList[kind]) return override();
    if (HttpManager::Instance().IsWait()) SetFooterKind(kind, true);
}

void HomeSceneMainUIManager::SetFooterKind(FooterKind footerKind, bool sePlay) {
    const FooterKind old = _footerKind;
    // Asking for the present tab counts only from one of its sub-pages; the tab then closes and
    // opens again.
    if (footerKind == FooterKind::kNone || (footerKind == old && !IsOnSubPage())) return;
    // A HomeSceneMovementBase page that is still sliding ignores PageClose and would never run the
    // callback, yet _footerKind would already have moved on.
    if (old != FooterKind::kNone && !Page(old).IsOpened()) return;

    // Comes before _footerKind changes, as ClosePresentTab reads it to find the page to close. On
    // the first call there is none, and the new page opens at once.
    ClosePresentTab(Bind([this, footerKind] {
        Page(footerKind).PageOpen();
        HomeSceneManager::ResetBackKeyCallback();
    }));
    MarkTab(footerKind, true);
    MarkTab(old, false);
    _footerKind = footerKind;

    BattleInviteIconSetting();
    // Runs on leaving Others, and also on going from one of its sub-pages back to its top.
    if (old == FooterKind::kOthers) OptionData::Instance().SaveOptionAndSetting();
    if (sePlay) SoundManager::SoundEffectPlay(SoundEffectDefine::kFooterTap);
}

bool HomeSceneMainUIManager::IsOnSubPage() const {
    switch (_footerKind) {
        case FooterKind::kBattle:
            return !_battleUI->IsMainView() || _battleUI->GetSubViewKind() != HomeSceneBattleUI::SubViewKind::knone;
        case FooterKind::kShop: return !_shopUI->IsTopView();
        case FooterKind::kOthers: return !_othersUI->IsTopView();
        // Book lands here too, so asking for Book while it is the present tab does nothing.
        default: return false;
    }
}

void HomeSceneMainUIManager::ClosePresentTab(Action open) {
    if (_footerKind == FooterKind::kNone) return open();
    Page(_footerKind).PageClose(std::move(open));
}

void HomeSceneMainUIManager::GoToShop(Action open) {
    ClosePresentTab(std::move(open));
    // Shop is left plain, as the tab opens on a chosen page and not through PageOpen.
    ShopButtonView();
    // ClosePresentTab above must still see the old kind, so it is swapped only here, and the
    // exchange hands it to MarkTab.
    MarkTab(std::exchange(_footerKind, FooterKind::kShop), false);
}

void HomeSceneMainUIManager::DirectTransitionToCardShop(uint32_t gachaId) {
    GoToShop(Bind([this, gachaId] { _shopUI->PageOpenToCardShop(gachaId); }));
}

void HomeSceneMainUIManager::DirectTransitionToShop(BannerCategory category) {
    GoToShop(Bind([this, category] {
        switch (category) {
            case BannerCategory::kDeck: return _shopUI->PageOpenToDeckShop();
            case BannerCategory::kSleeve: return _shopUI->PageOpenToSleeveShop();
            case BannerCategory::kSkin: return _shopUI->PageOpenToLeaderSkinShop();
            case BannerCategory::kMat: return _shopUI->PageOpenToMatShop();
            // Some page must open: a tab that is not open takes no taps of the footer.
            default: return _shopUI->PageOpenToDiaShop();
        }
    }));
}

void HomeSceneMainUIManager::BattleInviteIconSetting() {
    // Goes off before the check, so that a mark from an earlier one does not linger while the new
    // one runs.
    _battleUI->SetPrivateBattleInviteIcon(false);
    _battleUI->PrivateBattleInviteCheck();
}

void HomeSceneMainUIManager::SetPrivateBattleInviteIcon(bool enable) {
    if (const auto mainUI = Find()) mainUI->TabButton(FooterKind::kBattle).GetChildren("InviteIcon").SetActive(enable);
}

void HomeSceneMainUIManager::MarkTab(FooterKind kind, bool isMarked) {
    const auto mainUI = Find();
    // This is static and may be called when the home UI is absent, which is ignored; kNone has no
    // button to mark.
    if (!mainUI || kind == FooterKind::kNone) return;
    static constexpr std::array kPlainSprites{"IconBattle", "IconBook", "IconShop", "IconOtherwise"};
    static constexpr std::array kMarkedSprites{"IconBattle2", "IconBook2", "IconShop2", "IconOtherwise2"};
    const size_t index = static_cast<size_t>(kind);
    mainUI->ReplaceSprite(mainUI->TabButton(kind), isMarked ? kMarkedSprites.at(index) : kPlainSprites.at(index));
}

SceneObject HomeSceneMainUIManager::TabButton(FooterKind kind) const {
    return _tabButtons.at(static_cast<size_t>(kind));
}

VELTRUNE_COMPONENT(HomeSceneMainUIManager);

}  // namespace veltrune
