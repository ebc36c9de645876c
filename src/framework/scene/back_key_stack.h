#pragma once

#include <vector>

#include "engine/base/action.h"
#include "framework/singleton.h"

namespace veltrune {

/// The way back through a scene's pages: a page that opens another pushes the action that returns to it.
class BackKeyStack {
public:
    void Clear() { _callbackList.clear(); }
    /// Null pops.
    void Set(Action callback);
    /// Runs the top action; false when there is none.
    bool GoBack() const;

    bool _backKeyEnable = false;

private:
    std::vector<Action> _callbackList;
};

/// The back-key operations that a scene class offers as statics. Each `Self` has a stack of its own.
template <class Self>
class SceneBackKeys {
public:
    static void SetBackKeyEnable(bool enable) { BackKeys()._backKeyEnable = enable; }
    static bool GetBackKeyEnable() { return BackKeys()._backKeyEnable; }
    /// Null pops.
    static void SetBackKeyCallback(Action callback) { BackKeys().Set(std::move(callback)); }
    static void ResetBackKeyCallback() { BackKeys().Clear(); }

protected:
    static BackKeyStack& BackKeys() { return Stack::Instance(); }

private:
    struct Stack : BackKeyStack, Singleton<Stack> {};
};

}  // namespace veltrune
