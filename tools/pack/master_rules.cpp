/*
 * Loads the server's master tables from JSON and returns a line of text for each broken rule it
 * finds. CheckMaster reads the tables before it runs a rule, since many rules look from one table
 * into another. Each rule ties columns of a table to a check, which gets the content, the row and
 * the cell's text and returns an empty text when they fit. Cells are kept as the texts that the
 * server sends, so the checks parse numbers out of them again. A cell that cannot be parsed, or a
 * column that is absent, throws and becomes the error of that cell.
 */
#include "pack/master_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <span>

#include "shared/php_define.h"
#include "shared/support_define.h"

namespace veltrune::pack {
namespace {

using Json = nlohmann::ordered_json;

/// A row as the server sends it: every value is a text, and lists are ":"-joined.
using Row = std::map<std::string, std::string, std::less<>>;

// The rows keep the order of the files, which RisingWins depends on. `keyColumn` is the first
// column of the first row that has any, and `keys` holds the numeric keys, so that Has need not
// search the rows.
struct Table {
    std::string keyColumn;
    std::vector<Row> rows;
    std::set<int64_t> keys;
};

// What the checks may look at. The pictures and cues are references to the caller's sets and must
// outlive this object. The tables must not change once the rules run, because RowsBefore and
// FindRow work with the addresses of rows.
struct Content {
    std::map<std::string, Table, std::less<>> tables;
    const std::set<std::string>& pictures;
    const CueNames& cues;

    // Takes the table's name without its "_master": Has("card", 7) looks for the key 7 in
    // "card_master". An absent table has no keys, so an id that points into it is reported as
    // missing.
    bool Has(std::string_view table, int64_t key) const {
        const auto found = tables.find(std::string(table) + "_master");
        return found != tables.end() && found->second.keys.contains(key);
    }
};

// Turns a JSON value into the server's text: true becomes "1", 25 becomes "25" and [1, 2, 3]
// becomes "1:2:3". The test for arrays comes after those for booleans and strings, so what dump()
// gets is a number, a null or an object. Strings must not reach dump(), which would put quotes
// around them.
std::string WireText(const Json& value) {
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_string()) return value.get<std::string>();
    if (!value.is_array()) return value.dump();
    std::string text;
    for (const Json& element : value) text += (text.empty() ? "" : ":") + WireText(element);
    return text;
}

// Parses the whole text or throws. Besides words, this refuses an empty text, "12a", a leading
// blank or plus sign, and a number too large for 64 bits. The message is worded to stand behind
// the name of the row and column.
int64_t Number(std::string_view text) {
    int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::runtime_error(fmt::format("\"{}\" is not a number", text));
    return number;
}

// An empty text gives no pieces, not one empty piece, so an empty cell is a list without entries.
// Inside a text, empty pieces are kept: "1::2" gives "1", "" and "2", and Ids then throws on the
// empty one. The pieces are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    if (text.empty()) return pieces;
    for (size_t at = 0;;) {
        const size_t end = text.find(separator, at);
        // After the last separator `end` is npos, and substr cuts the huge length down to what is
        // left.
        pieces.push_back(text.substr(at, end - at));
        if (end == std::string_view::npos) return pieces;
        at = end + 1;
    }
}

// "3:5" gives 3 and 5, a single number gives a list of one, and an empty text gives none. Checks
// built on this therefore serve both plain columns and list columns.
std::vector<int64_t> Ids(std::string_view text) {
    std::vector<int64_t> ids;
    for (const std::string_view piece : Split(text, ':')) ids.push_back(Number(piece));
    return ids;
}

/// The ids of a ","-joined list whose entries may be "id:count" pairs.
std::vector<int64_t> PairIds(std::string_view text) {
    // "101:3,102" gives 101 and 102. The comma separates the entries here, as the colon is taken
    // by the count, which is not read.
    std::vector<int64_t> ids;
    for (const std::string_view piece : Split(text, ',')) ids.push_back(Number(Split(piece, ':').front()));
    return ids;
}

// Throws for an absent column instead of returning an empty text, which many checks would accept
// as an empty list. The reference points into the row and lives as long as it does.
const std::string& At(const Row& row, std::string_view column) {
    const auto found = row.find(column);
    if (found == row.end()) throw std::runtime_error(fmt::format("has no column {}", column));
    return found->second;
}

int64_t Int(const Row& row, std::string_view column) { return Number(At(row, column)); }

/// Rows after the defaults and presets of their files, which carry on to later files of the table.
Table ReadTable(const fs::path& folder, const std::vector<fs::path>& files) {
    // The files are read in the order given, and both objects below live outside the loop, so a
    // table split over several files can state its defaults and presets once, in the first.
    Table table;
    Json defaults = Json::object();
    Json presets = Json::object();
    for (const fs::path& file : files) {
        const Json document = Json::parse(ReadFile(folder / file));
        // update() replaces the columns that the new file names and keeps the others. With {"a":
        // 1, "b": 2} from an earlier file and {"b": 3} here, the rows from now on start from a = 1
        // and b = 3.
        defaults.update(document.value("defaults", Json::object()));
        presets.update(document.value("presets", Json::object()));
        for (Json changes : document.value("rows", Json::array())) {
            // Three layers, of which the later wins: defaults, then the preset, then the row's own
            // values. With the defaults a = 1 and b = 2, a preset b = 3 and a row a = 9, the
            // result is a = 9 and b = 3.
            Json columns = defaults;
            if (changes.contains("preset")) {
                // An unknown preset makes at() throw, which gives up the whole table; CheckMaster
                // reports it under the table's name.
                columns.update(presets.at(changes["preset"].get<std::string>()));
                // The preset's name is an instruction to the reader, not a column, so it must be
                // gone before the row's values are taken over.
                changes.erase("preset");
            }
            // The server gives a renewed row the dates of the period that holds the present.
            changes.erase("renewed");
            for (const auto& [column, value] : changes.items()) {
                // The defaults double as the list of known columns, which catches misspelt names.
                // A table without defaults has no such list, and its rows may bring whatever
                // columns they like.
                if (!defaults.empty() && !defaults.contains(column))
                    throw std::runtime_error(fmt::format("{}: a row has the unknown column {}", file.string(), column));
                columns[column] = value;
            }
            // The reference holds until the next emplace_back, which may move the rows, so it is
            // not kept beyond this pass.
            Row& row = table.rows.emplace_back();
            for (const auto& [column, value] : columns.items()) row[column] = WireText(value);
            // The ordered JSON keeps columns as they were written, so the key is the first default
            // or, without defaults, the first column of the first row. With defaults that begin
            // with "card_id", the table is keyed by "card_id". It is set once, and later files do
            // not change it.
            if (table.keyColumn.empty() && !columns.empty()) table.keyColumn = columns.begin().key();
        }
    }
    // Asks each row for the key column, so a row without it throws and the table is given up.
    // CheckMaster relies on this when it names a row in an error.
    for (const Row& row : table.rows) {
        // A few tables are keyed by texts, which no rule names.
        const std::string& key = At(row, table.keyColumn);
        int64_t number = 0;
        if (std::from_chars(key.data(), key.data() + key.size(), number).ec == std::errc()) table.keys.insert(number);
    }
    return table;
}

/// What is wrong with a row's value in a column; empty if nothing.
using Check = std::function<std::string(const Content& content, const Row& row, const std::string& value)>;

/// Each id of the list names a row of `target`; an id of 0 names none.
Check Names(std::string target, bool isPairs = false) {
    // The lambda copies its settings, because it stays in the static rule list long after Names
    // has returned. It stops at the first missing id: for "0:12:13" with neither 12 nor 13 in the
    // table, it skips 0 and reports 12. An empty list passes.
    return [target, isPairs](const Content& content, const Row&, const std::string& value) {
        for (const int64_t id : isPairs ? PairIds(value) : Ids(value)) {
            if (id != 0 && !content.Has(target, id)) return fmt::format("names the missing {} {}", target, id);
        }
        return std::string();
    };
}

// Turns enum constants into the plain numbers that cells hold, so that sets of them can be
// compared with parsed values.
template <class... Code>
std::set<int64_t> Codes(Code... codes) {
    return {static_cast<int64_t>(codes)...};
}

// kCommon is allowed for a card but has no entry in kVoiceSheets, so a card of that class must
// leave its voice columns empty.
const std::set<int64_t> kCardClasses =
    Codes(CardClass::kSev, CardClass::kRud, CardClass::kLume, CardClass::kGesh, CardClass::kBrum, CardClass::kCommon);
/// "Any category" is `kAll`: category 0 is a category of its own, which no card means to aim at.
const std::set<int64_t> kTargetCategories = Codes(CardCategory::kDoll, CardCategory::kFigure, CardCategory::kGoddess,
                                                  CardCategory::kImmortal, CardCategory::kSoldier, CardCategory::kAll);

// Tests each entry of a ":"-joined list, so the same check fits a single code and a list of codes.
// The error lists the allowed numbers in rising order, as the set keeps them.
Check OneOf(std::set<int64_t> allowed) {
    return [allowed](const Content&, const Row&, const std::string& value) {
        for (const int64_t number : Ids(value)) {
            if (!allowed.contains(number))
                return fmt::format("has {}, which is not one of {}", number, fmt::join(allowed, " "));
        }
        return std::string();
    };
}

// Reads the value as one number, so an empty cell or a list throws in Number and is reported as
// not being a number. With a least value of 1, "0" gives "has 0, less than 1".
Check AtLeast(int64_t least) {
    return [least](const Content&, const Row&, const std::string& value) {
        return Number(value) < least ? fmt::format("has {}, less than {}", value, least) : std::string();
    };
}

/// The list has as many entries as that of `column`.
Check AsLongAs(std::string column) {
    return [column](const Content&, const Row& row, const std::string& value) {
        // Entries of the two lists belong together by position, so their counts must agree. "1:2"
        // against a column holding "5:6:7" gives 2 entries against 3 and is reported, while two
        // empty lists pass. Both lists are parsed, so a word in either one is an error too.
        const size_t expected = Ids(At(row, column)).size();
        return Ids(value).size() != expected
                   ? fmt::format("has {} entries, {} has {}", Ids(value).size(), column, expected)
                   : std::string();
    };
}

/// The list is empty or has exactly `count` entries.
Check NoneOrCount(size_t count) {
    // With a count of 2, "" and "5:6" pass, while "5" is reported as listing 1. A lone 0 counts as
    // an entry here, although Names takes it for no id.
    return [count](const Content&, const Row&, const std::string& value) {
        const size_t size = Ids(value).size();
        return size != 0 && size != count ? fmt::format("lists {} ids, not {}", size, count) : std::string();
    };
}

/// The files that the picture id names in a folder of "Image"; "{}" in a file stands for the id.
Check Pictures(std::string folder, std::vector<std::string> files) {
    // For the id 1201 in the folder "Skin", "/5.png" becomes "Image/Skin/1201/5.png" and
    // "/{}.atlas.json" becomes "Image/Skin/1201/1201.atlas.json". A file without a leading slash
    // is joined to the id itself: ".png" in "Shop/Deck" gives "Image/Shop/Deck/1201.png".
    return [folder, files](const Content& content, const Row&, const std::string& value) {
        const int64_t id = Number(value);
        // An id of 0 stands for no picture, as it stands for no row in Names.
        if (id == 0) return std::string();
        for (const std::string& file : files) {
            // The inner call fills in the file's own pattern first; it needs fmt::runtime because
            // the pattern is not known at compile time.
            const std::string path = fmt::format("Image/{}/{}{}", folder, id, fmt::format(fmt::runtime(file), id));
            if (!content.pictures.contains(path)) return fmt::format("needs the missing picture {}", path);
        }
        return std::string();
    };
}

/// The voice sheet of each class; a class without one has no voices.
const std::map<CardClass, std::string> kVoiceSheets = {{CardClass::kSev, "sevrina"},
                                                       {CardClass::kRud, "rud"},
                                                       {CardClass::kLume, "lume"},
                                                       {CardClass::kGesh, "demo"},
                                                       {CardClass::kBrum, "fallen"}};

/// A cue in the voice sheet of the row's class.
Check Voice() {
    // The cue is sought in the sheet of the row's own class, so a voice that exists for another
    // class is still reported. An empty value means no voice and passes before the class is read.
    return [](const Content& content, const Row& row, const std::string& value) {
        if (value.empty()) return std::string();
        const auto sheet = kVoiceSheets.find(static_cast<CardClass>(Int(row, "class")));
        if (sheet == kVoiceSheets.end()) return fmt::format("has the voice {}, but its class has no voices", value);
        const auto bank = content.cues.find(sheet->second);
        // A sheet that is absent from `cues` is treated like a sheet that lacks the cue.
        if (bank == content.cues.end() || !bank->second.contains(value))
            return fmt::format("needs the missing cue {} in {}", value, sheet->second);
        return std::string();
    };
}

/// A card's own row: a unit, a support or an equipment by its kind.
Check CardRow() {
    return [](const Content& content, const Row& row, const std::string& value) {
        const char* kinds[] = {"character", "support", "equipment"};
        const int64_t kind = Int(row, "kind");
        // An unknown kind passes here, since the rule on the column "kind" reports it. The test
        // also keeps the index below within the array.
        if (!Codes(CardKind::kCharacter, CardKind::kSupport, CardKind::kEquipment).contains(kind)) return std::string();
        // The index works because the three kinds are numbered from 1 in the order of `kinds`.
        // Should the enum change, the array must follow. The check that Names builds is called at
        // once with this card's content, row and value.
        return Names(kinds[kind - 1])(content, row, value);
    };
}

/// Packs above the prize numbers are boxes, from which a card can be crafted. A card in none is a prize, which
/// selling all spares would turn into points unless it sells for nothing.
Check Packs() {
    return [](const Content& content, const Row& row, const std::string& value) {
        std::vector<int64_t> boxes = Ids(value);
        // Drops the prize numbers, 1 and below, so that they are not looked up as boxes: "1:12"
        // leaves 12 alone.
        std::erase_if(boxes, [](int64_t pack) { return pack <= 1; });
        // The boxes are joined to a text again because Names reads its ids from one. With no boxes
        // left the text is empty and passes.
        if (std::string error = Names("gacha")(content, row, fmt::format("{}", fmt::join(boxes, ":"))); !error.empty())
            return error;
        // A card passes if it has a box, has a "possession" of 0 or sells for 0. With the packs
        // "1", a "possession" of 1 and a "sell_point" of 50 none of these holds, and the card is
        // reported.
        if (!boxes.empty() || !Int(row, "possession") || Int(row, "sell_point") == 0) return std::string();
        return std::string("has no box above 1, so the card is a prize, which must sell for 0");
    };
}

/// The cards of a tutorial deck, in the columns "id1" to "id30".
Check TutorialDeckCards() {
    // The rule names "id1" alone and this loop visits the thirty columns itself, so a deck gets at
    // most one error from it. The message therefore repeats the column that failed. A slot of 0
    // passes as empty.
    return [](const Content& content, const Row& row, const std::string&) {
        for (int i = 1; i <= 30; ++i) {
            if (std::string error = Names("card")(content, row, At(row, fmt::format("id{}", i))); !error.empty())
                return fmt::format("id{} {}", i, error);
        }
        return std::string();
    };
}

/// A banner's detail is a box or an event by its category.
Check BannerDetail() {
    // The same number may be a key in both tables, so the category has to choose where to look.
    // Under other categories the detail is not looked up.
    return [](const Content& content, const Row& row, const std::string& value) {
        const int64_t category = Int(row, "category");
        if (category == static_cast<int64_t>(BannerCategory::kBox)) return Names("gacha")(content, row, value);
        if (category == static_cast<int64_t>(BannerCategory::kEvent)) return Names("event")(content, row, value);
        return std::string();
    };
}

/// The rows of `table` above `row`, which is one of them.
std::span<const Row> RowsBefore(const Content& content, const std::string& table, const Row& row) {
    // The place of the row is worked out from its address, so `row` must be the element in the
    // table itself and not a copy. The fourth row, at index 3, gives a span of the first three.
    // The table is not tested for being there, because a row of it is already at hand.
    const std::vector<Row>& rows = content.tables.find(table + "_master")->second.rows;
    return {rows.data(), static_cast<size_t>(&row - rows.data())};
}

/// Steps numbered from 1 without a gap in `stepColumn`, each reached at more "total_exp" than the step below it.
/// With a `group` column, the rows of each of its values are numbered apart.
Check Steps(std::string table, std::string stepColumn, std::string group = {}) {
    // Each row looks just one step down, yet together the rows prove the whole ladder: if 5 finds
    // 4, 4 finds 3 and so on, there is no gap down to 1.
    return [table, stepColumn, group](const Content& content, const Row& row, const std::string& value) {
        const int64_t step = Number(value);
        if (step == 1) return std::string();
        const std::vector<Row>& rows = content.tables.find(table + "_master")->second.rows;
        // Searches the whole table and not just the rows above, so the steps may be written in any
        // order. For the class levels, level 5 of class 2 is matched with level 4 of class 2, not
        // with level 4 of another class.
        const auto below = std::ranges::find_if(rows, [&](const Row& other) {
            return (group.empty() || At(other, group) == At(row, group)) && Int(other, stepColumn) == step - 1;
        });
        if (below == rows.end()) return fmt::format("has {}, but there is no step {}", step, step - 1);
        // Equal totals are refused too, since a step at the same "total_exp" as the one below
        // would leave that one without a range of its own.
        if (Int(*below, "total_exp") >= Int(row, "total_exp"))
            return fmt::format("is reached at total_exp {}, not above the {} of step {}", At(row, "total_exp"),
                               At(*below, "total_exp"), step - 1);
        return std::string();
    };
}

/// The next reward is the first of the event's rows that needs more wins, so the rows rise by wins.
Check RisingWins() {
    return [](const Content& content, const Row& row, const std::string& value) {
        // Unlike in Steps, the order in the file counts. Rewards of 3, 5 and 5 wins for one event
        // are reported at the second 5, as equal wins do not rise. Rows of other events may stand
        // in between and are passed over.
        for (const Row& earlier : RowsBefore(content, "event_reward", row)) {
            if (At(earlier, "event_id") == At(row, "event_id") && Int(earlier, "win_cnt") >= Number(value))
                return fmt::format("has {}, but an earlier reward of the event needs {}", value,
                                   At(earlier, "win_cnt"));
        }
        return std::string();
    };
}

/// The row of `table` whose key is `id`, or null.
const Row* FindRow(const Content& content, const std::string& table, int64_t id) {
    // The pointer returned leads into the content's own rows. If several rows share the key, the
    // first one is returned.
    const auto found = content.tables.find(table + "_master");
    if (found == content.tables.end()) return nullptr;
    const auto row = std::ranges::find_if(found->second.rows, [&](const Row& candidate) {
        // Compares texts, so a key that is a word is simply no match and does not throw.
        return At(candidate, found->second.keyColumn) == std::to_string(id);
    });
    return row == found->second.rows.end() ? nullptr : &*row;
}

/// A support card is played onto the board or without a target: one that aims at hand cards, or at no side, is never
/// offered.
Check PlayableSupport() {
    return [](const Content& content, const Row& row, const std::string& value) {
        // For the other kinds the same id names a row of another table, so it must not be sought
        // among the supports.
        if (Int(row, "kind") != static_cast<int64_t>(CardKind::kSupport)) return std::string();
        const Row* support = FindRow(content, "support", Number(value));
        // A missing support is left to CardRow, which runs on the same columns; reporting it here
        // would double the error. An id of 0, as for a card without a combo, ends here as well
        // unless the table has such a row.
        if (!support) return std::string();
        using enum SupportTarget2;
        // The kinds of target that a card can be played on, including the play without a target. A
        // new kind of target must be added here before cards may use it.
        const std::set<int64_t> playable =
            Codes(kNone, kCharacter, kField, kCharacterIncludeAfters, kSpace, kCardsInDeck);
        if (Int(*support, "target1") == static_cast<int64_t>(SupportTarget1::kNone))
            return fmt::format("plays the support {}, which aims at no side, so the card is never offered", value);
        if (!playable.contains(Int(*support, "target2")))
            return fmt::format("plays the support {}, whose target2 {} a card cannot be played on", value,
                               At(*support, "target2"));
        return std::string();
    };
}

/// The value of `name` in a "name:value" list joined by ","; `fallback` when the list lacks it.
int64_t ArgOf(std::string_view args, std::string_view name, int64_t fallback) {
    // For "num:2,side:1" the name "num" gives 2 and the name "x" gives the fallback. An entry that
    // is not exactly a name and a value is skipped, the first match wins, and a value that is no
    // number throws.
    for (const std::string_view pair : Split(args, ',')) {
        const std::vector<std::string_view> pieces = Split(pair, ':');
        if (pieces.size() == 2 && pieces[0] == name) return Number(pieces[1]);
    }
    return fallback;
}

/// Rows that the game looks up by fixed ids, in the tables that the content has.
std::vector<std::string> MissingFixedRows(const Content& content) {
    // These needs come from the game and not from a cell, so no entry in Rules can express them: a
    // row that is absent has no cell to check.
    std::vector<std::string> errors;
    const std::pair<const char*, int64_t> fixedRows[] = {
        {"sleeve", SettingDefault::kDeckSleeve}, {"mat", SettingDefault::kDeckMat}, {"rank", 1}, {"leader_skin", 100}};
    for (const auto& [table, id] : fixedRows) {
        // A table that is absent altogether is no error here, which lets a smaller set of tables
        // be checked.
        if (content.tables.contains(std::string(table) + "_master") && !content.Has(table, id))
            errors.push_back(fmt::format("{}_master lacks the row {}, which the game asks for by its id", table, id));
    }
    const auto skins = content.tables.find("leader_skin_master");
    if (skins == content.tables.end()) return errors;
    for (const CardClass cardClass : kDeckClasses) {
        // Both columns must hold the class. A skin that is of the class but not its default does
        // not count.
        const auto isDefault = [&](const Row& skin) {
            const auto number = static_cast<int64_t>(cardClass);
            return Int(skin, "default_class") == number && Int(skin, "class") == number;
        };
        // CheckMaster calls this function outside its own try, so an exception from Int would end
        // the whole check. Caught inside the loop, it becomes an error and the remaining classes
        // are still tested.
        try {
            if (std::ranges::none_of(skins->second.rows, isDefault))
                errors.push_back(
                    fmt::format("leader_skin_master has no default skin of class {}", static_cast<int>(cardClass)));
        } catch (const std::exception& error) {
            errors.push_back(fmt::format("leader_skin_master: {}", error.what()));
        }
    }
    return errors;
}

// One check is run apart for each of the columns. Several rules may name the same column; each
// then runs on its own and can add its own error.
struct Rule {
    const char* table;
    std::vector<const char*> columns;
    Check check;
};

/// Tables are named without their "_master".
const std::vector<Rule>& Rules() {
    // Built at the first call and kept from then on. Errors come out in the order of this list,
    // then by row, then by column. A rule for an absent table is skipped, but a column that a
    // present table lacks is reported for each of its rows.
    static const std::vector<Rule> rules = {
        {"append_card_effects", {"support_id"}, Names("support")},
        {"auto_deck", {"deck_id"}, Names("deck")},
        {"banner", {"detail_id"}, BannerDetail()},
        {"battle_emotion", {"skin_id"}, Names("leader_skin")},
        // The battle screen's occasions for a leader's line.
        {"battle_emotion", {"kind"}, OneOf({1, 2, 3, 4, 5, 6, 7, 8, 9})},
        {"battle_target_status", {"support_id"}, Names("support")},
        {"campaign_login_bonus_balloon", {"campaign_id"}, Names("campaign_login_bonus")},
        {"campaign_login_bonus_balloon", {"skin_id"}, Names("leader_skin")},
        {"card", {"kind"}, OneOf(Codes(CardKind::kCharacter, CardKind::kSupport, CardKind::kEquipment))},
        {"card", {"rare"}, OneOf(Codes(CardRare::kB, CardRare::kS, CardRare::kG, CardRare::kR))},
        {"card", {"class"}, OneOf(kCardClasses)},
        {"card", {"class"}, Names("class")},
        {"card", {"category"}, Names("card_category_name")},
        {"card", {"select_card_ids"}, NoneOrCount(2)},
        {"card", {"select_card_ids"}, Names("card")},
        {"card", {"status_id", "combo_status_id"}, CardRow()},
        {"card", {"status_id", "combo_status_id"}, PlayableSupport()},
        {"card", {"pack_ids"}, Packs()},
        {"card", {"contents_id", "view_id"}, Pictures("Card", {"/Card.png", "/Icon.png", "/Koma.png"})},
        {"card", {"summon_voice", "destruction_voice"}, Voice()},
        {"category_check", {"num"}, AtLeast(1)},
        {"chapter", {"my_deck_id", "enemy_deck_id"}, Names("deck")},
        {"chapter", {"my_skin_id", "enemy_skin_id"}, Names("leader_skin")},
        {"chapter", {"common_ai_id", "class_ai_id"}, Names("battle_ai")},
        {"chapter", {"ai_strength_id"}, Names("battle_ai_strength")},
        {"character", {"support_ids", "equipment_support_ids"}, Names("support")},
        {"character",
         {"support_triggers", "support_end_triggers", "support_trigger_categories"},
         AsLongAs("support_ids")},
        {"character",
         {"equipment_support_triggers", "equipment_support_end_triggers", "equipment_support_trigger_categories"},
         AsLongAs("equipment_support_ids")},
        {"character", {"support_trigger_categories", "equipment_support_trigger_categories"}, OneOf(kTargetCategories)},
        {"charging_support", {"released_support_id"}, Names("support")},
        {"class_level", {"class"}, Names("class")},
        {"class_level", {"lv"}, Steps("class_level", "lv", "class")},
        {"daily_quest", {"special_id"}, Names("special_quest")},
        {"deck", {"card_ids"}, Names("card", true)},
        {"deck_shop", {"deck_id"}, Names("deck")},
        {"deck_shop", {"price_id"}, Names("initial_price")},
        {"deck_shop", {"icon_card_id", "view_card_ids"}, Names("card")},
        {"deck_shop", {"sleeve_ids"}, Names("sleeve")},
        {"deck_shop", {"mat_ids"}, Names("mat")},
        {"deck_shop", {"deck_id"}, Pictures("Shop/Deck", {".png"})},
        {"equipment", {"add_support_ids"}, Names("support")},
        {"equipment", {"add_support_triggers", "add_support_trigger_categories"}, AsLongAs("add_support_ids")},
        {"equipment", {"add_support_trigger_categories"}, OneOf(kTargetCategories)},
        {"event_deck", {"event_id"}, Names("event")},
        {"event_deck", {"deck_id"}, Names("deck")},
        {"event_deck", {"sleeve_id"}, Names("sleeve")},
        {"event_deck", {"mat_id"}, Names("mat")},
        {"event_deck", {"deck_id"}, Pictures("Shop/Deck", {".png"})},
        {"event_reward", {"event_id"}, Names("event")},
        {"event_reward", {"win_cnt"}, RisingWins()},
        {"gacha", {"ticket"}, Names("item")},
        {"gacha_benefits_schedule", {"gacha_id"}, Names("gacha")},
        {"gacha_campaign", {"gacha_ids"}, Names("gacha", true)},
        // A campaign of priority 0 never beats the empty one.
        {"gacha_campaign", {"priority"}, AtLeast(1)},
        {"leader_skin", {"skin_id"}, Names("login_bonus_balloon")},
        {"leader_skin",
         {"default_class"},
         [](const Content&, const Row& row, const std::string& value) {
             // The default skin of a class sets the class of a deck that wears it.
             return value != "0" && value != At(row, "class")
                        ? fmt::format("makes the skin the default of class {}, but it is of class {}", value,
                                      At(row, "class"))
                        : std::string();
         }},
        {"leader_skin",
         {"skin_id"},
         Pictures("Skin", {"/5.png", "/Scenario5.png", "/IngameIcon5.png", "/{}.atlas.json"})},
        {"leader_skin",
         {"title_voice", "admission_voice", "battle_start_voice", "battle_start_mirror_voice", "game_voice1",
          "game_voice2", "result_voice", "stabbed_voice", "emot_voice1", "emot_voice2", "emot_voice3", "emot_voice4",
          "emot_voice5"},
         Voice()},
        {"leader_skin_shop",
         {"item_id"},
         [](const Content& content, const Row&, const std::string& value) {
             // Reward cells look an id up as a shop item before they take it for a skin.
             return content.Has("leader_skin", Number(value)) ? std::string("is also the id of a leader skin")
                                                              : std::string();
         }},
        {"leader_skin_shop", {"preview_id"}, Names("preview")},
        {"leader_skin_shop", {"skin_id"}, Names("leader_skin")},
        {"leader_skin_shop", {"card_ids"}, Names("card", true)},
        {"leader_skin_shop", {"sleeve_ids"}, Names("sleeve")},
        {"leader_skin_shop", {"set_item_ids"}, Names("leader_skin_shop")},
        {"login_bonus_balloon", {"skin_id"}, Names("leader_skin")},
        {"mat", {"mat_id"}, Pictures("Mat", {"/Mat.png", "/Select.png", "/Deck.png", "/Icon.png", "/{}.atlas.json"})},
        {"mat_shop", {"preview_id"}, Names("preview")},
        {"mat_shop", {"preview_id"}, AsLongAs("mat_ids")},
        {"mat_shop", {"mat_ids"}, Names("mat")},
        {"practice_battle", {"chapter_id"}, Names("chapter")},
        {"preview", {"skin_id"}, Names("leader_skin")},
        {"preview", {"sleeve_id"}, Names("sleeve")},
        {"preview", {"mat_id"}, Names("mat")},
        {"quest", {"special_id"}, Names("special_quest")},
        {"rank", {"down_rank_id"}, Names("rank")},
        {"rank", {"rank_id"}, Steps("rank", "rank_id")},
        {"season_reward", {"season_no"}, Names("season")},
        {"sleeve", {"sleeve_id"}, Pictures("Sleeve", {"/UI.png", "/3DSleeve.png", "/Deck.png"})},
        {"sleeve_shop", {"preview_id"}, Names("preview")},
        {"sleeve_shop", {"preview_id"}, AsLongAs("sleeve_ids")},
        {"sleeve_shop", {"sleeve_ids"}, Names("sleeve")},
        {"status_check_append", {"append_support_id"}, Names("support")},
        {"story", {"chapter_ids"}, Names("chapter")},
        {"support",
         {"summon_card_ids", "evolution_card_id", "hand_summon_card_id", "deck_summon_card_id", "transform_card_id"},
         Names("card")},
        {"support",
         {"use_support_id_to_summoned_unit", "collect_add_support", "collect_end_add_support",
          "cannot_copy_equipment_use_support_id", "second_target_support_id", "support_end_add_support_id"},
         Names("support")},
        {"support", {"target_character_id"}, Names("character")},
        {"support", {"use_field_check_id", "multiply_field_check_id"}, Names("category_check")},
        {"support", {"trick_support_id"}, Names("trick_support")},
        {"support", {"append_card_effects_id"}, Names("append_card_effects")},
        {"support", {"charging_support_id"}, Names("charging_support")},
        {"support", {"status_check_append_id"}, Names("status_check_append")},
        {"support", {"target_category"}, OneOf(kTargetCategories)},
        {"support",
         {"target3"},
         [](const Content&, const Row& row, const std::string& value) {
             // The chosen slot is the whole area, so leaving it out leaves nothing.
             return Number(value) == static_cast<int64_t>(SupportTarget3::kSingle) &&
                            Int(row, "target_range_myself") == 0
                        ? std::string("aims at the chosen slot alone but leaves that slot out, so it hits nothing")
                        : std::string();
         }},
        {"support",
         {"attack_range_cnt"},
         [](const Content&, const Row&, const std::string& value) {
             // Just 0 is refused here; -1 and other numbers pass.
             return Number(value) == 0 ? std::string("has 0, but a range for good has -1") : std::string();
         }},
        {"support",
         {"copy_equipment_args"},
         [](const Content&, const Row& row, const std::string& value) {
             // A unit wears the copies, and there is room for two at most.
             const int64_t copies = ArgOf(value, "num", 1);
             // A missing "num" counts as 1 and passes, while "num:3" is reported. The count
             // matters just for supports that copy from the field, so others may leave it at
             // whatever number they have.
             return Int(row, "copy_equipment_from_field") != 0 && (copies < 1 || copies > 2)
                        ? fmt::format("copies {} pieces of equipment, not 1 or 2", copies)
                        : std::string();
         }},
        {"support",
         {"support_effect_kind"},
         [](const Content&, const Row& row, const std::string& value) {
             // Hand cards play no animation of the board.
             using enum SupportTarget2;
             // Both targets that reach the hand count, with or without the later cards.
             const std::set<int64_t> hand = Codes(kHand, kHandIncludeAfters);
             // The message below spells these two out as 0 and 1, so the two places must change
             // together.
             const std::set<int64_t> allowed = Codes(SupportEffectKind::kNone, SupportEffectKind::kCharacterUnique);
             return hand.contains(Int(row, "target2")) && !allowed.contains(Number(value))
                        ? fmt::format("plays the effect kind {} on hand cards, which only kinds 0 and 1 can", value)
                        : std::string();
         }},
        {"support",
         {"enable_turn"},
         [](const Content&, const Row&, const std::string& value) {
             // 0 turns is a real length, not "for good".
             return Number(value) == 0 ? std::string("has 0, but a lasting support has -1") : std::string();
         }},
        {"support",
         {"repeat_damage_cnt"},
         [](const Content&, const Row& row, const std::string& value) {
             // The only effects that a repeated round can play.
             const std::set<int64_t> repeatable = {0, 4, 14};
             // A count of 0 or less means no repeat and allows every effect. With a count of 2,
             // effect 4 passes and effect 5 is reported. The cell of the effect is read just when
             // there is a repeat.
             return Number(value) > 0 && !repeatable.contains(Int(row, "support_effect_kind"))
                        ? fmt::format("repeats the effect kind {}, which a repeat cannot play",
                                      At(row, "support_effect_kind"))
                        : std::string();
         }},
        {"support_sacrifice", {"support_id"}, Names("support")},
        {"support_target_status", {"support_id"}, Names("support")},
        {"support_trash_summon", {"support_id"}, Names("support")},
        {"support_trash_summon", {"card_id"}, Names("card")},
        {"trick_support", {"support_id_at_hit", "support_id_at_miss"}, Names("support")},
        {"trick_support", {"trick_support_id_at_hit", "trick_support_id_at_miss"}, Names("trick_support")},
        {"tutorial_card", {"card_id", "select_card_ids"}, Names("card")},
        {"tutorial_character", {"character_id"}, Names("character")},
        {"tutorial_deck", {"skin_id"}, Names("leader_skin")},
        {"tutorial_deck", {"sleeve_id"}, Names("sleeve")},
        {"tutorial_deck", {"mat_id"}, Names("mat")},
        {"tutorial_deck", {"common_ai_id", "class_ai_id"}, Names("battle_ai")},
        {"tutorial_deck", {"ai_strength_id"}, Names("battle_ai_strength")},
        {"tutorial_deck", {"id1"}, TutorialDeckCards()},
        {"tutorial_equipment", {"equipment_id"}, Names("equipment")},
        {"tutorial_support", {"support_id"}, Names("support")},
    };
    return rules;
}

}  // namespace

// Gathers errors instead of stopping at the first, so one run shows as many as it can. The
// pictures must be given as paths that begin with "Image/", since Pictures builds them in that
// form and compares whole texts.
std::vector<std::string> CheckMaster(const fs::path& folder, const std::set<std::string>& pictures,
                                     const CueNames& cues) {
    std::vector<std::string> errors;
    Content content{{}, pictures, cues};
    std::map<std::string, std::vector<fs::path>> files;
    for (const fs::path& file : ListFiles(folder)) {
        // The first part of the relative path, without its extension, names the table.
        // "card_master.json" and "card_master/common.json" therefore both feed "card_master".
        // ListFiles sorts the paths, which fixes the order in which defaults carry over from file
        // to file.
        if (file.extension() == ".json") files[file.begin()->stem().string()].push_back(file);
    }
    // Each table has its own try, so one that cannot be read does not keep the others from being
    // checked.
    for (const auto& [name, tableFiles] : files) {
        try {
            // The right side runs first, so a table that throws leaves no entry behind. Its own
            // rules are then skipped, while ids in other tables that point into it are reported as
            // missing.
            content.tables[name] = ReadTable(folder, tableFiles);
        } catch (const Json::parse_error&) {
            // Reported where the file is copied, with its line.
        } catch (const std::exception& error) {
            errors.push_back(fmt::format("{}: {}", name, error.what()));
        }
    }
    // Starts after the last table is loaded, because a rule on "banner" may look into "gacha",
    // which comes later by name.
    for (const auto& [tableName, columns, check] : Rules()) {
        const auto table = content.tables.find(std::string(tableName) + "_master");
        if (table == content.tables.end()) continue;
        for (const Row& row : table->second.rows) {
            for (const char* column : columns) {
                std::string error;
                try {
                    // At is called inside the try, so an absent column is reported like a failed
                    // check. A finished line reads like "card_master 1201 category: names the
                    // missing card_category_name 9".
                    error = check(content, row, At(row, column));
                } catch (const std::exception& thrown) {
                    error = thrown.what();
                }
                // Reading the key outside the try is sound because ReadTable has already required
                // the key column of each row.
                if (!error.empty())
                    errors.push_back(
                        fmt::format("{}_master {} {}: {}", tableName, At(row, table->second.keyColumn), column, error));
            }
        }
    }
    std::ranges::move(MissingFixedRows(content), std::back_inserter(errors));
    return errors;
}

}  // namespace veltrune::pack
