#pragma once

#include <deque>
#include <map>
#include <set>
#include <vector>

#include "data/master/card_master.h"
#include "framework/popup/popup_base.h"

namespace veltrune {

class CardDetailPopup;

/// Lists every card of a purchase by rarity. The caller sets it up and opens it.
class CardBoxResultPopup : public PopupBase {
public:
    /// The cards of one rarity, each once with its count, by ascending id.
    class CardCountAggregator {
    public:
        void Increment(uint32_t cardId) { ++_entity[cardId]; }
        auto begin() const { return _entity.begin(); }
        auto end() const { return _entity.end(); }
        size_t size() const { return _entity.size(); }

    private:
        std::map<uint32_t, uint16_t> _entity;
    };

    static Ref<CardBoxResultPopup> Create();
    CardBoxResultPopup& Setup(const std::vector<std::vector<uint32_t>>& cardIdLists,
                              const std::set<uint32_t>& newlyAcquiredCardIdentifiers);
    static std::map<CardRare, CardCountAggregator> Parse(const std::vector<std::vector<uint32_t>>& cardIdLists);
    /// With a card's detail open, only that closes.
    void Close() override;

protected:
    void CallbackOpen() override;

private:
    struct IconLoadCmd {
        SceneObject Target;
        uint32_t CardId = 0;
    };

    void AddRarityCell(const SceneObject& scrollViewObject, CardRare rarity) const;
    void AddIconsCell(const SceneObject& scrollViewObject, const CardCountAggregator& cardCountAggregator,
                      const std::set<uint32_t>& newlyAcquiredCardIdentifiers);
    Routine LoadIcons();
    void OnPushedIcon(uint32_t cardId, bool isNewlyAcquired);

    SceneObject _scrollViewTransform;
    Ref<CardDetailPopup> _cardDetailPopup;
    std::deque<IconLoadCmd> _iconLoadQ;
};

}  // namespace veltrune
