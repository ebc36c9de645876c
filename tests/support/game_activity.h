#pragma once

/// What a player sees the game being busy with.
namespace veltrune::GameActivity {

/// From the start of a scene change until the new scene is laid out and its curtain is open.
bool IsChangingScene();
/// While the last click holds the click lock.
bool IsRefusingTaps();
bool IsWaitingForServer();

}  // namespace veltrune::GameActivity
