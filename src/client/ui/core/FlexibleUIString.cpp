/*
 * Turns marked-up text into lines of measured pieces and draws them, with small child controls for
 * links and pictures. Parse cuts the text into tokens; AddText walks them, changing the current
 * font or placing text, links and pictures, and appends the finished lines to m_lines. A piece
 * refers to its control by a slot number in m_linkHandles, and drawing moves that control to where
 * its piece lands. Drawing uses the widths found during layout, so text is laid out before it is
 * drawn. AppendLinkTag and EscapeFlexText go the other way and write text that Parse can read,
 * while the string table supplies font names by id.
 */
#include "client/ui/core/FlexibleUIString.h"

#include "client/game/GameInfo.h"
#include "client/game/ItemData.h"
#include "client/tables/TableUtil.h"
#include "client/ui/UITagText.h"
#include "client/ui/core/UIWindow.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"
#include "client/zip/ZipManager.h"
#include "platform/os/CodePage.h"
#include "platform/os/HexDigit.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <tinyxml.h>

namespace
{
// Shared by all layouts; null means text is measured on the device.
FlexibleUIString::Measurer g_flexMeasurer = nullptr;

// Without a device each size is zero, so layout still runs but wrapping sees text with no width.
TextSize FlexMeasureOnDevice(const char* text, int numBytes, const UIFont& font)
{
    if (!UIDeviceManager::Exists() || numBytes <= 0)
        return TextSize{0, 0};
    return UIDeviceManager::Get()->MeasureText(text, numBytes, font.m_height, font.m_faceName.c_str(), font.m_underline,
                                               font.m_weight, font.m_italic);
}

// Reads up to six hexadecimal digits (red, green, blue) from p (at least six bytes there);
// stops at the first other byte, whose count is then in `stoppedAt` (else -1). Missing digits
// are 0.
int32_t FlexReadColor(const char* p, int& stoppedAt)
{
    int nibbles[6] = {0, 0, 0, 0, 0, 0};
    stoppedAt = -1;
    for (int i = 0; i < 6; ++i)
    {
        const int digit = HexDigit(p[i]);
        if (digit < 0)
        {
            stoppedAt = i;
            break;
        }
        nibbles[i] = digit;
    }
    const int32_t red = nibbles[0] * 16 + nibbles[1];
    const int32_t green = nibbles[2] * 16 + nibbles[3];
    const int32_t blue = nibbles[4] * 16 + nibbles[5];
    // Red ends up in the lowest byte, the order AddText unpacks: "FF8000" gives 255, 128 and 0,
    // packed as 0x0080FF.
    return red | (green << 8) | (blue << 16);
}

// Leading blanks, an optional sign and the digits after it; 0 without digits; held to 32 bits.
int32_t FlexDecimal(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    // The cap is one above INT32_MAX so that "-2147483648" survives the negation below; capping at
    // each digit also keeps a long run of digits from overflowing the 64-bit value.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT32_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Splits at colons and appends to the list. Empty fields between colons are kept so later ones
// hold their position, but a trailing colon adds nothing: "5::7" gives "5", "" and "7", while "5:"
// gives just "5".
void FlexSplitArguments(const std::string& rest, std::vector<std::string>& arguments)
{
    size_t start = 0;
    while (start < rest.size())
    {
        size_t colon = rest.find(':', start);
        if (colon == std::string::npos)
        {
            arguments.push_back(rest.substr(start));
            return;
        }
        arguments.push_back(rest.substr(start, colon - start));
        start = colon + 1;
    }
}

struct SFlexTagName
{
    const char* name;
    int32_t kind;
};

// The colon is part of the name, so a tag written without it matches no entry.
constexpr SFlexTagName kFlexTagNames[] = {
    {"color:", FLEX_COLOR}, {"font:", FLEX_FONT},   {"size:", FLEX_SIZE},   {"item:", FLEX_ITEM},
    {"char:", FLEX_CHAR},   {"skill:", FLEX_SKILL}, {"image:", FLEX_IMAGE}, {"ctable:", FLEX_COLOR_TABLE},
};

// Fills the token from what stands between the double braces. Tag names match by exact prefix,
// case included. For "item:5:eg:3" the arguments are "5", "eg" and "3", and the value is 5.
void FlexReadContent(const std::string& content, SFlexToken& token)
{
    if (content.empty())
    {
        token.kind = FLEX_BLANK;
        return;
    }
    for (const SFlexTagName& tag : kFlexTagNames)
    {
        const size_t length = std::strlen(tag.name);
        if (content.compare(0, length, tag.name) != 0)
            continue;
        const std::string rest = content.substr(length);
        if (tag.kind == FLEX_COLOR)
        {
            // Too short for a colour: the characters themselves are shown as text.
            if (rest.size() < 6)
            {
                token.kind = FLEX_TEXT;
                token.text = rest;
                return;
            }
            int stoppedAt = -1;
            token.kind = FLEX_COLOR;
            // stoppedAt is not needed here, since the braces already mark the end of the tag.
            // Digits from the first bad one on count as 0, and characters after the sixth are
            // ignored.
            token.value = FlexReadColor(rest.data(), stoppedAt);
            return;
        }
        token.kind = tag.kind;
        FlexSplitArguments(rest, token.arguments);
        // An empty or non-numeric first argument gives 0.
        token.value = token.arguments.empty() ? 0 : FlexDecimal(token.arguments[0]);
        return;
    }
    // An unknown tag leaves the token's text empty, so its content is not shown.
    token.kind = FLEX_TEXT;
}

// A slash code at text[at] ("/" or "^"); the bytes it takes (0: the slash is plain text).
size_t FlexTrySlash(const char* text, size_t length, size_t at, SFlexToken& token)
{
    // A slash as the last byte is swallowed and shows nothing.
    if (at + 1 >= length)
    {
        token.kind = FLEX_NONE;
        return 1;
    }
    switch (text[at + 1])
    {
    case '#': {
        const size_t after = length - (at + 2);
        // Fewer than six bytes remain, so no colour can be read: "/#12" at the end of the text
        // shows "12".
        if (after < 6)
        {
            token.kind = FLEX_TEXT;
            token.text.assign(text + at + 2, after);
            return length - at;
        }
        int stoppedAt = -1;
        token.kind = FLEX_COLOR;
        token.value = FlexReadColor(text + at + 2, stoppedAt);
        // A full code is 8 bytes: slash, hash and six digits. A byte that is not a digit ends the
        // code and is consumed with it: in "/#FFz" stoppedAt is 2, so 2 + 2 + 1 = 5 bytes go, the
        // "z" among them.
        return stoppedAt < 0 ? 8 : 2 + static_cast<size_t>(stoppedAt) + 1;
    }
    case '@': token.kind = FLEX_BLANK; return 2;
    case 'n': token.kind = FLEX_NEWLINE; return 2;
    default: return 0;
    }
}

// A brace tag at text[at]; the bytes it takes (0: the brace is plain text).
size_t FlexTryBrace(const char* text, size_t length, size_t at, SFlexToken& token)
{
    // At least two bytes must follow the first brace, so a "{{" that ends the text stays plain.
    if (length - (at + 1) < 2 || text[at + 1] != '{')
        return 0;
    const size_t start = at + 2;
    const char* close = static_cast<const char*>(std::memchr(text + start, '}', length - start));
    // An unclosed tag takes the whole rest of the text as its content.
    if (!close)
    {
        FlexReadContent(std::string(text + start, length - start), token);
        return length - at;
    }
    const size_t end = static_cast<size_t>(close - text);
    if (end + 1 < length && text[end + 1] == '}')
    {
        FlexReadContent(std::string(text + start, end - start), token);
        return end + 2 - at;
    }
    // A lone closing brace cancels the tag. What precedes the brace is dropped and parsing resumes
    // on the brace itself, so "{{item:5}x" shows "}x".
    token.kind = FLEX_NONE;
    return end - at;
}

// True when the two bytes at p form one character of the system code page.
bool FlexIsDoubleByte(const char* p, size_t left)
{
    // Only a lead byte followed by a possible trail byte can make one; the converter is asked
    // about those alone.
    const auto lead = static_cast<unsigned char>(p[0]);
    const auto trail = left < 2 ? 0 : static_cast<unsigned char>(p[1]);
    if (left < 2 || !OsIsCp949LeadByte(lead) ||
        !((trail >= 0x41 && trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A) || (trail >= 0x81 && trail <= 0xFE)))
        return false;
    // With no output buffer the call returns how many wide characters the two bytes would make; 1
    // means they belong together.
    return MultiByteToWideChar(CP_ACP, MB_COMPOSITE, p, 2, nullptr, 0) == 1;
}

void FlexTableColor(int32_t colorId, UIFont& font)
{
    // Ids come from other players' texts: an unknown one changes nothing and raises no report.
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    if (!info || !info->HasTableColor(colorId))
        return;
    info->GetTableColor(colorId, font.m_color[0], font.m_color[1], font.m_color[2]);
}
} // namespace

// The running state of one AddText call. The font changes made by tags live here, so they last
// until the end of that call and do not reach the caller's font.
struct FlexibleUIString::SLayoutState
{
    UIWindow* window = nullptr;
    UIFont font;
    int32_t maxWidth = 0;
    bool wrap = false;
    // Where the next piece goes on the current line; it advances together with line.width and both
    // restart at 0 on a break.
    int32_t x = 0;
    // Starts at 0 in each AddText call, even when earlier lines exist. It only places new
    // controls, which DrawLine moves later.
    int32_t y = 0;
    SFlexLine line;
    // Counts pictures as well as links against kFlexMaxLinksPerLayout.
    int32_t linksMade = 0;
};

// Null goes back to measuring on the device. Lines already laid out keep the widths they were
// given.
void FlexibleUIString::SetMeasurer(Measurer measurer)
{
    g_flexMeasurer = measurer;
}

TextSize FlexibleUIString::Measure(const char* text, int numBytes, const UIFont& font)
{
    if (!text || numBytes <= 0)
        return TextSize{0, 0};
    return g_flexMeasurer ? g_flexMeasurer(text, numBytes, font) : FlexMeasureOnDevice(text, numBytes, font);
}

FlexibleUIString::~FlexibleUIString()
{
    Clear();
}

// Appends to the tokens without clearing them; null adds none. "a/nb" becomes the text "a", a
// newline and the text "b". Scanning byte by byte is enough for code page 949, because "/", "^"
// and "{" lie outside the ranges of its trail bytes.
void FlexibleUIString::Parse(const char* text, std::vector<SFlexToken>& tokens)
{
    if (!text)
        return;
    const size_t length = std::strlen(text);
    std::string pending;
    size_t at = 0;
    while (at < length)
    {
        const char c = text[at];
        SFlexToken token;
        size_t taken = 0;
        if (c == '/' || c == '^')
            taken = FlexTrySlash(text, length, at, token);
        else if (c == '{')
            taken = FlexTryBrace(text, length, at, token);
        if (taken == 0)
        {
            pending += c;
            ++at;
            continue;
        }
        // Plain text gathered so far goes out before the new token, which keeps the tokens in
        // reading order.
        if (!pending.empty())
        {
            SFlexToken plain;
            plain.text.swap(pending);
            tokens.push_back(std::move(plain));
        }
        tokens.push_back(std::move(token));
        at += taken;
    }
    // An empty string still yields one empty text token.
    if (!pending.empty() || length == 0)
    {
        SFlexToken plain;
        plain.text.swap(pending);
        tokens.push_back(std::move(plain));
    }
}

// Adds lines after those already held, so several calls build one block; Clear starts afresh. The
// closing FinishLine runs even without tokens, so null text adds one empty line of baseLineHeight.
void FlexibleUIString::AddText(UIWindow* window, const char* text, const UIFont& font, int32_t maxWidth,
                               int32_t baseLineHeight, bool wrap)
{
    std::vector<SFlexToken> tokens;
    Parse(text, tokens);
    SLayoutState state;
    state.window = window;
    state.font = font;
    state.maxWidth = maxWidth;
    state.wrap = wrap;
    state.line.height = baseLineHeight;
    for (const SFlexToken& token : tokens)
    {
        switch (token.kind)
        {
        case FLEX_TEXT: PlaceText(state, token.text); break;
        case FLEX_COLOR:
            state.font.m_color[0] = static_cast<uint8_t>(token.value & 0xFF);
            state.font.m_color[1] = static_cast<uint8_t>((token.value >> 8) & 0xFF);
            state.font.m_color[2] = static_cast<uint8_t>((token.value >> 16) & 0xFF);
            break;
        case FLEX_COLOR_TABLE: FlexTableColor(token.value, state.font); break;
        // The size comes from the text, so it is held to the allowed range; a tag without a number
        // gives 0 and thus the smallest font.
        case FLEX_SIZE: state.font.m_height = std::clamp(token.value, kFlexMinFontHeight, kFlexMaxFontHeight); break;
        case FLEX_FONT: state.font.m_faceName = GetFontFamily(token.value); break;
        case FLEX_NEWLINE: BreakLine(state); break;
        case FLEX_IMAGE: PlaceImage(state, token); break;
        case FLEX_ITEM:
        case FLEX_CHAR:
        case FLEX_SKILL:
        case FLEX_BLANK: PlaceLink(state, token); break;
        default: break;
        }
    }
    FinishLine(state);
}

// Widths add up while the height is that of the tallest piece. Moving x on is left to the caller.
void FlexibleUIString::AddPiece(SLayoutState& state, SFlexPiece piece, int32_t height)
{
    state.line.width += piece.width;
    state.line.height = std::max(state.line.height, height);
    state.line.pieces.push_back(std::move(piece));
}

// The line is copied, not moved, because BreakLine goes on using its height afterwards.
void FlexibleUIString::FinishLine(SLayoutState& state)
{
    m_lines.push_back(state.line);
    m_widest = std::max(m_widest, state.line.width);
    m_totalHeight += state.line.height;
}

void FlexibleUIString::BreakLine(SLayoutState& state)
{
    FinishLine(state);
    state.x = 0;
    state.y += state.line.height;
    // The height is not reset: after a line that grew to 20, the next one starts at 20 rather than
    // at the base height.
    state.line.pieces.clear();
    state.line.width = 0;
}

// Without wrapping the text becomes one piece. With it, each round either places all that is left
// and returns, or cuts one line off the front and breaks.
void FlexibleUIString::PlaceText(SLayoutState& state, std::string text)
{
    // The text left to place is text[from..]; lines are cut off its front without moving it.
    size_t from = 0;
    // The characters the last line cut from this text took: the next line of a text like it
    // takes about as many, and its search starts there.
    size_t guess = 1;
    for (;;)
    {
        const char* rest = text.data() + from;
        const size_t left = text.size() - from;
        if (!state.wrap || left == 0)
        {
            const TextSize whole = Measure(rest, static_cast<int>(left), state.font);
            AddPiece(state, SFlexPiece{text.substr(from), state.font, -1, whole.cx}, whole.cy);
            state.x += whole.cx;
            return;
        }
        // Can be zero or negative, since a link wider than maxWidth may already stand on this
        // line.
        const int32_t room = state.maxWidth - state.line.width;
        // The first character whose prefix is at least room wide. Prefix widths only grow with
        // the prefix: from the guess, prefixes of 1, 2, 4, ... characters more (or fewer) are
        // measured until one side of room is found, then the search halves the characters
        // between. A line costs what its own characters cost, never what the rest of the text
        // does.
        std::vector<size_t> ends; // byte count of the prefix of i + 1 characters
        // Extends the list up to the asked count, or to the end of the text, and returns the count
        // reached. Stepping by whole characters keeps a cut from splitting a double-byte one.
        auto walkTo = [&](size_t count) {
            size_t at = ends.empty() ? 0 : ends.back();
            while (ends.size() < count && at < left)
            {
                at += FlexIsDoubleByte(rest + at, left - at) ? 2 : 1;
                ends.push_back(at);
            }
            return std::min(count, ends.size());
        };
        auto widthOf = [&](size_t characters) {
            return Measure(rest, static_cast<int>(ends[characters - 1]), state.font);
        };
        size_t low = 0;  // prefixes of low characters are narrower than room
        size_t high = 0; // the prefix of high characters reaches room (0: none found)
        TextSize lowSize{0, 0};
        TextSize highSize{0, 0};
        // At least 1, as guess is at least 1 and some text is left; widthOf relies on that.
        const size_t first = walkTo(guess);
        const TextSize firstSize = widthOf(first);
        if (firstSize.cx >= room)
        {
            high = first;
            highSize = firstSize;
            // From a guess of 10 this measures 9, 7 and 3 characters, then settles on 0, which
            // needs no measuring.
            for (size_t step = 1; high > 1; step *= 2)
            {
                const size_t probe = high > step ? high - step : 0;
                const TextSize size = probe > 0 ? widthOf(probe) : TextSize{0, 0};
                if (probe == 0 || size.cx < room)
                {
                    low = probe;
                    lowSize = size;
                    break;
                }
                high = probe;
                highSize = size;
            }
        }
        else
        {
            low = first;
            lowSize = firstSize;
            // From a guess of 10 this measures 11, 13 and 17 characters. If the text ends first,
            // high stays 0 and all of it fits.
            for (size_t step = 1; ends.back() < left; step *= 2)
            {
                const size_t probe = walkTo(low + step);
                const TextSize size = widthOf(probe);
                if (size.cx >= room)
                {
                    high = probe;
                    highSize = size;
                    break;
                }
                low = probe;
                lowSize = size;
            }
        }
        // Narrows until low and high are neighbours. With characters 8 wide, room 50 and a guess
        // of 1, the steps above reach low 4 and high 8; 6 characters (48) then raise low and 7
        // (56) lower high, so the line takes 6.
        while (high > 0 && low + 1 < high)
        {
            const size_t middle = low + (high - low) / 2;
            const TextSize size = widthOf(middle);
            if (size.cx >= room)
            {
                high = middle;
                highSize = size;
            }
            else
            {
                low = middle;
                lowSize = size;
            }
        }
        // Whole text at most room wide: placed whole, as it measured. When the first prefix that
        // reaches room is exactly room wide, what follows may add nothing: the longer prefixes
        // are measured until one is wider or the text ends.
        bool whole = high == 0;
        TextSize wholeSize = lowSize;
        // With characters 10 wide and room 50, a text of five stays whole at exactly 50. A sixth
        // makes 60, so the text is cut, and the line then takes four, one fewer than reach room.
        for (size_t count = high, step = 1; !whole && highSize.cx == room; step *= 2)
        {
            if (ends[count - 1] == left)
            {
                whole = true;
                wholeSize = highSize;
                break;
            }
            count = walkTo(count + step);
            const TextSize size = widthOf(count);
            if (size.cx > room)
                break;
            highSize = size;
        }
        if (whole)
        {
            AddPiece(state, SFlexPiece{text.substr(from), state.font, -1, wholeSize.cx}, wholeSize.cy);
            state.x += wholeSize.cx;
            return;
        }
        // high characters reach room: the line takes the high - 1 before the last of them (low,
        // measured), or its first character alone when nothing fits an empty line.
        size_t taken = high - 1;
        // Guarantees progress: otherwise a character wider than an empty line would be retried
        // without end. On a line that already has pieces, taking nothing is fine, because the
        // break gives the next round an empty line.
        if (taken == 0 && state.line.pieces.empty())
            taken = 1;
        const size_t split = taken == 0 ? 0 : ends[taken - 1];
        // Measures again only for the forced first character, or for zero bytes, which cost
        // nothing.
        const TextSize headSize =
            taken > 0 && taken == low ? lowSize : Measure(rest, static_cast<int>(split), state.font);
        AddPiece(state, SFlexPiece{std::string(rest, split), state.font, -1, headSize.cx}, headSize.cy);
        BreakLine(state);
        from += split;
        guess = std::max<size_t>(taken, 1);
    }
}

// Breaks the line when the width does not fit. False tells the caller to drop its piece, because
// the line just ended had no width. With maxWidth 100, a piece 200 wide is dropped on an empty
// line, but after 30 of text it goes on a new line and sticks out.
bool FlexibleUIString::MakeRoom(SLayoutState& state, int32_t width)
{
    if (!state.wrap || state.line.width + width <= state.maxWidth)
        return true;
    const int32_t widthBefore = state.line.width;
    BreakLine(state);
    return widthBefore > 0;
}

void FlexibleUIString::PlaceLink(SLayoutState& state, const SFlexToken& token)
{
    // A copy, so an item's link colour does not spill over to the text after it.
    UIFont font = state.font;
    std::string text;
    SItemData item;
    item.usable = 0;
    MakeLinkText(token.kind, token.value, text, font);
    ReadLinkItemData(token, item);
    const TextSize size = Measure(text.data(), static_cast<int>(text.size()), font);
    if (!MakeRoom(state, size.cx))
        return;
    int32_t slot = -1;
    // Without a window, or past the limit, the link is still placed and drawn as text, with slot
    // -1 and no control behind it.
    if (state.window && state.linksMade < kFlexMaxLinksPerLayout)
    {
        auto* control = new UITagText;
        control->SetTag(item, text, font);
        control->Create(state.x, state.y, size.cx, size.cy, state.window);
        slot = TakeSlot(control);
        ++state.linksMade;
    }
    AddPiece(state, SFlexPiece{std::move(text), font, slot, size.cx}, size.cy);
    state.x += size.cx;
}

void FlexibleUIString::PlaceImage(SLayoutState& state, const SFlexToken& token)
{
    // Needs an id, a width and a height; with fewer arguments the tag shows nothing.
    if (token.arguments.size() < 3)
        return;
    const int32_t width = std::clamp(FlexDecimal(token.arguments[1]), 0, kFlexMaxImageSide);
    const int32_t height = std::clamp(FlexDecimal(token.arguments[2]), 0, kFlexMaxImageSide);
    // The id comes from another player's text: an unknown one shows nothing, with no report.
    const char* fileName = nullptr;
    if (CGameInfo::Exists())
        fileName = CGameInfo::Get()->FindTagImageFileName(FlexDecimal(token.arguments[0]));
    if (!MakeRoom(state, width))
        return;
    // Here a picture takes up no width, unlike a link in the same case, though MakeRoom may
    // already have broken the line.
    if (!state.window || state.linksMade >= kFlexMaxLinksPerLayout)
        return;
    auto* control = new UITagText;
    SItemData empty;
    empty.usable = 0;
    control->SetTag(empty, std::string(), state.font);
    // An unknown id gives an empty name, yet the picture keeps its space on the line.
    control->SetWallpaper(fileName ? fileName : "", 0, 0, false);
    control->Create(state.x, state.y, width, height, state.window);
    // A picture lets the mouse through to the text's owner (a link tag takes it).
    control->SetIgnoreHitTest(true);
    const int32_t slot = TakeSlot(control);
    ++state.linksMade;
    // The height passed is 0, so a picture does not make its line taller; a tall one reaches over
    // the lines below.
    AddPiece(state, SFlexPiece{std::string(), state.font, slot, width}, 0);
    state.x += width;
}

// Takes the first free slot, marked by handle 0, before growing the list. Slots keep their index
// while in use, because pieces refer to them by number.
int32_t FlexibleUIString::TakeSlot(const UITagText* control)
{
    for (size_t i = 0; i < m_linkHandles.size(); ++i)
        if (m_linkHandles[i] == 0)
        {
            m_linkHandles[i] = control->GetHandle();
            return static_cast<int32_t>(i);
        }
    m_linkHandles.push_back(control->GetHandle());
    return static_cast<int32_t>(m_linkHandles.size() - 1);
}

UITagText* FlexibleUIString::GetLinkControl(int32_t slot) const
{
    if (slot < 0 || static_cast<size_t>(slot) >= m_linkHandles.size() || m_linkHandles[size_t(slot)] == 0)
        return nullptr;
    // The cast holds because TakeSlot stores handles of UITagText controls alone. Going through
    // the handle avoids keeping a pointer to a control that its parent window may drop.
    return static_cast<UITagText*>(UIWindow::FromHandle(m_linkHandles[size_t(slot)]));
}

void FlexibleUIString::DestroySlot(int32_t slot)
{
    UITagText* control = GetLinkControl(slot);
    if (control)
    {
        if (UIWindow* parent = control->GetParent())
            parent->RemoveChild(control);
    }
    // The slot is freed even when its control was not found. It is zeroed, not erased, so the
    // numbers held by other pieces stay right.
    if (slot >= 0 && static_cast<size_t>(slot) < m_linkHandles.size())
        m_linkHandles[size_t(slot)] = 0;
}

// Drawing also positions the controls, so one whose line is not drawn stays where it last was.
// Pieces without a control have slot -1, for which GetLinkControl returns null.
void FlexibleUIString::DrawLine(UIWindow* window, const SFlexLine& line, int32_t x, int32_t y)
{
    for (const SFlexPiece& piece : line.pieces)
    {
        if (!piece.text.empty())
            window->DrawTextSegment(x, y, piece.text.c_str(), piece.font);
        if (UITagText* control = GetLinkControl(piece.linkSlot))
            control->Move(x, y);
        x += piece.width;
    }
}

// Alignment 0 is left, 2 is right and other values centre the line, ignoring offset. In a window
// 200 wide, a line of 80 with offset 10 starts at 10, 110 or 60.
void FlexibleUIString::Draw(UIWindow* window, int32_t offset, int32_t top, int32_t alignment)
{
    UIWindow* pWindow = window;
    KASSERT(pWindow);
    if (!pWindow)
        return;
    int32_t y = top;
    for (const SFlexLine& line : m_lines)
    {
        int32_t x;
        if (alignment == 0)
            x = offset;
        else if (alignment == 2)
            x = pWindow->GetWidth() - line.width - offset;
        else
            x = (pWindow->GetWidth() - line.width) / 2;
        DrawLine(pWindow, line, x, y);
        y += line.height;
    }
}

// Draws up to lineCount lines, the first of them at top, with no alignment. A range running past
// the last line is cut short, and a negative first line draws nothing.
void FlexibleUIString::DrawLines(UIWindow* window, int32_t left, int32_t top, int32_t firstLine, int32_t lineCount)
{
    UIWindow* pWindow = window;
    KASSERT(pWindow);
    if (!pWindow || firstLine < 0)
        return;
    int32_t y = top;
    for (size_t i = static_cast<size_t>(firstLine); i < m_lines.size() && lineCount > 0; ++i, --lineCount)
    {
        DrawLine(pWindow, m_lines[i], left, y);
        y += m_lines[i].height;
    }
}

void FlexibleUIString::Clear()
{
    m_widest = 0;
    m_totalHeight = 0;
    m_lines.clear();
    for (size_t i = 0; i < m_linkHandles.size(); ++i)
        DestroySlot(static_cast<int32_t>(i));
    // Comes after the loop, since DestroySlot looks each handle up in this list.
    m_linkHandles.clear();
}

// Drops the oldest line and its controls. The total height shrinks, but m_widest keeps its value,
// so it may exceed the widest line left.
void FlexibleUIString::RemoveFirstLine()
{
    if (m_lines.empty())
        return;
    m_totalHeight -= m_lines.front().height;
    for (const SFlexPiece& piece : m_lines.front().pieces)
        if (piece.linkSlot >= 0)
            DestroySlot(piece.linkSlot);
    m_lines.erase(m_lines.begin());
}

// Gives text to items alone; for other kinds both text and font stay as they came, so PlaceLink
// places an empty piece.
void FlexibleUIString::MakeLinkText(int32_t kind, int32_t value, std::string& text, UIFont& font)
{
    if (kind != FLEX_ITEM)
        return;
    FlexTableColor(12, font);
    const SItemInfo* info = CGameInfo::Exists() ? CGameInfo::Get()->FindItemInfo(value) : nullptr;
    // An item this client does not know shows its id.
    text = "[" + (info ? info->name : std::to_string(value)) + "]";
}

void FlexibleUIString::ReadLinkItemData(const SFlexToken& token, SItemData& item)
{
    if (token.kind != FLEX_ITEM)
        return;
    item.itemType = 102;
    item.linkKind = token.kind;
    item.typeId = token.value;
    SItemOption* options = item.optionBlock.options;
    int32_t filled = 0;
    // A tag with just an id describes the plain item, so its options come from the item's own
    // inherit list.
    if (token.arguments.size() == 1)
    {
        const SItemInfo* info = CGameInfo::Exists() ? CGameInfo::Get()->FindItemInfo(token.value) : nullptr;
        if (!info)
            return;
        for (const SItemInheritInfo& inherit : info->inheritList)
        {
            if (filled >= kFlexMaxItemOptions)
                break;
            options[filled++] = SItemOption{inherit.typeID, inherit.val, 0};
        }
        return;
    }
    const std::vector<std::string>& args = token.arguments;
    // Reads groups after the id: "eg" takes one value and "st" three. From "5:eg:3:st:7:1:20" come
    // extraValue 3 and an option with id 7, value 20 and third field 1; the tag puts the third
    // field before the value. Unknown words and incomplete groups are stepped over one argument at
    // a time.
    size_t i = 1;
    while (i < args.size())
    {
        if (args[i] == "eg" && i + 1 < args.size())
        {
            const int32_t grade = FlexDecimal(args[i + 1]);
            if (grade >= 0)
                item.extraValue = grade;
            i += 2;
        }
        else if (args[i] == "st" && i + 3 < args.size())
        {
            // Options past the limit are skipped, but their arguments are still consumed so that
            // the next group is read from its start.
            if (filled < kFlexMaxItemOptions)
                options[filled++] =
                    SItemOption{FlexDecimal(args[i + 1]), FlexDecimal(args[i + 3]), FlexDecimal(args[i + 2]) & 0xFF};
            i += 4;
        }
        else
            ++i;
    }
}

// Appends the tag that ReadLinkItemData reads back, such as "{{item:5:eg:3:st:7:1:20}}". It also
// changes the item: a linkKind of 0 is filled in from the item type and stays set.
void FlexibleUIString::AppendLinkTag(SItemData& item, std::string& text)
{
    if (item.linkKind == 0)
    {
        switch (item.itemType)
        {
        case 97:
        case 98:
        case 99:
        case 101:
        case 102:
        case 103: item.linkKind = 1; break;
        case 100: item.linkKind = 3; break;
        default: break;
        }
    }
    text += "{{";
    if (item.linkKind == 1)
        text += "item:";
    else if (item.linkKind == 3)
        text += "skill:";
    else if (item.linkKind == 2)
        text += "char:";
    text += std::to_string(item.typeId);
    if (item.extraValue > 0)
        text += ":eg:" + std::to_string(item.extraValue);
    // An id of 0 marks an unused entry. An item with neither grade nor options is written with its
    // id alone, and reading that back fills in the inherit list.
    for (const SItemOption& option : item.optionBlock.options)
    {
        if (option.optionId == 0)
            continue;
        text += ":st:" + std::to_string(option.optionId) + ":" + std::to_string(option.third & 0xFF) + ":" +
                std::to_string(option.value);
    }
    text += "}}";
}

// The pointer belongs to the table entry, so it is good only until LoadStringTableInfo clears the
// table. Unknown ids get the fixed fallback name.
const char* FlexibleUIString::GetFontFamily(int32_t fontId)
{
    const auto& table = StringTableInfo::Table();
    auto found = table.find(fontId);
    return found != table.end() ? found->second.c_str() : "Morvath2002L";
}

std::map<int32_t, std::string>& StringTableInfo::Table()
{
    // Created on first use, so it is ready whichever code asks first.
    static std::map<int32_t, std::string> table;
    return table;
}

void LoadStringTableInfo()
{
    auto& table = StringTableInfo::Table();
    // Cleared before loading, so if the load fails the table stays empty and font ids resolve to
    // the fallback.
    table.clear();
    TiXmlDocument document;
    if (!CZipManager::Exists() || !LoadTableDocument(document, "xmls\\StringTableInfo.xml"))
        return;
    for (TiXmlElement* e = document.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        const bool isTable = std::strcmp(e->Value(), "table") == 0;
        KASSERT(isTable);
        int32_t index = 0;
        ReadXmlInt(e, "index", index);
        const char* name = ReadXmlText(e, "name");
        // emplace keeps the entry already there, so the first of two equal indexes wins.
        if (name)
            table.emplace(index, name);
    }
}

// Makes text show as typed by putting a blank code after each markup character. "a/n" becomes
// "a//@n": the first slash is followed by another slash and stays plain, "/@" is a blank, and "n"
// is no longer part of a newline code. Likewise "{{" is split and opens no tag. Null gives an
// empty string.
std::string EscapeFlexText(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (const char* p = text; *p; ++p)
    {
        out += *p;
        if (*p == '/' || *p == '^' || *p == '{')
            out += "/@";
    }
    return out;
}
