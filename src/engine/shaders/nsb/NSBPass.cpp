/*
 * Moves a pass between three forms: objects filled through the creating getters, a binary stream,
 * and a live NiD3DPass. The load and save methods walk their fields in the same order, each
 * handing over to its nested parts on the way. The file version is not passed along; the loaders
 * ask NSBUtility::GetReadVersion, so it must be set before a load starts. Saving knows one layout,
 * which the loaders here expect from version 0x00010014 on. At build time stages are applied first
 * and textures over them, because a texture keeps one bit of what its stage has set.
 */
#include "engine/shaders/nsb/NSBPass.h"

#include "engine/dx9/NiD3DPass.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/main/NiShaderDesc.h"
#include "engine/shaders/nsb/NSBUtility.h"

#include <cstring>

// The header gives the matrix no initial value, so it is filled here.
NSBTextureStage::NSBTextureStage()
{
    // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so a stage starts with the
    // identity transform.
    for (unsigned int i = 0; i < 16; i++)
        m_afTextureTransform[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// The stage keeps ownership of the group. Asking for it creates it, and SaveBinary then records it
// as present even with no states in it; use the Peek variant just to look.
NSBStateGroup* NSBTextureStage::GetTextureStageGroup()
{
    if (!m_pkStageGroup)
        m_pkStageGroup = std::make_unique<NSBStateGroup>();
    return m_pkStageGroup.get();
}

NSBStateGroup* NSBTextureStage::GetSamplerStageGroup()
{
    if (!m_pkSamplerGroup)
        m_pkSamplerGroup = std::make_unique<NSBStateGroup>();
    return m_pkSamplerGroup.get();
}

// Fills a Direct3D 9 stage from this description. A false return leaves kStage partly filled,
// since the number, source and flags are set before the groups can fail.
bool NSBTextureStage::SetupTextureStage(NiD3DTextureStage& kStage) const
{
    kStage.SetStage(m_uiStage);
    kStage.SetTextureSource(m_uiTextureFlags);
    kStage.SetTextureTransformFlags(m_uiTextureTransformFlags, NSBUtility::Text(m_kGlobalName));
    kStage.SetObjectTexture(m_usObjTextureFlags);
    // A group that exists but holds no states is passed over, so a group created by a mere request
    // cannot make the setup fail.
    if (m_pkStageGroup && m_pkStageGroup->GetStateCount() && !m_pkStageGroup->SetupTextureStageGroup(kStage))
        return false;
    if (m_pkSamplerGroup && m_pkSamplerGroup->GetStateCount() && !m_pkSamplerGroup->SetupSamplerStates(kStage))
        return false;
    D3DMATRIX kMatrix;
    // Copies the 16 floats as one block, so the array must hold them in D3DMATRIX order, row by
    // row.
    std::memcpy(&kMatrix, m_afTextureTransform, sizeof(kMatrix));
    kStage.SetTextureTransformation(kMatrix);
    return true;
}

// The chain stops at the first failed write. Its order is the file format: a field added or moved
// here needs the same change in LoadBinary, behind a version test.
bool NSBTextureStage::SaveBinary(NiBinaryStream& kStream) const
{
    return NSBUtility::WriteString(kStream, m_kName) && NSBUtility::WriteU32(kStream, m_uiStage) &&
           NSBUtility::WriteU32(kStream, m_uiTextureFlags) &&
           NSBPass::SaveOptionalGroup(kStream, m_pkStageGroup.get()) &&
           NSBPass::SaveOptionalGroup(kStream, m_pkSamplerGroup.get()) &&
           NSBUtility::WriteBool(kStream, m_bUseTextureTransform) &&
           NSBUtility::WriteFloats(kStream, m_afTextureTransform, 16) &&
           NSBUtility::WriteU32(kStream, m_uiTextureTransformFlags) &&
           NSBUtility::WriteString(kStream, m_kGlobalName) && NSBUtility::WriteU32(kStream, m_usObjTextureFlags);
}

// Meant for a newly made stage: an absent group leaves the member as it was instead of clearing
// it.
bool NSBTextureStage::LoadBinary(NiBinaryStream& kStream)
{
    if (!NSBUtility::ReadString(kStream, m_kName) || !NSBUtility::ReadU32(kStream, m_uiStage) ||
        !NSBUtility::ReadU32(kStream, m_uiTextureFlags) || !NSBPass::LoadOptionalGroup(kStream, m_pkStageGroup) ||
        !NSBPass::LoadOptionalGroup(kStream, m_pkSamplerGroup) ||
        !NSBUtility::ReadBool(kStream, m_bUseTextureTransform) ||
        !NSBUtility::ReadFloats(kStream, m_afTextureTransform, 16) ||
        !NSBUtility::ReadU32(kStream, m_uiTextureTransformFlags) || !NSBUtility::ReadString(kStream, m_kGlobalName))
        return false;
    // Earlier files do not contain this field; reading it from them would consume bytes of the
    // next stage. Their stages keep the default of 0.
    if (NSBUtility::GetReadVersion() >= 0x00010009)
    {
        uint32_t uiObjectFlags = 0;
        if (!NSBUtility::ReadU32(kStream, uiObjectFlags))
            return false;
        // The stage stores these 16-bit flags in 32 bits, so the upper half is dropped. NSBTexture
        // stores the same kind of field in 16 bits, and the two formats must not be mixed up.
        m_usObjTextureFlags = static_cast<uint16_t>(uiObjectFlags & 0xFFFF);
    }
    return true;
}

// Lays the texture's flags over a stage that was set up before.
bool NSBTexture::SetupTextureStage(NiD3DTextureStage& kStage) const
{
    // Bit 28 stays as the stage has it and the other 31 bits come from the texture. With texture
    // flags 0x10000002 and a stage source of 0x00000005 the result is 0x00000002.
    kStage.SetTextureSource((m_uiTextureFlags & ~0x10000000u) | (kStage.GetTextureSource() & 0x10000000u));
    kStage.SetObjectTexture(m_usObjTextureFlags);
    return true;
}

bool NSBTexture::SaveBinary(NiBinaryStream& kStream) const
{
    return NSBUtility::WriteString(kStream, m_kName) && NSBUtility::WriteU32(kStream, m_uiStage) &&
           NSBUtility::WriteU32(kStream, m_uiTextureFlags) && NSBUtility::WriteU16(kStream, m_usObjTextureFlags);
}

bool NSBTexture::LoadBinary(NiBinaryStream& kStream)
{
    return NSBUtility::ReadString(kStream, m_kName) && NSBUtility::ReadU32(kStream, m_uiStage) &&
           NSBUtility::ReadU32(kStream, m_uiTextureFlags) && NSBUtility::ReadU16(kStream, m_usObjTextureFlags);
}

// Looks at the file names alone; an entry point or target without a file does not count.
bool NSBProgramNames::AnyFile() const
{
    for (const std::string& kFile : m_akFile)
        if (!kFile.empty())
            return true;
    return false;
}

// Writes a name for each platform in enum order, empty ones included, so the reader needs no
// count.
bool NSBProgramNames::SaveBinary(NiBinaryStream& kStream) const
{
    for (const std::string& kFile : m_akFile)
        if (!NSBUtility::WriteString(kStream, kFile))
            return false;
    return NSBUtility::WriteString(kStream, m_kEntryPoint) && NSBUtility::WriteString(kStream, m_kTarget);
}

// The number of names depends on the file version. Version 0x00010012, for example, yields DX9,
// XENON and PS3 names, then entry point and target, and leaves the D3D10 name untouched. The pixel
// flag matters for version 0x00010001 alone.
bool NSBProgramNames::LoadBinary(NiBinaryStream& kStream, bool bPixel)
{
    const uint32_t uiVersion = NSBUtility::GetReadVersion();
    // This version holds one file name, which then serves for the other platforms too.
    if (uiVersion == 0x00010001)
    {
        if (!NSBUtility::ReadString(kStream, m_akFile[DX9]))
            return false;
        for (unsigned int i = XENON; i < PLATFORMS; i++)
            m_akFile[i] = m_akFile[DX9];
        // Pixel programs of this version end after the file name. Reading an entry point and
        // target for them would take strings that belong to the next field.
        return bPixel || (NSBUtility::ReadString(kStream, m_kEntryPoint) && NSBUtility::ReadString(kStream, m_kTarget));
    }
    // Files up to 0x00010007 have two more strings ahead of the DX9 name. They are read and
    // discarded just to bring the stream to that name.
    std::string kSkipped;
    if (uiVersion <= 0x00010007 &&
        (!NSBUtility::ReadString(kStream, kSkipped) || !NSBUtility::ReadString(kStream, kSkipped)))
        return false;
    if (!NSBUtility::ReadString(kStream, m_akFile[DX9]))
        return false;
    // The tests from here on are cumulative: a newer file has the names of the older ones plus its
    // own, in this order.
    if (uiVersion >= 0x00010008 && !NSBUtility::ReadString(kStream, m_akFile[XENON]))
        return false;
    if (uiVersion >= 0x00010012 && !NSBUtility::ReadString(kStream, m_akFile[PS3]))
        return false;
    if (uiVersion >= 0x00010013 && !NSBUtility::ReadString(kStream, m_akFile[D3D10]))
        return false;
    return NSBUtility::ReadString(kStream, m_kEntryPoint) && NSBUtility::ReadString(kStream, m_kTarget);
}

NSBPass::~NSBPass()
{}

NSBStateGroup* NSBPass::GetRenderStateGroup()
{
    if (!m_pkRenderStates)
        m_pkRenderStates = std::make_unique<NSBStateGroup>();
    return m_pkRenderStates.get();
}

// Creating an index also fills the gaps below it. On an empty pass, GetStage(2, true) makes stages
// 0, 1 and 2 and returns the last. Earlier returned pointers survive the growth, because the
// vector holds owning pointers and not the stages themselves.
NSBTextureStage* NSBPass::GetStage(unsigned int uiIndex, bool bCreate)
{
    if (uiIndex < m_kStages.size() && m_kStages[uiIndex])
        return m_kStages[uiIndex].get();
    // The highest index allowed is 0xFFFE, which gives 0xFFFF slots, the same limit LoadBinary
    // accepts. The bound also keeps uiIndex + 1 below from wrapping to 0.
    if (!bCreate || uiIndex >= 0xFFFF)
        return nullptr;
    if (m_kStages.size() <= uiIndex)
        m_kStages.resize(uiIndex + 1);
    for (unsigned int i = 0; i <= uiIndex; i++)
    {
        if (!m_kStages[i])
        {
            m_kStages[i] = std::make_unique<NSBTextureStage>();
            // Number and array position agree for stages made here; SetupNiD3DPass uses the
            // position for the slot and the number inside the stage.
            m_kStages[i]->m_uiStage = i;
        }
    }
    return m_kStages[uiIndex].get();
}

// Follows the same rules as GetStage: gaps are filled, indices from 0xFFFF on are refused, and
// without bCreate a missing texture gives null.
NSBTexture* NSBPass::GetTexture(unsigned int uiIndex, bool bCreate)
{
    if (uiIndex < m_kTextures.size() && m_kTextures[uiIndex])
        return m_kTextures[uiIndex].get();
    if (!bCreate || uiIndex >= 0xFFFF)
        return nullptr;
    if (m_kTextures.size() <= uiIndex)
        m_kTextures.resize(uiIndex + 1);
    for (unsigned int i = 0; i <= uiIndex; i++)
    {
        if (!m_kTextures[i])
        {
            m_kTextures[i] = std::make_unique<NSBTexture>();
            m_kTextures[i]->m_uiStage = i;
        }
    }
    return m_kTextures[uiIndex].get();
}

// Counts filled slots, so it can be lower than GetStageArraySize, which counts empty ones too.
unsigned int NSBPass::GetStageCount() const
{
    unsigned int uiCount = 0;
    for (const auto& pkStage : m_kStages)
        uiCount += pkStage ? 1 : 0;
    return uiCount;
}

unsigned int NSBPass::GetTextureCount() const
{
    unsigned int uiCount = 0;
    for (const auto& pkTexture : m_kTextures)
        uiCount += pkTexture ? 1 : 0;
    return uiCount;
}

// The array grows by one map at a time, so maps must be requested in order: with two maps, index 2
// appends and index 3 returns null. The type is used for a new map and ignored for one already
// there. The array holds the reference; the caller gets a plain pointer.
NSBConstantMap* NSBPass::MapAt(std::vector<NSBConstantMapPtr>& kMaps, unsigned int uiIndex, uint32_t uiType)
{
    if (uiIndex > kMaps.size())
        return nullptr;
    if (uiIndex == kMaps.size())
        kMaps.push_back(new NSBConstantMap(uiType));
    else if (!kMaps[uiIndex])
        kMaps[uiIndex] = new NSBConstantMap(uiType);
    return kMaps[uiIndex];
}

// Fills kPass in steps and stops at the first failure, so after a false return the pass can hold a
// mix of new and earlier settings.
bool NSBPass::SetupNiD3DPass(NiD3DPass& kPass, NiShaderDesc* pkDesc) const
{
    // Stays null for a pass without states, and this null is still handed on, replacing a group
    // kPass had before.
    NiD3DRenderStateGroup* pkGroup = nullptr;
    if (m_pkRenderStates && m_pkRenderStates->GetStateCount())
    {
        pkGroup = NiD3DRenderStateGroup::GetFreeRenderStateGroup();
        if (!pkGroup || !m_pkRenderStates->SetupRenderStateGroup(*pkGroup))
        {
            // The group was taken from a shared pool and kPass does not have it yet, so it must be
            // given back here.
            NiD3DRenderStateGroup::ReleaseRenderStateGroup(pkGroup);
            return false;
        }
    }
    kPass.SetRenderStateGroup(pkGroup);

    // Of each kind just the map at index 0 reaches the Direct3D 9 pass.
    NSBConstantMap* pkVertexMap = Peek(m_kVertexMaps, 0);
    NSBConstantMap* pkPixelMap = Peek(m_kPixelMaps, 0);
    kPass.SetVertexConstantMap(pkVertexMap ? pkVertexMap->GetVertexConstantMap(pkDesc) : nullptr);
    kPass.SetPixelConstantMap(pkPixelMap ? pkPixelMap->GetPixelConstantMap(pkDesc) : nullptr);

    // The program setup below is for the Direct3D 9 renderer. With another renderer the call
    // fails, with states and constant maps already set.
    if (!NiIsKindOf(NiDX9Renderer, NiRenderer::GetRenderer()))
        return false;

    kPass.SetVertexShaderProgramFileName(NSBUtility::Text(m_kVertexProgram.m_akFile[NSBProgramNames::DX9]));
    kPass.SetPixelShaderProgramFileName(NSBUtility::Text(m_kPixelProgram.m_akFile[NSBProgramNames::DX9]));
    kPass.SetVertexShaderProgramEntryPoint(NSBUtility::Text(m_kVertexProgram.m_kEntryPoint));
    kPass.SetVertexShaderProgramShaderTarget(NSBUtility::Text(m_kVertexProgram.m_kTarget));
    kPass.SetPixelShaderProgramEntryPoint(NSBUtility::Text(m_kPixelProgram.m_kEntryPoint));
    kPass.SetPixelShaderProgramShaderTarget(NSBUtility::Text(m_kPixelProgram.m_kTarget));
    kPass.SetSoftwareVertexProcessing(m_bSoftwareVP);

    // Checked before any stage is created or changed.
    if (GetStageCount() > NiD3DPass::GetMaxTextureBlendStages())
        return false;
    for (unsigned int i = 0; i < m_kStages.size(); i++)
    {
        if (!m_kStages[i])
            continue;
        // A stage the pass already has is reused and overwritten; a new one is requested for an
        // empty slot alone.
        NiD3DTextureStagePtr spStage = kPass.GetStage(i);
        if (!spStage)
            spStage = NiD3DTextureStage::CreateNewStage();
        if (!spStage || !m_kStages[i]->SetupTextureStage(*spStage))
            return false;
        // SetStage reports success as 0, unlike the bool results around it.
        if (kPass.SetStage(i, spStage) != 0)
            return false;
    }
    // Must follow the stage loop, since a texture takes bit 28 from the source its stage has just
    // set. Textures beyond the stages are ignored: with 4 stages and 6 textures, slots 0 to 3 are
    // bound.
    for (unsigned int j = 0; j < m_kStages.size() && j < m_kTextures.size(); j++)
    {
        NiD3DTextureStage* pkStage = kPass.GetStage(j);
        if (m_kTextures[j] && pkStage)
            m_kTextures[j]->SetupTextureStage(*pkStage);
    }
    return true;
}

bool NSBPass::SaveOptionalGroup(NiBinaryStream& kStream, const NSBStateGroup* pkGroup)
{
    if (!pkGroup)
        return NSBUtility::WriteU32(kStream, 0);
    return NSBUtility::WriteU32(kStream, 1) && pkGroup->SaveBinary(kStream);
}

// Any nonzero flag means a group follows. The new group replaces the old before it is read, so a
// failed read leaves a partly filled one behind.
bool NSBPass::LoadOptionalGroup(NiBinaryStream& kStream, std::unique_ptr<NSBStateGroup>& pkGroup)
{
    uint32_t uiPresent = 0;
    if (!NSBUtility::ReadU32(kStream, uiPresent))
        return false;
    if (!uiPresent)
        return true;
    pkGroup = std::make_unique<NSBStateGroup>();
    return pkGroup->LoadBinary(kStream);
}

bool NSBPass::SaveOptionalUserData(NiBinaryStream& kStream, const NSBUserDefinedDataSet* pkSet)
{
    if (!pkSet)
        return NSBUtility::WriteU32(kStream, 0);
    return NSBUtility::WriteU32(kStream, 1) && pkSet->SaveBinary(kStream);
}

bool NSBPass::LoadOptionalUserData(NiBinaryStream& kStream, NSBUserDefinedDataSetPtr& spSet)
{
    // Older files lack even the presence flag, so nothing may be read from the stream here.
    if (NSBUtility::GetReadVersion() < 0x00010006)
        return true;
    uint32_t uiPresent = 0;
    if (!NSBUtility::ReadU32(kStream, uiPresent))
        return false;
    if (!uiPresent)
        return true;
    spSet = NSBUserDefinedDataSet::MakeForReading();
    return spSet->LoadBinary(kStream);
}

// Empty slots are written as a 0 flag, which keeps the later maps at their index. A list of map,
// null, map becomes 3, 1, map, 0, 1, map.
bool NSBPass::SaveMapList(NiBinaryStream& kStream, const std::vector<NSBConstantMapPtr>& kMaps)
{
    if (!NSBUtility::WriteU32(kStream, static_cast<uint32_t>(kMaps.size())))
        return false;
    for (const NSBConstantMapPtr& spMap : kMaps)
    {
        if (!NSBUtility::WriteU32(kStream, spMap ? 1 : 0))
            return false;
        if (spMap && !spMap->SaveBinary(kStream))
            return false;
    }
    return true;
}

// On success the list grows by exactly one entry, null for an absent map. A map that fails to load
// is released and not added.
bool NSBPass::LoadOptionalMap(NiBinaryStream& kStream, std::vector<NSBConstantMapPtr>& kMaps)
{
    uint32_t uiPresent = 0;
    if (!NSBUtility::ReadU32(kStream, uiPresent))
        return false;
    if (!uiPresent)
    {
        kMaps.push_back(nullptr);
        return true;
    }
    NSBConstantMapPtr spMap = new NSBConstantMap;
    if (!spMap->LoadBinary(kStream))
        return false;
    kMaps.push_back(spMap);
    return true;
}

bool NSBPass::LoadMapList(NiBinaryStream& kStream, std::vector<NSBConstantMapPtr>& kMaps)
{
    // Before this version a list was one optional map without a count. The null entry for an
    // absent map is taken off again, so the list is empty instead of holding one empty slot.
    if (NSBUtility::GetReadVersion() < 0x00010013)
    {
        if (!LoadOptionalMap(kStream, kMaps))
            return false;
        if (!kMaps.empty() && !kMaps.back())
            kMaps.pop_back();
        return true;
    }
    uint32_t uiCount = 0;
    if (!NSBUtility::ReadCount(kStream, uiCount))
        return false;
    for (uint32_t i = 0; i < uiCount; i++)
        if (!LoadOptionalMap(kStream, kMaps))
            return false;
    return true;
}

// Pixel data comes before vertex data, and geometry after both; LoadBinary depends on this order.
bool NSBPass::SaveBinary(NiBinaryStream& kStream) const
{
    if (!NSBUtility::WriteString(kStream, m_kName) || !SaveOptionalUserData(kStream, m_spUserDefinedDataSet) ||
        !SaveOptionalGroup(kStream, m_pkRenderStates.get()) || !m_kPixelProgram.SaveBinary(kStream) ||
        !SaveMapList(kStream, m_kPixelMaps) || !m_kVertexProgram.SaveBinary(kStream) ||
        !SaveMapList(kStream, m_kVertexMaps) || !m_kGeometryProgram.SaveBinary(kStream) ||
        !SaveMapList(kStream, m_kGeometryMaps) || !NSBUtility::WriteBool(kStream, m_bSoftwareVP))
        return false;
    if (!NSBUtility::WriteU32(kStream, static_cast<uint32_t>(m_kStages.size())))
        return false;
    for (const auto& pkStage : m_kStages)
    {
        // The count written above includes empty slots, so a default stage stands in for each of
        // them to keep the two in step.
        NSBTextureStage kEmpty;
        if (!(pkStage ? *pkStage : kEmpty).SaveBinary(kStream))
            return false;
    }
    if (!NSBUtility::WriteU32(kStream, static_cast<uint32_t>(m_kTextures.size())))
        return false;
    for (const auto& pkTexture : m_kTextures)
    {
        NSBTexture kEmpty;
        if (!(pkTexture ? *pkTexture : kEmpty).SaveBinary(kStream))
            return false;
    }
    return true;
}

// Expects a fresh pass: maps, stages and textures are appended to what is there. After a failure
// the parts read so far remain.
bool NSBPass::LoadBinary(NiBinaryStream& kStream)
{
    const uint32_t uiVersion = NSBUtility::GetReadVersion();
    if (!NSBUtility::ReadString(kStream, m_kName) || !LoadOptionalUserData(kStream, m_spUserDefinedDataSet) ||
        !LoadOptionalGroup(kStream, m_pkRenderStates) || !m_kPixelProgram.LoadBinary(kStream, true) ||
        !LoadMapList(kStream, m_kPixelMaps) || !m_kVertexProgram.LoadBinary(kStream, false) ||
        !LoadMapList(kStream, m_kVertexMaps))
        return false;
    // Geometry data sits between the vertex maps and the software flag, and files before this
    // version go straight to the flag.
    if (uiVersion >= 0x00010013 &&
        (!m_kGeometryProgram.LoadBinary(kStream, false) || !LoadMapList(kStream, m_kGeometryMaps)))
        return false;
    uint32_t uiCount = 0;
    // The cap of 0xFFFF stops a damaged count from starting a huge run of allocations.
    if (!NSBUtility::ReadBool(kStream, m_bSoftwareVP) || !NSBUtility::ReadCount(kStream, uiCount) || uiCount > 0xFFFF)
        return false;
    for (uint32_t i = 0; i < uiCount; i++)
    {
        auto pkStage = std::make_unique<NSBTextureStage>();
        if (!pkStage->LoadBinary(kStream))
            return false;
        m_kStages.push_back(std::move(pkStage));
    }
    // Older files end the pass here, with no texture list; its absence is a success.
    if (uiVersion < 0x00010014)
        return true;
    if (!NSBUtility::ReadCount(kStream, uiCount) || uiCount > 0xFFFF)
        return false;
    for (uint32_t i = 0; i < uiCount; i++)
    {
        auto pkTexture = std::make_unique<NSBTexture>();
        if (!pkTexture->LoadBinary(kStream))
            return false;
        m_kTextures.push_back(std::move(pkTexture));
    }
    return true;
}
