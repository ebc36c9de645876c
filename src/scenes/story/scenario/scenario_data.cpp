/*
 * Turns the XML text of a scenario into the ordered list of typed commands that plays it.
 * `ReadXml` parses the document, finds the first `scene` element and walks what lies below it; a
 * table maps an element's name to the reader that builds one command from its attributes or text.
 * The readers share the small conversion helpers at the top, so one bad number ends the whole read
 * with a FormatError instead of dropping a single command.
 */
#include "scenes/story/scenario/scenario_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/base/text.h"
#include "engine/base/xml.h"

namespace veltrune {
namespace {

using namespace ScenarioEffect;
using Element = const XmlElement&;

constexpr int kDefaultFontSize = 50;
/// So many characters at each end of a message belong to the script's layout.
constexpr size_t kMessagePadding = 2;
/// In the order of `EmotionKind`.
constexpr std::array<std::string_view, 12> kEmotionNames{"joy",      "anger",       "troubled",   "surprised",
                                                         "question", "inspiration", "impatience", "heart",
                                                         "moyamoya", "silence",     "waiwai",     "drop"};

int Integer(Element e, std::string_view name) { return Parse<int>(e.Attribute(name)); }
// `absent` is used only when the attribute is missing; a value that is there must still parse.
int Integer(Element e, std::string_view name, int absent) {
    return e.attributes.contains(name) ? Integer(e, name) : absent;
}
// Only the exact text "1" is true, so "true" or "01" reads as false.
bool Flag(Element e, std::string_view name) { return e.Attribute(name) == "1"; }
// Any text but "white" gives black; a misspelt colour is no error.
FadeColor ColorOf(Element e) { return e.Attribute("color") == "white" ? FadeColor::kWhite : FadeColor::kBlack; }

float Decimal(Element e, std::string_view name) {
    const float value = Parse<float>(e.Attribute(name));
    // Texts such as "inf" and "nan" can parse as floats, but make no usable time or distance.
    if (!std::isfinite(value)) throw FormatError("not a finite number: " + e.Attribute(name));
    return value;
}

Shake ReadShake(Element e) {
    return {Decimal(e, "distance"), Decimal(e, "time"), Integer(e, "num"), e.Attribute("direction")};
}

// The texts are read up front, but numbers only in the branch that needs them, so a motion is not
// rejected for lacking another motion's times or distances. An unknown name throws, while an
// unknown emotion or element does not.
CharacterMotionEffect ReadMotionEffect(Element e) {
    const std::string name = e.Attribute("name");
    const std::string direction = e.Attribute("direction");
    const std::string area = e.Attribute("area");
    if (name == "shake") return CharacterShake{ReadShake(e)};
    if (name == "fadeIn") return CharacterFadeIn{Decimal(e, "time")};
    if (name == "fadeOut") return CharacterFadeOut{Decimal(e, "time")};
    if (name == "slideIn") return CharacterSlideIn{Decimal(e, "time"), direction, area};
    if (name == "slideOut") return CharacterSlideOut{Decimal(e, "time"), direction};
    if (name == "move") return CharacterMove{area, Decimal(e, "time")};
    if (name == "invert") return CharacterInvert{area};
    if (name == "light") return CharacterLight{Flag(e, "lightFlg")};
    if (name == "jump") return CharacterJump{Decimal(e, "distance"), Decimal(e, "time")};
    if (name == "sinkDown") {
        return CharacterSinkDown{Decimal(e, "downTime"), Decimal(e, "sideDistance"), Decimal(e, "sideSpeed")};
    }
    throw FormatError("not a motion: \"" + name + "\"");
}

Command ReadMotion(Element e) {
    return CharacterMotion{Integer(e, "charaID"), Flag(e, "effectOnly"), ReadMotionEffect(e)};
}

Command ReadEmotion(Element e) {
    // The position in the table is the value of the enum: "troubled" is at 2 and becomes
    // `kTroubled`. A name that is not found falls back to 0, `kJoy`. A new emotion must therefore
    // take the same place in both lists.
    const auto name = std::ranges::find(kEmotionNames, e.Attribute("name"));
    const auto kind = CharacterEmotion::EmotionKind(name == kEmotionNames.end() ? 0 : name - kEmotionNames.begin());
    return CharacterEmotion{Integer(e, "charaID"), kind, Integer(e, "loop"), Flag(e, "effectOnly")};
}

// The length is counted in UTF-32, so that the padding is cut by character and no multi-byte
// character is split. A text of 10 characters keeps the 6 from index 2 to 7; one of exactly 4
// gives an empty message, and a shorter one throws.
Command ReadMessage(Element e) {
    const std::u32string text = ToUtf32(e.text);
    if (text.size() < 2 * kMessagePadding) throw FormatError("a message lacks its padding");
    return PlayMessage{ToUtf8(text.substr(kMessagePadding, text.size() - 2 * kMessagePadding)),
                       Integer(e, "charaID", 0), e.Attribute("viewName"), Integer(e, "fontSize", kDefaultFontSize)};
}

Command ReadCharacter(Element e) {
    return Character{Integer(e, "id"),          e.Attribute("name"),      e.Attribute("skinID"),
                     e.Attribute("expression"), e.Attribute("direction"), e.Attribute("area")};
}

// The kind is a template argument so that each instance has the plain signature the table stores,
// and several element names can share one reader.
template <SoundKind kKind>
Command ReadAudio(Element e) {
    return PlayAudio{kKind, e.Attribute("sheet"), e.Attribute("name")};
}

template <Movement kMovement>
Command ReadFade(Element e) {
    return ScreenFade{kMovement, ColorOf(e), Decimal(e, "time")};
}

template <Movement kMovement>
Command ReadCurtain(Element e) {
    return ScreenCurtainFade{kMovement, ColorOf(e)};
}

// The lambdas capture nothing and name `Command` as their return type; without both they would not
// convert to the function pointer of the table.
const std::map<std::string, Command (*)(Element)> kEffectNameClassPair{
    {"wait", [](Element e) -> Command { return ScenarioEffect::Wait{Decimal(e, "time")}; }},
    {"playBGM", ReadAudio<SoundKind::kBGM>},
    {"playSE", ReadAudio<SoundKind::kSE>},
    {"playVoice", ReadAudio<SoundKind::kVoice>},
    {"background", [](Element e) -> Command { return SetBackground{e.Attribute("id")}; }},
    {"screenFadeIn", ReadFade<Movement::kFadeIn>},
    {"screenFadeOut", ReadFade<Movement::kFadeOut>},
    {"screenCurtainFadeIn", ReadCurtain<Movement::kFadeIn>},
    {"screenCurtainFadeOut", ReadCurtain<Movement::kFadeOut>},
    {"shakeScreen", [](Element e) -> Command { return ShakeScreen{ReadShake(e)}; }},
    {"message", ReadMessage},
    {"character", ReadCharacter},
    {"motion", ReadMotion},
    {"emotion", ReadEmotion},
    {"clearCharacter", [](Element e) -> Command { return ClearCharacter{e.Attribute("characterIDs")}; }},
    {"clearMessage", [](Element) -> Command { return ClearMessage{}; }},
    {"clearAll", [](Element) -> Command { return ClearAll{}; }},
};

}  // namespace

ScenarioData ScenarioData::ReadXml(std::string_view document) {
    const XmlElement root = XmlElement::Parse(document);
    // The root may carry a namespace prefix: "x:root" splits into "x" and "root", and the last
    // piece counts. A document with another root, or without a scene, gives an empty script and no
    // error.
    if (Split(root.name, ':').back() != "root") return {};
    const std::vector<const XmlElement*> elements = root.Descendants();
    const auto scene = std::ranges::find(elements, "scene", &XmlElement::name);
    if (scene == elements.end()) return {};

    ScenarioData data;
    for (const XmlElement* element : (*scene)->Descendants()) {
        // Elements without a reader are skipped, but what is nested in them is still visited,
        // since the descendants come as one flat list.
        const auto reader = kEffectNameClassPair.find(element->name);
        if (reader != kEffectNameClassPair.end()) data._sceneData.push_back(reader->second(*element));
    }
    return data;
}

}  // namespace veltrune
