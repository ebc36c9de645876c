/*
 * Builds the eight slots of one side and answers questions about them: which are free or occupied,
 * which lie next to each other and which an attack covers. Read takes the positions from the
 * template, then OnCreate makes the slots and enters the side in a registry, through which the
 * static functions reach both sides. Two numberings are in use. A position is a place in _list, 0
 * to 3 for the front row and 4 to 7 for the back, while a field index is unique across both sides,
 * with the enemy's starting at 8.
 */
#include "battle/model/field.h"

#include <algorithm>
#include <array>

#include "battle/model/battle_manager.h"
#include "engine/base/log.h"
#include "engine/scene/collider.h"
#include "engine/scene/template_registry.h"
#include "framework/game_utils.h"
#include "framework/singleton.h"

namespace veltrune {
namespace {

/// The front row fills from the left, then the back row from its far end.
constexpr int kSummonOrder[] = {0, 1, 2, 3, 7, 6, 5, 4};

/// The side that was made last for each camp.
struct FieldRegistry : Singleton<FieldRegistry> {
    // Returned by reference so that OnCreate can assign through it.
    Ref<Field>& Of(PlayerCamp camp) { return _fieldList.at(static_cast<size_t>(camp)); }

    std::array<Ref<Field>, 2> _fieldList;
};

void Append(FieldControllerList& list, const FieldControllerList& more) {
    list.insert(list.end(), more.begin(), more.end());
}

}  // namespace

VELTRUNE_COMPONENT(Field);

void Field::TrapCounter::Up() {
    ++_count;
    RaiseOnChanged();
}

void Field::TrapCounter::Down() {
    // At 0 nothing changes, so the handlers are not called either.
    if (_count < 1) return;
    --_count;
    RaiseOnChanged();
}

void Field::TrapCounter::AddOnChanged(const Trackable& owner, std::function<void(int16_t)> handler) {
    _onChanged.emplace_back(owner.InstanceId(), owner.Bind(std::move(handler)));
}

void Field::TrapCounter::RaiseOnChanged() const {
    // A copy, since a handler may unsubscribe.
    const auto handlers = _onChanged;
    // The count is read anew for each handler. If one of them changes it, a nested round runs
    // first and the remaining handlers here receive the newer value.
    for (const auto& [ownerId, handler] : handlers) handler(_count);
}

void Field::Read(const TemplateNode& node) {
    node.ReadEnum("camp", _playerCamp, {"my", "enemy"});
    // The order in the template matters: the first entry becomes position 0, and the row and line
    // functions rely on that numbering.
    for (const TemplateNode* position : node.Children("position")) _positionList.push_back(position->Get<Vec3>("at"));
    if (_positionList.size() != kFieldObjectMax) node.Fail("a field needs eight positions");
}

void Field::OnCreate() {
    const bool isEnemy = _playerCamp == PlayerCamp::kEnemy;
    for (int position = 0; position < kFieldObjectMax; ++position) {
        const SceneObject object = GameUtils::CreateTemplate("FBX/Decision", GetObject());
        const Ref<FieldController> slot = object.AddComponent<FieldController>();
        object->SetName(fmt::format("{}{}", isEnemy ? "Opponent" : "Oneself", position + 1));
        // The enemy's third slot has position 2, the name "Opponent3" and field index 10.
        slot->Init(_playerCamp, position + (isEnemy ? kFieldObjectMax : 0));
        _list.push_back(slot);
        slot->SetLocalPosition(_positionList.at(position));
    }
    // Registered last, so that GetField does not hand out a side whose slots are still being made.
    FieldRegistry::Instance().Of(_playerCamp) = this;
}

// A missing side is logged and returned as null. The static functions below use the result
// unchecked, so they need both sides to have been created.
Ref<Field> Field::GetField(PlayerCamp camp) {
    const Ref<Field> field = FieldRegistry::Instance().Of(camp);
    if (!field) Log::Error("{}'s Field is not found...", CampName(camp));
    return field;
}

Ref<FieldController> Field::GetFieldControllerFromFieldIndex(int fieldIndex) {
    return GetField(CampOf(fieldIndex))->GetFieldController(fieldIndex);
}

// Translates a field index between the two players' views, in which the sides are swapped: 3
// becomes 11 and 11 becomes 3. Converting twice gives the original back, and an index outside both
// sides gives -1.
int Field::ConvertVersusFieldIndex(int fieldIndex) {
    constexpr int kSlotCount = 2 * kFieldObjectMax;
    if (fieldIndex < 0 || fieldIndex >= kSlotCount) return -1;
    return (fieldIndex + kFieldObjectMax) % kSlotCount;
}

// Both sides receive the whole list, which may mix slots of either. Each lights its own and sets
// its others to idle, so the previous range disappears too.
void Field::PlayFieldRange(const FieldControllerList& range) {
    GetField(PlayerCamp::kEnemy)->PlayRange(range);
    GetField(PlayerCamp::kMy)->PlayRange(range);
}

FieldControllerList Field::SelectAllFieldControllersWhereSummoned() {
    // The slots of the side on turn come first in the result, followed by those of the other side.
    const PlayerCamp turnCamp = BattleManager::Instance().GetNowPlayerCamp();
    FieldControllerList slots = GetField(turnCamp)->SelectFieldControllersWhereSummoned();
    Append(slots, GetField(OtherCamp(turnCamp))->SelectFieldControllersWhereSummoned());
    return slots;
}

Ref<FieldController> Field::GetFieldController(int fieldIndex) const {
    // Compares the slots' own field indices, not their positions, so asking the local side for 10
    // yields null.
    const auto found = std::ranges::find(_list, fieldIndex, [](const auto& slot) { return slot->GetFieldIndex(); });
    return found != _list.end() ? *found : nullptr;
}

int Field::GetControllerIndex(Ref<FieldController> slot) const {
    const auto found = std::find(_list.begin(), _list.end(), slot);
    return found != _list.end() ? static_cast<int>(found - _list.begin()) : -1;
}

int Field::GetFieldIndexFromCharacter(Ref<FieldCharacterController> character) const {
    // Compares addresses, so this finds that very unit and not another one with the same card.
    const FieldControllerList slots = Where([&](const auto& unit) { return &unit == character; });
    return slots.empty() ? -1 : slots.front()->GetFieldIndex();
}

Ref<FieldController> Field::GetFieldDataFromRaycast(const Vec3& point) const {
    // The ray goes straight down from the point. What it should hit is a collider object named
    // "Controller", whose parent carries the slot. Other objects and slots of the other side are
    // passed over, and the search goes on with the next hit.
    for (const RaycastHit& hit : RaycastAll({point, {0, -1, 0}})) {
        if (hit.object->Name() != "Controller" || !hit.object->Parent()) continue;
        const Ref<FieldController> slot = hit.object->Parent()->GetComponent<FieldController>();
        if (GetControllerIndex(slot) >= 0) return slot;
    }
    return nullptr;
}

FieldControllerList Field::GetFieldFronRow() const { return {_list.begin(), _list.begin() + kRowLength}; }

FieldControllerList Field::GetFieldBackRow() const { return {_list.begin() + kRowLength, _list.end()}; }

// Expects a slot of this side, since its position alone decides the row.
FieldControllerList Field::GetFieldRow(Ref<FieldController> slot) const {
    return GetControllerIndex(slot) < kRowLength ? GetFieldFronRow() : GetFieldBackRow();
}

FieldControllerList Field::GetFieldLine(Ref<FieldController> slot) const {
    FieldControllerList line{slot};
    Append(line, GetFieldSideLine(slot));
    return line;
}

FieldControllerList Field::GetFieldSideLine(Ref<FieldController> slot) const {
    const int position = GetControllerIndex(slot);
    if (position < 0) return {};
    // The partner in the other row is half the field away: position 1 gives 5, and 6 gives (6 + 4)
    // % 8 = 2.
    return {_list[(position + kRowLength) % kFieldObjectMax]};
}

FieldControllerList Field::GetFieldSideRow(Ref<FieldController> slot) const {
    const int position = GetControllerIndex(slot);
    if (position < 0) return {};
    FieldControllerList neighbours;
    // The remainders keep the rows apart. Positions 3 and 4 are adjacent in the list but end one
    // row and begin the other, so 3 has only 2 as a neighbour, while 5 has 6 and 4.
    if (position % kRowLength != kRowLength - 1) neighbours.push_back(_list[position + 1]);
    if (position % kRowLength != 0) neighbours.push_back(_list[position - 1]);
    return neighbours;
}

FieldControllerList Field::GetFieldSideBoth(Ref<FieldController> slot) const {
    FieldControllerList neighbours = GetFieldSideRow(slot);
    Append(neighbours, GetFieldSideLine(slot));
    return neighbours;
}

// Picks slots from this side only, so it has to be called on the side that is being hit. The whole
// field and the fixed front and back rows do not depend on the given slot.
FieldControllerList Field::GetAttackRangeFieldControllerList(AttackRange range, Ref<FieldController> slot) const {
    switch (range) {
        case AttackRange::kSingle: return {slot};
        case AttackRange::kRow: return GetFieldRow(slot);
        case AttackRange::kLine: return GetFieldLine(slot);
        case AttackRange::kAll: return GetFieldAll();
        case AttackRange::kFrontRow: return GetFieldFronRow();
        case AttackRange::kBackRow: return GetFieldBackRow();
    }
    return {};
}

bool Field::AvailableSummon() const {
    return std::ranges::any_of(_list, [](const auto& slot) { return slot->AvailableSummon(); });
}

bool Field::IsSummon() const {
    return std::ranges::any_of(_list, [](const auto& slot) { return slot->IsSummon(); });
}

std::vector<int> Field::CreateSummonableFieldIndexes() const {
    std::vector<int> indexes;
    // The result keeps the summoning order, so its first entry is the preferred slot. An empty
    // enemy side gives 8, 9, 10, 11, 15, 14, 13, 12.
    for (const int position : kSummonOrder) {
        if (_list[position]->AvailableSummon()) indexes.push_back(_list[position]->GetFieldIndex());
    }
    return indexes;
}

FieldControllerList Field::SelectFieldControllersWhereSummoned() const {
    // Where already leaves out empty slots, so there is nothing more to test.
    return Where([](const auto&) { return true; });
}

FieldControllerList Field::GetAvailableAttackField() const { return Where(&FieldCharacterController::AvailableAttack); }

FieldControllerList Field::Where(const std::function<bool(const FieldCharacterController&)>& matches) const {
    FieldControllerList slots;
    for (const Ref<FieldController>& slot : _list) {
        // The occupancy test must come first, because the unit is dereferenced for the predicate.
        if (slot->IsSummon() && matches(*slot->GetFieldCharacter())) slots.push_back(slot);
    }
    return slots;
}

void Field::PlaySelect(Ref<FieldController> slot) {
    // Selecting one slot resets the frames of the rest. A null slot matches none of them, which is
    // how PlayFrameIdle clears the selection.
    for (const Ref<FieldController>& each : _list) each == slot ? each->PlaySelect() : each->PlayFrameIdle();
}

void Field::PlayRange(const FieldControllerList& range) {
    for (const Ref<FieldController>& slot : _list) {
        std::find(range.begin(), range.end(), slot) != range.end() ? slot->PlayRange() : slot->PlayRangeIdle();
    }
}

// Selection frame and range are separate displays, so each is reset on its own. An empty range
// sets every slot to idle.
void Field::PlayAllIdle() {
    PlayFrameIdle();
    PlayRange({});
}

void Field::PlayFrameIdle() { PlaySelect(nullptr); }

void Field::RefreshSupportEffectDisplay() {
    for (const Ref<FieldController>& slot : SelectFieldControllersWhereSummoned()) {
        slot->GetFieldCharacter()->RefreshSupportEffectDisplay();
    }
}

}  // namespace veltrune
