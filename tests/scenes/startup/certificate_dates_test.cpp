#include <gmock/gmock.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/base/json.h"
#include "engine/crypto/certificate.h"
#include "engine/crypto/rsa_key.h"
#include "support/error_checked_test.h"
#include "support/local_game.h"
#include "support/temp_folder.h"
#include "support/ui_driver.h"

namespace veltrune {
namespace {

namespace fs = std::filesystem;
using std::chrono::hours;

constexpr hours kDay{24};
constexpr char kClockWords[] = "端末の時計がずれている";

/// A player whose folder carries a server that made its keys by a clock `shift` away from the player's.
class CertificateDatesTest : public ErrorCheckedTest {
protected:
    void StartWithKeysMadeAt(hours shift) {
        const crypto::Credentials root = crypto::MakeRootCertificate(
            "Veltrune local server",
            std::time(nullptr) + std::chrono::duration_cast<std::chrono::seconds>(shift).count());
        fs::create_directories(_folder.Path() / "Server");
        std::ofstream(_folder.Path() / "Server" / "keys.json") << Json{
            {"signing_key", crypto::RsaKey::Generate().PrivatePem()},
            {"root_certificate", root.certificate},
            {"root_key", root.privateKey}}.dump();
        _game.emplace(_folder.Path());
        _game->Start("TitleScene");
        _ui.WaitScene("TitleScene");
        _ui.Tap("TouchField");
    }

    void TearDown() override { _game.reset(); }

    TempFolder _folder;
    std::optional<LocalGame> _game;
    UiDriver _ui{[this] { _game->Step(); }};
};

// A server whose clock was more than a day ahead of the player's used to be refused by every client.
TEST_F(CertificateDatesTest, AServerWhoseClockIsDaysAheadIsJoined) {
    StartWithKeysMadeAt(3 * kDay);
    _ui.WaitObject("PlayerNameInputPopup/Popup/OKButton");
}

// A certificate refused for its dates used to read as 「予期せぬエラー」.
TEST_F(CertificateDatesTest, ACertificateOutOfItsDatesSaysTheDevicesClockMayBeWrongAndOffersARetry) {
    for (const hours shift : {3 * 365 * kDay, -21 * 365 * kDay}) {
        SCOPED_TRACE(shift.count() > 0 ? "not valid yet" : "expired");
        StartWithKeysMadeAt(shift);
        _ui.WaitText(kClockWords);
        ExpectErrors("the certificate's dates refused");
        _ui.Frames(30);
        _ui.Snap(shift.count() > 0 ? "clock-behind" : "clock-ahead");
        _ui.TapText("リトライ");
        _ui.WaitGone("Popup/AddButton");
        _ui.WaitText(kClockWords);
        ExpectErrors("the certificate's dates refused");
        _ui.Tap("Popup/CloseButton");
        _ui.WaitGone("Popup/CloseButton");
        _game.reset();
        fs::remove_all(_folder.Path() / "Server");
    }
}

}  // namespace
}  // namespace veltrune
