#pragma once

#include "battle/ui/effect_detail_model.h"
#include "framework/layer_utils.h"
#include "framework/singleton.h"
#include "framework/widget/widget_base.h"

namespace veltrune {

class FieldCardDetail;

/// A window of text beside an enlarged card. It only notes which keyword is pressed; the scene acts on it.
class EffectDetailUI : public WidgetBase {
public:
    enum class Type { Small = 0, Large = 1 };

    static Ref<EffectDetailUI> Create(const EffectDetailModel& model, Type type);

    void SetDetails(const EffectDetailModel& model);
    bool IsLarge() const { return _type == Type::Large; }
    bool IsEquip() const { return _isEquip; }
    Vec2 GetSize() const;
    bool IsTouch() const { return _isTouch; }
    /// The keyword that the last press hit, or nothing.
    const std::string& GetTouchWord() const { return _touchWord; }

private:
    struct WordRect {
        std::string _word;
        Rect _rect;
    };

    void ListenTo(Object& part);
    void MarkKeywords(const std::vector<std::string>& keywords);
    std::string WordUnderTouch() const;

    Type _type = Type::Small;
    std::string _touchWord;
    bool _isTouch = false;
    bool _isEquip = false;
    /// In the text label's space.
    std::vector<WordRect> _wordCheck;
};

/// Knows the enlarged card that the windows belong to, and stacks them beside it.
class EffectDetailUIManager : public Singleton<EffectDetailUIManager> {
public:
    static constexpr size_t kEffectWindowMax = 3;

    /// The earlier card loses its windows.
    void SetCardDetail(FieldCardDetail& detail);
    void RemoveCardDetail(FieldCardDetail& detail);
    bool IsThisCardDetail(const FieldCardDetail& detail) const;

    /// When there is no room for another window, the last one shows the model.
    void OpenEffectDetail(const EffectDetailModel& model);
    /// The window that is being pressed, or null.
    Ref<EffectDetailUI> IsTouchEffectDetail() const;
    void SetLayerAllWindows(LayerKind layer) const;

private:
    void PlaceBesideCard(EffectDetailUI& window) const;

    Ref<FieldCardDetail> _cardDetail;
};

}  // namespace veltrune
