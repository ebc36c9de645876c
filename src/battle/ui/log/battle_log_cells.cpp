/*
 * Builds the rows of the battle log from templates: plain turn and soul rows, and action rows that
 * react to a touch. For an action, Init keeps the entry in _baseLog, draws the source, and then
 * shows either a caption or one icon for each target. SetTargetIcon serves both sides and gathers
 * the death marks in _blinkSprites, so StartBlink comes after the last icon. BlinkSprites is the
 * coroutine that fades those marks, and BattleLogCard uses it too.
 */
#include "battle/ui/log/battle_log_cells.h"

#include "data/master/card_master.h"
#include "engine/ui/layouts.h"
#include "framework/framework.h"

namespace veltrune {
namespace {

constexpr float kIconSize = 128;
constexpr float kSleeveSize = 116;
constexpr Color kRaised = Color::Hex(0x53ff54);
constexpr Color kLowered = Color::Hex(0xff2525);

template <class T = BattleLogCell>
Ref<T> CreateCell(const char* name, Ref<Object> parent) {
    return WidgetManager::CreateTemplate<T>(std::string(BattleLogCell::kTemplateFolder) + name, parent);
}

}  // namespace

Ref<BattleLogCell> BattleLogCell::CreateTurnCell(Ref<Object> parent, PlayerCamp camp) {
    const auto cell = CreateCell("BattleLogTurnCell", parent);
    cell->ReplaceTextString("Label", TurnText(camp));
    cell->GetChildren(camp == PlayerCamp::kMy ? "Ally" : "Enemy").SetActive(true);
    return cell;
}

Ref<BattleLogCell> BattleLogCell::CreateSoulCell(Ref<Object> parent, int allySoul, int enemySoul) {
    const auto cell = CreateCell("BattleLogSoulCell", parent);
    cell->ReplaceTextString("Soul/Ally", allySoul);
    cell->ReplaceTextString("Soul/Enemy", enemySoul);
    return cell;
}

Ref<BattleLogActionCell> BattleLogActionCell::Create(Ref<Object> parent, BattleLogValue::Ptr entry) {
    const auto cell = CreateCell<BattleLogActionCell>("BattleLogActionCell", parent);
    cell->Init(std::move(entry));
    return cell;
}

void BattleLogActionCell::Init(BattleLogValue::Ptr entry) {
    _baseLog = std::move(entry);
    // The entry must have a source, because value() throws without one.
    SetTargetIcon(_baseLog->GetFromCard().value(), GetChildren("From"));
    const std::string arrow = _baseLog->GetArrowSpriteName();
    if (_baseLog->IsFromOnly() || arrow.empty()) {
        GetChildren("Icon").SetLocalScale(0);
    } else {
        ReplaceSprite("Icon", arrow);
    }

    const SceneObject grid = GetChildren("ToGrid");
    grid.SetActive(!_baseLog->IsFromOnly());
    if (_baseLog->IsFromOnly()) {
        ShowSourceCaption();
        // The grid is not laid out in this case, and the row keeps the template's height.
        return StartBlink();
    }

    const SceneObject first = grid.GetChildren("To");
    for (SceneObject icon; const BattleLogTargetValue& target : _baseLog->GetToCard()) {
        // The first target takes the template's own icon and each later one a clone, so three
        // targets need two clones. The clone is taken from an icon that is already filled, which
        // is why SetTargetIcon switches the Death and Change marks off as well as on.
        icon = icon ? SceneObject(first->Clone(grid)) : first;
        SetTargetIcon(target, icon);
    }
    // The clones are laid out before the grid's size becomes the height of the row.
    grid.GetComponent<Grid>()->Reposition();
    GetComponent<Widget>()->SetHeight(grid.GetComponent<Grid>()->Size().y);
    StartBlink();
}

void BattleLogActionCell::ShowSourceCaption() const {
    // Its own entry would otherwise look like the entry of the card that brought it, which lists it too.
    const BattleLogTargetValue& source = _baseLog->GetFromCard().value();
    // A source with a real change of soul gets no caption; one that is flagged as changed by 0
    // still does.
    if (source.IsChangedSoul && source.VariableSoul != 0) return;
    const auto row = CardMaster::Instance().TryGetValue(source.CardID);
    if (!row) return;
    GetChildren("Caption").SetActive(true);
    const bool isEvolution = _baseLog->GetEventKind() == BattleLogValue::EventKind::kEvolution;
    // Evolution is tested first, since an evolved character would otherwise be captioned as having
    // just entered the field.
    ReplaceTextString("Caption", isEvolution ? "進化した" : row->IsCharacter() ? "場に出た" : "使った");
}

void BattleLogActionCell::StartBlink() {
    StopBlink();
    if (!_blinkSprites.empty()) _blinkEnumerator = StartRoutine(BlinkSprites(_blinkSprites));
}

void BattleLogActionCell::StopBlink() { _blinkEnumerator.Stop(); }

// The sprites are taken by value because the coroutine lives on after the call, and a reference to
// the caller's list could dangle after the first wait.
Routine BlinkSprites(std::vector<Ref<Widget>> sprites) {
    constexpr float kBlinkSpeed = 0.5f;
    float speed = -kBlinkSpeed;
    while (!sprites.empty()) {
        // The first sprite sets the alpha for the whole list, which keeps them in step. From 1, a
        // frame of 0.1 seconds gives 0.95. If the first sprite is gone, the others stay at full
        // alpha.
        const float alpha = sprites.front() ? sprites.front()->Alpha() + speed * Time::DeltaTime() : 1;
        // A step that overshoots to -0.02 turns the direction and is clamped to 0 below, so the
        // next frame climbs from 0.
        if (alpha <= 0 || alpha >= 1) speed = -speed;
        for (const Ref<Widget>& sprite : sprites) {
            if (sprite) sprite->SetAlpha(std::clamp(alpha, 0.0f, 1.0f));
        }
        co_await NextFrame();
    }
}

void BattleLogActionCell::SetTargetIcon(const BattleLogTargetValue& card, SceneObject icon) {
    if (!card.CanView()) {
        ReplaceTexture(icon, "Image/Battle/BattleLog/LogSleeve");
    } else if (const auto row = CardMaster::Instance().TryGetValue(card.CardID)) {
        ReplaceTexture(icon, fmt::format("Image/Card/{}/Icon", row->GetTextureId()));
    }
    icon.GetComponent<Widget>()->SetSize(Vec2(card.CanView() ? kIconSize : kSleeveSize));
    const SceneObject death = icon.GetChildren("Death");
    death.SetActive(card.IsDeath());
    if (card.IsDeath()) _blinkSprites.push_back(death.GetComponent<Widget>());
    // The detail shows the change on the card's face; the list, beside the picture.
    const bool showsChange = card.IsChangedSoul && card.VariableSoul != 0 && !card.IsDeath();
    const SceneObject change = icon.GetChildren("Change");
    change.SetActive(showsChange);
    if (showsChange) {
        // The format writes the sign itself: 3 becomes +3 and -2 stays -2.
        ReplaceTextString(change, fmt::format("{:+}", card.VariableSoul));
        ReplaceTextColor(change, card.VariableSoul > 0 ? kRaised : kLowered);
    }
    // Set for hidden cards too, so their side can be told although the picture is the same sleeve.
    ReplaceSpriteColor(icon.GetChildren("Rim"), Color::Hex(card.camp == PlayerCamp::kMy ? 0x6cb4ff : 0xff7060));
}

VELTRUNE_COMPONENT(BattleLogCell);
VELTRUNE_COMPONENT(BattleLogActionCell);

}  // namespace veltrune
