#pragma once

#include <string>

#include "engine/base/json.h"
#include "framework/singleton.h"

namespace veltrune {

/// The options of this device, and the five account-wide flags of the user-setting row.
/// A change takes effect at once, but is written or sent only when a screen saves.
class OptionData : public Singleton<OptionData> {
public:
    enum class Param { kSound, kBGM, kSE, kVoice, kEffect, kEnemyEmotion, kTurnEnd, kBGMSave, kSESave, kVoiceSave };

    static constexpr char kFileName[] = "Option.json";
    static constexpr float kDefaultVolume = 0.5f;

    OptionData() { GetOptionData(); }

    /// The option's key in the file.
    static std::string GetParamName(Param kind);

    bool IsSound() const { return GetParamValue(Param::kSound, true); }
    float GetBGMVolume() const { return GetParamValue(Param::kBGM, kDefaultVolume); }
    float GetSEVolume() const { return GetParamValue(Param::kSE, kDefaultVolume); }
    float GetVoiceVolume() const { return GetParamValue(Param::kVoice, kDefaultVolume); }
    bool IsEffect() const { return GetParamValue(Param::kEffect, true); }
    bool IsEnemyEmotion() const { return GetParamValue(Param::kEnemyEmotion, true); }
    /// Whether ending a turn with playable cards asks first.
    bool IsTurnEnd() const { return GetParamValue(Param::kTurnEnd, true); }

    /// Switching off sets the volumes aside and makes them 0; switching on brings them back.
    void SetSound(bool flg);
    void SetBGMVolume(float volume) { SetVolume(Param::kBGM, volume); }
    void SetSEVolume(float volume) { SetVolume(Param::kSE, volume); }
    void SetVoiceVolume(float volume) { SetVolume(Param::kVoice, volume); }
    void SetEffect(bool flg) { _value[GetParamName(Param::kEffect)] = flg; }
    void SetEnemyEmotion(bool flg) { _value[GetParamName(Param::kEnemyEmotion)] = flg; }
    void SetTurnEnd(bool flg) { _value[GetParamName(Param::kTurnEnd)] = flg; }

    bool IsPush() const;
    bool IsReplayPublish() const;
    bool IsInviteOnline() const;
    bool IsInviteOffline() const;
    bool IsInviteInBattle() const;
    void SetPush(bool flg);
    void SetReplayPublish(bool flg);
    void SetInviteOnline(bool flg);
    void SetInviteOffline(bool flg);
    void SetInviteInBattle(bool flg);

    /// Resets the device's options, audibly, and with `isInitUserSetting` the account's flags too.
    void CreateDefaultOptionData(bool isInitUserSetting);
    /// Writes the options if they changed. When the file cannot be written the player is told, and the options stay
    /// in effect until the game ends.
    void SaveOption();
    /// Also sends the account's flags if any was set since the last save.
    void SaveOptionAndSetting();

private:
    void GetOptionData();
    void ResetValues();
    bool GetParamValue(Param kind, bool defaultValue) const;
    float GetParamValue(Param kind, float defaultValue) const;
    void SetVolume(Param kind, float volume);
    void SetAccountFlag(uint32_t& flag, bool flg);

    Json _value = Json::object();
    /// What the file holds, as far as this run knows.
    std::string _savedText;
    bool _settingUpdate = false;
};

}  // namespace veltrune
