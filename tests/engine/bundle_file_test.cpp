#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "engine/resources/bundle_file.h"
#include "support/temp_folder.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;

long OpenDescriptors() { return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()); }

void WriteBundle(const fs::path& file, const std::map<std::string, std::string>& assets) {
    const fs::path written = fs::path(file) += ".new";
    std::ofstream(written, std::ios::binary) << BundleFile::Build(assets);
    fs::rename(written, file);
}

// Every sound bank kept a descriptor for as long as the game ran: some fifty of them, of a limit that may be 64.
TEST(BundleFileTest, HoldsNoFileOpenAndReadsOneReplacedSinceByItsOwnIndex) {
    const TempFolder folder;
    const fs::path file = folder.Path() / "bank";
    WriteBundle(file, {{"a", "one"}, {"b", "two"}});
    const long before = OpenDescriptors();
    const std::optional<BundleFile> bundle = BundleFile::Open(file);
    ASSERT_TRUE(bundle);
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(bundle->Read("b"), "two");
    EXPECT_EQ(OpenDescriptors(), before);

    // As a download replaces a bank: the old offsets would read the wrong bytes.
    WriteBundle(file, {{"a", "three"}, {"b", "a longer two"}});
    EXPECT_EQ(bundle->Read("b"), "a longer two");
    EXPECT_EQ(bundle->Read("a"), "three");
}

}  // namespace
}  // namespace veltrune
