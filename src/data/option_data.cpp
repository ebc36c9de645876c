/*
 * Keeps the device's options in a JSON object and passes volume changes on to `SoundManager`,
 * while the account's flags live in the user-setting row. Construction loads `_value` from the
 * file and the setters change it in memory. The save methods then use `_savedText` and
 * `_settingUpdate` to decide whether anything has to be written or sent.
 */
#include "data/option_data.h"

#include "data/user/user_setting.h"
#include "engine/base/log.h"
#include "engine/storage/storage_errors.h"
#include "framework/popup/common_popups.h"
#include "net/file_utils.h"
#include "net/notification.h"
#include "sound/sound_manager.h"

namespace veltrune {

namespace {

using Param = OptionData::Param;

// Indexed by the value of `Param`, so the names must stay in the order of that enum.
constexpr const char* kParamNames[] = {"Sound",        "BGM",     "SE",      "Voice",  "Effect",
                                       "EnemyEmotion", "TurnEnd", "BGMSave", "SESave", "VoiceSave"};

struct Channel {
    Param volume;
    /// Holds the volume while the sound is off.
    Param savedVolume;
    SoundKind kind;
};

// `SetSound` walks this table and `SetVolume` looks its kind up in it, so a further volume needs a
// row here.
constexpr Channel kChannels[] = {{Param::kBGM, Param::kBGMSave, SoundKind::kBGM},
                                 {Param::kSE, Param::kSESave, SoundKind::kSE},
                                 {Param::kVoice, Param::kVoiceSave, SoundKind::kVoice}};

// Dereferences the row without a check, so it must exist before an account flag is read or set.
UserSettingValue& Setting() { return *UserSetting::Instance().GetValue(); }

void TellNotKept(std::error_code error) {
    const bool isFull = files::IsOutOfRoom(error);
    const std::string text = fmt::format(
        "{}\n設定を保存できませんでした。\n\n変更した設定は、アプリを終了すると\n元に戻ります。\n{}",
        isFull ? "端末の空き容量が足りないため、" : "データフォルダに書き込めないため、",
        isFull ? "空き容量を増やしてから\nもう一度設定してください。" : "フォルダの書き込み権限を\n確かめてください。");
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(text, "");
    popup->DeleteAddButton();
    popup->SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
    popup->SetLayerAllChildren(LayerKind::kSystemUI);
    popup->Open();
}

}  // namespace

std::string OptionData::GetParamName(Param kind) {
    const auto index = static_cast<size_t>(kind);
    return index < std::size(kParamNames) ? kParamNames[index] : "";
}

bool OptionData::GetParamValue(Param kind, bool defaultValue) const {
    // Compared without regard to case; a text other than "true" or "false" gives the default.
    const std::string text = ToLower(TextAt(_value, GetParamName(kind)));
    return text == "true" || (text != "false" && defaultValue);
}

float OptionData::GetParamValue(Param kind, float defaultValue) const {
    return NumberAt<float>(_value, GetParamName(kind), defaultValue);
}

void OptionData::GetOptionData() {
    _value = FileUtils::LoadToJson(kFileName, FileUtils::FileType::kData);
    // After a reset here `_savedText` is still empty, so the next `SaveOption` writes the file.
    if (!_value.is_object() || _value.empty()) return ResetValues();
    _savedText = DumpJson(_value);
}

void OptionData::ResetValues() {
    // Sound and volumes get no key in the new object, so their getters fall back to the defaults.
    _value = Json::object();
    SetEffect(false);
    SetEnemyEmotion(true);
    SetTurnEnd(true);
}

void OptionData::CreateDefaultOptionData(bool isInitUserSetting) {
    // Through the setters first, so that the reset can be heard.
    SetSound(true);
    for (const Channel& channel : kChannels) SetVolume(channel.volume, kDefaultVolume);
    ResetValues();
    if (!isInitUserSetting) return;

    Setting().ResetOptionData();
    _settingUpdate = true;
}

void OptionData::SetSound(bool flg) {
    if (flg == IsSound()) return;

    _value[GetParamName(Param::kSound)] = flg;
    for (const Channel& channel : kChannels) {
        // The volume must be saved before it becomes 0. With BGM at 0.3, switching off stores 0.3
        // as BGMSave and 0 as BGM; switching on reads the 0.3 back.
        if (!flg) _value[GetParamName(channel.savedVolume)] = GetParamValue(channel.volume, kDefaultVolume);
        SetVolume(channel.volume, flg ? GetParamValue(channel.savedVolume, kDefaultVolume) : 0.0f);
    }
    if (flg) SoundManager::BackGroundMusicResume();
}

void OptionData::SetVolume(Param kind, float volume) {
    if (GetParamValue(kind, kDefaultVolume) == volume) return;

    _value[GetParamName(kind)] = volume;
    // The search result is dereferenced unchecked, so `kind` must be `kBGM`, `kSE` or `kVoice`.
    SoundManager::SetVolume(volume, std::ranges::find(kChannels, kind, &Channel::volume)->kind);
}

bool OptionData::IsPush() const { return Setting()._pushNotificationFlg != 0; }
bool OptionData::IsReplayPublish() const { return Setting()._replayPublishFlg != 0; }
bool OptionData::IsInviteOnline() const { return Setting()._inviteOnlineFlg != 0; }
bool OptionData::IsInviteOffline() const { return Setting()._inviteOfflineFlg != 0; }
bool OptionData::IsInviteInBattle() const { return Setting()._inviteInbattleFlg != 0; }

void OptionData::SetPush(bool flg) { SetAccountFlag(Setting()._pushNotificationFlg, flg); }
void OptionData::SetReplayPublish(bool flg) { SetAccountFlag(Setting()._replayPublishFlg, flg); }
void OptionData::SetInviteOnline(bool flg) { SetAccountFlag(Setting()._inviteOnlineFlg, flg); }
void OptionData::SetInviteOffline(bool flg) { SetAccountFlag(Setting()._inviteOfflineFlg, flg); }
void OptionData::SetInviteInBattle(bool flg) { SetAccountFlag(Setting()._inviteInbattleFlg, flg); }

void OptionData::SetAccountFlag(uint32_t& flag, bool flg) {
    // Set even when the flag keeps its value, so that too leads to a request at the next full
    // save.
    _settingUpdate = true;
    flag = flg ? 1 : 0;
}

void OptionData::SaveOption() {
    const std::string text = DumpJson(_value);
    // An unchanged text is still written when the file has gone missing.
    if (text == _savedText && FileUtils::IsFileExists(kFileName, FileUtils::FileType::kData)) return;
    try {
        FileUtils::Save(kFileName, text, FileUtils::FileType::kData);
        // Reached only when the write did not throw. After a failure the old text stays, so a
        // later call with the same options tries again.
        _savedText = text;
    } catch (const std::system_error& error) {
        Log::Warning("The options cannot be kept: {}", error.what());
        TellNotKept(error.code());
    }
}

void OptionData::SaveOptionAndSetting() {
    SaveOption();
    // Reads and clears the mark in one step, so a second save without a new change sends nothing.
    if (!std::exchange(_settingUpdate, false)) return;

    Setting().RequestUpdateOptionData();
    // Pauses whatever the flag says and resumes only with push on, so switching push off leaves
    // the notifications paused.
    Notification::Instance().PauseLocalNotification();
    if (IsPush()) Notification::Instance().ResumeLocalNotification();
}

}  // namespace veltrune
