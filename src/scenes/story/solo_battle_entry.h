#pragma once

#include "framework/widget/widget_base.h"
#include "shared/php_define.h"

// What the popups before a story battle and a practice battle have in common.
namespace veltrune::SoloBattleEntry {

/// Fills a gauge, with its children "NextExp" and "Icon", from the player's level in that class.
void ShowClassLevel(const WidgetBase& view, const SceneObject& gauge, CardClass cls);
/// The same without the level's icon.
void ShowLevelGauge(const WidgetBase& view, const SceneObject& gauge, CardClass cls);

/// Says that no deck can be used, and offers the way to the card book.
void OfferDeckBook();

/// Tells the server that a battle begins; `deckId` 0 stands for a chapter's own deck.
void Request(BattleKind kind, uint32_t deckId, Action onAccepted);

}  // namespace veltrune::SoloBattleEntry
