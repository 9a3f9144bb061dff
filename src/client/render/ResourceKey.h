#pragma once
// The key of the model caches and of the texture-change identifiers: a name with a 32-bit
// hash. Keys order by hash first, then by text, so lookups compare one number before any text.
#include <cstdint>
#include <string>

class CResourceKey
{
public:
    CResourceKey() : m_hash(0) {}
    explicit CResourceKey(const std::string& text) : m_text(text), m_hash(Hash(text)) {}
    explicit CResourceKey(const char* text) : CResourceKey(std::string(text ? text : "")) {}

    // The key of another text, in the text's place (its room kept).
    void Assign(const std::string& text)
    {
        m_text.assign(text);
        m_hash = Hash(text);
    }

    const std::string& GetText() const { return m_text; }
    uint32_t GetHash() const { return m_hash; }

    bool operator<(const CResourceKey& other) const
    {
        if (m_hash != other.m_hash)
            return m_hash < other.m_hash;
        return m_text < other.m_text;
    }
    bool operator==(const CResourceKey& other) const { return m_hash == other.m_hash && m_text == other.m_text; }

    // Low 24 bits: the running remainder modulo 0xFFFFFD of the bytes shifted in (each byte
    // sign-extended); top 8 bits: the XOR of all bytes.
    static uint32_t Hash(const std::string& text);

private:
    std::string m_text;
    uint32_t m_hash;
};
