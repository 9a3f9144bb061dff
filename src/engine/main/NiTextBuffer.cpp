/*
 * Keeps text in reference-counted blocks and copies a block only when a buffer is about to change
 * one it shares. Copying or assigning a buffer just raises the count. Assign and AppendBytes write
 * in place when the count is 1 and the text fits; otherwise they build a new block, switch to it
 * and release the old one last. The other Append forms and FromInt end up in these two.
 */
#include "engine/main/NiTextBuffer.h"

#include "engine/main/NiFixedString.h"
#include "engine/system/NiMemObject.h"

#include <cstdio>
#include <cstring>

// Takes the first size strictly above the request, so at least one byte stays spare: 18 characters
// need 31 bytes and get 32, while 19 need 32 and get 64. Requests of 1024 bytes or more get
// exactly one byte extra. The sum is 64-bit so that adding the header cannot wrap it.
unsigned int NiTextBuffer::BlockSizeFor(unsigned int uiCharacters)
{
    // The header, the characters and the NUL; an empty text asks for one byte more.
    const uint64_t uiRequest = uint64_t(uiCharacters) + (uiCharacters ? 13u : 14u);
    static const unsigned int s_auiSizes[] = {32, 64, 128, 255, 512, 1024};
    for (unsigned int uiSize : s_auiSizes)
    {
        if (uiSize > uiRequest)
            return uiSize;
    }
    return static_cast<unsigned int>(uiRequest + 1);
}

NiTextBuffer::Block* NiTextBuffer::NewBlock(unsigned int uiCapacity)
{
    Block* pkBlock = static_cast<Block*>(NiMemAlloc(uiCapacity));
    pkBlock->m_uiCapacity = uiCapacity;
    pkBlock->m_uiRefCount = 1;
    pkBlock->m_uiLength = 0;
    pkBlock->Text()[0] = '\0';
    return pkBlock;
}

void NiTextBuffer::ReleaseBlock(Block* pkBlock)
{
    // Null is accepted; the block is freed with its last reference.
    if (pkBlock && --pkBlock->m_uiRefCount == 0)
        NiMemFree(pkBlock);
}

NiTextBuffer::NiTextBuffer(const NiTextBuffer& kOther) : m_pkBlock(kOther.m_pkBlock)
{
    if (m_pkBlock)
        m_pkBlock->m_uiRefCount++;
}

NiTextBuffer& NiTextBuffer::operator=(const NiTextBuffer& kOther)
{
    Assign(kOther);
    return *this;
}

NiTextBuffer::~NiTextBuffer()
{
    Release();
}

void NiTextBuffer::Release()
{
    ReleaseBlock(m_pkBlock);
    m_pkBlock = nullptr;
}

void NiTextBuffer::Reserve(unsigned int uiCharacters)
{
    // The old text is dropped even if its block was large enough; other sharers keep theirs.
    Release();
    m_pkBlock = NewBlock(BlockSizeFor(uiCharacters));
}

void NiTextBuffer::Assign(const NiTextBuffer& kOther)
{
    // Covers self-assignment and two buffers that already share a block or both have none.
    if (kOther.m_pkBlock == m_pkBlock)
        return;
    if (kOther.m_pkBlock)
        kOther.m_pkBlock->m_uiRefCount++;
    Release();
    m_pkBlock = kOther.m_pkBlock;
}

void NiTextBuffer::Assign(const char* pcText)
{
    if (!pcText)
    {
        Release();
        return;
    }
    const size_t stLength = strlen(pcText);
    // A text inside the current block stays valid: the block is released after the copy.
    Block* pkOld = m_pkBlock;
    // A shared block must not be written, since the other buffers would see the change. A 32-byte
    // block has 20 bytes after the header, so up to 19 characters fit beside the NUL.
    if (pkOld && pkOld->m_uiRefCount == 1 && stLength + 1 <= pkOld->m_uiCapacity - sizeof(Block))
    {
        memmove(pkOld->Text(), pcText, stLength);
        pkOld->Text()[stLength] = '\0';
        pkOld->m_uiLength = static_cast<uint32_t>(stLength);
        return;
    }
    Block* pkNew = NewBlock(BlockSizeFor(static_cast<unsigned int>(stLength)));
    memcpy(pkNew->Text(), pcText, stLength);
    pkNew->Text()[stLength] = '\0';
    pkNew->m_uiLength = static_cast<uint32_t>(stLength);
    m_pkBlock = pkNew;
    ReleaseBlock(pkOld);
}

void NiTextBuffer::AppendBytes(const char* pcText, unsigned int uiLength)
{
    if (!pcText || uiLength == 0)
        return;
    Block* pkOld = m_pkBlock;
    const unsigned int uiOldLength = pkOld ? pkOld->m_uiLength : 0;
    const uint64_t uiNewLength = uint64_t(uiOldLength) + uiLength;
    if (pkOld && pkOld->m_uiRefCount == 1 && uiNewLength + 1 <= pkOld->m_uiCapacity - sizeof(Block))
    {
        // In place; the source may be these very characters, which do not move.
        memmove(pkOld->Text() + uiOldLength, pcText, uiLength);
    }
    else
    {
        // The old block (which may hold the source) stays alive until the copy is made.
        unsigned int uiCapacity = BlockSizeFor(static_cast<unsigned int>(uiNewLength));
        if (pkOld && uiNewLength + 1 <= pkOld->m_uiCapacity - sizeof(Block))
            uiCapacity = pkOld->m_uiCapacity; // shared: a private copy of the same size
        Block* pkNew = NewBlock(uiCapacity);
        // A length above zero implies an old block, so the pointer is not null here.
        if (uiOldLength)
            memcpy(pkNew->Text(), pkOld->Text(), uiOldLength);
        memcpy(pkNew->Text() + uiOldLength, pcText, uiLength);
        m_pkBlock = pkNew;
        ReleaseBlock(pkOld);
    }
    m_pkBlock->m_uiLength = static_cast<uint32_t>(uiNewLength);
    m_pkBlock->Text()[uiNewLength] = '\0';
}

void NiTextBuffer::Append(const char* pcText)
{
    if (pcText)
        AppendBytes(pcText, static_cast<unsigned int>(strlen(pcText)));
}

void NiTextBuffer::Append(const NiFixedString& kText)
{
    Append(kText.GetString());
}

void NiTextBuffer::Append(const NiTextBuffer& kOther)
{
    if (!kOther.m_pkBlock)
        return;
    // Held across the append: appending a buffer to itself reads the old characters.
    NiTextBuffer kHold(kOther);
    // For a self-append the hold makes the count at least 2, so AppendBytes builds a new block and
    // leaves the source untouched.
    AppendBytes(kHold.m_pkBlock->Text(), kHold.m_pkBlock->m_uiLength);
}

void NiTextBuffer::FromInt(int iValue)
{
    // The longest result, "-2147483648", takes 11 characters and the NUL.
    char acText[16];
    snprintf(acText, sizeof(acText), "%d", iValue);
    Assign(acText);
}

unsigned int NiTextBuffer::GetLength() const
{
    return m_pkBlock ? m_pkBlock->m_uiLength : 0;
}

const char* NiTextBuffer::GetText() const
{
    return m_pkBlock ? m_pkBlock->Text() : "";
}

int NiTextBuffer::Compare(const char* pcText) const
{
    const unsigned char* pucA = reinterpret_cast<const unsigned char*>(GetText());
    const unsigned char* pucB = reinterpret_cast<const unsigned char*>(pcText ? pcText : "");
    // Stops at the first difference or at the end of this text; "ab" against "abc" gives 0 - 99 =
    // -99.
    while (*pucA && *pucA == *pucB)
    {
        pucA++;
        pucB++;
    }
    return int(*pucA) - int(*pucB);
}

unsigned int NiTextBuffer::GetCapacity() const
{
    // The header is counted too, so 12 of these bytes hold no text.
    return m_pkBlock ? m_pkBlock->m_uiCapacity : 0;
}

unsigned int NiTextBuffer::GetBlockRefCount() const
{
    return m_pkBlock ? m_pkBlock->m_uiRefCount : 0;
}
