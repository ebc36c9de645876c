/*
 * Turns an English word into its plural or singular in up to three stages. WordIrregular looks the
 * whole word up in a table of pairs; if it is not there, ApplyRules lets uncountable words past
 * the rules and sends the rest through a list of regular expressions, where the last entry that
 * matches decides. ToReturnWord gives what the table or a rule produced the letter case of the
 * text it replaces. The tables are constant and nothing is kept between calls.
 */
#include "framework/word_utils.h"

#include <algorithm>
#include <optional>
#include <regex>
#include <vector>

#include "engine/base/text.h"

namespace veltrune::QuorvantLocalizeTools::WordUtils {
namespace {

// Pairs of whole words that are tried before the rules and so shield exceptions from them: without
// its row, "human" would meet m[ae]n$ and become "humen". Rows may share a plural, and the search
// takes the first of them, so "they" turns into "he" and "themselves" into "itself". The order of
// such rows therefore matters.
struct Forms {
    std::string_view singular;
    std::string_view plural;
};

// The pattern ignores case and is anchored to the end of the word; just the matched part is
// replaced. In the replacement $1 and $2 stand for groups and $0 for the whole match. A pattern
// can accept the finished form too, as (?:us|i)$ does, which keeps "cacti" as it is.
struct Rule {
    const char* pattern;
    const char* replacement;
};

// clang-format off
constexpr Forms kIrregularRules[] = {
    {"i", "we"}, {"me", "us"}, {"he", "they"}, {"she", "they"},
    {"them", "them"}, {"myself", "ourselves"}, {"yourself", "yourselves"}, {"itself", "themselves"},
    {"herself", "themselves"}, {"himself", "themselves"}, {"themself", "themselves"}, {"is", "are"},
    {"was", "were"}, {"has", "have"}, {"this", "these"}, {"that", "those"},
    {"echo", "echoes"}, {"dingo", "dingoes"}, {"volcano", "volcanoes"}, {"tornado", "tornadoes"},
    {"torpedo", "torpedoes"}, {"genus", "genera"}, {"viscus", "viscera"}, {"stigma", "stigmata"},
    {"stoma", "stomata"}, {"dogma", "dogmata"}, {"lemma", "lemmata"}, {"schema", "schemata"},
    {"anathema", "anathemata"}, {"ox", "oxen"}, {"axe", "axes"}, {"die", "dice"},
    {"yes", "yeses"}, {"foot", "feet"}, {"eave", "eaves"}, {"goose", "geese"},
    {"tooth", "teeth"}, {"quiz", "quizzes"}, {"human", "humans"}, {"proof", "proofs"},
    {"carve", "carves"}, {"valve", "valves"}, {"looey", "looies"}, {"thief", "thieves"},
    {"groove", "grooves"}, {"pickaxe", "pickaxes"}, {"whiskey", "whiskies"},
};
// clang-format on

// In both lists a later rule holds over an earlier one.
constexpr Rule kPluralRules[] = {
    {"s?$", "s"},
    {R"([^\x00-\x7F]$)", "$0"},
    {"([^aeiou]ese)$", "$1"},
    {"(ax|test)is$", "$1es"},
    {"(alias|[^aou]us|tlas|gas|ris)$", "$1es"},
    {"(e[mn]u)s?$", "$1s"},
    {"([^l]ias|[aeiou]las|[emjzr]as|[iu]am)$", "$1"},
    {"(alumn|syllab|octop|vir|radi|nucle|fung|cact|stimul|termin|bacill|foc|uter|loc|strat)(?:us|i)$", "$1i"},
    {"(alumn|alg|vertebr)(?:a|ae)$", "$1ae"},
    {"(seraph|cherub)(?:im)?$", "$1im"},
    {"(her|at|gr)o$", "$1oes"},
    {"(agend|addend|millenni|dat|extrem|bacteri|desiderat|strat|candelabr|errat|ov|symposi|curricul|automat|quor)(?:a|"
     "um)$",
     "$1a"},
    {"(apheli|hyperbat|periheli|asyndet|noumen|phenomen|criteri|organ|prolegomen|hedr|automat)(?:a|on)$", "$1a"},
    {"sis$", "ses"},
    {"(?:(kni|wi|li)fe|(ar|l|ea|eo|oa|hoo)f)$", "$1$2ves"},
    {"([^aeiouy]|qu)y$", "$1ies"},
    {"([^ch][ieo][ln])ey$", "$1ies"},
    {"(x|ch|ss|sh|zz)$", "$1es"},
    {"(matr|cod|mur|sil|vert|ind|append)(?:ix|ex)$", "$1ices"},
    {"(m|l)(?:ice|ouse)$", "$1ice"},
    {"(pe)(?:rson|ople)$", "$1ople"},
    {"(child)(?:ren)?$", "$1ren"},
    {"eaux$", "$0"},
    {"m[ae]n$", "men"},
    {"^thou$", "you"},
    {"pox$", "$0"},
    {"ois$", "$0"},
    {"deer$", "$0"},
    {"fish$", "$0"},
    {"sheep$", "$0"},
    {"measles$", "$0"},
    {"[^aeiou]ese$", "$0"},
};

// The s$ at the top is the fallback, and entries below it guard words that it would damage: "bus"
// matches [^aou]us with the optional "es" absent and stays "bus" instead of becoming "bu". The \b
// in the "ie" rule tells "lies", which gives "lie", from "replies", which falls back to ies$ and
// gives "reply".
constexpr Rule kSingularRules[] = {
    {"s$", ""},
    {"(ss)$", "$1"},
    {"((a)naly|(b)a|(d)iagno|(p)arenthe|(p)rogno|(s)ynop|(t)he)(?:sis|ses)$", "$1sis"},
    {"(^analy)(?:sis|ses)$", "$1sis"},
    {R"((wi|kni|(?:after|half|high|low|mid|non|night|[^\w]|^)li)ves$)", "$1fe"},
    {"(ar|(?:wo|[ae])l|[eo][ao])ves$", "$1f"},
    {"ies$", "y"},
    {R"(\b([pl]|zomb|(?:neck|cross)?t|coll|faer|food|gen|goon|group|lass|talk|goal|cut)ies$)", "$1ie"},
    {R"(\b(mon|smil)ies$)", "$1ey"},
    {"(m|l)ice$", "$1ouse"},
    {"(seraph|cherub)im$", "$1"},
    {"(x|ch|ss|sh|zz|tto|go|cho|alias|[^aou]us|tlas|gas|(?:her|at|gr)o|ris)(?:es)?$", "$1"},
    {"(e[mn]u)s?$", "$1"},
    {"(movie|twelve)s$", "$1"},
    {"(cris|test|diagnos)(?:is|es)$", "$1is"},
    {"(alumn|syllab|octop|vir|radi|nucle|fung|cact|stimul|termin|bacill|foc|uter|loc|strat)(?:us|i)$", "$1us"},
    {"(agend|addend|millenni|dat|extrem|bacteri|desiderat|strat|candelabr|errat|ov|symposi|curricul|quor)a$", "$1um"},
    {"(apheli|hyperbat|periheli|asyndet|noumen|phenomen|criteri|organ|prolegomen|hedr|automat)a$", "$1on"},
    {"(alumn|alg|vertebr)ae$", "$1a"},
    {"(cod|mur|sil|vert|ind)ices$", "$1ex"},
    {"(matr|append)ices$", "$1ix"},
    {"(pe)(rson|ople)$", "$1rson"},
    {"(child)ren$", "$1"},
    {"(eau)x?$", "$1"},
    {"men$", "man"},
    {"pox$", "$0"},
    {"ois$", "$0"},
    {"deer$", "$0"},
    {"fish$", "$0"},
    {"sheep$", "$0"},
    {"measles$", "$0"},
    {"[^aeiou]ese$", "$0"},
};

// Entries must be lower case, because the word is lowered before it is compared, and they match
// whole words only. Without its entry "series" would hit ies$ and turn into "sery".
constexpr std::string_view kUncountables[] = {
    "advice",     "adulthood",      "agenda",   "aid",        "alcohol",      "ammo",
    "athletics",  "bison",          "blood",    "bream",      "buffalo",      "butter",
    "carp",       "cash",           "chassis",  "chess",      "clothing",     "commerce",
    "cod",        "cooperation",    "corps",    "digestion",  "debris",       "diabetes",
    "energy",     "equipment",      "elk",      "excretion",  "expertise",    "flounder",
    "fun",        "gallows",        "garbage",  "graffiti",   "headquarters", "health",
    "herpes",     "highjinks",      "homework", "housework",  "information",  "jeans",
    "justice",    "kudos",          "labour",   "literature", "machinery",    "mackerel",
    "mail",       "media",          "mews",     "moose",      "music",        "news",
    "pike",       "plankton",       "pliers",   "pollution",  "premises",     "rain",
    "research",   "rice",           "salmon",   "scissors",   "series",       "sewage",
    "shambles",   "shrimp",         "species",  "staff",      "swine",        "trout",
    "traffic",    "transportation", "tuna",     "wealth",     "welfare",      "whiting",
    "wildebeest", "wildlife",       "you"};

// oldWord may be just the matched ending. For "CITY" the piece "TY" yields "Ties", which becomes
// "TIES"; for "City" the piece "ty" yields "ties", and the capital survives in the prefix that
// ApplyRules leaves alone.
std::string ToReturnWord(const std::string& oldWord, const std::string& newWord) {
    // An unchanged piece keeps even mixed case. An empty one must leave here, since substr(1)
    // below would throw on it.
    if (oldWord == newWord || newWord.empty()) return newWord;
    if (oldWord == ToUpper(oldWord)) return ToUpper(newWord);
    if (oldWord[0] >= 'A' && oldWord[0] <= 'Z') return ToUpper(newWord.substr(0, 1)) + newWord.substr(1);
    return ToLower(newWord);
}

// Searches the column to convert from and then the column to convert to, so that a finished form
// is recognised as well. Without the second pass Pluralize("geese") would reach the rules and give
// "geeses".
std::optional<std::string> WordIrregular(const std::string& word, bool plural) {
    const auto from = plural ? &Forms::singular : &Forms::plural;
    const auto to = plural ? &Forms::plural : &Forms::singular;
    const std::string lower = ToLower(word);
    for (const auto form : {from, to}) {
        const auto found = std::ranges::find(kIrregularRules, lower, form);
        if (found != std::end(kIrregularRules)) return ToReturnWord(word, std::string((*found).*to));
    }
    return std::nullopt;
}

std::string ApplyRules(const std::string& word, std::span<const Rule> rules) {
    // The empty word has to stop here: s?$ would match it at position 0 with length 0, and the
    // case lookup below would then start before the string.
    if (word.empty() || std::ranges::count(kUncountables, ToLower(word)) > 0) return ToLower(word);
    // Read backwards, the first hit is the last matching entry: "cactus" gets "cacti" from its own
    // rule before [^aou]us can make it "cactuses".
    for (const Rule& rule : rules | std::views::reverse) {
        std::smatch match;
        if (!std::regex_search(word, match, std::regex(rule.pattern, std::regex::icase))) continue;
        // On "CAT" the pattern s?$ matches an empty piece at the end, so the letter before it,
        // "T", supplies the case and the result is "CATS".
        const std::string caseReference = match.length() > 0 ? match.str() : word.substr(match.position() - 1, 1);
        // std::regex writes the whole match as $& in a format string, where the tables use $0.
        const std::string replacement = match.format(ReplaceAll(rule.replacement, "$0", "$&"));
        return match.prefix().str() + ToReturnWord(caseReference, replacement) + match.suffix().str();
    }
    // Reached with the singular rules, for a word such as "cat" that none of them matches; in the
    // plural list s?$ matches whatever is left.
    return word;
}

}  // namespace

std::string Pluralize(const std::string& word) {
    const std::optional<std::string> irregular = WordIrregular(word, true);
    return irregular ? *irregular : ApplyRules(word, kPluralRules);
}

std::string Singularize(const std::string& word) {
    const std::optional<std::string> irregular = WordIrregular(word, false);
    return irregular ? *irregular : ApplyRules(word, kSingularRules);
}

}  // namespace veltrune::QuorvantLocalizeTools::WordUtils
