#pragma once

#include <functional>
#include <string>

#include "engine/base/action.h"
#include "shared/php_define.h"

namespace veltrune {

/// Has the server judge a name that the player typed.
class WordManager {
public:
    enum class WordKind { kUserName = 1, kDeckName = 2 };

    static void WordCheckRequest(const std::string& word, WordKind wordKind, Action safeCallback,
                                 std::function<void(WordFlg)> errorCallback);
};

}  // namespace veltrune
