/*
 * Reads and writes binary shader files and turns one of a file's implementations into a
 * NiBinaryShader for a renderer. A shader holds implementations and packing definitions, and an
 * implementation holds passes; loading and saving walk that tree in one fixed field order. The
 * loader publishes the file's version through NSBUtility, and the nested loaders consult it to
 * skip fields that older files lack, so the version must be set before any of them runs. To build
 * a shader, the renderer's limits are collected, an implementation is picked against them, and its
 * states, constant maps, passes and vertex declaration are copied into the new object. The
 * implementation keeps a reference to the last shader built from it.
 */
#include "engine/shaders/nsb/NSBShader.h"

#include "engine/dx9/NiD3DPass.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DUtility.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiDX9ShaderDeclaration.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/shaders/nsb/NiBinaryShader.h"
#include "engine/system/NiFile.h"

#include <cstring>
#include <memory>

// Starts at the default, and SetCreateNiBinaryShaderCallback swaps a null for the default, so
// GetD3DShader calls through it without a null test.
NSBShader::CREATENIBINARYSHADER NSBShader::ms_pfnCreateNiBinaryShader = &NSBShader::DefaultCreateNiBinaryShader;

namespace
{
// Engine debug output: the texts are formatted and dropped.
void NSBShaderDebug(const char*, ...)
{}

// Passing a null pointer to a %s is undefined, so a missing name is printed as empty text.
const char* NSBShaderText(const char* pcText)
{
    return pcText ? pcText : "";
}
} // namespace

// The field order is the file format and has to match LoadBinary. The && chain keeps that order
// and stops at the first failed write. All fields are written, whatever their values, because the
// header carries the current version and a reader will expect the full layout.
bool NSBRequirements::SaveBinary(NiBinaryStream& kStream) const
{
    return NSBUtility::WriteU32(kStream, m_uiPSVersion) && NSBUtility::WriteU32(kStream, m_uiVSVersion) &&
           NSBUtility::WriteU32(kStream, m_uiGSVersion) && NSBUtility::WriteU32(kStream, m_uiUserVersion) &&
           NSBUtility::WriteU32(kStream, m_uiPlatformFlags) && NSBUtility::WriteBool(kStream, m_bUsesNiRenderState) &&
           NSBUtility::WriteBool(kStream, m_bUsesNiLightState) &&
           NSBUtility::WriteU32(kStream, m_uiBonesPerPartition) &&
           NSBUtility::WriteU32(kStream, m_uiBoneMatrixRegisters) &&
           NSBUtility::WriteU32(kStream, m_uiBoneCalcMethod) &&
           NSBUtility::WriteU32(kStream, m_uiBinormalTangentMethod) &&
           NSBUtility::WriteU32(kStream, m_uiBinormalTangentUVSource) &&
           NSBUtility::WriteBool(kStream, m_bSoftwareVPAcceptable) &&
           NSBUtility::WriteBool(kStream, m_bSoftwareVPRequired);
}

// Fields that joined the format later are read only when the file's version has them: the geometry
// shader version from 0x00010013, the tangent UV source from 0x00010011 and the two software
// vertex processing flags from 0x00010007. Reading one from an older file would consume the bytes
// of the next field and shift everything after it. On false the object may be partly filled.
bool NSBRequirements::LoadBinary(NiBinaryStream& kStream)
{
    // This is the version NSBShader::LoadBinary stored for the file being read; it is shared
    // state, not part of the stream passed in.
    const uint32_t uiVersion = NSBUtility::GetReadVersion();
    if (!NSBUtility::ReadU32(kStream, m_uiPSVersion) || !NSBUtility::ReadU32(kStream, m_uiVSVersion))
        return false;
    if (uiVersion >= 0x00010013 && !NSBUtility::ReadU32(kStream, m_uiGSVersion))
        return false;
    if (!NSBUtility::ReadU32(kStream, m_uiUserVersion) || !NSBUtility::ReadU32(kStream, m_uiPlatformFlags) ||
        !NSBUtility::ReadBool(kStream, m_bUsesNiRenderState) || !NSBUtility::ReadBool(kStream, m_bUsesNiLightState) ||
        !NSBUtility::ReadU32(kStream, m_uiBonesPerPartition) ||
        !NSBUtility::ReadU32(kStream, m_uiBoneMatrixRegisters) || !NSBUtility::ReadU32(kStream, m_uiBoneCalcMethod) ||
        !NSBUtility::ReadU32(kStream, m_uiBinormalTangentMethod))
        return false;
    // Files before 0x00010011 have no such field and end up with 0xFFFF, the same value
    // SetupNiBinaryShader passes on when there are no requirements at all.
    m_uiBinormalTangentUVSource = 0xFFFF;
    if (uiVersion >= 0x00010011 && !NSBUtility::ReadU32(kStream, m_uiBinormalTangentUVSource))
        return false;
    if (uiVersion >= 0x00010007 && (!NSBUtility::ReadBool(kStream, m_bSoftwareVPAcceptable) ||
                                    !NSBUtility::ReadBool(kStream, m_bSoftwareVPRequired)))
        return false;
    return true;
}

NSBImplementation::NSBImplementation()
{}

NSBImplementation::~NSBImplementation()
{
    // The destructor body runs before the members are destroyed, so the reference to the built
    // shader goes before the passes and render states it was made from.
    m_spLastShader = nullptr;
}

// Creates the block on first use, so this is not a plain getter: after the call SaveBinary writes
// a present flag of 1 and a full block even if nothing was set. Use PeekRequirements to look
// without creating.
NSBRequirements* NSBImplementation::GetRequirements()
{
    if (!m_pkRequirements)
        m_pkRequirements = std::make_unique<NSBRequirements>();
    return m_pkRequirements.get();
}

// Created on first use like the requirements. A group left without states does no harm to a build,
// since SetupNiBinaryShader also checks the state count.
NSBStateGroup* NSBImplementation::GetRenderStateGroup()
{
    if (!m_pkRenderStates)
        m_pkRenderStates = std::make_unique<NSBStateGroup>();
    return m_pkRenderStates.get();
}

// The list may have holes. Asking an empty implementation for pass 2 with bCreate grows the list
// to 3 slots, fills slot 2 and leaves 0 and 1 null, so loops over the slots must test for null.
// Without bCreate a hole or an index past the end gives null. The implementation owns the pass.
NSBPass* NSBImplementation::GetPass(unsigned int uiIndex, bool bCreate)
{
    if (uiIndex < m_kPasses.size() && m_kPasses[uiIndex])
        return m_kPasses[uiIndex].get();
    // The largest index that can be created is 0xFFFE, which makes at most 65535 slots, the same
    // limit LoadBinary puts on the pass count.
    if (!bCreate || uiIndex >= 0xFFFF)
        return nullptr;
    if (uiIndex >= m_kPasses.size())
        m_kPasses.resize(size_t(uiIndex) + 1);
    m_kPasses[uiIndex] = std::make_unique<NSBPass>();
    return m_kPasses[uiIndex].get();
}

// Counts filled slots, not the list's length: with only pass 2 set it returns 1 while the list has
// 3 slots. It is no upper bound for pass indices.
unsigned int NSBImplementation::GetPassCount() const
{
    unsigned int uiCount = 0;
    for (const auto& pkPass : m_kPasses)
        uiCount += pkPass ? 1 : 0;
    return uiCount;
}

// Drops the implementation's own reference and tells whether there was one. The shader lives on if
// someone else still refers to it.
bool NSBImplementation::ReleaseShader()
{
    const bool bHeld = m_spLastShader != nullptr;
    m_spLastShader = nullptr;
    return bHeld;
}

// Returns a plain pointer. A caller that needs the shader past the next build or release must hold
// its own reference, as GetD3DShader does with spEarlier.
NiBinaryShader* NSBImplementation::GetLastShader() const
{
    return m_spLastShader;
}

// Undoes the replacement made at the end of SetupNiBinaryShader when a later build step fails.
// Null is a valid argument and leaves the implementation holding nothing, as before its first
// build.
void NSBImplementation::RestoreLastShader(NiBinaryShader* pkShader)
{
    m_spLastShader = pkShader;
}

bool NSBImplementation::ReleaseD3D10Shader()
{
    const bool bHeld = m_spLastD3D10Shader != nullptr;
    m_spLastD3D10Shader = nullptr;
    return bHeld;
}

// Fills kShader from this implementation and, only as its last step, records it as the last-built
// shader. A false return therefore leaves m_spLastShader as it was, but kShader may be half filled
// and should be dropped. The name is used only for the error text and may be null.
bool NSBImplementation::SetupNiBinaryShader(NiBinaryShader& kShader, NiShaderDesc* pkDesc, const char* pcShaderName)
{
    // Stands in when there are no requirements so that kReq can always be bound; the conditionals
    // below then pass fixed values rather than the defaults of this object.
    NSBRequirements kNone;
    const NSBRequirements& kReq = m_pkRequirements ? *m_pkRequirements : kNone;
    kShader.SetUsesRenderState(m_pkRequirements ? kReq.m_bUsesNiRenderState : false);
    kShader.SetUsesNiLightState(m_pkRequirements ? kReq.m_bUsesNiLightState : false);
    kShader.SetBonesPerPartition(m_pkRequirements ? kReq.m_uiBonesPerPartition : 0);
    kShader.SetBinormalTangentMethod(m_pkRequirements ? kReq.m_uiBinormalTangentMethod : 0);
    kShader.SetBinormalTangentUVSource(m_pkRequirements ? kReq.m_uiBinormalTangentUVSource : 0xFFFF);
    kShader.SetBoneMatrixRegisters(m_pkRequirements ? kReq.m_uiBoneMatrixRegisters : 0);
    kShader.SetBoneCalcMethod(m_pkRequirements ? kReq.m_uiBoneCalcMethod : 0);

    // Only the maps at index 0 are handed to the shader as its own; a missing map becomes null.
    // The descriptor goes along to the conversion of the maps and, further down, of the passes.
    NSBConstantMap* pkVertexMap = PeekVertexConstantMap(0);
    NSBConstantMap* pkPixelMap = PeekPixelConstantMap(0);
    kShader.SetVertexConstantMap(pkVertexMap ? pkVertexMap->GetVertexConstantMap(pkDesc) : nullptr);
    kShader.SetPixelConstantMap(pkPixelMap ? pkPixelMap->GetPixelConstantMap(pkDesc) : nullptr);

    NiD3DRenderStateGroup* pkGroup = nullptr;
    // An absent group and one without states are treated alike: no group is taken from the free
    // list and the shader gets null.
    if (m_pkRenderStates && m_pkRenderStates->GetStateCount())
    {
        pkGroup = NiD3DRenderStateGroup::GetFreeRenderStateGroup();
        if (!pkGroup || !m_pkRenderStates->SetupRenderStateGroup(*pkGroup))
        {
            // The group has not been given to kShader yet, so it must go back here or it would be
            // lost to the pool.
            NiD3DRenderStateGroup::ReleaseRenderStateGroup(pkGroup);
            return false;
        }
    }
    kShader.SetRenderStateGroup(pkGroup);

    for (const auto& pkPass : m_kPasses)
    {
        if (!pkPass)
            continue;
        // A vertex program needs a packing definition to describe its vertex input, so a pass with
        // a vertex program file fails the whole implementation when no definition is named. Passes
        // without one may do without.
        if (pkPass->m_kVertexProgram.AnyFile() && m_kPackingDef.empty())
        {
            NiShaderFactory::ReportError(1, 0,
                                         "* ERROR: NSBImplementation::SetupNiBinaryShader\n    Failed to find "
                                         "packing definition for implementation that uses vertex shaders.\n"
                                         "    Shader %s, implementation %s\n",
                                         NSBShaderText(pcShaderName), m_kName.c_str());
            return false;
        }
        // The implementation's flag only ever switches a pass's flag on. It may come from the file
        // or from IsImplementationValid, and it has to reach the pass before SetupNiD3DPass reads
        // the pass.
        if (m_bSoftwareVP)
            pkPass->m_bSoftwareVP = true;
        NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
        if (!spPass || !pkPass->SetupNiD3DPass(*spPass, pkDesc))
            return false;
        kShader.SetPass(spPass);
    }
    // Must stay after all failure exits: GetD3DShader relies on a failed set-up leaving the
    // earlier shader in place. Replacing the pointer also drops this implementation's reference to
    // that earlier shader.
    m_spLastShader = &kShader;
    return true;
}

// Writes the current layout, with optional parts behind a present flag. The field order must stay
// in step with LoadBinary.
bool NSBImplementation::SaveBinary(NiBinaryStream& kStream) const
{
    if (!NSBUtility::WriteString(kStream, m_kName) || !NSBUtility::WriteString(kStream, m_kDescription) ||
        !NSBUtility::WriteString(kStream, m_kClassName) || !NSBUtility::WriteU32(kStream, m_uiIndex))
        return false;
    if (!NSBUtility::WriteU32(kStream, m_pkRequirements ? 1 : 0) ||
        (m_pkRequirements && !m_pkRequirements->SaveBinary(kStream)))
        return false;
    if (!NSBPass::SaveOptionalUserData(kStream, m_spUserDefinedDataSet) ||
        !NSBUtility::WriteString(kStream, m_kPackingDef) ||
        !NSBPass::SaveOptionalGroup(kStream, m_pkRenderStates.get()) || !NSBPass::SaveMapList(kStream, m_kPixelMaps) ||
        !NSBPass::SaveMapList(kStream, m_kVertexMaps) || !NSBPass::SaveMapList(kStream, m_kGeometryMaps))
        return false;
    // The count precedes the passes, so holes are left out of both. With passes only in slots 0
    // and 2, the file holds 2 passes and they load into slots 0 and 1.
    const uint32_t uiCount = GetPassCount();
    if (!NSBUtility::WriteU32(kStream, uiCount))
        return false;
    uint32_t uiWritten = 0;
    for (const auto& pkPass : m_kPasses)
    {
        if (!pkPass)
            continue;
        if (!pkPass->SaveBinary(kStream))
            return false;
        uiWritten++;
    }
    // The written passes must agree with the count already in the stream, or a reader would take
    // the bytes that follow for another pass.
    return uiWritten == uiCount && NSBUtility::WriteBool(kStream, m_bSoftwareVP);
}

// Appends to whatever passes the object has, so it expects a new object. On false the parts read
// so far remain, and NSBShader::LoadBinary discards the whole implementation.
bool NSBImplementation::LoadBinary(NiBinaryStream& kStream)
{
    const uint32_t uiVersion = NSBUtility::GetReadVersion();
    if (!NSBUtility::ReadString(kStream, m_kName) || !NSBUtility::ReadString(kStream, m_kDescription))
        return false;
    if (uiVersion >= 0x00010005 && !NSBUtility::ReadString(kStream, m_kClassName))
        return false;
    uint32_t uiPresent = 0;
    if (!NSBUtility::ReadU32(kStream, m_uiIndex) || !NSBUtility::ReadU32(kStream, uiPresent))
        return false;
    // GetRequirements is used because it creates the block to read into. Only a flag of exactly 1
    // means a block follows; with any other value the implementation stays without requirements.
    if (uiPresent == 1 && !GetRequirements()->LoadBinary(kStream))
        return false;
    if (!NSBPass::LoadOptionalUserData(kStream, m_spUserDefinedDataSet) ||
        !NSBUtility::ReadString(kStream, m_kPackingDef) || !NSBPass::LoadOptionalGroup(kStream, m_pkRenderStates))
        return false;
    // The geometry map list sits between the vertex maps and the pass count from 0x00010013 on. In
    // older files the pass count comes directly after the vertex maps.
    if (uiVersion >= 0x00010013)
    {
        if (!NSBPass::LoadMapList(kStream, m_kPixelMaps) || !NSBPass::LoadMapList(kStream, m_kVertexMaps) ||
            !NSBPass::LoadMapList(kStream, m_kGeometryMaps))
            return false;
    }
    else if (!NSBPass::LoadMapList(kStream, m_kPixelMaps) || !NSBPass::LoadMapList(kStream, m_kVertexMaps))
    {
        return false;
    }
    uint32_t uiPasses = 0;
    if (!NSBUtility::ReadCount(kStream, uiPasses) || uiPasses > 0xFFFF)
        return false;
    for (uint32_t i = 0; i < uiPasses; i++)
    {
        auto pkPass = std::make_unique<NSBPass>();
        if (!pkPass->LoadBinary(kStream))
            return false;
        m_kPasses.push_back(std::move(pkPass));
    }
    m_bSoftwareVP = false;
    // Files older than 0x00010007 end without this flag, which counts as success with the flag
    // left false.
    return uiVersion < 0x00010007 || NSBUtility::ReadBool(kStream, m_bSoftwareVP);
}

NSBShader::NSBShader()
{}

NSBShader::~NSBShader()
{
    NiD3DUtility::Log("Killing NSBShader %s\n", m_kName.c_str());
    m_spShaderDesc = nullptr;
}

NiD3DShaderInterface* NSBShader::DefaultCreateNiBinaryShader(const char* pcClassName)
{
    if (pcClassName && pcClassName[0])
        NSBShaderDebug("NSBShader::DefaultCreateNiBinaryShader called for class name %s\n"
                       "   Did you intend to have a callback set for this???\n",
                       pcClassName);
    return nullptr;
}

// Returns the previous callback so that a caller can put it back later. Null restores the default,
// which makes no shader and so leads GetD3DShader to create a plain NiBinaryShader.
NSBShader::CREATENIBINARYSHADER NSBShader::SetCreateNiBinaryShaderCallback(CREATENIBINARYSHADER pfnCallback)
{
    CREATENIBINARYSHADER pfnFormer = ms_pfnCreateNiBinaryShader;
    ms_pfnCreateNiBinaryShader = pfnCallback ? pfnCallback : &DefaultCreateNiBinaryShader;
    return pfnFormer;
}

// A file object can exist without being usable, so the pointer and the file's own state are tested
// separately. The unique_ptr closes the file on each return path.
bool NSBShader::Load(const char* pcFileName)
{
    std::unique_ptr<NiFile> pkFile(NiFile::GetFile(pcFileName, NiFile::READ_ONLY, 0x8000));
    if (!pkFile)
        return false;
    if (!*pkFile)
        return false;
    const bool bLoaded = LoadBinary(*pkFile);
    return bLoaded;
}

bool NSBShader::Save(const char* pcFileName, bool bSwap)
{
    std::unique_ptr<NiFile> pkFile(NiFile::GetFile(pcFileName, NiFile::WRITE_ONLY, 0x8000));
    if (!pkFile)
        return false;
    if (!*pkFile)
        return false;
    const bool bSaved = SaveBinary(*pkFile, bSwap);
    return bSaved;
}

// Stretches the shader-wide version ranges to take in one implementation and merges its platform
// bits; GetShaderDesc publishes the result. LoadBinary calls this for each implementation it
// reads, whereas GetImplementation does not when it creates one.
void NSBShader::WidenRanges(const NSBRequirements& kReq, uint32_t uiVersion)
{
    // Two separate tests rather than an else let a single value move both ends, which is needed if
    // a range starts with its minimum above its maximum. From a range of 2 to 2, a value of 5
    // gives 2 to 5.
    auto kWiden = [](uint32_t& uiMin, uint32_t& uiMax, uint32_t uiValue) {
        if (uiValue < uiMin)
            uiMin = uiValue;
        if (uiValue > uiMax)
            uiMax = uiValue;
    };
    kWiden(m_uiMinPS, m_uiMaxPS, kReq.m_uiPSVersion);
    kWiden(m_uiMinVS, m_uiMaxVS, kReq.m_uiVSVersion);
    // Older files carry no geometry shader version, so the value would be a default and not
    // something the file said.
    if (uiVersion >= 0x00010013)
        kWiden(m_uiMinGS, m_uiMaxGS, kReq.m_uiGSVersion);
    kWiden(m_uiMinUser, m_uiMaxUser, kReq.m_uiUserVersion);
    m_uiPlatformFlags |= kReq.m_uiPlatformFlags;
}

// Reads the header, sets byte order and version for everything below it, then loads the tree.
// Implementations are appended and packing definitions are added by name, so it expects a new
// shader. A false return can leave the shader partly loaded.
bool NSBShader::LoadBinary(NiBinaryStream& kStream)
{
    uint8_t aucMagic[4] = {};
    if (kStream.Read(aucMagic, 4) != 4 || aucMagic[0] != 'n' || aucMagic[1] != 's' || aucMagic[2] != 'b' ||
        aucMagic[3] != 0)
        return false;
    uint8_t aucVersion[4] = {};
    if (kStream.Read(aucVersion, 4) != 4)
        return false;
    // The version is assembled byte by byte, lowest first, because the byte order mark comes after
    // it. The bytes 10 00 01 00 in hex give 0x00010010 on any machine.
    const uint32_t uiVersion = uint32_t(aucVersion[0]) | uint32_t(aucVersion[1]) << 8 | uint32_t(aucVersion[2]) << 16 |
                               uint32_t(aucVersion[3]) << 24;
    // A newer file may contain fields this loader does not know, so it is refused instead of being
    // misread.
    if (uiVersion > NSBUtility::NSB_CURRENT_VERSION)
        return false;
    kStream.SetEndianSwap(false);
    // The order byte exists from 0x00010010 on: 1 means the numbers are read as they stand,
    // anything else turns swapping on. Files without the byte are read unswapped.
    if (uiVersion >= 0x00010010)
    {
        uint8_t ucOrder = 1;
        if (kStream.Read(&ucOrder, 1) != 1)
            return false;
        kStream.SetEndianSwap(ucOrder != 1);
    }
    // Has to come before the nested loaders, which get the version from NSBUtility and not as an
    // argument.
    NSBUtility::SetReadVersion(uiVersion);
    if (!NSBUtility::ReadString(kStream, m_kName) || !NSBUtility::ReadString(kStream, m_kDescription))
        return false;
    if (!NSBPass::LoadOptionalUserData(kStream, m_spUserDefinedDataSet) || !m_kGlobalAttributes.LoadBinary(kStream) ||
        !m_kAttributes.LoadBinary(kStream))
        return false;
    uint32_t uiCount = 0;
    if (!NSBUtility::ReadCount(kStream, uiCount))
        return false;
    for (uint32_t i = 0; i < uiCount; i++)
    {
        auto pkDef = std::make_unique<NSBPackingDef>();
        if (!pkDef->LoadBinary(kStream))
            return false;
        const std::string kName = pkDef->GetName() ? pkDef->GetName() : "";
        // A definition without a name is kept under the empty key. If two share a name, the later
        // one replaces the earlier.
        m_kPackingDefs[kName] = std::move(pkDef);
    }
    if (!NSBUtility::ReadCount(kStream, uiCount) || uiCount > 0xFFFF)
        return false;
    for (uint32_t i = 0; i < uiCount; i++)
    {
        auto pkImplementation = std::make_unique<NSBImplementation>();
        if (!pkImplementation->LoadBinary(kStream))
            return false;
        // An implementation without requirements still counts in the ranges, with the default
        // versions of an empty block.
        NSBRequirements kNone;
        kNone.m_uiBinormalTangentUVSource = 0;
        const NSBRequirements* pkReq = pkImplementation->PeekRequirements();
        WidenRanges(pkReq ? *pkReq : kNone, uiVersion);
        m_kImplementations.push_back(std::move(pkImplementation));
        m_uiImplementationCount++;
    }
    return true;
}

// Writes the header and then the tree in the order LoadBinary reads it. With bSwap the numbers
// after the header are stored in the opposite byte order and the order byte is 0, which tells the
// loader to swap them back.
bool NSBShader::SaveBinary(NiBinaryStream& kStream, bool bSwap)
{
    // The nine header bytes are laid out by hand and must not depend on an earlier swap setting;
    // swapping starts only after them.
    kStream.SetEndianSwap(false);
    const uint8_t aucHeader[9] = {'n',
                                  's',
                                  'b',
                                  0,
                                  NSBUtility::NSB_CURRENT_VERSION & 0xFF,
                                  (NSBUtility::NSB_CURRENT_VERSION >> 8) & 0xFF,
                                  (NSBUtility::NSB_CURRENT_VERSION >> 16) & 0xFF,
                                  (NSBUtility::NSB_CURRENT_VERSION >> 24) & 0xFF,
                                  static_cast<uint8_t>(bSwap ? 0 : 1)};
    if (kStream.Write(aucHeader, sizeof(aucHeader)) != sizeof(aucHeader))
        return false;
    kStream.SetEndianSwap(bSwap);
    if (!NSBUtility::WriteString(kStream, m_kName) || !NSBUtility::WriteString(kStream, m_kDescription) ||
        !NSBPass::SaveOptionalUserData(kStream, m_spUserDefinedDataSet) || !m_kGlobalAttributes.SaveBinary(kStream) ||
        !m_kAttributes.SaveBinary(kStream))
        return false;
    if (!NSBUtility::WriteU32(kStream, static_cast<uint32_t>(m_kPackingDefs.size())))
        return false;
    for (const auto& kDef : m_kPackingDefs)
        if (!kDef.second->SaveBinary(kStream))
            return false;
    if (!NSBUtility::WriteU32(kStream, m_uiImplementationCount))
        return false;
    uint32_t uiWritten = 0;
    for (const auto& pkImplementation : m_kImplementations)
    {
        if (!pkImplementation)
            continue;
        if (!pkImplementation->SaveBinary(kStream))
            return false;
        uiWritten++;
    }
    // Holes are skipped, so the number written is checked against the count already in the stream.
    // A mismatch would make the file unreadable and is reported as failure.
    return uiWritten == m_uiImplementationCount;
}

// Looks for the name first and ignores uiIndex if it is found. Otherwise, with bCreate, it makes a
// new implementation in slot uiIndex, growing the list with empty slots as needed. A null name
// matches nothing.
NSBImplementation* NSBShader::GetImplementation(const char* pcName, bool bCreate, unsigned int uiIndex)
{
    for (const auto& pkImplementation : m_kImplementations)
    {
        const char* pcHeld = pkImplementation ? pkImplementation->GetName() : nullptr;
        if (pcName && pcHeld && std::strcmp(pcName, pcHeld) == 0)
            return pkImplementation.get();
    }
    if (!bCreate || uiIndex >= 0xFFFF)
        return nullptr;
    if (uiIndex >= m_kImplementations.size())
        m_kImplementations.resize(size_t(uiIndex) + 1);
    // The count follows filled slots, so it rises only for an empty one. In an occupied slot the
    // old implementation is destroyed and replaced, and pointers to it become invalid.
    if (!m_kImplementations[uiIndex])
        m_uiImplementationCount++;
    m_kImplementations[uiIndex] = std::make_unique<NSBImplementation>();
    m_kImplementations[uiIndex]->SetName(pcName);
    m_kImplementations[uiIndex]->m_uiIndex = uiIndex;
    return m_kImplementations[uiIndex].get();
}

// Null and empty names share one key. The map owns the definition, and the returned pointer stays
// valid while the entry does, even as others are added.
NSBPackingDef* NSBShader::GetPackingDef(const char* pcName, bool bCreate)
{
    const std::string kName = pcName ? pcName : "";
    auto kFound = m_kPackingDefs.find(kName);
    if (kFound != m_kPackingDefs.end())
        return kFound->second.get();
    if (!bCreate)
        return nullptr;
    auto& pkDef = m_kPackingDefs[kName];
    pkDef = std::make_unique<NSBPackingDef>(pcName);
    return pkDef.get();
}

// Starts from the defaults and fills in what a Direct3D 9 renderer reports. For any other renderer
// the defaults stand, as do the geometry, user and platform limits, which are not asked of the
// renderer at all.
void NSBShader::SetupHardwareDesc(NiRenderer* pkRenderer, NSBHardwareDesc& kHardware)
{
    kHardware = NSBHardwareDesc();
    NiDX9Renderer* pkDX9 = NiDynamicCast(NiDX9Renderer, pkRenderer);
    if (!pkDX9)
        return;
    kHardware.m_uiVSMax = kHardware.m_uiVSCurrent = pkDX9->GetVertexShaderVersion();
    kHardware.m_uiPSMax = kHardware.m_uiPSCurrent = pkDX9->GetPixelShaderVersion();
    kHardware.m_bSoftwareVPAvailable = pkDX9->GetSWVertexCapable();
    if (kHardware.m_uiVSCurrent > kHardware.m_uiVSMax)
        kHardware.m_uiVSCurrent = kHardware.m_uiVSMax;
    if (kHardware.m_uiPSCurrent > kHardware.m_uiPSMax)
        kHardware.m_uiPSCurrent = kHardware.m_uiPSMax;
}

// Returns 0 for unusable, 2 when all four versions equal the hardware's current ones, and 1 for
// anything else that fits. It also has a side effect: it may switch on the implementation's
// m_bSoftwareVP, which PickBest and SetupNiBinaryShader read later.
unsigned int NSBShader::IsImplementationValid(NSBImplementation* pkImplementation, const NSBHardwareDesc& kHardware)
{
    if (!pkImplementation)
        return 0;
    NSBRequirements kNone;
    const NSBRequirements& kReq = pkImplementation->PeekRequirements() ? *pkImplementation->PeekRequirements() : kNone;
    const uint32_t uiVS = kReq.GetVSVersion(), uiGS = kReq.GetGSVersion(), uiPS = kReq.GetPSVersion(),
                   uiUser = kReq.GetUserVersion();
    // No flags at all means no platform restriction. Otherwise one shared bit is enough: 0x6
    // against a hardware mask of 0x2 passes, 0x4 against 0x2 does not.
    if (kReq.m_uiPlatformFlags && !(kReq.m_uiPlatformFlags & kHardware.m_uiPlatformFlags))
        return 0;
    if (uiPS > kHardware.m_uiPSMax)
        return 0;
    if (kReq.m_bSoftwareVPRequired)
    {
        if (!kHardware.m_bSoftwareVPAvailable)
            return 0;
        pkImplementation->m_bSoftwareVP = true;
    }
    else if (uiVS > kHardware.m_uiVSMax)
    {
        if (!kReq.m_bSoftwareVPAcceptable || !kHardware.m_bSoftwareVPAvailable)
            return 0;
        pkImplementation->m_bSoftwareVP = true;
    }
    if (uiVS < kHardware.m_uiVSMin || uiGS < kHardware.m_uiGSMin || uiPS < kHardware.m_uiPSMin ||
        uiUser > kHardware.m_uiUserMax || uiUser < kHardware.m_uiUserMin)
        return 0;
    if (uiVS == kHardware.m_uiVSCurrent && uiGS == kHardware.m_uiGSCurrent && uiPS == kHardware.m_uiPSCurrent &&
        uiUser == kHardware.m_uiUserCurrent)
        return 2;
    return 1;
}

// Takes the first implementation in list order that fits, not the one with the highest versions,
// so the order in the file sets the preference. It adds upper limits against the current versions
// to the checks of IsImplementationValid.
NSBImplementation* NSBShader::PickBest(const NSBHardwareDesc& kHardware)
{
    for (const auto& pkImplementation : m_kImplementations)
    {
        // This call must come before the software test below, since it is what sets m_bSoftwareVP
        // for the current hardware.
        if (!pkImplementation || IsImplementationValid(pkImplementation.get(), kHardware) == 0)
            continue;
        NSBRequirements kNone;
        const NSBRequirements& kReq =
            pkImplementation->PeekRequirements() ? *pkImplementation->PeekRequirements() : kNone;
        const uint32_t uiVS = kReq.GetVSVersion(), uiGS = kReq.GetGSVersion(), uiPS = kReq.GetPSVersion(),
                       uiUser = kReq.GetUserVersion();
        if (uiVS < kHardware.m_uiVSMin)
            continue;
        if (uiGS < kHardware.m_uiGSMin || uiGS > kHardware.m_uiGSCurrent)
            continue;
        if (uiPS < kHardware.m_uiPSMin || uiPS > kHardware.m_uiPSCurrent)
            continue;
        if (uiUser < kHardware.m_uiUserMin || uiUser > kHardware.m_uiUserCurrent)
            continue;
        // A vertex shader version above the current one passes only if it will run in software.
        // With a current version of 2, an implementation asking for 3 is skipped unless its
        // m_bSoftwareVP is set and the device supports it.
        if (uiVS > kHardware.m_uiVSCurrent && !(kHardware.m_bSoftwareVPAvailable && pkImplementation->m_bSoftwareVP))
            continue;
        return pkImplementation.get();
    }
    return nullptr;
}

NSBImplementation* NSBShader::GetBestImplementation(NiRenderer* pkRenderer)
{
    NSBHardwareDesc kHardware;
    SetupHardwareDesc(pkRenderer, kHardware);
    NSBImplementation* pkBest = PickBest(kHardware);
    if (!pkBest)
        NiShaderFactory::ReportError(1, 0, "* ERROR: Unable to find usable implementation for %s\n", m_kName.c_str());
    return pkBest;
}

// Registers with the shader factory the matrices that texture stages refer to by name. A missing
// or unsuitable global makes the result false but does not stop the loop, so the remaining stages
// still get theirs. A null implementation has nothing to register and gives true.
bool NSBShader::RegisterTextureStageGlobals(NSBImplementation* pkImplementation)
{
    bool bResult = true;
    for (unsigned int i = 0; pkImplementation && i < pkImplementation->GetPassArraySize(); i++)
    {
        NSBPass* pkPass = pkImplementation->GetPass(i, false);
        for (unsigned int j = 0; pkPass && j < pkPass->GetStageArraySize(); j++)
        {
            NSBTextureStage* pkStage = pkPass->GetStage(j, false);
            if (!pkStage || !pkStage->UsesGlobalTransform())
                continue;
            NSBAttributeDesc* pkAttribute = m_kGlobalAttributes.GetAttributeByName(pkStage->m_kGlobalName.c_str());
            if (!pkAttribute)
            {
                bResult = false;
                continue;
            }
            // Only a 4x4 matrix can stand for a texture transform.
            float afMatrix[16] = {};
            if (!pkAttribute->GetValue_Floats(NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4, afMatrix))
            {
                bResult = false;
                continue;
            }
            // The size passed is in bytes: 16 floats of 4 bytes, 64 in all.
            NiShaderFactory::RegisterGlobalShaderConstant(pkAttribute->GetName(), pkAttribute->GetType(),
                                                          sizeof(afMatrix), afMatrix);
        }
    }
    return bResult;
}

// Walks the same stages as RegisterTextureStageGlobals and releases by name, once per stage.
// Failures are collected, not fatal, so one missing constant does not leave the others registered.
bool NSBShader::ReleaseTextureStageGlobals(NSBImplementation* pkImplementation)
{
    bool bResult = true;
    for (unsigned int i = 0; pkImplementation && i < pkImplementation->GetPassArraySize(); i++)
    {
        NSBPass* pkPass = pkImplementation->GetPass(i, false);
        for (unsigned int j = 0; pkPass && j < pkPass->GetStageArraySize(); j++)
        {
            NSBTextureStage* pkStage = pkPass->GetStage(j, false);
            if (!pkStage || !pkStage->UsesGlobalTransform())
                continue;
            NSBAttributeDesc* pkAttribute = m_kGlobalAttributes.GetAttributeByName(pkStage->m_kGlobalName.c_str());
            if (!pkAttribute || pkAttribute->GetType() != NiShaderAttributeDesc::ATTRIB_TYPE_MATRIX4 ||
                !NiShaderFactory::ReleaseGlobalShaderConstant(pkAttribute->GetName()))
                bResult = false;
        }
    }
    return bResult;
}

// Built on the first call and kept, so changes to the shader after that do not show up in it. Call
// it once loading is complete. The shader owns the descriptor; the pointer returned is a plain
// one.
NiShaderDesc* NSBShader::GetShaderDesc()
{
    if (m_spShaderDesc)
        return m_spShaderDesc;
    NiShaderDesc* pkDesc = new NiShaderDesc;
    m_spShaderDesc = pkDesc;
    pkDesc->SetName(GetName());
    pkDesc->SetDescription(GetDescription());
    // Adding the minimum and the maximum gives the descriptor both ends of each range collected by
    // WidenRanges.
    pkDesc->AddVertexShaderVersion(m_uiMinVS);
    pkDesc->AddVertexShaderVersion(m_uiMaxVS);
    pkDesc->AddGeometryShaderVersion(m_uiMinGS);
    pkDesc->AddGeometryShaderVersion(m_uiMaxGS);
    pkDesc->AddPixelShaderVersion(m_uiMinPS);
    pkDesc->AddPixelShaderVersion(m_uiMaxPS);
    pkDesc->AddUserDefinedVersion(m_uiMinUser);
    pkDesc->AddUserDefinedVersion(m_uiMaxUser);
    pkDesc->AddPlatformFlags(m_uiPlatformFlags);
    for (unsigned int i = 0; i < m_kAttributes.GetAttributeCount(); i++)
        pkDesc->AddAttribute(m_kAttributes.GetAttributeAt(i)->GetShaderAttributeDesc());
    pkDesc->SetNumberOfImplementations(m_uiImplementationCount);
    // The shader-wide skinning and tangent settings come from the first implementation alone; the
    // other implementations' values appear only in their own requirement descriptors below. The
    // cast to 16 bits keeps 0xFFFF intact.
    NSBImplementation* pkFirst = GetImplementationByIndex(0);
    if (pkFirst && pkFirst->PeekRequirements())
    {
        const NSBRequirements* pkReq = pkFirst->PeekRequirements();
        pkDesc->SetBonesPerPartition(pkReq->m_uiBonesPerPartition);
        pkDesc->SetBinormalTangentMethod(pkReq->m_uiBinormalTangentMethod);
        pkDesc->SetBinormalTangentUVSource(static_cast<uint16_t>(pkReq->m_uiBinormalTangentUVSource));
    }
    for (unsigned int i = 0; i < m_kImplementations.size(); i++)
    {
        NSBImplementation* pkImplementation = m_kImplementations[i].get();
        if (!pkImplementation)
            continue;
        NSBRequirements kNone;
        const NSBRequirements& kReq =
            pkImplementation->PeekRequirements() ? *pkImplementation->PeekRequirements() : kNone;
        NiShaderRequirementDesc* pkReqDesc = new NiShaderRequirementDesc;
        pkReqDesc->SetName(pkImplementation->GetName());
        pkReqDesc->SetDescription(pkImplementation->GetDescription());
        pkReqDesc->AddVertexShaderVersion(kReq.m_uiVSVersion);
        pkReqDesc->AddGeometryShaderVersion(kReq.m_uiGSVersion);
        pkReqDesc->AddPixelShaderVersion(kReq.m_uiPSVersion);
        pkReqDesc->AddUserDefinedVersion(kReq.m_uiUserVersion);
        pkReqDesc->AddPlatformFlags(kReq.m_uiPlatformFlags);
        pkReqDesc->SetBonesPerPartition(kReq.m_uiBonesPerPartition);
        pkReqDesc->SetBinormalTangentMethod(kReq.m_uiBinormalTangentMethod);
        pkReqDesc->SetBinormalTangentUVSource(static_cast<uint16_t>(kReq.m_uiBinormalTangentUVSource));
        pkReqDesc->SetSoftwareVPFallback(kReq.m_bSoftwareVPAcceptable);
        pkReqDesc->SetSoftwareVPRequired(kReq.m_bSoftwareVPRequired);
        pkDesc->SetImplementationDescription(i, pkReqDesc);
    }
    return pkDesc;
}

// Builds a new shader on each call. uiImplementation asks for a particular implementation, with
// 0xFFFFFFFF meaning no preference; an index out of range or one the hardware cannot run falls
// back to the best fit. Returns null if nothing fits or a build step fails, in which case the
// implementation keeps the shader it held before.
NiShader* NSBShader::GetD3DShader(NiRenderer* pkRenderer, unsigned int uiImplementation)
{
    NSBHardwareDesc kHardware;
    SetupHardwareDesc(pkRenderer, kHardware);
    NSBImplementation* pkChosen = nullptr;
    bool bBest = false;
    if (uiImplementation != 0xFFFFFFFFu && uiImplementation < m_uiImplementationCount)
    {
        NSBImplementation* pkRequested = GetImplementationByIndex(uiImplementation);
        if (IsImplementationValid(pkRequested, kHardware) != 0)
        {
            pkChosen = pkRequested;
            // A requested implementation counts as best only if the automatic choice would have
            // been the same one.
            bBest = PickBest(kHardware) == pkRequested;
        }
        else
        {
            NSBShaderDebug("NSBShader::GetD3DShader - %s - Requested implementation (%d) invalid on operating "
                           "hardware.\n",
                           m_kName.c_str(), uiImplementation);
        }
    }
    if (!pkChosen)
    {
        pkChosen = GetBestImplementation(pkRenderer);
        if (!pkChosen)
        {
            NSBShaderDebug("NSBShader::GetD3DShader - %s - Unable to find valid implementation for hardware.\n",
                           m_kName.c_str());
            return nullptr;
        }
        bBest = true;
    }

    NiD3DShaderInterface* pkMade = ms_pfnCreateNiBinaryShader(pkChosen->GetClassName());
    NiBinaryShaderPtr spShader = NiDynamicCast(NiBinaryShader, pkMade);
    if (pkMade && !spShader)
    {
        // The callback made a shader of another kind: nothing it can be filled into.
        NiShaderPtr spDrop = pkMade;
    }
    // Reached with null when the callback made nothing or made an object of another kind; the
    // plain class then serves.
    if (!spShader)
        spShader = new NiBinaryShader;

    spShader->SetD3DRenderer(NiDynamicCast(NiDX9Renderer, pkRenderer));
    spShader->SetName(GetName());
    spShader->SetImplementation(uiImplementation);
    spShader->SetIsBestImplementation(bBest);
    spShader->SetShaderUserDefinedDataSet(m_spUserDefinedDataSet);
    spShader->SetImplementationUserDefinedDataSet(pkChosen->m_spUserDefinedDataSet);
    for (unsigned int i = 0; i < pkChosen->GetPassArraySize(); i++)
        if (NSBPass* pkPass = pkChosen->GetPass(i, false))
            spShader->SetPassUserData(i, pkPass->m_spUserDefinedDataSet);

    // The globals stay registered only while the shader is being set up. Each exit from here to
    // the release further down has to call ReleaseTextureStageGlobals. A failed registration is
    // not fatal.
    if (!RegisterTextureStageGlobals(pkChosen))
        NSBShaderDebug("NSBShader::GetD3DShader - %s - Failed to register global texture stage variables.\n",
                       m_kName.c_str());
    // The set-up makes the new shader the implementation's last-built one; a later step that
    // fails gives it back the one it held before, which callers may still be drawing with.
    NiBinaryShaderPtr spEarlier = pkChosen->GetLastShader();
    if (!pkChosen->SetupNiBinaryShader(*spShader, GetShaderDesc(), GetName()))
    {
        // The implementation still holds the shader it built before (if any): it stays.
        NSBShaderDebug("NSBShader::GetD3DShader - %s - Failed to setup the binary shader.\n", m_kName.c_str());
        ReleaseTextureStageGlobals(pkChosen);
        return nullptr;
    }
    // An implementation with a vertex program but no packing definition was already refused by
    // SetupNiBinaryShader, so skipping this block means there is no vertex program file. The
    // lookup does not create: an unknown name is a failure, not an empty definition.
    if (pkChosen->GetPackingDef())
    {
        NSBPackingDef* pkDef = GetPackingDef(pkChosen->GetPackingDef(), false);
        if (!pkDef)
        {
            NSBShaderDebug("NSBShader::GetD3DShader - %s - Failed to find packing definition for implementation.\n",
                           m_kName.c_str());
            ReleaseTextureStageGlobals(pkChosen);
            pkChosen->RestoreLastShader(spEarlier);
            return nullptr;
        }
        NiDX9ShaderDeclaration* pkDecl = pkDef->GetShaderDeclaration(NiDynamicCast(NiDX9Renderer, pkRenderer));
        if (!pkDecl)
        {
            NSBShaderDebug("NSBShader::GetD3DShader - %s - Failed to convert packing definition to "
                           "NiD3DShaderDeclaration.\n",
                           m_kName.c_str());
            ReleaseTextureStageGlobals(pkChosen);
            pkChosen->RestoreLastShader(spEarlier);
            return nullptr;
        }
        spShader->SetShaderDecl(pkDecl);
    }
    if (!ReleaseTextureStageGlobals(pkChosen))
        NSBShaderDebug("NSBShader::GetD3DShader - %s - Failed to release global texture stage variables.\n",
                       m_kName.c_str());
    // Comes last because passes, constant maps and declaration must be in place first. The globals
    // are already released here, so a failure has only the earlier shader to restore.
    if (!spShader->Initialize())
    {
        NSBShaderDebug("NSBShader::GetD3DShader - %s -  Failed to initialize shader.\n", m_kName.c_str());
        pkChosen->RestoreLastShader(spEarlier);
        return nullptr;
    }
    // The caller takes the reference the implementation does not hold.
    NiBinaryShader* pkResult = spShader;
    // The shader survives this because SetupNiBinaryShader stored a reference in the
    // implementation. ReleaseShader or the next successful build drops that one, so a caller that
    // keeps the shader must take its own.
    spShader = nullptr;
    return pkResult;
}
