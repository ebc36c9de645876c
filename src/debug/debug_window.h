#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/action.h"
#include "framework/behaviour_base.h"

namespace veltrune {

class DebugWindowLabel;

/// One row of the debug window: a widget of its own size, stacked in the window's container.
class DebugWindowValueBase : public BehaviourBase {
public:
    static constexpr int kMarignWidth = 10;
    static constexpr int kMarignHeight = 10;

    Vec2 GetSize() const;
    /// `y`: the height already taken above the row.
    void SetPos(float y);
    static SceneObject GetContainer();
};

class DebugWindowLabel : public DebugWindowValueBase {
public:
    static Ref<DebugWindowLabel> Create(const std::string& labelName, const std::string& text);
    void SetText(const std::string& text);
};

class DebugWindowButton : public DebugWindowValueBase {
public:
    static Ref<DebugWindowButton> Create(const std::string& buttonName, const std::string& labelName, Action callback);
    void Init();
};

/// A panel over the screen for developers: where the game is, the scene's own rows, and the frame rate and memory.
class DebugWindow : public BehaviourBase {
public:
    using CreateDebugWindow = std::function<std::vector<Ref<DebugWindowValueBase>>()>;

    static constexpr char kTemplate[] = "UI/Debug/DebugWindow";

    static Ref<DebugWindow> Create(CreateDebugWindow createMethod);
    static Ref<DebugWindow> Find();
    /// Keeps a window open over each scene while `shown` holds, with the scene's own rows.
    static void Follow(bool shown);
    static void CallbackDelUser();

    void Init(const CreateDebugWindow& createMethod);
    void OnUpdate() override;

private:
    Ref<DebugWindowLabel> _fpsLabel;
    Ref<DebugWindowLabel> _peakMemLabel;
    Ref<DebugWindowLabel> _allocMemLabel;
    int64_t _peakAllocMem = 0;
    bool _isDevStaff = false;
};

}  // namespace veltrune
