/*
 * Tells a client which asset files there are and sends them one at a time. Each kind has a folder
 * under the server's content with a Manifest.json beside its files. The check calls answer from
 * the bundle manifest, and the download calls find the file name in the request's envelope.
 */
#include <algorithm>

#include "engine/storage/files.h"
#include "server/api.h"

namespace veltrune::server {
namespace {

constexpr char kBundles[] = "bundles";
constexpr char kSound[] = "sound";
constexpr char kScenarios[] = "scenarios";

Json ReadManifest(const Call& call, const char* folder) {
    // Without a manifest the result is an empty object, so the checks offer nothing instead of
    // failing.
    return Json::parse(files::Read(call.server.content / folder / "Manifest.json").value_or("{}"));
}

Json OfferOf(Json list) {
    for (Json& entry : list) entry.erase("tutorial");
    // The flag is worked out before the list is moved away, as the parts of a braced list are
    // evaluated from left to right.
    return {{"is_download", list.empty() ? "0" : "1"}, {"list", std::move(list)}};
}

Json CheckDownload(Call& call) {
    const Json bundles = ReadManifest(call, kBundles);
    int64_t released = 0;
    for (const Json& bundle : bundles) released = std::max(released, NumberAt<int64_t>(bundle, "revision"));
    // The newest revision among the bundles stands for the whole set. With bundles at 3, 7 and 5,
    // a client at 7 is offered nothing, while one at 6, or at any other number, is offered every
    // bundle.
    Json reply = OfferOf(call.Int("asset_bundle_revision") == released ? Json::object() : bundles);
    reply["relesed_revision"] = std::to_string(released);
    return reply;
}

Json CheckTutorialDownload(Call& call) {
    Json list = Json::object();
    for (const Json& bundle : ReadManifest(call, kBundles)) {
        // Entries without the mark are left out. The list is keyed by uuid, whatever keys the
        // manifest itself uses.
        if (Member(bundle, "tutorial") == true) list[TextAt(bundle, "uuid")] = bundle;
    }
    return OfferOf(std::move(list));
}

Json GetSoundManifest(Call& call) { return ReadManifest(call, kSound); }

Json GetScenarioManifest(Call& call) { return ReadManifest(call, kScenarios); }

/// `key` is the member of the query's envelope that names the file.
Document Download(const Call& call, const char* folder, const char* key) {
    const std::string uuid = TextAt(call.server.OpenEnvelope(call.Text("data")), key);
    // The name comes from the request and becomes part of a path, so this check has to stay ahead
    // of the read.
    Require(files::IsPlainName(uuid), "not a file name");
    std::optional<std::string> bytes = files::ReadIfPresent(call.server.content / folder / uuid);
    Require(bytes.has_value(), "no such file");
    return {std::move(*bytes), "application/octet-stream"};
}

Document DownloadBundle(Call& call) { return Download(call, kBundles, "uuid"); }

Document DownloadSound(Call& call) { return Download(call, kSound, "name"); }

Document DownloadScenario(Call& call) { return Download(call, kScenarios, "name"); }

const Routes kRoutes{{"/resource/check_download.php", CheckDownload, Access::kAnyone},
                     {"/resource/check_download_tutorial.php", CheckTutorialDownload, Access::kAnyone},
                     {"/Sound/get_manifest.php", GetSoundManifest, Access::kAnyone},
                     {"/Scenario/get_manifest.php", GetScenarioManifest, Access::kAnyone}};
// A file of megabytes is read, and its request's envelope opened, beside other players' calls.
const Routes kDownloads{{"/asset_bundle/download.php", DownloadBundle, true},
                        {"/Sound/download.php", DownloadSound, true},
                        {"/Scenario/download.php", DownloadScenario, true}};

}  // namespace
}  // namespace veltrune::server
