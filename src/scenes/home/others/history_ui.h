#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

namespace HistoryUI {

/// One entry, every text written by the server.
struct Data {
    std::string subject;
    std::string description;
    std::string created_on;

    const std::string& Subject() const { return subject; }
    const std::string& Description() const { return description; }
    const std::string& CreatedOn() const { return created_on; }
};

/// The entries in the server's order.
struct DataCollection {
    std::vector<Data> entities;

    /// Nothing when the reply is not such a list.
    static std::optional<DataCollection> Read(const Json& reply);
    bool IsEmpty() const { return entities.empty(); }
    auto begin() const { return entities.begin(); }
    auto end() const { return entities.end(); }
};

/// The list last read, which lives until the page closes.
class Model : public std::enable_shared_from_this<Model> {
public:
    /// Null before a reply, and after a reply that could not be read.
    const HistoryUI::DataCollection* DataCollection() const { return _dataCollection ? &*_dataCollection : nullptr; }
    void Clear() { _dataCollection.reset(); }
    /// `onFetched` runs once the reply has been read.
    void FetchPurchasedHistory(Action onFetched) { Fetch("/user/read_purchased_history.php", std::move(onFetched)); }
    void FetchReceivedHistory(Action onFetched) { Fetch("/user/read_received_history.php", std::move(onFetched)); }

private:
    void Fetch(const std::string& path, Action onFetched);

    std::optional<HistoryUI::DataCollection> _dataCollection;
};

}  // namespace HistoryUI

/// A list that is asked of the server each time it opens. The server writes and orders the entries.
class HistoryListUI : public HomeSceneMovementBase {
public:
    void Bootstrap(Action onBack);
    void OnDestroy() override { StopLoading(); }

protected:
    struct Source {
        void (HistoryUI::Model::*fetch)(Action onFetched);
        /// Formats of one argument each.
        std::string_view description;
        std::string_view createdOn;
    };

    explicit HistoryListUI(Source source) : _source(source) {}

private:
    void OnPageOpen();
    void OnPageClose();
    void RefreshUI(const HistoryUI::DataCollection& list);
    void StopLoading();

    Source _source;
    std::shared_ptr<HistoryUI::Model> _model = std::make_shared<HistoryUI::Model>();
    SceneObject _containerTransform;
    Ref<ScrollView> _scrollView;
    /// Shown only over entries.
    SceneObject _scrollBarObject;
    Ref<NowLoading> _nowLoading;
    /// Counts openings and closings, so that a reply to an earlier visit is dropped.
    int _visit = 0;
    bool _isWaiting = false;
};

class PurchasedHistoryUI : public HistoryListUI {
public:
    PurchasedHistoryUI()
        : HistoryListUI({&HistoryUI::Model::FetchPurchasedHistory, "「{0}」を購入しました", "購入日時：{0}"}) {}
};

class ReceivedHistoryUI : public HistoryListUI {
public:
    ReceivedHistoryUI() : HistoryListUI({&HistoryUI::Model::FetchReceivedHistory, "{0}", "獲得日時：{0}"}) {}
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
