/*
 * Turns an HTML string into a flat list of painted marks with litehtml, and answers clicks and
 * text queries from the result. Showing a page parses it, lays it out and then asks for its
 * pictures by name; a picture that arrives, or a new viewport, lays the page out again and
 * rebuilds the list. Drawing and line extraction only read that list, while a click goes back to
 * litehtml's own elements. litehtml works in pixels with y down and the widget in units with y up,
 * so rectangles and points are converted on the way.
 */
#include "engine/ui/html_page.h"

#include <litehtml/litehtml.h>
#include <litehtml/url.h>

#include <cmath>
#include <deque>
#include <map>
#include <vector>

#include "engine/base/action.h"
#include "engine/base/text.h"
#include "engine/draw/draw_list.h"
#include "engine/draw/line_breaks.h"
#include "engine/input/input.h"

namespace veltrune {
namespace {

constexpr float kUnitsPerPixel = 2;
constexpr int kDefaultFontSize = 20;
// Two faces stand in for CSS's scale of weights: 600 and up, so also bold's 700, take the bold
// one, and 400 or 500 the regular one.
constexpr int kBoldWeight = 600;
constexpr Color kPaper = Color::Hex(0x0d1230);

// litehtml gives tags no look of their own, so a tag that neither this nor the page styles stays
// inline and plain. Sizes in em build on the default font size: an h1 is 1.6 * 20 = 32 pixels, or
// 64 UI units.
constexpr char kBaseStyle[] = R"(
    head, style, script, title, meta, link { display: none }
    html, body, div, p, h1, h2, h3, h4, ul, ol, dl, dt, dd, hr, section, article, header, footer, nav { display: block }
    html { color: #f4eedd; height: 100%; width: 100% }
    body { margin: 16px }
    p, ul, ol, dl, h1, h2, h3, h4, hr { margin: 0.7em 0 }
    h1 { font-size: 1.6em } h2 { font-size: 1.3em } h3 { font-size: 1.1em } small { font-size: 0.8em }
    h1, h2, h3, h4, b, strong, th, dt { font-weight: bold }
    ul, ol, dd { padding-left: 1.6em } ul { list-style-type: disc } ol { list-style-type: decimal }
    li { display: list-item } br { display: block } img { display: inline-block }
    hr { border-top: 1px solid #8d7a4a }
    a { color: #8cd0ff; text-decoration: underline }
    table { display: table } thead, tbody, tfoot { display: table-row-group } tr { display: table-row }
    td, th { display: table-cell; vertical-align: middle; padding: 2px })";

constexpr char32_t kOpensKeyword = U'【';
constexpr char32_t kClosesKeyword = U'】';
/// Longer runs in 【】 are no keyword, and may break like any text.
constexpr std::size_t kLongestKeyword = 16;

// The base style is parsed once, for the first page, and the one context then serves every
// Document.
litehtml::context& SharedContext() {
    static litehtml::context context = [] {
        litehtml::context made;
        made.load_master_stylesheet(kBaseStyle);
        return made;
    }();
    return context;
}

Color ToColor(litehtml::web_color color) { return Color::Bytes(color.red, color.green, color.blue, color.alpha); }

/// From the page's pixels, y down, to the widget's space.
Rect ToRect(int x, int y, int width, int height) {
    // A Rect starts at its lower edge, hence y + height: a box at y 10 with height 5 gets y -30
    // and height 10, so its top lies at -20.
    return {x * kUnitsPerPixel, -(y + height) * kUnitsPerPixel, width * kUnitsPerPixel, height * kUnitsPerPixel};
}

Rect ToRect(const litehtml::position& box) { return ToRect(box.x, box.y, box.width, box.height); }

}  // namespace

/// Lays a document out with litehtml and records what it paints, so that a frame only replays a list.
class HtmlPage::Document final : public litehtml::document_container {
public:
    // One painted thing: text if `text` is set, otherwise a picture, or a plain coloured rectangle
    // if the picture is empty too. `word` keeps the source string of a text for Lines.
    struct Mark {
        Rect area;
        Color color;
        Sprite picture = {};
        std::optional<TextLayout> text = {};
        std::string word = {};
    };

    // Parsing already calls back into this object, for fonts, words and media features among
    // others, so the viewport has to be set before it starts.
    Document(const std::string& html, Vec2 viewport) : _viewport(viewport / kUnitsPerPixel) {
        _document = litehtml::document::createFromUTF8(html.c_str(), this, &SharedContext());
    }

    /// Gives the height in UI units.
    float LayOut(Vec2 viewport) {
        _viewport = viewport / kUnitsPerPixel;
        _document->render(_viewport.x);
        // The clip spans the whole page and not just the viewport, because the marks are replayed
        // at whatever position the page is scrolled to.
        const litehtml::position page(0, 0, _viewport.x, std::max(_viewport.y, _document->height()));
        // Starting the list afresh lets the layout be repeated. The paper comes first, so that all
        // else is painted over it.
        marks = {{ToRect(page), kPaper}};
        // Calls draw_text, draw_background and the other drawing callbacks below, which append to
        // the marks in paint order.
        _document->draw(0, 0, 0, &page);
        // In a viewport 800 units high, a document of 300 pixels still gives 800, and one of 500
        // pixels gives 1000.
        return std::max(viewport.y, _document->height() * kUnitsPerPixel);
    }

    // Plays a press and a release at the point, upon which litehtml reports a hit link through
    // on_anchor_click before returning. Taking the link out leaves nothing behind for the next
    // click. The sign of y turns here as well: (100, -60) is pixel (50, 30).
    std::optional<std::string> LinkAt(Vec2 point) {
        const glm::ivec2 pixel(point.x / kUnitsPerPixel, -point.y / kUnitsPerPixel);
        litehtml::position::vector changed;
        _document->on_lbutton_down(pixel.x, pixel.y, pixel.x, pixel.y, changed);
        _document->on_lbutton_up(pixel.x, pixel.y, pixel.x, pixel.y, changed);
        return std::exchange(_clickedLink, std::nullopt);
    }

    // Filled by split_text during parsing, and so not touched by a new layout.
    std::string words;
    std::vector<Mark> marks;
    // By the address as the page spells it. A null entry is a picture that the page wants but has
    // not been given.
    std::map<std::string, TexturePtr> pictures;

private:
    struct Font {
        TextStyle style;
        bool isUnderlined = false;
    };

    // A handle is the address of an entry in _fonts.
    static const Font& FontOf(litehtml::uint_ptr handle) { return *reinterpret_cast<const Font*>(handle); }

    void Fill(const Rect& area, litehtml::web_color color) {
        if (color.alpha > 0 && area.width > 0 && area.height > 0) marks.push_back({area, ToColor(color)});
    }

    litehtml::uint_ptr create_font(const char*, int size, int weight, litehtml::font_style, unsigned decoration,
                                   litehtml::font_metrics* metrics) override {
        Font& font = _fonts.emplace_back();
        font.style.face = weight >= kBoldWeight ? FontFace::kBold : FontFace::kRegular;
        font.style.fontSize = size * kUnitsPerPixel;
        font.style.markup = false;
        font.isUnderlined = (decoration & litehtml::font_decoration_underline) != 0;
        // Rough proportions in whole pixels: a size of 20 gives an ascent of 22, a descent of 6
        // and a line height of 28.
        metrics->ascent = size * 11 / 10;
        metrics->descent = size * 3 / 10;
        metrics->height = metrics->ascent + metrics->descent;
        metrics->x_height = size / 2;
        // litehtml leaves out blank text unless told otherwise, which would tear gaps into the
        // underline between words.
        metrics->draw_spaces = font.isUnderlined;
        return reinterpret_cast<litehtml::uint_ptr>(&font);
    }

    int text_width(const char* text, litehtml::uint_ptr font) override {
        const TextStyle& style = FontOf(font).style;
        // Blank text is not measured but counts as a quarter of the font size: at 20 pixels the
        // style has 40 units, so a space is 10 units or 5 pixels wide.
        const float width = Trim(text).empty() ? style.fontSize / 4 : TextLayout(text, style).Size().x;
        return static_cast<int>(std::round(width / kUnitsPerPixel));
    }

    void draw_text(litehtml::uint_ptr, const char* text, litehtml::uint_ptr font, litehtml::web_color color,
                   const litehtml::position& box) override {
        TextLayout layout(text, FontOf(font).style);
        // Braced initialisers run from left to right, so Place is done with the layout before it
        // is moved from. This relies on `area` standing before `text` in Mark.
        marks.push_back({layout.Place(ToRect(box)), ToColor(color), {}, std::move(layout), text});
        // The line is one pixel high and starts two above the bottom of the box: with the bottom
        // at 128 it covers 126 to 127.
        if (FontOf(font).isUnderlined) Fill(ToRect(box.x, box.bottom() - 2, box.width, 1), color);
    }

    /// Japanese has no spaces: the page may break where the game's own rules let a line end, and keeps a keyword such
    /// as 【ディフェンス:1】 whole, as the game's labels do.
    void split_text(const char* text, const std::function<void(const char*)>& onWord,
                    const std::function<void(const char*)>& onSpace) override {
        words += text;
        const std::u32string characters = ToUtf32(text);
        std::u32string word;
        const auto flush = [&] {
            if (!word.empty()) onWord(ToUtf8(std::exchange(word, {})).c_str());
        };
        // Positions of the brackets of the latest keyword; with both at zero, no character counts
        // as inside one.
        std::size_t keywordStart = 0;
        std::size_t keywordEnd = 0;
        for (std::size_t at = 0; at < characters.size(); ++at) {
            const char32_t character = characters[at];
            if (character <= U' ') {
                flush();
                onSpace(ToUtf8(std::u32string(1, character)).c_str());
                continue;
            }
            // An opening bracket inside a keyword starts no new one. In 【ディフェンス:1】 the brackets
            // are 9 apart, within the limit of 16, so the whole run is kept.
            if (character == kOpensKeyword && (keywordEnd == 0 || at > keywordEnd)) {
                const std::size_t close = characters.find(kClosesKeyword, at);
                if (close != std::u32string::npos && close - at <= kLongestKeyword) {
                    keywordStart = at;
                    keywordEnd = close;
                }
            }
            // The opening bracket itself is not counted as inside, so a line may still break
            // before a keyword, but not before any later character up to the closing bracket.
            const bool isInKeyword = at > keywordStart && at <= keywordEnd;
            if (!word.empty() && !isInKeyword && MayBreakBetween(word.back(), character)) flush();
            word += character;
        }
        flush();
    }

    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
        // The marker's shape is not looked at: its box is simply filled.
        Fill(ToRect(marker.pos), marker.color);
    }

    // Only notes the address; Show asks for the picture later. try_emplace leaves a picture that
    // is already there alone if litehtml calls again.
    void load_image(const char* source, const char*, bool) override { pictures.try_emplace(source); }

    void get_image_size(const char* source, const char*, litehtml::size& size) override {
        const auto found = pictures.find(source);
        // Until its picture arrives an image has no size of its own, which is why SetPicture has
        // to lay the page out again.
        const bool isThere = found != pictures.end() && found->second;
        size.width = isThere ? found->second->Width() : 0;
        size.height = isThere ? found->second->Height() : 0;
    }

    // litehtml paints img elements through here as well as CSS backgrounds. While the picture is
    // not there, only the colour is painted.
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& paint) override {
        Fill(ToRect(paint.clip_box), paint.color);
        const auto found = pictures.find(paint.image);
        if (found == pictures.end() || !found->second) return;
        const Rect area = ToRect(paint.position_x, paint.position_y, paint.image_size.width, paint.image_size.height);
        marks.push_back({area, Color::White(), Sprite::Whole(found->second)});
    }

    void draw_borders(litehtml::uint_ptr, const litehtml::borders& borders, const litehtml::position& box,
                      bool) override {
        const auto side = [this](const litehtml::border& border, const Rect& area) {
            // none and hidden are the first two styles in litehtml's enum; any later one, dotted
            // or double included, is painted as a solid bar.
            if (border.style > litehtml::border_style_hidden) Fill(area, border.color);
        };
        side(borders.top, ToRect(box.x, box.y, box.width, borders.top.width));
        side(borders.bottom, ToRect(box.x, box.bottom() - borders.bottom.width, box.width, borders.bottom.width));
        // Left and right span the full height and are painted last, so their colours win at the
        // corners.
        side(borders.left, ToRect(box.x, box.y, borders.left.width, box.height));
        side(borders.right, ToRect(box.right() - borders.right.width, box.y, borders.right.width, box.height));
    }

    // Only stored, so that the page's handler runs after litehtml has returned and not in the
    // middle of its click handling.
    void on_anchor_click(const char* url, const litehtml::element::ptr&) override { _clickedLink = url; }
    void get_client_rect(litehtml::position& client) const override { client = {0, 0, _viewport.x, _viewport.y}; }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = _viewport.x;
        media.height = media.device_height = _viewport.y;
    }
    void get_language(std::string& language, std::string&) const override { language = "ja"; }
    // CSS has 96 pixels to 72 points: 12 points are 16 pixels.
    int pt_to_px(int points) const override { return points * 4 / 3; }
    int get_default_font_size() const override { return kDefaultFontSize; }
    const char* get_default_font_name() const override { return "sans-serif"; }

    // What the game's pages have no use for.
    void delete_font(litehtml::uint_ptr) override {}
    void set_caption(const char*) override {}
    void set_base_url(const char*) override {}
    void link(const litehtml::document::ptr&, const litehtml::element::ptr&) override {}
    void set_cursor(const char*) override {}
    void transform_text(std::string&, litehtml::text_transform) override {}
    void import_css(std::string&, const std::string&, std::string&) override {}
    void set_clip(const litehtml::position&, const litehtml::border_radiuses&, bool, bool) override {}
    void del_clip() override {}
    litehtml::element::ptr create_element(const char*, const litehtml::string_map&,
                                          const litehtml::document::ptr&) override {
        // Null makes litehtml build its own element for the tag.
        return nullptr;
    }

    // In whole page pixels, cut down: 641 units become 320.
    glm::ivec2 _viewport;
    // A deque, because adding a font must not move the earlier ones: their addresses are the
    // handles that litehtml holds.
    std::deque<Font> _fonts;
    std::optional<std::string> _clickedLink;
    // Declared last and so destroyed first, while the fonts and other members that litehtml may
    // still call for are alive.
    litehtml::document::ptr _document;
};

std::string ResolveUrl(const std::string& base, const std::string& reference) {
    return litehtml::resolve(litehtml::url(base), litehtml::url(reference)).string();
}

bool IsSameSite(const std::string& a, const std::string& b) {
    const litehtml::url first(a);
    const litehtml::url second(b);
    return first.scheme() == second.scheme() && first.authority() == second.authority();
}

HtmlPage::HtmlPage() = default;
HtmlPage::~HtmlPage() = default;

void HtmlPage::Show(const std::string& html) {
    _document = std::make_unique<Document>(html, _viewport);
    LayOut();
    // Walks a copy, since the handler may answer at once through SetPicture, or even show another
    // page, while the loop is running. A picture used twice is asked for once.
    for (const auto& [source, picture] : std::map(_document->pictures)) Call(onPictureWanted, source);
}

void HtmlPage::SetPicture(const std::string& source, TexturePtr picture) {
    if (!_document) return;
    _document->pictures[source] = std::move(picture);
    LayOut();
}

void HtmlPage::SetViewport(Vec2 size) {
    _viewport = size;
    LayOut();
}

std::string HtmlPage::Text() const { return _document ? _document->words : ""; }

std::vector<std::string> HtmlPage::Lines() const {
    std::vector<std::string> lines;
    if (!_document) return lines;
    // The area of the previous word. After one at x 40 that is 100 wide and 30 high, a word stays
    // on the line if it starts at 139 or later and its centre is less than 15 units higher or
    // lower.
    std::optional<Rect> last;
    for (const Document::Mark& mark : _document->marks) {
        if (!mark.text) continue;
        // The words of a line are painted from left to right at one height; the next line starts further left.
        const bool isSameLine = last && mark.area.x >= last->x + last->width - 1 &&
                                std::abs(mark.area.Center().y - last->Center().y) < last->height / 2;
        if (!isSameLine) lines.emplace_back();
        lines.back() += mark.word;
        last = mark.area;
    }
    return lines;
}

void HtmlPage::LayOut() {
    // With the pivot at the top left, the page grows downwards from its position, and local
    // coordinates match those that ToRect gives.
    SetPivot({0, 1});
    SetSize({_viewport.x, _document ? _document->LayOut(_viewport) : _viewport.y});
}

void HtmlPage::Draw(DrawList& list) {
    if (!_document) return list.AddSprite({}, LocalRect(), kPaper);
    for (const Document::Mark& mark : _document->marks) {
        if (mark.text) {
            list.AddText(*mark.text, mark.area, {.color = mark.color});
        } else {
            list.AddSprite(mark.picture, mark.area, mark.color);
        }
    }
}

void HtmlPage::OnClick() {
    if (!_document) return;
    const Vec2 point = UiEvents::ScreenToLocal(GetObject(), Input::PointerPosition());
    // The link is a copy and LinkAt has finished, so the handler is free to replace the document.
    if (const std::optional<std::string> link = _document->LinkAt(point)) Call(onLink, *link);
}

}  // namespace veltrune
