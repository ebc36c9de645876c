#pragma once

// What nearly every file of the game includes. A change to any of it rebuilds the whole game.

#include "engine/base/precompiled.h"
#include "framework/framework.h"
