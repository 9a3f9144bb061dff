#pragma once
// A growable, shared text: copies share one block (a 12-byte header of capacity, reference
// count and length in front of the NUL-terminated characters) until one of them changes it.
// Descriptions, fragment code and generated program text are kept in it.
#include <cstdint>

class NiFixedString;

class NiTextBuffer
{
public:
    NiTextBuffer() = default;
    NiTextBuffer(const NiTextBuffer& kOther);
    NiTextBuffer& operator=(const NiTextBuffer& kOther);
    ~NiTextBuffer();

    // An empty text whose block holds at least n characters.
    void Reserve(unsigned int uiCharacters);
    // A null text empties the buffer; another buffer's block is shared.
    void Assign(const char* pcText);
    void Assign(const NiTextBuffer& kOther);
    void Append(const char* pcText);
    void Append(const NiFixedString& kText);
    void Append(const NiTextBuffer& kOther);
    // The text of "%d" of the value.
    void FromInt(int iValue);

    unsigned int GetLength() const;
    bool IsEmpty() const { return GetLength() == 0; }
    // Whether the buffer holds a block at all (an empty text may).
    bool Exists() const { return m_pkBlock != nullptr; }
    // Byte by byte as unsigned values; a missing text compares as an empty one.
    int Compare(const char* pcText) const;
    // The characters, or an empty text without a block.
    const char* GetText() const;
    void Release();

    // Bytes of the block a text of that many characters asks for (header and NUL included).
    static unsigned int BlockSizeFor(unsigned int uiCharacters);
    unsigned int GetCapacity() const;
    unsigned int GetBlockRefCount() const;

private:
    struct Block
    {
        uint32_t m_uiCapacity;
        uint32_t m_uiRefCount;
        uint32_t m_uiLength;
        char* Text() { return reinterpret_cast<char*>(this + 1); }
    };
    static_assert(sizeof(Block) == 12, "text blocks have a 12-byte header");

    static Block* NewBlock(unsigned int uiCapacity);
    static void ReleaseBlock(Block* pkBlock);
    void AppendBytes(const char* pcText, unsigned int uiLength);

    Block* m_pkBlock = nullptr;
};
