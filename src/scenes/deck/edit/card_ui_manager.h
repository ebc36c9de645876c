#pragma once

#include <cstdint>

#include "framework/scene/scene_main_ui_base.h"

namespace veltrune {

/// A card as a flat cell: its picture with a count of copies, and the new and in-deck marks.
class CardUIManager : public SceneMainUIBase {
public:
    void Setup(uint32_t cardId, int cardNum);
    /// Below 2 no count shows; 2 to 99 show as "×" and the digits.
    void ChangeCardNum(int cardNum);
    void SetGray(bool isGray) const;
    void SetNewLabel(bool shown) const;
    void SetDeckInLabel(bool shown) const;

    uint32_t GetCardId() const { return _cardId; }
    int GetCardNum() const { return _cardNum; }
    bool IsDrag() const { return _dragFlg; }
    bool IsTouch() const { return _touchFlg; }
    bool IsMove() const { return _moveFlg; }
    /// Tilts the cell, in degrees.
    void SetAngle(float angle);
    float GetAngle() const { return _angle; }

private:
    void ShowNumber(const char* path, const char* sprite) const;

    uint32_t _cardId = 0;
    int _cardNum = 0;
    float _angle = 0;
    bool _dragFlg = false;
    bool _touchFlg = false;
    bool _moveFlg = false;
    Vec2 _digitSize{0};
};

}  // namespace veltrune
