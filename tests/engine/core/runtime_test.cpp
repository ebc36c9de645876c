#include <atomic>
#include <thread>

#include "engine/core/behaviour.h"
#include "engine/core/real_time.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/resources/resources.h"
#include "engine/runtime/background_work.h"
#include "engine/storage/files.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace veltrune {
namespace {

struct Memo {
    std::string text;
};
VELTRUNE_RESOURCE(Memo, ".memo", [](const ResourceFile& file) { return std::make_shared<Memo>(file.bytes); });

class Witness : public Behaviour {
public:
    explicit Witness(std::string* story) : _story(*story) {}

    void OnUpdate() override { _story += "update "; }
    void OnApplicationPause(bool paused) override { _story += paused ? "pause " : "resume "; }
    void OnApplicationQuit() override { _story += "quit "; }
    void OnDestroy() override { _story += "destroy"; }

private:
    std::string& _story;
};

using RuntimeTest = EngineFixture;

TEST_F(RuntimeTest, PausesQuitsAndStartsAfresh) {
    std::string story;
    const Ref<Witness> witness = Object::Create("Witness")->AddComponent<Witness>(&story);
    witness->GetObject().SetPersistent();
    witness->Delay(0.05f, Runtime::Quit);
    Runtime::SetPaused(true);
    Step(5);
    Runtime::SetPaused(false);
    Runtime::Current()->Run();
    Restart();
    EXPECT_EQ(story, "pause resume update update quit destroy");
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_FALSE(Runtime::IsQuitting());
}

/// Stops the process for a while in one frame, as a debugger or a stopped process would, and then quits.
class Staller : public Behaviour {
public:
    void OnUpdate() override {
        if (++_frames == 2) std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (_frames == 8) Runtime::Quit();
    }

private:
    int _frames = 0;
};

TEST_F(RuntimeTest, AStallThatTheFrameClockGivesUpStillCountsAsRealTime) {
    Object::Create("Staller")->AddComponent<Staller>();
    Runtime::Current()->Run();
    // Of the half second, the frame clock keeps only the few frames that it runs unseen.
    EXPECT_LT(Time::UnscaledNow(), 0.5);
    EXPECT_GT(RealTime::Now() - Time::UnscaledNow(), 0.3);

    // Without a window, a stall is given.
    const double before = RealTime::Now();
    RealTime::GiveUp(30);
    Step();
    EXPECT_NEAR(RealTime::DeltaTime(), 30 + Time::kStep, 1e-3);
    EXPECT_NEAR(RealTime::Now() - before, 30 + Time::kStep, 1e-3);
    Step();
    EXPECT_FLOAT_EQ(RealTime::DeltaTime(), Time::kStep);
}

// In the background the real clock stood still with the frames: an online battle's think time, the waits of its link
// and the spectator's lost all the time that the game spent there.
TEST_F(RuntimeTest, TimeInTheBackgroundCountsAsRealTimeAndNotAsFrameTime) {
    Step();
    const double frameTime = Time::UnscaledNow();
    const double before = RealTime::Now();
    Runtime::SetPaused(true);
    Step(5 * Time::kFrameRate);
    Runtime::SetPaused(false);
    EXPECT_DOUBLE_EQ(Time::UnscaledNow(), frameTime);
    EXPECT_NEAR(RealTime::Now() - before, 5, 1e-3);
    // The first frame back takes it all in, as it does a stall.
    Step();
    EXPECT_NEAR(RealTime::DeltaTime(), 5 + Time::kStep, 1e-3);
    EXPECT_NEAR(RealTime::Now() - before, 5 + Time::kStep, 1e-3);
}

TEST_F(RuntimeTest, AFrameWithoutAWindowWaitsForBackgroundWork) {
    std::atomic<bool> isDone = false;
    const std::jthread worker([&isDone, work = BackgroundWork()]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        isDone = true;
        work.Finish();
    });
    Step();
    EXPECT_TRUE(isDone);
}

TEST_F(RuntimeTest, AFlickWithinOneFrameIsSeenAsPressMoveAndRelease) {
    Input::InjectPointerDown({10, 0});
    Input::InjectPointerMove({50, 0});
    Input::InjectPointerMove({90, 0});
    Input::InjectPointerUp({90, 0});
    Input::InjectBackKey();
    for (const char* expected : {"pressed held 0", "held 80", "released 0", "back 0", "0"}) {
        Step();
        EXPECT_EQ(fmt::format("{}{}{}{}{}", Input::IsPointerPressed() ? "pressed " : "",
                              Input::IsPointerHeld() ? "held " : "", Input::IsPointerReleased() ? "released " : "",
                              Input::IsBackKeyPressed() ? "back " : "", Input::PointerDelta().x),
                  expected);
    }
}

TEST_F(RuntimeTest, ResourcesComeFromBundlesThenThePackageAndNeverFromOutside) {
    const TempFolder folder;
    for (const char* file : {"package/a.memo", "package/b.memo", "secret.memo"})
        files::Write(folder.Path() / file, "packaged");
    Resources::Mount(folder.Path() / "package");
    Resources::SetBundleSource([](std::string_view path, std::string_view) {
        return path == "b" ? std::optional<std::string>("bundled") : std::nullopt;
    });

    const std::shared_ptr<Memo> held = Resources::Load<Memo>("a");
    EXPECT_EQ(held->text, "packaged");
    EXPECT_EQ(Resources::Load<Memo>("b")->text, "bundled");
    EXPECT_FALSE(Resources::Load<Memo>("../secret"));
    EXPECT_FALSE(Resources::Load<Memo>((folder.Path() / "secret").string()));

    const std::weak_ptr<Memo> unheld = Resources::Load<Memo>("b");
    Resources::UnloadUnused();
    EXPECT_TRUE(unheld.expired());
    EXPECT_EQ(Resources::Load<Memo>("a"), held);

    // Forgetting one asset reads it anew next time, leaves the holder's copy alone, and only touches that path.
    const std::shared_ptr<Memo> other = Resources::Load<Memo>("b");
    Resources::Unload("a", ".png");
    EXPECT_EQ(Resources::Load<Memo>("a"), held);
    Resources::Unload("a", ".memo");
    const std::shared_ptr<Memo> fresh = Resources::Load<Memo>("a");
    EXPECT_NE(fresh, held);
    EXPECT_EQ(held->text, "packaged");
    EXPECT_EQ(Resources::Load<Memo>("b"), other);
}

}  // namespace
}  // namespace veltrune
