/*
 * Builds input for the binary shader tests and moves shaders to and from memory, so no file on
 * disk is needed. NSBBytes chains calls that append fields in the order the reader meets them,
 * which suits damaged or old-version files, and its bytes go to NSBLoadBytes. NSBMakeSampleShader
 * fills a shader through the normal interface and NSBSaveBytes turns it into bytes, which can be
 * loaded again for a round trip or written out as a file. Callers compare against the sample's
 * literal values, so changing one of them can change what a test expects.
 */
#pragma once
// Helpers of the binary-shader tests: hand-made file bytes in either byte order, a shader that
// fills every record of the file layout, and reading and writing through memory streams.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/main/NiShaderConstantMapEntry.h"
#include "engine/shaders/nsb/NSBShader.h"
#include "engine/system/NiMemStream.h"

// File bytes written field by field; bBig writes multi-byte fields big-endian.
class NSBBytes
{
public:
    // The byte order is fixed for the whole object, because the header announces it once and the
    // fields after it must agree.
    explicit NSBBytes(bool bBig = false) : m_bBig(bBig) {}
    NSBBytes& Byte(uint8_t ucValue)
    {
        m_kBytes.push_back(ucValue);
        return *this;
    }
    NSBBytes& U32(uint32_t uiValue)
    {
        // Takes the highest byte first for big-endian and the lowest first otherwise: 0x01020304
        // becomes 01 02 03 04 or 04 03 02 01.
        for (int i = 0; i < 4; i++)
            m_kBytes.push_back(static_cast<uint8_t>(uiValue >> (m_bBig ? 24 - 8 * i : 8 * i)));
        return *this;
    }
    NSBBytes& U16(uint16_t usValue)
    {
        for (int i = 0; i < 2; i++)
            m_kBytes.push_back(static_cast<uint8_t>(usValue >> (m_bBig ? 8 - 8 * i : 8 * i)));
        return *this;
    }
    NSBBytes& F32(float fValue)
    {
        uint32_t uiBits = 0;
        // Copies the bit pattern rather than converting the value, so 0.5f goes out as 0x3F000000
        // in the chosen byte order.
        std::memcpy(&uiBits, &fValue, 4);
        return U32(uiBits);
    }
    // A 32-bit length followed by the characters, with no terminating zero; an empty text is four
    // zero bytes.
    NSBBytes& Str(const std::string& kText)
    {
        U32(static_cast<uint32_t>(kText.size()));
        m_kBytes.insert(m_kBytes.end(), kText.begin(), kText.end());
        return *this;
    }
    // Magic and version (always little-endian), and the byte-order byte from 0x00010010.
    NSBBytes& Header(uint32_t uiVersion)
    {
        for (char c : {'n', 's', 'b', '\0'})
            m_kBytes.push_back(static_cast<uint8_t>(c));
        for (int i = 0; i < 4; i++)
            m_kBytes.push_back(static_cast<uint8_t>(uiVersion >> (8 * i)));
        // Versions before 0x00010010 have no such byte, so writing it there would shift every
        // later field by one. 1 stands for little-endian and 0 for big-endian.
        if (uiVersion >= 0x00010010)
            m_kBytes.push_back(m_bBig ? 0 : 1);
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return m_kBytes; }

private:
    bool m_bBig;
    std::vector<uint8_t> m_kBytes;
};

inline bool NSBLoadBytes(NSBShader& kShader, const std::vector<uint8_t>& kBytes)
{
    NiMemStream kStream(kBytes.data(), static_cast<unsigned int>(kBytes.size()));
    return kShader.LoadBinary(kStream);
}

// Returns an empty vector when saving fails. bSwap is handed on to SaveBinary.
inline std::vector<uint8_t> NSBSaveBytes(NSBShader& kShader, bool bSwap = false)
{
    NiMemStream kStream;
    if (!kShader.SaveBinary(kStream, bSwap))
        return {};
    const uint8_t* pucData = static_cast<const uint8_t*>(kStream.GetBuffer());
    // Copied out here because the stream, and the buffer it owns, end with this function.
    return std::vector<uint8_t>(pucData, pucData + kStream.GetSize());
}

// A shader with every kind of record: attributes of each type with ranges, user data at every
// level, two packing definitions, two implementations (requirements, states, maps of each
// program kind, passes with stages, samplers and textures).
inline NSBShaderPtr NSBMakeSampleShader()
{
    NSBShaderPtr spShader = new NSBShader;
    spShader->SetName("Sample");
    spShader->SetDescription("every record");
    NSBAttributeTable* pkAttributes = spShader->GetAttributeTable();
    // One set of values serves several attribute types; the low and high arrays are passed as the
    // range, and null in their place gives an attribute without one.
    const float afP[4] = {1, 2, 3, 4}, afLow[4] = {0, 0, 0, 0}, afHigh[4] = {5, 6, 7, 8};
    // The 4, 5, 6 in the last row make this matrix differ from its transpose, so swapped rows and
    // columns would show up.
    const float afM[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    pkAttributes->AddAttribDesc_Bool("Flag", nullptr, true, true);
    pkAttributes->AddAttribDesc_UnsignedInt("Count", nullptr, false, 3, 1, 9);
    pkAttributes->AddAttribDesc_Float("Gloss", nullptr, false, 0.5f, 0.0f, 1.0f);
    pkAttributes->AddAttribDesc_Point2("Offset", nullptr, false, afP, afLow, afHigh);
    pkAttributes->AddAttribDesc_Point3("Axis", nullptr, false, afP, nullptr, nullptr);
    pkAttributes->AddAttribDesc_Point4("Plane", nullptr, false, afP, afLow, afHigh);
    pkAttributes->AddAttribDesc_Matrix3("Turn", nullptr, false, afM);
    pkAttributes->AddAttribDesc_Matrix4("Place", nullptr, false, afM);
    pkAttributes->AddAttribDesc_Color("Tint", nullptr, false, afP, afLow, afHigh);
    pkAttributes->AddAttribDesc_ColorA("Glow", nullptr, false, afP, afLow, afHigh);
    pkAttributes->AddAttribDesc_Texture("Detail", nullptr, false, 2, "detail.dds");
    const float afArray[6] = {1, 2, 3, 4, 5, 6};
    // Two elements of three floats each, which uses up the six values of afArray.
    pkAttributes->AddAttribDesc_Array("Weights", nullptr, false, NiShaderAttributeDesc::ATTRIB_TYPE_POINT3, 2, afArray);
    spShader->GetGlobalAttributeTable()->AddAttribDesc_Matrix4("GlobalProjection", nullptr, false, afM);

    // The data set has to be put in place before a block can be asked for; the blocks themselves
    // are made on demand by the true argument.
    spShader->SetUserDefinedDataSet(new NSBUserDefinedDataSet);
    const uint32_t auiWords[2] = {7, 8};
    // 8 is the size of the data in bytes, two 32-bit words. In the same way "abc" below is given
    // as 4 bytes, counting its terminating zero.
    spShader->GetUserDefinedDataSet()->GetBlock("Game", true)->AddEntry("Words", 0x10000003, 8, 4, auiWords);

    NSBPackingDef* pkDef = spShader->GetPackingDef("Skinned", true);
    pkDef->AddPackingEntry(0, 0, 0, 2, 0, 0, 0);
    pkDef->AddPackingEntry(0, 3, 3, 2, 0, 3, 0);
    pkDef->AddPackingEntry(1, 7, 5, 1, 0, 5, 0);
    spShader->GetPackingDef("Plain", true)->SetFixedFunction(true);

    NSBImplementation* pkFirst = spShader->GetImplementation("High", true, 0);
    pkFirst->SetDescription("two passes");
    pkFirst->SetClassName("ObjectPickBinaryShader");
    pkFirst->SetPackingDef("Skinned");
    NSBRequirements* pkReq = pkFirst->GetRequirements();
    // In these version values the upper half names the program kind and the lower half holds major
    // and minor: 0xFFFE0200 is vertex version 2.0 and 0xFFFF0200 pixel version 2.0.
    pkReq->m_uiVSVersion = 0xFFFE0200;
    pkReq->m_uiPSVersion = 0xFFFF0200;
    pkReq->m_uiGSVersion = 0xFFFD0400;
    pkReq->m_uiPlatformFlags = 2;
    pkReq->m_bUsesNiRenderState = true;
    pkReq->m_uiBonesPerPartition = 20;
    pkReq->m_uiBoneMatrixRegisters = 3;
    pkReq->m_uiBoneCalcMethod = 1;
    pkReq->m_uiBinormalTangentUVSource = 1;
    pkReq->m_bSoftwareVPAcceptable = true;
    pkFirst->m_spUserDefinedDataSet = new NSBUserDefinedDataSet;
    pkFirst->m_spUserDefinedDataSet->GetBlock("Impl", true)->AddEntry("Name", 0x10000002, 4, 1, "abc");
    pkFirst->GetRenderStateGroup()->SetState(13, 1, true);
    pkFirst->GetVertexConstantMap(0)->AddEntry("WorldViewProj", 0x20000000, 0, 0, 4, "g_WVP", 0, 0, nullptr);
    // The 60 registers are 20 bones of 3 registers each, in line with the requirements set above.
    pkFirst->GetVertexConstantMap(0)->AddPlatformSpecificEntry(2, "BoneMatrix3", 0x20000000, 0, 8, 60, nullptr, 0, 0,
                                                               nullptr);
    pkFirst->GetPixelConstantMap(0)->AddEntry("Gloss", 0x30000004, 0, 2, 1, nullptr, 0, 0, nullptr);
    const float afConstant[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    // The only entry here that carries its own data: four floats, hence 16 bytes.
    pkFirst->GetGeometryConstantMap(0)->AddEntry("Quarter", 0x10000000, 0, 1, 1, nullptr, 16, 16, afConstant);

    NSBPass* pkPass = pkFirst->GetPass(0, true);
    pkPass->SetName("Base");
    // Platforms get different files on purpose, and some slots stay empty, so a reader that mixes
    // up the slots is caught.
    pkPass->m_kVertexProgram.m_akFile[NSBProgramNames::DX9] = "skin";
    pkPass->m_kVertexProgram.m_akFile[NSBProgramNames::D3D10] = "skin10";
    pkPass->m_kVertexProgram.m_kEntryPoint = "Main";
    pkPass->m_kVertexProgram.m_kTarget = "vs_2_0";
    pkPass->m_kPixelProgram.m_akFile[NSBProgramNames::DX9] = "fx\\skin.pso";
    pkPass->m_kGeometryProgram.m_akFile[NSBProgramNames::PS3] = "geo";
    pkPass->m_spUserDefinedDataSet = new NSBUserDefinedDataSet;
    // Gives 4 bytes, so just the first word of auiWords, the 7, is stored.
    pkPass->m_spUserDefinedDataSet->GetBlock("Pass", true)->AddEntry("Level", 0x10000003, 4, 4, auiWords);
    pkPass->GetRenderStateGroup()->SetState(6, 4, false);
    pkPass->GetRenderStateGroup()->SetState(7, 5, false);
    pkPass->GetVertexConstantMap(0)->AddEntry("time", 0x20000000, 0, 9, 1, nullptr, 0, 0, nullptr);
    // Asks for stage 1 without making stage 0, so the file has to carry the stage's number.
    NSBTextureStage* pkStage = pkPass->GetStage(1, true);
    pkStage->SetName("Detail");
    pkStage->m_uiTextureFlags = 0x00400000;
    pkStage->GetTextureStageGroup()->SetState(0, 3, false);
    pkStage->GetSamplerStageGroup()->SetState(4, 0, false, true);
    pkStage->m_bUseTextureTransform = true;
    pkStage->m_afTextureTransform[12] = 0.5f;
    pkStage->m_uiTextureTransformFlags = 0x10000001;
    // Names the matrix added to the global attribute table above.
    pkStage->m_kGlobalName = "GlobalProjection";
    pkStage->m_usObjTextureFlags = 0x0801;
    NSBTexture* pkTexture = pkPass->GetTexture(0, true);
    pkTexture->SetName("BaseMap");
    pkTexture->m_uiTextureFlags = 0x00200000;
    pkTexture->m_usObjTextureFlags = 0x0902;
    NSBPass* pkSecond = pkFirst->GetPass(1, true);
    pkSecond->SetName("Glow");
    pkSecond->m_bSoftwareVP = true;

    // A second implementation with hardly anything set, so records that are absent are written and
    // read as well.
    NSBImplementation* pkSecondImpl = spShader->GetImplementation("Low", true, 1);
    pkSecondImpl->GetPass(0, true)->SetName("Only");
    pkSecondImpl->m_bSoftwareVP = true;
    return spShader;
}
