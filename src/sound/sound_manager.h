#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "sound/sound_define.h"

namespace veltrune {

class AudioEngine;
class FileDownloader;
class IManifest;
class SoundSource;

/// Plays all of the game's music, effects and voices.
///
/// There is no manager before the first layout, nor between a download and the next one, while buttons can still be
/// pressed. So its operations are static, and do nothing until one is ready.
class SoundManager : public Component {
public:
    enum class SoundKind { kBGM, kSE, kVoice, kQueVoice, kLoopSE };

    static constexpr char kACFFileName[] = "31_sound.acf";
    static constexpr char kAuthFileName[] = "auth";

    /// Null when there is none.
    static Ref<SoundManager> Instance();
    static bool IsEndedInitCopy();
    static bool IsReady();

    /// Copies the packaged banks that the sound folder lacks, as a routine of the current scene.
    static void StartInitCopy();
    static void RestartInitCopy();
    /// Makes the manager unless there is one. It registers the banks that are on the device then.
    static void Create();
    /// The next scene copies, creates and registers anew.
    static void DestroySceneObject();

    /// These return the id of the playback, or 0 when none started.
    static uint32_t Play(const std::string& cueSheetName, const std::string& cueName, SoundKind kind,
                         bool loop = false);
    static uint32_t SoundEffectPlay(SoundEffectDefine type, bool loop = false);
    static uint32_t LoopSoundEffectPlay(SoundEffectDefine type);
    /// With `que`, the voice waits for the queued voices before it.
    static uint32_t VoicePlay(const std::string& cueSheetName, const std::string& cueName, bool que = false);

    /// The music that is already playing is not restarted.
    static void BackGroundMusicPlay(BackGroundMusicDefine type);
    /// Plays the music last asked for, even if sound was off then.
    static void BackGroundMusicResume();
    /// Makes the next request start its music, even if it is the one that plays.
    static void BackGroundMusicReset();

    static void Stop(SoundKind kind);
    static void Pause(SoundKind kind);
    static void Resume(SoundKind kind);
    static bool IsPlay(SoundKind kind);
    static void StopFromPlayback(uint32_t playbackId);
    static void PauseFromPlayback(uint32_t playbackId);
    static void ResumeFromPlayback(uint32_t playbackId);

    /// Looping effects follow the volume of effects, and queued voices that of voices.
    static void SetVolume(float volume, SoundKind kind);
    static void SetAISACControl(SoundKind kind, const std::string& aisacName, float value);
    static void RemoveAISACControl(SoundKind kind);

    /// Null while no manager is ready.
    static Ref<SoundSource> GetSoundSource(SoundKind kind);
    static int GetQueVoceSize();

    /// Asks the server for its banks; when the reply comes, those that are new are queued on the downloader.
    static void MakeDownloadList(const std::shared_ptr<FileDownloader>& fileDownloader);
    static void EnqueueDownload(FileDownloader& downloader, std::shared_ptr<IManifest> manifest);

    void OnCreate() override;
    void OnUpdate() override;

private:
    static void ForgetInitCopy();
    /// Empty while no manager is ready.
    static std::span<const Ref<SoundSource>> Sources();

    void SoundLoad();
    void RegisterBanks();
    uint32_t PlayQueueHead();

    Ref<AudioEngine> _atom;
    /// By `SoundKind`.
    std::array<Ref<SoundSource>, 5> _sources;
    /// The head is the voice that is playing.
    std::deque<CueAddress> _queVoice;
    /// The music last asked for.
    CueAddress _suspendedBgm;
    bool _isSuspendedBgmLooped = false;
};

using SoundKind = SoundManager::SoundKind;

}  // namespace veltrune
