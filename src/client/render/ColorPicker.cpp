#include "client/render/ColorPicker.h"

#include "client/render/D3DTextureRead.h"
#include "client/util/Assert.h"
#include "client/zip/ZipManager.h"
#include "engine/dx9/NiD3DRenderStateGroup.h"
#include "engine/dx9/NiD3DShaderProgramFactory.h"
#include "engine/dx9/NiD3DTextureStage.h"
#include "engine/dx9/NiDX9RenderState.h"
#include "engine/dx9/NiDX9Renderer.h"
#include "engine/dx9/NiD3DShaderDeclaration.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiShaderFactory.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiTriShape.h"
#include "engine/main/NiTriStrips.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiSystem.h"

#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

namespace
{
const char* const kPickMaterialName = "ObjectPickMaterial";

// Splits "dir\base.ext" into its directory (with its last separator), base name and extension.
void ColorPickerSplitPath(const std::string& path, std::string& directory, std::string& base, std::string& extension)
{
    const size_t slash = path.find_last_of("\\/");
    directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind('.');
    base = dot == std::string::npos ? file : file.substr(0, dot);
    extension = dot == std::string::npos ? std::string() : file.substr(dot);
}

// The living pickers. The renderer forgets reset notifications by function alone, so one
// notification per renderer serves every picker of it: removing one picker's own would drop
// another's and leave the dead one's behind.
std::vector<ColorPicker*>& ColorPickerLiveList()
{
    static std::vector<ColorPicker*> s_pickers;
    return s_pickers;
}

bool ColorPickerArchiveHolds(const char* name)
{
    return CZipManager::Exists() && CZipManager::Get()->GetFileSize(name) > 0;
}
} // namespace

// ---- the programmable pick shader

NiImplementRTTI(ObjectPickBinaryShader, NiBinaryShader);

bool ObjectPickBinaryShader::Initialize()
{
    if (IsInitialized())
        return true;
    if (!NiD3DShader::Initialize())
        return false;
    // Each own loader falls back on the engine's when it cannot load the program itself.
    for (unsigned int i = 0; i < GetPassCount(); i++)
    {
        NiD3DPass* pkPass = GetPass(i);
        if (!pkPass)
            continue;
        if (!LoadVertexShaderProgram(*pkPass))
            CreateVertexShader(pkPass);
        if (!LoadPixelShaderProgram(*pkPass))
            CreatePixelShader(pkPass);
    }
    m_bInitialized = true;
    return true;
}

bool ObjectPickBinaryShader::ResolveProgramFile(const char* fileName, char* resolved, unsigned int resolvedSize)
{
    if (ColorPickerArchiveHolds(fileName))
    {
        NiStrcpy(resolved, resolvedSize, fileName);
        return true;
    }
    if (!NiD3DShaderProgramFactory::GetInstance())
    {
        NiShaderFactory::ReportError(1, false, "No valid shader program factory\n");
        return false;
    }
    std::string directory;
    std::string base;
    std::string extension;
    ColorPickerSplitPath(fileName, directory, base, extension);
    NiTListIterator pos = nullptr;
    for (const char* folder = NiD3DShaderProgramFactory::GetFirstProgramDirectory(pos); pos || folder;
         folder = pos ? NiD3DShaderProgramFactory::GetNextProgramDirectory(pos) : nullptr)
    {
        if (!folder || !folder[0])
        {
            NiShaderFactory::ReportError(1, false, "Invalid or no shader program directory\n");
            continue;
        }
        const size_t length = std::strlen(folder);
        const bool separated = folder[length - 1] == '/' || folder[length - 1] == '\\';
        NiSafeSprintf(resolved, resolvedSize, separated ? "%s%s%s" : "%s\\%s%s", folder, base.c_str(),
                      extension.c_str());
        if (ColorPickerArchiveHolds(resolved))
            return true;
        NiShaderFactory::ReportError(1, false, "Shader program file not found %s in directory %s\n", fileName, folder);
    }
    return false;
}

bool ObjectPickBinaryShader::ReadProgramFile(const char* fileName, char* resolved, unsigned int resolvedSize,
                                             char*& buffer, unsigned int& size)
{
    buffer = nullptr;
    size = 0;
    if (!ResolveProgramFile(fileName, resolved, resolvedSize))
        return false;
    const int32_t fileSize = CZipManager::Exists() ? CZipManager::Get()->GetFileSize(resolved) : 0;
    if (fileSize <= 0)
    {
        char text[600];
        NiSafeSprintf(text, sizeof(text), "Dont Exist %s File in .ref", resolved);
        KASSERT_TEXT(fileSize > 0, text);
        return false;
    }
    buffer = static_cast<char*>(NiMemAlloc(static_cast<size_t>(fileSize)));
    if (!buffer || !CZipManager::Get()->GetFileImage(resolved, buffer, fileSize))
    {
        NiMemFree(buffer);
        buffer = nullptr;
        return false;
    }
    size = static_cast<unsigned int>(fileSize);
    return true;
}

bool ObjectPickBinaryShader::LoadVertexShaderProgram(NiD3DPass& kPass)
{
    const char* fileName = kPass.GetVertexShaderProgramFileName();
    if (!fileName || !fileName[0])
        return true;
    char resolved[1024];
    char* buffer = nullptr;
    unsigned int size = 0;
    if (!ReadProgramFile(fileName, resolved, sizeof(resolved), buffer, size))
        return false;
    auto* pkDecl = static_cast<NiD3DShaderDeclaration*>(GetShaderDecl());
    NiD3DVertexShader* pkProgram = NiD3DShaderProgramFactory::CreateVertexShaderFromBuffer(
        buffer, size, resolved, resolved, kPass.GetVertexShaderProgramEntryPoint(),
        kPass.GetVertexShaderProgramShaderTarget(), pkDecl ? pkDecl->GetD3DDeclaration() : nullptr, 0,
        kPass.GetSoftwareVertexProcessing(), true);
    NiMemFree(buffer);
    if (!pkProgram)
        return false;
    kPass.SetVertexShader(pkProgram);
    return true;
}

bool ObjectPickBinaryShader::LoadPixelShaderProgram(NiD3DPass& kPass)
{
    const char* fileName = kPass.GetPixelShaderProgramFileName();
    if (!fileName || !fileName[0])
        return true;
    char resolved[1024];
    char* buffer = nullptr;
    unsigned int size = 0;
    if (!ReadProgramFile(fileName, resolved, sizeof(resolved), buffer, size))
        return false;
    NiD3DPixelShader* pkProgram = NiD3DShaderProgramFactory::CreatePixelShaderFromBuffer(
        buffer, size, resolved, resolved, kPass.GetPixelShaderProgramEntryPoint(),
        kPass.GetPixelShaderProgramShaderTarget(), true);
    NiMemFree(buffer);
    if (!pkProgram)
        return false;
    kPass.SetPixelShader(pkProgram);
    return true;
}

void ObjectPickBinaryShader::PickColorConstant(uint32_t color, float out[4])
{
    const float kRound = 0.0009775171f; // 1/1023: keeps each channel clear of the boundary below
    out[0] = static_cast<float>((color >> 16) & 0xFF) / 255.0f + kRound;
    out[1] = static_cast<float>((color >> 8) & 0xFF) / 255.0f + kRound;
    out[2] = static_cast<float>(color & 0xFF) / 255.0f + kRound;
    out[3] = 1.0f;
}

unsigned int ObjectPickBinaryShader::SetupShaderPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                         const NiSkinPartition::Partition* pkPartition,
                                                         NiGeometryBufferData* pkBuffData,
                                                         const NiPropertyState* pkState,
                                                         const NiDynamicEffectState* pkEffects,
                                                         const NiTransform& kWorld, const NiBound& kWorldBound)
{
    if (m_pPicker)
    {
        float constant[4];
        PickColorConstant(m_pPicker->AssignColor(pkGeometry), constant);
        NiShaderFactory::UpdateGlobalShaderConstant("PickColor", sizeof(constant), constant);
    }
    return NiBinaryShader::SetupShaderPrograms(pkGeometry, pkSkin, pkPartition, pkBuffData, pkState, pkEffects, kWorld,
                                               kWorldBound);
}

// ---- the fixed-function pick shader

NiImplementRTTI(FixedFunctionPickShader, NiD3DShader);

FixedFunctionPickShader::FixedFunctionPickShader(ColorPicker* picker) : m_pPicker(picker)
{
    NiD3DPassPtr spPass = NiD3DPass::CreateNewPass();
    NiD3DTextureStagePtr spStage = NiD3DTextureStage::CreateNewStage();
    if (spPass && spStage)
    {
        spStage->SetStage(0);
        spStage->SetTexture(nullptr);
        spStage->SetStageState(D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        spStage->SetStageState(D3DTSS_COLORARG1, D3DTA_TFACTOR);
        spStage->SetStageState(D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        spStage->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        spStage->SetStageState(D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
        spStage->SetStageState(D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        spStage->SetStageState(D3DTSS_TEXCOORDINDEX, 0);
        spStage->SetStageState(D3DTSS_TEXTURETRANSFORMFLAGS, 0);
        // The stage's sampler states in the engine's numbering: 0-2 addressing, 4-6 filters.
        spStage->SetSamplerState(0, D3DTADDRESS_WRAP);
        spStage->SetSamplerState(1, D3DTADDRESS_WRAP);
        spStage->SetSamplerState(2, D3DTADDRESS_WRAP);
        spStage->SetSamplerState(4, D3DTEXF_LINEAR);
        spStage->SetSamplerState(5, D3DTEXF_LINEAR);
        spStage->SetSamplerState(6, D3DTEXF_NONE);
        spPass->SetStage(0, spStage);
        spPass->SetRenderState(D3DRS_LIGHTING, 0, false);
        spPass->SetRenderState(D3DRS_ZENABLE, 1, false);
        spPass->SetRenderState(D3DRS_ZWRITEENABLE, 1, false);
        spPass->SetRenderState(D3DRS_ALPHABLENDENABLE, 0, false);
        AppendPass(spPass);
    }
    SetName("FixedFunctionPickShader");
    m_bInitialized = true;
}

FixedFunctionPickShader::~FixedFunctionPickShader() = default;

unsigned int FixedFunctionPickShader::SetupShaderPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                                          const NiSkinPartition::Partition* pkPartition,
                                                          NiGeometryBufferData* pkBuffData,
                                                          const NiPropertyState* pkState,
                                                          const NiDynamicEffectState* pkEffects,
                                                          const NiTransform& kWorld, const NiBound& kWorldBound)
{
    const unsigned int result = NiD3DShader::SetupShaderPrograms(pkGeometry, pkSkin, pkPartition, pkBuffData, pkState,
                                                                 pkEffects, kWorld, kWorldBound);
    if (m_pPicker && m_pkD3DRenderState)
        m_pkD3DRenderState->SetRenderState(D3DRS_TEXTUREFACTOR, m_pPicker->AssignColor(pkGeometry));
    return result;
}

// ---- the pick material

ObjectPickMaterial::ObjectPickMaterial(ColorPicker* picker) : NiMaterial(kPickMaterialName), m_pPicker(picker)
{
    NiRenderer* renderer = NiRenderer::GetRenderer();
    auto* dx9 = NiDynamicCast(NiDX9Renderer, renderer);
    NiShaderFactory* factory = NiShaderFactory::GetInstance();
    if (dx9)
        m_bProgrammable = factory && dx9->GetVertexShaderVersion() >= factory->CreateVertexShaderVersion(2, 0) &&
                          dx9->GetPixelShaderVersion() >= factory->CreatePixelShaderVersion(2, 0);
    else
        m_bProgrammable = true;
    CreateShaders();
}

ObjectPickMaterial::~ObjectPickMaterial() = default;

ObjectPickMaterialPtr ObjectPickMaterial::Create(ColorPicker* picker)
{
    const NiMaterialPtr spRegistered = NiMaterial::GetMaterial(kPickMaterialName);
    if (auto* existing = dynamic_cast<ObjectPickMaterial*>(static_cast<NiMaterial*>(spRegistered)))
    {
        existing->SetPicker(picker);
        return existing;
    }
    return ObjectPickMaterialPtr(new ObjectPickMaterial(picker));
}

void ObjectPickMaterial::SetPicker(ColorPicker* picker)
{
    m_pPicker = picker;
    if (m_spNonSkinnedShader)
        m_spNonSkinnedShader->SetPicker(picker);
    if (m_spSkinnedShader)
        m_spSkinnedShader->SetPicker(picker);
    if (m_spFixedFunctionShader)
        m_spFixedFunctionShader->SetPicker(picker);
}

void ObjectPickMaterial::CreateShaders()
{
    if (m_bReady)
        return;
    if (m_bProgrammable)
    {
        // Every draw of a candidate asks again while a shader is missing: the factory reports
        // the missing shaders at the first attempt only.
        NiShaderFactory* factory = NiShaderFactory::GetInstance();
        const bool report = !m_bReportedMissing;
        auto* nonSkinned = factory ? dynamic_cast<ObjectPickBinaryShader*>(
                                         factory->RetrieveShader("ObjectPickNonSkinnedShader", 0xFFFFFFFFu, report))
                                   : nullptr;
        auto* skinned = factory ? dynamic_cast<ObjectPickBinaryShader*>(
                                      factory->RetrieveShader("ObjectPickSkinnedShader", 0xFFFFFFFFu, report))
                                : nullptr;
        if (!nonSkinned || !skinned)
        {
            m_bReportedMissing = true;
            return;
        }
        m_spNonSkinnedShader = nonSkinned;
        m_spSkinnedShader = skinned;
        nonSkinned->SetPicker(m_pPicker);
        skinned->SetPicker(m_pPicker);
        nonSkinned->Initialize();
        skinned->Initialize();
        m_bReady = true;
        return;
    }
    if (!NiDynamicCast(NiDX9Renderer, NiRenderer::GetRenderer()))
        return;
    m_spFixedFunctionShader = new FixedFunctionPickShader(m_pPicker);
    m_spFixedFunctionShader->Initialize();
    m_bReady = true;
}

NiShader* ObjectPickMaterial::GetCurrentShader(NiGeometry*, const NiSkinInstance* pkSkin, const NiPropertyState*,
                                               const NiDynamicEffectState*, uint32_t)
{
    if (!m_bReady)
        CreateShaders();
    if (!m_bReady)
        return nullptr;
    if (!m_bProgrammable)
        return m_spFixedFunctionShader;
    return pkSkin ? m_spSkinnedShader : m_spNonSkinnedShader;
}

bool ObjectPickMaterial::IsShaderCurrent(NiShader* pkShader, NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                         const NiPropertyState* pkState, const NiDynamicEffectState* pkEffects,
                                         uint32_t uiMaterialExtraData)
{
    return pkShader && pkShader == GetCurrentShader(pkGeometry, pkSkin, pkState, pkEffects, uiMaterialExtraData);
}

bool ObjectPickMaterial::GetVertexInputSemantics(NiGeometry* pkGeometry, uint32_t,
                                                 NiShaderDeclaration::VertexInputEntry* pkInputs)
{
    if (!pkInputs)
        return false;
    auto set = [](NiShaderDeclaration::VertexInputEntry& entry, uint32_t input, uint32_t type, const char* usage) {
        entry.m_uiStream = 0;
        entry.m_uiInput = input;
        entry.m_uiType = type;
        entry.m_kSemantic = usage;
        entry.m_uiSemanticIndex = 0;
        entry.m_uiExtra = 0;
    };
    unsigned int count = 0;
    set(pkInputs[count++], 0, NiShaderDeclaration::SPTYPE_FLOAT3, "POSITION");
    if (pkGeometry && pkGeometry->GetSkinInstance())
    {
        set(pkInputs[count++], 1, NiShaderDeclaration::SPTYPE_FLOAT3, "BLENDWEIGHT");
        set(pkInputs[count++], 2, NiShaderDeclaration::SPTYPE_UBYTE4, "BLENDINDICES");
    }
    pkInputs[count].m_uiSemanticIndex = NiShaderDeclaration::VERTEX_INPUT_END;
    return true;
}

void ObjectPickMaterial::UnloadShaders()
{
    m_spFixedFunctionShader = nullptr;
    m_spNonSkinnedShader = nullptr;
    m_spSkinnedShader = nullptr;
    m_bReady = false;
}

// ---- the picker

ColorPicker::ColorPicker(NiRenderer* renderer, unsigned int screenWidth, unsigned int screenHeight)
    : m_spRenderer(renderer), m_screenWidth(screenWidth), m_screenHeight(screenHeight), m_colorMap(37)
{
    // Only the Direct3D 9 renderer is read back from; any other draws but picks nothing.
    if (auto* dx9 = NiDynamicCast(NiDX9Renderer, renderer))
    {
        m_pDevice = dx9->GetD3DDevice();
        if (m_pDevice)
            m_pDevice->AddRef();
        if (!HasPickerOf(dx9))
            dx9->AddResetNotificationFunc(&ColorPicker::OnDeviceReset, dx9);
        ColorPickerLiveList().push_back(this);
    }
    if (renderer)
    {
        m_spTexture = NiRenderedTexture::Create(TARGET_WIDTH, TARGET_HEIGHT, renderer, NiTexture::FormatPrefs(),
                                                Ni2DBuffer::MULTISAMPLE_NONE);
        if (m_spTexture)
            m_spTargetGroup = NiRenderTargetGroup::Create(m_spTexture->GetBuffer(), renderer, true, true);
    }
    m_pD3DTexture = ::GetD3DTexture(m_spTexture);
    D3DSURFACE_DESC desc;
    if (m_pD3DTexture && m_pDevice && SUCCEEDED(m_pD3DTexture->GetLevelDesc(0, &desc)))
    {
        m_d3dFormat = desc.Format;
        if (FAILED(m_pDevice->CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM,
                                            &m_pReadTexture, nullptr)))
            m_pReadTexture = nullptr;
    }
    m_spPropertyState = new NiPropertyState;
    NiZBufferProperty* depth = new NiZBufferProperty;
    depth->SetZBufferTest(true);
    depth->SetZBufferWrite(true);
    m_spPropertyState->SetProperty(depth);
    m_spPropertyState->SetProperty(new NiTexturingProperty);
    m_spMaterial = ObjectPickMaterial::Create(this);
}

ColorPicker::~ColorPicker()
{
    m_colorMap.RemoveAll();
    std::vector<ColorPicker*>& live = ColorPickerLiveList();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (auto* dx9 = NiDynamicCast(NiDX9Renderer, static_cast<NiRenderer*>(m_spRenderer)); dx9 && !HasPickerOf(dx9))
        dx9->RemoveResetNotificationFunc(&ColorPicker::OnDeviceReset);
    // The material lives on in the registry and the geometry it drew: it must not call back.
    if (m_spMaterial && m_spMaterial->GetPicker() == this)
        m_spMaterial->SetPicker(nullptr);
    if (m_pReadTexture)
        m_pReadTexture->Release();
    if (m_pDevice)
        m_pDevice->Release();
}

bool ColorPicker::HasPickerOf(const NiRenderer* renderer)
{
    for (const ColorPicker* picker : ColorPickerLiveList())
        if (static_cast<const NiRenderer*>(picker->m_spRenderer) == renderer)
            return true;
    return false;
}

bool ColorPicker::OnDeviceReset(bool beforeReset, void* data)
{
    // After the reset each picker of the renderer takes its target's new texture.
    if (!beforeReset)
        for (ColorPicker* picker : ColorPickerLiveList())
            if (picker->m_spRenderer == static_cast<NiRenderer*>(data))
                picker->m_pD3DTexture = ::GetD3DTexture(picker->m_spTexture);
    return true;
}

NiFrustum ColorPicker::PickFrustum(const NiFrustum& screen, unsigned int screenWidth, unsigned int screenHeight,
                                   unsigned int x, unsigned int y)
{
    const float pixelWidth = (screen.m_fRight - screen.m_fLeft) / static_cast<float>(screenWidth ? screenWidth : 1);
    const float pixelHeight = (screen.m_fTop - screen.m_fBottom) / static_cast<float>(screenHeight ? screenHeight : 1);
    const float halfWidth = static_cast<float>(TARGET_WIDTH / 2);
    const float halfHeight = static_cast<float>(TARGET_HEIGHT / 2);
    NiFrustum frustum(false);
    frustum.m_fLeft = screen.m_fLeft + static_cast<float>(x) * pixelWidth - halfWidth * pixelWidth;
    frustum.m_fRight = frustum.m_fLeft + static_cast<float>(TARGET_WIDTH) * pixelWidth;
    frustum.m_fTop = screen.m_fTop - (static_cast<float>(y) * pixelHeight - halfHeight * pixelHeight);
    frustum.m_fBottom = frustum.m_fTop - static_cast<float>(TARGET_HEIGHT) * pixelHeight;
    frustum.m_fNear = screen.m_fNear;
    frustum.m_fFar = screen.m_fFar;
    return frustum;
}

void ColorPicker::BeginPick(NiCamera* camera, unsigned int x, unsigned int y)
{
    KASSERT(camera);
    if (!camera)
        return;
    m_lastId = 0;
    m_spCamera = camera;
    m_savedFrustum = camera->GetViewFrustum();
    m_pixelWidth =
        (m_savedFrustum.m_fRight - m_savedFrustum.m_fLeft) / static_cast<float>(m_screenWidth ? m_screenWidth : 1);
    m_pixelHeight =
        (m_savedFrustum.m_fTop - m_savedFrustum.m_fBottom) / static_cast<float>(m_screenHeight ? m_screenHeight : 1);
    camera->SetViewFrustum(PickFrustum(m_savedFrustum, m_screenWidth, m_screenHeight, x, y));
    camera->Update(0.0f);
    m_colorMap.RemoveAll();
    // The material is shared by every picker made since: this one draws now.
    if (m_spMaterial)
        m_spMaterial->SetPicker(this);
    if (m_spRenderer && m_spTargetGroup)
    {
        m_spRenderer->BeginUsingRenderTargetGroup(m_spTargetGroup, 7u /* colour, stencil and depth */);
        m_spRenderer->SetCameraData(camera);
    }
}

void ColorPicker::AddObject(NiAVObject* object)
{
    if (auto* geometry = NiDynamicCast(NiTriBasedGeom, object))
    {
        (geometry->GetSkinInstance() ? m_skinnedGeometry : m_staticGeometry).AddTail(geometry);
        return;
    }
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); i++)
        {
            NiAVObject* child = node->GetAt(i);
            if (child && !child->GetAppCulled())
                AddObject(child);
        }
}

uint32_t ColorPicker::AssignColor(NiGeometry* geometry)
{
    m_lastId += ID_STEP;
    const uint32_t color = m_lastId | 0xFF000000u;
    m_colorMap.SetAt(color, geometry);
    return color;
}

void ColorPicker::DrawList(NiTPointerList<NiGeometry*>& list)
{
    NiGeometry* first = nullptr;
    NiMaterial* previous = nullptr;
    m_spRenderer->BeginBatch(m_spPropertyState, nullptr);
    for (NiTListIterator pos = list.GetHeadPos(); pos;)
    {
        NiGeometry* geometry = list.GetNext(pos);
        if (!first)
        {
            first = geometry;
            previous = geometry->GetActiveMaterial();
            geometry->AddAndActivateMaterial(m_spMaterial, 0xFFFFFFFF);
        }
        if (auto* shape = NiDynamicCast(NiTriShape, geometry))
            m_spRenderer->BatchRenderShape(shape);
        else if (auto* strips = NiDynamicCast(NiTriStrips, geometry))
            m_spRenderer->BatchRenderStrips(strips);
    }
    list.RemoveAll();
    m_spRenderer->EndBatch();
    // The slot of the material it had is active again (none when it had none).
    if (first)
        first->SetActiveMaterial(previous);
}

NiNode* ColorPicker::Pick()
{
    if (!m_spCamera)
    {
        m_skinnedGeometry.RemoveAll();
        m_staticGeometry.RemoveAll();
        return nullptr;
    }
    NiNode* result = nullptr;
    if (m_spRenderer && m_spTargetGroup)
    {
        DrawList(m_skinnedGeometry);
        DrawList(m_staticGeometry);
        m_spRenderer->EndUsingRenderTargetGroup();
        uint32_t value = 0;
        NiGeometry* geometry = nullptr;
        if (ReadCenterPixel(value) && m_colorMap.GetAt(value | 0xFF000000u, geometry) && geometry)
        {
            result = geometry->GetParent();
            while (result && result->GetParent())
                result = result->GetParent();
        }
    }
    m_skinnedGeometry.RemoveAll();
    m_staticGeometry.RemoveAll();
    m_spCamera->SetViewFrustum(m_savedFrustum);
    m_spCamera->Update(0.0f);
    m_spCamera = nullptr;
    return result;
}

bool ColorPicker::ReadCenterPixel(uint32_t& value)
{
    value = 0;
    if (!m_pD3DTexture || !m_pReadTexture || !m_pDevice)
        return false;
    IDirect3DSurface9* source = nullptr;
    IDirect3DSurface9* copy = nullptr;
    m_pD3DTexture->GetSurfaceLevel(0, &source);
    m_pReadTexture->GetSurfaceLevel(0, &copy);
    if (source && copy)
        m_pDevice->GetRenderTargetData(source, copy);
    if (source)
        source->Release();
    if (copy)
        copy->Release();
    const LONG x = TARGET_WIDTH / 2;
    const LONG y = TARGET_HEIGHT / 2;
    RECT rect = {x, y, x + 1, y + 1};
    D3DLOCKED_RECT locked;
    if (FAILED(m_pReadTexture->LockRect(0, &locked, &rect, D3DLOCK_READONLY)))
        return false;
    if (m_d3dFormat == D3DFMT_A8R8G8B8 || m_d3dFormat == D3DFMT_X8R8G8B8)
        std::memcpy(&value, locked.pBits, sizeof(value));
    m_pReadTexture->UnlockRect(0);
    return true;
}
