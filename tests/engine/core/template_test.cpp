/*
 * Checks how XML templates turn into object trees, and how faults in them are told. The fixture
 * registers two sources, one of shared styles and a preset, one of templates that use them. Most
 * tests build a snippet and compare its outline, its placement or its error with what is expected.
 * Template paths are found whatever their case, as "test/kindb" and "TEST/row" show.
 */
#include "engine/scene/template.h"

#include "engine/base/text.h"
#include "engine/core/guard.h"
#include "engine/scene/collider.h"
#include "engine/scene/template_registry.h"
#include "support/engine_fixture.h"
#include "support/matchers.h"

namespace veltrune {
namespace {

struct Note : Component {
    void Read(const TemplateNode& node) override {
        node.Read("text", text);
        node.Read("color", color);
    }

    std::string text;
    Color color;
};
VELTRUNE_ELEMENT("note", Note);

/// "Name:text(children)" for a whole tree.
std::string Outline(const Object& object) {
    // Depth first, children in tree order. An object without a note gives its name alone, one
    // without children no brackets.
    const Ref<Note> note = object.GetComponent<Note>();
    std::vector<std::string> children;
    for (const Ref<Object>& child : object.Children()) children.push_back(Outline(*child));
    return object.Name() + (note ? ":" + note->text : "") + (children.empty() ? "" : "(" + Join(children, " ") + ")");
}

class TemplateTest : public EngineFixture {
protected:
    TemplateTest() {
        // Each style here adds to the one before: t-louder takes text and colour from t-loud and
        // brings only x. The preset computes in its title, so a width of 50 gives "untitled/25",
        // and its slot is where the caller's children go.
        Template::AddSource("Styles/test.xml", R"(<templates>
            <style for="note" text="default"/>
            <style name="t-loud" text="loud" color="#f008" unknown="harmless"/>
            <style name="t-louder" style="t-loud" x="5"/>
            <style name="t-captioned" caption="none"><note name="Caption" text="${caption}"/></style>
            <preset name="t-frame" title="untitled" width="100">
              <object><note name="Title" text="${title}/${width / 2}"/><object name="Body"><slot/></object></object>
            </preset>
          </templates>)");
        // This file's own t-loud wins over the shared one for templates within it, hence "near"
        // and not "loud". The index i starts at 0, and ":02" pads the name: i = 0 gives N01 with
        // text 0, i = 1 gives N02 with text 10.
        Template::AddSource("Test/many.xml", R"(<templates>
            <style name="t-loud" style="t-captioned" text="near"/>
            <object name="Row"><param count="2"/>
              <collider size="3 4"/>
              <repeat count="${count}"><note name="N${i + 1:02}" text="${i * 10}" x="7"/></repeat>
            </object>
            <repeat each="A B" var="id"><note name="Kind${id}" style="t-loud" caption="${index}"/></repeat>
            <object name="Loop"><include template="Loop"/></object>
          </templates>)");
    }
};

TEST_F(TemplateTest, ExpandsStylesPresetsIncludesAndRepeats) {
    // An attribute of the element beats its style, which beats the default for the element. A
    // child named like one that the style brings is merged with it, not added. In the last case i
    // runs from 1 to 4: X is odd and not 3, so only 1, and Y only 4.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<note name="A"/>)", "A:default"},
        {R"(<note name="A" style="t-louder"/>)", "A:loud"},
        {R"(<note name="A" style="t-louder" text="own"/>)", "A:own"},
        {R"(<object name="A" style="t-captioned" caption="hi"><note name="Caption" y="1"/><note name="B"/></object>)",
         "A(Caption:hi B:default)"},
        {R"(<t-frame name="A" width="50"><note name="B"/></t-frame>)", "A(Title:untitled/25 Body(B:default))"},
        {R"(<object name="A"><include template="Test/Row"/><include template="test/kindb" name="K"/></object>)",
         "A(Row(N01:0 N02:10) K:near(Caption:1))"},
        {R"(<include template="Test/Row" name="A" count="3">
              <override path="N01" remove="true"/>
              <override path="N03" text="new"><object name="B"/></override>
            </include>)",
         "A(N02:10 N03:new(B))"},
        {R"(<object name="A"><repeat each="1..4"><object name="X" if="${i % 2}" unless="${i}=3"/><object name="Y" if="${i}=4"/></repeat></object>)",
         "A(X Y)"},
    };
    for (const auto& [xml, outline] : cases) EXPECT_EQ(Outline(Build(xml)), outline);
}

TEST_F(TemplateTest, PlacesObjectsUnderTheirParent) {
    Object& parent = Build(R"(<note style="t-louder" y="2" layer="UI2" scale="2 3" rotation="90"/>)");
    // Each digit of the short form is doubled: f becomes ff and 8 becomes 88.
    EXPECT_EQ(parent.GetComponent<Note>()->color, Color::Bytes(255, 0, 0, 0x88));
    EXPECT_EQ(parent.LocalScale(), Vec3(2, 3, 1));

    const Ref<Object> row = Instantiate("TEST/row", parent);
    EXPECT_EQ(row->Name(), "Row");
    EXPECT_EQ(row->At("N01").GetLayer(), Layer::kUI2);
    // The note's x of 7 is scaled by 2 to 14, turned by 90 degrees onto the y axis, and added to
    // the parent's (5, 2): (5, 16).
    EXPECT_THAT(row->At("N01").Position(), IsNear({5, 16, 0}));
    EXPECT_EQ(row->GetComponent<BoxCollider>()->Size(), Vec3(3, 4, 0));
}

TEST_F(TemplateTest, ReportsFaultsWithFileLineAndReason) {
    const std::pair<const char*, const char*> cases[] = {
        {R"(<note txet="a"/>)", R"(inline.xml:2: <note> has no use for the attribute "txet")"},
        {R"(<t-frame titel="a"/>)", R"(inline.xml:2: <object> has no use for the attribute "titel")"},
        {R"(<noet/>)", "inline.xml:2: <noet> is no element"},
        {R"(<note x="1o"/>)", R"(inline.xml:2: <note>: x="1o" is not a number)"},
        {R"(<note color="#12345"/>)", "is not a colour"},
        {R"(<note layer="ui"/>)", "one of: Default, UI,"},
        {R"(<note view="Nobody"/>)", R"(there is no component "Nobody")"},
        {R"(<note style="none"/>)", R"(inline.xml:2: <note>: there is no style "none")"},
        {R"(<note x="${gap * 2}"/>)", R"(there is no parameter "gap")"},
        {R"(<include template="Test/Loop"/>)", "Test/many.xml:8: <include>: a template includes itself"},
        {R"(<t-frame><override path="Body/No"/></t-frame>)", R"(there is no "Body/No")"},
        {R"(<note>)", "inline.xml:2: Start-end tags mismatch"},
    };
    for (const auto& [xml, error] : cases) {
        RunGuarded("Parsing", [&] { Template::FromXml(fmt::format("<object>\n{}</object>", xml))->Instantiate(); });
        ExpectErrors(error);
    }
    EXPECT_FALSE(Instantiate("Test/Nothing"));
    ExpectErrors("Test/Nothing");
}

TEST_F(TemplateTest, EveryPackagedTemplateExpands) {
    Restart();
    for (const std::string& path : Template::Paths()) EXPECT_TRUE(Template::Find(path)) << path;
}

}  // namespace
}  // namespace veltrune
