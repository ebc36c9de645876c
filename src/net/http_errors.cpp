// What the player sees of a failed API call, and where the game goes from there.

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/device.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scenes.h"
#include "framework/game_hooks.h"
#include "framework/popup/common_popups.h"
#include "framework/scene/scene_base.h"
#include "framework/scene/scene_transition_manager.h"
#include "framework/widget/now_loading.h"
#include "net/common_define.h"
#include "net/http_manager.h"
#include "net/http_queue.h"
#include "net/storage_failure.h"
#include "shared/unknown_device.h"

namespace veltrune {
namespace {

constexpr int kMessageSortingOrder = 102;
constexpr int kMessageDepth = 100;

constexpr char kTimeoutText[] = "通信がタイムアウトしました\n\n通信状態が良い場所でもう一度\nお試しください";
constexpr char kCutOffText[] = "通信に失敗しました\n\n通信状態が良い場所でもう一度\nお試しください";
constexpr char kTrustText[] =
    "通信に失敗しました\n\nサーバーの証明書を確認できませんでした\n接続先の設定が最新かを確かめてから\nもう一度お試しく"
    "ださい";
constexpr char kServerTroubleText[] =
    "通信に失敗しました\n\nサーバーが応答できませんでした\nしばらくしてからもう一度\nお試しください";
constexpr char kClockText[] =
    "サーバーの証明書の有効期間が\n端末の日時と合いません\n\n端末の時計がずれている可能性があります\n"
    "日付と時刻の設定を確かめてから\nもう一度お試しください";
constexpr char kTooLargeText[] =
    "サーバーからの返答が大きすぎるため\n受け取れませんでした（上限64MB）\n\nサーバー側の不具合の可能性があります\n"
    "しばらくしてからもう一度お試しください\n共有のサーバーでは管理者にお伝えください";
constexpr char kFolderGoneText[] =
    "データフォルダが見つかりません\n\nゲームの実行中に、データフォルダが\n削除されたか移動されました\n"
    "このままでは遊んだ内容を保存できないため\nこの操作は行わずにゲームを終了します\n\n"
    "「書き戻す」で、アカウントの情報を\n元の場所に書き戻してから終了します\n（閉じると、書き戻さずに終了します）";
constexpr char kWrittenBackText[] =
    "アカウントの情報を書き戻しました\n\nもう一度起動すると\nこれまでの続きから遊べます";
constexpr char kNotWrittenBackText[] =
    "アカウントの情報を書き戻せませんでした\n\nフォルダを元の場所に戻してから\nもう一度起動してください";
constexpr char kVersionUpText[] =
    "新しいバージョンの\nアプリケーションが公開\nされています\n\n最新バージョンへ\nアップデートしてください\n"
    "[c][D83119]アップデートボタンを押すと\nストアへ移行します[-][/c]";
constexpr char kAccountBanText[] = "このアカウントは現在、利用を停止\nさせていただいております\n\nプレイヤーID\n";
constexpr char kNewDayText[] = "日付が更新されました｡\nタイトルへ戻ります｡";
constexpr char kIdleText[] = "暫く操作されなかったため、\nタイトルへ戻ります｡";
constexpr char kTransferredText[] =
    "この端末は既にゲームデータを\n引き継ぎ済みとなります。\n\n※新たなアカウントでゲームを始めたいときは\n"
    "一度アプリを端末から削除し、\nアプリストアより再度ダウンロードして下さい。";
constexpr char kUnexpectedText[] = "予期せぬエラーが発生しました。";
constexpr char kBackToTitleText[] = "\n\nタイトル画面に戻ります。";

/// A plain change of scene is ignored while another runs, and a call that a screen makes as it opens fails behind its
/// curtain: the player would be left in that screen without what the call was to bring.
void GoToTitle() {
    const Ref<SceneTransitionManager> transition = SceneTransitionManager::Find();
    Hooks().goToTitle(transition && transition->IsActive());
}

struct Message {
    std::string text;
    /// Runs once the message has closed, except on the title.
    Action leave = GoToTitle;
    std::string buttonLabel;
    Action onButton;
    /// On the title too, where a message otherwise leaves the player to tap again.
    bool isLeavingTheTitle = false;
};

bool IsUnknownDevice(const HttpData& call) {
    return call.returnCode == ServerReturnCode::kConnectError && call.responseData == kUnknownDeviceText;
}

bool IsOnTitle() {
    const Ref<SceneBase> scene = SceneBase::GetInstance();
    return scene && scene->GetSceneName() == "TitleScene";
}

void DisconnectAndGoToTitle() {
    Hooks().disconnectRealtime();
    GoToTitle();
}

Message MessageFor(const HttpData& call) {
    using enum ServerReturnCode;
    switch (call.returnCode) {
        case kVersionUp:
            return {.text = kVersionUpText, .buttonLabel = "アップデート", .onButton = [] {
                        Device::OpenUrl(CommonDefine::Profile().storeUrl);
                    }};
        case kMainte: return {ReplaceAll(call.responseData, "#n", "\n")};
        case kAccountBan: return {kAccountBanText + call.responseData, DisconnectAndGoToTitle};
        case kLogin: return {kNewDayText};
        case kMultiAccess: return {kIdleText};
        case kTransferred: return {kTransferredText};
        default:
            return {std::string(kUnexpectedText) + (IsOnTitle() ? "" : kBackToTitleText),
                    [] { Hooks().goToTitle(true); }};
    }
}

Ref<CommonButtonPopup> CreateSystemPopup(const std::string& text, const std::string& buttonLabel) {
    const Ref<CommonButtonPopup> popup = CommonButtonPopup::Create(text, buttonLabel);
    popup->SetSortingLayerAllChildren(SortingLayerKind::kSystemUILayer);
    popup->SetLayerAllChildren(LayerKind::kSystemUI);
    return popup;
}

Ref<CommonButtonPopup> ShowMessage(const Message& message) {
    const Ref<CommonButtonPopup> popup = CreateSystemPopup(message.text, message.buttonLabel);
    if (message.onButton) {
        popup->SetPopupButtonCallback(message.onButton);
    } else {
        popup->DeleteAddButton();
    }
    if (!IsOnTitle() || message.isLeavingTheTitle) popup->SetCloseEndCallback(message.leave);
    popup->SetSortingOrderOnlyAllChildren(kMessageSortingOrder);
    popup->SetDepth(kMessageDepth);
    popup->Open();
    return popup;
}

void DropCalls(HttpQueue& queue) {
    queue.DropAll();
    if (!IsOnTitle()) return;
    // No scene change follows here, so a mark that a dropped handler was to remove would swallow all input for good.
    while (const auto mark = Object::FindComponentInScene<NowLoading>()) mark->DestroySceneObject();
}

/// For a call that may still go through: lost on its way, or not kept by the device. Empty for any other.
std::string RetryText(const HttpData& call) {
    if (call.returnCode == ServerReturnCode::kTimeout) return kTimeoutText;
    switch (call.fault) {
        case CallFault::kCutOff: return kCutOffText;
        case CallFault::kTrust: return kTrustText;
        case CallFault::kServerTrouble: return kServerTroubleText;
        case CallFault::kClock: return kClockText;
        case CallFault::kStorage: return StorageFailureText(call.storageFailure, false);
        case CallFault::kTooLarge: return kTooLargeText;
        case CallFault::kFolderGone: return {};
        case CallFault::kNone: return {};
    }
    return {};
}

/// What the game still holds of a folder that has gone is put back, for the next start to find.
void WriteBackDataFolder() {
    const char* text = kWrittenBackText;
    try {
        Hooks().writeBackDataFolder();
    } catch (const std::exception& error) {
        Log::Warning("The data folder cannot be written back: {}", error.what());
        text = kNotWrittenBackText;
    }
    ShowMessage({.text = text, .leave = Runtime::Quit, .isLeavingTheTitle = true});
}

/// Nothing that the game keeps from here on would last, so it goes no further: it ends, with what it holds put back
/// if the player wants.
void TellFolderGone() {
    const Ref<CommonButtonPopup> popup = ShowMessage({.text = kFolderGoneText,
                                                      .leave = Runtime::Quit,
                                                      .buttonLabel = "書き戻す",
                                                      .onButton = [] {},
                                                      .isLeavingTheTitle = true});
    popup->SetPopupButtonCallback([popup] {
        popup->SetCloseEndCallback(WriteBackDataFolder);
        popup->Close();
    });
}

void GiveUpAfterTimeout(HttpQueue& queue) {
    DropCalls(queue);
    if (!IsOnTitle()) return Hooks().goToLogo(true);
    if (!SceneBase::GetInstance()->IsBooted()) Scenes::Load("LogoScene");
}

}  // namespace

void HttpManager::OfferRetry() {
    if (!HasScreen()) return _queue->DropAll();
    _queue->Suspend();
    _retryMessage = CreateSystemPopup(_retryText, "リトライ");
    _retryMessage->SetCloseEndCallback([queue = _queue] { GiveUpAfterTimeout(*queue); });
    _retryMessage->SetPopupButtonCallback([message = _retryMessage, queue = _queue] {
        message->SetCloseEndCallback([queue] { queue->Request(); });
        message->Close();
    });
    _retryMessage->Open();
}

void HttpManager::ResponseCodeError(const HttpData& call) {
    Call(call.errorCallback);
    if (std::string text = RetryText(call); !text.empty()) {
        _retryText = std::move(text);
        return OfferRetry();
    }
    // The alternate host has nowhere further to send us, so from there this code is an error like any other.
    if (call.returnCode == ServerReturnCode::kApplication && !CommonDefine::IsAlternateServer()) {
        CommonDefine::ChangeServerSetting();
        _queue->DropAllButHead();
        return _queue->Request();
    }
    DropCalls(*_queue);
    if (!HasScreen()) return;
    if (call.fault == CallFault::kFolderGone) return TellFolderGone();
    // Elsewhere the plain message leads to the title, where the next tap lands here.
    if (IsUnknownDevice(call) && IsOnTitle()) return Hooks().askAboutUnknownDevice();
    ShowMessage(MessageFor(call));
}

}  // namespace veltrune
