#pragma once

#include <map>
#include <set>
#include <vector>
#include "framework/popup/popup_base.h"

namespace veltrune {

/// Lists every card of a purchase by rarity. The caller sets it up and opens it.
class CardBoxResultPopup : public PopupBase {
public:
    static Ref<CardBoxResultPopup> Create();
    void Setup(const std::vector<std::vector<uint32_t>>& cardIdLists, const std::set<uint32_t>& newCardIds);

private:
    struct IconLoadCmd {
        SceneObject Target;
        uint32_t CardId = 0;
    };

    SceneObject AddCell(const std::string& name) const;
    void AddIconsCells(const std::map<uint32_t, int>& counts, const std::set<uint32_t>& newCardIds);
    Routine LoadIcons();
    void OnPushedIcon(uint32_t cardId, bool isNewlyAcquired);

    Ref<PopupBase> _cardDetailPopup;
    std::vector<IconLoadCmd> _iconLoadQ;
};

}  // namespace veltrune
