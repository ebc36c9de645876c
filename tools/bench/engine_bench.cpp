#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/anim/particle_system.h"
#include "engine/draw/capture.h"
#include "engine/draw/gl_device.h"
#include "engine/draw/scene_painter.h"
#include "engine/scene/template.h"
#include "engine/tween/tween.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

constexpr int kWarmUpFrames = 60;
constexpr int kFillLayers = 5;
constexpr float kLongerThanAnyRun = 1e6f;

/// 2,000 objects in 100 cells. When it is busy, a tween moves each cell and 500 particles fly.
class Crowd {
public:
    explicit Crowd(bool isBusy) {
        if (isBusy) {
            for (const Ref<Object>& cell : _root->At("Cells").Children()) {
                Tween::LocalMoveTo(*cell, cell->LocalPosition() + Vec3(40, 0, 0), {.time = kLongerThanAnyRun});
            }
        } else {
            _root->At("Sparks").Destroy();
        }
        _runtime.Step(kWarmUpFrames);
    }

    void Step() { _runtime.Step(); }

    void Describe(benchmark::State& state) const {
        const Ref<ParticleSystem> sparks = _root->GetComponentInChildren<ParticleSystem>();
        state.counters["objects"] = _root->Subtree().size();
        state.counters["tweens"] = Tween::ActiveCount();
        state.counters["particles"] = sparks ? sparks->ParticleCount() : 0;
    }

private:
    Runtime _runtime{{.packageFolders = PackageFolders()}};
    Ref<Object> _root = Instantiate("Crowd");
};

DrawList BareFill() {
    const TexturePtr picture = Texture::FromImage("Fill", Image::Blank(kScreenshotSize.width, kScreenshotSize.height));
    DrawList list;
    list.Reset(kScreenshotSize, Color::Black());
    list.Begin(Mat4(1), {});
    for (int i = 0; i < kFillLayers; ++i) list.AddRect(picture, {-1, -1, 2, 2}, {0, 0, 1, 1}, Color::White());
    return list;
}

template <class Work>
double SecondsToDraw(Work work) {
    const auto start = std::chrono::steady_clock::now();
    GlDevice::Instance().Draw(work());
    GlDevice::Instance().Finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void StepFrame(benchmark::State& state, bool isBusy) {
    Crowd crowd(isBusy);
    for (auto _ : state) crowd.Step();
    crowd.Describe(state);
}

void ListQuads(benchmark::State& state) {
    const Crowd crowd(true);
    ScenePainter painter;
    for (auto _ : state) painter.PaintScreen(kScreenshotSize);
    const DrawList& list = painter.PaintScreen(kScreenshotSize);
    state.counters["quads"] = list.Vertices().size() / 4;
    state.counters["batches"] = list.Batches().size();
}

/// Frames and bare fills take turns, so that other load on the machine weighs on both alike.
void DrawFrame(benchmark::State& state) {
    Crowd crowd(true);
    ScenePainter painter;
    const DrawList bareFill = BareFill();
    const OffscreenTarget target(kScreenshotSize);
    const auto fill = [&]() -> const DrawList& { return bareFill; };
    const auto frame = [&]() -> const DrawList& {
        crowd.Step();
        return painter.PaintScreen(kScreenshotSize);
    };
    SecondsToDraw(fill);
    SecondsToDraw(frame);

    double fillSeconds = 0;
    double frameSeconds = 0;
    for (auto _ : state) {
        fillSeconds += SecondsToDraw(fill);
        const double seconds = SecondsToDraw(frame);
        frameSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["fill_ms"] = 1000 * fillSeconds / state.iterations();
    state.counters["frame/fill"] = frameSeconds / fillSeconds;
}

BENCHMARK_CAPTURE(StepFrame, busy, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StepFrame, idle, false)->Unit(benchmark::kMicrosecond);
BENCHMARK(ListQuads)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

}  // namespace
}  // namespace veltrune
