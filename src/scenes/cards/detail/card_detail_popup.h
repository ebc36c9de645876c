#pragma once

#include <string>

#include "data/master/card_master.h"
#include "data/user/user_card.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

class BoxCollider;
class CardCreatePopup;
class CardSellPopup;
class CommonNumber;
class FieldCardController;
class ParticleBase;
class SpriteWidget;

/// A card with all that the player can do about it: create a copy, disassemble one, or mark it as a favourite.
class CardDetailPopup : public PopupBase {
public:
    /// One of the popup's buttons, which may be left out for good.
    class Button {
    public:
        Button() = default;
        Button(const WidgetBase& owner, SceneObject transform, bool neverActive = false);
        void SetActive(bool value) const;
        void SetEnabled(bool enabled) const;
        void SetOnPressCallback(Action callback, SoundEffectDefine soundType) const;

    protected:
        const WidgetBase* _owner = nullptr;
        SceneObject _transform;
        Ref<ButtonMotion> _buttonMotion;
        bool _neverActive = false;
    };

    /// Opens the flavour text. Disabled, it is grey and does nothing.
    class ProfileButton : public Button {
    public:
        ProfileButton() = default;
        ProfileButton(const WidgetBase& owner, SceneObject transform, bool flavorText);
        void SetOnPressCallback(Action callback);
        void SetEnabled(bool enabled) const;

    private:
        static constexpr Color _disabledColor = Color::Bytes(146, 146, 146);
        Ref<SpriteWidget> _sprite;
        Ref<BoxCollider> _collider;
        Action _callback;
    };

    class FavoriteButton : public Button {
    public:
        using Button::Button;
        void ReplaceSprite(bool isFavorite) const;
        void PlayFavoriteParticle() const;
    };

    /// The card shown, and what the player may do with it.
    class CardId {
    public:
        CardId() = default;
        explicit CardId(uint32_t value) : _value(value) {}
        uint32_t Value() const { return _value; }
        CardMasterValue::Ptr GetMasterValue() const;
        /// A missing row is logged and an empty one given.
        UserCardValue::Ptr GetUserValue() const;
        uint32_t GetHaveCount() const;
        bool CanCreate() const;
        bool CanSell() const;
        Ref<CardCreatePopup> CreateCardCreatePopup() const;
        Ref<CardSellPopup> CreateCardSellPopup() const;

    private:
        uint32_t _value = 0;
    };

    /// The packs that hold the card, and its class.
    class PackInfo {
    public:
        PackInfo() = default;
        PackInfo(const WidgetBase& owner, SceneObject transform) : _owner(&owner), _transform(transform) {}
        void SetActive(bool value) const { _transform.SetActive(value); }
        /// Each ":"-separated id names its pack in turn, so the last decides; "-" for one unknown or none at all.
        void SetPackName(const std::string& packIdsString) const;
        void SetClassName(CardClass cardClass) const;

    private:
        const WidgetBase* _owner = nullptr;
        SceneObject _transform;
    };

    /// The flavour text.
    class Balloon {
    public:
        Balloon() = default;
        Balloon(const WidgetBase& owner, SceneObject transform) : _owner(&owner), _transform(transform) {}
        void SetActive(bool value) const { _transform.SetActive(value); }
        void SetProfileText(const std::string& text) const;
        void SetOnPressEvent(Action callback) const;

    private:
        const WidgetBase* _owner = nullptr;
        SceneObject _transform;
    };

    /// The effects of creating and of disassembling a copy.
    class Particle {
    public:
        void PlayAsCardGeneration(const Vec3& basePosition, Action onGenerationCard);
        void PlayAsCardDisassembly(const Vec3& basePosition, Action onPlayEnd);
        void End();

    private:
        void Play(const std::string& name, const Vec3& basePosition);

        Ref<ParticleBase> _particle;
    };

    /// The effect of switching between a unit's two forms.
    class EvolutionParticle {
    public:
        /// `callback` runs a tenth of a second in, unless the effect has ended first.
        void PlayEvolutionParticle(Action callback);
        void End();

    private:
        Ref<ParticleBase> _particle;
    };

    /// The kind, the rarity, the form switch and the player's ether.
    class Status {
    public:
        Status() = default;
        Status(const WidgetBase& owner, SceneObject transform) : _owner(&owner), _transform(transform) {}
        void SetActiveEvolution(bool value) const;
        void SetEvolutionCallback(Action callback) const;
        void SetEvolutionButtonSprite(bool evolutionFlg) const;
        void SetActiveCardPointFrame(bool value) const;
        void SetKindSprite(CardKind cardKind) const;
        void SetRaritySprite(CardRare cardRare) const;
        void SetUserCreatePoint() const;

    private:
        const WidgetBase* _owner = nullptr;
        SceneObject _transform;
    };

    /// Why the card can be neither created nor disassembled.
    class Message {
    public:
        Message() = default;
        Message(const WidgetBase& owner, SceneObject label);
        void SetActive(bool flg);
        void Set(int create, int sell) const;

    private:
        const WidgetBase* _owner = nullptr;
        SceneObject _label;
        bool _active = false;
    };

    static constexpr Vec3 kCardPosition{0, 80, -240};
    static constexpr Vec3 kEvolutionCardPosition{2000, 80, -240};

    /// It opens itself. `grayScale` greys an unowned card, without `haveNumber` the card counts as unowned, and
    /// `subCard` fans a second copy behind it. Null, with the id logged, for a card that the master data lacks.
    static Ref<CardDetailPopup> Create(uint32_t cardId, bool readonlyMode, bool grayScale, bool haveNumber,
                                       bool subCard, bool flavorText);
    /// Explains two sets of `CardMasterValue::CannotReason` in at most two lines.
    static std::string RefusalMessage(int create, int sell);

    void SetCardCreateCallback(Action callback) { _cardCreateCallback = std::move(callback); }
    void SetCardSellCallback(Action callback) { _cardSellCallback = std::move(callback); }
    void SetFavoriteCallback(Action callback) { _favoriteCallback = std::move(callback); }

protected:
    void CallbackClose() override;

private:
    void Init(uint32_t cardId, bool readonlyMode, bool grayScale, bool haveNumber, bool subCard, bool flavorText);
    void PlaceCard(const CardMasterValue::Ptr& cardMaster, uint32_t num, uint32_t evolutionCardId, bool grayScale,
                   bool subCard);
    Ref<FieldCardController> CreateCard(const CardMasterValue::Ptr& cardMaster, const Vec3& position,
                                        const Vec3& rotation) const;
    void SetCardsGray(bool isGray) const;
    void ViewModeLayoutChange();
    void ShowBalloon();
    void HideBalloon();
    void EnableTrade() const;
    void OnCardTouchCallback();
    /// Hides the owned count while the card shows its back.
    void FadeNumberForTheFace(float duration) const;
    void OnEvolution();
    void OnPressedCreateButton();
    void OnPressedSellButton();
    void OnCreatedCard();
    void OnSelledCard();
    void FavoriteCallback();

    CardId _cardId;
    bool _detailFlg = false;
    bool _evolutionFlg = false;
    Action _cardSellCallback;
    Action _cardCreateCallback;
    Action _favoriteCallback;
    Ref<CommonNumber> _number;
    Ref<FieldCardController> _card;
    Ref<FieldCardController> _evolutionCard;
    Ref<FieldCardController> _subCard;
    Button _createButton;
    Button _sellButton;
    ProfileButton _profileButton;
    FavoriteButton _favoriteButton;
    PackInfo _packInfo;
    Balloon _balloon;
    Particle _particle;
    EvolutionParticle _evolutionParticle;
    Status _status;
    Message _message;
};

}  // namespace veltrune
