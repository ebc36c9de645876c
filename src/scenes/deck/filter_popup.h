#pragma once

#include <array>
#include <bitset>
#include "data/master/card_master.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

/// Narrows a list of cards. A screen keeps one, and with it the player's choices, for as long as it runs.
class FilterPopup : public PopupBase {
public:
    enum class FilterSceneType { kEditDeck, kCardList };
    static constexpr size_t kKinds = 8;

    /// Hidden until `OpenPopup`.
    static Ref<FilterPopup> Create(FilterSceneType filterSceneType);

    void SetConsentButtonCallback(Action callback) { _consentButtonCallback = std::move(callback); }
    void SetEditClassFilterSetting(CardClass nowEditClass);
    void OpenPopup();
    /// Back to "all" for every kind.
    void FilterInit();
    bool GetFilterSetFlg() const { return _filterFlgs != Choices{}; }
    /// Removes the cards that the choices exclude.
    void CardDataListToFilter(CardMaster::RowList& cardDataList) const;

private:
    /// For each kind, its chosen buttons by number. None stands for "all".
    using Choices = std::array<std::bitset<9>, kKinds>;

    void Setup();
    void UpdateButtonSprite();
    void CallbackConsent();
    void CallbackOnClickMask() override;
    void CallbackClose() override;

    Choices _filterFlgs;
    Choices _filterFlgsStore;
    Action _consentButtonCallback;
};

}  // namespace veltrune
