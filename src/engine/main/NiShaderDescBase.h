/*
 * Holds the descriptive data of shaders: the texts in a base class, and the hardware needs in a
 * class derived from it. The needs are filled in step by step, with versions widening a range and
 * platforms setting bits in one mask, and are read back through plain getters. Nothing here
 * compares them with real hardware; the classes only store what they are told.
 */
#pragma once
// The common base of the shader system's descriptions: a name and a description text, each an
// owned copy made with the engine allocator, null when empty.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"

#include <cstdint>

class NiShaderDescBase : public NiRefObject
{
public:
    NiShaderDescBase() {}
    ~NiShaderDescBase() override;
    // Copying is ruled out because two objects would then hold the same text pointers and both
    // destructors would free them.
    NiShaderDescBase(const NiShaderDescBase&) = delete;
    NiShaderDescBase& operator=(const NiShaderDescBase&) = delete;

    // The pointer is to the object's own copy and holds only until the next SetName or the end of
    // the object. It is null when no name is set, so test it before any string call.
    virtual const char* GetName() const { return m_pcName; }
    virtual const char* GetDescription() const { return m_pcDescription; }
    // Frees the current copy; a null or empty text leaves none.
    virtual void SetName(const char* pcName);
    virtual void SetDescription(const char* pcDescription);

protected:
    // Replaces an owned text with a copy of another (null for a null or empty text).
    static void ReplaceOwnedText(char*& pcOwned, const char* pcText);

    char* m_pcName = nullptr;
    char* m_pcDescription = nullptr;
};

// What one shader implementation (or a whole shader or library) needs of the hardware: version
// ranges per program kind, platforms, and its vertex-processing requirements.
class NiShaderRequirementDesc : public NiShaderDescBase
{
public:
    // Each value is a single bit, so several platforms can be held in one word: DX9 and D3D10
    // together are 0x22.
    enum : uint32_t
    {
        NISHADER_DX9 = 0x02,
        NISHADER_XENON = 0x08,
        NISHADER_PS3 = 0x10,
        NISHADER_D3D10 = 0x20
    };

    NiShaderRequirementDesc() {}
    ~NiShaderRequirementDesc() override {}

    // Until a version of a kind has been added, its minimum reads 0xFFFFFFFF and its maximum 0. A
    // minimum above the maximum therefore means that no version was given.
    virtual uint32_t GetMinVertexShaderVersion() const { return m_uiMinVertexShaderVersion; }
    virtual uint32_t GetMaxVertexShaderVersion() const { return m_uiMaxVertexShaderVersion; }
    virtual uint32_t GetMinGeometryShaderVersion() const { return m_uiMinGeometryShaderVersion; }
    virtual uint32_t GetMaxGeometryShaderVersion() const { return m_uiMaxGeometryShaderVersion; }
    virtual uint32_t GetMinPixelShaderVersion() const { return m_uiMinPixelShaderVersion; }
    virtual uint32_t GetMaxPixelShaderVersion() const { return m_uiMaxPixelShaderVersion; }
    virtual uint32_t GetMinUserDefinedVersion() const { return m_uiMinUserDefinedVersion; }
    virtual uint32_t GetMaxUserDefinedVersion() const { return m_uiMaxUserDefinedVersion; }
    virtual uint32_t GetPlatformFlags() const { return m_uiPlatformFlags; }

    // PS3 has a bit but no query or setter of its own; it is reached through GetPlatformFlags,
    // AddPlatformFlags and RemovePlatformFlags.
    virtual bool SupportsDX9() const { return (m_uiPlatformFlags & NISHADER_DX9) != 0; }
    virtual bool SupportsD3D10() const { return (m_uiPlatformFlags & NISHADER_D3D10) != 0; }
    virtual bool SupportsXenon() const { return (m_uiPlatformFlags & NISHADER_XENON) != 0; }

    // Each widens its range to take the version in (versions compare as unsigned words).
    virtual void AddVertexShaderVersion(uint32_t uiVersion);
    virtual void AddGeometryShaderVersion(uint32_t uiVersion);
    virtual void AddPixelShaderVersion(uint32_t uiVersion);
    virtual void AddUserDefinedVersion(uint32_t uiVersion);
    // Takes a mask of one or more bits and leaves the other platforms as they are, so adding 0x20
    // to 0x02 gives 0x22.
    virtual void AddPlatformFlags(uint32_t uiFlags) { m_uiPlatformFlags |= uiFlags; }
    virtual void RemovePlatformFlags(uint32_t uiFlags) { m_uiPlatformFlags &= ~uiFlags; }
    virtual void SetSupportsDX9(bool bSupports) { SetPlatformBit(NISHADER_DX9, bSupports); }
    virtual void SetSupportsD3D10(bool bSupports) { SetPlatformBit(NISHADER_D3D10, bSupports); }
    virtual void SetSupportsXenon(bool bSupports) { SetPlatformBit(NISHADER_XENON, bSupports); }

    virtual void SetShaderFlag(bool bFlag) { m_bShaderFlag = bFlag; }
    virtual void SetBonesPerPartition(uint32_t uiBones) { m_uiBonesPerPartition = uiBones; }
    virtual void SetBinormalTangentMethod(uint32_t uiMethod) { m_uiBinormalTangentMethod = uiMethod; }
    virtual void SetBinormalTangentUVSource(uint16_t usSource) { m_usBinormalTangentUVSource = usSource; }
    // Fallback and required are stored separately; setting one does not change the other.
    virtual void SetSoftwareVPFallback(bool bFallback) { m_bSoftwareVPFallback = bFallback; }
    virtual void SetSoftwareVPRequired(bool bRequired) { m_bSoftwareVPRequired = bRequired; }

    uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    bool GetSoftwareVPFallback() const { return m_bSoftwareVPFallback; }
    bool GetSoftwareVPRequired() const { return m_bSoftwareVPRequired; }
    uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    uint16_t GetBinormalTangentUVSource() const { return m_usBinormalTangentUVSource; }
    bool GetShaderFlag() const { return m_bShaderFlag; }

protected:
    // Works on a minimum and maximum passed by reference, so one function serves all four kinds of
    // version.
    static void WidenRange(uint32_t& uiMin, uint32_t& uiMax, uint32_t uiVersion);
    // Changes just the given bit: with flags 0x22, clearing DX9 (0x02) leaves 0x20. Repeating a
    // call changes nothing more.
    void SetPlatformBit(uint32_t uiBit, bool bSet)
    {
        m_uiPlatformFlags = bSet ? (m_uiPlatformFlags | uiBit) : (m_uiPlatformFlags & ~uiBit);
    }

    // Each range starts reversed, with the largest word as minimum and 0 as maximum, so that the
    // first version added becomes both limits. A minimum starting at 0 could never be raised by
    // WidenRange.
    uint32_t m_uiMinVertexShaderVersion = 0xFFFFFFFFu;
    uint32_t m_uiMaxVertexShaderVersion = 0;
    uint32_t m_uiMinGeometryShaderVersion = 0xFFFFFFFFu;
    uint32_t m_uiMaxGeometryShaderVersion = 0;
    uint32_t m_uiMinPixelShaderVersion = 0xFFFFFFFFu;
    uint32_t m_uiMaxPixelShaderVersion = 0;
    uint32_t m_uiMinUserDefinedVersion = 0xFFFFFFFFu;
    uint32_t m_uiMaxUserDefinedVersion = 0;
    uint32_t m_uiPlatformFlags = 0;
    uint32_t m_uiBonesPerPartition = 0;
    uint32_t m_uiBinormalTangentMethod = 0;
    // Reads 0xFFFF until it is set, unlike the fields around it, which start at 0 or false.
    uint16_t m_usBinormalTangentUVSource = 0xFFFF;
    bool m_bSoftwareVPFallback = false;
    bool m_bSoftwareVPRequired = false;
    bool m_bShaderFlag = false;
};
// Supplies the NiShaderRequirementDescPtr type, the form in which a shader description holds its
// implementations.
NiSmartPointer(NiShaderRequirementDesc);
