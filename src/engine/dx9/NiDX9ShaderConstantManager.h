#pragma once
// Stages the values of every shader constant register between draws and uploads, right before
// a draw, only the register range of each file that changed since the last upload. A register
// staged with the bytes the device already holds (or will hold at the next upload) is left out
// of the range; a register the device's value of which is not known (never staged since the
// device was made or reset) is always staged.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "platform/d3d9/D3D9.h"

#include <cstdint>
#include <cstring>

class NiDX9Renderer;

NiSmartPointer(NiDX9ShaderConstantManager);

class NiDX9ShaderConstantManager : public NiRefObject
{
public:
    // The register files, in upload order.
    enum File
    {
        VERTEX_FLOAT,
        PIXEL_FLOAT,
        VERTEX_BOOL,
        PIXEL_BOOL,
        VERTEX_INT,
        PIXEL_INT,
        FILE_COUNT
    };

    static NiDX9ShaderConstantManager* Create(NiDX9Renderer* pkRenderer, const D3DCAPS9& kCaps);
    ~NiDX9ShaderConstantManager() override;
    NiDX9ShaderConstantManager(const NiDX9ShaderConstantManager&) = delete;
    NiDX9ShaderConstantManager& operator=(const NiDX9ShaderConstantManager&) = delete;

    // False, staging nothing, when the registers run past the file.
    bool SetVertexShaderConstantF(unsigned int uiStart, const float* pfData, unsigned int uiCount);
    bool SetVertexShaderConstantI(unsigned int uiStart, const int* piData, unsigned int uiCount);
    bool SetVertexShaderConstantB(unsigned int uiStart, const BOOL* pbData, unsigned int uiCount);
    bool SetPixelShaderConstantF(unsigned int uiStart, const float* pfData, unsigned int uiCount);
    bool SetPixelShaderConstantI(unsigned int uiStart, const int* piData, unsigned int uiCount);
    bool SetPixelShaderConstantB(unsigned int uiStart, const BOOL* pbData, unsigned int uiCount);
    // The float registers of the vertex or the pixel file, as the calls above.
    bool SetShaderConstantF(bool bPixel, unsigned int uiStart, const float* pfData, unsigned int uiCount)
    {
        return StageRegisters<16>(m_akFiles[bPixel ? PIXEL_FLOAT : VERTEX_FLOAT], uiStart, pfData, uiCount);
    }
    // Tags name the values the float registers hold (0: none; the constant maps give them, see
    // NiD3DShaderConstantMap): a tagged write gives register i of its range the tag plus i, any
    // write that changes a register's bytes takes its tag away, and so does a device reset. A
    // range that holds a tag holds the value it names, staged for the device.
    bool HoldsTagged(bool bPixel, unsigned int uiStart, unsigned int uiCount, uint64_t ulTag) const
    {
        const RegisterFile& kFile = m_akFiles[bPixel ? PIXEL_FLOAT : VERTEX_FLOAT];
        if (!kFile.m_pulTags || uiCount == 0 || static_cast<uint64_t>(uiStart) + uiCount > kFile.m_uiCount)
            return false;
        for (unsigned int i = 0; i < uiCount; i++)
            if (kFile.m_pulTags[uiStart + i] != ulTag + i)
                return false;
        return true;
    }
    bool SetShaderConstantFTagged(bool bPixel, unsigned int uiStart, const float* pfData, unsigned int uiCount,
                                  uint64_t ulTag)
    {
        RegisterFile& kFile = m_akFiles[bPixel ? PIXEL_FLOAT : VERTEX_FLOAT];
        if (!StageRegisters<16>(kFile, uiStart, pfData, uiCount))
            return false;
        if (kFile.m_pulTags)
            for (unsigned int i = 0; i < uiCount; i++)
                kFile.m_pulTags[uiStart + i] = ulTag + i;
        kFile.m_ulChanges++;
        return true;
    }
    // Moves whenever a register of the vertex or pixel float file may change its bytes, its tag or
    // whether the device's value is known: while it stays, every register holds what it held.
    uint64_t GetFloatChanges(bool bPixel) const { return m_akFiles[bPixel ? PIXEL_FLOAT : VERTEX_FLOAT].m_ulChanges; }
    // Elements of a palette, each uiRegisters float registers, staged from uiStart on in one pass:
    // element i is element pusOrder[i] of the source (element i without an order). What it leaves
    // (values, uploaded range, tags) is what staging the elements one after the other leaves.
    // False, staging nothing, when the elements run past the file.
    bool SetShaderConstantElementsF(bool bPixel, unsigned int uiStart, const float* pfSource,
                                    const unsigned short* pusOrder, unsigned int uiElements, unsigned int uiRegisters);
    void CommitShaderConstants();
    // The device lost its registers' values (a reset): every register is staged again when next
    // written, whatever its bytes.
    void ForgetDeviceValues();

    unsigned int GetRegisterCount(File eFile) const { return m_akFiles[eFile].m_uiCount; }
    // The dirty range [first, end); empty when first >= end.
    unsigned int GetDirtyFirst(File eFile) const { return m_akFiles[eFile].m_uiDirtyFirst; }
    unsigned int GetDirtyEnd(File eFile) const { return m_akFiles[eFile].m_uiDirtyEnd; }
    const void* GetValues(File eFile) const { return m_akFiles[eFile].m_pvValues; }
    bool GetSoftwareConstants() const { return m_bSoftwareConstants; }

protected:
    NiDX9ShaderConstantManager(NiDX9Renderer* pkRenderer, IDirect3DDevice9* pkDevice);

    struct RegisterFile
    {
        unsigned int m_uiCount = 0;
        unsigned int m_uiRegisterSize = 16;
        void* m_pvValues = nullptr;
        unsigned int m_uiDirtyFirst = 0;
        unsigned int m_uiDirtyEnd = 0;
        // One bit a register: set once the register's staged value is what the device holds
        // or is given at the next upload.
        uint64_t* m_pulKnown = nullptr;
        // The float files' tags, one a register (see HoldsTagged).
        uint64_t* m_pulTags = nullptr;
        // See GetFloatChanges.
        uint64_t m_ulChanges = 0;
    };
    void Allocate(File eFile, unsigned int uiCount, unsigned int uiRegisterSize);
    bool Stage(File eFile, unsigned int uiStart, const void* pvData, unsigned int uiCount)
    {
        RegisterFile& kFile = m_akFiles[eFile];
        return kFile.m_uiRegisterSize == 16 ? StageRegisters<16>(kFile, uiStart, pvData, uiCount)
                                            : StageRegisters<4>(kFile, uiStart, pvData, uiCount);
    }
    // Stages the registers [start, start + count) from the first whose bytes differ from the staged
    // ones on (all of them when they are not known), their tags cleared: how many at the start
    // were the same (count when all were, and nothing was staged).
    template <unsigned int SIZE>
    static unsigned int CopyDiffering(RegisterFile& kFile, unsigned int uiStart, const unsigned char* pucData,
                                      unsigned int uiCount, bool bKnown)
    {
        unsigned char* pucValues = static_cast<unsigned char*>(kFile.m_pvValues) + static_cast<size_t>(uiStart) * SIZE;
        unsigned int uiSame = 0;
        if (bKnown)
        {
            while (uiSame < uiCount && std::memcmp(pucValues + uiSame * SIZE, pucData + uiSame * SIZE, SIZE) == 0)
                uiSame++;
            if (uiSame == uiCount)
                return uiCount;
        }
        for (unsigned int i = uiSame; i < uiCount; i++)
            std::memcpy(pucValues + i * SIZE, pucData + i * SIZE, SIZE);
        if (kFile.m_pulTags)
            for (unsigned int i = uiSame; i < uiCount; i++)
                kFile.m_pulTags[uiStart + i] = 0;
        return uiSame;
    }
    // Elements of ROWS registers each, all of them known, staged from uiStart on as
    // SetShaderConstantElementsF stages them: an element of the bytes staged is left as it is,
    // another is staged from its first register that differs on (its tags cleared), and the
    // dirty range widened over them. Whether any register changed.
    template <unsigned int ROWS>
    static bool StageKnownElements(RegisterFile& kFile, unsigned int uiStart, const unsigned char* pucSource,
                                   const unsigned short* pusOrder, unsigned int uiElements)
    {
        constexpr size_t BYTES = size_t(ROWS) * 16;
        unsigned char* pucValues = static_cast<unsigned char*>(kFile.m_pvValues) + static_cast<size_t>(uiStart) * 16;
        unsigned int uiFirst = 0, uiEnd = 0;
        for (unsigned int e = 0; e < uiElements; e++, pucValues += BYTES)
        {
            const unsigned char* pucElement = pucSource + (pusOrder ? pusOrder[e] : e) * BYTES;
            const unsigned int uiSame = SameRows<ROWS>(pucValues, pucElement);
            if (uiSame == ROWS)
                continue;
            for (unsigned int i = uiSame; i < ROWS; i++)
                std::memcpy(pucValues + i * 16, pucElement + i * 16, 16);
            const unsigned int uiElementStart = uiStart + e * ROWS;
            if (kFile.m_pulTags)
                for (unsigned int i = uiSame; i < ROWS; i++)
                    kFile.m_pulTags[uiElementStart + i] = 0;
            if (uiEnd == 0)
                uiFirst = uiElementStart + uiSame;
            uiEnd = uiElementStart + ROWS;
        }
        if (uiEnd == 0)
            return false;
        if (uiFirst < kFile.m_uiDirtyFirst)
            kFile.m_uiDirtyFirst = uiFirst;
        if (uiEnd > kFile.m_uiDirtyEnd)
            kFile.m_uiDirtyEnd = uiEnd;
        return true;
    }
    // How many registers at the start of the ROWS registers hold the same bytes (ROWS when all do).
    template <unsigned int ROWS>
    static unsigned int SameRows(const unsigned char* pucA, const unsigned char* pucB)
    {
        unsigned int uiSame = 0;
        while (uiSame < ROWS && std::memcmp(pucA + uiSame * 16, pucB + uiSame * 16, 16) == 0)
            uiSame++;
        return uiSame;
    }
    // Copies the registers from the first whose bytes differ from the staged ones (or that is
    // not known) and widens the dirty range over them.
    template <unsigned int SIZE>
    static bool StageRegisters(RegisterFile& kFile, unsigned int uiStart, const void* pvData, unsigned int uiCount)
    {
        if (static_cast<uint64_t>(uiStart) + uiCount > kFile.m_uiCount || (uiCount && !pvData))
            return false;
        if (uiCount == 0)
            return true;
        const unsigned char* pucData = static_cast<const unsigned char*>(pvData);
        // Nearly every write lies within one word of the known bits.
        const bool bOneWord = uiCount < 64 && (uiStart & 63) + uiCount <= 64;
        const uint64_t ulMask = bOneWord ? ((uint64_t(1) << uiCount) - 1) << (uiStart & 63) : 0;
        uint64_t& ulKnown = kFile.m_pulKnown[uiStart >> 6];
        const unsigned int uiSame =
            CopyDiffering<SIZE>(kFile, uiStart, pucData, uiCount,
                                bOneWord ? (ulKnown & ulMask) == ulMask : AreKnown(kFile, uiStart, uiCount));
        if (uiSame == uiCount)
            return true;
        kFile.m_ulChanges++;
        if (bOneWord)
            ulKnown |= ulMask;
        else
            MarkKnown(kFile, uiStart, uiCount);
        if (uiStart + uiSame < kFile.m_uiDirtyFirst)
            kFile.m_uiDirtyFirst = uiStart + uiSame;
        if (uiStart + uiCount > kFile.m_uiDirtyEnd)
            kFile.m_uiDirtyEnd = uiStart + uiCount;
        return true;
    }
    // The bits of [start, start + count) in the word of the register at start, and how many
    // registers of the range that word holds.
    static uint64_t KnownMask(unsigned int uiStart, unsigned int uiCount, unsigned int& uiBits)
    {
        const unsigned int uiBit = uiStart & 63;
        uiBits = uiCount < 64 - uiBit ? uiCount : 64 - uiBit;
        return (uiBits == 64 ? ~uint64_t(0) : (uint64_t(1) << uiBits) - 1) << uiBit;
    }
    static bool AreKnown(const RegisterFile& kFile, unsigned int uiStart, unsigned int uiCount)
    {
        while (uiCount)
        {
            unsigned int uiBits;
            const uint64_t ulMask = KnownMask(uiStart, uiCount, uiBits);
            if ((kFile.m_pulKnown[uiStart >> 6] & ulMask) != ulMask)
                return false;
            uiStart += uiBits;
            uiCount -= uiBits;
        }
        return true;
    }
    static void MarkKnown(RegisterFile& kFile, unsigned int uiStart, unsigned int uiCount)
    {
        while (uiCount)
        {
            unsigned int uiBits;
            kFile.m_pulKnown[uiStart >> 6] |= KnownMask(uiStart, uiCount, uiBits);
            uiStart += uiBits;
            uiCount -= uiBits;
        }
    }
    // The registers of the range are no longer known.
    static void ForgetKnown(RegisterFile& kFile, unsigned int uiStart, unsigned int uiCount);
    static void ClearDirty(RegisterFile& kFile);

    RegisterFile m_akFiles[FILE_COUNT];
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiDX9Renderer* m_pkRenderer = nullptr;
    bool m_bSoftwareConstants = false;
};

// The name of a Direct3D result for the renderer's messages; "UNKNOWN!" for any other value.
const char* NiDX9ErrorName(HRESULT hr);
