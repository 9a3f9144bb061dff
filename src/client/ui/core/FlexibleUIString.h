#pragma once
// Tagged rich text: a code page 949 text with inline codes ("/n" a line break, "/#RRGGBB" a
// colour, "/@" a blank; "^" may stand for "/") and tags in double braces ("{{color:RRGGBB}}",
// "{{font:N}}", "{{size:N}}", "{{item:...}}", "{{char:...}}", "{{skill:...}}",
// "{{image:ID:W:H}}", "{{ctable:N}}"), parsed into tokens and laid out into lines of pieces.
// Item, character and skill links and inline images become link controls (UITagText), children
// of the window the text is laid out into, moved to their pieces whenever the text is drawn.
// Texts come from other players: sizes are bounded, unknown ids are checked before lookups
// that would report, and one layout makes at most a handful of link controls.
#include "client/ui/core/SUtil.h"
#include "client/ui/core/UIDeviceManager.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UIWindow;
class UITagText;
struct SItemData;

enum EFlexTokenKind : int32_t
{
    FLEX_NONE = -1,
    FLEX_TEXT = 0,
    FLEX_ITEM = 1,
    FLEX_CHAR = 2,
    FLEX_SKILL = 3,
    FLEX_COLOR = 4,
    FLEX_FONT = 5,
    FLEX_SIZE = 6,
    FLEX_BLANK = 7,
    FLEX_NEWLINE = 8,
    FLEX_IMAGE = 9,
    FLEX_COLOR_TABLE = 10,
};

// One parsed run. A colour is packed red in bits 0-7, green 8-15, blue 16-23.
struct SFlexToken
{
    int32_t kind = FLEX_TEXT;
    int32_t value = 0;
    std::string text;
    std::vector<std::string> arguments;
};

// One laid-out segment: its text, font, link slot (-1 for none) and width.
struct SFlexPiece
{
    std::string text;
    UIFont font;
    int32_t linkSlot = -1;
    int32_t width = 0;
};

struct SFlexLine
{
    std::vector<SFlexPiece> pieces;
    int32_t height = 0;
    int32_t width = 0;
};

// Font heights a text may ask for, image sides it may give, and the link controls one layout
// call makes at most (further links show their text without a control, images nothing).
constexpr int32_t kFlexMinFontHeight = 8;
constexpr int32_t kFlexMaxFontHeight = 48;
constexpr int32_t kFlexMaxImageSide = 256;
constexpr int32_t kFlexMaxLinksPerLayout = 16;
constexpr int32_t kFlexMaxItemOptions = 25;

class FlexibleUIString
{
public:
    // How texts are measured: the interface device's text extents unless a tool or test sets
    // another (null restores the device's).
    typedef TextSize (*Measurer)(const char* text, int numBytes, const UIFont& font);
    static void SetMeasurer(Measurer measurer);
    static TextSize Measure(const char* text, int numBytes, const UIFont& font);

    FlexibleUIString() = default;
    ~FlexibleUIString();
    FlexibleUIString(const FlexibleUIString&) = delete;
    FlexibleUIString& operator=(const FlexibleUIString&) = delete;

    static void Parse(const char* text, std::vector<SFlexToken>& tokens);
    // Lays the text out after the lines already held: cut into lines at the width when
    // wrapping, otherwise only at line breaks.
    void AddText(UIWindow* window, const char* text, const UIFont& font, int32_t maxWidth, int32_t baseLineHeight,
                 bool wrap);
    void AddTextNoWrap(UIWindow* window, const char* text, const UIFont& font, int32_t baseLineHeight)
    {
        AddText(window, text, font, 0, baseLineHeight, false);
    }
    // Alignment 0 left (at offset), 2 right (offset from the right edge), else centred.
    void Draw(UIWindow* window, int32_t offset, int32_t top, int32_t alignment);
    void DrawLines(UIWindow* window, int32_t left, int32_t top, int32_t firstLine, int32_t lineCount);
    void Clear();
    void RemoveFirstLine();

    size_t GetLineCount() const { return m_lines.size(); }
    const std::vector<SFlexLine>& GetLines() const { return m_lines; }
    int32_t GetWidest() const { return m_widest; }
    int32_t GetTotalHeight() const { return m_totalHeight; }
    size_t GetSlotCount() const { return m_linkHandles.size(); }
    // The link control of a slot; null for an empty slot, one out of range, or a control its
    // window already deleted.
    UITagText* GetLinkControl(int32_t slot) const;

    static void MakeLinkText(int32_t kind, int32_t value, std::string& text, UIFont& font);
    static void ReadLinkItemData(const SFlexToken& token, SItemData& item);
    static void AppendLinkTag(SItemData& item, std::string& text);
    static const char* GetFontFamily(int32_t fontId);

private:
    struct SLayoutState;
    void PlaceText(SLayoutState& state, std::string text);
    void PlaceLink(SLayoutState& state, const SFlexToken& token);
    void PlaceImage(SLayoutState& state, const SFlexToken& token);
    // False (after breaking the line) when a piece of the width does not fit even an empty line.
    bool MakeRoom(SLayoutState& state, int32_t width);
    void AddPiece(SLayoutState& state, SFlexPiece piece, int32_t height);
    void FinishLine(SLayoutState& state);
    void BreakLine(SLayoutState& state);
    int32_t TakeSlot(const UITagText* control);
    void DestroySlot(int32_t slot);
    void DrawLine(UIWindow* window, const SFlexLine& line, int32_t x, int32_t y);

    std::vector<SFlexLine> m_lines;
    // Slots hold the controls' window handles (0 for empty), so a control whose window went
    // first is never touched.
    std::vector<uint64_t> m_linkHandles;
    int32_t m_widest = 0;
    int32_t m_totalHeight = 0;
};

// The font table: font id to family name, read once at start-up.
class StringTableInfo
{
public:
    static std::map<int32_t, std::string>& Table();
};

// Reads "xmls\StringTableInfo.xml" into the font table ("table" elements with "index" and
// "name"; the first name of an index stays). A missing file leaves the table empty.
void LoadStringTableInfo();

// A text (a player's name) spliced into rich text that shows as typed: every "/", "^" and "{"
// is followed by the blank code "/@", so it starts no code or tag.
std::string EscapeFlexText(const char* text);
