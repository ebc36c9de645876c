#include "net/storage_failure.h"

#include "engine/storage/storage_errors.h"

namespace veltrune {

std::string StorageFailureText(std::error_code error, bool canClearCache) {
    // Nothing is wrong with the folder: the game, or the machine, has as many files open as it may.
    if (files::IsOutOfDescriptors(error)) {
        return "同時に開けるファイルの数が\n上限に達したため、\nデータを保存できません。\n\nほかのアプリを終了するか、"
               "\n"
               "ファイル数の上限（ulimit -n）を\n上げてからリトライしてください。";
    }
    if (files::IsOutOfMemory(error)) {
        return "メモリが足りないため、\n続けられません。\n\nほかのアプリを終了するか、\nメモリの上限（ulimit -v）を\n"
               "上げてからリトライしてください。";
    }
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
