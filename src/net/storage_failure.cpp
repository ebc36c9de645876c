#include "net/storage_failure.h"

#include <cerrno>

namespace veltrune {

std::string StorageFailureText(std::error_code error, bool canClearCache) {
    const int code = error.value();
    if (code == ENOSPC || code == EDQUOT) {
        return "端末の空き容量が足りないため、\nデータを保存できません。\n\n空き容量を増やしてから\nリトライしてくださ"
               "い。";
    }
    // Something in the way of one file is a matter for the cache clear, which empties the downloaded folders.
    if (canClearCache) {
        return "データフォルダに書き込めないため、\nデータを保存できません。\n\nフォルダの書き込み権限を確かめるか、\n"
               "タイトルの「オプション」から\nキャッシュクリアをしてください。";
    }
    return "データフォルダに書き込めないため、\nデータを保存できません。\n\nフォルダの書き込み権限を\n確かめてから"
           "リトライしてください。";
}

}  // namespace veltrune
