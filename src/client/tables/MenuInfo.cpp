/*
 * Reads five interface tables from XML and answers lookups on them by id, position or name. Each
 * Load opens its document, returns at once if that fails, and walks the root's children into
 * vectors that the const lookups read. Command buttons and emoticons are sorted after the last
 * insert because their lookups search ordered data, while menu entries and animated images keep
 * file order. Colours go straight to the place that their id names. Some loads clear what was held
 * and others append to it, which matters when a table is loaded twice.
 */
#include "client/tables/MenuInfo.h"

#include "client/tables/TableUtil.h"

#include <cstring>

// ---- command menu

void CCommandMenuInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\CommandMenuInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    const size_t count = size_t(CountChildren(root));
    // Cleared only after the document has opened, so a failed Load keeps the records of an earlier
    // one and a successful Load replaces them.
    m_records.clear();
    m_records.reserve(count);
    for (const TiXmlElement* pElem : TABLE_RECORDS(root, "Menu", true))
    {
        int32_t typeID = 0;
        SCommandMenuInfo info;
        TABLE_REQUIRED("sztypeID", ReadXmlInt(pElem, "typeID", typeID));
        const char* sztoolTip = TABLE_REQUIRED("sztoolTip", ReadXmlText(pElem, "toolTip"));
        const char* szimagename1 = TABLE_REQUIRED("szimagename1", ReadXmlText(pElem, "imagename1"));
        const char* szimagename2 = TABLE_REQUIRED("szimagename2", ReadXmlText(pElem, "imagename2"));
        const char* szimagename3 = TABLE_REQUIRED("szimagename3", ReadXmlText(pElem, "imagename3"));
        const char* szimagename4 = TABLE_REQUIRED("szimagename4", ReadXmlText(pElem, "imagename4"));
        const char* szimagename5 = TABLE_REQUIRED("szimagename5", ReadXmlText(pElem, "imagename5"));
        // A std::string must not be assigned a null pointer. An attribute that yields no text
        // leaves its field empty, and the record is still stored.
        if (sztoolTip)
            info.toolTip = sztoolTip;
        if (szimagename1)
            info.imagename1 = szimagename1;
        if (szimagename2)
            info.imagename2 = szimagename2;
        if (szimagename3)
            info.imagename3 = szimagename3;
        if (szimagename4)
            info.imagename4 = szimagename4;
        if (szimagename5)
            info.imagename5 = szimagename5;
        m_records.emplace_back(typeID, std::move(info));
    }
    // GetCommandmenuButtonImage searches by key, so the sort has to follow the last insert.
    SortByKey(m_records);
}

// The pointer leads into m_records and is good only until the next Load clears that vector.
const SCommandMenuInfo* CCommandMenuInfo::GetCommandmenuButtonImage(int32_t typeId) const
{
    const SCommandMenuInfo* info = FindSorted(m_records, typeId);
    if (!info)
        KASSERT_AS_FORMAT(false, "false", "GetCommandmenuButtonImage typeID %d", typeId);
    return info;
}

// ---- pop-up menus

void CMenuInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\Menuinfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // Nothing is cleared here: a second Load appends, and the entries already held keep their
    // positions. Children with other tags are passed over.
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        // Value gives a C string; making the other side a std::string compares the characters, not
        // the pointers.
        if (child->Value() == std::string("menuiteminfo"))
        {
            // Each entry has its own allocation, so a pointer from GetMenuItem survives the growth
            // of m_items, which moves only the unique_ptrs.
            auto item = std::make_unique<SMenuItemInfo>();
            const char* text;
            ReadXmlInt(child, "index", item->index);
            // The condition fetches and tests the text in one step, and the same variable serves
            // each text attribute in turn.
            if ((text = ReadXmlText(child, "text")))
                item->text = text;
            ReadXmlFloat(child, "distance", item->distance);
            if ((text = ReadXmlText(child, "image1")))
                item->image1 = text;
            if ((text = ReadXmlText(child, "image2")))
                item->image2 = text;
            if ((text = ReadXmlText(child, "image3")))
                item->image3 = text;
            if ((text = ReadXmlText(child, "image4")))
                item->image4 = text;
            if ((text = ReadXmlText(child, "image5")))
                item->image5 = text;
            m_items.push_back(std::move(item));
        }
        else if (child->Value() == std::string("menusetinfo"))
        {
            // With several of these elements the sets add up, but maxdistance keeps the value of
            // the last one.
            float distance = 0.0f;
            ReadXmlFloat(child, "maxdistance", distance);
            maxdistance = distance;
            for (const TiXmlElement* setElem = child->FirstChildElement(); setElem;
                 setElem = setElem->NextSiblingElement())
            {
                auto set = std::make_unique<SMenuSetInfo>();
                ReadXmlInt(setElem, "setindex", set->setindex);
                for (const TiXmlElement* itemElem = setElem->FirstChildElement(); itemElem;
                     itemElem = itemElem->NextSiblingElement())
                {
                    int32_t itemIndex = 0;
                    // An element without a readable itemindex adds nothing, so three elements with
                    // one unreadable give two positions. The number is stored unchecked: passed on
                    // to GetMenuItem, -1 turns into 4294967295 as uint32_t and fails the bound
                    // check there like any position past the end.
                    if (ReadXmlInt(itemElem, "itemindex", itemIndex))
                        set->items.push_back(itemIndex);
                }
                m_sets.push_back(std::move(set));
            }
        }
    }
}

// The position is the order of loading, not the entry's own index field.
const SMenuItemInfo* CMenuInfo::GetMenuItem(uint32_t position) const
{
    return position < m_items.size() ? m_items[position].get() : nullptr;
}

const SMenuSetInfo* CMenuInfo::GetMenuSet(uint32_t position) const
{
    return position < m_sets.size() ? m_sets[position].get() : nullptr;
}

// ---- colours

void CColorTableInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\ColorTableInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // Counting first gives m_colors its final size before anything is stored, so the elements may
    // stand in any order in the file.
    size_t colorCount = 0;
    for (const TiXmlElement* e = root->FirstChildElement("ColorIndex"); e; e = e->NextSiblingElement("ColorIndex"))
        ++colorCount;
    // assign drops what an earlier Load left. Each type starts with colorIndex 0, so a type that
    // the file doesn't mention leads to colour 0.
    m_colorTypes.assign(size_t(COLOR_TYPE_SIZE), SColorType());
    m_colors.assign(colorCount, SColor());

    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        if (child->Value() == std::string("ColorTable"))
        {
            int32_t typeId = 0, colorIndex = 0;
            TABLE_REQUIRED("pNote", ReadXmlInt(child, "TypeID", typeId));
            TABLE_REQUIRED("pNote", ReadXmlInt(child, "ColorIndex", colorIndex));
            // The type id places the entry: one outside the table has no place and is dropped.
            KASSERT_AS(typeId >= 0 && typeId < COLOR_TYPE_SIZE, "typeId>=0 && typeId<COLOR_TYPE_SIZE");
            // Tested again in plain code so that the write below is bounded whatever the assertion
            // does. With a size of 50, ids 0 to 49 pass.
            if (typeId < 0 || typeId >= COLOR_TYPE_SIZE)
                continue;
            // colorIndex is stored as read and is only tested at lookup. A repeated type id
            // overwrites the earlier entry.
            m_colorTypes[size_t(typeId)] = {typeId, colorIndex};
        }
        else if (child->Value() == std::string("ColorIndex"))
        {
            int32_t index = 0, red = 0, green = 0, blue = 0;
            TABLE_REQUIRED("pNote", ReadXmlInt(child, "Index", index));
            TABLE_REQUIRED("pNote", ReadXmlInt(child, "Red", red));
            TABLE_REQUIRED("pNote", ReadXmlInt(child, "Green", green));
            TABLE_REQUIRED("pNote", ReadXmlInt(child, "Blue", blue));
            // The array has one place per "ColorIndex" element; an index past it is dropped.
            KASSERT_AS(index >= 0 && index < int(m_colors.size()), "index>=0 && index<int(m_colors.size())");
            // Four elements give places 0 to 3, so Index 4 is refused, and a place that no element
            // claims stays black.
            if (index < 0 || size_t(index) >= m_colors.size())
                continue;
            // Only the low eight bits of a channel survive: 255 stays 255, 256 becomes 0 and -1
            // becomes 255.
            m_colors[size_t(index)] = {index, uint8_t(red & 0xff), uint8_t(green & 0xff), uint8_t(blue & 0xff)};
        }
    }
}

// Goes from type to colour index and leaves the second bound check and its report to
// GetIndexColor. A miss at either step writes nothing, so the caller needs values in r, g and b
// beforehand.
void CColorTableInfo::GetTableColor(int32_t typeId, uint8_t& r, uint8_t& g, uint8_t& b) const
{
    if (typeId >= 0 && size_t(typeId) < m_colorTypes.size())
    {
        GetIndexColor(m_colorTypes[size_t(typeId)].colorIndex, r, g, b);
        return;
    }
    KASSERT_AS_FORMAT(false, "FALSE", "%s%d ", KTEXT("없는 색상 ID : "), typeId);
}

// Repeats the bound checks of GetTableColor and GetIndexColor, so the three have to change
// together. Before Load both vectors are empty and the answer is false for any id.
bool CColorTableInfo::HasTableColor(int32_t typeId) const
{
    if (typeId < 0 || size_t(typeId) >= m_colorTypes.size())
        return false;
    const int32_t index = m_colorTypes[size_t(typeId)].colorIndex;
    return index >= 0 && size_t(index) < m_colors.size();
}

void CColorTableInfo::GetIndexColor(int32_t index, uint8_t& r, uint8_t& g, uint8_t& b) const
{
    if (index >= 0 && size_t(index) < m_colors.size())
    {
        const SColor& color = m_colors[size_t(index)];
        r = color.r;
        g = color.g;
        b = color.b;
        return;
    }
    KASSERT_AS_FORMAT(false, "FALSE", "%s%d ", KTEXT("없는 색상 index : "), index);
}

// ---- animated images

void CAniImageInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\AniImageInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // The tag isn't tested: each child element of the root becomes an image, appended to those
    // already held.
    for (const TiXmlElement* imageElem = root->FirstChildElement(); imageElem;
         imageElem = imageElem->NextSiblingElement())
    {
        SAniImageInfo image;
        const char* text;
        ReadXmlInts(
            imageElem,
            {{"typeID", &image.typeID}, {"loof", &image.loof}, {"width", &image.width}, {"height", &image.height}});
        if ((text = ReadXmlText(imageElem, "name")))
            image.name = text;
        if ((text = ReadXmlText(imageElem, "imagefilename")))
            image.imagefilename = text;

        // Frames come in two forms: an element for each frame, or a "frameinfo" whose count
        // generates a run of them and ends the list.
        for (const TiXmlElement* frameElem = imageElem->FirstChildElement(); frameElem;
             frameElem = frameElem->NextSiblingElement())
        {
            if (frameElem->Value() == std::string("frameinfo"))
            {
                ReadXmlInt(frameElem, "offsetX", image.offsetX);
                ReadXmlInt(frameElem, "offsetY", image.offsetY);
                int32_t totalframe = 0;
                float interval = 0.0f;
                ReadXmlInt(frameElem, "totalframe", totalframe);
                ReadXmlFloat(frameElem, "interval", interval);
                // With totalframe 0 the element has only set the offsets so far, and it goes on to
                // be read as a single frame below.
                if (totalframe != 0)
                {
                    // The count comes from the file: a negative or oversized one adds nothing.
                    KASSERT_AS(totalframe > 0 && totalframe <= MAX_TOTAL_FRAME,
                               "totalframe>0 && totalframe<=MAX_TOTAL_FRAME");
                    if (totalframe > 0 && totalframe <= MAX_TOTAL_FRAME)
                    {
                        // The run follows frames already listed. Each new one has the same
                        // interval and no movement, and numbering starts at 0: totalframe 3 adds
                        // indexes 0, 1 and 2.
                        image.frames.reserve(image.frames.size() + size_t(totalframe));
                        for (int32_t i = 0; i < totalframe; ++i)
                            image.frames.push_back({interval, 0, 0, i});
                    }
                    // Also reached when the count was refused, so later elements of this image are
                    // not read in either case.
                    break;
                }
            }
            SAniImageFrame frame;
            ReadXmlFloat(frameElem, "interval", frame.interval);
            ReadXmlInts(frameElem, {{"movex", &frame.movex}, {"movey", &frame.movey}, {"index", &frame.index}});
            image.frames.push_back(frame);
        }
        // Left unsorted on purpose of the lookups, which scan from the front and so return the
        // first of several equal ids or names.
        m_records.push_back(std::move(image));
    }
}

const SAniImageInfo* CAniImageInfo::GetAniImageInfo(int32_t typeId) const
{
    for (const SAniImageInfo& image : m_records)
        if (image.typeID == typeId)
            return &image;
    return nullptr;
}

const SAniImageInfo* CAniImageInfo::FindAniImageInfo(const char* name) const
{
    // Comparing a std::string with a null pointer is undefined, so null is answered before the
    // scan.
    if (!name)
        return nullptr;
    for (const SAniImageInfo& image : m_records)
        if (image.name == name)
            return &image;
    return nullptr;
}

// ---- emoticons

void CEmoticonInfo::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\EmoticonInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    const size_t count = size_t(CountChildren(root));
    // The reservation adds to the present size because this Load appends without clearing.
    m_records.reserve(m_records.size() + count);
    m_byName.reserve(m_byName.size() + count);
    for (const TiXmlElement* pElem = root->FirstChildElement("Emoticon"); pElem;
         pElem = pElem->NextSiblingElement("Emoticon"))
    {
        SEmoticonInfo info;
        TABLE_REQUIRED("szId", ReadXmlInt(pElem, "id", info.id));
        const char* szName = TABLE_REQUIRED("szName", ReadXmlText(pElem, "name"));
        TABLE_REQUIRED("szEffectId", ReadXmlInt(pElem, "effectId", info.effectId));
        TABLE_REQUIRED("szMotionID", ReadXmlInt(pElem, "motionID", info.motionID));
        // The same values go into two vectors, one searched by id and one by name, so a new field
        // that both lookups need has to be added to both.
        m_records.emplace_back(info.id, info);
        m_byName.push_back({szName ? szName : "", info.id, info.effectId, info.motionID});
    }
    SortByKey(m_records);
    // This must be the same order that FindEmoticon searches with. std::sort doesn't preserve the
    // order of equal names, so which of two duplicates is found is not fixed.
    std::sort(m_byName.begin(), m_byName.end(), [](const SByName& a, const SByName& b) { return a.name < b.name; });
}

// On false neither output is written.
bool CEmoticonInfo::GetEmoticon(int32_t id, int32_t& effectId, int32_t& motionId) const
{
    const SEmoticonInfo* info = FindSorted(m_records, id);
    if (!info)
        return false;
    effectId = info->effectId;
    motionId = info->motionID;
    return true;
}

int32_t CEmoticonInfo::FindEmoticon(const char* name, int32_t& effectId, int32_t& motionId) const
{
    if (!name)
        return 0;
    const std::string key(name);
    // lower_bound gives the first name not less than the key, which may be another name: with
    // "bow" and "wave" held, "hi" lands on "wave". Hence the equality test that follows.
    auto it = std::lower_bound(m_byName.begin(), m_byName.end(), key,
                               [](const SByName& entry, const std::string& k) { return entry.name < k; });
    if (it == m_byName.end() || it->name != key)
        return 0;
    effectId = it->effectId;
    motionId = it->motionID;
    return it->id;
}
