/*
 * Drives the bundle downloader against the test server and checks what ends up installed. Bundles
 * enter the queue from the server's own list or through Offer, which also sets the answer to the
 * next download; Download then runs the queue until it is empty or an error stops it. A failed
 * entry stays queued, so calling Download again retries it. Installed reads back through the
 * bundle manager, which shows whether a failure left the old content in place.
 */
#include "engine/crypto/crypto.h"
#include "engine/draw/texture.h"
#include "engine/resources/resources.h"
#include "engine/storage/files.h"
#include "net/asset_bundle_manager.h"
#include "net/file_utils.h"
#include "support/game_test.h"

namespace veltrune {
namespace {

using server::Fault;

constexpr char kDownloadPath[] = "/asset_bundle/download.php";
constexpr auto kData = FileUtils::FileType::kData;

class DownloadTest : public GameTest {
protected:
    DownloadTest() { Start(""); }

    /// The title's check, as at a scene's start.
    void CheckForBundles() {
        AssetBundleManager& bundles = AssetBundleManager::Instance();
        bundles.Init();
        // Init must come first, because the request carries the revision acquired so far.
        const Json reply =
            Server().Post("/resource/check_download.php", {{"asset_bundle_revision", bundles.GetAcquiredRevision()}});
        AssetBundleManager::MakeDownloadList(reply["list"], _downloader);
        bundles.SetRelesedRevision(NumberAt<uint32_t>(reply, "relesed_revision"));
    }

    FileDownloader::Error Download() {
        _downloader.Start();
        EXPECT_TRUE(StepUntil([&] { return _downloader.HasError() || !_downloader.NeedsDownload(); }));
        Step();
        return _downloader.ErrorKind();
    }

    /// Queues a bundle that the server answers with `body`.
    void Offer(const std::string& uuid, int revision, const std::string& body, int64_t size = -1,
               const std::string& name = "image_test", const std::string& digest = "") {
        // A negative size stands for the real length of the body; another value lets a test
        // announce a length that the body does not have.
        Json entry = {{"uuid", uuid},
                      {"revision", revision},
                      {"name", name},
                      {"filesize", size < 0 ? std::ssize(body) : size},
                      {"update_time", "2020-01-01 00:00:00"},
                      {"dependencies", ""}};
        if (!digest.empty()) entry["sha256"] = digest;
        // Queued before the answer is injected: if the entry is refused with an exception, no
        // answer is left over for a later download.
        AssetBundleManager::MakeDownloadList({{"entry", entry}}, _downloader);
        Server().Inject(kDownloadPath, Fault::Raw(body));
    }

    static std::string BundleOf(const std::string& text) {
        return BundleFile::Build({{"Assets/Resources/a.txt", text}});
    }

    static std::optional<std::string> Installed() {
        // Init makes the manager take up what has just been installed. The folder "Image/Test" is
        // served by the bundle "image_test".
        AssetBundleManager::Instance().Init();
        return AssetBundleManager::Instance().LoadAsset("Image/Test", "a.txt");
    }

    FileDownloader _downloader;
};

TEST_F(DownloadTest, ResumesWhereTheServerWentAwayAndRepairsADamagedManifest) {
    CheckForBundles();
    const int count = _downloader.DownloadCount();
    ASSERT_GE(count, 2);
    _downloader.SetOnDequeueForAssetBundle([&](int left) {
        // The server goes away after the first bundle, so one is installed and count - 1 remain.
        // The revision is saved only when nothing is left.
        if (left == count - 1) Server().Halt();
        if (left == 0) AssetBundleManager::Instance().SaveAcquiredRevision();
    });
    EXPECT_EQ(Download(), FileDownloader::Error::kOther);
    EXPECT_EQ(_downloader.DownloadCount(), count - 1);

    Server().Resume();
    EXPECT_EQ(Download(), FileDownloader::Error::kNone);
    Start("");
    CheckForBundles();
    EXPECT_FALSE(_downloader.NeedsDownload());
    EXPECT_NE(AssetBundleManager::Instance().GetAcquiredRevision(), 0U);

    // An unreadable manifest counts as nothing installed, so the full number is listed again.
    FileUtils::Save(AssetBundleManifest::GetManifestPath(), "{\"torn", kData);
    CheckForBundles();
    EXPECT_EQ(_downloader.DownloadCount(), count);
}

TEST_F(DownloadTest, ABadUpdateLeavesTheOldBundleAndANewUuidReplacesIt) {
    Offer("one", 1, BundleOf("old"));
    ASSERT_EQ(Download(), FileDownloader::Error::kNone);

    const std::string update = BundleOf("new");
    // The announced size is that of the good update, so this shorter body must be refused.
    Offer("one", 2, "cut short", std::ssize(update));
    // Each pass downloads the answer set before it and then sets the next: too short, too long,
    // then status 404 with the right body. The good one is left for the download after the loop.
    for (const Fault& next : {Fault::Raw(update + "too long"), Fault::Raw(update, 404), Fault::Raw(update)}) {
        EXPECT_EQ(Download(), FileDownloader::Error::kOther);
        EXPECT_EQ(Installed(), "old");
        Server().Inject(kDownloadPath, next);
    }
    EXPECT_EQ(Download(), FileDownloader::Error::kNone);
    EXPECT_EQ(Installed(), "new");

    // Another uuid under the same bundle name takes the old one's place, and the manifest keeps a
    // single entry.
    Offer("another", 1, BundleOf("moved"));
    EXPECT_EQ(Download(), FileDownloader::Error::kNone);
    EXPECT_EQ(Installed(), "moved");
    EXPECT_EQ(AssetBundleManifest::GetLocalManifestJson().size(), 1U);
}

TEST_F(DownloadTest, AFileUnlikeItsDigestLeavesTheOldOneAndAMalformedDigestIsRefused) {
    Offer("one", 1, BundleOf("old"));
    ASSERT_EQ(Download(), FileDownloader::Error::kNone);

    const std::string update = BundleOf("new");
    crypto::Sha256 digest;
    digest.Add(update);
    const std::string hex = crypto::Hex(digest.Finish());
    std::string spoilt = update;
    // One flipped bit keeps the length the same, so only the digest can tell the two files apart.
    spoilt.back() ^= 1;
    Offer("one", 2, spoilt, -1, "image_test", hex);
    EXPECT_EQ(Download(), FileDownloader::Error::kDamaged);
    EXPECT_EQ(Installed(), "old");
    Server().Inject(kDownloadPath, Fault::Raw(update));
    EXPECT_EQ(Download(), FileDownloader::Error::kNone);
    EXPECT_EQ(Installed(), "new");

    // One digit short, one character that is not hexadecimal, and the right length made of spaces.
    // Each is refused before it enters the queue.
    for (const std::string& malformed : {hex.substr(1), "Z" + hex.substr(1), std::string(64, ' ')}) {
        EXPECT_THROW(Offer("two", 3, BundleOf("never"), -1, "image_test", malformed), FormatError) << malformed;
    }
    EXPECT_FALSE(_downloader.NeedsDownload());
}

TEST_F(DownloadTest, ADownloadedPictureReplacesThePackagedOne) {
    const std::string path = "Image/WidgetAtlas/Common/CommonAtlas";
    // Makes sure that the packaged picture is not itself 3 wide, or the check at the end would
    // prove nothing.
    EXPECT_GT(Texture::Load(path)->Pixels().width, 3);
    const std::string bundle =
        BundleFile::Build({{"Assets/Resources/" + path + ".png", Image::Blank(3, 3).EncodePng()}});
    Offer("picture", 1, bundle, -1, "image_widgetatlas_common");
    ASSERT_EQ(Download(), FileDownloader::Error::kNone);

    AssetBundleManager::Instance().Init();
    // Drops the texture loaded above, so that the next load looks for its source again.
    Resources::UnloadUnused();
    EXPECT_EQ(Texture::Load(path)->Pixels().width, 3);
}

TEST_F(DownloadTest, RefusesAUuidThatLeavesItsFolder) {
    Offer("../../Option.json", 1, "evil");
    EXPECT_EQ(Download(), FileDownloader::Error::kOther);
    EXPECT_FALSE(FileUtils::IsFileExists("Option.json", kData));
}

TEST_F(DownloadTest, StopsBeforeAFileThatDoesNotFit) {
    // The announced size alone, 2 to the power of 60 bytes, must stop the download.
    Offer("huge", 1, "", int64_t{1} << 60);
    EXPECT_EQ(Download(), FileDownloader::Error::kNotEnoughStorage);
    EXPECT_EQ(_downloader.DownloadSize(), int64_t{1} << 60);
}

TEST_F(DownloadTest, CopyingPackagedFilesKeepsThosePresentAndWritesNoEmptyOnes) {
    const std::filesystem::path from = DataFolder() / "from";
    const std::filesystem::path to = DataFolder() / "to";
    // Mixes both kinds of line ending, and names one file that does not exist.
    files::Write(from / "list.txt", "a\r\nb\nmissing\n");
    files::Write(from / "a", "packaged");
    files::Write(from / "b", "packaged");
    files::Write(to / "b", "downloaded");
    FileUtils::FileCopyFromList("list.txt", from, to);
    ExpectErrors("missing");
    EXPECT_EQ(files::Read(to / "a"), "packaged");
    EXPECT_EQ(files::Read(to / "b"), "downloaded");
    EXPECT_EQ(files::Read(to / "missing"), std::nullopt);
}

}  // namespace
}  // namespace veltrune
