#pragma once

#include <memory>
#include <string_view>

#include "scenes/home/home_scene_manager.h"
#include "scenes/tutorial/navigator/navigation_event.h"

namespace veltrune {

class BattleTopUI;

/// The last lesson: the real home screen, which the navigator explains line by line. The button that she talks of
/// is lifted above her dimming while she does, and cannot be pressed. The back key never leaves the page.
class TutorialHomeSceneManager : public HomeSceneManager {
public:
    static constexpr char kSceneName[] = "TutorialHomeScene";
    static constexpr char kFriendButtonName[] = "FriendButton";
    static constexpr char kInfoButtonName[] = "InfoButton";
    static constexpr char kPresentButtonName[] = "PresentButton";
    static constexpr char kQuestButtonName[] = "QuestButton";
    static constexpr char kSingleButtonName[] = "SingleButton";
    static constexpr char kMultiButtonName[] = "MultiButton";
    static constexpr char kFooterBattleName[] = "Battle";
    static constexpr char kFooterBookName[] = "Book";
    static constexpr char kFooterShopName[] = "Shop";
    static constexpr char kFooterOthersName[] = "Others";

    /// On the battle tab's main page.
    static void ReplaceScene();

    /// For tests: the guide's sequence.
    NavigationEvent* GetNavigationEvent() const { return _navigationEvent.get(); }

    void PickupMenuFriend(bool flg) { PickupTopUIObject(kFriendButtonName, flg); }
    void PickupMenuInfo(bool flg) { PickupTopUIObject(kInfoButtonName, flg); }
    void PickupMenuPresent(bool flg) { PickupTopUIObject(kPresentButtonName, flg); }
    void PickupMenuQuest(bool flg) { PickupTopUIObject(kQuestButtonName, flg); }
    void PickupSingleBattle(bool flg) { PickupBattleButton(kSingleButtonName, flg); }
    void PickupMultiBattle(bool flg) { PickupBattleButton(kMultiButtonName, flg); }
    void PickupFooterBattle(bool flg) { PickupFooter(kFooterBattleName, flg); }
    void PickupFooterBook(bool flg) { PickupFooter(kFooterBookName, flg); }
    void PickupFooterShop(bool flg) { PickupFooter(kFooterShopName, flg); }
    void PickupFooterOthers(bool flg) { PickupFooter(kFooterOthersName, flg); }

    void TutorialDelay(Action callback);
    void SetNavigationEvent();

protected:
    void CreateSceneLayout() override;
    void SceneTransitionFinish() override;
    void SceneAndroidBackKey() override { CreateSystemWindow(); }

private:
    void MakeNavigationEvent();
    Routine TutorialDelayRoutine(Action callback);
    void PickupTopUIObject(std::string_view name, bool flg);
    void PickupBattleButton(std::string_view name, bool flg);
    void PickupFooter(std::string_view name, bool flg);
    SceneObject PickupPanel() const;
    SceneObject FooterObject() const;

    std::unique_ptr<NavigationEvent> _navigationEvent;
    Ref<BattleTopUI> _battleTopUI;
};

}  // namespace veltrune
