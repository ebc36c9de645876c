#pragma once

#include <string_view>

#include "engine/base/json.h"
#include "framework/popup/popup_base.h"
#include "scenes/home/home_scene_movement_base.h"

namespace veltrune {

class NowLoading;
class ScrollView;

/// The way to the diamonds held, the purchases and the items received.
class OthersHistoryUI : public HomeSceneMovementBase {
public:
    void Setup(Action onBack);
    void SetOnPushedPurhcasedHistoryButton(Action action) { _onPushedPurhcasedHistoryButton = std::move(action); }
    void SetOnPushedReceivedHistoryButton(Action action) { _onPushedReceivedHistoryButton = std::move(action); }
    static void OnPushedDiamondInfoButton();

private:
    Action _onPushedPurhcasedHistoryButton;
    Action _onPushedReceivedHistoryButton;
};

/// A list that is asked of the server each time it opens. The server writes and orders the entries.
class HistoryListUI : public HomeSceneMovementBase {
public:
    void Bootstrap(Action onBack);
    void OnDestroy() override { StopLoading(); }

protected:
    struct Source {
        std::string_view path;
        /// Formats of one argument each.
        std::string_view description;
        std::string_view createdOn;
    };

    explicit HistoryListUI(Source source) : _source(source) {}

private:
    void OnPageOpen();
    void OnPageClose();
    void RefreshUI(const Json& entities);
    void StopLoading();

    Source _source;
    Ref<ScrollView> _scrollView;
    Ref<NowLoading> _nowLoading;
    /// Counts openings and closings, so that a reply to an earlier visit is dropped.
    int _visit = 0;
    bool _isWaiting = false;
};

class PurchasedHistoryUI : public HistoryListUI {
public:
    PurchasedHistoryUI()
        : HistoryListUI({"/user/read_purchased_history.php", "「{0}」を購入しました", "購入日時：{0}"}) {}
};

class ReceivedHistoryUI : public HistoryListUI {
public:
    ReceivedHistoryUI() : HistoryListUI({"/user/read_received_history.php", "{0}", "獲得日時：{0}"}) {}
};

/// How many of the player's diamonds were bought, and how many given.
class HaveDiamondInfoPopup : public PopupBase {
public:
    /// The two amounts, as the server counts them.
    struct Model {
        int _purchasedPt = 0;
        int _givenPt = 0;

        int PurchasedPt() const { return _purchasedPt; }
        int GivenPt() const { return _givenPt; }
    };

    static Ref<HaveDiamondInfoPopup> Create();
    void OnDestroy() override;

protected:
    void CallbackOpen() override;

private:
    void UpdateUI(const Model& model);

    Ref<NowLoading> _nowLoading;
    bool _isWaiting = true;
};

}  // namespace veltrune
