#pragma once

#include <cstddef>
#include <string>

#include "engine/base/math.h"
#include "engine/core/ref.h"
#include "engine/draw/texture.h"
#include "framework/scene_object.h"

namespace veltrune {

class Anim2DBase;

/// A picture of a rectangle of the logical screen, given by its bottom left corner, as the interface camera sees it
/// when it is moved to the height `cameraY`. The camera goes back at once. It keeps the size of the rectangle in
/// screen pixels but has no more pixels than the window shows of it, and with a window it is drawn at once.
Sprite CaptureUiPage(float cameraY, Vec2 corner, Vec2 size);
/// Gets ready at most `most` of the pictures that the same capture would draw, a few each frame before a page is
/// shown, so that the frame that shows it need not decode them all at once.
void PrepareUiPage(float cameraY, Vec2 corner, Vec2 size, std::size_t most);

/// Plays a page-turn cut-in once over the interface, forwards or backwards, with `page` in its cell `slot`. It
/// destroys itself at its end.
Ref<Anim2DBase> PlayPageCurl(const std::string& name, int slot, const Sprite& page, bool isReverse);

/// After a page turn, the list drawn under the curl becomes the one shown: the two trade places and names, and the
/// old one is emptied for the next capture.
void SwapPageLists(SceneObject& shown, SceneObject& captured);

}  // namespace veltrune
