/*
 * Keeps a list of active buffs and shows the newest of them in a fixed grid of icons and labels.
 * SetBuff finds the entry by key and goes to UpdateBuff or AddBuff; an entry gets a slot through
 * AssignSlot, loses it to a newer one, and can get one back when RemoveBuff frees it. Arrange then
 * moves the icons so that list order and grid order agree. Slots and entries refer to each other
 * by buffKey and slotNumber, and a slot's buffKey decides who holds it. LoadClassXml must have
 * built the slots before anything can be seen.
 */
#include "client/ui/core/UIBufIconSet.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIAlphaAniIcon.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UIStaticText.h"
#include "client/ui/core/UIWidgetLimits.h"
#include "client/ui/core/UIXmlLayout.h"
#include "client/util/Assert.h"
#include "client/util/XmlUtil.h"

#include <algorithm>
#include <cmath>
#include <tinyxml.h>

namespace
{
// Whole units of a time, held to a range where the conversion is defined (NaN counts 0).
long long BufTimeUnits(double seconds, double unit)
{
    const double units = seconds / unit;
    // Only NaN differs from itself. It has to be caught here, because std::clamp would hand it on
    // to the cast, where the result is undefined.
    if (!(units == units))
        return 0;
    // The cast cuts off the fraction: 119 seconds in units of 60 give 1.
    return static_cast<long long>(std::clamp(units, -1e15, 1e15));
}

std::string BufTimeWord(int32_t messageId)
{
    if (!CGameInfo::Exists())
        return std::string();
    std::string text;
    // The pointer that comes back may point into the local text; building the returned string
    // copies it while text still lives.
    return GetStringText(GetSystemTextStringId(messageId), text);
}
} // namespace

UIBufIconSet::~UIBufIconSet()
{
    // The list owns its entries. The icons and labels are child windows and are not deleted here.
    for (SBuffEntry* entry : m_listActiveBuff)
        delete entry;
    m_listActiveBuff.clear();
}

UI_DEFINE_LUA_OBJECT(UIBufIconSet)

bool UIBufIconSet::CheckHit(int x, int y)
{
    if (!UIWindow::CheckHit(x, y))
        return false;
    // Only the icons (on surfaces of their own) take the mouse; the rest lets it through.
    for (UIWindow* child : m_children)
        if (UIWindow* hit = child->HitTest(x - m_x, y - m_y))
            if (hit->GetSurfaceId() != GetSurfaceId())
                return true;
    return false;
}

// Compares the old and new time in hours, then minutes, then seconds, and makes text only when the
// number in the largest nonzero unit changes. Callers must pass the time the label was last made
// from as oldTime; 0 stands for a new entry.
bool UIBufIconSet::FormatRemainingTime(double oldTime, double newTime, std::string& text)
{
    if (newTime == ENDLESS_TIME)
    {
        text.clear();
        return true;
    }
    const long long ho = BufTimeUnits(oldTime, 3600.0), ht = BufTimeUnits(newTime, 3600.0);
    // Hours are cut off, not rounded up: going from 7300 to 7199 seconds changes 2 to 1 and shows
    // 1.
    if (ho != ht && ht != 0)
    {
        text = std::to_string(ht) + BufTimeWord(50);
        return true;
    }
    // The same nonzero hour means the label already shows it, so minutes are not looked at: 7300
    // to 7250 stays at 2 hours.
    if (ho == ht && ho != 0)
        return false;
    const long long mo = BufTimeUnits(oldTime, 60.0), mt = BufTimeUnits(newTime, 60.0);
    if (mo != mt && mt != 0)
    {
        // Minutes count the one that has begun: 150 seconds show 3. Falling from 3600 to 3599
        // leaves the hours and shows 60 minutes.
        text = std::to_string(mt + 1) + BufTimeWord(51);
        return true;
    }
    if (mo == mt && mo != 0)
        return false;
    const long long so = BufTimeUnits(oldTime, 1.0), st = BufTimeUnits(newTime, 1.0);
    if (so == st)
        return false;
    // Seconds also count the one that has begun, so 59.5 shows 60 and the last second shows 1, not
    // 0.
    text = std::to_string(st + 1) + BufTimeWord(52);
    return true;
}

// Each key has one entry. For a key already listed only the time and count are taken over; its
// picture and tooltip stay those of the first call. A time of 0 or less removes the entry.
void UIBufIconSet::SetBuff(const char* picture, const char* tooltip, int32_t buffKey, double remaining, int32_t count)
{
    for (SBuffEntry* entry : m_listActiveBuff)
        if (entry->buffKey == buffKey)
        {
            UpdateBuff(entry, remaining, count);
            return;
        }
    AddBuff(picture, tooltip, buffKey, remaining, count);
}

// Starts a refresh round: clear the marks, call SetBuff for each buff that still exists, which
// sets its mark again, then call RemoveUnseen.
void UIBufIconSet::ClearSeen()
{
    for (SBuffEntry* entry : m_listActiveBuff)
        entry->seen = false;
}

void UIBufIconSet::RemoveUnseen()
{
    for (bool removed = true; removed;)
    {
        // RemoveBuff erases from the list being walked and deletes the entry, so the scan stops
        // after each removal and begins anew.
        removed = false;
        for (SBuffEntry* entry : m_listActiveBuff)
            if (!entry->seen)
            {
                RemoveBuff(entry);
                removed = true;
                break;
            }
    }
}

void UIBufIconSet::RemoveAll()
{
    while (!m_listActiveBuff.empty())
        RemoveBuff(m_listActiveBuff.front());
}

UIBufIconSet::SSlot* UIBufIconSet::FindSlotByKey(int32_t buffKey)
{
    for (SSlot& slot : m_slots)
        if (slot.buffKey == buffKey && slot.inUse)
            return &slot;
    return nullptr;
}

UIStaticText* UIBufIconSet::Label(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_labels.size() ? m_labels[size_t(index)] : nullptr;
}

// Turns a list position into a label index, counted from the oldest visible entry. With 10 entries
// and 8 slots the first 2 wait, so position 5 gives 3. An entry not in the list gives -1.
int32_t UIBufIconSet::LabelIndexOf(const SBuffEntry* entry) const
{
    const int32_t size = static_cast<int32_t>(m_listActiveBuff.size());
    const int32_t firstVisible = std::max(0, size - m_slotCount);
    int32_t position = 0;
    for (const SBuffEntry* e : m_listActiveBuff)
    {
        if (e == entry)
            break;
        ++position;
    }
    const int32_t n = position - firstVisible;
    if (n < 0 || position >= size)
        return -1;
    // Labels are laid out left to right but arrangement 1 fills each row from the right, so the
    // column is mirrored: with 4 columns, index 1 becomes 2 and index 4 becomes 7.
    if (m_arrangement == 1 && m_columns > 0)
        return m_columns * (n / m_columns) + (m_columns - 1 - n % m_columns);
    return n;
}

void UIBufIconSet::AddBuff(const char* picture, const char* tooltip, int32_t buffKey, double remaining, int32_t count)
{
    auto* entry = new SBuffEntry;
    entry->buffKey = buffKey;
    entry->tooltip = tooltip ? tooltip : "";
    entry->picture = picture ? picture : "";
    SSlot* slot = nullptr;
    for (SSlot& s : m_slots)
        if (!s.inUse)
        {
            slot = &s;
            break;
        }
    if (!slot && !m_slots.empty() && !m_listActiveBuff.empty())
    {
        // The oldest visible entry gives up its slot and waits.
        const size_t size = m_listActiveBuff.size();
        // Counted before the new entry joins the list: 10 entries on 8 slots make position 2 the
        // oldest one still visible.
        const size_t oldest = size > size_t(m_slotCount) ? size - size_t(m_slotCount) : 0;
        slot = &m_slots[size_t((*std::next(m_listActiveBuff.begin(), std::ptrdiff_t(oldest)))->slotNumber)];
    }
    entry->slotNumber = -1;
    // The entry must be in the list before UpdateBuff runs, since LabelIndexOf works from its
    // position there.
    m_listActiveBuff.push_back(entry);
    // Without slots the entry waits (its time and count are kept).
    if (slot)
        AssignSlot(entry, *slot);
    // This can delete the entry when no time remains, so it must not be touched afterwards.
    UpdateBuff(entry, remaining, count);
    Arrange();
}

// Hands the slot over, icon included. Writing the new buffKey is also what takes the slot from an
// earlier holder, whose own slotNumber is left stale. The count and time are not set here; callers
// follow with UpdateBuff, on an entry whose stored time and count are 0.
void UIBufIconSet::AssignSlot(SBuffEntry* entry, SSlot& slot)
{
    slot.inUse = true;
    if (UIAlphaAniIcon* icon = slot.icon)
    {
        icon->Stop();
        icon->SetImage(entry->picture.c_str());
        icon->SetDesc(entry->tooltip.c_str());
        icon->SetShow(true);
        icon->Invalidate();
    }
    slot.buffKey = entry->buffKey;
    entry->slotNumber = slot.slotNumber;
}

void UIBufIconSet::UpdateBuff(SBuffEntry* entry, double remaining, int32_t count)
{
    // The entry is deleted on this path, so callers must not use it after the call.
    if (remaining <= 0.0)
    {
        RemoveBuff(entry);
        return;
    }
    entry->seen = true;
    SSlot* slot = FindSlotByKey(entry->buffKey);
    // A waiting entry only records its values, ready for when a slot comes free.
    if (!slot)
    {
        entry->remaining = remaining;
        entry->count = count;
        return;
    }
    // A count is written only when it changes, and only from 2 up: 3 shows "3", while 1 shows
    // nothing.
    if (count != entry->count && slot->icon)
        slot->icon->SetText(count > 1 ? std::to_string(count).c_str() : "");
    const int32_t labelIndex = LabelIndexOf(entry);
    slot->labelIndex = labelIndex;
    std::string text;
    // Needs the previous time, so it runs before entry->remaining is overwritten. The text is also
    // kept in the entry, because Arrange writes it again when the icon moves to another label.
    if (FormatRemainingTime(entry->remaining, remaining, text) && labelIndex >= 0)
    {
        if (UIStaticText* label = Label(labelIndex))
            label->SetText(text.c_str());
        entry->timeText = text;
    }
    entry->remaining = remaining;
    entry->count = count;
    if (UIAlphaAniIcon* icon = slot->icon)
    {
        // Start and Stop are called only on a change of side, so a blinking icon is not restarted
        // by each update.
        if (remaining <= m_blinkThreshold && icon->IsStopped())
            icon->Start();
        else if (remaining > m_blinkThreshold && !icon->IsStopped())
            icon->Stop();
    }
}

void UIBufIconSet::RemoveBuff(SBuffEntry* entry)
{
    // A slotNumber alone proves nothing: an entry pushed out by a newer one still carries its old
    // number. The slot must also be in use under this entry's key.
    const bool hasSlot = entry->slotNumber >= 0 && size_t(entry->slotNumber) < m_slots.size() &&
                         m_slots[size_t(entry->slotNumber)].buffKey == entry->buffKey &&
                         m_slots[size_t(entry->slotNumber)].inUse;
    auto it = std::find(m_listActiveBuff.begin(), m_listActiveBuff.end(), entry);
    if (!hasSlot)
    {
        KASSERT(it != m_listActiveBuff.end());
        if (it != m_listActiveBuff.end())
        {
            m_listActiveBuff.erase(it);
            delete entry;
        }
        return;
    }
    SSlot& slot = m_slots[size_t(entry->slotNumber)];
    // Taken while the entry is still in the list, because its position gives the index.
    const int32_t labelIndex = LabelIndexOf(entry);
    slot.inUse = false;
    slot.buffKey = -1;
    slot.labelIndex = -1;
    if (slot.icon)
    {
        slot.icon->Stop();
        slot.icon->SetShow(false);
        slot.icon->SetText("");
    }
    if (UIStaticText* label = Label(labelIndex))
        label->SetText("");
    if (it != m_listActiveBuff.end())
        m_listActiveBuff.erase(it);
    delete entry;
    // Brings back the newest waiting entry. With 8 slots and 10 buffs, removing a visible one
    // leaves 9, and position 9 - 8 = 1 is the one that waited last.
    if (m_slotCount > 0 && m_listActiveBuff.size() >= size_t(m_slotCount))
    {
        SBuffEntry* back =
            *std::next(m_listActiveBuff.begin(), std::ptrdiff_t(m_listActiveBuff.size() - size_t(m_slotCount)));
        AssignSlot(back, slot);
        const double remaining = back->remaining;
        const int32_t count = back->count;
        // Zeroed so that UpdateBuff sees a change and fills in the slot. With 90 seconds and a
        // count of 3 kept in place, both comparisons would find nothing new and the texts would
        // not be written.
        back->remaining = 0.0;
        back->count = 0;
        UpdateBuff(back, remaining, count);
    }
    Arrange();
}

void UIBufIconSet::Arrange()
{
    if (m_arrangement != 0 && m_arrangement != 1)
        return;
    const int32_t columns = std::max(m_columns, 1);
    // Arrangement 1 starts at the right edge and steps left: 4 columns of width 32 give x = 96,
    // 64, 32, 0, then the next row starts at 96 again.
    const int32_t x0 = m_arrangement == 1 ? (columns - 1) * m_slotWidth : 0;
    int32_t x = x0;
    int32_t y = 0;
    const size_t size = m_listActiveBuff.size();
    const size_t firstVisible = size > size_t(m_slotCount) ? size - size_t(m_slotCount) : 0;
    size_t position = 0;
    int32_t placed = 0;
    for (SBuffEntry* entry : m_listActiveBuff)
    {
        if (position++ < firstVisible)
            continue;
        if (SSlot* slot = FindSlotByKey(entry->buffKey))
        {
            const int32_t labelIndex = LabelIndexOf(entry);
            if (slot->icon && (slot->icon->GetX() != x || slot->icon->GetY() != y))
            {
                slot->icon->Move(x, y);
                if (UIStaticText* old = Label(slot->labelIndex))
                    old->SetText("");
                if (UIStaticText* label = Label(labelIndex))
                    label->SetText(entry->timeText.c_str());
            }
            slot->labelIndex = labelIndex;
        }
        x += m_arrangement == 1 ? -m_slotWidth : m_slotWidth;
        if (++placed % columns == 0)
        {
            x = x0;
            y += m_slotHeight + m_labelFontHeight;
        }
    }
}

// Makes the child windows for the whole grid from the one layout element; they stay hidden until a
// buff is assigned.
void UIBufIconSet::BuildSlots(TiXmlElement* own)
{
    for (int32_t r = 0; r < m_rows; ++r)
        for (int32_t c = 0; c < m_columns; ++c)
        {
            auto* icon = new UIAlphaAniIcon;
            icon->LoadWindowXml(own);
            icon->Create(0, 0, m_slotWidth, m_slotHeight, this);
            icon->LoadClassXml(own);
            icon->SetShow(false);
            SSlot slot;
            // slotNumber equals the index in m_slots; AddBuff and RemoveBuff index the vector with
            // it, so slots must not be reordered or erased.
            slot.slotNumber = m_slotCount++;
            slot.icon = icon;
            m_slots.push_back(slot);
        }
    if (!FindChildElement(own, "UIStaticText"))
        return;
    for (int32_t r = 0; r < m_rows; ++r)
        for (int32_t c = 0; c < m_columns; ++c)
        {
            auto* label = new UIStaticText;
            label->LoadWindowXml(own);
            label->SetOwnSurface(true);
            label->LoadClassXml(own);
            // The font is known only after LoadClassXml, and its height is needed for the label's
            // size and for the row step in Arrange.
            m_labelFontHeight = label->GetFont().m_height;
            const int32_t fh = m_labelFontHeight;
            // Puts the label right under its icon: with a slot height of 32 and a font height of
            // 12, row 1 has icons at 44 and labels at 76.
            label->Create(c * m_slotWidth, (r + 1) * m_slotHeight + r * fh, m_slotWidth, fh, this);
            // Labels have their own surfaces too, so a hit on one could otherwise pass for an icon
            // in CheckHit.
            label->SetIgnoreHitTest(true);
            m_labels.push_back(label);
        }
}

void UIBufIconSet::LoadClassXml(TiXmlElement* element)
{
    TiXmlElement* own = LoadClassXmlBase(element, "UIBufIconSet");
    if (!own)
        return;
    // "slotHeight" and "slotWidth" are counts of rows and columns; the size of one slot is in the
    // "slotSize" pair.
    ReadXmlInts(own, {{"slotHeight", &m_rows},
                      {"slotWidth", &m_columns},
                      {"slotSizeWidth", &m_slotWidth},
                      {"slotSizeHeight", &m_slotHeight},
                      {"arrange", &m_arrangement}});
    ReadXmlFloat(own, "aniStartTime", m_blinkThreshold);
    // Layouts are data: the grid is bounded and sizes are not negative.
    UIClampLayoutValue(m_rows, 0, MAX_SLOTS, "slotHeight");
    UIClampLayoutValue(m_columns, 0, MAX_SLOTS, "slotWidth");
    // Both counts are already at most 64, so the product cannot overflow. 10 rows of 16 columns
    // would be 160 slots, and the rows are cut to 64 / 16 = 4.
    if (m_columns > 0 && m_rows * m_columns > MAX_SLOTS)
        UIClampLayoutValue(m_rows, 0, MAX_SLOTS / m_columns, "slotHeight");
    UIClampLayoutValue(m_slotWidth, 0, kUILayoutMaxSize, "slotSizeWidth");
    UIClampLayoutValue(m_slotHeight, 0, kUILayoutMaxSize, "slotSizeHeight");
    // A clone, because the layout's own element belongs to its document and SaveXml needs it
    // later.
    if (TiXmlElement* icon = FindChildElement(own, "UIAlphaAniIcon"))
        m_iconElement.reset(static_cast<TiXmlElement*>(icon->Clone()));
    if (TiXmlElement* label = FindChildElement(own, "UIStaticText"))
        m_labelElement.reset(static_cast<TiXmlElement*>(label->Clone()));
    // The grid is built once; loading again does not add a second set of icons.
    if (m_slots.empty())
        BuildSlots(own);
}

void UIBufIconSet::SaveXml(TiXmlElement* element)
{
    SaveControlXml(element);
    TiXmlElement own("UIBufIconSet");
    WriteXmlInts(&own, {{"slotHeight", m_rows},
                        {"slotWidth", m_columns},
                        {"slotSizeWidth", m_slotWidth},
                        {"slotSizeHeight", m_slotHeight},
                        {"arrange", m_arrangement}});
    WriteXmlFloat(&own, "aniStartTime", m_blinkThreshold);
    if (m_iconElement)
        own.InsertEndChild(*m_iconElement);
    if (m_labelElement)
        own.InsertEndChild(*m_labelElement);
    element->InsertEndChild(own);
}

// The result may point into text, into the game's string data or at a literal. Callers must use
// the returned pointer, as text is filled only for the two messages with names, and keep text
// alive and unchanged while they read it.
const char* GetStringText(int32_t stringId, std::string& text)
{
    CGameInfo* gameInfo = CGameInfo::Get();
    if (!gameInfo)
        return "no_text";
    const int32_t messageId = gameInfo->FindSystemMessageId(stringId);
    if (messageId == 10)
    {
        std::string names[2];
        gameInfo->GetPartyInvitation(names[0], names[1]);
        text = FillNames(gameInfo->GetString(stringId), names, 2);
        return text.c_str();
    }
    if (messageId == 11)
    {
        std::string names[1] = {gameInfo->GetGuildInfo()->guildName};
        text = FillNames(gameInfo->GetString(stringId), names, 1);
        return text.c_str();
    }
    return gameInfo->GetString(stringId);
}
