#pragma once
// One shader read from a binary shader file: its attributes, packing definitions and
// implementations, each a complete way of drawing with its own hardware requirements, passes
// and constant maps. Asked for a Direct3D 9 shader, it picks the implementation the hardware
// can run (the requested one when possible, else the best) and builds a binary shader from it.
#include "engine/main/NiShader.h"
#include "engine/main/NiShaderDesc.h"
#include "engine/shaders/nsb/NSBAttributeDesc.h"
#include "engine/shaders/nsb/NSBPackingDef.h"
#include "engine/shaders/nsb/NSBPass.h"
#include "engine/shaders/nsb/NSBUtility.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class NiBinaryShader;
class NiD3DShaderInterface;
class NiDX9Renderer;
class NiRenderer;
class NiShader;

NiSmartPointer(NiBinaryShader);

// What an implementation needs of the hardware.
class NSBRequirements : public NiMemObject
{
public:
    uint32_t m_uiVSVersion = 0;
    uint32_t m_uiGSVersion = 0;
    uint32_t m_uiPSVersion = 0;
    uint32_t m_uiUserVersion = 0;
    uint32_t m_uiPlatformFlags = 0;
    bool m_bUsesNiRenderState = false;
    bool m_bUsesNiLightState = false;
    uint32_t m_uiBonesPerPartition = 0;
    uint32_t m_uiBoneMatrixRegisters = 0;
    uint32_t m_uiBoneCalcMethod = 0;
    uint32_t m_uiBinormalTangentMethod = 0;
    uint32_t m_uiBinormalTangentUVSource = 0xFFFF;
    bool m_bSoftwareVPAcceptable = false;
    bool m_bSoftwareVPRequired = false;

    // Versions with a missing one (0) given as the lowest version of its kind.
    uint32_t GetVSVersion() const { return m_uiVSVersion ? m_uiVSVersion : 0xFFFE0000u; }
    uint32_t GetGSVersion() const { return m_uiGSVersion ? m_uiGSVersion : 0xFFFD0000u; }
    uint32_t GetPSVersion() const { return m_uiPSVersion ? m_uiPSVersion : 0xFFFF0000u; }
    uint32_t GetUserVersion() const { return m_uiUserVersion ? m_uiUserVersion : 0xFFFE0000u; }

    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);
};

// What the hardware offers: (maximum, minimum, current) per version kind.
struct NSBHardwareDesc
{
    uint32_t m_uiVSMax = 0, m_uiVSMin = 0xFFFE0000u, m_uiVSCurrent = 0;
    uint32_t m_uiGSMax = 0xFFFD0400u, m_uiGSMin = 0xFFFD0000u, m_uiGSCurrent = 0xFFFD0400u;
    uint32_t m_uiPSMax = 0, m_uiPSMin = 0xFFFF0000u, m_uiPSCurrent = 0;
    uint32_t m_uiUserMax = 0xFFFE0000u, m_uiUserMin = 0xFFFE0000u, m_uiUserCurrent = 0xFFFE0000u;
    uint32_t m_uiPlatformFlags = 2;
    bool m_bSoftwareVPAvailable = false;
};

class NSBImplementation : public NiMemObject
{
public:
    NSBImplementation();
    ~NSBImplementation();

    const char* GetName() const { return NSBUtility::Text(m_kName); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    const char* GetDescription() const { return NSBUtility::Text(m_kDescription); }
    void SetDescription(const char* pcText) { m_kDescription = pcText ? pcText : ""; }
    const char* GetClassName() const { return NSBUtility::Text(m_kClassName); }
    void SetClassName(const char* pcName) { m_kClassName = pcName ? pcName : ""; }
    const char* GetPackingDef() const { return NSBUtility::Text(m_kPackingDef); }
    void SetPackingDef(const char* pcName) { m_kPackingDef = pcName ? pcName : ""; }

    uint32_t m_uiIndex = 0;
    NSBUserDefinedDataSetPtr m_spUserDefinedDataSet;
    bool m_bSoftwareVP = false;

    // Created on first request.
    NSBRequirements* GetRequirements();
    const NSBRequirements* PeekRequirements() const { return m_pkRequirements.get(); }
    NSBStateGroup* GetRenderStateGroup();
    NSBStateGroup* PeekRenderStateGroup() const { return m_pkRenderStates.get(); }
    NSBPass* GetPass(unsigned int uiIndex, bool bCreate);
    unsigned int GetPassArraySize() const { return static_cast<unsigned int>(m_kPasses.size()); }
    unsigned int GetPassCount() const;
    NSBConstantMap* GetVertexConstantMap(unsigned int uiIndex) { return NSBPass::MapAt(m_kVertexMaps, uiIndex, 0); }
    NSBConstantMap* GetPixelConstantMap(unsigned int uiIndex) { return NSBPass::MapAt(m_kPixelMaps, uiIndex, 1); }
    NSBConstantMap* GetGeometryConstantMap(unsigned int uiIndex) { return NSBPass::MapAt(m_kGeometryMaps, uiIndex, 2); }
    NSBConstantMap* PeekVertexConstantMap(unsigned int uiIndex) const { return NSBPass::Peek(m_kVertexMaps, uiIndex); }
    NSBConstantMap* PeekPixelConstantMap(unsigned int uiIndex) const { return NSBPass::Peek(m_kPixelMaps, uiIndex); }
    NSBConstantMap* PeekGeometryConstantMap(unsigned int uiIndex) const
    {
        return NSBPass::Peek(m_kGeometryMaps, uiIndex);
    }
    unsigned int GetVertexConstantMapArraySize() const { return static_cast<unsigned int>(m_kVertexMaps.size()); }
    unsigned int GetGeometryConstantMapArraySize() const { return static_cast<unsigned int>(m_kGeometryMaps.size()); }
    unsigned int GetPixelConstantMapArraySize() const { return static_cast<unsigned int>(m_kPixelMaps.size()); }

    // Fills a binary shader from the implementation; false when a step fails.
    bool SetupNiBinaryShader(NiBinaryShader& kShader, NiShaderDesc* pkDesc, const char* pcShaderName);
    // Whether a last-built shader was held; drops it.
    bool ReleaseShader();
    NiBinaryShader* GetLastShader() const;
    // Makes pkShader (may be null) the last-built shader again: a build that failed after its
    // set-up gives the implementation back the shader it held before.
    void RestoreLastShader(NiBinaryShader* pkShader);
    // The last Direct3D 10 shader built from the implementation (held), and its release.
    void SetLastD3D10Shader(NiShader* pkShader) { m_spLastD3D10Shader = pkShader; }
    NiShader* GetLastD3D10Shader() const { return m_spLastD3D10Shader; }
    bool ReleaseD3D10Shader();

    bool SaveBinary(NiBinaryStream& kStream) const;
    bool LoadBinary(NiBinaryStream& kStream);

private:
    std::string m_kName;
    std::string m_kDescription;
    std::string m_kClassName;
    std::string m_kPackingDef;
    std::unique_ptr<NSBRequirements> m_pkRequirements;
    std::unique_ptr<NSBStateGroup> m_pkRenderStates;
    std::vector<NSBConstantMapPtr> m_kVertexMaps;
    std::vector<NSBConstantMapPtr> m_kPixelMaps;
    std::vector<NSBConstantMapPtr> m_kGeometryMaps;
    std::vector<std::unique_ptr<NSBPass>> m_kPasses;
    NiBinaryShaderPtr m_spLastShader;
    NiShaderPtr m_spLastD3D10Shader;
};

NiSmartPointer(NSBShader);

class NSBShader : public NiRefObject
{
public:
    // Class name -> a new shader of that class, or null for the binary shader itself.
    typedef NiD3DShaderInterface* (*CREATENIBINARYSHADER)(const char* pcClassName);

    NSBShader();
    ~NSBShader() override;

    const char* GetName() const { return NSBUtility::Text(m_kName); }
    void SetName(const char* pcName) { m_kName = pcName ? pcName : ""; }
    const char* GetDescription() const { return NSBUtility::Text(m_kDescription); }
    void SetDescription(const char* pcText) { m_kDescription = pcText ? pcText : ""; }

    // The file through the engine file layer; false when it cannot be opened or read.
    bool Load(const char* pcFileName);
    bool Save(const char* pcFileName, bool bSwap = false);
    virtual bool LoadBinary(NiBinaryStream& kStream);
    // Writes the current version; bSwap writes the other byte order.
    bool SaveBinary(NiBinaryStream& kStream, bool bSwap = false);

    // A new Direct3D shader of the implementation (0xFFFFFFFF: the best), or null.
    NiShader* GetD3DShader(NiRenderer* pkRenderer, unsigned int uiImplementation);
    // Built on the first request.
    NiShaderDesc* GetShaderDesc();

    NSBImplementation* GetImplementation(const char* pcName, bool bCreate, unsigned int uiIndex);
    NSBImplementation* GetImplementationByIndex(unsigned int uiIndex) const
    {
        return uiIndex < m_kImplementations.size() ? m_kImplementations[uiIndex].get() : nullptr;
    }
    unsigned int GetImplementationCount() const { return m_uiImplementationCount; }
    NSBPackingDef* GetPackingDef(const char* pcName, bool bCreate);
    unsigned int GetPackingDefCount() const { return static_cast<unsigned int>(m_kPackingDefs.size()); }

    NSBAttributeTable* GetGlobalAttributeTable() { return &m_kGlobalAttributes; }
    NSBAttributeTable* GetAttributeTable() { return &m_kAttributes; }
    NSBObjectTable* GetObjectTable() { return &m_kObjects; }
    NSBUserDefinedDataSet* GetUserDefinedDataSet() const { return m_spUserDefinedDataSet; }
    void SetUserDefinedDataSet(NSBUserDefinedDataSet* pkSet) { m_spUserDefinedDataSet = pkSet; }

    uint32_t GetMinVertexShaderVersion() const { return m_uiMinVS; }
    uint32_t GetMaxVertexShaderVersion() const { return m_uiMaxVS; }
    uint32_t GetMinGeometryShaderVersion() const { return m_uiMinGS; }
    uint32_t GetMaxGeometryShaderVersion() const { return m_uiMaxGS; }
    uint32_t GetMinPixelShaderVersion() const { return m_uiMinPS; }
    uint32_t GetMaxPixelShaderVersion() const { return m_uiMaxPS; }
    uint32_t GetMinUserVersion() const { return m_uiMinUser; }
    uint32_t GetMaxUserVersion() const { return m_uiMaxUser; }
    uint32_t GetPlatformFlags() const { return m_uiPlatformFlags; }

    // 0: cannot run; 1: can run; 2: matches the hardware's current versions exactly.
    static unsigned int IsImplementationValid(NSBImplementation* pkImplementation, const NSBHardwareDesc& kHardware);
    NSBImplementation* GetBestImplementation(NiRenderer* pkRenderer);
    static void SetupHardwareDesc(NiRenderer* pkRenderer, NSBHardwareDesc& kHardware);

    bool RegisterTextureStageGlobals(NSBImplementation* pkImplementation);
    bool ReleaseTextureStageGlobals(NSBImplementation* pkImplementation);

    // Installs a creation callback (null: the default); answers the previous one.
    static CREATENIBINARYSHADER SetCreateNiBinaryShaderCallback(CREATENIBINARYSHADER pfnCallback);
    static CREATENIBINARYSHADER GetCreateNiBinaryShaderCallback() { return ms_pfnCreateNiBinaryShader; }
    static NiD3DShaderInterface* DefaultCreateNiBinaryShader(const char* pcClassName);

    // Widens the version ranges and platform flags by one implementation's requirements (as
    // files of the given version carry them); a version never given lowers its minimum to 0.
    void WidenRanges(const NSBRequirements& kRequirements, uint32_t uiVersion);

private:
    NSBImplementation* PickBest(const NSBHardwareDesc& kHardware);

    std::string m_kName;
    std::string m_kDescription;
    uint32_t m_uiMinVS = 0xFFFFFFFFu, m_uiMaxVS = 0;
    uint32_t m_uiMinGS = 0xFFFFFFFFu, m_uiMaxGS = 0;
    uint32_t m_uiMinPS = 0xFFFFFFFFu, m_uiMaxPS = 0;
    uint32_t m_uiMinUser = 0xFFFFFFFFu, m_uiMaxUser = 0;
    uint32_t m_uiPlatformFlags = 0;
    NSBUserDefinedDataSetPtr m_spUserDefinedDataSet;
    NSBAttributeTable m_kGlobalAttributes;
    NSBAttributeTable m_kAttributes;
    NSBObjectTable m_kObjects;
    std::map<std::string, std::unique_ptr<NSBPackingDef>> m_kPackingDefs;
    std::vector<std::unique_ptr<NSBImplementation>> m_kImplementations;
    unsigned int m_uiImplementationCount = 0;
    NiShaderDescPtr m_spShaderDesc;

    static CREATENIBINARYSHADER ms_pfnCreateNiBinaryShader;
};
