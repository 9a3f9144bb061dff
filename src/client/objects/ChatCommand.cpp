#include "client/objects/ChatCommand.h"

#include "platform/os/CodePage.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct SChatCommandRow
{
    const char* word; // UTF-8 here; the game compares its code page 949 bytes
    int32_t type;
};

// The command words in their table order. "/ㅈ", "/ㄴ", "/ㅔ" and "/ㅎ" are w, s, p and g typed
// on the Korean keyboard layout, "/vkxl" is "/파티" typed on the Latin one.
const SChatCommandRow chatCommandRows[] = {
    {"/귓속말", 1}, {"/귓", 1}, {"/whisper", 1},   {"/w", 1},     {"/ㅈ", 1},       {"/관", 2},
    {"/oc", 3},     {"/ob", 4}, {"/s", 5},         {"/ㄴ", 5},    {"/post", 6},     {"/파티", 7},
    {"/vkxl", 7},   {"/p", 7},  {"/P", 7},         {"/ㅔ", 7},    {"/길드초대", 8}, {"/g", 9},
    {"/G", 9},      {"/ㅎ", 9}, {"/파티생성", 10}, {"/탈출", 11},
};

struct SChatCommandEntry
{
    std::string word; // code page 949
    int32_t type;
};

bool ChatWordLess(const SChatCommandEntry& entry, const char* word)
{
    return std::strcmp(entry.word.c_str(), word) < 0;
}

// Built on the first call, sorted by the bytes of the words, kept for the rest of the run.
const std::vector<SChatCommandEntry>& ChatCommandList()
{
    static const std::vector<SChatCommandEntry> list = [] {
        std::vector<SChatCommandEntry> entries;
        entries.reserve(std::size(chatCommandRows));
        for (const SChatCommandRow& row : chatCommandRows)
            entries.push_back({OsUtf8ToCp949(row.word), row.type});
        std::sort(entries.begin(), entries.end(), [](const SChatCommandEntry& a, const SChatCommandEntry& b) {
            return std::strcmp(a.word.c_str(), b.word.c_str()) < 0;
        });
        return entries;
    }();
    return list;
}
} // namespace

int32_t GetChatCommandType(const char* word)
{
    if (!word)
        return 0;
    const std::vector<SChatCommandEntry>& list = ChatCommandList();
    auto found = std::lower_bound(list.begin(), list.end(), word, ChatWordLess);
    if (found != list.end() && found->word == word)
        return found->type;
    return 0;
}
