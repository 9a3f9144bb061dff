#pragma once
// The interface tables: the skill bar's command buttons ("xmls\CommandMenuInfo.xml"), the
// pop-up menus' entries and entry sets ("xmls\Menuinfo.xml"), the colours of interface texts
// ("xmls\ColorTableInfo.xml"), frame-by-frame animated images ("xmls\AniImageInfo.xml") and
// the chat emoticons ("xmls\EmoticonInfo.xml").
#include "client/tables/TableRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SCommandMenuInfo
{
    std::string imagename1;
    std::string imagename2;
    std::string imagename3;
    std::string imagename4;
    std::string imagename5;
    std::string toolTip;
};

class CCommandMenuInfo : public CTableRecords<std::vector<std::pair<int32_t, SCommandMenuInfo>>>
{
public:
    void Load();
    // The command's button images, or null (reported).
    const SCommandMenuInfo* GetCommandmenuButtonImage(int32_t typeId) const;
};

struct SMenuItemInfo
{
    std::string text;
    int32_t index = 0;
    float distance = 0.0f;
    std::string image1;
    std::string image2;
    std::string image3;
    std::string image4;
    std::string image5;
};

struct SMenuSetInfo
{
    int32_t setindex = 0;
    std::vector<int32_t> items; // positions in the entry list
};

class CMenuInfo
{
public:
    void Load();
    // Null when the position is not below the count.
    const SMenuItemInfo* GetMenuItem(uint32_t position) const;
    const SMenuSetInfo* GetMenuSet(uint32_t position) const;
    uint32_t GetMenuItemCount() const { return uint32_t(m_items.size()); }
    uint32_t GetMenuSetCount() const { return uint32_t(m_sets.size()); }
    float GetMaxDistance() const { return maxdistance; }

private:
    std::vector<std::unique_ptr<SMenuItemInfo>> m_items;
    std::vector<std::unique_ptr<SMenuSetInfo>> m_sets;
    float maxdistance = 0.0f;
};

class CColorTableInfo
{
public:
    static constexpr int32_t COLOR_TYPE_SIZE = 50;

    void Load();
    // The colour of a colour type; a type outside the table is reported, outputs untouched.
    void GetTableColor(int32_t typeId, uint8_t& r, uint8_t& g, uint8_t& b) const;
    // The colour of a colour index; an index outside the table is reported, outputs untouched.
    void GetIndexColor(int32_t index, uint8_t& r, uint8_t& g, uint8_t& b) const;
    // True when GetTableColor would find a colour for the type (no report): for ids from outside.
    bool HasTableColor(int32_t typeId) const;

private:
    struct SColorType
    {
        int32_t typeId = 0;
        int32_t colorIndex = 0;
    };
    struct SColor
    {
        int32_t index = 0;
        uint8_t r = 0;
        uint8_t g = 0;
        uint8_t b = 0;
    };
    std::vector<SColorType> m_colorTypes;
    std::vector<SColor> m_colors;
};

struct SAniImageFrame
{
    float interval = 0.0f;
    int32_t movex = 0;
    int32_t movey = 0;
    int32_t index = 0;
};

struct SAniImageInfo
{
    std::string name;
    std::string imagefilename;
    std::vector<SAniImageFrame> frames;
    int32_t loof = 0;
    int32_t typeID = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

class CAniImageInfo : public CTableRecords<std::vector<SAniImageInfo>>
{
public:
    // The most frames one "frameinfo" may ask for.
    static constexpr int32_t MAX_TOTAL_FRAME = 4096;

    void Load();
    // The first image in file order with that type id, or null.
    const SAniImageInfo* GetAniImageInfo(int32_t typeId) const;
    // The first image in file order with exactly that name, or null.
    const SAniImageInfo* FindAniImageInfo(const char* name) const;
};

struct SEmoticonInfo
{
    int32_t id = 0;
    int32_t effectId = -1;
    int32_t motionID = 0;
};

class CEmoticonInfo : public CTableRecords<std::vector<std::pair<int32_t, SEmoticonInfo>>>
{
public:
    void Load();
    // True with both outputs written when the id is held.
    bool GetEmoticon(int32_t id, int32_t& effectId, int32_t& motionId) const;
    // The emoticon's id with both outputs written, or 0 with the outputs untouched.
    int32_t FindEmoticon(const char* name, int32_t& effectId, int32_t& motionId) const;

private:
    struct SByName
    {
        std::string name;
        int32_t id = 0;
        int32_t effectId = -1;
        int32_t motionID = 0;
    };
    std::vector<SByName> m_byName;
};
