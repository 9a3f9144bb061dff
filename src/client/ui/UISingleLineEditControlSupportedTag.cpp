/*
 * Keeps links inside a one-line text, each as a UITagText child with a character range. The text
 * exists twice, as UTF-16 in m_wideText and as code page 949 bytes in m_text. While the input has
 * the focus, Synchronise copies the hidden window's ranges into m_tags, and AcquireFocus and
 * SetText hand them the other way. Drawing and GetTaggedText work on the byte offsets, so both
 * call Synchronise first. An index into m_tags is what ties an entry to its range in the hidden
 * window.
 */
#include "client/ui/UISingleLineEditControlSupportedTag.h"

#include "client/game/ItemData.h"
#include "client/ui/UITagText.h"
#include "client/ui/core/FlexibleUIString.h"
#include "client/ui/core/UIHiddenEdit.h"
#include "platform/os/CodePage.h"

#include <algorithm>

namespace
{
constexpr int kTaggedEditHistoryUp = 15;
constexpr int kTaggedEditHistoryDown = 17;
constexpr int kTaggedEditEnterToParent = 27;

bool TaggedEditIsLink(int kind)
{
    return kind == FLEX_ITEM || kind == FLEX_CHAR || kind == FLEX_SKILL;
}
} // namespace

int UISingleLineEditControlSupportedTag::Create(int x, int y, int width, int height, UIWindow* parent)
{
    return CreateNamed<UISingleLineEditControl>("UISingleLineEditControlSupportedTag", x, y, width, height, parent);
}

int UISingleLineEditControlSupportedTag::CharLimit() const
{
    // A negative m_maxText becomes 0 here; callers cast the result to size_t, where a negative
    // number would turn into a huge limit.
    return std::clamp(m_maxText, 0, UIHiddenEdit::kTextLimit);
}

// ---- Links ----

bool UISingleLineEditControlSupportedTag::InsertTag(const SItemData& item, const std::string& text, const UIFont& font)
{
    // The result is ignored because AcquireFocus also returns false when the focus is already
    // here; HoldsFocus below gives the real answer.
    AcquireFocus();
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!hidden || !HoldsFocus())
        return false;
    const std::u16string wide = OsCp949ToUtf16(text);
    if (wide.empty() || hidden->GetText().size() + wide.size() > static_cast<size_t>(CharLimit()))
        return false;
    auto* tag = new UITagText;
    tag->SetTag(item, text, font);
    const TextSize size = GetTextExtent(text.c_str(), static_cast<int>(text.size()), font);
    tag->Create(0, 0, size.cx, size.cy, this);
    // The value passed is the index the new entry gets from push_back below, so nothing may be
    // added to m_tags in between.
    hidden->InsertTag(wide, static_cast<int>(m_tags.size()), -1);
    STagEntry entry;
    entry.tag = tag;
    // The entry goes in without a range and must be listed before SyncText, whose Synchronise
    // finds it by index and fills in the range.
    m_tags.push_back(entry);
    SyncText();
    SyncSelection();
    return true;
}

// Appends a link to the end of m_wideText and takes ownership of the control: a refused one is
// deleted here, so the caller must not touch it after the call.
bool UISingleLineEditControlSupportedTag::AddTag(UITagText* tag)
{
    const std::u16string wide = OsCp949ToUtf16(tag->GetText());
    if (wide.empty() || m_wideText.size() + wide.size() > static_cast<size_t>(CharLimit()))
    {
        delete tag;
        return false;
    }
    const TextSize size =
        GetTextExtent(tag->GetText().c_str(), static_cast<int>(tag->GetText().size()), tag->GetFont());
    tag->Create(0, 0, size.cx, size.cy, this);
    STagEntry entry;
    entry.tag = tag;
    entry.alive = true;
    // With 5 characters already present, a link of 7 gets the range 5 to 12, the end not included.
    entry.charStart = static_cast<int>(m_wideText.size());
    entry.charEnd = entry.charStart + static_cast<int>(wide.size());
    m_wideText += wide;
    m_tags.push_back(entry);
    return true;
}

void UISingleLineEditControlSupportedTag::RemoveAllTags()
{
    // The children go first, since the entries hold the pointers needed to remove them.
    for (STagEntry& entry : m_tags)
        if (entry.tag)
            RemoveChild(entry.tag);
    m_tags.clear();
    m_wideText.clear();
}

// The text is built here, in the units the hidden window counts, and handed to it whole with
// the links' ranges: typing it in one character at a time would run it through the input
// rules of whichever attributes the window holds at the moment.
void UISingleLineEditControlSupportedTag::SetText(const char* text)
{
    std::vector<SFlexToken> tokens;
    FlexibleUIString::Parse(text ? text : "", tokens);
    RemoveAllTags();
    const size_t limit = static_cast<size_t>(CharLimit());
    for (const SFlexToken& token : tokens)
    {
        if (token.kind == FLEX_TEXT)
        {
            const std::u16string wide = OsCp949ToUtf16(token.text);
            // Plain text is cut to the room left, while a link that does not fit is dropped whole
            // by AddTag. With a limit of 10 and 8 characters present, 2 more are taken; the inner
            // min keeps the subtraction from wrapping below zero.
            m_wideText += wide.substr(0, limit - std::min(limit, m_wideText.size()));
        }
        else if (TaggedEditIsLink(token.kind))
        {
            UIFont font = m_font;
            std::string linkText;
            SItemData item;
            item.usable = 0;
            FlexibleUIString::MakeLinkText(token.kind, token.value, linkText, font);
            FlexibleUIString::ReadLinkItemData(token, item);
            auto* tag = new UITagText;
            tag->SetTag(item, linkText, font);
            AddTag(tag);
        }
    }
    // The ranges were measured on exactly this UTF-16 text, so a copy is kept and put back after
    // the base call, which gets the text in code page 949.
    const std::u16string built = m_wideText;
    UISingleLineEditControl::SetText(OsUtf16ToCp949(built).c_str());
    m_wideText = built;
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    // The ranges follow the text, as they refer to positions in it. The hidden window counts a
    // range's first character from 1 and includes its last, so 5 to 12 here is passed as 6 to 12.
    if (hidden && HoldsFocus())
        for (size_t i = 0; i < m_tags.size(); ++i)
            hidden->AddTag(m_tags[i].charStart + 1, m_tags[i].charEnd, static_cast<int>(i));
    DeriveByteOffsets();
}

// False means that the input already had the focus and nothing was handed over.
bool UISingleLineEditControlSupportedTag::AcquireFocus()
{
    if (HoldsFocus())
        return false;
    // The base hands the text over, and the hidden window forgets every range it kept.
    UISingleLineEditControl::AcquireFocus();
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!hidden)
        return true;
    m_wideText = hidden->GetText();
    for (size_t i = 0; i < m_tags.size(); ++i)
    {
        const STagEntry& entry = m_tags[i];
        // A range reaching past the text the window really holds is not handed over, and
        // Synchronise then finds no range for that link and removes it.
        if (entry.tag && entry.alive && entry.charEnd <= static_cast<int>(m_wideText.size()))
            hidden->AddTag(entry.charStart + 1, entry.charEnd, static_cast<int>(i));
    }
    Synchronise();
    return true;
}

void UISingleLineEditControlSupportedTag::SyncText()
{
    UISingleLineEditControl::SyncText();
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!hidden || !HoldsFocus())
        return;
    // The base refuses text past the limit and keeps its own: the ranges are then taken
    // over only once the two agree again.
    const std::u16string& typed = hidden->GetMirror();
    if (OsUtf16ToCp949(typed) == HiddenText())
        m_wideText = typed;
    Synchronise();
}

// Marks every entry dead, revives those whose range the hidden window still reports, then removes
// the rest. Without the focus, or while the window's text differs from m_wideText, the ranges stay
// as they are and only the byte offsets are derived again.
void UISingleLineEditControlSupportedTag::Synchronise()
{
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (hidden && HoldsFocus() && hidden->GetMirror() == m_wideText)
    {
        for (STagEntry& entry : m_tags)
            entry.alive = false;
        const int length = static_cast<int>(m_wideText.size());
        for (const UIHiddenEdit::STag& range : hidden->GetTags())
        {
            if (range.value < 0 || range.value >= static_cast<int>(m_tags.size()))
                continue;
            STagEntry& entry = m_tags[static_cast<size_t>(range.value)];
            // Back from counting from 1: a reported 6 to 12 becomes 5 to 12 with the end not
            // included.
            const int start = range.start - 1;
            if (!entry.tag || start < 0 || start >= range.end || range.end > length)
                continue;
            entry.charStart = start;
            entry.charEnd = range.end;
            entry.alive = true;
        }
        // A link the user deleted has no range any more.
        for (STagEntry& entry : m_tags)
            if (!entry.alive && entry.tag)
            {
                RemoveChild(entry.tag);
                // The slot is blanked rather than erased, so later indices keep their meaning; the
                // null tag makes the other loops pass over it.
                entry = STagEntry{};
            }
    }
    DeriveByteOffsets();
}

// The one place character positions become byte offsets.
void UISingleLineEditControlSupportedTag::DeriveByteOffsets()
{
    const int size = static_cast<int>(m_text.size());
    for (STagEntry& entry : m_tags)
    {
        if (!entry.tag)
            continue;
        // A Hangul syllable is one UTF-16 unit but two bytes in code page 949: after two syllables
        // and one Latin letter, character 3 is byte 5. The clamps keep both offsets inside m_text
        // and the end at or after the start, which the substring work relies on.
        entry.byteStart =
            std::clamp(UIHiddenEdit::PrefixBytes(m_wideText, static_cast<size_t>(entry.charStart)), 0, size);
        entry.byteEnd = std::clamp(UIHiddenEdit::PrefixBytes(m_wideText, static_cast<size_t>(entry.charEnd)),
                                   entry.byteStart, size);
    }
}

// The pointers lead into m_tags and hold only until that vector changes.
std::vector<const UISingleLineEditControlSupportedTag::STagEntry*>
UISingleLineEditControlSupportedTag::EntriesInTextOrder() const
{
    std::vector<const STagEntry*> order;
    for (const STagEntry& entry : m_tags)
        if (entry.tag)
            order.push_back(&entry);
    // A link put in before an older one comes later in the list but earlier in the text.
    std::stable_sort(order.begin(), order.end(),
                     [](const STagEntry* a, const STagEntry* b) { return a->byteStart < b->byteStart; });
    std::vector<const STagEntry*> kept;
    int end = 0;
    // Of overlapping ranges the earlier one wins: from 0-8, 5-12 and 12-20 the first and third are
    // kept.
    for (const STagEntry* entry : order)
        if (entry->byteStart >= end)
        {
            kept.push_back(entry);
            end = entry->byteEnd;
        }
    return kept;
}

// Appends to out without clearing it. For "hi [Sword] x" with the link at bytes 3 to 10, it copies
// "hi ", lets the control write its tag, and goes on from byte 10 with " x".
void UISingleLineEditControlSupportedTag::GetTaggedText(std::string& out)
{
    Synchronise();
    size_t at = 0;
    for (const STagEntry* entry : EntriesInTextOrder())
    {
        const auto start = static_cast<size_t>(entry->byteStart);
        // The length cannot go negative, because the entries come sorted and without overlaps.
        out.append(m_text, at, start - at);
        if (entry->byteStart < entry->byteEnd)
            entry->tag->AppendLinkTag(out);
        at = std::max(start, static_cast<size_t>(entry->byteEnd));
    }
    out.append(m_text, at, std::string::npos);
}

// ---- Drawing ----

void UISingleLineEditControlSupportedTag::Draw()
{
    DrawField(m_backImage, m_backColor, [this] { DrawTaggedText(); });
}

void UISingleLineEditControlSupportedTag::DrawTaggedText()
{
    Synchronise();
    int x = m_textOffsetX + m_scroll;
    const int y = m_textOffsetY;
    size_t at = 0;
    // Draws one stretch of bytes, moves x past it and returns the left edge it started from, which
    // is where a link's control belongs.
    auto drawPiece = [&](size_t from, size_t to, const UIFont& font) {
        const std::string piece = m_text.substr(from, to - from);
        DrawText(x, y, piece.c_str(), font);
        const int left = x;
        x += GetTextExtent(piece.c_str(), static_cast<int>(piece.size()), font).cx;
        return left;
    };
    for (const STagEntry* entry : EntriesInTextOrder())
    {
        const auto start = static_cast<size_t>(entry->byteStart);
        const auto end = static_cast<size_t>(entry->byteEnd);
        if (start > at)
            drawPiece(at, start, m_font);
        // The control is moved at every paint, so it stays over its text when the field scrolls or
        // the text before it changes.
        if (start < end)
            entry->tag->Move(drawPiece(start, end, entry->tag->GetFont()), y);
        at = std::max(at, end);
    }
    if (at < m_text.size())
        drawPiece(at, m_text.size(), m_font);
}

// ---- Input ----

int UISingleLineEditControlSupportedTag::SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b)
{
    // The two history messages are handled here so that a recalled line goes through this class's
    // SetText, which builds its links again.
    if (messageId != kTaggedEditHistoryUp && messageId != kTaggedEditHistoryDown)
        return UISingleLineEditControl::SendUIMessage(sender, messageId, a, b);
    if (!m_bHistory || m_history.empty())
        return 0;
    const int count = static_cast<int>(m_history.size());
    if (messageId == kTaggedEditHistoryUp)
    {
        // With three lines, Up takes the index from -1 through 0, 1 and 2 to 3, where the text
        // stays as it is. Down steps back, and below 0 it empties the input and rests at -1.
        m_historyIndex = std::clamp(m_historyIndex + 1, 0, count);
        if (m_historyIndex < count)
            SetText(m_history[static_cast<size_t>(m_historyIndex)].c_str());
        return 0;
    }
    m_historyIndex = std::min(m_historyIndex - 1, count - 1);
    if (m_historyIndex < 0)
    {
        m_historyIndex = -1;
        SetText("");
    }
    else
        SetText(m_history[static_cast<size_t>(m_historyIndex)].c_str());
    return 0;
}

void UISingleLineEditControlSupportedTag::OnEnter()
{
    std::string tagged;
    GetTaggedText(tagged);
    // The line is stored before the parent is told, as the parent may replace the text while
    // handling the message.
    AddHistoryLine(tagged);
    if (UIWindow* parent = GetParent())
        parent->SendUIMessage(this, kTaggedEditEnterToParent, 0, 0);
    RunHandler("OnEvent");
}

// Only a position strictly inside a link moves: for a link from 5 to 12, position 8 becomes 5 or
// 12, while 5 and 12 stay.
int UISingleLineEditControlSupportedTag::SnapToLink(int position, bool towardsLeft) const
{
    for (const STagEntry& entry : m_tags)
        if (entry.tag && entry.charStart < position && position < entry.charEnd)
            return towardsLeft ? entry.charStart : entry.charEnd;
    return position;
}

void UISingleLineEditControlSupportedTag::OnTextMouseUp(int x, int y)
{
    // Read before the base call, since handling the release may give up the capture.
    const bool dragging = HasCapture();
    UISingleLineEditControl::OnTextMouseUp(x, y);
    UIHiddenEdit* hidden = UIHiddenEdit::Get();
    if (!dragging || !hidden)
        return;
    const int released = CharIndexAtX(x);
    // The end snaps back towards the anchor, so a link covered only in part stays out of the
    // selection. With a link from 5 to 12 and a release at 8, an anchor at 2 selects 2 to 5 and an
    // anchor at 15 selects 12 to 15.
    const int end = SnapToLink(released, released >= m_mouseAnchor);
    hidden->SetSelection(m_mouseAnchor, end);
    SyncSelection();
}
