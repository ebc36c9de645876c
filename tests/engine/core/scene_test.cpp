/*
 * Checks held scene loads, camera conversions and ray casts on small scenes built from inline XML.
 * A held load moves on with the frames that the test steps, but takes over only once it is allowed
 * to. The camera and collider tests read their results straight after building, with no step
 * between.
 */
#include "engine/core/behaviour.h"
#include "engine/draw/glyph_cache.h"
#include "engine/scene/camera.h"
#include "engine/scene/collider.h"
#include "engine/scene/scenes.h"
#include "engine/scene/template.h"
#include "engine/scene/template_registry.h"
#include "support/engine_fixture.h"
#include "support/matchers.h"

namespace veltrune {
namespace {

// Records the main camera as it is created. The scene below names it before its camera, so a
// reference found here shows that creation waits until the camera can be found.
struct CameraSeeker : Component {
    void OnCreate() override { found = Camera::Main(); }
    Ref<Camera> found;
};
VELTRUNE_COMPONENT(CameraSeeker);

using SceneTest = EngineFixture;

TEST_F(SceneTest, AHeldLoadReplacesAllButPersistentObjectsOnceAllowed) {
    Template::AddSource("Scenes/Next.xml",
                        R"(<scene><object name="Manager" view="CameraSeeker"/><camera tag="MainCamera"/></scene>)");
    const Ref<Object> old = Build(R"(<camera tag="MainCamera"/>)");
    const Ref<Object> lasting = Object::Create("Lasting");
    lasting->SetPersistent();
    const std::weak_ptr<const Texture> page = GlyphCache::Instance().Get(FontFace::kBold, U'札', 40, 0).texture;
    ASSERT_FALSE(page.expired()) << "a character with ink has a page";

    Scenes::Load("Missing");
    Step();
    ExpectErrors("Scenes/Missing");
    const auto cancelled = Scenes::LoadHeld("Next");
    cancelled->AllowActivation();
    // Cancelled after it was allowed: the old objects still stand after the next steps.
    cancelled->Cancel();
    Step();
    const auto load = Scenes::LoadHeld("Next");
    Step(3);
    EXPECT_EQ(load->Progress(), SceneLoad::kReady);
    EXPECT_TRUE(old);

    load->AllowActivation();
    Step();
    EXPECT_EQ(Scenes::CurrentName(), "Next");
    EXPECT_FALSE(old);
    EXPECT_TRUE(lasting);
    EXPECT_TRUE(Object::FindComponentInScene<CameraSeeker>()->found);
    EXPECT_TRUE(page.expired()) << "the characters the old scene drew go with it";
}

TEST_F(SceneTest, CameraConversionsAgreeWithItsMatrices) {
    // Both look down and see 40 units to the top edge on the plane y = 0.
    for (const char* lens : {R"(fov="90")", R"(size="40")"}) {
        // At height 40, a 90 degree lens sees 40 * tan 45 = 40 units up, just as size 40 does. The
        // scale of 9 must not count.
        const Camera& camera =
            Build(fmt::format(R"(<camera y="40" rotation="90 0 0" scale="9" {}/>)", lens)).At<Camera>("");
        // Halfway to the right and top edges: clip 0.5, so pixel 0.75 * 1440 = 1080 and 0.75 *
        // 1920 = 1440.
        const Vec3 world(15, 0, 20);
        EXPECT_THAT(camera.WorldToScreenPoint(world), IsNear({1080, 1440, 40}));
        EXPECT_THAT(camera.ScreenToWorldPoint({1080, 1440, 40}), IsNear(world));
        const Vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * Vec4(world, 1);
        EXPECT_THAT(Vec3(Vec2(clip) / clip.w, 0), IsNear({0.5f, 0.5f, 0}));
        const Ray ray = camera.ScreenPointToRay({1080, 1440});
        EXPECT_THAT(ray.At(-ray.origin.y / ray.direction.y), IsNear(world));
    }
}

TEST_F(SceneTest, RaysHitBoxesWhereTheyAreNearestFirst) {
    Object& board = Build(R"(<object>
        <object name="Floor" scale="100 0 100"><collider/></object>
        <object name="Card" x="4" y="2" rotation="90 90 0" scale="2"><collider size="1 5"/></object>
        <object name="Off" y="5"><collider size="9 1 9" enabled="false"/></object>
      </object>)");
    const auto namesAt = [](float x, float z) {
        std::string names;
        for (const RaycastHit& hit : RaycastAll({{x, 50, z}, {0, -1, 0}})) names += hit.object->Name();
        return names;
    };
    // Turned and doubled, the card covers x from -1 to 9 and z from -1 to 1.
    EXPECT_EQ(namesAt(0, 0), "CardFloor");
    EXPECT_EQ(namesAt(4, 1.5f), "Floor");
    EXPECT_EQ(namesAt(2048, 2048), "");
    EXPECT_THAT(Raycast({{0, 50, 0}, {0, -1, 0}})->point, IsNear({0, 2, 0}));
    board.At("Card").Destroy();
    EXPECT_EQ(namesAt(0, 0), "Floor");
}

}  // namespace
}  // namespace veltrune
