/*
 * Pins down small helpers at their edges: resource paths, sizes, text, colours, word forms, a
 * table of actions and a model's grey tint. Plain return values are compared where possible; the
 * shuffle is judged by the shared random state, and the tint needs the engine fixture to build a
 * model.
 */
#include "engine/draw/quad_renderer.h"
#include "framework/framework.h"
#include "framework/string_extension.h"
#include "framework/switch_func.h"
#include "framework/word_utils.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

TEST(GameUtils, NamesTheBundleOfAResource) {
    const std::array<const char*, 3> cases[] = {
        {"Anim2D/Poster/Spring/Texture/sky", ".png", "Anim2D/Poster/Spring"},
        {"Anim2D/Turn/Texture/EnemyTurn", ".png", "Anim2D/Turn"},
        {"Image/Background/Scenario/bg01", ".png", "Image/Background/Scenario/bg01"},
        {"Image/Skin/leader01", ".blueprint", "Image/Skin"},
        {"UI/Popup/CommonPopup", ".blueprint", "UI/Popup/CommonPopup"},
        {"Image/Icon/item01", ".png", "Image/Icon"},
        {"loose", ".png", ""},
    };
    for (const auto& [path, extension, bundle] : cases)
        EXPECT_EQ(GameUtils::GetAssetBundleName(path, extension), bundle);
}

TEST(GameUtils, FormatsSizesAndWrapsByCharacters) {
    EXPECT_EQ(GameUtils::FormatSize(1023, 1, true), "1023 B");
    // 1280 / 1024 is 1.25, so a half in the last place is not rounded up.
    EXPECT_EQ(GameUtils::FormatSize(1280, 1, true), "1.2 KB");
    EXPECT_EQ(GameUtils::FormatSize(1 << 20, 1, true), "1 MB");
    // The mark #n stays in the text but takes none of the three places: え, お and 。 fill the second
    // line.
    EXPECT_EQ(GameUtils::StringAutoNewLine("あいうえ#nお。かき\nく", 3, true), "あいう\nえ#nお。\nかき\nく");
    EXPECT_THROW(GameUtils::StringToList("1::2"), FormatError);
}

TEST(GameUtils, ShuffleDrawsOnceForEachElement) {
    // Both generators start from one seed, so equal states at the end mean equally many draws. A
    // shuffle that skipped the last element would draw four times and fail.
    Random twin(7);
    Random::Shared().Seed(7);
    std::vector<int> list{1, 2, 3, 4, 5};
    GameUtils::Shuffle(list);
    for (int i = 0; i < 5; ++i) twin.Next();
    EXPECT_EQ(Random::Shared().State(), twin.State());
}

TEST(TextUtils, FiltersNames) {
    // The plain 1 stays while the keycap 1 goes whole, and 𠮷 stays although it lies outside the
    // basic plane as the emoji does.
    EXPECT_EQ(TextUtils::EscapeEmoji("a1😀1️⃣★　𠮷"), "a1★𠮷");
    EXPECT_EQ(TextUtils::RemoveBBCode("[b]x[/b]"), "bxb");
    EXPECT_TRUE(StringExtension::IsNullOrWhiteSpace(" \t　"));
    // Each short digit is doubled, so the alpha digit 8 becomes 0x88.
    EXPECT_EQ(ColorUtils::MakeColorFromColorCode("f008"), Color::Bytes(255, 0, 0, 0x88));
    EXPECT_EQ(ColorUtils::MakeColorFromColorCode("00zz00"), Color::White());
}

TEST(WordUtils, ChangesNumberAndKeepsCase) {
    using namespace QuorvantLocalizeTools::WordUtils;
    const std::pair<const char*, const char*> cases[] = {
        {"box", "boxes"},  {"CAT", "CATS"},    {"Person", "People"},     {"Foot", "Feet"},
        {"wife", "wives"}, {"sheep", "sheep"}, {"analysis", "analyses"}, {"café", "café"}};
    for (const auto& [one, many] : cases) {
        EXPECT_EQ(Pluralize(one), many);
        EXPECT_EQ(Singularize(many), one);
    }
}

TEST(SwitchFunc, AnActionMayRemoveItself) {
    SwitchFunc<int> table;
    std::string calls;
    // The capture is read after its entry is removed, so the call must keep the action alive until
    // it returns. Forty characters outgrow the usual in-object buffer, which puts the text on the
    // heap.
    table.Add(0, [&, mark = std::string(40, 'x')] {
        table.Remove(0);
        calls += mark[0];
    });
    EXPECT_THROW(table.Add(0, [] {}), std::invalid_argument);
    table.Call();
    table.Call();
    EXPECT_EQ(calls, "x");
}

TEST_F(EngineFixture, GrayScaleKeepsTheQueueAndTurnsBack) {
    Object& model = Build(R"(<object><quad name="Face"/></object>)");
    Material& material = model.At<Renderer>("Face").GetMaterial();
    const std::string shader = material.ShaderName();
    material.SetRenderQueue(4001);

    const Ref<BehaviourBase> behaviour = model.AddComponent<BehaviourBase>();
    behaviour->SetGrayScale(true, 0.1f, 0.1f, 0.1f);
    EXPECT_TRUE(material.GetShader().isGrey);
    EXPECT_EQ(material.grayScaleColor, (Color{0.1f, 0.1f, 0.1f, 1}));
    behaviour->SetGrayScale(false);
    EXPECT_EQ(material.ShaderName(), shader);
    EXPECT_EQ(material.RenderQueue(), 4001);
}

}  // namespace
}  // namespace veltrune
