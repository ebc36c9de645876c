#include "support/game_activity.h"

#include "engine/scene/scenes.h"
#include "net/http_manager.h"

namespace veltrune::GameActivity {

// TODO: also ask the scene framework about its curtain and click lock.
bool IsChangingScene() { return Scenes::IsLoading(); }

bool IsRefusingTaps() { return false; }

bool IsWaitingForServer() { return HttpManager::Instance().IsProc(); }

}  // namespace veltrune::GameActivity
