/*
 * Checks the life of scene objects: when hooks run, when destroyed objects and their handles
 * disappear, and how lookup, transforms and cloning behave. HookProbe writes each hook to a list
 * outside the scene, so the record outlives the probes. Destruction takes effect within a step, so
 * tests call Destroy, look at the state in between, then step and look again. The random
 * generator's sequence is checked at the end without a scene.
 */
#include <gmock/gmock.h>

#include "engine/core/behaviour.h"
#include "engine/core/random.h"
#include "engine/core/rotation.h"
#include "engine/scene/collider.h"
#include "engine/scene/template_registry.h"
#include "support/engine_fixture.h"
#include "support/matchers.h"

namespace veltrune {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> events;

class HookProbe : public Behaviour {
public:
    std::string mark;
    std::function<void(std::string_view)> onHook;

private:
    void Read(const TemplateNode& node) override { node.Read("mark", mark); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

    void Note(std::string_view hook) {
        // Recorded before the callback, so a hook that throws or destroys its own object still
        // appears in the list.
        events.push_back(GetObject().Name() + " " + std::string(hook));
        Call(onHook, hook);
    }
};
VELTRUNE_COMPONENT(HookProbe);

class ObjectTest : public EngineFixture {
protected:
    ObjectTest() { events.clear(); }
    // Hands over the list and empties it, so each check sees just the hooks that ran since the one
    // before.
    static std::vector<std::string> Events() { return std::exchange(events, {}); }
};

TEST_F(ObjectTest, RunsHooksInOrder) {
    Object& a =
        Build(R"(<object name="A" view="HookProbe"><object name="B" view="HookProbe" active="false"/></object>)");
    // Children are created before their parent. B is inactive, so it is created but neither
    // enabled nor started.
    EXPECT_THAT(Events(), ElementsAre("B create", "A create", "A enable"));
    Step();
    EXPECT_THAT(Events(), ElementsAre("A start", "A update"));

    a.At("B").SetActive(true);
    Step();
    // B's start comes before A's update: a frame starts what is new before it updates anything.
    EXPECT_THAT(Events(), ElementsAre("B enable", "B start", "A update", "B update"));

    a.GetComponent<HookProbe>()->SetEnabled(false);
    Step();
    a.GetComponent<HookProbe>()->SetEnabled(true);
    Step();
    // Enabling again does not run start a second time.
    EXPECT_THAT(Events(), ElementsAre("A disable", "B update", "A enable", "A update", "B update"));

    a.Destroy();
    EXPECT_THAT(Events(), IsEmpty());
    Step();
    // Destruction goes from parent to child, the reverse of creation, and the doomed objects get
    // no further update.
    EXPECT_THAT(Events(), ElementsAre("A disable", "A destroy", "B disable", "B destroy"));
}

TEST_F(ObjectTest, DoomedObjectsVanishAtOnceAndTheirHandlesAtTheEndOfTheFrame) {
    Object& list =
        Build(R"(<object name="List"><object name="Cell" view="HookProbe"><object name="Kept"/></object></object>)");
    const Ref<Object> old = list.Find("Cell/");
    const Ref<HookProbe> probe = old->GetComponent<HookProbe>();
    const Ref<Object> kept = old->Find("Kept");
    const Action bound = probe->Bind([] { ADD_FAILURE(); });

    list.DestroyChildren();
    // Has the name of the doomed cell, which must already be missing from the children although
    // its own Parent() still answers.
    const Ref<Object> fresh = Object::Create("Cell", list);
    EXPECT_THAT(list.Children(), ElementsAre(fresh));
    EXPECT_EQ(old->Parent(), &list);
    // Moved out of the doomed cell before the frame ends, so it is not destroyed with it.
    kept->SetParent(fresh);

    Step();
    // New objects may take over the freed storage. The old handles must stay dead rather than
    // point to the newcomer.
    Object::Create("Reuses the slot")->AddComponent<HookProbe>();
    EXPECT_FALSE(old);
    EXPECT_THROW(probe->GetObject(), DeadRefError);
    EXPECT_FALSE(kept->IsDoomed());
    // An action bound to a dead component does nothing when called; its body would fail the test.
    bound();
}

TEST_F(ObjectTest, SurvivesDestructionAndFailureInsideHooks) {
    const Ref<Object> first = Build(R"(<object name="First" view="HookProbe"/>)");
    const Ref<Object> second = Build(R"(<object name="Second" view="HookProbe"/>)");
    // The handles are captured by value, as the callback runs in later frames. It removes the
    // component it is running in, so that removal has to wait until the hook has returned.
    first->GetComponent<HookProbe>()->onHook = [=](std::string_view hook) {
        if (hook == "update") {
            first->RemoveComponents<HookProbe>();
            first->Destroy();
            throw std::runtime_error("broken");
        }
        // Dooms another object while destruction is already under way; the same step must still
        // finish it off.
        if (hook == "destroy") second->Destroy();
    };
    Step();
    ExpectErrors("HookProbe::OnUpdate on \"First\" failed: broken");
    EXPECT_THAT(Events(), testing::IsSupersetOf({"Second update", "Second destroy"}));
    EXPECT_FALSE(first || second);
}

TEST_F(ObjectTest, FindsByPathNameAndTag) {
    Object& root = Build(R"(<object name="Root">
        <object name="Twin"/>
        <object name="Twin" tag="Card"><object name="Hidden" active="false" tag="Card"/></object>
      </object>)");
    // The first Twin has no Hidden, so the search must go on to the second.
    const Ref<Object> hidden = root.Find("Twin/Hidden");
    ASSERT_TRUE(hidden);
    EXPECT_EQ(Object::FindInScene("Twin/Hidden"), hidden);
    // The same inactive object is found by its path but not by its bare name.
    EXPECT_FALSE(Object::FindInScene("Hidden"));
    EXPECT_THAT(Object::FindAllWithTag("Card"), ElementsAre(root.Child(1)));
    EXPECT_THROW(root.At("Twin/Nothing"), std::out_of_range);
    // Hidden lies below root, so this would close a circle of parents.
    EXPECT_THROW(root.SetParent(hidden), std::logic_error);
}

TEST_F(ObjectTest, TransformsAreLeftHandedAndFollowTheirParents) {
    Object& parent = Build(R"(<object x="10" rotation="0 90 0" scale="2"><object name="Child" z="1"/></object>)");
    Object& child = parent.At("Child");
    EXPECT_THAT(child.Forward(), IsNear({1, 0, 0}));
    // The child's z of 1 is doubled by the scale and turned from +z to +x: 10 + 2 = 12.
    EXPECT_THAT(child.Position(), IsNear({12, 0, 0}));

    parent.SetLocalEulerAngles({90, 0, 0});
    // A quarter turn about x takes +z to -y, so the same two units now point down.
    EXPECT_THAT(child.Position(), IsNear({10, -2, 0}));
    child.SetPosition({0, 0, 4});
    // With true the world transform is kept, so the parent's scale and rotation move into the
    // child's local values.
    child.SetParent(nullptr, true);
    EXPECT_THAT(child.LocalPosition(), IsNear({0, 0, 4}));
    EXPECT_THAT(child.LocalScale(), IsNear({2, 2, 2}));
    EXPECT_THAT(child.EulerAngles(), IsNear({90, 0, 0}));

    child.LookAt({-3, 0, 4});
    EXPECT_THAT(child.EulerAngles(), IsNear({0, 270, 0}));
    // Fixes the order of the turns as z, x, y: the x axis goes to y, then to z, then back to x.
    EXPECT_THAT(Rotation::FromEuler({90, 90, 90}) * Vec3(1, 0, 0), IsNear({1, 0, 0}));
    // Angles come back from 0 to below 360, so -76 reads as 284.
    EXPECT_THAT(Rotation::ToEuler(Rotation::FromEuler({-76, -90, 40})), IsNear({284, 270, 40}));
    // Opposite directions have a zero cross product, so the axis of this half turn cannot come
    // from it.
    EXPECT_THAT(Rotation::FromTo({0, 1, 0}, {0, -1, 0}) * Vec3(0, 1, 0), IsNear({0, -1, 0}));
}

TEST_F(ObjectTest, ClonesAuthoredAndLiveState) {
    Object& source =
        Build(R"(<object name="A" view="HookProbe" mark="m"><object name="B"><collider/></object></object>)");
    source.At("B").SetLocalPosition({1, 2, 3});
    source.At<BoxCollider>("B").SetSize({4, 5, 6});

    // Clone is given an object from inside the source, yet the copy must hold just A and B, not a
    // copy of itself.
    const Ref<Object> copy = source.Clone(source.Find("B"));
    EXPECT_EQ(copy->GetComponent<HookProbe>()->mark, "m");
    EXPECT_EQ(copy->At("B").LocalPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(copy->At<BoxCollider>("B").Size(), Vec3(4, 5, 6));
    EXPECT_EQ(copy->Subtree().size(), 2u);
}

TEST(RandomTest, RepeatsFromItsStateOnEveryMachine) {
    Random random;
    // The first draws of the published xorshift128 example.
    random.SetState({123456789, 362436069, 521288629, 88675123});
    EXPECT_EQ(random.Next(), 3701687786u);
    const RandomState saved = random.State();
    EXPECT_EQ(random.Next(), 458299110u);
    random.SetState(saved);
    EXPECT_EQ(random.Range(5, 5), 5);
    // This is the third number, not the second: Range(5, 5) uses up a draw even though its result
    // is fixed.
    EXPECT_EQ(random.Next(), 2500872618u);

    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(random.Range(-2, 2));
    // The upper bound is left out.
    EXPECT_THAT(seen, ElementsAre(-2, -1, 0, 1));
}

}  // namespace
}  // namespace veltrune
