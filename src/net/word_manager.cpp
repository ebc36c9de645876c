/*
 * Posts a text and its kind to the server and sorts the `flg` of the reply into two calls:
 * `safeCallback` for `kSafe`, `errorCallback` with the verdict for anything else.
 */
#include "net/word_manager.h"

#include "net/http_manager.h"

namespace veltrune {

void WordManager::WordCheckRequest(const std::string& word, WordKind wordKind, Action safeCallback,
                                   std::function<void(WordFlg)> errorCallback) {
    const Json param = {{"word", word}, {"word_kind", std::to_string(static_cast<int>(wordKind))}};
    // Captured by copy, so the callbacks outlast this function.
    HttpManager::Instance().PostWithLoading("/base/word_check.php", param, [=](const Json& reply) {
        const auto verdict = static_cast<WordFlg>(NumberAt(reply, "flg"));
        if (verdict == WordFlg::kSafe) {
            Call(safeCallback);
        } else {
            Call(errorCallback, verdict);
        }
        return true;
    });
}

}  // namespace veltrune
