#include "net/storage_failure.h"

#include "engine/storage/storage_errors.h"

namespace veltrune {

std::string StorageFailureText(std::error_code error, bool canClearCache) {
    if (files::IsOutOfRoom(error)) {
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
