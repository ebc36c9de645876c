#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui_events.h"
#include "engine/ui/widget.h"

namespace veltrune {

/// `reference`, which may be relative, as seen from the page at `base`.
std::string ResolveUrl(const std::string& base, const std::string& reference);
/// Whether two addresses have one scheme, host and port.
bool IsSameSite(const std::string& a, const std::string& b);

/// One laid-out HTML document, as wide as the widget and as high as it needs. A CSS pixel is two UI units.
class HtmlPage final : public Widget, public UiEventListener {
public:
    HtmlPage();
    ~HtmlPage() override;

    /// Replaces the document, and asks for its pictures.
    void Show(const std::string& html);
    /// Hands over a picture that was asked for.
    void SetPicture(const std::string& source, TexturePtr picture);
    /// The window that the page is seen through, which it at least fills.
    void SetViewport(Vec2 size);
    std::string Text() const;
    /// The words as laid out, a line of each block or cell to an entry.
    std::vector<std::string> Lines() const;

    void Draw(DrawList& list) override;
    void OnClick() override;

    /// Both are given the address as the page spells it.
    std::function<void(const std::string&)> onPictureWanted;
    std::function<void(const std::string&)> onLink;

private:
    class Document;

    void LayOut();

    std::unique_ptr<Document> _document;
    Vec2 _viewport{0, 0};
};

}  // namespace veltrune
