#pragma once

#include <string>

#include "scenes/cards/detail/card_showcase.h"

namespace veltrune {

class CommonNumber;

/// A card with all that the player can do about it: create a copy, disassemble one, or mark it as a favourite.
class CardDetailPopup : public CardShowcase {
public:
    /// It opens itself. `grayScale` greys an unowned card, without `haveNumber` the card counts as unowned, and
    /// `subCard` fans a second copy behind it. Null for an unknown card.
    static Ref<CardDetailPopup> Create(uint32_t cardId, bool readonlyMode, bool grayScale, bool haveNumber,
                                       bool subCard, bool flavorText);
    /// Explains two sets of `CardMasterValue::CannotReason` in at most two lines.
    static std::string RefusalMessage(int create, int sell);

    void SetCardCreateCallback(Action callback) { _cardCreateCallback = std::move(callback); }
    void SetCardSellCallback(Action callback) { _cardSellCallback = std::move(callback); }
    void SetFavoriteCallback(Action callback) { _favoriteCallback = std::move(callback); }

private:
    void PlaceCard(uint32_t num, bool grayScale, bool subCard);
    void BindButtons();
    void ViewModeLayoutChange();
    void ShowBalloon(bool isShown);
    void ShowCount(uint32_t num);
    void RefreshTrade();
    void LockTrade(PopupBase& question);
    uint32_t GetHaveCount() const;

    void OnPressedCreateButton();
    void OnPressedSellButton();
    void OnCreatedCard();
    void OnSelledCard();
    void FavoriteCallback();

    void OnTurned() override { ShowBalloon(false); }
    void OnFormSwitched() override;
    void CallbackClose() override;

    CardMasterValue::Ptr _row;
    bool _flavorText = false;
    Action _cardSellCallback;
    Action _cardCreateCallback;
    Action _favoriteCallback;
    Ref<CommonNumber> _number;
    Ref<FieldCardController> _subCard;
    Ref<ParticleBase> _particle;
};

}  // namespace veltrune
