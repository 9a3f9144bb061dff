/*
 * Turns a fetched HTML document into pixels: its bytes become UTF-8, litehtml builds and lays out
 * an element tree from them, and the renderer paints that tree into m_pixels. The page's methods
 * mostly change state and set m_needBuild, m_needLayout or m_needDraw; Update() then runs the
 * stages in that order, each one forcing those after it. While litehtml works it calls back into
 * OsWebPageRenderer, which looks up resources through Want(). An address not seen before is queued
 * for TakeRequests() and counts as absent until AddResource() brings its bytes and asks for
 * another pass. The drawing DC is made over m_pixels, so it must be released before that buffer is
 * reallocated.
 */
#include "platform/web/WebPage.h"

#include "platform/gdi/Gdi.h"
#include "platform/os/CodePage.h"
#include "platform/os/Log.h"

#include <litehtml/litehtml.h>
// after litehtml.h, which declares what it uses
#include <litehtml/el_style.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>

namespace
{
// Also the unit of wheel scrolling: one notch moves three times this, 39 pixels.
constexpr int kWebPageDefaultFontSize = 13;
// Style sheets a page may pull in while it is built (imports included): an import cycle ends here.
constexpr int kWebPageMaxImportsPerBuild = 32;

std::string WebPageLower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The value of "charset=" in text (a content type or a meta tag's content), lower case.
std::string WebPageCharsetIn(const std::string& text)
{
    // Searching the lowered copy makes the match independent of case and gives the callers a name
    // they can compare directly. For example, text/html; charset="EUC-KR" yields euc-kr.
    const std::string lower = WebPageLower(text);
    size_t at = lower.find("charset");
    if (at == std::string::npos)
        return {};
    at += 7;
    while (at < lower.size() && (lower[at] == ' ' || lower[at] == '='))
        ++at;
    while (at < lower.size() && (lower[at] == '"' || lower[at] == '\''))
        ++at;
    // The name ends at the first character that cannot belong to one, such as a closing quote or a
    // semicolon. If nothing usable follows, the result is empty, which callers take as no charset
    // given.
    size_t end = at;
    while (end < lower.size() && (std::isalnum(static_cast<unsigned char>(lower[end])) || lower[end] == '-' ||
                                  lower[end] == '_' || lower[end] == '.' || lower[end] == ':'))
        ++end;
    return lower.substr(at, end - at);
}

// Walks the text one sequence at a time, taking the number of continuation bytes from the lead
// byte. Empty text passes.
bool WebPageIsUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size())
    {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the count of bytes that follow: 0xEA >> 4 is 14, so two
        // follow. A stray continuation byte such as 0x85 fits no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // 0xC0 and 0xC1 could only start overlong forms of ASCII, hence the 0xC2 bound. The last
        // test refuses a sequence cut off by the end of the text, which keeps the loop below from
        // reading past it.
        if (extra < 0 || (extra && c < 0xC2) || i + extra >= text.size() + (extra ? 0 : 1))
            return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Valid UTF-8 with every broken sequence replaced by U+FFFD.
std::string WebPageCleanUtf8(const std::string& text)
{
    // Text that already passes skips the round trip through UTF-16, where the replacing happens.
    if (WebPageIsUtf8(text))
        return text;
    return OsUtf16ToUtf8(OsUtf8ToUtf16(text));
}

std::string WebPageLatin1ToUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text)
    {
        if (c < 0x80)
            out += static_cast<char>(c);
        else
        {
            // Latin-1 byte values equal their code points, so each high byte becomes a two-byte
            // sequence: 0xE9 gives 0xC3 0xA9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The first "<meta ... charset ...>" of the document's start.
std::string WebPageMetaCharset(const std::string& body)
{
    // Only the first 4096 bytes are searched, lowered so that <META matches too.
    const std::string head = WebPageLower(body.substr(0, 4096));
    size_t at = 0;
    while ((at = head.find("<meta", at)) != std::string::npos)
    {
        const size_t end = head.find('>', at);
        // A tag whose closing bracket is missing or lies beyond the searched part is read to the
        // end of that part.
        const std::string tag = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::string charset = WebPageCharsetIn(tag);
        if (!charset.empty())
            return charset;
        // Steps past this "<meta" so that the next search finds a later tag; tags without a
        // charset are passed over.
        at += 5;
    }
    return {};
}

// Lays one 0xAARRGGBB colour over another, with straight (not premultiplied) alpha. The lower
// pixel is taken as opaque, and a mixed result is opaque too.
uint32_t WebPageBlend(uint32_t under, uint32_t over)
{
    const uint32_t a = over >> 24;
    if (a == 255)
        return over | 0xFF000000u;
    if (a == 0)
        return under;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const uint32_t u = (under >> shift) & 0xFF;
        const uint32_t o = (over >> shift) & 0xFF;
        // Adding 127 before the division rounds to the nearest value: white at alpha 128 over
        // black gives (255 * 128 + 127) / 255 = 128. The quotient never exceeds 255, so no channel
        // spills into the next.
        out |= ((o * a + u * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// The style sheet without its comments, as litehtml removes them (each "/*" to the first "*/"
// after it, again from the start, so that a removal may join a new "/*"), in one pass, an
// unclosed comment running to the end. litehtml's own removal never ends on an unclosed comment
// one character into the text ("x/*"), so no sheet reaches it with a comment left in.
std::string WebPageCssWithoutComments(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '*' && !out.empty() && out.back() == '/')
        {
            out.pop_back();
            const size_t end = text.find("*/", i + 1);
            if (end == std::string::npos)
                break;
            i = end + 1;
            continue;
        }
        out += text[i];
    }
    return out;
}

// A page's <style> element: its text reaches the document's style sheets without comments.
class WebPageStyleElement final : public litehtml::el_style
{
public:
    using litehtml::el_style::el_style;
    // Sets the children aside for parse_attributes() instead of attaching them to the tree, so the
    // sheet's text is not laid out as page content.
    bool appendChild(const litehtml::element::ptr& child) override
    {
        if (child)
            m_texts.push_back(child);
        return true;
    }
    void parse_attributes() override
    {
        // A sheet may be split over several text nodes. They are joined before the comments are
        // removed, since a comment can run from one node into the next.
        litehtml::tstring text;
        for (const litehtml::element::ptr& child : m_texts)
            child->get_text(text);
        get_document()->add_stylesheet(WebPageCssWithoutComments(text).c_str(), nullptr, get_attr("media"));
    }

private:
    litehtml::elements_vector m_texts;
};

// The first of the copies of a picture repeated every step from start that is at or before edge
// (a page may place it millions of pixels away).
int WebPageFirstRepeat(int start, int edge, int step)
{
    // The step must be above zero. With start 10, edge 25 and step 10 the remainder is 5 and the
    // result 20; with start 30 it is -5, raised to 5 below, and the result is again 20. The
    // subtraction is done in 64 bits because the two ints may lie further apart than an int can
    // hold.
    int64_t back = (static_cast<int64_t>(edge) - start) % step;
    if (back < 0)
        back += step;
    return static_cast<int>(edge - back);
}

uint32_t WebPageColor(const litehtml::web_color& c)
{
    return (static_cast<uint32_t>(c.alpha) << 24) | (static_cast<uint32_t>(c.red) << 16) |
           (static_cast<uint32_t>(c.green) << 8) | c.blue;
}

// Right and bottom are exclusive. A rectangle with left >= right or top >= bottom is empty.
struct WebPageRect
{
    int left, top, right, bottom;
};

// Rectangles that do not meet give an inverted result, not a zero one. The pixel loops then simply
// do not run, and draw_text() tests for it.
WebPageRect WebPageIntersect(const WebPageRect& a, const WebPageRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
} // namespace

// The charset is settled in order: content type, then meta tag, then a look at the bytes. A named
// charset is followed even when the bytes do not fit it.
std::string OsWebDecodeText(const std::string& body, const std::string& contentType)
{
    std::string charset = WebPageCharsetIn(contentType);
    if (charset.empty())
        charset = WebPageMetaCharset(body);
    if (charset.empty())
        charset = WebPageIsUtf8(body) ? "utf-8" : "cp949";
    if (charset == "utf-8" || charset == "utf8")
        return WebPageCleanUtf8(body);
    if (charset == "euc-kr" || charset == "cp949" || charset == "ks_c_5601-1987" || charset == "x-windows-949" ||
        charset == "windows-949" || charset == "uhc" || charset == "ks_c_5601")
        return WebPageCleanUtf8(OsCp949ToUtf8(body));
    if (charset == "iso-8859-1" || charset == "latin1" || charset == "windows-1252" || charset == "us-ascii" ||
        charset == "ascii")
        return WebPageLatin1ToUtf8(body);
    OsLog(OsLogLevel::Debug, "Web page: unknown charset \"%s\", read as UTF-8", charset.c_str());
    return WebPageCleanUtf8(body);
}

// litehtml's side of a page: fonts and text through platform/gdi, drawing into the page's
// pixels, resources through the page.
class OsWebPageRenderer final : public litehtml::document_container
{
public:
    // Runs while the page itself is still being constructed, so it only keeps the reference and
    // reads nothing through it.
    explicit OsWebPageRenderer(OsWebPage& page) : m_page(page), m_measure(CreateCompatibleDC(nullptr))
    {
        m_context.load_master_stylesheet(OsWebGetDefaultStyleSheet());
    }
    ~OsWebPageRenderer()
    {
        // The document goes first: destroying it hands its fonts back through delete_font(), which
        // needs this object alive.
        m_document.reset();
        ReleaseDrawContext();
        if (m_measure)
            DeleteDC(m_measure);
    }

    // Parses the whole source anew, also when just a style sheet has arrived. Callbacks such as
    // import_css() and set_base_url() run inside createFromUTF8(), so the state they use is reset
    // before it. Resources already loaded stay in the page and are found again by address.
    void Build()
    {
        m_document.reset();
        m_imports = 0;
        m_page.m_baseUrl = m_page.m_url;
        if (!m_page.m_source.empty())
            m_document = litehtml::document::createFromUTF8(m_page.m_source.c_str(), this, &m_context);
    }
    void Layout()
    {
        // A page of zero width is still laid out, one pixel wide.
        if (m_document)
            m_document->render(std::max(m_page.m_width, 1));
    }
    int ContentHeight() const { return m_document ? m_document->height() : 0; }

    void Draw()
    {
        // Painting starts from opaque white each time, which gives WebPageBlend() its opaque lower
        // pixel. With no document this white is the blank page.
        std::fill(m_page.m_pixels.begin(), m_page.m_pixels.end(), 0xFFFFFFFFu);
        if (!m_document || m_page.m_pixels.empty())
            return;
        // The DC is made on first use and kept from one drawing to the next until the buffer or
        // its size changes.
        if (!m_draw)
            m_draw = GdiCreatePixelDC(m_page.m_pixels.data(), m_page.m_width * 4, m_page.m_width, m_page.m_height);
        m_clips.clear();
        litehtml::position clip(0, 0, m_page.m_width, m_page.m_height);
        // The document is shifted up by the scroll position, so positions passed to the drawing
        // callbacks are already page-window pixels.
        m_document->draw(0, 0, -m_page.m_scroll, &clip);
    }
    // Must run before m_pixels is reallocated, because the DC was made over that memory. Draw()
    // makes a new one when needed.
    void ReleaseDrawContext()
    {
        if (m_draw)
            DeleteDC(m_draw);
        m_draw = nullptr;
    }

    // Returned by reference so that the page can also drop the document through it.
    litehtml::document::ptr& Document() { return m_document; }

    // --- document_container
    litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style italic,
                                   unsigned int decoration, litehtml::font_metrics* fm) override
    {
        size = std::clamp(size, 1, 200);
        // A negative height asks GDI for the character height and not the taller cell. The Korean
        // character set matches the code page 949 bytes that text_width() and draw_text() pass.
        HFONT font = CreateFontA(-size, 0, 0, 0, weight, italic == litehtml::fontStyleItalic ? 1 : 0,
                                 (decoration & litehtml::font_decoration_underline) ? 1 : 0,
                                 (decoration & litehtml::font_decoration_linethrough) ? 1 : 0, HANGUL_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, "");
        if (fm)
        {
            // The requested size stands in for the height when no font or measuring DC is at hand.
            SIZE extent{0, size};
            if (font && m_measure)
            {
                HGDIOBJ old = SelectObject(m_measure, font);
                GetTextExtentPoint32A(m_measure, "Ag", 2, &extent);
                SelectObject(m_measure, old);
            }
            fm->height = std::max<int>(extent.cy, 1);
            // Ascent and descent are a fixed 4 to 1 split that always adds up to the height: a
            // height of 20 gives 16 and 4, and an x-height of 10.
            fm->ascent = fm->height * 4 / 5;
            fm->descent = fm->height - fm->ascent;
            fm->x_height = std::max(fm->height / 2, 1);
            // Spaces need drawing only when underlined, since otherwise the line would break
            // between words.
            fm->draw_spaces = (decoration & litehtml::font_decoration_underline) != 0;
        }
        return reinterpret_cast<litehtml::uint_ptr>(font);
    }
    void delete_font(litehtml::uint_ptr font) override
    {
        if (font)
            DeleteObject(reinterpret_cast<HFONT>(font));
    }
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override
    {
        if (!text || !font || !m_measure)
            return 0;
        // The conversion is the same as in draw_text(), so the width used for layout belongs to
        // the bytes that are drawn.
        const std::string bytes = OsUtf8ToCp949(text);
        SIZE extent{0, 0};
        HGDIOBJ old = SelectObject(m_measure, reinterpret_cast<HFONT>(font));
        GetTextExtentPoint32A(m_measure, bytes.c_str(), static_cast<int>(bytes.size()), &extent);
        // The old object is selected back because GDI does not delete a font properly while it is
        // selected into a DC.
        SelectObject(m_measure, old);
        return extent.cx;
    }
    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                   litehtml::web_color color, const litehtml::position& pos) override
    {
        if (!text || !font || !m_draw)
            return;
        const WebPageRect clip = Clip();
        if (clip.left >= clip.right || clip.top >= clip.bottom)
            return;
        const std::string bytes = OsUtf8ToCp949(text);
        // IntersectClipRect() can only narrow the current region, so any earlier one is removed
        // first.
        SelectClipRgn(m_draw, nullptr);
        IntersectClipRect(m_draw, clip.left, clip.top, clip.right, clip.bottom);
        HGDIOBJ old = SelectObject(m_draw, reinterpret_cast<HFONT>(font));
        SetBkMode(m_draw, TRANSPARENT);
        SetTextColor(m_draw, RGB(color.red, color.green, color.blue));
        TextOutA(m_draw, pos.x, pos.y, bytes.c_str(), static_cast<int>(bytes.size()));
        SelectObject(m_draw, old);
        SelectClipRgn(m_draw, nullptr);
    }
    // A page's length in points may be any int: the pixels are held within an int's range.
    int pt_to_px(int pt) const override
    {
        // At 96 pixels and 72 points an inch, 12 points give 16 pixels. The product is taken in 64
        // bits, as it can exceed an int.
        const int64_t px = static_cast<int64_t>(pt) * 96 / 72;
        return static_cast<int>(std::clamp<int64_t>(px, INT_MIN, INT_MAX));
    }
    int get_default_font_size() const override { return kWebPageDefaultFontSize; }
    const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override
    {
        if (marker.marker_type == litehtml::list_style_type_none)
            return;
        const litehtml::position& p = marker.pos;
        // Every marker type but none is drawn as a centred square of half the box's shorter side,
        // at least 2 pixels. A 10 x 10 box gives a side of 5, placed 2 pixels in.
        const int side = std::max(std::min(p.width, p.height) / 2, 2);
        const int x = p.x + (p.width - side) / 2;
        const int y = p.y + (p.height - side) / 2;
        FillRect({x, y, x + side, y + side}, WebPageColor(marker.color));
    }
    void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) override
    {
        // Want() also checks the address but refuses silently; checking here first gives a reason
        // to log.
        OsWebUrl checked;
        std::string reason;
        if (src && !OsWebCheckUrl(m_page.m_baseUrl, src, checked, reason))
            OsLog(OsLogLevel::Debug, "Web page: picture refused (%s)", reason.c_str());
        else if (src)
            m_page.Want(checked.url, OsWebResource::Image);
    }
    void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) override
    {
        // The size stays 0 x 0 until the picture is decoded. Its arrival sets m_needLayout, so
        // litehtml asks again and gets the real size.
        sz.width = sz.height = 0;
        if (const OsWebImage* image = Image(src))
        {
            sz.width = image->width;
            sz.height = image->height;
        }
    }
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& bg) override
    {
        const WebPageRect box{bg.clip_box.x, bg.clip_box.y, bg.clip_box.x + bg.clip_box.width,
                              bg.clip_box.y + bg.clip_box.height};
        // The colour goes down before the picture, so it shows through transparent pixels and
        // stands alone while the picture is missing.
        if (bg.color.alpha)
            FillRect(box, WebPageColor(bg.color));
        if (bg.image.empty())
            return;
        const OsWebImage* image = Image(bg.image.c_str());
        // Sizes of zero or less stop here, because the tile size is a divisor in both
        // WebPageFirstRepeat() and DrawImage().
        if (!image || bg.image_size.width <= 0 || bg.image_size.height <= 0)
            return;
        const int w = bg.image_size.width;
        const int h = bg.image_size.height;
        const bool repeatX =
            bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_x;
        const bool repeatY =
            bg.repeat == litehtml::background_repeat_repeat || bg.repeat == litehtml::background_repeat_repeat_y;
        // A repeated axis starts at the last copy that begins at or before the box's edge;
        // DrawImage() cuts off the part outside. An axis that does not repeat keeps its given
        // position and is left after one copy.
        const int startX = repeatX ? WebPageFirstRepeat(bg.position_x, box.left, w) : bg.position_x;
        const int startY = repeatY ? WebPageFirstRepeat(bg.position_y, box.top, h) : bg.position_y;
        for (int y = startY; y < box.bottom; y += h)
        {
            for (int x = startX; x < box.right; x += w)
            {
                DrawImage(*image, x, y, w, h, box);
                if (!repeatX)
                    break;
            }
            if (!repeatY)
                break;
        }
    }
    void draw_borders(litehtml::uint_ptr, const litehtml::borders& b, const litehtml::position& p, bool) override
    {
        const auto drawn = [](const litehtml::border& side) {
            return side.width > 0 && side.style != litehtml::border_style_none &&
                   side.style != litehtml::border_style_hidden;
        };
        const int l = p.x, t = p.y, r = p.x + p.width, bt = p.y + p.height;
        // Each side is a plain filled bar whatever its visible style. The left and right bars span
        // the full height and come last, so they paint over the corners.
        if (drawn(b.top))
            FillRect({l, t, r, t + b.top.width}, WebPageColor(b.top.color));
        if (drawn(b.bottom))
            FillRect({l, bt - b.bottom.width, r, bt}, WebPageColor(b.bottom.color));
        if (drawn(b.left))
            FillRect({l, t, l + b.left.width, bt}, WebPageColor(b.left.color));
        if (drawn(b.right))
            FillRect({r - b.right.width, t, r, bt}, WebPageColor(b.right.color));
    }
    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t* base) override
    {
        OsWebUrl checked;
        std::string reason;
        // A base is itself resolved against the page's own address. If it is refused, the base set
        // in Build() stays.
        if (base && OsWebCheckUrl(m_page.m_url, base, checked, reason))
            m_page.m_baseUrl = checked.url;
    }
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override
    {
        // Runs inside on_lbutton_up(); OnLButtonUp() picks the address up from here once litehtml
        // has returned.
        if (url)
            m_page.m_clickedLink = url;
    }
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override
    {
        // Other transforms, such as capitalize, leave the text as it is.
        if (tt == litehtml::text_transform_uppercase || tt == litehtml::text_transform_lowercase)
            for (char& c : text)
                c = static_cast<char>(tt == litehtml::text_transform_uppercase
                                          ? std::toupper(static_cast<unsigned char>(c))
                                          : std::tolower(static_cast<unsigned char>(c)));
    }
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override
    {
        // Cleared first, so each early return hands litehtml an empty sheet.
        text.clear();
        // Every call counts, refused or repeated ones too: the 32nd is still served and the 33rd
        // is not. Build() sets the count back.
        if (++m_imports > kWebPageMaxImportsPerBuild)
            return;
        OsWebUrl checked;
        std::string reason;
        const std::string base = baseurl.empty() ? m_page.m_baseUrl : baseurl;
        if (!OsWebCheckUrl(base, url, checked, reason))
        {
            OsLog(OsLogLevel::Debug, "Web page: style sheet refused (%s)", reason.c_str());
            return;
        }
        // On the first build the sheet is usually just queued here and its rules are missing.
        // AddResource() then asks for a rebuild, which finds it ready.
        OsWebPage::Resource* sheet = m_page.Want(checked.url, OsWebResource::StyleSheet);
        if (sheet && sheet->ready)
            text = WebPageCssWithoutComments(sheet->text);
        // Addresses inside the sheet are relative to the sheet and not to the page, so nested
        // imports need this as their base.
        baseurl = checked.url;
    }
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override
    {
        // Clips nest: each set_clip() adds one that del_clip() takes off again, and Clip() applies
        // all of them together.
        m_clips.push_back({pos.x, pos.y, pos.x + pos.width, pos.y + pos.height});
    }
    void del_clip() override
    {
        if (!m_clips.empty())
            m_clips.pop_back();
    }
    void get_client_rect(litehtml::position& client) const override
    {
        client = litehtml::position(0, 0, m_page.m_width, m_page.m_height);
    }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>& document) override
    {
        if (tag && std::strcmp(tag, "style") == 0)
            return std::make_shared<WebPageStyleElement>(document);
        // Null leaves the making of the element to litehtml.
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override
    {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = m_page.m_width;
        media.height = media.device_height = m_page.m_height;
        media.color = 8;
        media.monochrome = 0;
        media.color_index = 256;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override
    {
        language = "ko";
        culture = "KR";
    }

private:
    WebPageRect Clip() const
    {
        // Starting from the page's own rectangle keeps every result within the pixel buffer.
        // FillRect() and DrawImage() index rows without further checks and depend on this.
        WebPageRect clip{0, 0, m_page.m_width, m_page.m_height};
        for (const WebPageRect& r : m_clips)
            clip = WebPageIntersect(clip, r);
        return clip;
    }
    void FillRect(const WebPageRect& rect, uint32_t color)
    {
        const WebPageRect r = WebPageIntersect(rect, Clip());
        for (int y = r.top; y < r.bottom; ++y)
        {
            uint32_t* row = m_page.m_pixels.data() + static_cast<size_t>(y) * m_page.m_width;
            for (int x = r.left; x < r.right; ++x)
                row[x] = WebPageBlend(row[x], color);
        }
    }
    // The picture scaled (nearest pixel) to w x h at (x, y), inside box.
    void DrawImage(const OsWebImage& image, int x, int y, int w, int h, const WebPageRect& box)
    {
        const WebPageRect r = WebPageIntersect(WebPageIntersect({x, y, x + w, y + h}, box), Clip());
        for (int py = r.top; py < r.bottom; ++py)
        {
            // Maps a target row to a source row by proportion: with a 4-pixel picture drawn 8
            // high, row 5 reads source row 5 * 4 / 8 = 2. As py - y stays below h, the result
            // stays below the picture's height.
            const int sy = static_cast<int>(static_cast<int64_t>(py - y) * image.height / h);
            uint32_t* row = m_page.m_pixels.data() + static_cast<size_t>(py) * m_page.m_width;
            const uint32_t* src = image.pixels.data() + static_cast<size_t>(sy) * image.width;
            for (int px = r.left; px < r.right; ++px)
                row[px] = WebPageBlend(row[px], src[static_cast<int64_t>(px - x) * image.width / w]);
        }
    }
    const OsWebImage* Image(const char* src)
    {
        if (!src)
            return nullptr;
        // An address not asked for before is queued by this lookup, even during layout or drawing.
        // One first asked for as a style sheet holds no pixels and gives null.
        OsWebPage::Resource* r = m_page.Want(src, OsWebResource::Image);
        return r && r->ready && r->image.width > 0 ? &r->image : nullptr;
    }

    // Must outlive the renderer; the page owns it, so it does.
    OsWebPage& m_page;
    // Holds the default style sheet, loaded once and used by every build.
    litehtml::context m_context;
    litehtml::document::ptr m_document;
    // Used for text sizes only. Without it text_width() answers 0.
    HDC m_measure = nullptr;
    HDC m_draw = nullptr;
    std::vector<WebPageRect> m_clips;
    int m_imports = 0;
};

OsWebPage::OsWebPage(int width, int height)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<size_t>(m_width) * m_height, 0xFFFFFFFFu),
      m_renderer(new OsWebPageRenderer(*this))
{}

// Defined here, where OsWebPageRenderer is a complete type, as the unique_ptr needs for deleting
// it.
OsWebPage::~OsWebPage() = default;

void OsWebPage::Resize(int width, int height)
{
    width = std::clamp(width, 0, 4096);
    height = std::clamp(height, 0, 4096);
    if (width == m_width && height == m_height)
        return;
    // Released before the assign below, which may move the pixels this DC draws into.
    m_renderer->ReleaseDrawContext();
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<size_t>(width) * height, 0xFFFFFFFFu);
    // The new width changes line breaks, so a layout is needed, but the parsed document is kept.
    // Update() also brings the scroll position back into range.
    m_needLayout = m_needDraw = true;
}

void OsWebPage::Clear()
{
    // Drops the document at once, without waiting for Update(), so pointer input cannot reach the
    // old page. m_drawCount is left running, so a viewer comparing counts still notices the
    // change.
    m_renderer->Document().reset();
    m_url.clear();
    m_baseUrl.clear();
    m_source.clear();
    m_resources.clear();
    m_requests.clear();
    m_pageBytes = 0;
    m_reportedLimit = false;
    m_scroll = 0;
    m_publicOnly = false;
    m_needBuild = false;
    m_needDraw = true;
}

void OsWebPage::SetDocument(const std::string& url, const std::string& body, const std::string& contentType,
                            bool publicOnly)
{
    // Runs before the size check, so a document over the limit leaves a blank page and not the
    // previous one.
    Clear();
    if (body.size() > kOsWebPageMaxBytes)
    {
        OsLog(OsLogLevel::Debug, "Web page: document over the page limit dropped");
        return;
    }
    m_url = m_baseUrl = url;
    m_publicOnly = publicOnly;
    // The limit counts bytes as fetched, before conversion to UTF-8.
    m_pageBytes = body.size();
    m_source = OsWebDecodeText(body, contentType);
    // An empty source means no page to IsEmpty() and Build(), so an empty document is kept as a
    // single space.
    if (m_source.empty())
        m_source = " ";
    m_needBuild = true;
}

OsWebPage::Resource* OsWebPage::Want(const std::string& reference, OsWebResource kind)
{
    OsWebUrl checked;
    std::string reason;
    // The checked address is the key, so different spellings that resolve to the same address
    // share one entry and one request.
    if (!OsWebCheckUrl(m_baseUrl, reference, checked, reason))
        return nullptr;
    auto it = m_resources.find(checked.url);
    // Known entries come back whatever their state or kind. A failed one is therefore not asked
    // for again until the page is cleared.
    if (it != m_resources.end())
        return &it->second;
    if (m_resources.size() >= kOsWebPageMaxResources)
    {
        if (!m_reportedLimit)
            OsLog(OsLogLevel::Debug, "Web page: more than %zu resources, the rest left out", kOsWebPageMaxResources);
        m_reportedLimit = true;
        return nullptr;
    }
    // The pointer handed out stays valid while other resources are added, since std::map does not
    // move its elements; Clear() ends it.
    Resource& r = m_resources[checked.url];
    r.kind = kind;
    m_requests.push_back({checked.url, kind});
    return &r;
}

std::vector<OsWebPageRequest> OsWebPage::TakeRequests()
{
    std::vector<OsWebPageRequest> taken;
    // The swap empties the queue, so each request is handed out once.
    taken.swap(m_requests);
    return taken;
}

void OsWebPage::AddResource(const std::string& url, OsWebResource kind, bool ok, const std::string& body)
{
    auto it = m_resources.find(url);
    // The url must be the one from the request, not one reached by a redirect. Replies nobody
    // waits for are dropped: unknown addresses, another kind, or a second answer.
    if (it == m_resources.end() || it->second.kind != kind || it->second.ready || it->second.failed)
        return;
    Resource& r = it->second;
    std::string reason;
    // Checked before decoding, so no work goes into a resource that would pass the limit. One left
    // out adds nothing to the count, and a smaller one may still fit later.
    if (ok && m_pageBytes + body.size() > kOsWebPageMaxBytes)
        ok = false, reason = "page limit reached";
    if (ok && kind == OsWebResource::Image && !OsWebDecodeImage(body, r.image, reason))
        ok = false;
    if (!ok)
    {
        // The entry stays in the map as failed, which keeps Want() from queuing it again.
        r.failed = true;
        if (!reason.empty())
            OsLog(OsLogLevel::Debug, "Web page: resource left out (%s)", reason.c_str());
        return;
    }
    m_pageBytes += body.size();
    if (kind == OsWebResource::StyleSheet)
        r.text = OsWebDecodeText(body, "");
    r.ready = true;
    // A style sheet changes the document; a picture only its layout.
    if (kind == OsWebResource::StyleSheet)
        m_needBuild = true;
    else
        m_needLayout = true;
}

int OsWebPage::GetContentHeight() const
{
    return m_renderer->ContentHeight();
}

// A build forces a layout and a layout forces a drawing, so the blocks must keep this order.
// Without a flag set, the call does nothing and the draw count stands still.
void OsWebPage::Update()
{
    if (m_needBuild)
    {
        m_renderer->Build();
        m_needBuild = false;
        m_needLayout = true;
    }
    if (m_needLayout)
    {
        m_renderer->Layout();
        // A shorter layout may leave the old position past the end: content of 1000 in a window of
        // 600 allows at most 400, and content that fits allows only 0.
        m_scroll = std::clamp(m_scroll, 0, std::max(GetContentHeight() - m_height, 0));
        m_needLayout = false;
        m_needDraw = true;
    }
    if (m_needDraw)
    {
        m_renderer->Draw();
        m_needDraw = false;
        ++m_drawCount;
    }
}

void OsWebPage::OnMouseMove(int x, int y)
{
    litehtml::position::vector redraw;
    // litehtml wants both document and window coordinates, and only the former include the scroll.
    // It returns true when the look changed, for example through a hover rule, and then a drawing
    // is enough.
    if (auto& doc = m_renderer->Document(); doc && doc->on_mouse_over(x, y + m_scroll, x, y, redraw))
        m_needDraw = true;
}

void OsWebPage::OnLButtonDown(int x, int y)
{
    litehtml::position::vector redraw;
    if (auto& doc = m_renderer->Document(); doc && doc->on_lbutton_down(x, y + m_scroll, x, y, redraw))
        m_needDraw = true;
}

std::string OsWebPage::OnLButtonUp(int x, int y)
{
    // Cleared first, so a release that hits no link cannot return an earlier one.
    m_clickedLink.clear();
    litehtml::position::vector redraw;
    if (auto& doc = m_renderer->Document(); doc && doc->on_lbutton_up(x, y + m_scroll, x, y, redraw))
        m_needDraw = true;
    std::string link;
    // The link is returned after litehtml has finished, so a caller may replace the page with it
    // without destroying the document in the middle of its own call.
    link.swap(m_clickedLink);
    return link;
}

void OsWebPage::OnMouseLeave()
{
    litehtml::position::vector redraw;
    if (auto& doc = m_renderer->Document(); doc && doc->on_mouse_leave(redraw))
        m_needDraw = true;
}

void OsWebPage::OnMouseWheel(int delta)
{
    // Only whole notches of 120 count, as the division comes first: a delta of -240 gives -78,
    // which moves the view 78 pixels down.
    const int step = delta / 120 * 3 * kWebPageDefaultFontSize;
    const int scroll = std::clamp(m_scroll - step, 0, std::max(GetContentHeight() - m_height, 0));
    // At either end of the page the position does not change, and no drawing is asked for.
    if (scroll != m_scroll)
    {
        m_scroll = scroll;
        m_needDraw = true;
    }
}
