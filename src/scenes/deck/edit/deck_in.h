#pragma once

#include "framework/widget/widget_base.h"

namespace veltrune {

/// The badge on a pool card that counts the copies of its card in the deck, or says that no more may go in.
class DeckIn : public WidgetBase {
public:
    static Ref<DeckIn> Create(int num, bool maxRareCard);

    void Init(int num, bool maxRareCard);
    /// 1 and 2 show as a number, 3 and more as the copy limit, less than 1 not at all.
    void SetNum(int num);
    /// The deck holds as many rainbow cards as it may.
    void SetMaxRareMax();
    void SetActiveDeckIn(bool flg);
    void SetActiveMax(bool flg, bool rareMax);
    /// Whether a limit mark shows: then no further copy may be added.
    bool IsMax() const;
};

}  // namespace veltrune
