/*
 * Turns a text into a texture and keeps it floating over a character. Init looks up the font
 * record, measures the text, builds a quad of matching proportions and has the text drawn. Update
 * then moves the small scene tree with the master, and Render passes it to the renderer. Name and
 * master hold pointers to each other, so whichever goes first tells the other by message. A static
 * registry of live names lets a device reset redraw their textures. The shared text surface has to
 * exist before Init for any text to appear.
 */
#include "client/scene/Name.h"

#include "client/game/GameInfo.h"
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/render/D3DTextureRead.h"
#include "client/render/Renderer.h"
#include "client/render/SceneQuery.h"
#include "client/tables/NameInfo.h"
#include "client/ui/core/DxUtilForUI.h"
#include "client/ui/core/UIDeviceManager.h"
#include "client/util/Assert.h"
#include "client/util/PrefetchLines.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiDynamicTexture.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiMemObject.h"

#include <algorithm>

ENTITY_IMPLEMENT_RTTI(CName, CGameBaseObject);

// One surface serves all names because DrawNameTexture fills, draws and copies within a single
// call; nothing relies on its contents afterwards.
IDirect3DSurface9* CName::ms_pTextSurface = nullptr;

namespace
{
// A 0 by 0 result is valid: it leads to a flat quad and to no texture being created.
TextSize NameMeasure(const std::string& text, const SNameInfo& info)
{
    if (text.empty() || !UIDeviceManager::Exists())
        return TextSize{0, 0};
    return UIDeviceManager::Get()->MeasureText(text.c_str(), static_cast<int>(text.size()), info.fontHeight,
                                               info.fontName.c_str(), 0, info.fontWeight, 0);
}

void NameDrawLine(const std::string& text, int x, int y, const SNameInfo& info, uint32_t color)
{
    if (text.empty() || !UIDeviceManager::Exists())
        return;
    const RECT clip = {x, y, x + CName::LINE_CLIP_SIZE, y + CName::LINE_CLIP_SIZE};
    UIDeviceManager::Get()->DrawTextToSurface(CName::GetTextSurface(), x, y, text.c_str(), &clip, info.fontHeight,
                                              info.fontName.c_str(), color, 0, info.fontWeight, 0, 0);
}
} // namespace

CEntity* CName::CreateEntity()
{
    return new CName;
}

// The set is built on first use, so a name can register itself however early it is constructed.
std::set<CName*>& CName::GetNames()
{
    static std::set<CName*> names;
    return names;
}

CName::CName()
{
    GetNames().insert(this);
    m_bRegistered = true;
}

CName::~CName()
{
    // Detaching comes first so that neither the master nor the registry still points here while
    // the members are released.
    DetachFromMaster();
    // The light's link to the root is undone while both pointers are still held.
    if (m_spLight && m_spRoot)
        m_spLight->DetachAffectedNode(m_spRoot);
    m_spTexturingProperty = nullptr;
    m_spBillboard = nullptr;
    m_spLight = nullptr;
    m_spRoot = nullptr;
    m_spTexture = nullptr;
    m_spGeometry = nullptr;
}

// Does not release a surface already held; OnResetDeviceAll lets go of the old one before calling
// this.
void CName::CreateTextSurface()
{
    IDirect3DDevice9* device = UIDeviceManager::Exists() ? UIDeviceManager::Get()->GetDevice() : nullptr;
    if (!device)
    {
        DebugTrace("CName: no Direct3D device; names are drawn without text");
        return;
    }
    CreateSystemSurface(device, TEXT_SURFACE_WIDTH, TEXT_SURFACE_HEIGHT, &ms_pTextSurface, D3DFMT_A8R8G8B8);
}

void CName::DestroyStatics()
{
    if (ms_pTextSurface)
        ms_pTextSurface->Release();
    ms_pTextSurface = nullptr;
    // Names may outlive the registry. With the flag cleared, their later DetachFromMaster no
    // longer touches the set.
    for (CName* name : GetNames())
        name->m_bRegistered = false;
    GetNames().clear();
}

void CName::OnLostDeviceAll()
{
    for (CName* name : GetNames())
        name->OnLostDevice();
}

void CName::OnResetDeviceAll()
{
    if (ms_pTextSurface)
        ms_pTextSurface->Release();
    ms_pTextSurface = nullptr;
    // The new surface must be in place before the loop, since DrawNameTexture draws nothing
    // without one.
    CreateTextSurface();
    for (CName* name : GetNames())
        name->OnResetDevice();
}

// The master announces that it is going away. Clearing the pointer keeps DetachFromMaster from
// messaging it later and makes the next Update end the name.
intptr_t CName::OnMessage(CEntity*, int32_t id, intptr_t, intptr_t)
{
    if (id == ENTM_NAME_MASTER_GONE)
    {
        KASSERT(m_pMaster);
        m_pMaster = nullptr;
    }
    return 0;
}

void CName::DetachFromMaster()
{
    if (m_pMaster)
    {
        CCharacter* master = m_pMaster;
        // Cleared before the message goes out, so a call coming back from the master finds nothing
        // left to detach.
        m_pMaster = nullptr;
        master->OnMessage(this, ENTM_NAME_DETACHED, 0, 0);
    }
    // The flag makes a second call harmless: OnRemove and the destructor both come through here.
    // Once unregistered, the name is no longer redrawn on a device reset.
    if (m_bRegistered)
    {
        GetNames().erase(this);
        m_bRegistered = false;
    }
}

// Works through Update's test of elapsed time against life time, which a life time of 0 passes as
// soon as any time has elapsed.
void CName::Expire()
{
    if (!m_bPermanent)
        m_lifeTime = 0.0f;
}

void CName::ForceExpire()
{
    m_bPermanent = false;
    m_lifeTime = 0.0f;
}

// Returns null without game info or for a type outside the table, and callers must check for that.
// For kinds other than player characters, type 0 uses record 0 or 1 by the flag and types 1 to 5
// move up by one, so type 3 reads record 4.
const SNameInfo* CName::FindNameInfo() const
{
    if (!CGameInfo::Exists())
        return nullptr;
    if (m_nameKind == CNameInfo::NAME_PC)
        return CGameInfo::Get()->GetNameInfo(CNameInfo::NAME_PC, m_nameType, m_raceRelationState);
    int32_t tableType = -1;
    if (m_nameType == 0)
        tableType = m_typeFlag ? 1 : 0;
    else if (m_nameType >= 1 && m_nameType <= 5)
        tableType = m_nameType + 1;
    if (tableType < 0)
        return nullptr;
    return CGameInfo::Get()->GetNameInfo(m_nameKind, tableType, m_raceRelationState);
}

// Meant for a name that has no master yet. When no record is found, no tree is built: m_spRoot
// stays null, and the other methods test for that.
void CName::Init(CCharacter* master, const std::string& name, const std::string& subName, int32_t nameKind,
                 int32_t nameType, bool gray, bool permanent, int32_t raceRelationState, bool typeFlag)
{
    // clang-format off
    KASSERT(0==m_pMaster);
    // clang-format on
    m_pMaster = master;
    m_name = name;
    m_subName = subName;
    m_nameKind = nameKind;
    m_nameType = nameType;
    m_bGray = gray;
    m_bPermanent = permanent;
    m_raceRelationState = raceRelationState;
    m_typeFlag = typeFlag ? 1 : 0;
    const SNameInfo* info = FindNameInfo();
    if (!info)
        return;
    m_heightOffset = master ? master->GetHeight() : 0.0f;
    const TextSize nameSize = NameMeasure(m_name, *info);
    const TextSize subNameSize = NameMeasure(m_subName, *info);
    m_nameWidth = nameSize.cx;
    m_nameHeight = nameSize.cy;
    m_subNameWidth = subNameSize.cx;
    m_subNameHeight = subNameSize.cy;
    // The texture is as wide as the wider line and as tall as both together.
    m_textureWidth = std::max(m_nameWidth, m_subNameWidth);
    m_textureHeight = m_nameHeight + m_subNameHeight;

    // Two lines double the quad's height, so each line keeps the same size in the world.
    const float lineSize = m_subName.empty() ? info->nameSize : 2.0f * info->nameSize;
    // An empty text measures nothing: its quad is flat rather than a division by 0.
    const float aspect =
        m_textureHeight > 0 ? static_cast<float>(m_textureWidth) / static_cast<float>(m_textureHeight) : 0.0f;
    // Half the aspect times the height gives the half width. A 120 by 20 text with nameSize 1 has
    // aspect 6 and a quad 6 wide and 1 high; two such lines have aspect 3, height 2 and again
    // width 6.
    BuildGeometry(aspect / 2.0f * lineSize, lineSize);
    // Lifts a short-lived notice above the height at which a permanent name plate floats.
    if (!m_bPermanent)
        m_heightOffset += 5.0f;

    m_spRoot = new NiNode;
    m_spLight = new NiAmbientLight;
    m_spLight->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    m_spLight->SetDimmer(2.0f);
    m_spLight->AttachAffectedNode(m_spRoot);

    // The texture must exist before it is drawn into and before the property refers to it. A later
    // redraw refills this same texture, so the property needs no change.
    CreateTexture();
    DrawNameTexture();
    ApplyTexture();
    m_spGeometry->SetName("NameGeometry");
    m_spGeometry->UpdateProperties();
    m_spBillboard = new NiBillboardNode;
    m_spBillboard->SetMode(NiBillboardNode::RIGID_FACE_CAMERA);
    m_spBillboard->AttachChild(m_spGeometry);
    m_spRoot->AttachChild(m_spBillboard);
    // Enlarges the quad but not the height offset, which is part of the root's own translation.
    m_spRoot->SetScale(5.0f);
    m_spRoot->Update(0.0f, false);
    m_spRoot->UpdateEffects();
    PrepareGeometryForDrawing(m_spRoot);
}

void CName::WarmUpTree() const
{
    // The root, the camera-facing node and the quad lie apart and are first met in the pass each
    // through the one before (the root's child array, then the node's): asked for at once, their
    // misses overlap instead of following one another.
    PrefetchLines(m_spRoot, sizeof(NiNode));
    PrefetchLines(m_spBillboard, sizeof(NiBillboardNode));
    PrefetchLines(m_spGeometry, sizeof(NiTriShape));
}

void CName::WarmUpTreeLinks() const
{
    // What the objects lead to: the two child arrays and the quad's data, whose bound gives the
    // quad's. Read from the objects asked for above, which arrive together.
    if (m_spRoot)
        __builtin_prefetch(m_spRoot->GetChildStorage());
    if (m_spBillboard)
        __builtin_prefetch(m_spBillboard->GetChildStorage());
    if (m_spGeometry)
        PrefetchLines(m_spGeometry->GetModelData(), sizeof(NiGeometryData));
}

// The quad's lower edge lies on the origin, so the text grows upward from the height offset
// whether it has one line or two.
void CName::BuildGeometry(float halfWidth, float height)
{
    m_spGeometry = CreateQuadShape(-halfWidth, 0.0f, halfWidth, height);
    m_spGeometry->AttachProperty(CreateBlendedAlphaProperty(0));
    NiZBufferProperty* depth = new NiZBufferProperty;
    depth->SetZBufferTest(true);
    depth->SetZBufferWrite(true);
    depth->SetTestFunction(NiZBufferProperty::TEST_LESS);
    m_spGeometry->AttachProperty(depth);
}

void CName::CreateTexture()
{
    NiTexture::FormatPrefs prefs;
    prefs.m_eAlphaFmt = NiTexture::FormatPrefs::ALPHAFMT_SMOOTH;
    prefs.m_eMipMapped = NiTexture::FormatPrefs::MIPMAP_NO;
    m_spTexture = m_textureWidth > 0 && m_textureHeight > 0
                      ? NiDynamicTexture::Create(static_cast<uint32_t>(m_textureWidth),
                                                 static_cast<uint32_t>(m_textureHeight), prefs)
                      : nullptr;
}

void CName::DrawNameTexture()
{
    const SNameInfo* info = FindNameInfo();
    if (!info)
        return;
    const uint32_t color = m_bGray ? GRAY_COLOR : info->textColor;
    m_drawnColor = color;
    // Without a scratch surface (its creation failed) the texture stays empty.
    if (!ms_pTextSurface)
        return;
    // Wipes what the previous name left on the shared surface. Filling with the text's own colour
    // means edge pixels blended with the ground do not pick up a foreign tint.
    FillSurface(ms_pTextSurface, color);
    if (m_subNameHeight < 1)
    {
        NameDrawLine(m_name, 0, 0, *info, color);
    }
    else
    {
        const int nameY = m_textureHeight - m_subNameHeight;
        // The narrower line is centred over the wider one, which starts at 0. A name 100 wide with
        // a second text 60 wide puts that text at 50 - 30 = 20. Equal widths take the other branch
        // with an offset of 0.
        if (m_subNameWidth < m_nameWidth)
        {
            NameDrawLine(m_subName, m_nameWidth / 2 - m_subNameWidth / 2, 0, *info, color);
            NameDrawLine(m_name, 0, nameY, *info, color);
        }
        else
        {
            NameDrawLine(m_subName, 0, 0, *info, color);
            NameDrawLine(m_name, m_subNameWidth / 2 - m_nameWidth / 2, nameY, *info, color);
        }
    }
    if (IDirect3DTexture9* texture = GetD3DTexture(m_spTexture))
    {
        // Only the measured area is copied, at the same place and size, so texture and surface
        // pixels match one to one.
        const RECT rect = {0, 0, m_textureWidth, m_textureHeight};
        CopySurfaceToTexture(ms_pTextSurface, &rect, texture, &rect);
    }
}

void CName::ApplyTexture()
{
    auto* texturing = static_cast<NiTexturingProperty*>(m_spGeometry->GetProperty(NiProperty::TEXTURING));
    if (!texturing)
    {
        texturing = new NiTexturingProperty;
        texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        m_spGeometry->AttachProperty(texturing);
    }
    texturing->SetBaseMap(new NiTexturingProperty::Map(m_spTexture, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                       NiTexturingProperty::FILTER_BILERP));
    texturing->SetShaderMap(0, new NiTexturingProperty::ShaderMap(m_spTexture, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                                  NiTexturingProperty::FILTER_BILERP, 0));
    m_spTexturingProperty = texturing;
}

// Returns true when the name should end: a notice has outlived m_lifeTime, or the master is gone,
// which ends permanent names too.
bool CName::Update(float dt, float)
{
    m_elapsed += dt;
    if (!m_bPermanent && m_elapsed > m_lifeTime)
        return true;
    if (!m_pMaster)
        return true;
    // Init found no record: the name stays alive with nothing to show.
    if (!m_spRoot)
        return false;
    // The prefetch is split around the position work. WarmUpTreeLinks reads the objects requested
    // here, so calling it straight away would wait on the very misses this is meant to hide.
    WarmUpTree();
    const NiPoint3 p = m_pMaster->GetPosition();
    float z = p.z;
    if (m_pMaster->HasVehicle())
        z += 8.0f;
    z += m_heightOffset;
    WarmUpTreeLinks();
    m_spRoot->SetTranslate(NiPoint3(p.x, p.y, z));
    m_spRoot->Update(m_elapsed, true);
    return false;
}

int32_t CName::Render(CRenderer* renderer)
{
    WarmUpTree();
    if (m_pMaster && m_pMaster->IsInvisible())
        return 0;
    WarmUpTreeLinks();
    if (renderer && m_spRoot)
        renderer->CollectBillboardEffects(m_spRoot);
    return 0;
}

// Until Init has built the root, the position lives in m_position; afterwards the root's
// translation is the only one used.
const NiPoint3& CName::GetPosition()
{
    return m_spRoot ? m_spRoot->GetTranslate() : m_position;
}

void CName::SetPosition(const NiPoint3& position)
{
    if (m_spRoot)
        m_spRoot->SetTranslate(position);
    else
        m_position = position;
}

void CName::OnRemove()
{
    // Runs before the base class's removal, so the master is told while this object is still
    // whole.
    DetachFromMaster();
    CGameBaseObject::OnRemove();
}
