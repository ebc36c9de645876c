#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/widget/widget_base.h"
#include "scenes/story/paged_scene.h"

namespace veltrune {

class TweenPosition;

/// A page of the home screen, or a tab that passes these on to its present page.
class HomeSceneUIBase : public ScenePage {
public:
    /// Only while the page stands fully open.
    virtual bool IsOpened() const = 0;

protected:
    ~HomeSceneUIBase() = default;
};

/// A page whose "Title", "BackButton" and "DescriptionButton" slide across the screen one way, and its contents, row
/// after row, the other. While closed it waits off the screen.
class HomeSceneMovementBase : public WidgetBase, public HomeSceneUIBase {
public:
    static constexpr float kSlideDuration = 0.1f;
    static constexpr float kSlideStartDelay = 0.03f;
    /// The contents open from this far right of their rest, and wait there.
    static constexpr float kSlideInPosX = 1500;
    /// The contents close this far left of their rest.
    static constexpr float kSlideOutPosX = -1500;
    // Where the parts of the title row start an opening, and where they end a closing and wait.
    static constexpr float kTitleSlideInPosX = -1500;
    static constexpr float kTitleSlideOutPosX = 1500;
    static constexpr float kBackButtonPositionX = 436;
    static constexpr float kBackButtonSlideInPosX = -1064;
    static constexpr float kBackButtonSlideOutPosX = 1936;
    static constexpr float kDescriptionButtonPositionX = -436;
    static constexpr float kDescriptionButtonSlideInPosX = -1936;
    static constexpr float kDescriptionButtonSlideOutPosX = 1064;

    static Ref<TweenPosition> SlideX(const SceneObject& part, float from, float to);

    /// `columns` contents make a row.
    void Init(const std::vector<std::string>& contentsNameList, int columns);
    void Init(std::vector<SceneObject> contentsList, int columns);
    /// The new contents rest where they stand now.
    void ChangeContents(std::vector<SceneObject> contentsList, int columns);
    /// Parks the page off the screen.
    void SetWating();

    void PageOpen() override;
    /// Does nothing, and never calls back, unless the page is fully open.
    void PageClose(Action callback) override;
    bool IsOpened() const override { return _isOpened; }

    void SetOnPageOpen(Action onPageOpen) { _onPageOpen = std::move(onPageOpen); }
    void SetOnPageClose(Action onPageClose) { _onPageClose = std::move(onPageClose); }
    /// Once the page has slid out of sight.
    void SetOnPageClosed(Action onPageClosed) { _onPageClosed = std::move(onPageClosed); }
    /// On the home screen, the hook decides when the closing goes on.
    void SetBeforePageClose(std::function<void(Action)> hook) { _beforePageClose = std::move(hook); }

    /// Makes one of the contents a button. Nothing is bound for an index or a name that is not among them.
    void SetUIChangeButtonCallback(int buttonIndex, Action callback, bool closePageFirst);
    void SetUIChangeButtonCallback(const std::string& buttonName, Action callback, bool closePageFirst);
    /// The back button closes the page and then runs `callback`.
    void SetBackButtonCallback(Action callback);

protected:
    using WidgetBase::Init;
    /// While a page changes its own contents, it may count as closed.
    void SetIsOpened(bool isOpened) { _isOpened = isOpened; }

    SceneObject _title;
    SceneObject _backButton;
    SceneObject _descriptionButton;
    std::vector<SceneObject> _contentsList;

private:
    struct HeadingPart {
        SceneObject part;
        float restingX;
        float slideInX;
        float slideOutX;
    };
    /// The parts of the title row that the page has.
    std::vector<HeadingPart> HeadingParts() const;
    /// The title row slides from where it starts an opening, or from its rest when `isOpening` is false, and the
    /// contents slide between `from` and `to` away from their rest.
    void Slide(bool isOpening, float from, float to, Action onEnd);
    void SlideOut(Action callback);

    std::vector<float> _contentsInitPosXList;
    int _columns = 1;
    bool _isOpened = false;
    Action _onPageOpen;
    Action _onPageClose;
    Action _onPageClosed;
    std::function<void(Action)> _beforePageClose;
};

}  // namespace veltrune
