#pragma once

#include <vector>

#include "data/master/card_master.h"
#include "framework/behaviour_base.h"

namespace veltrune {

class Anim2DSpecialCard;
class FBXAllyCardMotionController;
class ParticleBase;

/// Turns a card model into the picture of one card of the book, and back into a blank one.
class BookCardController : public BehaviourBase {
public:
    const CardMasterValue::Ptr& GetCardMaster() const { return _cardMaster; }
    void SetCardView(const CardMasterValue::Ptr& cardMaster);
    void ResetCardView();

private:
    Ref<Anim2DSpecialCard> AddSpecialAnimation(const std::string& path, float scale, float height) const;

    CardMasterValue::Ptr _cardMaster;
    Ref<ParticleBase> _specialCardParticle;
    Ref<Anim2DSpecialCard> _specialCardSS;
    Ref<Anim2DSpecialCard> _equipmentSS;
    int _stencilIndex = 0;
};

/// Card models for the book's pages, kept for reuse: one stack for each rarity and kind of card.
class BookCardPoolManager : public BehaviourBase {
public:
    static constexpr int kMakeNum = 16;

    void Init() {}
    /// Null for a card of no known rarity and kind.
    Ref<BookCardController> Rent(const CardMasterValue::Ptr& cardMaster);
    Ref<BookCardController> Rent(uint32_t cardId);
    void Return(const Ref<BookCardController>& card);
    Ref<BookCardController> CreateCard(CardRare rare, CardKind kind);
    std::vector<Ref<BookCardController>>* GetPool(const CardMasterValue& cardMaster);

private:
    std::vector<Ref<BookCardController>> _bronzeUnitPool;
    std::vector<Ref<BookCardController>> _silverUnitPool;
    std::vector<Ref<BookCardController>> _goldUnitPool;
    std::vector<Ref<BookCardController>> _rainbowUnitPool;
    std::vector<Ref<BookCardController>> _bronzeEquipPool;
    std::vector<Ref<BookCardController>> _silverEquipPool;
    std::vector<Ref<BookCardController>> _goldEquipPool;
    std::vector<Ref<BookCardController>> _bronzeSupportPool;
    std::vector<Ref<BookCardController>> _silverSupportPool;
    std::vector<Ref<BookCardController>> _goldSupportPool;
};

}  // namespace veltrune
