/*
 * Finds and replaces slang in text and checks names against two further lists. A build fills the
 * word lists from the XML file and then adds the words to byte tries, whose end nodes hold the
 * word's index in its list, so lists and tries have to be rebuilt together. FilterSlang splits a
 * text into a Latin and a Korean byte stream, walks each over its own trie and puts the text
 * together again with the replacements. Prohibited names are searched through a trie of their own,
 * while restricted names are looked up whole in a set.
 */
#include "client/game/ForbiddenWord.h"

#include "client/tables/TableUtil.h"

#include <cstring>

namespace
{
CForbiddenWordInfo g_forbiddenWordInfo;
CWordTrieNode g_koreanRoot;
CWordTrieNode g_englishRoot;
CWordTrieNode g_prohibitedRoot;

// Texts must be shorter than this. FindRestrictedName relies on it: at most 254 bytes and the
// closing zero fit its buffer of 255.
constexpr size_t kMaxText = 255;

// True for the blank and ASCII punctuation. Digits, letters, control bytes and 0x7F are not
// separators.
bool IsSeparator(uint8_t b)
{
    return b == 0x20 || (b >= 0x21 && b <= 0x2F) || (b >= 0x3A && b <= 0x40) || (b >= 0x5B && b <= 0x60) ||
           (b >= 0x7B && b <= 0x7E);
}

// Changes only the bytes A to Z, without regard to the locale, which is the same lowering
// FilterSlang applies to its Latin stream.
void LowerAscii(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

// Looks at the first 256 bytes at most. "a,,b" gives "a", "" and "b", while "a," gives only "a"
// and an empty value gives nothing. IsPermitted passes over the empty pieces.
std::vector<std::string> SplitAtCommas(const std::string& value)
{
    std::vector<std::string> pieces;
    const size_t length = value.size() < 256 ? value.size() : 256;
    std::string piece;
    for (size_t i = 0; i < length; ++i)
    {
        if (value[i] == ',')
        {
            pieces.push_back(piece);
            piece.clear();
        }
        else
            piece += value[i];
    }
    if (!piece.empty())
        pieces.push_back(piece);
    return pieces;
}

// Returns the node of the word's last byte, which the caller then marks. Words with a common
// beginning share nodes, and an empty word returns the root itself.
CWordTrieNode* WalkAdd(CWordTrieNode& root, const std::string& word)
{
    CWordTrieNode* node = &root;
    for (char c : word)
        node = node->GetOrAddChild(static_cast<uint8_t>(c));
    return node;
}

// Streams leave bytes of the text out, so each entry carries its byte offset in the original text
// to lead a match back there.
struct SStreamByte
{
    uint8_t byte;
    size_t position;
};

// The start is a byte offset in the original text, not a stream index.
struct SReplacement
{
    size_t start;
    std::string text;
};

// Walks a stream over a trie and hands every word found to `found` (stream indexes s..i).
template <typename Found>
void WalkStream(const std::vector<SStreamByte>& stream, const CWordTrieNode& root, bool korean, Found found)
{
    // The node stands for the bytes matched so far, and s is the stream index where that candidate
    // word began.
    const CWordTrieNode* node = &root;
    size_t s = 0;
    size_t i = 0;
    const size_t n = stream.size();
    while (i < n)
    {
        const uint8_t b = stream[i].byte;
        if (const CWordTrieNode* child = node->FindChild(b))
            node = child;
        else if (korean && (i & 1u))
        {
            // The Korean stream holds two bytes for each character, so an odd i is a second byte.
            // A mismatch there goes on with the next character, as a second byte must not be taken
            // for the start of a word.
            node = &root;
            s = i + 1;
            ++i;
            continue;
        }
        else if (const CWordTrieNode* fromRoot = root.FindChild(b))
        {
            // The byte does not continue the candidate but can begin a word, so a new candidate
            // starts at this byte.
            node = fromRoot;
            s = i;
        }
        else
        {
            node = &root;
            if (korean)
            {
                // Here i is even, the first byte of a character. Skipping both bytes keeps i in
                // step with the characters.
                s = i + 2;
                i += 2;
            }
            else
            {
                s = i + 1;
                ++i;
            }
            continue;
        }
        // The walk stops at the first word end it reaches and starts afresh behind it. With "ab"
        // and "abc" both listed, only "ab" is ever reported.
        if (node->m_bWordEnd)
        {
            found(s, i, *node);
            node = &root;
            s = i + 1;
        }
        ++i;
    }
}

bool StreamMatches(const std::vector<SStreamByte>& stream, size_t from, const std::string& piece)
{
    if (from + piece.size() > stream.size())
        return false;
    for (size_t k = 0; k < piece.size(); ++k)
        if (stream[from + k].byte != static_cast<uint8_t>(piece[k]))
            return false;
    return true;
}

// A match is let through when one permitted prefix stands directly before it or one permitted
// suffix directly after it. The comparison runs on the stream, so bytes left out of it do not
// separate a word from its context. With s = 4 and a prefix of two bytes, entries 2 and 3 are
// compared.
bool IsPermitted(const std::vector<SStreamByte>& stream, size_t s, size_t i, const CWordTrieNode& node)
{
    for (const std::string& prefix : node.m_permitPrefixes)
        if (!prefix.empty() && s >= prefix.size() && StreamMatches(stream, s - prefix.size(), prefix))
            return true;
    for (const std::string& suffix : node.m_permitSuffixes)
        if (!suffix.empty() && StreamMatches(stream, i + 1, suffix))
            return true;
    return false;
}
} // namespace

// ---- word lists

void CForbiddenWordInfo::Clear()
{
    m_englishWords.clear();
    m_koreanWords.clear();
    m_prohibitedNames.clear();
    m_restrictedNames.clear();
}

// Appends to the lists, so the builder clears them first. A null path or a document that does not
// load leaves them as they are.
void CForbiddenWordInfo::Load(const char* path)
{
    TiXmlDocument document;
    if (!path || !LoadTableDocument(document, path))
        return;
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* group = root->FirstChildElement(); group; group = group->NextSiblingElement())
    {
        const bool slang = std::strcmp(group->Value(), "Slang") == 0;
        const bool name = std::strcmp(group->Value(), "Name") == 0;
        if (!slang && !name)
            continue;
        for (const TiXmlElement* e = group->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            const char* value = e->Value();
            // A missing attribute becomes an empty string, since a std::string must not be built
            // from null.
            auto text = [e](const char* attribute) {
                const char* t = ReadXmlText(e, attribute);
                return std::string(t ? t : "");
            };
            if (slang && std::strcmp(value, "Korea") == 0)
            {
                SKoreanSlangWord word;
                word.permitPre = text("PermitPre");
                word.word = text("Word");
                word.permitSuf = text("PermitSuf");
                word.convert = text("Convert");
                m_koreanWords.push_back(std::move(word));
            }
            else if (slang && std::strcmp(value, "English") == 0)
            {
                SEnglishSlangWord word;
                word.word = text("English");
                // The text's Latin stream is lowered before the walk, so the listed words must be
                // in lower case to match.
                LowerAscii(word.word);
                word.convert = text("Convert");
                m_englishWords.push_back(std::move(word));
            }
            else if (name && (std::strcmp(value, "PublicName") == 0 || std::strcmp(value, "NpcName") == 0))
            {
                // One element can feed both name lists, one of them or neither, depending on the
                // attributes it has.
                if (const char* prohibit = ReadXmlText(e, "Prohibit"))
                    m_prohibitedNames.push_back(prohibit);
                if (const char* restrict = ReadXmlText(e, "Restrict"))
                    m_restrictedNames.insert(restrict);
            }
            // "Prefix" and "Suffix" of "Slang" take no part in filtering.
        }
    }
}

// The sign is tested before the conversion to size_t, which would turn a negative index into a
// huge one. The pointer holds only until the list changes.
const SEnglishSlangWord* CForbiddenWordInfo::GetEnglishWord(int32_t index) const
{
    return index >= 0 && size_t(index) < m_englishWords.size() ? &m_englishWords[size_t(index)] : nullptr;
}

const SKoreanSlangWord* CForbiddenWordInfo::GetKoreanWord(int32_t index) const
{
    return index >= 0 && size_t(index) < m_koreanWords.size() ? &m_koreanWords[size_t(index)] : nullptr;
}

const char* CForbiddenWordInfo::GetProhibitedName(int32_t index) const
{
    return index >= 0 && size_t(index) < m_prohibitedNames.size() ? m_prohibitedNames[size_t(index)].c_str() : nullptr;
}

// ---- trie

CWordTrieNode::~CWordTrieNode()
{
    Clear();
}

// A node owns its children. Deleting a child runs its destructor, which calls Clear in turn, so
// the whole subtree goes and the node itself can be filled again.
void CWordTrieNode::Clear()
{
    for (auto& child : m_children)
        delete child.second;
    m_children.clear();
    m_bWordEnd = false;
    m_wordIndex = 0;
    m_permitPrefixes.clear();
    m_permitSuffixes.clear();
}

CWordTrieNode* CWordTrieNode::FindChild(uint8_t byte) const
{
    auto it = m_children.find(byte);
    return it == m_children.end() ? nullptr : it->second;
}

CWordTrieNode* CWordTrieNode::GetOrAddChild(uint8_t byte)
{
    // The map creates a null pointer for a new byte. The reference lets the new node be stored
    // without a second lookup.
    CWordTrieNode*& child = m_children[byte];
    if (!child)
        child = new CWordTrieNode();
    return child;
}

// A negative index takes the word mark away.
void CWordTrieNode::SetWordEnd(int32_t index)
{
    m_wordIndex = index;
    m_bWordEnd = index >= 0;
}

// ---- building and matching

void BuildForbiddenWordFilterFrom(const char* path)
{
    // Everything is emptied before loading, because the nodes hold indexes into the lists. When
    // the file cannot be loaded, the filter stays empty and matches nothing.
    g_forbiddenWordInfo.Clear();
    g_koreanRoot.Clear();
    g_englishRoot.Clear();
    g_prohibitedRoot.Clear();
    g_forbiddenWordInfo.Load(path);

    const auto& korean = g_forbiddenWordInfo.GetKoreanWords();
    for (size_t i = 0; i < korean.size(); ++i)
    {
        // A word listed twice ends at the same node: the permitted prefixes and suffixes of both
        // entries add up, and the later index, with its replacement, counts.
        CWordTrieNode* node = WalkAdd(g_koreanRoot, korean[i].word);
        for (std::string& piece : SplitAtCommas(korean[i].permitPre))
            node->m_permitPrefixes.push_back(std::move(piece));
        for (std::string& piece : SplitAtCommas(korean[i].permitSuf))
            node->m_permitSuffixes.push_back(std::move(piece));
        node->SetWordEnd(int32_t(i));
    }
    const auto& english = g_forbiddenWordInfo.GetEnglishWords();
    for (size_t i = 0; i < english.size(); ++i)
        WalkAdd(g_englishRoot, english[i].word)->SetWordEnd(int32_t(i));
    const auto& prohibited = g_forbiddenWordInfo.GetProhibitedNames();
    for (size_t i = 0; i < prohibited.size(); ++i)
        WalkAdd(g_prohibitedRoot, prohibited[i])->SetWordEnd(int32_t(i));
    // An empty word ends at a root, which the walk never tests.
}

void BuildForbiddenWordFilter()
{
    BuildForbiddenWordFilterFrom("xmls\\forbiddenword.xml");
}

int32_t FilterSlang(const std::string& text, std::string& output)
{
    const size_t n = text.size();
    if (n >= kMaxText)
        return 0;
    // From here on a result of 0 still leaves the unchanged text in output.
    output = text;

    // Each alphabet gets its own stream without separators, so "a b" and "ab" give the same Latin
    // stream. Digits go into the Latin one.
    std::vector<SStreamByte> latin;
    std::vector<SStreamByte> korean;
    latin.reserve(n);
    korean.reserve(n + 1);
    for (size_t p = 0; p < n;)
    {
        const uint8_t b = static_cast<uint8_t>(text[p]);
        const uint8_t next = p + 1 < n ? static_cast<uint8_t>(text[p + 1]) : 0;
        if (IsSeparator(b))
            ++p;
        else if (b < 0x80)
        {
            latin.push_back({b, p});
            ++p;
        }
        else if ((b >= 0x81 && b <= 0xA0) || (b >= 0xAD && b <= 0xC8) || (b >= 0xA1 && b <= 0xAC && next < 0x80))
        {
            // Both bytes are always pushed together, which keeps the stream length even as
            // WalkStream needs. A lead byte that ends the text is paired with 0 at position n.
            korean.push_back({b, p});
            korean.push_back({next, p + 1});
            p += 2;
        }
        else
            ++p;
    }
    // Only the stream is lowered, so the parts of the text that stay keep their case.
    for (SStreamByte& entry : latin)
        if (entry.byte >= 'A' && entry.byte <= 'Z')
            entry.byte = static_cast<uint8_t>(entry.byte - 'A' + 'a');

    // One entry more than the text has bytes, because a lead byte at the very end is paired with
    // position n.
    std::vector<bool> removed(n + 1, false);
    std::vector<SReplacement> replacements;
    bool replaced = false;

    WalkStream(latin, g_englishRoot, false, [&](size_t s, size_t i, const CWordTrieNode& node) {
        const SEnglishSlangWord* word = g_forbiddenWordInfo.GetEnglishWord(node.m_wordIndex);
        // Only the matched letters are marked, and separators between them stay. For the word
        // "bad" in "b-a-d", offsets 0, 2 and 4 go, which leaves the replacement followed by "--".
        for (size_t k = s; k <= i; ++k)
            removed[latin[k].position] = true;
        replacements.push_back({latin[s].position, word ? word->convert : std::string()});
        replaced = true;
    });
    WalkStream(korean, g_koreanRoot, true, [&](size_t s, size_t i, const CWordTrieNode& node) {
        if (IsPermitted(korean, s, i, node))
            return;
        const SKoreanSlangWord* word = g_forbiddenWordInfo.GetKoreanWord(node.m_wordIndex);
        for (size_t k = s; k <= i; ++k)
            removed[korean[k].position] = true;
        replacements.push_back({korean[s].position, word ? word->convert : std::string()});
        replaced = true;
    });
    if (!replaced)
        return 0;

    // The pointers lead into replacements, which no longer grows. No two entries share a start,
    // since a byte belongs to one stream at most and matches within a stream do not overlap.
    std::vector<const std::string*> insertAt(n + 1, nullptr);
    for (const SReplacement& r : replacements)
        insertAt[r.start] = &r.text;
    std::string result;
    result.reserve(n + 16);
    for (size_t p = 0; p < n; ++p)
    {
        // The replacement goes in at the offset of the word's first byte, just before that byte is
        // dropped.
        if (insertAt[p])
            result += *insertAt[p];
        if (!removed[p])
            result += text[p];
    }
    output = std::move(result);
    return 1;
}

// Bytes are compared as they are, with case and separators counting. The result points into the
// word list and holds until the filter is built again.
const char* FindProhibitedName(const char* name)
{
    if (!name)
        return nullptr;
    const CWordTrieNode* node = &g_prohibitedRoot;
    for (const char* p = name; *p; ++p)
    {
        if (const CWordTrieNode* child = node->FindChild(static_cast<uint8_t>(*p)))
        {
            node = child;
            if (node->m_bWordEnd)
                return g_forbiddenWordInfo.GetProhibitedName(node->m_wordIndex);
        }
        else
            node = &g_prohibitedRoot;
    }
    return nullptr;
}

// The lookup respects case and compares the whole cleaned name: "A-B" is looked up as "AB". The
// caller gets the static buffer, which the next call overwrites.
const char* FindRestrictedName(const char* name)
{
    static char cleaned[kMaxText];
    if (!name)
        return nullptr;
    const size_t length = std::strlen(name);
    if (length >= kMaxText)
        return nullptr;
    size_t out = 0;
    for (size_t i = 0; i < length; ++i)
        if (!IsSeparator(static_cast<uint8_t>(name[i])))
            cleaned[out++] = name[i];
    cleaned[out] = '\0';
    if (g_forbiddenWordInfo.IsRestrictedName(std::string(cleaned, out)))
        return cleaned;
    return nullptr;
}
