/*
 * Shows a number or a one-letter word sign that rises or sinks at a character and fades out.
 * CreateTemplates makes two quads once; Init then clones one per glyph, gives it its texture and
 * hangs it under a root node on a billboard of its own. Update places the row of glyphs each frame
 * from the camera's distance and view, and returns true once the life time is over. Master and
 * number point at each other and part by messages.
 */
#include "client/scene/Number.h"

#include "client/app/GameApp.h"
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/render/Renderer.h"
#include "client/render/TexturePalette.h"
#include "client/util/Assert.h"
#include "client/world/GameCamera.h"
#include "engine/main/NiAlphaProperty.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/main/NiVertexColorProperty.h"
#include "engine/main/NiZBufferProperty.h"
#include "engine/system/NiMemObject.h"
#include "platform/os/Log.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

ENTITY_IMPLEMENT_RTTI(CNumber, CGameBaseObject);

// Shared by all numbers and only cloned, never shown themselves. They must be created before the
// first Init, or AddGlyph has nothing to copy.
NiTriShapePtr CNumber::ms_spDigitGeometry;
NiTriShapePtr CNumber::ms_spLetterGeometry;

namespace
{
// A quad of six vertices centred on its origin, half width w and half height h, with the
// properties every glyph starts from.
NiTriShape* NumberTemplateQuad(float w, float h, uint8_t alphaReference)
{
    NiTriShape* shape = CreateQuadShape(-w, -h, w, h);

    NiMaterialProperty* material = new NiMaterialProperty;
    material->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    material->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    material->SetAlpha(1.0f);
    shape->AttachProperty(material);
    NiVertexColorProperty* vertexColor = new NiVertexColorProperty;
    // Clears bits 4 and 5 and leaves the rest: 0x0038 would become 0x0008.
    vertexColor->SetFlags(static_cast<uint16_t>(vertexColor->GetFlags() & ~0x0030u));
    shape->AttachProperty(vertexColor);
    shape->AttachProperty(CreateBlendedAlphaProperty(alphaReference));
    NiZBufferProperty* depth = new NiZBufferProperty;
    // With no depth test or write, the glyphs are not hidden by nearer geometry and do not hide
    // what is drawn later.
    depth->SetZBufferTest(false);
    depth->SetZBufferWrite(false);
    shape->AttachProperty(depth);
    return shape;
}

// The glyph's base map and shader map 0 over the texture, replacing those of a texturing
// property the quad has, else on a new one.
void NumberApplyTexture(NiAVObject* quad, NiTexture* texture)
{
    auto* texturing = static_cast<NiTexturingProperty*>(quad->GetProperty(NiProperty::TEXTURING));
    if (!texturing)
    {
        texturing = new NiTexturingProperty;
        texturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        quad->AttachProperty(texturing);
    }
    texturing->SetBaseMap(new NiTexturingProperty::Map(texture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                       NiTexturingProperty::FILTER_BILERP));
    texturing->SetShaderMap(0, new NiTexturingProperty::ShaderMap(texture, 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                                  NiTexturingProperty::FILTER_BILERP, 0));
}

// Brings a glyph to plain white and full alpha: the colour then comes from the light in Init, and
// the fade in Update counts down from 1.
void NumberResetMaterial(NiAVObject* quad)
{
    auto* material = static_cast<NiMaterialProperty*>(quad->GetProperty(NiProperty::MATERIAL));
    if (!material)
    {
        material = new NiMaterialProperty;
        quad->AttachProperty(material);
    }
    material->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    material->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
    material->SetAlpha(1.0f);
}
} // namespace

CEntity* CNumber::CreateEntity()
{
    return new CNumber;
}

CNumber::~CNumber()
{
    DetachFromMaster();
    m_glyphs.clear();
    if (m_spLight && m_spRoot)
        m_spLight->DetachAffectedNode(m_spRoot);
    m_spLight = nullptr;
    m_spRoot = nullptr;
}

void CNumber::CreateTemplates()
{
    // Arguments are half sizes, so a digit's quad is 2 by 3 and a letter's 3 by 1.5.
    ms_spDigitGeometry = NumberTemplateQuad(1.0f, 1.5f, 0);
    ms_spLetterGeometry = NumberTemplateQuad(1.5f, 0.75f, 1);
}

void CNumber::DestroyTemplates()
{
    ms_spDigitGeometry = nullptr;
    ms_spLetterGeometry = nullptr;
}

// Only digits have a separate critical set: a critical '7' gives "number_c7.dds", while a critical
// '+' still gives "number_+.dds".
std::string CNumber::GlyphTextureName(char glyph, bool critical)
{
    const bool digit = glyph >= '0' && glyph <= '9';
    return std::string(digit && critical ? "number_c" : "number_") + glyph + ".dds";
}

intptr_t CNumber::OnMessage(CEntity*, int32_t id, intptr_t, intptr_t)
{
    if (id == ENTM_NUMBER_MASTER_GONE)
    {
        KASSERT(m_pMaster);
        m_pMaster = nullptr;
    }
    return 0;
}

void CNumber::DetachFromMaster()
{
    if (!m_pMaster)
        return;
    CCharacter* master = m_pMaster;
    // Cleared first, so a call back from the master, or the later one from the destructor, does
    // nothing.
    m_pMaster = nullptr;
    master->OnMessage(this, ENTM_NUMBER_DETACHED, 0, 0);
}

void CNumber::Init(int32_t value, CCharacter* master, float r, float g, float b, bool critical, float scale,
                   int32_t kind, bool positive, bool withSign, bool sinking)
{
    // clang-format off
    KASSERT(0==m_pMaster);
    // clang-format on
    m_pMaster = master;
    m_heightOffset = master ? master->GetHeight() : 0.0f;
    m_riseSpeed = critical ? 3.4f : 6.0f;
    // The sign of the speed is also what Update reads to decide whether the motion starts at head
    // height.
    if (sinking)
        m_riseSpeed = -m_riseSpeed;
    m_scale = scale;

    m_spRoot = new NiNode;
    m_spLight = new NiAmbientLight;
    // The materials are white, so this light alone gives the number its colour.
    m_spLight->SetAmbientColor(NiColor(r, g, b));
    m_spLight->SetDimmer(1.5f);
    m_spLight->AttachAffectedNode(m_spRoot);
    m_spRoot->UpdateEffects();

    // Widened to 64 bits before taking the absolute value, because the magnitude of the lowest
    // 32-bit integer does not fit in 32 bits. Larger magnitudes are capped at MAX_VALUE.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    const int32_t v = static_cast<int32_t>(magnitude > MAX_VALUE ? MAX_VALUE : magnitude);
    if (kind == -1)
    {
        // The sign shown follows the positive argument, not the value: -35 with positive set reads
        // "+35".
        if (withSign)
            AddGlyph(positive ? '+' : '-', critical, false);
        for (char digit : std::to_string(v))
            AddGlyph(digit, critical, false);
    }
    else if (kind >= 0 && kind <= 2)
    {
        // Indexes the literal: kind 0 gives 'm', 1 gives 'a' and 2 gives 'g'.
        AddGlyph("mag"[kind], critical, true);
    }
    else
    {
        OS_LOG_ONCE(OsLogLevel::Debug, "CNumber: %s (%d)", "no glyph of word kind", kind);
    }
    m_spRoot->Update(0.0f, false);
    m_spRoot->UpdateEffects();
}

// Needs m_spRoot, so Init creates the root first. Glyphs appear from left to right in the order
// they are added.
void CNumber::AddGlyph(char glyph, bool critical, bool letter)
{
    NiTriShape* source = letter ? ms_spLetterGeometry : ms_spDigitGeometry;
    if (!source)
    {
        OS_LOG_ONCE(OsLogLevel::Debug, "CNumber: %s (%d)", "glyph templates not created; glyph", glyph);
        return;
    }
    const std::string textureName = GlyphTextureName(glyph, critical);
    NiTexture* texture =
        CTexturePalette::Exists() ? CTexturePalette::Get()->FindOrLoadTexture(textureName.c_str()) : nullptr;
    // This smart pointer keeps the clone alive until the billboard has taken its own reference.
    NiObjectPtr clone = source->Clone();
    auto* quad = static_cast<NiTriShape*>(static_cast<NiObject*>(clone));
    NumberApplyTexture(quad, texture);
    NumberResetMaterial(quad);
    // Update applies m_scale to the billboard as well, so the visible size grows with its square:
    // a scale of 2 shows four times as large.
    quad->SetScale(std::fabs(m_scale));
    quad->UpdateProperties();
    NiBillboardNode* billboard = new NiBillboardNode;
    billboard->SetMode(NiBillboardNode::RIGID_FACE_CAMERA);
    billboard->AttachChild(quad);
    m_spRoot->AttachChild(billboard);
    m_glyphs.emplace_back(billboard);
    m_glyphTextures.push_back(textureName);
}

bool CNumber::Update(float dt, float t)
{
    m_elapsed += dt;
    if (m_elapsed > LIFE_TIME)
        return true;
    // Without a master the number stays where it last was, without further fading, until its life
    // time ends.
    if (!m_pMaster || !m_spRoot)
        return false;
    const NiPoint3 p = m_pMaster->GetPosition();
    CGameCamera* camera = CGameApp::Get() ? CGameApp::Get()->GetCamera() : nullptr;
    if (!m_glyphs.empty() && camera)
    {
        // Grows with distance and field of view, so the number keeps roughly the same size on
        // screen. A product of distance and view of 100 gives 0.6, and twice the distance gives
        // 1.2.
        const float k = (camera->GetPosition() - p).Length() * camera->GetFOV() * 0.006f;
        float z = m_elapsed * m_riseSpeed * k * 1.5f;
        // A rising number starts at the master's height; a sinking one starts at the master's
        // position and goes below it.
        if (m_riseSpeed >= 0.0f)
            z += m_heightOffset;
        const float s = m_scale * k;
        // The step between glyphs uses m_scale twice, once directly and once within s, to match
        // the combined scale of quad and billboard.
        const float d = m_scale * 1.36f * s;
        NiPoint3 right;
        camera->GetWorldRightVector(right);
        const float n = static_cast<float>(m_glyphs.size());
        // Starts half a row to the left so the row is centred: three glyphs stand at -d, 0 and d,
        // two at -d/2 and d/2.
        NiPoint3 offset = right * (-(n - 1.0f) * d * 0.5f) + NiPoint3(0.0f, 0.0f, z);
        for (NiBillboardNode* glyph : m_glyphs)
        {
            glyph->SetScale(std::fabs(s));
            glyph->SetTranslate(offset);
            // Each frame takes off its share of alpha by dt, so the fade's length does not depend
            // on the frame rate.
            if (m_elapsed > FADE_START)
            {
                // Child 0 is the quad that AddGlyph attached, the billboard's only child.
                NiAVObject* quad = glyph->GetAt(0);
                auto* material =
                    quad ? static_cast<NiMaterialProperty*>(quad->GetProperty(NiProperty::MATERIAL)) : nullptr;
                if (material)
                    material->SetAlpha(material->GetAlpha() - dt * FADE_RATE);
                else
                    KASSERT(false);
            }
            offset += right * d;
        }
    }
    // The glyph offsets are relative to the root, so moving it carries the whole row along with
    // the master.
    m_spRoot->SetTranslate(p);
    m_spRoot->Update(t, false);
    return false;
}

int32_t CNumber::Render(CRenderer* renderer)
{
    if (renderer && m_spRoot)
        renderer->CollectBillboardEffects(m_spRoot);
    return 0;
}

const NiPoint3& CNumber::GetPosition()
{
    // Before Init there is no root, and m_position stands in for its translation.
    return m_spRoot ? m_spRoot->GetTranslate() : m_position;
}

void CNumber::SetPosition(const NiPoint3& position)
{
    if (m_spRoot)
        m_spRoot->SetTranslate(position);
    else
        m_position = position;
}

void CNumber::OnRemove()
{
    // The master drops its pointer before the base class removes the object.
    DetachFromMaster();
    CGameBaseObject::OnRemove();
}
