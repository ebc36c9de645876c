#pragma once

#include "framework/singleton.h"

namespace veltrune {

// TODO: the computer opponent.
class EnemyManager : public Singleton<EnemyManager> {
public:
    static void DeleteAIFile() {}
};

}  // namespace veltrune
