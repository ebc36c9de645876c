#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/base/text.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = VELTRUNE_SOURCE_DIR;

/// A name the game must not use, and the fixed texts in which it stands anyway.
struct Misnaming {
    std::string name;
    std::string wrong;
    std::vector<std::string> keptIn;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::string> Entries(const std::string& cell) {
    std::vector<std::string> entries;
    for (const std::string& entry : Split(cell, "、")) {
        if (const std::string trimmed(Trim(entry)); !trimmed.empty()) entries.push_back(trimmed);
    }
    return entries;
}

/// The rows of the table of names in the words page.
std::vector<Misnaming> ReadMisnamings() {
    std::vector<Misnaming> misnamings;
    std::istringstream page(ReadFile(kSource / "docs/terms.md"));
    for (std::string line; std::getline(page, line);) {
        if (!line.starts_with("| ") || line.starts_with("| Name") || line.starts_with("|---")) continue;
        const std::vector<std::string> cells = Split(line, "|");
        if (cells.size() < 6) continue;
        for (const std::string& wrong : Entries(cells[3])) {
            misnamings.push_back({std::string(Trim(cells[1])), wrong, Entries(cells[4])});
        }
    }
    return misnamings;
}

/// What the player may read in a source file: all of a content file, and the strings of the code that hold
/// Japanese (the code's English strings speak to hosts and developers).
std::string PlayerText(const fs::path& path) {
    const std::string text = ReadFile(path);
    if (path.extension() != ".cpp" && path.extension() != ".h") return text;
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    std::string shown;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
        const std::string body = (*it)[1];
        if (std::ranges::any_of(body, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            shown += body + "\n";
        }
    }
    return shown;
}

std::vector<fs::path> GameTexts() {
    static const std::vector<std::string> kinds{".xml", ".json", ".html", ".svg", ".cpp", ".h"};
    std::vector<fs::path> files;
    for (const char* folder : {"assets", "src"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSource / folder)) {
            if (entry.is_regular_file() && std::ranges::count(kinds, entry.path().extension().string())) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

TEST(TermsTest, EveryTextOfTheGameCallsEachThingByItsOneName) {
    const std::vector<Misnaming> misnamings = ReadMisnamings();
    // The page's table must have been read, or the walk below proves nothing.
    ASSERT_GE(misnamings.size(), 10u);

    const std::vector<fs::path> files = GameTexts();
    ASSERT_GE(files.size(), 500u);
    for (const fs::path& file : files) {
        const std::string text = PlayerText(file);
        for (const Misnaming& misnaming : misnamings) {
            std::string rest = text;
            for (const std::string& kept : misnaming.keptIn) rest = ReplaceAll(rest, kept, "");
            EXPECT_EQ(rest.find(misnaming.wrong), std::string::npos)
                << fs::relative(file, kSource).string() << " says 「" << misnaming.wrong << "」 for 「"
                << misnaming.name << "」";
        }
    }
}

}  // namespace
}  // namespace veltrune
