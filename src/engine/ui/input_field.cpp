/*
 * Lets the player edit one line of text that a child label displays. At most one field is selected
 * at a time, and only that one receives text events; each either moves the caret, changes the
 * pending composition, submits, or replaces a range of the value. Edits pass through SetValue,
 * which filters, limits and announces them, and Show then brings the label up to date. Caret and
 * limit count characters, not bytes, so the UTF-8 value is converted to UTF-32 for editing.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/base/text.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/draw/draw_list.h"
#include "engine/input/input.h"
#include "engine/scene/template_node.h"
#include "engine/ui/label.h"

namespace veltrune {
namespace {

constexpr float kDefaultTextAlpha = 0.4f;
constexpr float kCaretWidth = 4;
constexpr int kCaretBlinkFrames = 16;

// Shared by all fields; null while none is selected.
Ref<InputField> selectedField;

bool IsAllowed(InputField::Kind kind, char32_t character) {
    if (character < U' ' || character == 0x7f) return false;
    const bool isDigit = character >= U'0' && character <= U'9';
    // Setting bit 0x20 turns capitals into small letters, 0x41 into 0x61, so one range covers
    // both.
    const bool isLetter = (character | 0x20) >= U'a' && (character | 0x20) <= U'z';
    if (kind == InputField::Kind::kDigits) return isDigit;
    return kind != InputField::Kind::kAlphanumeric || isDigit || isLetter;
}

}  // namespace

std::u32string InputField::Allowed(const std::string& text) const {
    std::u32string characters = ToUtf32(text);
    std::erase_if(characters, [this](char32_t character) { return !IsAllowed(_kind, character); });
    return characters;
}

void InputField::SetValue(const std::string& value, bool notify) {
    std::u32string characters = Allowed(value);
    // A limit of zero or less means none.
    if (_characterLimit > 0) characters = characters.substr(0, _characterLimit);
    const bool isChanged = std::exchange(_value, ToUtf8(characters)) != ToUtf8(characters);
    // A selected field keeps its caret where the player has it, moved back only if the text became
    // shorter; any other has it at the end.
    _caret = _isSelected ? std::min(_caret, characters.size()) : characters.size();
    Show();
    // A handler of onChange may call SetValue to correct the text. The flag keeps that from
    // announcing again and recursing; the guard below clears it however the handler ends.
    if (!isChanged || !notify || _isNotifying) return;

    struct Notifying {
        bool& flag;
        ~Notifying() { flag = false; }
    } notifying{_isNotifying = true};
    onChange.Invoke();
}

void InputField::SetDefaultText(std::string text) {
    _defaultText = std::move(text);
    Show();
}

void InputField::SetKind(Kind kind) {
    _kind = kind;
    Show();
}

Ref<Label> InputField::GetLabel() const { return GetObject().Find<Label>("Label"); }

Ref<InputField> InputField::Selected() { return selectedField; }

void InputField::SetSelected(bool selected) {
    if (selected == _isSelected) return;
    // Has to come first: the other field's call clears selectedField and switches text entry off,
    // and the lines below then set both for this one.
    if (selected && selectedField) selectedField->SetSelected(false);
    selectedField = selected ? this : nullptr;
    _isSelected = selected;
    _isEdited = false;
    _composition.clear();
    _caret = ToUtf32(_value).size();
    Input::SetTextEntryActive(selected);
    SetUpdating(selected);
    Show();
}

void InputField::Read(const TemplateNode& node) {
    node.Read("value", _value);
    node.Read("hint", _defaultText);
    node.Read("limit", _characterLimit);
    node.ReadEnum("kind", _kind, {"text", "password", "digits", "alphanumeric"});
}

void InputField::OnCreate() {
    // What a player types is never markup.
    if (const Ref<Label> label = GetLabel()) label->SetMarkup(false);
    SetUpdating(false);
    Show();
}

void InputField::OnPressAnywhere(const Object* target) {
    if (!selectedField || target == &selectedField->GetObject()) return;
    // Pressing elsewhere submits what was typed, but merely deselects a field that was not edited.
    if (selectedField->_isEdited) return selectedField->Submit();
    selectedField->SetSelected(false);
}

void InputField::OnUpdate() {
    for (const TextEvent& event : Input::TextEvents()) {
        // Asked for each event, since a submit deselects the field and the events after it must
        // not change the value any more.
        if (_isSelected) Handle(event);
    }
}

void InputField::Handle(const TextEvent& event) {
    const std::size_t length = ToUtf32(_value).size();
    switch (event.kind) {
        case TextEvent::Kind::kInsert: _composition.clear(); return Replace(_caret, _caret, event.text);
        // At the start of the text the range is empty, where a plain subtraction would wrap
        // around. In "abc" with the caret at 2, this removes the "b".
        case TextEvent::Kind::kBackspace: return Replace(_caret - (_caret > 0), _caret, "");
        case TextEvent::Kind::kDelete: return Replace(_caret, _caret + (_caret < length), "");
        case TextEvent::Kind::kSubmit: return Submit();
        // Only kept for display; the value changes when the finished text arrives as an insert.
        case TextEvent::Kind::kCompose: _composition = event.text; break;
        case TextEvent::Kind::kLeft: _caret -= _caret > 0; break;
        case TextEvent::Kind::kRight: _caret += _caret < length; break;
        case TextEvent::Kind::kHome: _caret = 0; break;
        case TextEvent::Kind::kEnd: _caret = length; break;
    }
    Show();
}

// Swaps the characters from `from` up to `to` for the allowed part of the text, as far as the
// limit leaves room. With a limit of 5, inserting "xy" at 1 in "abcd" has room for one: the value
// becomes "axbcd" and the caret 2.
void InputField::Replace(std::size_t from, std::size_t to, const std::string& text) {
    std::u32string characters = ToUtf32(_value).erase(from, to - from);
    std::u32string inserted = Allowed(text);
    if (_characterLimit > 0)
        inserted = inserted.substr(0, std::max(0, _characterLimit - static_cast<int>(characters.size())));
    // Set before SetValue, which shows the field and may notify with the caret as it is then.
    _caret = from + inserted.size();
    _isEdited = true;
    SetValue(ToUtf8(characters.insert(from, inserted)));
}

void InputField::Submit() {
    // Deselects before the handler runs, so that the handler can select this or another field and
    // have it stay so.
    SetSelected(false);
    onSubmit.Invoke();
}

void InputField::Show() {
    const Ref<Label> label = GetLabel();
    if (!label) return;
    std::u32string shown = ToUtf32(_value);
    // The composition appears at the caret without being part of the value, and is masked with it
    // in a password.
    shown.insert(std::min(_caret, shown.size()), ToUtf32(_composition));
    if (_kind == Kind::kPassword) std::ranges::fill(shown, U'＊');
    // The hint stays while the field is empty, being typed in or not: it says what the field wants.
    const bool showsDefault = shown.empty();
    label->SetText(showsDefault ? _defaultText : ToUtf8(shown));
    label->SetAlpha(showsDefault ? kDefaultTextAlpha : 1);
}

void InputField::Draw(DrawList& list) {
    const Ref<Label> label = _isSelected ? GetLabel() : nullptr;
    // Visible for 16 frames, hidden for the next 16.
    if (!label || Time::FrameCount() / kCaretBlinkFrames % 2 == 1) return;
    const std::vector<PlacedGlyph>& glyphs = label->Layout().Glyphs();
    // The caret stands behind the composition. In an empty field this is 0, which puts it in front
    // of the hint; the bound keeps the index valid if the label has laid out fewer glyphs.
    const std::size_t before = std::min(_caret + ToUtf32(_composition).size(), glyphs.size());
    const float x = label->PrintedRect().x + (before > 0 ? glyphs[before - 1].pen.x + glyphs[before - 1].advance : 0);
    const float height = label->FontSize() * 1.1f;
    // The position is reckoned in the label's space, which can differ from the field's own.
    list.SetTransform(label->GetObject().WorldMatrix());
    list.AddSprite({}, {x, label->LocalRect().Center().y - height / 2, kCaretWidth, height}, label->GetColor());
}

}  // namespace veltrune
