/*
 * Shows one card large with its details and owned count, and lets the player turn it, switch it
 * with its evolved form, and create, sell or favourite it. Create checks the id, then Init ties
 * the small helper classes to their places in the template and stands the cards up. The trade
 * buttons open a question popup, whose result comes back through OnCreatedCard or OnSelledCard;
 * these read the count and refusal reasons again and bring the display into line. Two flags steer
 * the view: _detailFlg is set while the back is up, _evolutionFlg while the evolved card stands at
 * kCardPosition.
 */
#include "scenes/cards/detail/card_detail_popup.h"

#include "battle/model/player/field_card_controller.h"
#include "data/master/class_master.h"
#include "data/master/gacha_master.h"
#include "data/user/user_data.h"
#include "engine/scene/collider.h"
#include "engine/ui/image_widgets.h"
#include "framework/framework.h"
#include "framework/string_extension.h"
#include "framework/widget/button_motion.h"
#include "framework/widget/numbers.h"
#include "framework/widget/widget_touch.h"
#include "fx/particle/particle_manager.h"
#include "scenes/cards/detail/card_showcase.h"
#include "scenes/cards/detail/card_trade_popups.h"

namespace veltrune {

namespace {

constexpr float kCardScale = 120;
constexpr Vec3 kFaceUp{-90, 0, 0};
constexpr Vec3 kSubCardPosition{-50, 110, 40};
constexpr Vec3 kSubCardRotation{-76, -90, 90};
constexpr Vec3 kNumberPosition{360, 460, -300};
constexpr float kNumberScale = 2;
/// As long as the card takes to turn.
constexpr float kNumberFadeTime = .3f;
constexpr Vec3 kEvolutionParticlePosition{0, 72, -1000};
constexpr float kEvolutionSwitchDelay = 0.1f;

// Returns null when no effect could be made, so callers test the result before they hang a
// callback on it.
Ref<ParticleBase> CreateEffect(const std::string& name, const Vec3& position, Ref<Object> parent) {
    const auto particle = ParticleManager::Instance().CreateTemplate(name, position, parent);
    if (!particle) return nullptr;
    particle->SetLayerAllChildren(LayerKind::kUI2);
    particle->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    particle->SetAutoDestroy(true);
    return particle;
}

// Ends an effect early without its end having any consequence: the play-end callback comes off
// before the stop, since after the sale of the last copy that callback closes the popup. Takes the
// owner's own reference and empties it, so a second call does nothing.
void EndEffect(Ref<ParticleBase>& particle) {
    if (!particle) return;
    particle->RemovePlayEndCallback();
    particle->Stop();
    particle->Clear();
    particle->DestroySceneObject();
    particle = nullptr;
}

}  // namespace

// Buttons

CardDetailPopup::Button::Button(const WidgetBase& owner, SceneObject transform, bool neverActive)
    : _owner(&owner),
      _transform(transform),
      _buttonMotion(transform.GetComponent<ButtonMotion>()),
      _neverActive(neverActive) {}

// A button built with neverActive stays hidden whatever is asked for, so callers may switch it on
// without knowing about that choice.
void CardDetailPopup::Button::SetActive(bool value) const { _transform.SetActive(value && !_neverActive); }

void CardDetailPopup::Button::SetEnabled(bool enabled) const { _owner->SetButtonEnabled(_transform, enabled); }

void CardDetailPopup::Button::SetOnPressCallback(Action callback, SoundEffectDefine soundType) const {
    _owner->SetButtonMotionAndCallback(_transform, std::move(callback), true, soundType);
}

// Without flavorText the button is marked as never active. The base constructor only stores that
// mark; the SetActive(true) in the body is what hides the button in that case.
CardDetailPopup::ProfileButton::ProfileButton(const WidgetBase& owner, SceneObject transform, bool flavorText)
    : Button(owner, transform, !flavorText),
      _sprite(transform.GetComponent<SpriteWidget>()),
      _collider(transform.GetComponent<BoxCollider>()) {
    SetActive(true);
}

// Keeps a copy of the callback, because SetEnabled(false) puts an empty action in its place and
// SetEnabled(true) has to bring the real one back. Call this before enabling the button.
void CardDetailPopup::ProfileButton::SetOnPressCallback(Action callback) {
    _callback = callback;
    Button::SetOnPressCallback(std::move(callback), SoundEffectDefine::kPositiveTouch);
}

// Goes through the base class to swap the action, so the stored _callback survives being disabled.
// The motion, collider and sprite are each optional parts of the template.
void CardDetailPopup::ProfileButton::SetEnabled(bool enabled) const {
    if (_buttonMotion) _buttonMotion->SetTouchEnable(enabled);
    if (_collider) _collider->SetEnabled(enabled);
    if (_sprite) _sprite->SetColor(enabled ? Color::White() : _disabledColor);
    Button::SetOnPressCallback(enabled ? _callback : Action([] {}), SoundEffectDefine::kPositiveTouch);
}

void CardDetailPopup::FavoriteButton::ReplaceSprite(bool isFavorite) const {
    _owner->ReplaceSprite(_transform, isFavorite ? "IconFavorite" : "IconFavorite2");
}

// Unlike the effects made by CreateEffect, the sparkle hangs on the button itself and no member
// keeps it, so it relies on auto-destroy to go away.
void CardDetailPopup::FavoriteButton::PlayFavoriteParticle() const {
    const auto sparkle = ParticleManager::Instance().CreateTemplate("Book/Favorite", Vec3(0), _transform);
    if (!sparkle) return;
    sparkle->SetLayerAllChildren(LayerKind::kUI);
    sparkle->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    sparkle->SetAutoDestroy(true);
}

// The card

CardMasterValue::Ptr CardDetailPopup::CardId::GetMasterValue() const {
    return CardMaster::Instance().GetValueFromPrimaryKey(_value);
}

// Looked up again by id at each call instead of being kept, as the user's row may be replaced by a
// request.
UserCardValue::Ptr CardDetailPopup::CardId::GetUserValue() const {
    return UserCard::Instance().GetValueFromPrimaryKey(_value);
}

uint32_t CardDetailPopup::CardId::GetHaveCount() const { return UserCard::Instance().GetCardNum(_value); }

// The reasons are a set of bits, so zero means that nothing forbids it. The master row is used
// without a null test, which holds because CardDetailPopup::Create turns away unknown ids.
bool CardDetailPopup::CardId::CanCreate() const { return GetMasterValue()->GetCannotCreateReason() == 0; }

bool CardDetailPopup::CardId::CanSell() const { return GetMasterValue()->GetCannotSellReason() == 0; }

Ref<CardCreatePopup> CardDetailPopup::CardId::CreateCardCreatePopup() const { return CardCreatePopup::Create(_value); }

Ref<CardSellPopup> CardDetailPopup::CardId::CreateCardSellPopup() const { return CardSellPopup::Create(_value); }

// Labels

void CardDetailPopup::PackInfo::SetPackName(const std::string& packIdsString) const {
    const SceneObject label = _transform.GetChildren("PackName");
    if (packIdsString.empty()) {
        _owner->ReplaceTextString(label, "-");
        return;
    }
    for (const std::string& part : Split(packIdsString, ':')) {
        // Text that is not a number counts as id 0, and an id without a pack row shows "-".
        const auto pack = GachaMaster::Instance().TryGetValue(TryParse<uint32_t>(part).value_or(0));
        _owner->ReplaceTextString(label, pack ? pack->_name : "-");
    }
}

void CardDetailPopup::PackInfo::SetClassName(CardClass cardClass) const {
    _owner->ReplaceTextString(_transform.GetChildren("ClassName"),
                              ClassUtils::GetClassName(cardClass, ClassUtils::NameKind::kFull));
}

void CardDetailPopup::Balloon::SetProfileText(const std::string& text) const {
    _owner->ReplaceTextString(_transform.GetChildren("Label"), text);
}

// Reuses the touch component if the balloon already has one, so setting the event again does not
// pile up components.
void CardDetailPopup::Balloon::SetOnPressEvent(Action callback) const {
    Ref<WidgetTouch> touch = _transform.GetComponent<WidgetTouch>();
    if (!touch) touch = _transform.AddComponent<WidgetTouch>();
    touch->SetOnPressEvent(std::move(callback));
}

void CardDetailPopup::Status::SetActiveEvolution(bool value) const {
    _transform.GetChildren("Evolution").SetActive(value);
}

void CardDetailPopup::Status::SetEvolutionCallback(Action callback) const {
    _owner->SetButtonMotionAndCallback(_transform.GetChildren("Evolution"), std::move(callback),
                                       SoundEffectDefine::kNone);
}

void CardDetailPopup::Status::SetEvolutionButtonSprite(bool evolutionFlg) const {
    _owner->ReplaceSprite(_transform.GetChildren("Evolution"), evolutionFlg ? "IconEvolve" : "IconEvolve2");
}

void CardDetailPopup::Status::SetActiveCardPointFrame(bool value) const {
    _transform.GetChildren("CardPointFrame").SetActive(value);
}

void CardDetailPopup::Status::SetKindSprite(CardKind cardKind) const {
    const SceneObject kind = _transform.GetChildren("Kind");
    switch (cardKind) {
        case CardKind::kCharacter: _owner->ReplaceSprite(kind, "IconUnit"); return;
        case CardKind::kSupport: _owner->ReplaceSprite(kind, "IconSupport"); return;
        case CardKind::kEquipment: _owner->ReplaceSprite(kind, "IconEquipment"); return;
        // An unlisted kind is only logged, and the picture that was there before stays.
        default: Log::Error("A card of kind {} has no kind picture", static_cast<int>(cardKind));
    }
}

void CardDetailPopup::Status::SetRaritySprite(CardRare cardRare) const {
    const SceneObject rarity = _transform.GetChildren("Rarity");
    switch (cardRare) {
        case CardRare::kB: _owner->ReplaceSprite(rarity, "IconBronze"); return;
        case CardRare::kS: _owner->ReplaceSprite(rarity, "IconSilver"); return;
        case CardRare::kG: _owner->ReplaceSprite(rarity, "IconGold"); return;
        case CardRare::kR: _owner->ReplaceSprite(rarity, "IconRainbow"); return;
        default: Log::Error("A card of rarity {} has no rarity picture", static_cast<int>(cardRare));
    }
}

// Shows the points as they are at the moment of the call, so every creation and sale has to call
// it again.
void CardDetailPopup::Status::SetUserCreatePoint() const {
    _owner->ReplaceTextString(_transform.GetChildren("CardPointFrame/CardPointLabel"),
                              Grouped(UserData::Instance().GetCardPoint()));
}

// Takes its starting state from the template: a label that is missing, hidden or disabled there
// makes the message inactive, and Set then never touches it.
CardDetailPopup::Message::Message(const WidgetBase& owner, SceneObject label) : _owner(&owner), _label(label) {
    const auto text = label ? label.GetComponent<Widget>() : nullptr;
    _active = text && label.GetActive() && text->IsEnabled();
}

// Switches the whole message, not just the label: once it is off, later calls of Set leave the
// label hidden.
void CardDetailPopup::Message::SetActive(bool flg) {
    if (_label) _label.SetActive(flg);
    _active = flg;
}

void CardDetailPopup::Message::Set(int create, int sell) const {
    if (!_active) return;
    // Hidden first, so that an old refusal disappears once its reasons are gone, as when a card
    // stops being a favourite.
    _label.SetActive(false);
    if ((create | sell) == 0) return;
    _label.SetActive(true);
    _owner->ReplaceTextString(_label, RefusalMessage(create, sell));
}

// Joins the reasons against creating and selling into at most two lines. A bit found in both
// counts once, since the two sets are merged first. For example, kUpLimit from create and
// kFavorite from sell give two lines, the limit first.
std::string CardDetailPopup::RefusalMessage(int create, int sell) {
    using Reason = CardMasterValue;
    const int reasons = create | sell;
    std::vector<std::string> lines;
    bool upLimitCounts = true;
    // SP comes before collaboration, so a card with both bits gets only the SP line.
    if (reasons & Reason::kSp) {
        lines.emplace_back("SPカードは生成できません。");
        upLimitCounts = false;
    } else if (reasons & Reason::kCollabo) {
        lines.emplace_back("コラボカードは生成できません。");
        upLimitCounts = false;
    }
    if (reasons & Reason::kPrize) {
        lines.emplace_back("プライズカードのため生成/分解できません。");
        upLimitCounts = false;
    }
    // The limit is worth telling only if the card could be created otherwise; after an SP,
    // collaboration or prize line it is left out.
    if (upLimitCounts && (reasons & Reason::kUpLimit)) {
        lines.push_back(fmt::format("既に{}枚以上所持しているため生成できません。", SettingMax::kUserCardUse));
    }
    if (reasons & Reason::kFavorite) lines.emplace_back("お気に入り登録しているため分解できません。");
    // The order above is the order of importance: kSp, kPrize and kFavorite together make three
    // lines, and the favourite line is the one dropped.
    if (lines.size() > 2) lines.resize(2);
    return Join(lines, "\n");
}

// Effects

void CardDetailPopup::Particle::Play(const std::string& name, const Vec3& basePosition) {
    // One effect at a time: a creation right after a sale cuts the earlier effect short, along
    // with its callback.
    End();
    _particle = CreateEffect(name, basePosition - Vec3(0, 0, 100), UIRootManager::Root());
}

// The callback runs on the effect's own "GenerationCard" event, not at its start, so the card can
// change in step with the picture.
void CardDetailPopup::Particle::PlayAsCardGeneration(const Vec3& basePosition, Action onGenerationCard) {
    Play("Book/Generation", basePosition);
    if (_particle && onGenerationCard) _particle->AddEventCallback("GenerationCard", std::move(onGenerationCard));
}

void CardDetailPopup::Particle::PlayAsCardDisassembly(const Vec3& basePosition, Action onPlayEnd) {
    Play("Book/Disassembly", basePosition);
    if (_particle && onPlayEnd) _particle->SetPlayEndCallback(std::move(onPlayEnd));
}

void CardDetailPopup::Particle::End() { EndEffect(_particle); }

// The callback waits on the particle for kEvolutionSwitchDelay, so the cards change places shortly
// after the effect has begun.
void CardDetailPopup::EvolutionParticle::PlayEvolutionParticle(Action callback) {
    End();
    _particle = CreateEffect("Book/Evolution", kEvolutionParticlePosition, UIRootManager::Root());
    if (_particle) _particle->Delay(kEvolutionSwitchDelay, std::move(callback));
}

void CardDetailPopup::EvolutionParticle::End() { EndEffect(_particle); }

// The popup

Ref<CardDetailPopup> CardDetailPopup::Create(uint32_t cardId, bool readonlyMode, bool grayScale, bool haveNumber,
                                             bool subCard, bool flavorText) {
    // The one test of the id. Init and the trade methods use the master row unchecked, and callers
    // of Create must be ready for null.
    if (!CardMaster::Instance().TryGetValue(cardId)) {
        Log::Error("There is no card {} to show", cardId);
        return nullptr;
    }
    const auto popup =
        WidgetManager::CreateTemplate<CardDetailPopup>("UI/Scenes/CardListScene/CardDetail/CardDetailPopup");
    popup->Init(cardId, readonlyMode, grayScale, haveNumber, subCard, flavorText);
    return popup;
}

void CardDetailPopup::Init(uint32_t cardId, bool readonlyMode, bool grayScale, bool haveNumber, bool subCard,
                           bool flavorText) {
    _cardId = CardId(cardId);
    _status = Status(*this, GetChildren("Popup/StatusBase"));
    const CardMasterValue::Ptr row = _cardId.GetMasterValue();

    // With haveNumber off the card is treated as not owned, whatever the player has: no favourite
    // button, a disabled profile button, no second copy, and grey if grayScale asks for it.
    const uint32_t num = haveNumber ? _cardId.GetHaveCount() : 0;
    _number = CommonNumber::Create(num);
    _number->SetParent(GetChildren("Popup"));
    _number->SetDepth(GetDepth() + 1);
    _number->SetLocalPosition(kNumberPosition);
    _number->SetLocalScale(kNumberScale);
    // It stands on the card's top right corner: a second digit goes out beside the card, not into its picture.
    _number->KeepLeftEnd();

    ReplaceTextString("Popup/CardCreatePointFrame/CreatePointLabel", Grouped(row->_createPoint));
    ReplaceTextString("Popup/CardSellPointFrame/SellPointLabel", Grouped(row->_sellPoint));
    _packInfo = PackInfo(*this, GetChildren("Popup/PackInfoBase"));
    _packInfo.SetPackName(row->_packIds);
    _packInfo.SetClassName(row->GetClass());

    _profileButton = ProfileButton(*this, GetChildren("Popup/ProfileButton"), flavorText);
    _profileButton.SetOnPressCallback(Bind(&CardDetailPopup::ShowBalloon));
    _balloon = Balloon(*this, GetChildren("Popup/Balloon"));
    _balloon.SetProfileText(StringExtension::ReplaceNewLine(row->_profile));
    _balloon.SetOnPressEvent(Bind(&CardDetailPopup::HideBalloon));

    _sellButton = Button(*this, GetChildren("Popup/SellButton"));
    _createButton = Button(*this, GetChildren("Popup/CreateButton"));
    _favoriteButton = FavoriteButton(*this, GetChildren("Popup/StatusBase/FavoriteButton"));
    // Must be built before the read-only layout below, which switches this same message off for
    // good.
    _message = Message(*this, GetChildren("Popup/Message"));
    _message.Set(row->GetCannotCreateReason(), row->GetCannotSellReason());
    SetCloseButton();

    // In read-only mode the trade and favourite buttons are hidden and never get a callback.
    if (readonlyMode) {
        ViewModeLayoutChange();
    } else {
        _createButton.SetOnPressCallback(Bind(&CardDetailPopup::OnPressedCreateButton),
                                         SoundEffectDefine::kPositiveTouch);
        _createButton.SetEnabled(_cardId.CanCreate());
        _sellButton.SetOnPressCallback(Bind(&CardDetailPopup::OnPressedSellButton), SoundEffectDefine::kPositiveTouch);
        _sellButton.SetEnabled(_cardId.CanSell());
        _favoriteButton.SetOnPressCallback(
            Bind([this] {
                // The row itself may be replaced while the request runs.
                _cardId.GetUserValue()->FavoriteConfRequest(Bind(&CardDetailPopup::FavoriteCallback));
            }),
            SoundEffectDefine::kFavoriteChange);
    }

    // Sets the favourite icon, the sell button and the message from the saved row. It needs a user
    // row to read, hence the test for at least one copy.
    if (num > 0) {
        FavoriteCallback();
    } else {
        _favoriteButton.SetActive(false);
        _profileButton.SetEnabled(false);
    }

    // Stays 0 unless the whole chain holds: a character, a support for its evolution trigger, and
    // a master row for the card that support names. If the support names card 900 and there is no
    // such row, the id stays 0 and the popup shows no evolution button.
    uint32_t evolutionCardId = 0;
    if (row->IsCharacter()) {
        const uint32_t supportId =
            row->GetCharacterData()->GetSupportIdFromTrigger(false, CharacterTrigger::kEvolution, CardCategory::kNone);
        if (const auto support = SupportMaster::Instance().TryGetValue(supportId)) {
            if (CardMaster::Instance().TryGetValue(support->_evolutionCardId))
                evolutionCardId = support->_evolutionCardId;
        }
    }
    // The button and _evolutionCard depend on the same id, so OnEvolution can run only when there
    // is a second card to switch with.
    _status.SetActiveEvolution(evolutionCardId != 0);
    if (evolutionCardId != 0) _status.SetEvolutionCallback(Bind(&CardDetailPopup::OnEvolution));

    PlaceCard(row, num, evolutionCardId, grayScale, subCard);
    _status.SetKindSprite(row->_kind);
    _status.SetRaritySprite(row->GetRarity());
    _status.SetUserCreatePoint();

    Open();
    SoundManager::SoundEffectPlay(SoundEffectDefine::kCardDetailView);
}

Ref<FieldCardController> CardDetailPopup::CreateCard(const CardMasterValue::Ptr& cardMaster, const Vec3& position,
                                                     const Vec3& rotation) const {
    // Above the cards of the list that it opens from.
    const auto card =
        CreateUiCard(cardMaster, GetChildren("Popup"), position, kCardScale, SortingLayerKind::kSecondUILayer);
    card->SetRotate(rotation);
    card->ShowDetail();
    // Comes after ShowDetail so that it covers every child the card has by then.
    card->SetSortingLayerAllChildren(SortingLayerKind::kSecondUILayer);
    return card;
}

// Stands up to three cards: the card itself, its evolved form waiting at kEvolutionCardPosition,
// and a second copy. The first two share grey, touch and turning; the second copy is decoration
// and takes no touches.
void CardDetailPopup::PlaceCard(const CardMasterValue::Ptr& cardMaster, uint32_t num, uint32_t evolutionCardId,
                                bool grayScale, bool subCard) {
    const bool isGray = num == 0 && grayScale;
    const auto mask = GetChildren<Widget>(GetMaskName());
    // One above the mask, or above the popup where there is no mask: a mask at depth 12 puts the
    // cards' touch at 13.
    const int touchDepth = (mask ? mask->Depth() : GetDepth()) + 1;
    const auto place = [&](const CardMasterValue::Ptr& row, const Vec3& position) {
        const auto card = CreateCard(row, position, kFaceUp);
        if (isGray) card->SetGrayScale(true, 0.3f, 0.6f, 0.1f);
        MakeCardTouchable(*card, touchDepth)->SetOnClickEvent(Action(Bind(&CardDetailPopup::OnCardTouchCallback)));
        return card;
    };
    _card = place(cardMaster, kCardPosition);
    if (evolutionCardId != 0) {
        _evolutionCard = place(CardMaster::Instance().GetValueFromPrimaryKey(evolutionCardId), kEvolutionCardPosition);
    }
    // Made even with fewer than two copies and only hidden, so that OnCreatedCard and OnSelledCard
    // can show or hide it as the count passes two.
    if (subCard) {
        _subCard = CreateCard(cardMaster, kSubCardPosition, kSubCardRotation);
        _subCard->SetActive(num >= 2);
    }
}

// Uses the same three weights as PlaceCard, so a card sold out here looks like one that opened
// grey. The evolved card may be absent; the second copy is left out, as it is hidden when no
// copies remain.
void CardDetailPopup::SetCardsGray(bool isGray) const {
    for (const auto& card : {_card, _evolutionCard}) {
        if (card) card->SetGrayScale(isGray, 0.3f, 0.6f, 0.1f);
    }
}

void CardDetailPopup::ViewModeLayoutChange() {
    _createButton.SetActive(false);
    _sellButton.SetActive(false);
    _favoriteButton.SetActive(false);
    _status.SetActiveCardPointFrame(false);
    GetChildren("Popup/CardCreatePointFrame").SetActive(false);
    GetChildren("Popup/CardSellPointFrame").SetActive(false);
    // Through Message and not just the label, because for an owned card Init still calls
    // FavoriteCallback after this, and its Set would otherwise bring the label back.
    _message.SetActive(false);
}

// The balloon takes the place of the pack info and the profile button; HideBalloon is the exact
// reverse, so the two must change together.
void CardDetailPopup::ShowBalloon() {
    _balloon.SetActive(true);
    _packInfo.SetActive(false);
    _profileButton.SetActive(false);
}

void CardDetailPopup::HideBalloon() {
    _balloon.SetActive(false);
    _packInfo.SetActive(true);
    _profileButton.SetActive(true);
}

// Asks for the refusal reasons anew, so it fits both a cancelled question and a finished trade,
// after which the answer may differ.
void CardDetailPopup::EnableTrade() const {
    _createButton.SetEnabled(_cardId.CanCreate());
    _sellButton.SetEnabled(_cardId.CanSell());
}

// Turns both cards, including the one out of view, so that a later evolution switch brings in a
// card with the same side up. Turning to the back closes the balloon and hides its button; turning
// to the front brings only the button back.
void CardDetailPopup::OnCardTouchCallback() {
    for (const auto& card : {_card, _evolutionCard}) {
        if (card) _detailFlg ? card->PlayReturn() : card->PlayTurn();
    }
    if (_detailFlg) {
        _profileButton.SetActive(true);
    } else {
        _balloon.SetActive(false);
        _packInfo.SetActive(true);
        _profileButton.SetActive(false);
    }
    // Changed before the fade, which reads the flag to learn which side is now up.
    _detailFlg = !_detailFlg;
    FadeNumberForTheFace(kNumberFadeTime);
}

void CardDetailPopup::FadeNumberForTheFace(float duration) const {
    // The back shows the soul where the owned count stands, so the count waits for the front.
    FadeOut(_number->GetObject(), _detailFlg ? 0 : 1, duration, nullptr);
}

void CardDetailPopup::OnEvolution() {
    // Only with the front up: HideBalloon also shows the profile button, which has to stay hidden
    // while the back is up.
    if (!_detailFlg && _cardId.GetHaveCount() > 0) HideBalloon();
    // Gets the flag before it flips, so the picture is chosen by the state being left: the first
    // press passes false and sets "IconEvolve2", the next passes true and sets "IconEvolve".
    _status.SetEvolutionButtonSprite(_evolutionFlg);
    _evolutionParticle.PlayEvolutionParticle(Bind([this] {
        // On the first switch this is false, so _card moves to kEvolutionCardPosition and
        // _evolutionCard to kCardPosition; the second switch moves both back. The flag flips after
        // the moves, and the balloon then takes its text from the card now in view.
        const bool evolvedInView = _evolutionFlg;
        _card->SetLocalPosition(evolvedInView ? kCardPosition : kEvolutionCardPosition);
        _evolutionCard->SetLocalPosition(evolvedInView ? kEvolutionCardPosition : kCardPosition);
        _evolutionFlg = !_evolutionFlg;
        const auto& inView = _evolutionFlg ? _evolutionCard : _card;
        _balloon.SetProfileText(StringExtension::ReplaceNewLine(inView->GetCardMaster()->_profile));
    }));
}

void CardDetailPopup::OnPressedCreateButton() {
    if (!_cardId.CanCreate()) return;
    const auto question = _cardId.CreateCardCreatePopup();
    // Both buttons are off while the question is open, so that a second trade cannot be started
    // beside it.
    _createButton.SetEnabled(false);
    _sellButton.SetEnabled(false);
    // A cancel gives the buttons back; a creation replaces this with its own end.
    question->SetCloseEndCallback(Bind(&CardDetailPopup::EnableTrade));
    question->SetCardCreateCallback(Bind(&CardDetailPopup::OnCreatedCard));
}

void CardDetailPopup::OnPressedSellButton() {
    if (!_cardId.CanSell()) return;
    const auto question = _cardId.CreateCardSellPopup();
    _createButton.SetEnabled(false);
    _sellButton.SetEnabled(false);
    question->SetCloseEndCallback(Bind(&CardDetailPopup::EnableTrade));
    question->SetCardSellCallback(Bind(&CardDetailPopup::OnSelledCard));
}

// Brings the popup up to date after a creation. The count is read from the user's data rather than
// added up here, and the first copy also unlocks the favourite and profile buttons that Init had
// held back.
void CardDetailPopup::OnCreatedCard() {
    const uint32_t count = _cardId.GetHaveCount();
    _number->SetNum(count);
    // The first copy shows the count, which may be made while the back is up.
    FadeNumberForTheFace(0);
    if (count == 1) {
        _favoriteButton.SetActive(true);
        _profileButton.SetEnabled(true);
    }
    _status.SetUserCreatePoint();
    EnableTrade();
    const auto row = _cardId.GetMasterValue();
    _message.Set(row->GetCannotCreateReason(), row->GetCannotSellReason());
    if (_subCard && count > 1) _subCard->SetActive(true);
    // Only the first copy has grey to take away, and it waits for the effect's event; from the
    // second copy on there is no callback.
    _particle.PlayAsCardGeneration(kCardPosition, count == 1 ? Action(Bind([this] { SetCardsGray(false); })) : nullptr);
    Call(_cardCreateCallback);
}

// Brings the popup up to date after a sale. With copies left it only refreshes and plays the
// effect; with none left it also puts the card back into its unowned look and closes when the
// effect ends.
void CardDetailPopup::OnSelledCard() {
    const uint32_t count = _cardId.GetHaveCount();
    _number->SetNum(count);
    _status.SetUserCreatePoint();
    EnableTrade();
    const auto row = _cardId.GetMasterValue();
    _message.Set(row->GetCannotCreateReason(), row->GetCannotSellReason());
    if (count > 0) {
        _particle.PlayAsCardDisassembly(kCardPosition, nullptr);
    } else {
        SetCardsGray(true);
        // With the back up the balloon is already closed and the profile button has to stay
        // hidden.
        if (!_detailFlg) {
            _balloon.SetActive(false);
            _profileButton.SetActive(true);
        }
        _packInfo.SetActive(true);
        _profileButton.SetEnabled(false);
        _favoriteButton.SetActive(false);
        _particle.PlayAsCardDisassembly(kCardPosition, Bind([this] { Close(); }));
        // Has to follow EnableTrade, which may have switched the button on again; no new creation
        // should start while the popup is about to close.
        _createButton.SetEnabled(false);
    }
    // Two copies are the least that show the second card, so a sale from 2 to 1 hides it.
    if (_subCard && count < 2) _subCard->SetActive(false);
    Call(_cardSellCallback);
}

// Runs once while an owned card's popup is being set up, and again after each favourite request. A
// favourite may not be sold, so the sell button and the message are worked out again along with
// the icon.
void CardDetailPopup::FavoriteCallback() {
    const bool isFavorite = _cardId.GetUserValue()->_favorite;
    _favoriteButton.ReplaceSprite(isFavorite);
    if (isFavorite) _favoriteButton.PlayFavoriteParticle();
    _sellButton.SetEnabled(_cardId.CanSell());
    const auto row = _cardId.GetMasterValue();
    _message.Set(row->GetCannotCreateReason(), row->GetCannotSellReason());
    Call(_favoriteCallback);
}

// The effects hang under the UI root and not under the popup, so they would outlive it; ending
// them also drops callbacks that lead back into this popup.
void CardDetailPopup::CallbackClose() {
    _particle.End();
    _evolutionParticle.End();
    PopupBase::CallbackClose();
}

VELTRUNE_COMPONENT(CardDetailPopup);

}  // namespace veltrune
