#pragma once

#include <array>
#include <map>
#include <vector>

#include "data/master/card_master.h"
#include "engine/anim/emitter.h"
#include "engine/draw/texture.h"
#include "framework/widget/widget_base.h"

namespace veltrune {

class AllSellUI;
class Anim2DBase;
class BookCardPoolManager;
class FilterPopup;
class NowLoading;
class WidgetTouch;

/// The pages of the card book: sixteen cards of one class at a time, running on from class to class.
class PossCardListUI : public WidgetBase {
public:
    enum class DisplayMode { kNone, kAllCards, kPossessionCards, kDisassemblyCards };
    static constexpr int kCardListMax = 16;
    static constexpr std::array kClassList = {CardClass::kSev,  CardClass::kRud,  CardClass::kLume,
                                              CardClass::kGesh, CardClass::kBrum, CardClass::kCommon};

    static Ref<PossCardListUI> Create();

    /// While a page is being built or turned, the list ignores the player.
    bool IsProcessing() const { return _pageAnimationFlg || _processingCreateCard; }
    void SetClass(CardClass cardClass);
    void SetMode(DisplayMode displayMode, bool isAnimation);
    void ReloadDisplay(bool pageAnim, bool viewLoading);
    void OpenDescription() const { OpenDescription(false); }
    void OpenDescription(bool firstTime) const;
    void SetCardCreateCallback(Action callback) { _cardCreateCallback = std::move(callback); }
    void SetCardSellCallback(Action callback) { _cardSellCallback = std::move(callback); }
    void SetAllCardSellCallback(Action callback) { _allCardSellCallback = std::move(callback); }
    /// Whether any copies are there for sell-all to sell.
    static bool CardSellCheck();
    int GetPage() const { return _page; }
    int GetPageMax() const { return _pageMax; }
    CardClass GetClass() const { return _class; }

    void RightButtonCallback();
    void LeftButtonCallback();

    static void SetModeButtonEnabled(const SceneObject& go, bool flg);
    static Ref<Anim2DBase> CreateAndPlayTurnPagesAnimation(Vec2 localPosition, const Sprite& page, bool isReverse);

protected:
    bool Init() override;

private:
    void BindSwipes(WidgetTouch& touch);
    void SetActiveDisassemblyButton(bool flg) const;
    void SetReleaseButton(bool flg) const;
    void SetActiveAllSellUI(bool active);
    void SetCardData();
    void SetClassPageCardNum();
    void SetPageMax();
    int PageCardNum() const;
    void SetActiveDirectionButton(bool flg) const;
    void SetActiveNotPossLabel(bool flg) const;
    void SetClassTag() const;
    void SetClassTagEnable(bool enable) const;
    void CardMovement();
    Sprite RenderToOffscreenUsedUiRootCamera(float cameraY) const;
    void CreateCard(bool captureBase, Action callback, bool viewLoading);
    void StopCreateCard();
    Routine CreateCardRoutine(bool captureBase, Action callback, bool viewLoading);
    void AddCard(const CardMasterValue::Ptr& row, int place, const SceneObject& target, int depth);
    Routine ReloadRoutine();
    Routine NextPageRoutine();
    /// Waits the swap's delay while the page under the curl gets its pictures ready.
    Routine SwapDelayRoutine();
    /// Gets the pictures of the page under the curl ready a few each frame of the swap's delay.
    Routine PreparePageRoutine();
    Routine PreviousPageRoutine();
    void OpenCardDetail(uint32_t cardId);
    SceneObject ModeButton(DisplayMode mode) const;

    SceneObject _mainListBase;
    SceneObject _captureListBase;
    DisplayMode _currentDisplayMode = DisplayMode::kNone;
    DisplayMode _prevDisplayMode = DisplayMode::kNone;
    int32_t _page = 0;
    int32_t _pageMax = 1;
    int32_t _classPage = 0;
    int32_t _classPageMax = 0;
    CardClass _class = CardClass::kSev;
    std::map<CardClass, std::vector<int32_t>> _classPageCardNumList;
    std::map<CardClass, CardMaster::RowList> _cardDataList;
    std::vector<CardClass> _classList{kClassList.begin(), kClassList.end()};
    Ref<BookCardPoolManager> _cardPoolManager;
    Action _cardCreateCallback;
    Action _cardSellCallback;
    Action _allCardSellCallback;
    Ref<FilterPopup> _cardFilterPopup;
    Ref<AllSellUI> _allSellUI;
    bool _pageAnimationFlg = false;
    RoutineHandle _createCardEnumerator;
    bool _processingCreateCard = false;
    RoutineHandle _pageTurn;
    Ref<NowLoading> _loading;
    /// The effects on a page's cards draw from one large sheet shared by every effect, which each page turn would
    /// otherwise unload once they had gone, and a later page read, decoded and reduced again in the frame that shows
    /// it. Held while the book is open; the device still lets its picture go once no page has shown it for a while.
    AtlasPtr _effectAtlas = LoadEffectAtlas();
};

}  // namespace veltrune
