#pragma once
// The forbidden-word filter: slang words in chat lines and names (Korean and Latin lists,
// each word with its replacement), names that may not occur inside a name (prohibited) and
// names that may not be taken as a whole (restricted). Read once at start-up from
// "xmls\forbiddenword.xml". Text is code page 949 bytes. Main thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct SEnglishSlangWord
{
    std::string word;
    std::string convert;
};

struct SKoreanSlangWord
{
    std::string permitPre;
    std::string word;
    std::string permitSuf;
    std::string convert;
};

class CForbiddenWordInfo
{
public:
    // Reads the word lists from the file at path (relative to the data folder).
    void Load(const char* path);
    void Clear();

    const SEnglishSlangWord* GetEnglishWord(int32_t index) const;
    const SKoreanSlangWord* GetKoreanWord(int32_t index) const;
    const char* GetProhibitedName(int32_t index) const;
    bool IsRestrictedName(const std::string& name) const { return m_restrictedNames.count(name) != 0; }

    const std::vector<SEnglishSlangWord>& GetEnglishWords() const { return m_englishWords; }
    const std::vector<SKoreanSlangWord>& GetKoreanWords() const { return m_koreanWords; }
    const std::vector<std::string>& GetProhibitedNames() const { return m_prohibitedNames; }

private:
    std::vector<SEnglishSlangWord> m_englishWords;
    std::vector<SKoreanSlangWord> m_koreanWords;
    std::vector<std::string> m_prohibitedNames;
    std::set<std::string> m_restrictedNames;
};

class CWordTrieNode
{
public:
    CWordTrieNode() = default;
    ~CWordTrieNode();
    CWordTrieNode(const CWordTrieNode&) = delete;
    CWordTrieNode& operator=(const CWordTrieNode&) = delete;

    CWordTrieNode* FindChild(uint8_t byte) const;
    CWordTrieNode* GetOrAddChild(uint8_t byte);
    void SetWordEnd(int32_t index);
    void Clear();

    std::map<uint8_t, CWordTrieNode*> m_children;
    bool m_bWordEnd = false;
    int32_t m_wordIndex = 0;
    std::vector<std::string> m_permitPrefixes;
    std::vector<std::string> m_permitSuffixes;
};

// Loads the word file and builds the tries; called once at start-up.
void BuildForbiddenWordFilter();
// Builds the filter from another file (relative to the data folder), replacing what it held.
void BuildForbiddenWordFilterFrom(const char* path);
// output := text with every slang word replaced; 1 when something was replaced. A text of
// 255 bytes or more gives 0 and leaves output as it was.
int32_t FilterSlang(const std::string& text, std::string& output);
// The prohibited word that the name contains, or null.
const char* FindProhibitedName(const char* name);
// The name without blanks and ASCII punctuation when that is a restricted name, else null;
// valid until the next call.
const char* FindRestrictedName(const char* name);
