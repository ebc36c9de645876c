/*
 * Plays the client's sounds into a mixer in memory and judges them by the samples that come out,
 * by the state of the sound sources and by the cues that the audio engine finds. StartWithSound
 * brings up client and manager; Step then runs the game's frames and Listen draws the mixed sound,
 * whose strength or difference Level measures. Download fetches banks from the test server and
 * makes the manager anew, so that later lookups go by the new files. The tests at the end stand
 * apart from that fixture: one opens a real audio device through SDL, and one only parses cue
 * records.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "data/data_manager.h"
#include "data/master/card_master.h"
#include "data/master/cosmetic_masters.h"
#include "data/master/master_sets.h"
#include "data/option_data.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/sound_bank.h"
#include "engine/audio/sound_source.h"
#include "engine/audio/vorbis_stream.h"
#include "engine/core/object.h"
#include "engine/crypto/crypto.h"
#include "engine/storage/files.h"
#include "engine/storage/storage.h"
#include "net/file_utils.h"
#include "sound/battle_sound_manager.h"
#include "sound/sound_manager.h"
#include "sound/sound_manifest.h"
#include "support/game_test.h"

namespace veltrune {
namespace {

using enum SoundKind;
using Music = BackGroundMusicDefine;
using Samples = std::vector<float>;

/// Starts the client without a scene, and does for sound what the first scene would.
void StartWithSound(LocalGame& game) {
    // Tests call this a second time to restart the client on the same data folder, with the
    // options or the manifest that they left there.
    game.Start("");
    // The packaged sounds are put in place before the manager is created, so that it has banks to
    // play from without a download.
    FileUtils::FileCopyFromList("InitialSoundList.txt", FileUtils::GetStreamingAssetsFilePath() + "/InitialSound",
                                game.DataFolder() / "Sound");
    SoundManager::Create();
}

class SoundTest : public GameTest {
protected:
    SoundTest() { StartWithSound(*this); }

    /// Checks the server as the title does, fetches what is new, and returns how many files that was.
    int Download() {
        // The count is taken before Start, so it is the length of the list and does not depend on
        // how far the download has come.
        const auto downloader = std::make_shared<FileDownloader>();
        SoundManager::MakeDownloadList(downloader);
        EXPECT_TRUE(FinishRequests());
        const int count = downloader->DownloadCount();
        downloader->Start();
        EXPECT_TRUE(StepUntil([&] { return !downloader->NeedsDownload(); }));
        // The old manager goes, a frame passes, and a new one is made, so that the lookups after a
        // download do not rest on what the old one had read.
        SoundManager::DestroySceneObject();
        Step();
        SoundManager::Create();
        return count;
    }

    // Follows the pointer unchecked, so it may be used only while a manager exists.
    static SoundSource& Source(SoundKind kind) { return *SoundManager::GetSoundSource(kind); }
    // Goes past the manager to the engine on its game object, so a cue can be looked up without
    // being played. The result is null when the cue is not to be found, and holding on to it keeps
    // the cue in memory.
    static std::shared_ptr<const Cue> Find(const CueAddress& address) {
        return SoundManager::Instance()->GetObject().At<AudioEngine>("AudioEngine").FindCue(address.sheet, address.cue);
    }

    /// What the loudspeakers would get.
    Samples Listen(double seconds) {
        // Two floats make up one frame, left and right: Listen(0.5) returns 2 * 0.5 * kSampleRate,
        // or kSampleRate floats. Listening also moves the playback on, so a call whose result is
        // dropped skips that much sound.
        Samples samples(2 * static_cast<size_t>(seconds * kSampleRate));
        _mixer.Mix(samples);
        return samples;
    }

    // The root mean square of the samples, or of their difference from minus: {0.3, -0.3} gives
    // 0.3, and 0 against itself. The samples must not be empty, as 0 / 0 is not a number, and
    // minus must be at least as long when it is given.
    static double Level(const Samples& samples, const Samples& minus = {}) {
        double energy = 0;
        for (size_t i = 0; i < samples.size(); ++i) energy += std::pow(samples[i] - (minus.empty() ? 0 : minus[i]), 2);
        return std::sqrt(energy / static_cast<double>(samples.size()));
    }

    // Members are built before the constructor's body runs, so the mixer is there by the time
    // StartWithSound starts the client.
    Mixer _mixer;
};

TEST_F(SoundTest, MusicLoopsUntilOtherMusicReplacesIt) {
    SoundManager::BackGroundMusicPlay(Music::kTitle);
    Step(30 * 120);
    EXPECT_TRUE(SoundManager::IsPlay(kBGM));

    // Play returns the number of the new playback, and 0 when it starts none.
    const uint32_t home = SoundManager::Play("bgmMain02", "1", kBGM);
    EXPECT_NE(home, 0u);
    EXPECT_EQ(SoundManager::Play("bgmMain02", "1", kBGM), 0u) << "the same music is not restarted";
    // Neither this call nor the next may take the home music off: its sheet is still the one
    // playing afterwards.
    BattleSoundManager::PlayBattleField(CardClass::kCommon);
    SoundManager::BackGroundMusicPlay(Music::kColosseum);
    EXPECT_EQ(Source(kBGM).CueSheet(), "bgmMain02");

    // Only the home music is stopped by its number; had the title's tune gone on beneath it, the
    // source would still be playing.
    SoundManager::StopFromPlayback(home);
    EXPECT_FALSE(SoundManager::IsPlay(kBGM)) << "the title's music was stopped before";
    // The first stretch after a stop is dropped, so that only what lasts beyond it is measured;
    // that must be exactly 0.
    Listen(0.1);
    EXPECT_EQ(Level(Listen(0.1)), 0);
}

TEST_F(SoundTest, MusicIsKeptWhileItSoundsAndFreedOnceItStops) {
    const CueAddress field{"bgmBattle03", "1"};
    EXPECT_NE(SoundManager::Play(field.sheet, field.cue, kBGM), 0u);
    Listen(0.1);
    // A weak pointer, so that the test does not itself keep the cue alive and spoil the check for
    // its release.
    const std::weak_ptr<const Cue> sounding = Find(field);
    EXPECT_EQ(Find(field), sounding.lock()) << "one copy while it plays";

    SoundManager::Stop(kBGM);
    // Both frames and samples are run past the stop, because the pointer expires only once the
    // last owner has let go of the cue.
    Step(120);
    Listen(0.1);
    EXPECT_TRUE(sounding.expired()) << "the music of a battle left behind";
    EXPECT_NE(Find(field), nullptr) << "read again when it is wanted";
}

TEST_F(SoundTest, SoundOffAndOnRestoresVolumesAndTheLatestMusic) {
    OptionData::Instance().SetSEVolume(0.8f);
    OptionData::Instance().SetVoiceVolume(0.3f);
    OptionData::Instance().SetSound(false);
    // Saved so that the restarted client comes up with the sound off but knows both volumes.
    OptionData::Instance().SaveOption();
    StartWithSound(*this);

    OptionData& options = OptionData::Instance();
    SoundManager::BackGroundMusicPlay(Music::kTitle);
    EXPECT_EQ(SoundManager::SoundEffectPlay(SoundEffectDefine::kPositiveTouch), 0u);
    EXPECT_EQ(Level(Listen(0.2)), 0);
    // Music asked for while the sound was off starts now, and each source gets its own volume
    // back: the looping effects that of the effects, the queued voices that of the voices.
    options.SetSound(true);
    EXPECT_EQ(Source(kBGM).CueSheet(), "bgmMain01");
    EXPECT_FLOAT_EQ(Source(kLoopSE).Volume(), 0.8f);
    EXPECT_FLOAT_EQ(Source(kQueVoice).Volume(), 0.3f);

    SoundManager::BackGroundMusicPlay(Music::kHome);
    options.SetSound(false);
    options.SetSound(true);
    EXPECT_EQ(Source(kBGM).CueSheet(), "bgmMain02");
    EXPECT_GT(Level(Listen(1)), 0.005);
}

TEST_F(SoundTest, QueuedVoicesPlayInTurnAndUnplayableOnesAreDropped) {
    // The empty name is dropped, "10002" plays, "nonsense" is passed over with an error and
    // "10102" follows. "10004" is still waiting when Stop empties the queue.
    for (const char* cue : {"", "10002", "nonsense", "10102", "10004"}) SoundManager::VoicePlay("sevrina", cue, true);
    Step(10);
    EXPECT_EQ(Source(kQueVoice).CueName(), "10002");

    SoundManager::Pause(kQueVoice);
    // Long enough for the voice to end if the pause did not hold; a paused voice must not let the
    // next one in either.
    Step(300);
    EXPECT_EQ(Source(kQueVoice).CueName(), "10002");
    SoundManager::Resume(kQueVoice);
    ASSERT_TRUE(StepUntil([] { return Source(kQueVoice).CueName() == "10102"; }));
    // By now the queue has moved past the bad cue, so its error has been logged and can be
    // accounted for.
    ExpectErrors("nonsense");

    SoundManager::Stop(kQueVoice);
    EXPECT_EQ(SoundManager::GetQueVoceSize(), 0);
    EXPECT_NE(SoundManager::VoicePlay("navi", "90001", true), 0u);
    Step(300);
    EXPECT_EQ(Source(kQueVoice).GetStatus(), SoundSource::Status::kPlayEnd);
    EXPECT_EQ(SoundManager::GetQueVoceSize(), 0);
}

TEST_F(SoundTest, NothingPlaysOrFailsWithoutAManager) {
    SoundManager::DestroySceneObject();
    // The manager is gone at once, without a frame in between. Calls that play must then return 0,
    // and the others must do nothing.
    EXPECT_FALSE(SoundManager::Instance());
    EXPECT_EQ(SoundManager::SoundEffectPlay(SoundEffectDefine::kPositiveTouch), 0u);
    EXPECT_EQ(SoundManager::VoicePlay("navi", "90001", true), 0u);
    SoundManager::BackGroundMusicResume();
    SoundManager::StopFromPlayback(1);
    SoundManager::SetVolume(1, kSE);
    Step();
}

TEST_F(SoundTest, OnlyNewerBanksDownloadAndTheyOverrideThePackagedOnes) {
    // This sheet is not among the packaged sounds, so finding it later proves that the download
    // brought it.
    EXPECT_FALSE(Find({"bgmBattle04", "1"}));
    EXPECT_GT(Download(), 0);
    EXPECT_TRUE(Find({"bgmBattle04", "1"}));
    EXPECT_EQ(Download(), 0);

    Json offer = Server().Post("/Sound/get_manifest.php", Json::object());
    // The effects' bank is offered with the uuid and hash of the music's, so another file arrives
    // under its name. The size is left out, and an update time one higher makes this the only
    // entry that counts as new.
    offer["seMain01.acb"]["uuid"] = offer["bgmMain01.acb"]["uuid"];
    offer["seMain01.acb"]["sha256"] = offer["bgmMain01.acb"]["sha256"];
    offer["seMain01.acb"].erase("filesize");
    offer["seMain01.acb"]["update_time"] = std::to_string(NumberAt<int64_t>(offer["seMain01.acb"], "update_time") + 1);
    Server().Inject("/Sound/get_manifest.php", server::Fault::Payload(offer));
    EXPECT_EQ(Download(), 1);
    // The same frame count as the music's cue shows that the downloaded file is read, and not the
    // packaged one.
    EXPECT_EQ(Find({"seMain01", "1"})->frames, Find({"bgmMain01", "1"})->frames);
}

TEST_F(SoundTest, ADamagedManifestIsFetchedAgainAndAPathIsNoUuid) {
    // A uuid that holds a path must be refused as the entry is read, before it can be used as the
    // name of a file.
    EXPECT_ANY_THROW(SoundManifest({{"uuid", "../Option.json"}, {"name", "a.acb"}, {"update_time", 1}}));

    // This entry has neither uuid nor update time. The packaged banks must still play, the
    // download must fetch everything anew, and the second one finds a sound manifest and nothing
    // to do.
    files::Write(DataFolder() / SoundManifest::kManifestPath, R"({"a.acb": {"name": "a.acb"}})");
    StartWithSound(*this);
    EXPECT_TRUE(Find({"seMain01", "1"}));
    EXPECT_GT(Download(), 40);
    EXPECT_EQ(Download(), 0);
}

TEST_F(SoundTest, EveryNamedEffectAndVoiceIsAudibleAndEnds) {
    std::vector<CueAddress> cues;
    for (int effect = 0; effect < static_cast<int>(SoundEffectDefine::kNone); ++effect) {
        cues.push_back(SoundDefine::GetSoundEffectDefineData(static_cast<SoundEffectDefine>(effect)));
    }
    for (int line = 90001; line <= 90017; ++line) cues.push_back({"navi", std::to_string(line)});
    for (int line = 10001; line <= 50001; line += 10000) cues.push_back({"title", std::to_string(line)});
    for (const auto& [sheet, cue] : cues) {
        SoundManager::Play(sheet, cue, kSE);
        // Each cue must be heard within 0.4 seconds and be over after 4 more. That also leaves
        // silence for the next cue, whose level is thus its own.
        EXPECT_GT(Level(Listen(0.4)), 0.002) << sheet << ":" << cue;
        Listen(4);
        EXPECT_EQ(Level(Listen(0.1)), 0) << sheet << ":" << cue;
    }
}

TEST_F(SoundTest, EveryLeaderAndCardHasItsVoices) {
    DataManager::Instance().RegistConfRequest();
    ASSERT_TRUE(FinishRequests());
    MasterSets::RequestBattle(false);
    ASSERT_TRUE(FinishRequests());
    const auto skins = LeaderSkinMaster::Instance().GetValueToList();
    ASSERT_FALSE(skins.empty());
    for (const auto& skin : skins) {
        for (int line = 0; line <= static_cast<int>(LeaderVoiceDefine::kEmot5); ++line) {
            // Without this, the line before could still be playing and make IsPlay true for one
            // that never started.
            SoundManager::Stop(kVoice);
            BattleSoundManager::PlayLeaderVoice(skin->_skinId, static_cast<LeaderVoiceDefine>(line), false);
            EXPECT_TRUE(SoundManager::IsPlay(kVoice)) << skin->_name << " " << line;
        }
    }
    // Only emote 5 has a voice here; 0 and 6 lie outside the range and must leave the voice of 5
    // as the latest.
    for (const uint32_t emote : {5, 0, 6}) BattleSoundManager::PlayEmotVoice(skins[0]->_skinId, emote);
    EXPECT_EQ(Source(kVoice).CueName(), skins[0]->_emotVoice5);

    // A cue that its sheet lacks is a logged error.
    for (const auto& card : CardMaster::Instance().GetValueToList()) {
        BattleSoundManager::PlayCardVoice(card->_cardId, CardVoiceDefine::kSummon, false);
        BattleSoundManager::PlayCardVoice(card->_cardId, CardVoiceDefine::kDestruction, false);
    }
}

TEST_F(SoundTest, TunesLoopWithoutASeam) {
    // Some tunes are not packaged, so the banks are fetched before all of them are looked up.
    Download();
    for (int tune = static_cast<int>(Music::kTitle); tune <= static_cast<int>(Music::kBrumField); ++tune) {
        const CueAddress address = SoundDefine::GetBackGroundMusicDefineData(static_cast<Music>(tune));
        const std::shared_ptr<const Cue> cue = Find(address);
        ASSERT_TRUE(cue && cue->loopStart) << address.sheet;

        // What leads into the jump must be what led into its target.
        VorbisStream stream(cue->layers[0].data);
        // 4096 floats are 2048 stereo frames, so both passages end right at the jump. With a loop
        // start of 10000, frames 7952 to 9999 are compared with the last 2048 of the tune.
        Samples atStart(4096), atEnd(4096);
        stream.Read(*cue->loopStart - 2048, atStart);
        stream.Read(cue->frames - 2048, atEnd);
        EXPECT_GT(Level(atEnd), 0.01) << address.sheet;
        // Vorbis is lossy, so the two need not be equal: at a level of 0.1, they may differ by
        // less than 0.02.
        EXPECT_LT(Level(atEnd, atStart), 0.2 * Level(atEnd)) << address.sheet;
    }
}

TEST_F(SoundTest, TheScoreColoursTheBattleMusic) {
    const auto hear = [&](int difference) {
        // Each hearing starts the tune from its beginning with the score already set, so the
        // recordings can be compared sample by sample.
        SoundManager::Stop(kBGM);
        Listen(0.1);
        BattleSoundManager::ChangeBattleFieldGameSituation(difference);
        BattleSoundManager::PlayBattleField(CardClass::kSev);
        return Listen(4);
    };
    const Samples even = hear(0), ahead = hear(3), behind = hear(-1);
    EXPECT_GT(Level(ahead, even), 0.1 * Level(even));
    EXPECT_GT(Level(behind, even), 0.1 * Level(even));
    EXPECT_GT(Level(ahead, behind), 0.1 * Level(even));
    // Back at an even score the sound is the same to the last sample, which shows that the
    // differences above come from the score alone.
    EXPECT_EQ(Level(hear(0), even), 0);
}

using SoundDeviceTest = GameTest;

TEST_F(SoundDeviceTest, TheDeviceIsFedAndAMissingOneIsHarmless) {
    const std::filesystem::path heard = DataFolder() / "heard.raw";
    // SDL knows no driver of this name, so the device cannot open and no mixer may be current.
    setenv("SDL_AUDIODRIVER", "none-such", 1);
    {
        const AudioDevice device;
        EXPECT_EQ(Mixer::Current(), nullptr);
    }

    // SDL's disk driver writes the sound to a file instead of playing it. It reads these variables
    // as the device opens, so they are set first.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
    const AudioDevice device;
    unsetenv("SDL_AUDIODRIVER");
    StartWithSound(*this);
    SoundManager::BackGroundMusicPlay(Music::kTitle);
    EXPECT_TRUE(StepUntil([&] {
        // The device is fed in real time, which the game's steps do not wait for. Silence is
        // written as zero bytes, so the first other byte means that music has arrived.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return files::Read(heard).value_or("").find_first_not_of('\0') != std::string::npos;
    }));
}

TEST(CueRecordTest, OnlyWholeFrameCountsAndFloatControlValuesAreRead) {
    // Builds a record with one layer, whose data is just the four bytes that open an Ogg page;
    // frames and controlValue are what the cases vary.
    const auto record = [](nlohmann::json frames, nlohmann::json controlValue) {
        const nlohmann::json layer{{"data", nlohmann::json::binary({'O', 'g', 'g', 'S'})},
                                   {"control", "intensity"},
                                   {"controlValue", controlValue}};
        std::string bytes;
        nlohmann::json::to_cbor({{"frames", frames}, {"layers", {layer}}}, bytes);
        return bytes;
    };
    EXPECT_EQ(Cue::Parse(record(100, 0.5)).frames, 100);
    // A frame count must be stored as an integer, so 100.0 is refused although it is whole. 1e300
    // is a valid double but beyond the largest float, about 3.4e38, and text is no control value.
    const std::string refused[] = {
        record(100.0, 0.5),
        record(1e30, 0.5),
        record(100, 1e300),
        record(100, "loud"),
        crypto::Base64Decode("omZmcmFtZXP6cm9sYGxlb250cm9sVmFsdWX6AAAAAA=="),
    };
    for (const std::string& bytes : refused) EXPECT_THROW(Cue::Parse(bytes), std::exception);
}

}  // namespace
}  // namespace veltrune
