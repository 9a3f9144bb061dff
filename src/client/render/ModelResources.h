#pragma once
// What the model caches share: the key their maps are ordered by, and the test whether a cached
// prototype is still shared by a clone.
#include <cstdint>
#include <string>

class NiAVObject;

// A cache key: the name text and a 32-bit hash of it. The low 24 bits of the hash are the
// running remainder of the bytes (signed, shifted in) modulo 0xFFFFFD, the top 8 the XOR of all
// bytes; the empty text hashes to 0. Keys are ordered by hash, then by text.
class CResourceKey
{
public:
    CResourceKey() = default;
    explicit CResourceKey(const char* text);
    explicit CResourceKey(std::string text);

    const std::string& GetText() const { return m_text; }
    uint32_t GetHash() const { return m_hash; }

    static uint32_t Hash(const std::string& text);

    bool operator<(const CResourceKey& other) const
    {
        return m_hash != other.m_hash ? m_hash < other.m_hash : m_text < other.m_text;
    }
    bool operator==(const CResourceKey& other) const { return m_hash == other.m_hash && m_text == other.m_text; }

private:
    std::string m_text;
    uint32_t m_hash = 0;
};

// True when no geometry data below the root is referenced from outside it (no clone of the root
// is alive). A single geometry answers false when its data is shared; anything that is neither
// a node nor a geometry answers true.
bool CanReleaseModel(NiAVObject* root);
