/*
 * Builds small views from XML, plays touches, wheel turns and typing on them, and checks what was
 * hit, moved or reported. The fixture supplies a root with two cameras, under which most tests
 * show their view. Positions are in UI units with the origin at the centre and y pointing up.
 * Input and time move on through the driver's calls and Frames, so a check made before the next
 * frame sees the state as it stands.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/text.h"
#include "engine/input/input.h"
#include "engine/platform/device.h"
#include "engine/scene/collider.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/html_view.h"
#include "engine/ui/image_widgets.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layouts.h"
#include "engine/ui/panel.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tweens.h"
#include "support/engine_fixture.h"
#include "support/ui_driver.h"

namespace veltrune {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class UiTest : public EngineFixture, public UiDriver {
protected:
    UiTest() {
        // Camera2 has the greater depth and takes the UI2 and SystemUI layers, so what it draws
        // lies in front of everything on the UI layer. The "camera" case of the picking test
        // depends on this.
        _root = Template::FromXml(R"(
            <object name="UI Root" layer="UI" view="UiRoot">
              <camera name="Camera" size="1" near="-10" far="10" layers="UI" depth="1" background="#000000"/>
              <camera name="Camera2" size="1" near="-10" far="10" layers="UI2 SystemUI" depth="2"/>
            </object>)")
                    ->Instantiate();
    }

    // Runs one frame before handing the view over. The result is a plain reference, valid only
    // until the view is destroyed; a test that outlives its view holds a Ref, which then turns
    // false.
    Object& Show(const std::string& xml) {
        const Ref<Object> view = Template::FromXml(xml)->Instantiate(_root);
        Frames(1);
        return *view;
    }

    // Takes a point in UI units and converts it, since Pick works in screen coordinates. An empty
    // string means that nothing was hit.
    static std::string NameAt(Vec2 point) {
        const Ref<Object> hit = UiEvents::Pick(UiRoot::UiToScreen(point));
        return hit ? hit->Name() : "";
    }

    Ref<Object> _root;
};

// Writes events into one string, so that a single comparison checks both their order and that no
// other came between. Drag steps are summed instead, which makes the result independent of how
// many steps a drag is split into.
class Recorder final : public Component, public UiEventListener {
public:
    void OnPress(bool isDown) override { events += isDown ? "down " : "up "; }
    void OnClick() override { events += "click "; }
    void OnDragStart() override { events += "start "; }
    void OnDrag(Vec2 delta) override { dragged += delta; }
    void OnDragEnd() override { events += "end "; }

    std::string events;
    Vec2 dragged{0};
};

TEST_F(UiTest, PicksWhatIsDrawnInFront) {
    // Both tags are left open so that a case can add attributes before closing them or put one
    // widget inside the other.
    const std::string a = R"(<widget name="A" w="100" h="100" touch="true" )";
    const std::string b = R"(<widget name="B" w="100" h="100" touch="true" )";
    // Several cases give the loser an advantage of a lower rank: B's widget depth of 9 does not
    // beat A's panel depth of 1, and a panel depth of 9 does not beat a sorting layer. In
    // "clipped", the panel spans x 40 to 140, so B, moved back to the centre, is cut away at 0.
    const struct {
        const char* why;
        std::string xml;
        const char* expected;
    } cases[] = {
        {"tree order", a + "/>" + b + "/>", "B"},
        {"widget depth", a + "depth='1'/>" + b + "/>", "A"},
        {"a child is never behind its parent", a + "depth='9'>" + b + "/></widget>", "B"},
        {"panel depth", "<panel depth='1'>" + a + "/></panel>" + b + "depth='9'/>", "A"},
        {"sorting layer", "<panel sortingLayer='MainUILayer'>" + a + "/></panel><panel depth='9'>" + b + "/></panel>",
         "A"},
        {"camera", a + "layer='UI2'/><panel sortingLayer='SystemUILayer'>" + b + "/></panel>", "A"},
        {"faded", a + "/><widget alpha='0'>" + b + "/></widget>", "A"},
        {"clipped", a + "/><panel clip='true' x='90' w='100' h='100'>" + b + "x='-90'/></panel>", "A"},
        {"inactive", a + "/>" + b + "active='false'/>", "A"},
    };
    for (const auto& test : cases) {
        Object& view = Show("<object>" + test.xml + "</object>");
        EXPECT_EQ(NameAt({0, 0}), test.expected) << test.why;
        // The next case uses the same names at the same place, so this view must not stay under
        // the root.
        view.Destroy();
    }
}

TEST_F(UiTest, TheLaterOfTwoEqualPopupsCoversAllOfTheEarlier) {
    Show(R"(<popup><widget name="Deep" depth="50" w="100" h="100" touch="true"/></popup>)");
    // The second popup is moved up by 600, yet its mask still has to cover the centre, and a
    // widget of depth 50 inside the earlier popup must not rise through it.
    Show(R"(<popup y="600"/>)");
    EXPECT_EQ(NameAt({0, 0}), "Mask");
    EXPECT_THROW(Tap("Deep"), DriveError);
}

TEST_F(UiTest, AViewMadeWithoutAParentJoinsTheLayerOfItsNewOne) {
    // The cameras pick by layer, so the cell is found only if it takes over the root's layer when
    // it is attached.
    Build(R"(<object><widget name="Cell" w="100" h="100" touch="true"/></object>)").SetParent(_root);
    EXPECT_EQ(NameAt({0, 0}), "Cell");
}

TEST_F(UiTest, AGestureStaysWithWhatWasPressed) {
    const Ref<Recorder> recorder = Show(R"(<widget w="100" h="100" touch="true"/>)").AddComponent<Recorder>();
    // A movement of 5 units still counts as a click. One of 400 becomes a drag without a click,
    // and its end and release reach the pressed widget although the pointer is far outside its 100
    // units.
    Drag({0, 0}, {5, 5});
    EXPECT_EQ(std::exchange(recorder->events, ""), "down up click ");
    Drag({0, 0}, {400, 0});
    EXPECT_EQ(recorder->events, "down start end up ");
    EXPECT_NEAR(recorder->dragged.x, 400, 0.1);
}

TEST_F(UiTest, AButtonMayDestroyItselfAndIgnoresClicksWhileDisabled) {
    const Ref<Object> object = Show(R"(<sprite name="Go" sprite="Cell" touch="true" view="Button"/>)");
    const Ref<Button> button = object->GetComponent<Button>();
    // The listener destroys the button while the button is still handling the click.
    button->onClick.Add([object] { object->Destroy(); });
    button->SetEnabled(false);
    Tap("Go");
    ASSERT_TRUE(object);
    button->SetEnabled(true);
    Tap("Go");
    EXPECT_FALSE(object);
}

TEST_F(UiTest, LabelsGrowOrShrinkAndCollidersFollow) {
    Object& view = Show(R"(<object>
        <label name="Free" text="あい" size="40" touch="true"/>
        <label name="Boxed" text="あいうえおかきくけこ" size="40" w="200" h="40"/></object>)");
    // Four characters of size 40 make a width of 160, which the collider must take over. The ten
    // in the boxed label would need 400, so they have to shrink to fit 200 by 40.
    view.At<Label>("Free").SetText("あいうえ");
    EXPECT_EQ(view.At<Label>("Free").Width(), 160);
    EXPECT_EQ(view.At<BoxCollider>("Free").Size().x, 160);
    EXPECT_LE(view.At<Label>("Boxed").PrintedSize().x, 200);
    EXPECT_LE(view.At<Label>("Boxed").PrintedSize().y, 40);
}

TEST_F(UiTest, AMissingSpriteIsReported) {
    Show(R"(<sprite sprite="Cell"/>)").GetComponent<SpriteWidget>()->SetSpriteName("Nothing");
    Frames(2);
    ExpectErrors("Nothing");
}

TEST_F(UiTest, AListScrollsByDragMomentumWheelAndBar) {
    // Twenty cells of 100 make 2000 units in a view of 424, which shows y from 212 down to -212.
    // At the start Cell0 fills 212 to 112, so the press at 150 lands on it.
    Object& list = Show(R"(<list h="424" gap="0">
        <repeat count="20" var="i"><widget name="Cell${i}" w="800" h="100" touch="true"/></repeat></list>)");
    ScrollView& view = list.At<ScrollView>("ScrollView");
    const Ref<Recorder> first = list.At("ScrollView/Cell0").AddComponent<Recorder>();
    // Resting positions can be checked only once momentum and spring-back are over.
    const auto settle = [&] { WaitUntil([&] { return !view.IsMoving(); }, "rest", 90); };

    Drag({0, 150}, {0, -100});
    EXPECT_LT(view.GetObject().LocalPosition().y, -50) << "pulled past the start";
    settle();
    EXPECT_NEAR(view.GetObject().LocalPosition().y, 0, 0.1);
    EXPECT_EQ(first->events, "down start end up ");

    Press({0, -150});
    for (const float y : {-50, 50, 150}) MoveTo({0, y});
    // Checked while still pressed, so the offset is exactly the 300 units moved. Whatever goes
    // beyond that after the release is momentum.
    EXPECT_NEAR(view.GetPanel().ClipOffset().y, -300, 0.1);
    Release();
    settle();
    EXPECT_GT(view.GetObject().LocalPosition().y, 400) << "momentum";
    EXPECT_FALSE(CanTap("Cell0"));

    Wheel({0, 0}, -50);
    settle();
    EXPECT_NEAR(view.GetScrollBar()->Value(), 1, 0.001);
    EXPECT_EQ(NameAt({0, -190}), "Cell19");

    const float barX = PointOf(list.At("ScrollBar")).x;
    // The pointer ends above the view's top edge at 212; the list must simply stop at its start.
    Drag({barX, -170}, {barX, 300});
    EXPECT_EQ(NameAt({0, 190}), "Cell0");
    ScrollTo("Cell12");
    EXPECT_TRUE(CanTap("Cell12"));
}

TEST_F(UiTest, AFlickTurnsToTheNextPage) {
    Object& strip =
        Show(R"(<scroll direction="horizontal" w="1000" h="300"><grid name="Grid" cell="1000" view="CenterOnChild">
        <repeat count="3" var="i"><widget name="Page${i}" w="1000" h="300"/></repeat></grid></scroll>)");
    std::vector<std::string> centred;
    strip.At<CenterOnChild>("Grid").onCenter = [&](Ref<Object> page) { centred.push_back(page->Name()); };
    // Both drags cover 200 of a page's 1000 units and differ only in the last argument. The first
    // turns to Page1; the second falls back to Page1 instead of reaching Page2, so distance alone
    // does not turn a page.
    Drag({100, 0}, {-100, 0}, 4);
    Frames(30);
    Drag({100, 0}, {-100, 0}, 60);
    Frames(30);
    EXPECT_THAT(centred, ElementsAre("Page1", "Page1"));
    EXPECT_NEAR(strip.LocalPosition().x, -1000, 0.1);
}

TEST_F(UiTest, ASliderInAListTakesTheDragForItself) {
    Object& scroll =
        Show(R"(<scroll w="1000" h="400"><widget w="900" h="2000"/><slider name="Volume" w="888"/></scroll>)");
    Slider& slider = scroll.At<Slider>("Volume");
    std::vector<float> reported;
    slider.onDragFinished.Add([&] { reported.push_back(slider.Value()); });
    // The thumb travels from -400 to 400, so ending at 200 gives (200 + 400) / 800 = 0.75. The 150
    // units upward would scroll the list if the slider did not keep the gesture.
    Drag({-400, 0}, {200, 150});
    EXPECT_THAT(reported, ElementsAre(testing::FloatNear(0.75f, 0.001f)));
    EXPECT_NEAR(slider.Thumb()->LocalPosition().x, 200, 0.1);
    EXPECT_EQ(scroll.LocalPosition().y, 0);
}

TEST_F(UiTest, AFieldKeepsItsLimitAndLetsItsListenerRewriteIt) {
    InputField& field = *Show(R"(<input name="Name" limit="5" hint="なまえ"/>)").GetComponent<InputField>();
    int submits = 0;
    // Sets the value from inside the change notification, so typing must carry on correctly after
    // the text was replaced under it.
    field.onChange.Add([&] { field.SetValue(ReplaceAll(field.Value(), "x", "")); });
    field.onSubmit.Add([&] { ++submits; });
    EXPECT_EQ(Text("Name"), "なまえ");

    Tap("Name");
    EXPECT_EQ(Text("Name"), "なまえ") << "an empty field being typed in still says what it wants";
    Type("あxい");
    // The listener has left "あい". With the caret moved between the two, three more characters fill
    // the limit of 5 and the last two typed are dropped, while い stays at the end.
    Input::InjectText({TextEvent::Kind::kLeft});
    Type("うえおかき");
    EXPECT_EQ(field.Value(), "あうえおい");
    TapAt({0, 500});
    EXPECT_FALSE(Input::IsTextEntryActive());
    Fill("Name", "新しい");
    EXPECT_EQ(Text("Name"), "新しい");
    // Two entries have ended: the one left by tapping elsewhere and the one made by Fill.
    EXPECT_EQ(submits, 2);
}

TEST_F(UiTest, TweensAreReusedEndOnTimeAndMayRemoveThemselves) {
    Object& box = Show(R"(<widget w="10" h="10"><TweenPosition by="0 30" duration="0.1" mode="pingpong"/></widget>)");
    std::string ends;
    // The next Begin takes over this tween instead of adding another, and Set replaces its
    // listener, so "dropped" must not appear.
    TweenAlpha::Begin(box, 5, 0)->onFinished.Set([&] { ends += "dropped "; });
    const Ref<TweenAlpha> tween = TweenAlpha::Begin(box, 0.2f, 0.5f);
    tween->onFinished.Set([&] { ends += "first "; });
    // With frames of a thirtieth of a second, 0.2 s ends on the sixth frame, not the fifth. The
    // position tween already had a frame in Show, so after these five it has gone 0.1 s out and
    // 0.1 s back, to y 0.
    Frames(5);
    EXPECT_EQ(ends, "");
    EXPECT_NEAR(box.LocalPosition().y, 0, 0.01);
    Frames(1);
    EXPECT_EQ(box.GetComponent<Widget>()->Alpha(), 0.5f);

    // Even a duration of 0 ends on the next frame and not inside Begin, which leaves time to set
    // the listener. That listener then removes the tween that is calling it.
    TweenAlpha::Begin(box, 0, 1)->onFinished.Set([&] {
        ends += "second";
        tween->DestroyComponent();
    });
    EXPECT_EQ(ends, "first ");
    Frames(1);
    EXPECT_EQ(ends, "first second");
    EXPECT_FALSE(tween);
}

TEST_F(UiTest, AWebPageFollowsLinksAndSendsMessages) {
    const std::map<std::string, std::string> site = {
        {"https://game/web/a",
         "<style>body{margin:0} a{display:block;height:100px}</style><a href='b'>次へ</a>"
         "<a href='game:banner:7'>バナー</a><a href='https://other/'>外</a>"},
        {"https://game/web/b",
         "<h1>お知らせ</h1><p>新しいカードパックが登場しました。期間限定で、毎日ログインするとパックチケットを"
         "プレゼントします。<ul><li>Version 1.0 <b>released</b><li><a href='a'>もどる</a></ul>"}};
    const Ref<HtmlView> view = Object::Create("Web")->AddComponent<HtmlView>();
    std::vector<std::string> messages;
    view->SetMessageHandler([&](const std::string& message) { messages.push_back(message); });
    // Replies before returning, so the page text can be checked straight after a load without
    // running frames. An address outside the map gives nullopt, which the view shows as its
    // failure text.
    view->SetFetcher([&](const std::string& url, const std::string&, HtmlView::Reply reply) {
        reply(site.contains(url) ? std::optional(site.at(url)) : std::nullopt);
    });
    view->SetMargins(100, 360, 100, 200);
    view->SetVisible(true);
    view->LoadUrl("https://game/web/a");

    // The three links are stacked and met at y 500, 300 and 100. The "game:" link arrives as a
    // message without its prefix, the foreign host goes to the device's browser, and the relative
    // "b" loads in the view.
    TapAt({0, 300});
    EXPECT_THAT(messages, ElementsAre("banner:7"));
    TapAt({0, 100});
    EXPECT_EQ(Device::LastOpenedUrl(), "https://other/");
    TapAt({0, 500});
    EXPECT_THAT(view->PageText(), HasSubstr("お知らせ"));
    Snap("page");
    view->GoBack();
    EXPECT_THAT(view->PageText(), HasSubstr("バナー"));
    view->LoadUrl("https://game/web/missing");
    EXPECT_THAT(view->PageText(), HasSubstr("読み込めません"));
    // Going back left page b ahead in the history; loading a new address drops it.
    EXPECT_FALSE(view->CanGoForward());
}

TEST_F(UiTest, TheSharedStylesBuild) {
    const Ref<Object> controls = Instantiate("Gallery/Controls", _root);
    Frames(2);
    Snap("controls");
    Instantiate("Gallery/Question", _root);
    EXPECT_TRUE(CanTap("Popup/ConsentButton"));
    EXPECT_FALSE(CanTap("Back"));
    Snap("popup");

    // Both earlier views would otherwise lie in the picture of the sprites.
    controls->Destroy();
    Find("Question")->Destroy();
    Object& grid = Instantiate("Gallery/Sprites", _root)->At("Grid");
    const AtlasPtr atlas = Atlas::Load("Image/WidgetAtlas/Common/CommonAtlas");
    // Goes through the atlas itself, so a sprite added there appears in the picture without a
    // change here.
    for (const auto& [name, sprite] : atlas->Sprites()) {
        const std::string cell = fmt::format(R"(<sprite sprite="{0}" w="110" h="100" keepAspect="true">
            <label text="{0}" size="22" y="-68" w="136" wrap="false"/></sprite>)",
                                             name);
        Template::FromXml(cell)->Instantiate(grid);
    }
    Frames(2);
    Snap("sprites");
}

}  // namespace
}  // namespace veltrune
