#pragma once

#include <functional>
#include <map>

#include "engine/ui/ui_events.h"
#include "framework/widget/footer_kind.h"
#include "framework/widget/widget_base.h"

namespace veltrune {

/// A tab of the footer. It acts on release, under the click lock.
class FooterButton : public BehaviourBase, public IClickProcess, public UiEventListener {
public:
    void SetOnPressCallback(Action action) { SetOnPressCallback(MyClickProcess::MakeCallback(std::move(action))); }
    void SetOnPressCallback(MyClickProcess::Callback callback) { _onPressCallback = std::move(callback); }
    void ClickProcessEnd();

    bool RunClickProcess() override;
    void OnPress(bool isDown) override;
    void OnDisable() override { ClickProcessEnd(); }
    void OnDestroy() override { ClickProcessEnd(); }

private:
    MyClickProcess::Callback _onPressCallback;
};

/// The four tabs at the bottom of every menu screen. A tab leads to the home screen, unless the screen takes over.
class Footer : public WidgetBase {
public:
    /// Decides whether and when to `highlight` the tab, and where to go.
    using ButtonCommonCallback = std::function<void(FooterKind kind, Action highlight)>;

    static Ref<Footer> Create(FooterKind buttonKind, int addDepth);
    /// Moves an object to the footer's height; accepts null.
    static void SetFooterPosition(SceneObject object);
    /// Goes to the home screen at that tab.
    static void CallbackFooterButton(FooterKind kind);

    void SetButtonCommonCallback(ButtonCommonCallback callback) { _buttonCommonCallback = std::move(callback); }
    /// Shows that tab as the selected one.
    void ButtonChange(FooterKind buttonKind);

private:
    void Setup(FooterKind buttonKind, int addDepth);
    void OnTabPressed(FooterKind kind);

    std::map<FooterKind, SceneObject> _buttonList;
    ButtonCommonCallback _buttonCommonCallback;
};

}  // namespace veltrune
