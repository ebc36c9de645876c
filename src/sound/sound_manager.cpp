/*
 * Routes the static sound calls to one engine source per kind, all held by a single live
 * component. Creation attaches the component; its load step looks up the sources, registers the
 * banks and only then sets `instance`, which is what makes the static calls take effect. Requests
 * to play meet in `Play`, which finds the source, remembers music and asks the sound option.
 * Queued voices are moved on by the frame update, so a waiting voice starts when the source falls
 * idle.
 */
#include "sound/sound_manager.h"

#include "data/option_data.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/sound_source.h"
#include "engine/scene/template_registry.h"
#include "framework/game_utils.h"

namespace veltrune {
namespace {

using enum SoundKind;

constexpr char kObjectName[] = "SoundManager";
/// By `SoundKind`.
constexpr const char* kSourceNames[] = {"BGM_Source", "SE_Source", "Voice_Source", "QueVoice_Source", "LoopSE_Source"};

/// Set once the manager has loaded.
Ref<SoundManager> instance;

}  // namespace

VELTRUNE_COMPONENT(SoundManager);

Ref<SoundManager> SoundManager::Instance() { return instance; }

bool SoundManager::IsReady() { return static_cast<bool>(instance); }

void SoundManager::Create() {
    // An object of this name that is already in the scene is given the component, so the template
    // is not created a second time.
    if (const Ref<Object> existing = Object::FindInScene(kObjectName)) {
        existing->GetOrAddComponent<SoundManager>();
    } else {
        GameUtils::CreateTemplate("Template/SoundManager");
    }
}

void SoundManager::DestroySceneObject() {
    // Stands before the early return, so it runs even when there is no manager.
    ForgetInitCopy();
    if (!instance) return;
    // The sheets are removed while `instance` still leads to `_atom`; the reference is cleared
    // last because these steps go through it.
    for (const std::string& sheet : instance->_atom->CueSheetNames()) instance->_atom->RemoveCueSheet(sheet);
    instance->GetObject().Destroy();
    instance = nullptr;
}

void SoundManager::OnCreate() {
    // A second manager destroys its own object and never reaches `SoundLoad`, so `instance` goes
    // on naming the first.
    if (instance) return GetObject().Destroy();
    GetObject().SetPersistent();
    SoundLoad();
}

void SoundManager::SoundLoad() {
    _atom = GetObject().At<AudioEngine>("AudioEngine");
    // The index serves as the `SoundKind` value, the place in `kSourceNames` and the place in
    // `_sources`. The three must keep the same order and length.
    for (size_t kind = 0; kind < _sources.size(); ++kind)
        _sources[kind] = GetObject().At<SoundSource>(kSourceNames[kind]);
    RegisterBanks();
    // Must come before the volumes: `SetVolume` finds its source through `instance` and would do
    // nothing while that is null.
    instance = this;

    const OptionData& options = OptionData::Instance();
    SetVolume(options.GetBGMVolume(), kBGM);
    SetVolume(options.GetSEVolume(), kSE);
    SetVolume(options.GetVoiceVolume(), kVoice);
}

// The range check makes a value outside the enum give null, as a missing manager does. With five
// sources, `kLoopSE` (4) is the last valid index.
Ref<SoundSource> SoundManager::GetSoundSource(SoundKind kind) {
    const auto index = static_cast<size_t>(kind);
    return instance && index < instance->_sources.size() ? instance->_sources[index] : nullptr;
}

uint32_t SoundManager::Play(const std::string& cueSheetName, const std::string& cueName, SoundKind kind, bool loop) {
    const Ref<SoundSource> source = GetSoundSource(kind);
    if (!source) return 0;
    // Stored before the sound option is read, so that music refused here can still be started by
    // `BackGroundMusicResume`.
    if (kind == kBGM) {
        instance->_suspendedBgm = {cueSheetName, cueName};
        instance->_isSuspendedBgmLooped = loop;
    }
    if (!OptionData::Instance().IsSound()) return 0;

    // Any status but `kStop` counts as occupied. For the same cue the result is 0 although the
    // music goes on, so 0 does not mean silence.
    if (kind == kBGM && source->GetStatus() != SoundSource::Status::kStop) {
        if (source->CueSheet() == cueSheetName && source->CueName() == cueName) return 0;
        source->Stop();
    }
    source->SetLoop(loop);
    source->SetCue(cueSheetName, cueName);
    return source->Play(*instance->_atom);
}

uint32_t SoundManager::SoundEffectPlay(SoundEffectDefine type, bool loop) {
    const auto [sheet, cue] = SoundDefine::GetSoundEffectDefineData(type);
    return sheet.empty() ? 0 : Play(sheet, cue, kSE, loop);
}

uint32_t SoundManager::LoopSoundEffectPlay(SoundEffectDefine type) {
    const auto [sheet, cue] = SoundDefine::GetSoundEffectDefineData(type);
    return sheet.empty() ? 0 : Play(sheet, cue, kLoopSE, true);
}

uint32_t SoundManager::VoicePlay(const std::string& cueSheetName, const std::string& cueName, bool que) {
    if (!instance) return 0;
    if (!que) return Play(cueSheetName, cueName, kVoice);
    instance->_queVoice.push_back({cueSheetName, cueName});
    // Only a voice that finds the queue empty starts now. A third voice makes the size 3 and gets
    // 0, which here means that it waits.
    return instance->_queVoice.size() == 1 ? instance->PlayQueueHead() : 0;
}

uint32_t SoundManager::PlayQueueHead() {
    // A voice that cannot play would never end, and so would hold up all that follow it.
    for (; !_queVoice.empty(); _queVoice.pop_front()) {
        // The voice that starts stays at the head. If A fails in A, B, C, it is dropped, B starts
        // and two entries remain. With sound off `Play` gives 0 for each, so the queue is emptied.
        if (const uint32_t id = Play(_queVoice.front().sheet, _queVoice.front().cue, kQueVoice)) return id;
    }
    return 0;
}

void SoundManager::OnUpdate() {
    if (instance.Get() != this || _queVoice.empty() || IsPlay(kQueVoice)) return;
    // The head is the voice that has just ended. It has to go first, or `PlayQueueHead` would play
    // it again.
    _queVoice.pop_front();
    PlayQueueHead();
}

int SoundManager::GetQueVoceSize() { return instance ? static_cast<int>(instance->_queVoice.size()) : 0; }

void SoundManager::BackGroundMusicPlay(BackGroundMusicDefine type) {
    // `Stop` also forgets the remembered music, so a later resume plays nothing.
    if (type == BackGroundMusicDefine::kStop) return Stop(kBGM);
    const auto [sheet, cue] = SoundDefine::GetBackGroundMusicDefineData(type);
    if (!sheet.empty()) Play(sheet, cue, kBGM);
}

void SoundManager::BackGroundMusicResume() {
    if (!instance) return;
    // A copy, because `Play` writes to `_suspendedBgm` while its reference parameters are in use.
    const CueAddress music = instance->_suspendedBgm;
    if (!music.sheet.empty()) Play(music.sheet, music.cue, kBGM, instance->_isSuspendedBgmLooped);
}

void SoundManager::BackGroundMusicReset() {
    // Changes only the cue that `Play` compares. `_suspendedBgm` is kept, so a resume still knows
    // its music.
    if (const Ref<SoundSource> source = GetSoundSource(kBGM)) source->SetCue("", "");
}

void SoundManager::Stop(SoundKind kind) {
    const Ref<SoundSource> source = GetSoundSource(kind);
    if (!source) return;
    source->Stop();
    // Without this, the next update would find the source idle and start the following voice.
    if (kind == kQueVoice) instance->_queVoice.clear();
    if (kind == kBGM) instance->_suspendedBgm = {};
}

void SoundManager::Pause(SoundKind kind) {
    if (const Ref<SoundSource> source = GetSoundSource(kind)) source->SetPaused(true);
}

void SoundManager::Resume(SoundKind kind) {
    if (const Ref<SoundSource> source = GetSoundSource(kind)) source->SetPaused(false);
}

bool SoundManager::IsPlay(SoundKind kind) {
    const Ref<SoundSource> source = GetSoundSource(kind);
    return source && source->GetStatus() == SoundSource::Status::kPlaying;
}

void SoundManager::StopFromPlayback(uint32_t playbackId) {
    for (const Ref<SoundSource>& source : Sources()) source->StopPlayback(playbackId);
}

void SoundManager::PauseFromPlayback(uint32_t playbackId) {
    for (const Ref<SoundSource>& source : Sources()) source->SetPlaybackPaused(playbackId, true);
}

void SoundManager::ResumeFromPlayback(uint32_t playbackId) {
    for (const Ref<SoundSource>& source : Sources()) source->SetPlaybackPaused(playbackId, false);
}

std::span<const Ref<SoundSource>> SoundManager::Sources() {
    if (!instance) return {};
    return instance->_sources;
}

void SoundManager::SetVolume(float volume, SoundKind kind) {
    if (const Ref<SoundSource> source = GetSoundSource(kind)) source->SetVolume(volume);
    // The inner call goes one level deep, since the kind it passes meets neither condition.
    // Setting `kLoopSE` directly changes that source alone.
    if (kind == kSE) SetVolume(volume, kLoopSE);
    if (kind == kVoice) SetVolume(volume, kQueVoice);
}

void SoundManager::SetAISACControl(SoundKind kind, const std::string& aisacName, float value) {
    if (const Ref<SoundSource> source = GetSoundSource(kind)) source->SetControl(aisacName, value);
}

void SoundManager::RemoveAISACControl(SoundKind kind) {
    // Sets the control at index 0 to the value 0. `instance` is tested here because `_atom` is
    // read before `SetAISACControl` makes its own check.
    if (instance) SetAISACControl(kind, instance->_atom->ControlName(0), 0);
}

}  // namespace veltrune
