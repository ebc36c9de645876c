/*
 * Steps a small engine scene by hand and checks that models, particles, cutins and bullets report
 * their events, end on time and clean up after themselves. The fixture registers its own particle
 * and cutin templates and a camera, and destroys the singletons after each test. Callbacks write
 * into local variables, which the tests compare after a set number of steps. A Ref turns false
 * once its object is destroyed, so waiting for that shows that an effect has really gone.
 */
#include <gmock/gmock.h>

#include "engine/scene/template.h"
#include "fx/cutin/anim2d_manager.h"
#include "fx/cutin/screen_cutins.h"
#include "fx/model/fbx_controller_base.h"
#include "fx/model/state_hook_base.h"
#include "fx/particle/homing.h"
#include "fx/particle/particle_manager.h"
#include "fx/particle/time_up_particle.h"
#include "support/engine_fixture.h"

namespace veltrune {
namespace {

using testing::ElementsAre;

enum class DollState { kIdle, kWave };
enum class DollEvent { kAura, kWaveEnd };

class Doll : public FBXControllerBase<DollState, DollEvent> {
public:
    std::string GetStateName(DollState state) const override { return NameInTable(kStates, state); }
    std::string GetEventName(DollEvent event) const override { return NameInTable(kEvents, event); }

private:
    // These follow the order of the enums and are spelled like the states and events in the
    // animator markup, which is how the two are matched.
    static constexpr std::string_view kStates[] = {"Idle", "Wave"};
    static constexpr std::string_view kEvents[] = {"Aura", "WaveEnd"};
};

class DollHook : public StateHookBase<Doll> {
public:
    std::vector<DollState> entered;

protected:
    void OnEnter(DollState state) override { entered.push_back(state); }
};

class EffectComponentsTest : public EngineFixture {
protected:
    EffectComponentsTest() {
        // The xml delimiter is needed because the text holds a parenthesis followed by a quote,
        // which would end a plain raw string. Blast names Summon twice, at .2 and .3, so that a
        // second report would be noticed.
        Template::AddSource("Prefabs/Particle/Test/All.xml", R"xml(
            <templates>
              <particle name="Blast" y="1" events=".2:Summon .3:Summon .3:CameraShakeEvent()"><fx-hit/></particle>
              <particle name="Aura" loop="true"><fx-aura/></particle>
            </templates>)xml");
        // The character reference is a line break: the first line of the text makes a particle,
        // the second calls the Tick callback.
        Template::AddSource("Anim2D/Test/Prefab/Test.xml", R"(
            <cutin labels="Loop:0 LoopEnd:5">
              <picture name="Gem" sprite="glow" blend="add"><line at="2" text="Particle_ Test/Aura&#10;Tick"/></picture>
            </cutin>)");
    }
    ~EffectComponentsTest() override { Singletons::DestroyAll(); }

    Object& camera = Build(R"(<camera tag="MainCamera" y="60" rotation="90 0 0" fov="90"/>)");
    ParticleManager& particles = ParticleManager::Instance();
};

TEST_F(EffectComponentsTest, AModelReportsEveryMotionAndItsRowsRunOut) {
    Object& model = Build(R"(
        <object x="3"><object name="Controller">
          <animator><state name="Idle"/><state name="Wave" time="1" next="Idle" events=".1:Aura end:WaveEnd"/></animator>
          <AnimatorStateController><spawn event="Aura" template="Particle/Test/Aura" stop="WaveEnd"/></AnimatorStateController>
        </object></object>)");
    Doll& doll = *model.AddComponent<Doll>();
    const DollHook& hook = *model.At("Controller").AddComponent<DollHook>();
    int ends = 0;
    Ref<Object> aura;
    // Replays only after the first end. The replay takes precedence over the state's next="Idle",
    // so no Idle is entered between the two waves.
    doll.AddEventCallback(DollEvent::kWaveEnd, [&] {
        if (++ends == 1) doll.Play(DollState::kWave);
    });
    doll.AddStateControllerCallback(DollEvent::kAura, [&](Ref<Object> spawned) { aura = spawned; });

    doll.Play(DollState::kWave);
    StepSeconds(0.5f);
    EXPECT_EQ(aura->Position(), Vec3(3, 0, 0));
    // Playing the state that is already running neither restarts it nor enters it again. The first
    // wave still ends at 1.0 s and the replayed one at 2.0 s, both within the 2.1 s stepped; a
    // restart at 0.5 s would leave only one end by then.
    doll.Play(DollState::kWave);
    StepSeconds(1.6f);
    EXPECT_EQ(ends, 2);
    EXPECT_THAT(hook.entered, ElementsAre(DollState::kWave, DollState::kWave, DollState::kIdle));
    // The aura loops, so it goes only because its spawn row stops it at WaveEnd.
    EXPECT_TRUE(StepUntil([&] { return !aura; }));
}

TEST_F(EffectComponentsTest, AParticleReportsAnEventOnceShakesTheCameraAndEnds) {
    EXPECT_FALSE(particles.CreateTemplate("Test/Missing"));
    const Ref<ParticleBase> blast = particles.CreateTemplate("Test/Blast", Vec3(1, 2, 3));
    // The template's own y of 1 is added to the position asked for: 2 + 1 = 3.
    EXPECT_EQ(blast->GetPosition(), Vec3(1, 3, 3));
    std::string heard;
    blast->AddEventCallback("Summon", [&] { heard += "replaced "; });
    // A second callback for the same event takes the place of the first.
    blast->AddEventCallback("Summon", [&] { heard += "summon "; });
    blast->SetPlayEndCallback([&] { heard += "end"; });

    EXPECT_TRUE(StepUntil([&] { return camera.Position().x != 0; }));
    StepSeconds(2);
    EXPECT_EQ(heard, "summon end");
    EXPECT_FALSE(blast);
    // The shake must leave no offset behind.
    EXPECT_EQ(camera.Position(), Vec3(0, 60, 0));
}

TEST_F(EffectComponentsTest, ALoopingCutinMakesItsParticleOnceAndDestroysItselfAfterAFiniteRange) {
    const Ref<Anim2DBase> cutin = Anim2DManager::Instance().CreateTemplate("Test/Prefab/Test");
    int ticks = 0;
    bool hasEnded = false;
    cutin->SetUserDataCallback("Tick", [&] { ++ticks; });
    cutin->SetPlayEndCallback([&] { hasEnded = true; });
    cutin->SetAutoDestroy(true);
    cutin->Play();
    Step(15);
    // The loop is five frames long, so 15 steps pass the text at frame 2 three times, yet its
    // particle is made only once.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(cutin->GetObject().At("Test/Gem").ChildCount(), 1);
    EXPECT_FALSE(hasEnded);

    // Unlike the endless Play above, this one finishes, and only then does auto-destroy act.
    cutin->Play(1);
    Step(6);
    EXPECT_TRUE(hasEnded);
    EXPECT_FALSE(cutin);
}

TEST_F(EffectComponentsTest, ACutinKeepsItsBlendsWhenItsOwnerTurnsGrey) {
    Doll& owner = *Object::Create("Card")->AddComponent<Doll>();
    const Ref<Anim2DBase> cutin = Anim2DManager::Instance().CreateTemplate("Test/Prefab/Test", owner.GetObject());
    const Material& gem = cutin->GetObject().At<Renderer>("Test/Gem").GetMaterial();
    for (const bool isGrey : {true, false}) {
        owner.SetGrayScale(isGrey);
        // Compares addresses, so ForCutin has to return the same shared shader for the same blend
        // and greyness.
        EXPECT_EQ(&gem.GetShader(), &Shader::ForCutin(Blend::kAdd, isGrey));
    }
}

TEST_F(EffectComponentsTest, TheCurtainFadesInTwentyFrames) {
    const Ref<Anim2DLoading> curtain = Anim2DManager::Instance().CreateTemplate<Anim2DLoading>();
    bool isClosed = false;
    curtain->FadeIn([&] { isClosed = true; });
    Step(10);
    // Half of twenty frames; the tolerance allows for about one frame, which is 0.05.
    EXPECT_NEAR(curtain->Root()->GetOpacity(), 0.5f, 0.06f);
    Step(11);
    EXPECT_TRUE(isClosed);
}

TEST_F(EffectComponentsTest, AHomingBulletArcsToItsDestination) {
    Homing& bullet = *Build("<object><Homing/></object>").GetComponent<Homing>();
    bool hasArrived = false;
    bullet.Prepare({0, 0, 20}, 0.4f, [&] { hasArrived = true; });
    // Time before the bullet is enabled does not count towards its flight: it is halfway along z,
    // and 5 to the side, six steps after enabling.
    Step(5);
    bullet.SetEnabled(true);
    Step(6);
    EXPECT_NEAR(glm::distance(bullet.GetPosition(), Vec3(5, 0, 10)), 0, 0.01f);
    EXPECT_TRUE(StepUntil([&] { return hasArrived; }, 8));
    EXPECT_NEAR(glm::distance(bullet.GetPosition(), Vec3(0, 0, 20)), 0, 0.01f);
}

TEST_F(EffectComponentsTest, TheTimeWarningFillsTheViewUntilItIsEnded) {
    const Ref<TimeUpParticle> warning = TimeUpParticle::Create();
    // The camera looks down from 60 with a 90 degree view, which is 2 * d * tan 45 = 2d high at
    // distance d, so 118 fills the view at distance 59.
    EXPECT_NEAR(warning->GetObject().At("TimeUpEff/Frame").LocalScale().y, 118, 0.01f);
    warning->PlayFromSimulate(0.5f);
    warning->SpeedUp();
    // The warning outlasts any countdown here and goes only when told to.
    StepSeconds(20);
    warning->DestroyParticle();
    EXPECT_TRUE(StepUntil([&] { return !warning; }, 60));
}

TEST_F(EffectComponentsTest, EveryParticleAndCutinPlaysToItsEnd) {
    for (const std::string& name : ParticleManager::GetParticleList()) {
        const Ref<ParticleBase> particle = particles.CreateTemplate(name);
        ASSERT_TRUE(particle) << name;
        // A looping particle would never end by itself.
        particle->SetLoop(false);
        EXPECT_TRUE(StepUntil([&] { return !particle; })) << name;
    }
    constexpr std::string_view kFolder = "Anim2D/";
    for (const std::string& path : Template::Paths()) {
        if (!path.starts_with(kFolder) || path.find("/Prefab/") == path.npos) continue;
        // CreateTemplate takes the name without the leading folder, as in "Test/Prefab/Test".
        const Ref<Anim2DBase> cutin = Anim2DManager::Instance().CreateTemplate(path.substr(kFolder.size()));
        ASSERT_TRUE(cutin) << path;
        cutin->SetAutoDestroy(true);
        cutin->Play(1);
        EXPECT_TRUE(StepUntil([&] { return !cutin; }, 5000)) << path;
    }
}

}  // namespace
}  // namespace veltrune
