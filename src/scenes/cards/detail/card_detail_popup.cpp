#include "scenes/cards/detail/card_detail_popup.h"

#include "battle/model/player/field_card_controller.h"
#include "data/user/user_card.h"
#include "data/user/user_data.h"
#include "framework/framework.h"
#include "framework/string_extension.h"
#include "framework/widget/numbers.h"
#include "framework/widget/widget_touch.h"
#include "fx/particle/particle_manager.h"
#include "scenes/cards/detail/card_trade_popups.h"

namespace veltrune {
namespace {

constexpr Vec3 kCardPosition{0, 80, -240};
constexpr float kCardScale = 120;
constexpr char kCreateButton[] = "Popup/CreateButton";
constexpr char kSellButton[] = "Popup/SellButton";
constexpr char kProfileButton[] = "Popup/ProfileButton";
constexpr char kFavoriteButton[] = "Popup/StatusBase/FavoriteButton";

}  // namespace

Ref<CardDetailPopup> CardDetailPopup::Create(uint32_t cardId, bool readonlyMode, bool grayScale, bool haveNumber,
                                             bool subCard, bool flavorText) {
    const auto row = CardMaster::Instance().TryGetValue(cardId);
    if (!row) {
        Log::Error("There is no card {} to show", cardId);
        return nullptr;
    }
    const auto popup =
        WidgetManager::CreateTemplate<CardDetailPopup>("UI/Scenes/CardListScene/CardDetail/CardDetailPopup");
    popup->_row = row;
    popup->_flavorText = flavorText;
    const uint32_t num = haveNumber ? popup->GetHaveCount() : 0;
    popup->PlaceCard(num, grayScale, subCard);
    popup->BindButtons();
    popup->RefreshTrade();
    if (readonlyMode) {
        popup->ViewModeLayoutChange();
    } else if (num > 0) {
        popup->FavoriteCallback();
    }
    popup->Open();
    SoundManager::SoundEffectPlay(SoundEffectDefine::kCardDetailView);
    return popup;
}

std::string CardDetailPopup::RefusalMessage(int create, int sell) {
    using Reason = CardMasterValue;
    const int reasons = create | sell;
    std::vector<std::string> lines;
    if (reasons & Reason::kSp) {
        lines.emplace_back("SPカードは生成できません。");
    } else if (reasons & Reason::kCollabo) {
        lines.emplace_back("コラボカードは生成できません。");
    }
    if (reasons & Reason::kPrize) lines.emplace_back("プライズカードのため生成/分解できません。");
    if (lines.empty() && (reasons & Reason::kUpLimit))
        lines.emplace_back("既に3枚以上所持しているため生成できません。");
    if (lines.size() < 2 && (reasons & Reason::kFavorite))
        lines.emplace_back("お気に入り登録しているため分解できません。");
    return Join(lines, "\n");
}

uint32_t CardDetailPopup::GetHaveCount() const { return UserCard::Instance().GetCardNum(_row->_cardId); }

void CardDetailPopup::PlaceCard(uint32_t num, bool grayScale, bool subCard) {
    ShowCard(_row, kCardPosition, kCardScale);
    if (num == 0 && grayScale) SetCardsGray(true);
    if (subCard) {
        _subCard = CreateCard(_row, {-50, 110, 40}, kCardScale);
        _subCard->SetRotate(-84, -90, 90);
    }
    _number = CommonNumber::Create(num);
    _number->SetParent(GetChildren("Popup"));
    _number->SetLocalPosition(540, 560, -300);
    _number->SetLocalScale(1.6f);
    ShowCount(num);
    OnFormSwitched();
    ReplaceTextString("Popup/CardCreatePointFrame/CreatePointLabel", _row->_createPoint);
    ReplaceTextString("Popup/CardSellPointFrame/SellPointLabel", _row->_sellPoint);
}

void CardDetailPopup::BindButtons() {
    SetCloseButton();
    SetButtonMotionAndCallback(kProfileButton, [this] { ShowBalloon(true); });
    GetChildren("Popup/Balloon").AddComponent<WidgetTouch>()->SetOnPressEvent([this] { ShowBalloon(false); });
    SetButtonMotionAndCallback(kCreateButton, [this] { OnPressedCreateButton(); });
    SetButtonMotionAndCallback(kSellButton, [this] { OnPressedSellButton(); });
    const auto toggleFavorite = [this] {
        if (const auto owned = UserCard::Instance().TryGetValue(_row->_cardId)) {
            owned->FavoriteConfRequest(Bind(&CardDetailPopup::FavoriteCallback));
        }
    };
    SetButtonMotionAndCallback(kFavoriteButton, toggleFavorite, SoundEffectDefine::kFavoriteChange);
}

void CardDetailPopup::ViewModeLayoutChange() {
    for (const char* part : {+kCreateButton, +kSellButton, +kFavoriteButton, "Popup/StatusBase/CardPointFrame",
                             "Popup/CardCreatePointFrame", "Popup/CardSellPointFrame", "Popup/Message"}) {
        GetChildren(part).SetActive(false);
    }
}

void CardDetailPopup::ShowBalloon(bool isShown) {
    GetChildren("Popup/Balloon").SetActive(isShown);
    GetChildren("Popup/PackInfoBase").SetActive(!isShown);
    GetChildren(kProfileButton).SetActive(_flavorText && !isShown && !_isTurn);
}

void CardDetailPopup::OnFormSwitched() {
    ShowBalloon(false);
    ReplaceTextString("Popup/Balloon/Label", StringExtension::ReplaceNewLine(FormInView()._profile));
}

void CardDetailPopup::ShowCount(uint32_t num) {
    _number->SetNum(num);
    GetChildren(kFavoriteButton).SetActive(num > 0);
    SetButtonEnabled(kProfileButton, num > 0);
    if (_subCard) _subCard->SetActive(num > 1);
}

void CardDetailPopup::RefreshTrade() {
    const int create = _row->GetCannotCreateReason();
    const int sell = _row->GetCannotSellReason();
    SetButtonEnabled(kCreateButton, create == 0);
    SetButtonEnabled(kSellButton, sell == 0);
    ReplaceTextString("Popup/Message", RefusalMessage(create, sell));
    ReplaceTextString("Popup/StatusBase/CardPointFrame/CardPointLabel", UserData::Instance().GetCardPoint());
}

void CardDetailPopup::LockTrade(PopupBase& question) {
    SetButtonEnabled(kCreateButton, false);
    SetButtonEnabled(kSellButton, false);
    question.SetCloseEndCallback(Bind(&CardDetailPopup::RefreshTrade));
}

void CardDetailPopup::OnPressedCreateButton() {
    if (_row->GetCannotCreateReason() != 0) return;
    const auto question = CardCreatePopup::Create(_row->_cardId);
    LockTrade(*question);
    question->SetCardCreateCallback(Bind(&CardDetailPopup::OnCreatedCard));
}

void CardDetailPopup::OnPressedSellButton() {
    if (_row->GetCannotSellReason() != 0) return;
    const auto question = CardSellPopup::Create(_row->_cardId);
    LockTrade(*question);
    question->SetCardSellCallback(Bind(&CardDetailPopup::OnSelledCard));
}

void CardDetailPopup::OnCreatedCard() {
    ShowCount(GetHaveCount());
    RefreshTrade();
    PlayEffect(_particle, "Book/Generation");
    _particle->AddEventCallback("GenerationCard", Bind([this] { SetCardsGray(false); }));
    Call(_cardCreateCallback);
}

void CardDetailPopup::OnSelledCard() {
    const uint32_t count = GetHaveCount();
    ShowCount(count);
    RefreshTrade();
    PlayEffect(_particle, "Book/Disassembly");
    if (count == 0) {
        SetCardsGray(true);
        ShowBalloon(false);
        SetButtonEnabled(kCreateButton, false);
        _particle->SetPlayEndCallback(Bind([this] { Close(); }));
    }
    Call(_cardSellCallback);
}

void CardDetailPopup::FavoriteCallback() {
    const bool isFavorite = UserCard::Instance().GetValueFromPrimaryKey(_row->_cardId)->_favorite;
    ReplaceSprite(kFavoriteButton, isFavorite ? "IconFavorite" : "IconFavorite2");
    if (isFavorite) {
        const auto sparkle = ParticleManager::Instance().CreateTemplate("Book/Favorite", GetChildren(kFavoriteButton));
        sparkle->SetLayerAllChildren(LayerKind::kUI2);
        sparkle->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    }
    RefreshTrade();
    Call(_favoriteCallback);
}

void CardDetailPopup::CallbackClose() {
    EndEffect(_particle);
    CardShowcase::CallbackClose();
}

VELTRUNE_COMPONENT(CardDetailPopup);

}  // namespace veltrune
