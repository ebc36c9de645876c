#include <fmt/format.h>

#include "server/api.h"
#include "server/web_page.h"

namespace veltrune::server {
namespace {

Document NumberedPage(const Call& call, const char* folder, const char* key) {
    return StoredWebPage(call.server, fmt::format("{}/{}", folder, call.Has(key) ? call.Int(key) : 0));
}

Document Help(Call& call) { return NumberedPage(call, "help", "help_id"); }

Document Notice(Call& call) { return NumberedPage(call, "info", "i_id"); }

Document Other(Call& call) { return NumberedPage(call, "other", "kind"); }

Document Store(Call& call) { return StoredWebPage(call.server, "other/store"); }

const Routes kPages{{"/webview/help/index.php", Help},
                    {"/webview/info/index.php", Notice},
                    {"/webview/info/conf.php", Notice},
                    {"/webview/other/index.php", Other},
                    {"/webview/other/store.php", Store}};

}  // namespace
}  // namespace veltrune::server
