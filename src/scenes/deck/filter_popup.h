#pragma once

#include <map>
#include <vector>

#include "data/master/card_master.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

/// Narrows a list of cards. A screen keeps one, and with it the player's choices, for as long as it runs.
class FilterPopup : public PopupBase {
public:
    enum class FilterKind { kNone, kSoul, kStatus, kRare1, kRare2, kCardKind, kCategory, kPack, kClass, kMax };
    enum class FilterSceneType { kEditDeck, kCardList };

    // The buttons of each kind, "all" included.
    static constexpr int kFilterSoulMax = 9;
    static constexpr int kFilterStatusMax = 3;
    static constexpr int kFilterRarityFirstMax = 5;
    static constexpr int kFilterRaritySecondMax = 4;
    static constexpr int kFilterCategoryMax = 7;
    static constexpr int kFilterKindMax = 4;
    static constexpr int kFilterPackMax = 3;
    static constexpr int kFilterEditClassMax = 3;
    /// The place of "all" among a kind's buttons.
    static constexpr int kAllFlgKey = 0;

    /// Hidden until `OpenPopup`. A second call in the same scene sets up the same popup again.
    static Ref<FilterPopup> Create(const CardMaster::RowList& cardDataList, FilterSceneType filterSceneType);
    static Ref<FilterPopup> Create(FilterSceneType filterSceneType) { return Create({}, filterSceneType); }

    void SetConsentButtonCallback(Action callback) { _consentButtonCallback = std::move(callback); }
    void SetEditClassFilterSetting(CardClass nowEditClass);
    void OpenPopup();
    /// Back to "all" for every kind.
    void FilterInit();
    bool GetFilterSetFlg() const;
    static int GetFilterMax(FilterKind kind);
    /// Keeps a copy of the list, filters it and hands it back.
    CardMaster::RowList GetCardDataListToFilter(CardMaster::RowList cardDataList);
    /// Filters the list in place.
    void CardDataListToFilter(CardMaster::RowList& cardDataList);
    const CardMaster::RowList& GetCardDataList() const { return _cardDataList; }
    /// What a press on button `key` of the kind does to the choices; 0 is "all".
    void SetFilterFlg(FilterKind kind, int key);

private:
    void Init(const CardMaster::RowList& cardDataList);
    void FilterExecute();
    void SetFilterButton(FilterKind kind, int key);
    void StoreFilterFlgs() { _filterFlgsStore = _filterFlgs; }
    void RestoreFilterFlgs();
    void UpdateButtonSprite();
    void CallbackConsent();
    void CallbackOnClickMask() override;
    void CallbackClose() override;
    static std::string GetFilterBasePath(FilterKind kind);
    static std::string GetFilterAllButtonPath(FilterKind kind);
    static std::string GetFilterButtonPath(FilterKind kind);

    /// The popup of the scene that runs; it reads as null once that scene has gone.
    static inline Ref<FilterPopup> _popup;
    static inline FilterSceneType _filterSceneType = FilterSceneType::kCardList;

    /// For each kind one flag per button; "all" is on exactly when no other button is.
    std::map<FilterKind, std::vector<bool>> _filterFlgs;
    std::map<FilterKind, std::vector<bool>> _filterFlgsStore;
    CardMaster::RowList _cardDataList;
    Action _consentButtonCallback;
    bool _cardListLayout = false;
};

}  // namespace veltrune
