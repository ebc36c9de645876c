// The decrypted text of a saved battle, which the resume reads back into its records.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "battle/model/snapshot/battle_snapshots.h"
#include "battle/model/snapshot/snapshot_savers.h"

using namespace veltrune;

namespace {

template <class Record_T>
void Read(const Json& json) {
    try {
        // As the saver reads a file.
        RequireWholeNumbers(json);
        const auto record = json.get<Record_T>();
        (void)DumpJson(Json(record));
    } catch (const std::exception&) {
        // A damaged record is refused; the loader then clears it.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)RandomStateFromText(text);
    const std::optional<Json> json = ParseJson(text);
    if (!json) return 0;
    Read<BattleSceneManagerSnapshot>(*json);
    Read<BattleManagerSnapshot>(*json);
    Read<FieldControllerSnapshot>(*json);
    Read<FieldCardControllerSnapshot>(*json);
    Read<PlayerTrashSnapshot>(*json);
    Read<DeckAddSupportSnapshot>(*json);
    Read<SupportControllerSnapshot>(*json);
    return 0;
}
