// Draws strips of frames of particles, cut-ins and models, for judging them without playing the game.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/anim/animator.h"
#include "engine/anim/cutin_player.h"
#include "engine/anim/particle_system.h"
#include "engine/base/log.h"
#include "engine/draw/capture.h"
#include "engine/draw/text_mesh.h"
#include "engine/scene/template.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

// Pictures in a strip. With cells 225 pixels wide the sheet is 8 * 225 = 1800 pixels across.
constexpr int kColumns = 8;
constexpr PixelSize kScreenCell{225, 300};
/// A particle's cell is the middle of the screen, this high.
constexpr int kSquare = 225;

// What the command line asks for. Zero in `every` or `zoom` means that a default is picked for
// each template by its kind; zero in `speed` leaves the template where it is, and an empty `state`
// starts no animation.
struct Options {
    std::string output;
    std::vector<std::string> paths;
    std::vector<std::string> range;
    std::string state;
    int every = 0;
    float zoom = 0;
    float speed = 0;
};

// Returns the template paths that begin with one of the prefixes, in the order of the prefixes; a
// path that matches two of them is drawn twice. An argument that ends in .xml is first registered
// as a template source, then searched for like the others.
std::vector<std::string> FindTemplates(const std::vector<std::string>& prefixes) {
    std::vector<std::string> found;
    for (std::string prefix : prefixes) {
        if (prefix.ends_with(".xml")) {
            std::ostringstream xml;
            xml << std::ifstream(prefix).rdbuf();
            // The count of paths found so far tells the files apart: the first becomes Preview0/
            // and, once that has added its one path, the next becomes Preview1/. The closing slash
            // keeps Preview1/ from also matching Preview10/.
            const std::string folder = fmt::format("Preview{}/", found.size());
            Template::AddSource(folder + "Preview.xml", xml.str());
            prefix = folder;
        }
        for (const std::string& path : Template::Paths()) {
            if (path.starts_with(prefix)) found.push_back(path);
        }
    }
    return found;
}

/// Shows the template upright in the middle of the screen, whether it is made for the board or for a screen.
Object& Stage(const std::string& path, const Options& options) {
    const Ref<Object> stage = Object::Create("Stage");
    Object& subject = *Instantiate(path, stage);
    const Ref<CutinPlayer> cutin = subject.GetComponent<CutinPlayer>();
    const Ref<EffectGroup> group = subject.GetComponent<EffectGroup>();
    // A template without an EffectGroup, such as a model, counts as made for the board.
    const bool isOnBoard = !group || group->Settings().plane == EffectSettings::Plane::kBoard;
    // An explicit zoom wins; otherwise a cut-in is shown at 1 and anything else at 2.
    const float zoom = options.zoom > 0 ? options.zoom : cutin ? 1 : 2;
    stage->SetLocalScale(Vec3(zoom * (isOnBoard ? ParticleSystem::kUIUnit : 1)));
    // Tips the board up to face the camera, so that the local z axis points up the screen.
    // AddStrip() moves a projectile along that axis.
    if (isOnBoard) stage->SetLocalEulerAngles({-90, 0, 0});

    if (cutin)
        cutin->Play(options.range.empty() ? CutinPlayer::Range()
                                          : CutinPlayer::Range{"", options.range[0], options.range[1]});
    // With a state given, each chosen template needs an Animator on itself or on a child.
    if (!options.state.empty()) subject.GetComponentInChildren<Animator>()->Play(options.state);
    return subject;
}

// Adds one band of pixels to the bottom of the sheet and fills it with kColumns pictures of the
// template, taken while the runtime steps on. A cut-in's band shows the whole screen; others are
// cropped to the middle square.
void AddStrip(Image& sheet, Runtime& runtime, TextMesh& caption, const std::string& path, const Options& options) {
    Object& subject = Stage(path, options);
    const Ref<Object> stage = subject.Parent();
    // Held as a Ref so that the loop can test, before each move, whether the object is still
    // there.
    const Ref<Object> moving = subject;
    const bool isCutin = subject.GetComponent<CutinPlayer>();
    const int every = options.every > 0 ? options.every : isCutin ? 6 : 3;
    const int height = isCutin ? kScreenCell.height : kSquare;
    const int top = sheet.height;
    sheet.height += height;
    // All rows have the same width, so growing the buffer at its end leaves the strips already
    // drawn in place.
    sheet.pixels.resize(sheet.pixels.size() + static_cast<size_t>(height * sheet.width * sheet.channels));

    for (int column = 0, frame = 0; column < kColumns; ++column) {
        // `frame` runs on across the columns, so column c is pictured after 2 + c * every steps:
        // 2, 5, 8 up to 23 when `every` is 3, and 2, 8, 14 up to 44 when it is 6.
        for (; frame < 2 + column * every; ++frame) {
            // Times the flight to cross the centre halfway along the strip. With `every` 3 the
            // offset is 3 * 8 / 2 = 12 frames, so at speed 3 the object starts at 3 * -12 / 30 =
            // -1.2 and is at 0 on frame 12.
            if (moving && options.speed != 0)
                moving->SetLocalPosition({0, 0, options.speed * (frame - every * kColumns / 2) / 30});
            runtime.Step();
        }
        // Must be set before the screenshot, which includes the caption. For a path without a
        // slash, npos + 1 is 0 and the whole path is shown.
        caption.SetText(column == 0 ? path.substr(path.rfind('/') + 1) : std::to_string(frame));
        const Image cell = TakeScreenshot(kScreenCell);
        // Leaves out the last row and the last column of each cell, which stay blank and part the
        // pictures. For a square crop (300 - 225) / 2 = 37 rows are skipped at the top; for a
        // cut-in, none.
        for (int y = 0; y < height - 1; ++y) {
            std::copy_n(cell.At(0, y + (cell.height - height) / 2), (cell.width - 1) * cell.channels,
                        sheet.At(column * cell.width, top + y));
        }
    }
    // Removes the template with its stage, or it would still be in view in the next strip.
    stage->Destroy();
}

int Run(const Options& options) {
    Runtime runtime({.packageFolders = PackageFolders()});
    const Ref<Object> studio = Template::FromXml(R"(
        <object>
          <camera z="-5000" far="10000" size="960" layers="Default UI" background="#161c3a"/>
          <text3d name="Caption" x="-690" y="630" fontSize="100" align="left" sortingLayer="SystemUILayer"/>
        </object>)")
                                   ->Instantiate();
    Image sheet = Image::Blank(kColumns * kScreenCell.width, 0);
    for (const std::string& path : FindTemplates(options.paths)) {
        AddStrip(sheet, runtime, studio->At<TextMesh>("Caption"), path, options);
    }
    // Each strip adds at least 225 rows, so a height of 0 means that no template was found.
    if (sheet.height == 0) throw std::runtime_error("no template has such a path");
    std::ofstream(options.output, std::ios::binary) << sheet.EncodePng();
    // The picture is written before this check, so it can be looked at even when errors were
    // logged.
    return Log::ErrorCount() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace veltrune

int main(int argc, char** argv) try {
    veltrune::Options options;
    CLI::App app("Draws a strip of frames for each particle, cut-in or model.");
    app.add_option("output", options.output, "The PNG to write")->required();
    app.add_option("paths", options.paths, "Beginnings of template paths, or XML files")->required();
    app.add_option("--every", options.every, "Frames between pictures");
    app.add_option("--zoom", options.zoom, "1 is the size in the game");
    // Exactly two labels, or none if the option is absent; Stage() relies on this when it reads
    // range[0] and range[1].
    app.add_option("--range", options.range, "A cut-in's first and last label")->expected(2);
    app.add_option("--state", options.state, "The state that a model plays");
    app.add_option("--speed", options.speed, "Flies a projectile up the board, in units a second");
    CLI11_PARSE(app, argc, argv);
    veltrune::Log::SetForced(true);
    return veltrune::Run(options);
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
