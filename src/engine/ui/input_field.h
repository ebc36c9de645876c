#pragma once

#include <cstddef>
#include <string>

#include "engine/draw/drawable.h"
#include "engine/ui/action_list.h"
#include "engine/ui/ui_events.h"

namespace veltrune {

class Label;
struct TextEvent;

/// One line of text entry, shown in the child "Label". A click gives it the keyboard.
class InputField final : public Drawable, public UiEventListener {
public:
    enum class Kind { kText, kPassword, kDigits, kAlphanumeric };

    const std::string& Value() const { return _value; }
    /// Drops what the kind or the limit does not allow. `onChange` runs if that changes the value.
    void SetValue(const std::string& value, bool notify = true);
    /// Shown, faintly, while the field is empty.
    const std::string& DefaultText() const { return _defaultText; }
    void SetDefaultText(std::string text);
    /// In characters; 0 is no limit.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit; }
    void SetKind(Kind kind);
    Ref<Label> GetLabel() const;

    /// The field that has the keyboard, or null.
    static Ref<InputField> Selected();
    bool IsSelected() const { return _isSelected; }
    void SetSelected(bool selected);
    /// A press on anything but the selected field takes the keyboard from it.
    static void OnPressAnywhere(const Object* target);

    void Read(const TemplateNode& node) override;
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override { SetSelected(false); }
    void OnClick() override { SetSelected(true); }
    void Draw(DrawList& list) override;

    /// An entry may rewrite the value; that does not run the list again.
    ActionList onChange;
    /// Enter was pressed, or the player left the field after changing it.
    ActionList onSubmit;

private:
    void Handle(const TextEvent& event);
    void Replace(std::size_t from, std::size_t to, const std::string& text);
    std::u32string Allowed(const std::string& text) const;
    void Submit();
    void Show();

    std::string _value;
    std::string _defaultText;
    /// What the input method has not confirmed yet.
    std::string _composition;
    Kind _kind = Kind::kText;
    int _characterLimit = 0;
    /// In characters from the start.
    std::size_t _caret = 0;
    bool _isSelected = false;
    bool _isEdited = false;
    bool _isNotifying = false;
};

}  // namespace veltrune
