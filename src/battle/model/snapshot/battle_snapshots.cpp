/*
 * Converts a random generator state to and from JSON, with one key for each of its four words.
 */
#include "battle/model/snapshot/battle_snapshots.h"

namespace veltrune {

void to_json(Json& json, const RandomState& state) {
    json = {{"s0", state.s0}, {"s1", state.s1}, {"s2", state.s2}, {"s3", state.s3}};
}

void from_json(const Json& json, RandomState& state) {
    state = {NumberAt<uint32_t>(json, "s0"), NumberAt<uint32_t>(json, "s1"), NumberAt<uint32_t>(json, "s2"),
             NumberAt<uint32_t>(json, "s3")};
}

std::string RandomStateToText(const RandomState& state) { return DumpJson(state); }

std::optional<RandomState> RandomStateFromText(std::string_view text) {
    try {
        // Text that is not JSON becomes a null value, which has no "s0", so it ends in the same
        // empty result.
        return ParseJson(text).value_or(Json()).get<RandomState>();
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

}  // namespace veltrune
