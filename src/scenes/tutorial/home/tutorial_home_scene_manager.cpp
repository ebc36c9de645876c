/*
 * Guides the player through the home screen, one spoken line at a time. The layout step queues all
 * the lines, and the end of the scene transition starts them. Hooks at the start and end of a line
 * lift the buttons it speaks about and put them back, either by moving them to the navigator's
 * panel or by changing their layer. Lifts and returns must come in pairs, often spread over two
 * lines, as a lifted button has its press motion or collider off. After the last line a popup
 * opens that leads on to the end scenario.
 */
#include "scenes/tutorial/home/tutorial_home_scene_manager.h"

#include "engine/scene/collider.h"
#include "framework/framework.h"
#include "framework/widget/button_motion.h"
#include "scenes/home/battle/battle_top_ui.h"
#include "scenes/home/battle/home_battle_button.h"
#include "scenes/home/home_scene_main_ui_manager.h"
#include "scenes/tutorial/tutorial_manager.h"
#include "scenes/tutorial/tutorial_popups.h"

namespace veltrune {
namespace {

using Face = Navigation::NaviFace;
using Pos = Navigation::NaviPos;
using Voice = Navigation::NaviVoice;
using Line = NavigationEvent::Action;
using Done = NavigationEvent::Callback;

// Seconds without the window between two topics.
constexpr float kDelay = 0.5f;
constexpr char kFooterPrefix[] = "Footer";

void SwitchPressMotion(const SceneObject& button, bool enabled) {
    // The qualified call picks the SetEnabled of the Component base, whatever ButtonMotion may
    // declare under that name.
    if (const auto motion = button.GetComponent<ButtonMotion>()) motion->Component::SetEnabled(enabled);
}

}  // namespace

void TutorialHomeSceneManager::ReplaceScene() {
    // Stored before the scene is replaced, so that the home screen arrives on the main view of the
    // battle tab, where the first lines need it.
    StoreArrival(FooterKind::kBattle, HomeSceneBattleUI::ViewKind::kMain);
    ResetBackKeyCallback();
    SceneBase::ReplaceScene(kSceneName);
}

void TutorialHomeSceneManager::CreateSceneLayout() {
    // The base class must lay out the screen first, as the lookup below needs its UI manager. If
    // the top UI is not found, lifting its buttons simply does nothing.
    HomeSceneManager::CreateSceneLayout();
    if (_uiManager) {
        if (const auto battleUI = _uiManager->GetBattleUI()) _battleTopUI = battleUI->GetChildren<BattleTopUI>("TopUI");
    }
    MakeNavigationEvent();
}

void TutorialHomeSceneManager::SceneTransitionFinish() {
    HomeSceneManager::SceneTransitionFinish();
    // Started only now, after the base class has finished the transition, so the first line does
    // not speak over it.
    SetNavigationEvent();
}

void TutorialHomeSceneManager::SetNavigationEvent() {
    if (_navigationEvent) _navigationEvent->Start();
}

void TutorialHomeSceneManager::TutorialDelay(Action callback) {
    StartRoutine(TutorialDelayRoutine(std::move(callback)));
}

// The callback is taken by value so that the coroutine owns it during the wait.
Routine TutorialHomeSceneManager::TutorialDelayRoutine(Action callback) {
    co_await Seconds(kDelay);
    Call(callback);
}

void TutorialHomeSceneManager::MakeNavigationEvent() {
    _navigationEvent = std::make_unique<NavigationEvent>();
    NavigationEvent& event = *_navigationEvent;

    // Hooks: lift and return buttons, then report at once; or hide the window; or show it again after a pause.
    const auto now = [this](std::function<void(TutorialHomeSceneManager&)> pickups) {
        // The pickups are copied into the hook, because it runs long after this method has
        // returned.
        return Bind([this, pickups](Done done) {
            pickups(*this);
            done();
        });
    };
    // While the window is away between two lines the home screen takes no taps: one meant for the next line would
    // press whatever lies below.
    const auto holdTaps = [this](bool held) {
        if (const Ref<Navigation> window = _navigationEvent->GetNavigationWindow()) window->HoldTaps(held);
    };
    const auto thenOut = [this, holdTaps](std::function<void(TutorialHomeSceneManager&)> pickups) {
        return Bind([this, holdTaps, pickups](Done done) {
            pickups(*this);
            // Taps stay held after this hook. The start hook of the next line has to release them,
            // so a line that ends with thenOut must be followed by one that starts with
            // afterPauseIn.
            holdTaps(true);
            // Passing done on makes the queue wait until the window has left.
            _navigationEvent->NavigationEffectOut(done);
        });
    };
    const auto afterPauseIn = [this, holdTaps](std::function<void(TutorialHomeSceneManager&)> pickups) {
        return Bind([this, holdTaps, pickups](Done done) {
            holdTaps(true);
            // First the pause, then the window's entrance, and only then are the buttons lifted
            // and the line reported as started.
            TutorialDelay([this, holdTaps, pickups, done] {
                _navigationEvent->NavigationEffectIn([this, holdTaps, pickups, done] {
                    // Released once the window is back and can take the taps itself.
                    holdTaps(false);
                    pickups(*this);
                    done();
                });
            });
        });
    };
    // For a line that only has to bring the window back.
    const auto nothing = [](TutorialHomeSceneManager&) {};

    event.EnqueueAction(Line{.message = "最後にバトルメニューの説明を\n軽くしておくわね"});
    event.EnqueueAction(Line{.message = "まずはここ！！\nバトルメニュー画面の上部を見てみて",
                             .voice = Voice::kAttention,
                             .start = now([](auto& s) {
                                 // All four buttons are lifted as a group. The end hook returns
                                 // three and leaves the friend button up, as the next line is
                                 // about it.
                                 s.PickupMenuFriend(true);
                                 s.PickupMenuInfo(true);
                                 s.PickupMenuPresent(true);
                                 s.PickupMenuQuest(true);
                             }),
                             .end = now([](auto& s) {
                                 s.PickupMenuInfo(false);
                                 s.PickupMenuPresent(false);
                                 s.PickupMenuQuest(false);
                             })});
    // Needs no start hook: its button is still lifted from the line before.
    event.EnqueueAction(Line{.message = "一番左にあるのが「フレンド」ね\nここではフレンドの承認や申請等の\n"
                                        "フレンド周りの管理を行うことができるわ",
                             .end = now([](auto& s) { s.PickupMenuFriend(false); })});
    event.EnqueueAction(Line{.message = "「お知らせ」では開催中のキャンペーン等\nゲーム内の最新情報が確認できるわ",
                             .start = now([](auto& s) { s.PickupMenuInfo(true); }),
                             .end = now([](auto& s) { s.PickupMenuInfo(false); })});
    // The present button stays lifted across two lines; the end hook of the next one returns it.
    event.EnqueueAction(Line{.message = "「プレゼントBOX」には\n主に運営からのプレゼントが届けられるの",
                             .start = now([](auto& s) { s.PickupMenuPresent(true); })});
    event.EnqueueAction(Line{.message = "プレゼントによっては\n受け取り期限があるものもあるから\n"
                                        "忘れずに受け取るようにしてね",
                             .face = Face::kWorry,
                             .end = now([](auto& s) { s.PickupMenuPresent(false); })});
    // Speaks of rewards that do not go to the present box, so no button is lifted here.
    event.EnqueueAction(Line{.message = "また、ログインボーナス報酬や\nデイリークエスト報酬はここではなく\n"
                                        "直に付与されるので注意してね",
                             .face = Face::kSurprise,
                             .voice = Voice::kSurprise1});
    // Last line on the top menu: its end hook also sends the window away, so that it can come back
    // in another place.
    event.EnqueueAction(Line{.message = "一番右にあるのが「クエスト」よ\nここではクエスト状況の確認や報酬の\n"
                                        "受け取り等を行う事ができるわ",
                             .face = Face::kNormal,
                             .start = now([](auto& s) { s.PickupMenuQuest(true); }),
                             .end = thenOut([](auto& s) { s.PickupMenuQuest(false); })});
    // The position changes here while the window is out, so the player does not see it jump. The
    // same holds for the first footer line.
    event.EnqueueAction(Line{.message = "次にプレイモードの選択についてね\nプレイモードの選択は以下から行えるわ",
                             .pos = Pos::kTop,
                             .voice = Voice::kDecision,
                             .start = afterPauseIn([](auto& s) {
                                 // Both modes are shown together, then the multi button goes back
                                 // so that the single button stands alone for the next line. It is
                                 // lifted again when its own line comes.
                                 s.PickupSingleBattle(true);
                                 s.PickupMultiBattle(true);
                             }),
                             .end = now([](auto& s) { s.PickupMultiBattle(false); })});
    event.EnqueueAction(Line{.message = "「シングルモード」は1人で遊べるモードよ\nストーリーモードのプレイや\n"
                                        "CPUとの対戦はここから行えるわ",
                             .end = now([](auto& s) { s.PickupSingleBattle(false); })});
    event.EnqueueAction(Line{.message = "「マルチモード」は対人戦が遊べるモード\n友達との対戦や、オンライン対戦は\n"
                                        "こちらから行えるから覚えておいてね",
                             .face = Face::kProud,
                             .start = now([](auto& s) { s.PickupMultiBattle(true); }),
                             .end = thenOut([](auto& s) { s.PickupMultiBattle(false); })});
    event.EnqueueAction(Line{.message = "最後にフッターから行うことのできる\n項目についての説明よ",
                             .face = Face::kNormal,
                             .pos = Pos::kCenter,
                             .voice = Voice::kDecision,
                             .start = afterPauseIn([](auto& s) {
                                 // Same pattern as the top menu: all four tabs go up, and the end
                                 // hook leaves only the battle tab for the line that follows.
                                 s.PickupFooterBattle(true);
                                 s.PickupFooterBook(true);
                                 s.PickupFooterShop(true);
                                 s.PickupFooterOthers(true);
                             }),
                             .end = now([](auto& s) {
                                 s.PickupFooterBook(false);
                                 s.PickupFooterShop(false);
                                 s.PickupFooterOthers(false);
                             })});
    event.EnqueueAction(Line{.message =
                                 "「バトル」は今表示している、このページ\nメインメニューであると同時に、対戦関係の\n"
                                 "項目がまとめられているわ",
                             .end = now([](auto& s) { s.PickupFooterBattle(false); })});
    // The book tab stays up for this line and the next, which returns it.
    event.EnqueueAction(Line{.message = "次に「ブック」ではデッキ編成や\nカード一覧を見る事ができるわ",
                             .start = now([](auto& s) { s.PickupFooterBook(true); })});
    event.EnqueueAction(Line{.message = "所持カードの管理や、デッキ編成等も\nここから行うことができるよ！",
                             .end = now([](auto& s) { s.PickupFooterBook(false); })});
    event.EnqueueAction(Line{.message = "「ショップ」ではダイヤの購入や\nカードパックの購入を行うことができるよ！",
                             .start = now([](auto& s) { s.PickupFooterShop(true); }),
                             .end = now([](auto& s) { s.PickupFooterShop(false); })});
    // Lifted here and returned by the next line, which also sends the window out before the
    // closing words.
    event.EnqueueAction(Line{.message = "最後に「その他」！\nその他では各種設定や、ヘルプの閲覧を\n行うことができるわ",
                             .start = now([](auto& s) { s.PickupFooterOthers(true); })});
    event.EnqueueAction(Line{.message = "何か迷ったらまずはここを開きましょ！",
                             .face = Face::kSmile,
                             .end = thenOut([](auto& s) { s.PickupFooterOthers(false); })});
    // The window returns with nothing lifted; from here on the lines have no buttons to show.
    event.EnqueueAction(
        Line{.message = "少し長くなっちゃったけど\nこれでメインメニューのチュートリアルも\n終わりだよ！",
             .start = afterPauseIn(nothing)});
    event.EnqueueAction(Line{.message = "また何かわからないことがあったら\nヘルプを確認してみてね",
                             .face = Face::kNormal,
                             .voice = Voice::kAttention});
    event.EnqueueAction(
        Line{.message = "よーし、それじゃあ\n心の準備はできたかな？\nここからはあなたの物語の始まりよ！"});
    event.EnqueueAction(Line{.message = "ヴェルトルーンの世界を\n思う存分楽しんでいってね！", .face = Face::kSmile});

    // Runs after the last line. The end scenario starts from the popup's own callback, not when
    // the popup opens.
    event.SetEndEventCallback(
        [] { TutorialEndPopup::Create([] { TutorialManager::Instance().StartEndScenario(); })->Open(); });
    event.Wait(0);
}

// Gives an empty object when there is no event or window. The pickup methods test for that and
// leave the button where it is.
SceneObject TutorialHomeSceneManager::PickupPanel() const {
    const Ref<Navigation> window = _navigationEvent ? _navigationEvent->GetNavigationWindow() : nullptr;
    return window ? window->GetPickupPanel() : SceneObject();
}

SceneObject TutorialHomeSceneManager::FooterObject() const {
    return _uiManager ? _uiManager->FindChild("FooterPanel/Footer") : SceneObject();
}

// Moves the button between the top UI and the navigator's panel, and looks for it on the side it
// should be leaving. A return without a lift finds nothing in the panel and changes nothing.
void TutorialHomeSceneManager::PickupTopUIObject(std::string_view name, bool flg) {
    const SceneObject panel = PickupPanel();
    if (!_battleTopUI || !panel) return;
    const SceneObject from = flg ? _battleTopUI->GetSceneObject() : panel;
    const SceneObject to = flg ? panel : _battleTopUI->GetSceneObject();
    const SceneObject button = from.FindChild(name);
    if (!button) return;
    button.SetParent(to);
    // A lifted button is only on show, so it must not react to presses until it is back.
    SwitchPressMotion(button, !flg);
}

// Unlike the top menu's buttons, this one keeps its parent and place and only changes layer.
// Lifting it twice therefore has the same result as lifting it once.
void TutorialHomeSceneManager::PickupBattleButton(std::string_view name, bool flg) {
    if (!_battleTopUI) return;
    const SceneObject button = _battleTopUI->FindChild(name);
    if (!button) return;
    button.SetLayerAllChildren(flg ? LayerKind::kUI2 : LayerKind::kUI);
    // Off while lifted, so that a tap during the explanation does not start a battle mode.
    if (const auto battleButton = button.GetComponent<HomeBattleButton>()) battleButton->SetEnabled(!flg);
    SwitchPressMotion(button, !flg);
}

// Moves a footer tab to the navigator's panel under another name, and back. "Shop", for example,
// is taken from "Base/Shop" and is called "FooterShop" in the panel, which keeps it apart from the
// other buttons lifted there.
void TutorialHomeSceneManager::PickupFooter(std::string_view name, bool flg) {
    const SceneObject panel = PickupPanel();
    const SceneObject footer = FooterObject();
    if (!panel || !footer) return;
    // The footer's own offset, which the tab loses when it leaves the footer. It is read anew on
    // each call, so the footer must not move between lift and return.
    const float height = footer.GetLocalPosition().y;
    const std::string liftedName = kFooterPrefix + std::string(name);
    const SceneObject tab = flg ? footer.FindChild("Base/" + std::string(name)) : panel.FindChild(liftedName);
    if (!tab) return;
    tab.SetParent(flg ? panel : footer.FindChild("Base"));
    // The old name has to be restored on the way back, or the next lift would not find the tab
    // under "Base".
    tab->SetName(flg ? liftedName : std::string(name));
    // Makes up for the change of parent: with the footer at -500, a tab at 20 goes to -480 in the
    // panel, and the return adds 500 and gives 20 again.
    tab.SetLocalPositionY(tab.GetLocalPosition().y + (flg ? height : -height));
    // Without its collider a lifted tab takes no taps, so the player cannot change the page in the
    // middle of the explanation.
    if (const auto collider = tab.GetComponent<BoxCollider>()) collider->SetEnabled(!flg);
}

VELTRUNE_COMPONENT(TutorialHomeSceneManager);

}  // namespace veltrune
