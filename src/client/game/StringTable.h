#pragma once
// The text tables: string id -> text, system message id -> string id, image tag id ->
// picture file name. Texts are code page 949 bytes as in the files.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace msgTxt
{
// The system message ids the code names, 0 to 140.
constexpr int32_t ID_SIZE = 141;
}

class CStringTable
{
public:
    struct SString
    {
        int32_t id = 0;
        std::string text;
    };

    void Load();
    // The text of the id, or "no_text" after a report.
    const char* GetString(int32_t stringId) const;
    size_t GetCount() const { return m_strings.size(); }

private:
    std::vector<SString> m_strings;
};

class CSystemText
{
public:
    void Load();
    // The string id of a system message; a message id outside the table gives -1 after
    // its report.
    int32_t GetStringId(int32_t messageId) const;
    // The message id whose string id this is, or -1 after a report.
    int32_t FindMessageId(int32_t stringId) const;
    size_t GetCount() const { return m_stringIdTable.size(); }

private:
    std::vector<int32_t> m_stringIdTable;
    std::vector<std::pair<int32_t, int32_t>> m_messageIds; // {string id, message id}
};

class CTagInfo
{
public:
    struct STagInfo
    {
        int32_t typeId = 0;
        std::string imageFileName;
    };

    void Load();
    // The image file of the tag id, or "" after a report.
    const char* GetImageFileName(int32_t typeId) const;
    // The same without a report; null for an unknown id (ids from outside are checked first).
    const char* FindImageFileName(int32_t typeId) const;

private:
    std::map<int32_t, STagInfo> m_tags;
};
