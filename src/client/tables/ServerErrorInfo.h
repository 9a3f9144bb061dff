#pragma once
// Server numbers turned into client content: the text and display kind of each server error
// id ("xmls\ServerErrorInfo.xml") and the picture and interface kind of each server image id
// ("xmls\ServerImageInfo.xml"). Both tables are one loader with other names.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct SServerErrorInfo
{
    int32_t id = 0;
    std::string text;
    int32_t type = 0; // 0 the notice window, 1 a message box
};

struct SServerImageInfo
{
    int32_t id = 0;
    std::string image;
    int32_t uiType = 0;
};

// The loader both tables share. Names gives the file, the element and the three attributes.
template <typename Record, typename Names>
class CServerTable
{
public:
    void Load();
    const Record* Find(int32_t id) const;
    size_t GetCount() const { return m_records.size(); }

private:
    std::vector<std::pair<int32_t, Record>> m_records;
};

struct SServerErrorNames
{
    static constexpr const char* FILE = "xmls\\ServerErrorInfo.xml";
    static constexpr const char* ELEMENT = "Message";
    static void Set(SServerErrorInfo& r, int32_t id, const char* text, int32_t kind)
    {
        r.id = id;
        if (text)
            r.text = text;
        r.type = kind;
    }
    static constexpr const char* TEXT = "text";
    static constexpr const char* KIND = "type";
};

struct SServerImageNames
{
    static constexpr const char* FILE = "xmls\\ServerImageInfo.xml";
    static constexpr const char* ELEMENT = "Image";
    static void Set(SServerImageInfo& r, int32_t id, const char* text, int32_t kind)
    {
        r.id = id;
        if (text)
            r.image = text;
        r.uiType = kind;
    }
    static constexpr const char* TEXT = "image";
    static constexpr const char* KIND = "uiType";
};

class CServerErrorInfo
{
public:
    void Load() { m_table.Load(); }
    const SServerErrorInfo* GetServerErrorInfo(int32_t id) const { return m_table.Find(id); }
    size_t GetCount() const { return m_table.GetCount(); }

private:
    CServerTable<SServerErrorInfo, SServerErrorNames> m_table;
};

class CServerImageInfo
{
public:
    void Load() { m_table.Load(); }
    const SServerImageInfo* GetServerImageInfo(int32_t id) const { return m_table.Find(id); }
    size_t GetCount() const { return m_table.GetCount(); }

private:
    CServerTable<SServerImageInfo, SServerImageNames> m_table;
};
