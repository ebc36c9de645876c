/*
 * Draws small stages with the real device and compares single pixels, batches or whole pictures. A
 * stage is built from XML and stepped once; a painter then turns the scene into a list of batches,
 * which the device draws into a screenshot, an offscreen target or a window. The later tests
 * redraw only what changed, with backgrounds kept from earlier frames, and compare the result bit
 * by bit with a drawing made afresh. Others measure the memory that a window gives back, or check
 * the geometry and scaling helpers alone.
 */
#include <GLES3/gl3.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <malloc.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string_view>

#include "engine/draw/capture.h"
#include "engine/draw/gl_device.h"
#include "engine/draw/quad_renderer.h"
#include "engine/draw/scene_painter.h"
#include "engine/draw/screen_effect.h"
#include "engine/draw/shown_picture.h"
#include "engine/draw/text_mesh.h"
#include "engine/platform/window.h"
#include "engine/scene/camera.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"
#include "support/sanitizers.h"

namespace veltrune {
namespace {

// Three to four, the shape of the screen. A camera of size 60 sees 120 units from bottom to top,
// hence one pixel for each unit.
constexpr PixelSize kShotSize{90, 120};
// Written as HexAt writes: lower case, without alpha.
constexpr const char* kRed = "ff0000";
constexpr const char* kGreen = "00ff00";
constexpr const char* kBlue = "0000ff";
constexpr const char* kBlack = "000000";

// Leaves out alpha, so a clear pixel may read as black. Where that matters, tests look at the
// fourth channel themselves.
std::string HexAt(const Image& image, int x, int y) {
    const std::uint8_t* pixel = image.At(x, y);
    return fmt::format("{:02x}{:02x}{:02x}", pixel[0], pixel[1], pixel[2]);
}

/// Red, green on top; blue, clear below; in blocks, so that filtering leaves their middles pure.
TexturePtr FourColours() {
    constexpr std::uint8_t kColours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {}};
    Image image = Image::Blank(8, 8);
    // The row's half picks the pair and the column's half the colour in it. For i = 37, row 4 and
    // column 5, that is 1 * 2 + 1 = 3, the clear one.
    for (int i = 0; i < 64; ++i) std::copy_n(kColours[i / 32 * 2 + i % 8 / 4], 4, image.At(i % 8, i / 8));
    return Texture::FromPng("FourColours", image.EncodePng());
}

/// The drawing driver that a window loads keeps what it allocated in globals of its own until the process ends.
/// Unloaded as the window closes, those blocks would be reported as leaks of ours by the leak checker: so each driver
/// loaded is kept loaded.
void KeepLoadedDriversLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view path = info->dlpi_name ? info->dlpi_name : "";
            // RTLD_NOLOAD only finds a library that is already loaded, and RTLD_NODELETE marks it
            // to stay. The handle needs no closing, since the library is meant to outlive it.
            if (path.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero lets the walk go on to the next library.
            return 0;
        },
        nullptr);
}

class MaskedArea : public Drawable {
public:
    void Inherit(DrawState& state) const override {
        // Masks the quads below its object with a square of 40 units around the object's origin.
        // Only the upper half and the lower left of the mask let anything through.
        state.MaskWith(GetObject().WorldMatrix(), {-20, -20, 40, 40}, _mask);
    }

private:
    TexturePtr _mask = FourColours();
};

/// A flat camera on which one unit is one pixel of the screenshot, with the origin in the middle.
class DrawingTest : public EngineFixture {
protected:
    Object& Stage(const std::string& content, const char* camera = R"(size="60" z="-100")") {
        // The former stage goes first, so that tests can call this in a loop and see only the
        // latest content. References taken from an earlier stage are dead from here on.
        if (_stage) _stage->Destroy();
        _stage = Build(fmt::format(R"(<object name="Stage"><camera name="Camera" {}/>{}</object>)", camera, content));
        Step();
        return *_stage;
    }

    // Takes the place from the middle with y upwards, while image rows run downwards: (0, 0) is
    // pixel (45, 59). Each call draws the scene once more, which counts as a frame for effects
    // that remember the last one.
    static std::string ColourAt(int x, int y) {
        return HexAt(TakeScreenshot(kShotSize), kShotSize.width / 2 + x, kShotSize.height / 2 - 1 - y);
    }

    Ref<Object> _stage;
};

TEST_F(DrawingTest, OrdersByCameraLayerOrderQueueDistanceAndTree) {
    // In each pair the front quad wins by one rule while the back quad has the advantage in the
    // next weaker one. The back quad also comes later in the tree, so it would win if the rule
    // under test did nothing.
    const std::pair<const char*, const char*> frontAndBack[] = {
        {R"(layer="UI")", R"(sortingLayer="SystemUILayer")"},
        {R"(sortingLayer="MainUILayer")", R"(sortingOrder="9")"},
        {R"(sortingOrder="1")", R"(queue="4000")"},
        {R"(shader="Quorvant/Battle/ForeFrontUnlitTexture")", R"(z="-5")"},
        {R"(z="-1")", ""},
    };
    for (const auto& [front, back] : frontAndBack) {
        // The second camera draws only the UI layer, after the first. That is what lifts the front
        // quad of the first pair above any sorting layer.
        Stage(fmt::format(R"(<camera name="Over" size="60" z="-100" layers="UI" depth="1"/>
                             <quad name="Front" size="20" color="#ff0000" {}/>
                             <quad name="Back" size="20" color="#0000ff" {}/>)",
                          front, back));
        EXPECT_EQ(ColourAt(0, 0), kRed) << front;
    }
    // With all else equal, the later one in the tree lies on top.
    Stage(R"(<quad name="Early" size="20" color="#ff0000"/><quad name="Late" size="20" color="#0000ff"/>)");
    EXPECT_EQ(ColourAt(0, 0), kBlue);
}

// The gem comes first in the tree, has the lower queue and, once tilted, lies farther away, yet it
// must stay on the face. The sorting group has to stack by the card's own layers and not by the
// eye's distance.
TEST_F(DrawingTest, ACardStaysStackedWhenTiltedAndShowsItsBackWhenTurned) {
    Object& card = Stage(R"(
        <object name="Card">
          <SortingGroup/>
          <quad name="Gem" size="10" position="0 0.1 20" rotation="90 0 0" color="#ff0000"/>
          <quad name="Face" size="60" rotation="90 0 0" color="#00ff00" queue="4000"/>
          <quad name="Back" size="60" rotation="-90 0 180" color="#0000ff"/>
        </object>)",
                         R"(fov="62" y="100" rotation="90 0 0")")
                       .At("Card");
    // The gem is now farther from the camera than the middle of the face that it lies on.
    card.SetLocalEulerAngles({30, 0, 0});
    // At 30 degrees the gem lies 20 * cos 30, about 17 units, up the screen and 10 units deeper.
    // Seen from 100 units that is 17.4 * 100 / 110, close to 16.
    EXPECT_EQ(ColourAt(0, 16), kRed);
    EXPECT_EQ(ColourAt(0, 0), kGreen);
    card.SetLocalEulerAngles({0, 0, 180});
    EXPECT_EQ(ColourAt(0, 20), kBlue);
}

TEST_F(DrawingTest, ShadersBlendAndGrey) {
    // The ground is 128 in each channel and the top quad 102 in red alone. Add gives 230 (e6), Sub
    // 26 (1a), Mul 128 * 102 / 255 = 51 (33). Grey takes about 0.3 of the red, 31 (1f), and Dim
    // takes half of it.
    const std::pair<const char*, const char*> cases[] = {
        {"Cutin/Mix", "660000"}, {"Cutin/Add", "e68080"},          {"Cutin/Sub", "1a8080"},
        {"Cutin/Mul", "330000"}, {"Quorvant/Grayscale", "1f1f1f"}, {"Quorvant/Scenario/Dim", "330000"},
    };
    for (const auto& [shader, colour] : cases) {
        Stage(fmt::format(R"(<quad name="Ground" size="20" color="#808080"/>
                             <quad name="Top" size="20" color="#660000" shader="{}"/>)",
                          shader));
        EXPECT_EQ(ColourAt(0, 0), colour) << shader;
    }
}

TEST_F(DrawingTest, OnlyWhatIsOpaqueThroughoutHidesWhatIsUnder) {
    Object& stage = Stage(R"(<quad name="Ground" size="90" color="#00ff00"/>
                             <quad name="Picture" size="40" x="-20"/><quad name="Veil" size="20" x="20" y="20"/>)");
    // The quad's colour is opaque, but its picture has a clear corner. What may be hidden under a
    // quad therefore depends on the picture too.
    stage.At<Renderer>("Picture").GetMaterial().mainTexture = FourColours();
    EXPECT_EQ(ColourAt(-30, 10), kRed);
    EXPECT_EQ(ColourAt(-10, -10), kGreen) << "the picture's clear corner";
    EXPECT_EQ(ColourAt(20, 20), "ffffff");
    // The quad's own colour stays opaque white, and the tint alone makes it translucent. Half of
    // red over half of green gives 128 and 127.
    stage.At<Renderer>("Veil").GetMaterial().tintColor = Color{1, 0, 0, 0.5f};
    EXPECT_EQ(ColourAt(20, 20), "807f00") << "a translucent tint";
}

TEST_F(DrawingTest, DecorationsShowOnlyOnTheCardWithTheirStencil) {
    Object& stage = Stage(R"(
        <quad name="Own" size="20" x="-20" color="#0000ff" shader="Quorvant/SpecialCard/Background"/>
        <quad name="Other" size="20" x="20" color="#0000ff" shader="Quorvant/SpecialCard/Background"/>
        <quad name="Art" size="90" color="#ff0000" shader="Quorvant/SpecialCard/Cutin/Mix"/>)");
    // The art covers everything but may show only where a background with the same number was
    // drawn. The bare ground between the two cards stays black, and the card with number 1 stays
    // blue.
    stage.At<Renderer>("Own").GetMaterial().stencil = stage.At<Renderer>("Art").GetMaterial().stencil = 255;
    stage.At<Renderer>("Other").GetMaterial().stencil = 1;
    EXPECT_EQ(ColourAt(-20, 0), kRed);
    EXPECT_EQ(ColourAt(0, 0), kBlack);
    EXPECT_EQ(ColourAt(20, 0), kBlue);
}

TEST_F(DrawingTest, TexturesStandUprightScrollAndMask) {
    Object& stage = Stage(R"(<quad name="Picture" size="80"/>)");
    Material& material = stage.At<Renderer>("Picture").GetMaterial();
    material.mainTexture = FourColours();
    EXPECT_EQ(ColourAt(-20, 20), kRed);
    EXPECT_EQ(ColourAt(-20, -20), kBlue);
    // The picture repeats, so an offset of 3.5 acts as 0.5: the right half of the quad now shows
    // the left colours.
    material.mainTextureOffset = {3.5f, 0};
    EXPECT_EQ(ColourAt(20, 20), kRed);

    // Plain white again, so that the readings below show the mask alone. It reads white under the
    // mask's green block, since only the mask's alpha counts and not its colour.
    material = Material();
    stage.AddComponent<MaskedArea>();
    EXPECT_EQ(ColourAt(10, 10), "ffffff");
    EXPECT_EQ(ColourAt(10, -10), kBlack);
    EXPECT_EQ(ColourAt(25, 10), kBlack);
}

TEST_F(DrawingTest, APictureDrawnSmallerLooksTheSameWhetherTheDeviceOrTheDecodingMadeItsSmallerSizes) {
    // The generator's sequence is fixed by the standard, so each run sees the same noise. Noise in
    // all channels makes any difference in filtering or rounding visible.
    std::mt19937 noise(11);
    // Odd sides, which halve to odd sides again.
    Image pixels = Image::Blank(301, 203);
    for (std::uint8_t& channel : pixels.pixels) channel = static_cast<std::uint8_t>(noise());
    Object& stage = Stage(R"(<quad name="Picture" size="40"/>)");
    Material& material = stage.At<Renderer>("Picture").GetMaterial();
    // Drawn whole first, then at a quarter: the device makes its smaller sizes from the whole.
    material.mainTexture = Texture::FromImage("Whole first", pixels);
    // The order of the two drawings matters: this large one makes the device take the whole
    // picture before the small one asks for less.
    stage.At("Picture").SetLocalScale({4, 4, 1});
    TakeScreenshot(kShotSize);
    stage.At("Picture").SetLocalScale({1, 1, 1});
    const Image byDevice = TakeScreenshot(kShotSize);
    // New and drawn only at a quarter: its sizes are made as it is decoded.
    material.mainTexture = Texture::FromImage("Smaller at once", pixels);
    const Image byDecoding = TakeScreenshot(kShotSize);
    // Compared bit by bit, so the two ways must round alike too.
    EXPECT_TRUE(byDevice.pixels == byDecoding.pixels);
}

TEST_F(DrawingTest, BatchesByTextureAndSkipsWhatCannotBeSeen) {
    // One quad lies outside the view, which ends at x = 45, and one has an alpha of zero. Neither
    // may reach the list.
    Stage(R"(<quad name="Mixed" size="9"/><quad name="Added" size="9" shader="Particles/Additive"/>
             <quad name="Aside" size="9" x="99"/><quad name="Clear" size="9" color="#ffffff00"/>
             <text3d name="One" text="一二" fontSize="20" effect="outline"/><text3d name="Two" text="三" fontSize="12"/>)");
    ScenePainter painter;
    const std::vector<DrawList::Batch>& batches = painter.PaintScreen(kShotSize).Batches();
    ASSERT_EQ(batches.size(), 2u);
    // Both plain quads, though one adds and the other mixes: the blend does not split a batch.
    EXPECT_EQ(batches[0].quadCount, 2);
    // All three characters share one texture. The two outlined ones take two quads each and the
    // plain one takes one: 2 * 2 + 1 = 5.
    EXPECT_EQ(batches[1].quadCount, 5);
}

TEST_F(DrawingTest, AQuadJoinsAnEarlierBatchUnlessSomethingBetweenOverlapsIt) {
    // In drawing order: pictures at the left and in the middle, plain blue at the left and the right, and a picture
    // over the blue at the right, which must stay on top.
    Object& stage =
        Stage(R"(<quad name="Left" size="9" x="-30"/><quad name="LeftBlue" size="9" x="-30" color="#0000ff"/>
        <quad name="Middle" size="9"/><quad name="RightBlue" size="9" x="30" color="#0000ff"/>
        <quad name="Right" size="9" x="30"/>)");
    const TexturePtr picture = FourColours();
    // One shared picture, as batches are split by texture. Drawn strictly in order, the five quads
    // would need five batches.
    for (const char* name : {"Left", "Middle", "Right"}) stage.At<Renderer>(name).GetMaterial().mainTexture = picture;
    ScenePainter painter;
    const std::vector<DrawList::Batch>& batches = painter.PaintScreen(kShotSize).Batches();
    ASSERT_EQ(batches.size(), 3u);
    // The middle picture may go before the blue at the left, which it does not touch. The right
    // picture may not go before the blue beneath it, so it opens a third batch.
    EXPECT_EQ(batches[0].quadCount, 2);
    EXPECT_EQ(batches[1].quadCount, 2);
    EXPECT_EQ(batches[2].quadCount, 1);
    // Each point lies up and right of a quad's middle, where the picture is green. Blue here means
    // that the left blue still covers its picture.
    EXPECT_EQ(ColourAt(-28, 2), kBlue);
    EXPECT_EQ(ColourAt(2, 2), kGreen);
    EXPECT_EQ(ColourAt(32, 2), kGreen);
}

TEST_F(DrawingTest, ACaptureKeepsItsMomentAndIsDrawnOnlyWhenNeeded) {
    Object& stage = Stage(R"(<quad name="Page" size="10" position="-40 -55" color="#ff0000"/>)");
    auto& page = stage.At<QuadRenderer>("Page");
    // Counts how often the page's pixels are asked for, which tells when the capture is really
    // drawn.
    int decodings = 0;
    page.SetTexture(std::make_shared<Texture>("Counted", PixelSize{1, 1}, [&] {
        ++decodings;
        return Texture::White()->Pixels();
    }));
    // A unit is 1440 / 90 = 16 screen pixels here, so the page covers 160 by 160 at the screen's
    // lower left corner. The captured square starts 160 below the screen, which puts the page in
    // its upper left quarter.
    const TexturePtr capture = CaptureCamera(stage.At<Camera>("Camera"), {0, -160}, {320, 320});
    // As a window at half the screen's size would show it.
    const TexturePtr half = CaptureCamera(stage.At<Camera>("Camera"), {0, -160}, {320, 320}, 0.5f);
    // Colour, texture and place all change before the capture is drawn. It must still show the
    // page as it was when captured, although the page now shows the capture itself.
    page.SetColor(Color::White());
    page.SetTexture(capture);
    page.GetObject().SetLocalPosition({0, 0, 0});
    Step();
    // Neither capturing nor stepping has drawn anything; the screenshot below is the first to need
    // the picture.
    EXPECT_EQ(decodings, 0);

    EXPECT_EQ(ColourAt(-3, 2), kRed);
    const Image decoded = *Image::DecodePng(capture->Pixels().EncodePng());
    // The page ends after 160 pixels, so 159 is its last column and row, and the next ones are
    // clear.
    EXPECT_EQ(HexAt(decoded, 159, 159), kRed);
    EXPECT_EQ(decoded.At(160, 159)[3], 0);
    EXPECT_EQ(decoded.At(159, 160)[3], 0);
    const Image halved = half->Pixels();
    // Half of 320 on each side, with the page's edge now at 80.
    ASSERT_EQ((PixelSize{halved.width, halved.height}), (PixelSize{160, 160}));
    EXPECT_EQ(HexAt(halved, 79, 79), kRed);
    EXPECT_EQ(halved.At(80, 79)[3], 0);
    EXPECT_EQ(halved.At(79, 80)[3], 0);
}

TEST_F(DrawingTest, MotionBlurLeavesATrailUntilItIsReset) {
    Object& stage = Stage(R"(<quad name="Mover" size="10" color="#ff0000"/>)");
    const Ref<ScreenEffect> effect = stage.At("Camera").AddComponent<ScreenEffect>();
    effect->SetProfile(
        std::make_shared<ScreenEffectProfile>(ScreenEffectProfile{.shutterAngle = 288, .sampleCount = 2}));
    // This reading also draws the frame that the effect keeps for the next one.
    EXPECT_EQ(ColourAt(0, 0), kRed);
    stage.At("Mover").SetLocalPosition({30, 0, 0});
    // 102 of 255: the frame before still counts for two fifths where the mover has left.
    EXPECT_EQ(ColourAt(0, 0), "660000");
    // Without a reset the trail would go on fading over the following frames.
    effect->ResetTemporalEffects();
    EXPECT_EQ(ColourAt(0, 0), kBlack);
}

TEST_F(DrawingTest, TheWindowsPictureStandsUprightMaskedAndTrailedAsAScreenshotDoes) {
    // Its rows may lie otherwise than a screenshot's, the way the window's own do.
    WindowCanvas canvas;
    // Draws as a window does, but reads the picture back while the canvas is still bound, before
    // it is shown. The temporary painter lives to the end of its statement, so its list is valid
    // while it is drawn.
    const auto show = [&] {
        canvas.Bind(kShotSize);
        GlDevice::Instance().Draw(ScenePainter().PaintScreen(kShotSize));
        Image picture = GlDevice::Read(kShotSize);
        canvas.Show();
        return picture;
    };
    const auto colourAt = [](const Image& picture, int x, int y) {
        return HexAt(picture, kShotSize.width / 2 + x, kShotSize.height / 2 - 1 - y);
    };
    Object& stage = Stage(R"(<quad name="Picture" size="80"/>)");
    Material& material = stage.At<Renderer>("Picture").GetMaterial();
    material.mainTexture = FourColours();
    Image picture = show();
    EXPECT_EQ(colourAt(picture, -20, 20), kRed);
    EXPECT_EQ(colourAt(picture, -20, -20), kBlue);
    material = Material();
    stage.AddComponent<MaskedArea>();
    picture = show();
    EXPECT_EQ(colourAt(picture, 10, 10), "ffffff");
    EXPECT_EQ(colourAt(picture, 10, -10), kBlack);

    // The mover stands above the middle, so a trail kept upside down would show at -20 instead.
    Object& blurred = Stage(R"(<quad name="Mover" size="10" y="20" color="#ff0000"/>)");
    const Ref<ScreenEffect> effect = blurred.At("Camera").AddComponent<ScreenEffect>();
    effect->SetProfile(
        std::make_shared<ScreenEffectProfile>(ScreenEffectProfile{.shutterAngle = 288, .sampleCount = 2}));
    show();
    blurred.At("Mover").SetLocalPosition({30, 20, 0});
    picture = show();
    EXPECT_EQ(colourAt(picture, 0, 20), "660000") << "the trail lies where the mover was";
    EXPECT_EQ(colourAt(picture, 0, -20), kBlack);
    // The new frame counts for three fifths: 153 of 255.
    EXPECT_EQ(colourAt(picture, 30, 20), "990000") << "and the mover over what was black";
}

TEST_F(DrawingTest, AWindowHoldsNoPictureOfAFrameItHasShown) {
    // The offscreen driver needs no display.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window("Veltrune", kShotSize);
    // Called only now, as the window has to have loaded its driver for it to be found.
    KeepLoadedDriversLoaded();
    Object& stage = Stage(R"(<quad name="Picture" size="80"/>)");
    Material& material = stage.At<Renderer>("Picture").GetMaterial();
    material.mainTexture = FourColours();
    // A weak reference, so that the test itself does not keep the picture alive.
    const std::weak_ptr<const Texture> picture = material.mainTexture;
    window.Present();
    // Drops the scene's own reference. If the picture is still alive after this, the window's list
    // or cache holds it.
    material = Material();
    EXPECT_TRUE(picture.expired()) << "a scene changed now would find it held, and keep it cached through the next";
}

/// Leaves freed the most of some 60 MiB of small blocks, a few still held among them so that the allocator cannot give
/// the room back of itself, as a screen's texts and objects leave it.
std::vector<std::unique_ptr<char[]>> FreedAmongHeld(std::size_t count, std::size_t size) {
    std::vector<std::unique_ptr<char[]>> blocks(count);
    for (auto& block : blocks) {
        block = std::make_unique<char[]>(size);
        // Written to, since memory that is only reserved does not count as resident.
        std::memset(block.get(), 1, size);
    }
    for (std::size_t index = 0; index < count; ++index) {
        // Keeps one block in 64, roughly one in each 64,000 bytes, so that the held ones are
        // spread over the whole range.
        if (index % 64 != 63) blocks[index].reset();
    }
    // The caller has to keep the result: once it is dropped, the held blocks are freed as well and
    // the allocator could give the room back unasked.
    return blocks;
}

std::size_t ResidentBytes() {
    // The first number is the whole address space and the second the resident part, both in pages.
    // If the file cannot be read, the result is 0.
    std::ifstream statm("/proc/self/statm");
    std::size_t size = 0;
    std::size_t pages = 0;
    statm >> size >> pages;
    return pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST_F(DrawingTest, AWindowHandsBackWhatAScreenLeftHeldOnceItsPicturesHaveGone) {
    if (kIsAddressChecked || kIsThreadChecked)
        GTEST_SKIP() << "the sanitizer's allocator keeps freed blocks aside and hands nothing back when asked";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window("Veltrune", kShotSize);
    Object& stage = Stage(R"(<quad name="Picture" size="80"/>)");
    // Shows a picture, takes it away, notes that the screen was left and then presents a few
    // frames, because the memory is handed back only as frames go by.
    const auto leave = [&] {
        stage.At<Renderer>("Picture").GetMaterial().mainTexture = FourColours();
        window.Present();
        stage.At<Renderer>("Picture").GetMaterial() = Material();
        Scenes::NoteScreenLeft();
        for (int frame = 0; frame < 5; ++frame) window.Present();
    };
    // Whatever was due before.
    leave();
    constexpr std::size_t kCount = 60 * 1024;
    constexpr std::size_t kSize = 1000;
    // Must stay alive until after the last measurement.
    const auto held = FreedAmongHeld(kCount, kSize);
    // Taken when the blocks are free but still resident, so that the drop below is the window's
    // doing.
    const std::size_t before = ResidentBytes();
    leave();
    // Of about 61 million bytes at least half must go. The rest is allowance for the held blocks
    // and for whatever else the process takes meanwhile.
    EXPECT_LT(ResidentBytes(), before - kCount * kSize / 2) << "a player may never leave the next screen to rest";
}

/// What the allocator holds for the process: the drawing driver keeps its pictures there too.
std::size_t BytesInUse() {
    // Large blocks are mapped on their own and missing from the first count, so both are added. A
    // picture of 16 MiB may be in either.
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

TEST_F(DrawingTest, AWindowHandsBackAPictureOfAScreenLeftThatItsLastFramesDrew) {
    if (kIsAddressChecked || kIsThreadChecked)
        GTEST_SKIP() << "the sanitizer's allocator keeps its own account of what is held";
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    constexpr int kSide = 2048;
    // A few pixels, and the game's own size: only at the latter did a clear of a part of the window keep a picture.
    for (const PixelSize size : {kShotSize, PixelSize{720, 960}}) {
        Window window("Veltrune", size);
        KeepLoadedDriversLoaded();
        // Measured after the window is made, so that its own buffers do not count as the
        // picture's.
        const std::size_t before = BytesInUse();
        Object& stage = Stage(R"(<quad name="Picture" size="80"/>)");
        Object& picture = stage.At("Picture");
        stage.At<Renderer>("Picture").GetMaterial().mainTexture =
            std::make_shared<Texture>("Large", PixelSize{kSide, kSide}, [] { return Image::Blank(kSide, kSide); });
        // Shown whole at first, then shrinking, as a card that flies off does: the device makes its smaller sizes.
        for (const float scale : {40.0f, 20.0f, 1.0f, 0.5f, 0.25f}) {
            // The quad goes from 3200 pixels across down to 20, which calls for smaller and
            // smaller sizes of the picture.
            picture.SetLocalScale({scale, scale, 1});
            Step();
            window.Present();
        }
        const std::size_t shown = BytesInUse();
        // 2048 * 2048 * 4 bytes are 16 MiB. Had the picture not been held in full here, the check
        // for its going would prove nothing.
        ASSERT_GT(shown, before + kSide * kSide * 4) << "the picture at full size";
        stage.At<Renderer>("Picture").GetMaterial() = Material();
        Scenes::NoteScreenLeft();
        // The picture may go only after some frames, as the last frames drawn can still refer to
        // it.
        for (int frame = 0; frame < 10; ++frame) {
            Step();
            window.Present();
        }
        // Half the picture's size is the margin for other allocations made along the way.
        EXPECT_LT(BytesInUse(), shown - kSide * kSide * 4 / 2)
            << "the screen left, its picture goes, in a window of " << size.width << " x " << size.height;
    }
}

TEST_F(DrawingTest, TheBenchPagesDrawWithoutError) {
    for (const char* name : {"Showcase", "Crowd"}) {
        const Ref<Object> page = Instantiate(name);
        ASSERT_TRUE(page) << name;
        Step(10);
        EXPECT_NE(ColourAt(0, 0), kBlack) << name;
        // Removed so that the next page is judged alone and not over this one.
        page->Destroy();
    }
}

TEST_F(DrawingTest, AWindowDrawsAgainOnlyWhereThePictureChangedAndTheResultIsTheSame) {
    // Translucent quads of one batch that overlap, so that a wrong area or order would show.
    Object& stage = Stage(R"(<quad name="Ground" size="90" color="#203040"/>
        <quad name="Still" size="20" x="-25" y="30" color="#00ff0080"/>
        <quad name="Mover" size="10" x="-30" y="-30" color="#ff000080"/>
        <quad name="Spark" size="4" x="25" y="35" color="#ffff00c0" active="false"/>
        <quad name="Over" size="30" x="20" y="-30" color="#0000ff80"/>)");
    const std::vector<PixelRect> whole = {{0, 0, kShotSize.width, kShotSize.height}};
    // A picture of its own gives the spark a batch of its own.
    stage.At<Renderer>("Spark").GetMaterial().mainTexture = FourColours();
    const OffscreenTarget target(kShotSize);
    ScenePainter painter;
    ShownPicture shown;
    // Compares the new list with the last one remembered, draws the areas that differ and returns
    // them.
    const auto show = [&] {
        const DrawList& list = painter.PaintScreen(kShotSize);
        std::vector<PixelRect> areas = shown.ChangedAreas(list);
        // As the window does: no area is nothing to draw, and the whole target is drawn as such.
        if (areas.empty()) return areas;
        GlDevice::Instance().Draw(list, 0, 0, areas == whole ? std::vector<PixelRect>{} : areas);
        // Remembered only after drawing, so that the next comparison is against what the target
        // really holds.
        shown.Remember(list);
        return areas;
    };
    const auto isAsDrawnAfresh = [] { return GlDevice::Read(kShotSize).pixels == TakeScreenshot(kShotSize).pixels; };
    // Areas that overlap are counted twice, so this may overstate what was drawn but never
    // understates it.
    const auto coveredShare = [](const std::vector<PixelRect>& areas) {
        float covered = 0;
        for (const PixelRect& area : areas) covered += static_cast<float>(area.width * area.height);
        return covered / static_cast<float>(kShotSize.width * kShotSize.height);
    };

    EXPECT_EQ(show(), whole) << "nothing is kept yet";
    EXPECT_TRUE(show().empty()) << "a still screen";

    // Both the old and the new place have to be drawn. The new one lies wholly under the
    // translucent quad "Over", which must be drawn again there, and in the right order.
    stage.At("Mover").SetLocalPosition({15, -25, 0});
    std::vector<PixelRect> areas = show();
    EXPECT_FALSE(areas.empty());
    EXPECT_LT(coveredShare(areas), 0.25f);
    EXPECT_TRUE(isAsDrawnAfresh()) << "moved under another";

    stage.At("Spark").SetActive(true);
    areas = show();
    EXPECT_FALSE(areas.empty());
    EXPECT_LT(coveredShare(areas), 0.05f);
    EXPECT_TRUE(isAsDrawnAfresh()) << "a batch came";
    // Nothing is left in the list to mark the spot, so the area has to come from the list before.
    stage.At("Spark").SetActive(false);
    EXPECT_LT(coveredShare(show()), 0.05f);
    EXPECT_TRUE(isAsDrawnAfresh()) << "a batch went";

    // The quad keeps its place and size, but its own picture cuts the batch that it shared in two.
    // The quads after it move to another batch and must not count as changed for that.
    stage.At<Renderer>("Still").GetMaterial().mainTexture = FourColours();
    areas = show();
    EXPECT_FALSE(areas.empty());
    EXPECT_LT(coveredShare(areas), 0.1f);
    EXPECT_TRUE(isAsDrawnAfresh()) << "a picture split the batch";

    // Pixels painted anew under the same texture, as a page of glyphs gains a character.
    const auto page = std::make_shared<Image>(Image::Blank(8, 8));
    const auto paint = [&](const std::array<std::uint8_t, 4>& colour) {
        for (int i = 0; i < 64; ++i) std::ranges::copy(colour, page->At(i % 8, i / 8));
    };
    paint({255, 0, 0, 255});
    // Hands out a copy of the page as it is when asked, so painting the page later changes nothing
    // until the pixels are asked for again.
    const auto repainted = std::make_shared<Texture>("Repainted", PixelSize{8, 8}, [page] { return *page; });
    stage.At<Renderer>("Spark").GetMaterial().mainTexture = repainted;
    stage.At("Spark").SetActive(true);
    show();
    paint({0, 255, 0, 255});
    // Quads and texture are the same as before, so only this mark tells that the pixels differ.
    repainted->MarkChanged();
    areas = show();
    EXPECT_FALSE(areas.empty());
    EXPECT_LT(coveredShare(areas), 0.05f);
    EXPECT_TRUE(isAsDrawnAfresh()) << "a picture painted anew in place";

    // After this the target's content is taken as unknown, and the next picture has to be drawn
    // whole.
    shown.Forget();
    EXPECT_EQ(show(), whole) << "forgotten";
    EXPECT_TRUE(isAsDrawnAfresh());
}

TEST_F(DrawingTest, CharactersNewToThePageOfGlyphsAreDrawnAloneAndTheResultIsTheSame) {
    // Characters that nothing else here draws, so that they join the page of the text already shown.
    Object& stage = Stage(R"(<quad name="Ground" size="90" color="#203040"/>
        <text3d name="Shown" text="甲乙" fontSize="16" y="30" effect="outline"/>
        <text3d name="Added" text="" fontSize="16" y="-30" effect="outline"/>)");
    const OffscreenTarget target(kShotSize);
    ScenePainter painter;
    ShownPicture shown;
    const auto show = [&] {
        const DrawList& list = painter.PaintScreen(kShotSize);
        std::vector<PixelRect> areas = shown.ChangedAreas(list);
        if (areas.empty()) return areas;
        const bool isWhole = areas.size() == 1 && areas.front() == PixelRect{0, 0, kShotSize.width, kShotSize.height};
        GlDevice::Instance().Draw(list, 0, 0, isWhole ? std::vector<PixelRect>{} : areas);
        shown.Remember(list);
        return areas;
    };
    show();
    TexturePtr glyphs;
    // Painted once more only to find the glyph page by its name in the list.
    for (const DrawList::Batch& batch : painter.PaintScreen(kShotSize).Batches()) {
        if (batch.texture->Name() == "Glyphs") glyphs = batch.texture;
    }
    ASSERT_TRUE(glyphs);
    // The revision rises when characters are painted into the page. The check below uses it to
    // make sure that the new ones did not go to another page.
    const std::uint32_t revision = glyphs->Revision();

    stage.At<TextMesh>("Added").SetText("鬯鬲");
    // Rows count from the bottom: the added text lies around row 30 and the shown one around row
    // 90. If a new revision alone made all text on the page count as changed, an area would reach
    // above row 70.
    const std::vector<PixelRect> areas = show();
    ASSERT_GT(glyphs->Revision(), revision) << "the characters joined the page";
    ASSERT_FALSE(areas.empty());
    // The shown text lies above the middle, the added one below it.
    for (const PixelRect& area : areas) EXPECT_LE(area.y + area.height, kShotSize.height / 2 + 10);
    EXPECT_EQ(GlDevice::Read(kShotSize).pixels, TakeScreenshot(kShotSize).pixels);
}

TEST_F(DrawingTest, AWindowCopiesTheStillBatchesUnderWhatMovesAndTheResultIsTheSame) {
    // Translucent layers of pictures of their own, so that each is a batch and a layer drawn twice would show.
    Object& stage = Stage(R"(<quad name="Ground" size="90" color="#203040"/>
        <quad name="Still" size="40" x="-10" y="10" color="#00ff0080"/>
        <quad name="Mover" size="10" x="-20" y="0" color="#ff000080"/>
        <quad name="Over" size="20" x="20" y="-30" color="#0000ff80"/>)");
    for (const char* name : {"Still", "Mover", "Over"}) {
        stage.At<Renderer>(name).GetMaterial().mainTexture = std::make_shared<Texture>(name, PixelSize{4, 4}, [] {
            Image white = Image::Blank(4, 4);
            // White with full alpha leaves the quads' own colours as they are.
            std::ranges::fill(white.pixels, 255);
            return white;
        });
    }
    // Off the target's corner, as a letterboxed window draws.
    constexpr int kX = 7;
    constexpr int kY = 3;
    constexpr PixelSize kTargetSize{kShotSize.width + kX, kShotSize.height + kY};
    const OffscreenTarget target(kTargetSize);
    ScenePainter painter;
    ShownPicture shown;
    Underlay underlay;
    const auto show = [&] {
        const DrawList& list = painter.PaintScreen(kShotSize);
        // Becomes the number of batches, from the bottom of the list, that are the same as in the
        // last frame.
        std::size_t unchanged = 0;
        std::vector<PixelRect> areas = shown.ChangedAreas(list, &unchanged);
        if (areas.empty()) return unchanged;
        if (areas.size() == 1 && areas.front() == PixelRect{0, 0, kShotSize.width, kShotSize.height}) {
            areas.clear();
            // A whole drawing makes the kept background worthless, so it is dropped and has to be
            // earned again.
            underlay.Drop();
        } else {
            // Comes before the drawing, which may copy from the background or fill it, and gets
            // the target's offset, since the copy is made in the target's own pixels.
            underlay.Follow(list, unchanged, kX, kY);
        }
        GlDevice::Instance().Draw(list, kX, kY, areas, &underlay);
        shown.Remember(list);
        return unchanged;
    };
    // Drawn whole at the same place: the rasteriser may round a pixel of a quad apart at another.
    const auto isAsDrawnAfresh = [&] {
        // Read takes the target that is bound, so the drawn picture has to be read before the
        // second target is made.
        const Image drawn = GlDevice::Read(kTargetSize);
        const OffscreenTarget fresh(kTargetSize);
        GlDevice::Instance().Draw(ScenePainter().PaintScreen(kShotSize), kX, kY);
        return drawn.pixels == GlDevice::Read(kTargetSize).pixels;
    };
    const auto move = [&](float x) {
        stage.At("Mover").SetLocalPosition({x, 0, 0});
        return show();
    };

    show();
    // The list runs ground, still layer, mover, over. The first batch that differs is the third,
    // which leaves two.
    EXPECT_EQ(move(-18), 2U) << "the ground and the still layer lie under the mover";
    // The background is kept only after the same batches have held still for this many frames. The
    // picture must be right on each frame on the way there, including the one that fills it.
    for (int frame = 0; frame < Underlay::kSteadyFrames; ++frame) {
        move(static_cast<float>(-16 + frame));
        ASSERT_TRUE(isAsDrawnAfresh()) << "frame " << frame;
    }
    EXPECT_EQ(underlay.BatchCount(), 2U) << "kept once the motion stayed above them";
    // At 25 the mover has left the still layer, which ends at x = 10, and lies over the bare
    // ground. Jumps like these uncover places that only the kept background can fill.
    for (float x : {-5.f, 25.f, 0.f}) {
        move(x);
        EXPECT_TRUE(isAsDrawnAfresh()) << "copied under the mover at " << x;
    }

    stage.At("Still").SetLocalPosition({-12, 10, 0});
    // Only the ground is still the same, fewer batches than the background holds, so it has to go
    // at once.
    EXPECT_EQ(show(), 1U);
    EXPECT_EQ(underlay.BatchCount(), 0U) << "a batch it holds moved";
    EXPECT_TRUE(isAsDrawnAfresh());
    for (int frame = 0; frame < 2 * Underlay::kSteadyFrames; ++frame) move(static_cast<float>(frame));
    EXPECT_EQ(underlay.BatchCount(), 2U);
    EXPECT_TRUE(isAsDrawnAfresh()) << "kept again";
}

TEST_F(DrawingTest, AWindowKeepsADeeperBackgroundUnderTheWidestMotionAndNeverDrawsOverItWhereSomethingBelowChanged) {
    // A small pulse low in the list keeps the shallow background thin; a wide glow high above moves the most.
    Object& stage = Stage(R"(<quad name="Ground" size="90" color="#203040"/>
        <quad name="Pulse" size="8" x="30" y="40" color="#ffff0080"/>
        <quad name="Unit" size="30" x="-10" y="-10" color="#00ff0080"/>
        <quad name="Other" size="12" x="-25" y="30" color="#ff00ff80"/>
        <quad name="Glow" size="40" x="-10" y="-10" color="#ff000080"/>)");
    for (const char* name : {"Pulse", "Unit", "Other", "Glow"}) {
        stage.At<Renderer>(name).GetMaterial().mainTexture = std::make_shared<Texture>(name, PixelSize{4, 4}, [] {
            Image white = Image::Blank(4, 4);
            std::ranges::fill(white.pixels, 255);
            return white;
        });
    }
    constexpr int kX = 5;
    constexpr int kY = 2;
    constexpr PixelSize kTargetSize{kShotSize.width + kX, kShotSize.height + kY};
    const OffscreenTarget target(kTargetSize);
    ScenePainter painter;
    ShownPicture shown;
    Underlay underlay;
    DeepUnderlay deepUnderlay;
    // Counts the areas drawn over the deeper background. Tests set it to 0 before the step that
    // they look at.
    int deepAreas = 0;
    const auto show = [&] {
        const DrawList& list = painter.PaintScreen(kShotSize);
        std::size_t unchanged = 0;
        // Tells the comparison how many batches the deeper background holds, so that it can say
        // for each area whether only batches above them changed there.
        DeepChanges deep{.depth = deepUnderlay.BatchCount()};
        std::vector<PixelRect> areas = shown.ChangedAreas(list, &unchanged, &deep);
        if (areas.empty()) return;
        std::vector<bool> isDeep;
        if (areas.size() == 1 && areas.front() == PixelRect{0, 0, kShotSize.width, kShotSize.height}) {
            areas.clear();
            underlay.Drop();
            deepUnderlay.Drop();
        } else {
            underlay.Follow(list, unchanged, kX, kY);
            // Follows after the shallow one, because it is told how many batches that one holds.
            deepUnderlay.Follow(list, deep, areas, underlay.BatchCount(), kX, kY);
            for (std::size_t i = 0; i < areas.size(); ++i) {
                // Both must be true: nothing below changed in this area, and the background holds
                // valid pixels for all of it. One entry for each area, in the same order.
                isDeep.push_back(deep.isAbove[i] && deepUnderlay.Holds(areas[i]));
                deepAreas += isDeep.back() ? 1 : 0;
            }
        }
        GlDevice::Instance().Draw(list, kX, kY, areas, &underlay, &deepUnderlay.Kept(), isDeep);
        shown.Remember(list);
    };
    const auto isAsDrawnAfresh = [&] {
        const Image drawn = GlDevice::Read(kTargetSize);
        const OffscreenTarget fresh(kTargetSize);
        GlDevice::Instance().Draw(ScenePainter().PaintScreen(kShotSize), kX, kY);
        return drawn.pixels == GlDevice::Read(kTargetSize).pixels;
    };
    // Moves the pulse in steps of two and the glow in steps of three, so that both change from
    // each frame of a loop to the next.
    const auto step = [&](int frame) {
        stage.At("Pulse").SetLocalPosition({30.f + static_cast<float>(frame % 2), 40, 0});
        stage.At("Glow").SetLocalPosition({-10.f + static_cast<float>(frame % 3), -10, 0});
        show();
    };

    show();
    for (int frame = 0; frame < 2 * Underlay::kSteadyFrames; ++frame) {
        step(frame);
        ASSERT_TRUE(isAsDrawnAfresh()) << "frame " << frame;
    }
    EXPECT_EQ(underlay.BatchCount(), 0U) << "only the ground lies under the pulse, too little to keep";
    // The pulse is among the four although it moves all the time. It lies apart from the glow, so
    // it does not spoil the part of the background that the glow needs.
    EXPECT_EQ(deepUnderlay.BatchCount(), 4U) << "all but the glow";
    deepAreas = 0;
    step(1);
    EXPECT_GT(deepAreas, 0) << "the glow's area is drawn over the deeper background";
    EXPECT_TRUE(isAsDrawnAfresh());

    // The unit under the glow moves: what the deeper background holds there is stale from now on.
    stage.At("Unit").SetLocalPosition({-9, -10, 0});
    step(2);
    EXPECT_TRUE(isAsDrawnAfresh());
    for (int frame = 3; frame < Underlay::kSteadyFrames; ++frame) {
        deepAreas = 0;
        step(frame);
        EXPECT_TRUE(isAsDrawnAfresh()) << "frame " << frame;
        // The picture could be right by luck, so the test also asks that no area was drawn over
        // the stale background until it can have been filled again.
        EXPECT_EQ(deepAreas, 0) << "frame " << frame;
    }
    // Something below it that changes apart from the glow leaves the glow's area as it was.
    for (int frame = 0; frame < 3 * Underlay::kSteadyFrames; ++frame) step(frame);
    ASSERT_EQ(deepUnderlay.BatchCount(), 4U) << "kept again";
    // This quad ends at y = 24 and the glow begins below 10, so they share no pixel. The change is
    // below the glow in the list but not in its area.
    stage.At("Other").SetLocalPosition({-24, 30, 0});
    deepAreas = 0;
    step(1);
    EXPECT_GT(deepAreas, 0);
    EXPECT_TRUE(isAsDrawnAfresh());
}

TEST(PixelsOfQuadTest, BoundsWhatAQuadMayTouchEvenWhenItReachesFarBeyondTheTarget) {
    constexpr PixelSize kTarget{90, 120};
    const auto quad = [](Vec2 low, Vec2 high, float w) {
        // Multiplied by w, so that the division by w gives back the place that was asked for,
        // whatever w is.
        const auto corner = [w](float x, float y) { return DrawList::Vertex{{x * w, y * w, 0, w}, {0, 0}, {}}; };
        return std::array{corner(low.x, low.y), corner(high.x, low.y), corner(high.x, high.y), corner(low.x, high.y)};
    };
    struct Case {
        const char* what;
        std::array<DrawList::Vertex, 4> corners;
        // Empty when the quad cannot be drawn at all, unlike a rectangle without width, which is a
        // quad beside the target.
        std::optional<PixelRect> pixels;
    };
    // The corner case: 0 to 0.5 is 45 to 67.5 pixels across and 60 to 90 up. Rounded outwards with
    // one pixel more on each side, that is 44 to 69 and 59 to 91, or 25 by 32. Places like 4e9
    // have to be clamped before they become integers, as they fit in none.
    const Case cases[] = {
        {"the left half", quad({-1, -1}, {0, 1}, 1), PixelRect{0, 0, 46, 120}},
        {"a corner, with a pixel for filtering", quad({0, 0}, {0.5f, 0.5f}, 2), PixelRect{44, 59, 25, 32}},
        {"a card at the eye that covers everything", quad({-1e9f, -1e9f}, {1e9f, 1e9f}, 1e-9f),
         PixelRect{0, 0, 90, 120}},
        {"only its right edge far beyond", quad({0, -1}, {4e9f, 1}, 1), PixelRect{44, 0, 46, 120}},
        {"far beyond on the right alone", quad({3e9f, -1}, {4e9f, 1}, 1), PixelRect{90, 0, 0, 120}},
        {"behind the eye", quad({-1, -1}, {1, 1}, -1), std::nullopt},
    };
    for (const Case& test : cases) EXPECT_EQ(PixelsOfQuad(test.corners.data(), kTarget), test.pixels) << test.what;
}

/// The rasteriser's own smaller sizes of a picture, read back from the level `depth`: the device makes them with the
/// same filter, one size at a time.
Image DeviceLevel(const Image& whole, int depth) {
    // The calls below need a current context, and the test that uses this has neither fixture nor
    // window.
    GlDevice::Instance();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, whole.width, whole.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 whole.pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // OpenGL ES cannot read a texture back directly, so the level is attached to a framebuffer and
    // read from there.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, depth);
    // Sides are halved and rounded down, but never below 1: 5 by 1 gives 2 by 1, then 1 by 1.
    Image level = Image::Blank(std::max(1, whole.width >> depth), std::max(1, whole.height >> depth));
    glReadPixels(0, 0, level.width, level.height, GL_RGBA, GL_UNSIGNED_BYTE, level.pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    return level;
}

TEST(HalvedTest, MakesTheSmallerSizesAsTheDeviceDoesEvenFromOddSides) {
    std::mt19937 noise(7);
    // Even sides, odd sides, a single row and a single column, which can be halved in one
    // direction only.
    for (const PixelSize size : {PixelSize{64, 32}, PixelSize{301, 203}, PixelSize{5, 1}, PixelSize{1, 7}}) {
        Image whole = Image::Blank(size.width, size.height);
        for (std::uint8_t& channel : whole.pixels) channel = static_cast<std::uint8_t>(noise());
        Image level = whole;
        for (int depth = 1; level.width > 1 || level.height > 1; ++depth) {
            // Halves its own last result, so an error in one level would carry on into all that
            // follow.
            level = level.Halved();
            const Image device = DeviceLevel(whole, depth);
            ASSERT_EQ((PixelSize{level.width, level.height}), (PixelSize{device.width, device.height}));
            EXPECT_TRUE(level.pixels == device.pixels) << size.width << " x " << size.height << " at level " << depth;
        }
    }
}

TEST(LetterboxTest, CentresTheScreenInAnyWindow) {
    EXPECT_EQ(Letterbox({720, 960}), (PixelRect{0, 0, 720, 960}));
    // The height limits: 400 * 3 / 4 = 300 wide, with (1000 - 300) / 2 = 350 left on each side.
    EXPECT_EQ(Letterbox({1000, 400}), (PixelRect{350, 0, 300, 400}));
    // Here the width limits: 300 * 4 / 3 = 400 high, with 300 above and below.
    EXPECT_EQ(Letterbox({300, 1000}), (PixelRect{0, 300, 300, 400}));
}

}  // namespace
}  // namespace veltrune
