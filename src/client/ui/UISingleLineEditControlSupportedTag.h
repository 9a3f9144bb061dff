#pragma once
// The chat input: a one-line edit whose text may hold item links. A link sits in the text as
// its display text (the item's name in brackets), drawn in the link's font and covered by a
// UITagText child so that the pointer shows the item's tooltip over it. The hidden edit window
// keeps each link's character range, so the caret, deleting and the mouse treat a link as one
// unit. Reading the text back gives the tagged form (link tags in place of display texts),
// which is what is sent and what the history keeps.
//
// A link's character range (in the hidden window's UTF-16 units) is the only record of where
// it stands; its byte offsets in the code page 949 text are derived from that range by one
// counter and clamped to the text, and the same range is handed back to the hidden window when
// the input regains the focus, so nothing drifts however often the focus moves.
#include "client/ui/core/UISingleLineEditControl.h"

#include <string>
#include <vector>

class UITagText;
struct SItemData;

class UISingleLineEditControlSupportedTag : public UISingleLineEditControl
{
public:
    // One link. A removed link leaves an entry with no control, so the indices of the later
    // links (the values the hidden window keeps with their ranges) stay valid.
    struct STagEntry
    {
        int byteStart = 0; // derived from the character range
        int byteEnd = 0;
        bool alive = false;
        UITagText* tag = nullptr;
        int charStart = 0; // first character of the link's text
        int charEnd = 0;   // one past its last character
    };

    int SendUIMessage(UIWindow* sender, int messageId, intptr_t a, intptr_t b) override;
    void Draw() override;
    int Create(int x, int y, int width, int height, UIWindow* parent) override;
    using UIControl::Create;
    void SyncText() override;
    void OnTextMouseUp(int x, int y) override;
    void OnEnter() override;
    void SetText(const char* text) override;
    bool AcquireFocus() override;

    // Puts a link at the caret (taking the focus first). False, with nothing changed, when
    // the link is empty or its text does not fit the input's limit.
    bool InsertTag(const SItemData& item, const std::string& text, const UIFont& font);
    // The text with link tags in place of the links' display texts.
    void GetTaggedText(std::string& out);

    const std::vector<STagEntry>& GetTags() const { return m_tags; }
    const std::u16string& GetWideText() const { return m_wideText; }

private:
    bool AddTag(UITagText* tag);
    void RemoveAllTags();
    // Ranges from the hidden window (while this input has the focus), dead links dropped,
    // byte offsets derived.
    void Synchronise();
    void DeriveByteOffsets();
    // The live entries in the order their text stands, overlapping ones left out.
    std::vector<const STagEntry*> EntriesInTextOrder() const;
    void DrawTaggedText();
    int SnapToLink(int position, bool towardsLeft) const;
    int CharLimit() const;

    std::vector<STagEntry> m_tags;
    std::u16string m_wideText;
};
