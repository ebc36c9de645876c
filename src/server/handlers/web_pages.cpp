#include <fmt/format.h>

#include "engine/base/text.h"
#include "server/api.h"
#include "server/master_data.h"
#include "server/web_page.h"

namespace veltrune::server {
namespace {

Document NumberedPage(const Call& call, const char* folder, const char* key) {
    return StoredWebPage(call.server, fmt::format("{}/{}", folder, call.Has(key) ? call.Int(key) : 0));
}

Document Help(Call& call) { return NumberedPage(call, "help", "help_id"); }

Document Notice(Call& call) { return NumberedPage(call, "info", "i_id"); }

std::string Escaped(const std::string& text) {
    return ReplaceAll(ReplaceAll(ReplaceAll(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;");
}

/// The words of the cards as the battle explains them, each above its meaning.
std::string TermsList(const Call& call) {
    std::string terms;
    for (const Row& term : call.server.Service<MasterData>().Table("battle_terminology_master", call.now).Rows()) {
        terms += fmt::format("<dt>【{}】</dt><dd>{}</dd>\n", Escaped(term.Text("name")), Escaped(term.Text("content")));
    }
    return "<dl class=\"terms\">\n" + terms + "</dl>";
}

Document Other(Call& call) {
    Document page = NumberedPage(call, "other", "kind");
    // The rules take the glossary's words as they stand, so that the page and the cards never say two things.
    page.body = ReplaceAll(page.body, "{{terms}}", TermsList(call));
    return page;
}

Document Store(Call& call) { return StoredWebPage(call.server, "other/store"); }

// Pages that are files alone are read beside other calls; those that show master tables take the lock.
const Routes kPages{{"/webview/help/index.php", Help, true},
                    {"/webview/info/index.php", Notice, true},
                    {"/webview/info/conf.php", Notice, true},
                    {"/webview/other/index.php", Other},
                    {"/webview/other/store.php", Store, true}};

}  // namespace
}  // namespace veltrune::server
