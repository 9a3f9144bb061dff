/*
 * Gives scene objects their common base: a root node with its light and fog, gradual changes of
 * heading, scale, alpha and tilt, lighting, blob-shadow plumbing, and helpers for animation and
 * memory warm-up. InitSceneObject builds the root and has to run before the methods that use it
 * unchecked. Setters mostly store a target, and the per-frame steps move the current value towards
 * it, marking the transform dirty where the root must be updated again. Derived classes supply the
 * model itself through GetModelRoot and call the protected steps from their own Update and Render.
 * A numeric tag on the root leads from a node back to its object.
 */
#include "client/scene/SceneObject.h"

#include "client/scene/ShadowGeometry.h"

#include "client/app/AppMode.h"
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/world/GameCamera.h"
#include "client/render/RenderServices.h"
#include "client/render/SceneRenderServices.h"
#include "client/render/ModelResMgr.h"
#include "client/render/TexturePalette.h"
#include "client/util/Assert.h"
#include "engine/animation/NiBlendInterpolator.h"
#include "engine/animation/NiControllerManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/animation/NiInterpController.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiSkinData.h"
#include "engine/main/NiSkinInstance.h"
#include "client/util/DataPath.h"
#include "client/util/MathUtil.h"
#include "client/util/StringUtil.h"
#include "client/world/WorldLighting.h"
#include "engine/animation/NiActorManager.h"
#include "engine/animation/NiControllerSequence.h"
#include "engine/main/NiDynamicEffect.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiMatrix3.h"
#include "engine/main/NiPrefetchQueue.h"
#include "engine/main/NiQuaternion.h"
#include "platform/os/Time.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <unordered_map>

ENTITY_IMPLEMENT_RTTI(CSceneBaseObject, CEntity);
ENTITY_IMPLEMENT_RTTI(CSceneObject, CSceneBaseObject);

namespace
{
constexpr float SCENE_OBJECT_PI = 3.1415927f;
constexpr float SCENE_OBJECT_TWO_PI = 6.2831855f;
const char* const SCENE_OBJECT_TAG_NAME = "sceneObject";

// The "sceneObject" tags: a number per live scene object (main thread only).
struct SSceneObjectTags
{
    // The pointers are not owned; each object takes its own entry out in its destructor.
    std::unordered_map<int32_t, CSceneObject*> objects;
    int32_t next = 1;
};

SSceneObjectTags& GetSceneObjectTags()
{
    static SSceneObjectTags tags;
    return tags;
}

int32_t RegisterSceneObjectTag(CSceneObject* object)
{
    SSceneObjectTags& tags = GetSceneObjectTags();
    int32_t tag = tags.next;
    // Skip numbers still in use after the counter wrapped, and 0 (no tag).
    while (tag <= 0 || tags.objects.count(tag) != 0)
        tag = tag <= 0 ? 1 : tag + 1;
    // After the highest number the count starts again at 1, so a tag is never 0, which stands for
    // an object not yet registered.
    tags.next = tag == INT32_MAX ? 1 : tag + 1;
    tags.objects[tag] = object;
    return tag;
}
} // namespace

// Reads the server's clock when the game info exists and the local timer otherwise. Either is cut
// to 32 bits, so a reading of 2147483648 comes back negative and intervals have to be taken as
// differences.
int32_t GetSceneServerTime()
{
    if (CGameInfo::Exists())
        return static_cast<int32_t>(static_cast<uint32_t>(CGameInfo::Get()->GetServerTime()));
    return static_cast<int32_t>(timeGetTime());
}

// ---- CSceneBaseObject

intptr_t CSceneBaseObject::OnMessage(CEntity*, int32_t, intptr_t, intptr_t)
{
    return 0;
}

int32_t CSceneBaseObject::UpdateShadow(bool)
{
    KASSERT(false);
    return 0;
}

int32_t CSceneBaseObject::SetShadowReceiver(NiNode*, bool, float)
{
    KASSERT(false);
    return 0;
}

int32_t CSceneBaseObject::Reserved(float, float, float, bool, int32_t)
{
    KASSERT(false);
    return 0;
}

int32_t CSceneBaseObject::UpdateBodyTwist(float, float, bool, bool, bool, bool, bool, bool, bool, float)
{
    KASSERT(false);
    return 0;
}

int32_t CSceneBaseObject::SetCastShadow(bool)
{
    KASSERT(false);
    return 0;
}

// ---- CSceneObject

CEntity* CSceneObject::CreateEntity()
{
    return new CSceneObject;
}

CSceneObject::CSceneObject() = default;

CSceneObject::~CSceneObject()
{
    // Once the entry is gone, a node that outlives this object still carries the tag, but
    // FindSceneObject answers null for it instead of a dead pointer.
    if (m_iSceneObjectTag != 0)
        GetSceneObjectTags().objects.erase(m_iSceneObjectTag);
    m_spDynamicModelRootNode = nullptr;
    m_spFogProperty = nullptr;
}

int32_t CSceneObject::UpdateShadow(bool)
{
    KASSERT(false);
    return 0;
}

int32_t CSceneObject::SetShadowReceiver(NiNode*, bool, float)
{
    KASSERT(false);
    return 0;
}

int32_t CSceneObject::Reserved(float, float, float, bool, int32_t)
{
    KASSERT(false);
    return 0;
}

int32_t CSceneObject::UpdateBodyTwist(float, float, bool, bool, bool, bool, bool, bool, bool, float)
{
    KASSERT(false);
    return 0;
}

int32_t CSceneObject::SetCastShadow(bool on)
{
    m_bCastShadow = on;
    return 0;
}

NiNode* CSceneObject::GetModelRoot()
{
    // Reached only when a derived class has not supplied its own version; SetAlpha and
    // SetTransparent accept the null and skip their shader reset.
    KASSERT_TEXT(false, "must override CSceneObject::GetModelRoot()");
    return nullptr;
}

void CSceneObject::SetScale(float scale)
{
    // Current and target are set together, so a direct call ends a gradual change. UpdateScale
    // relies on this and puts its own target back afterwards.
    m_fScale = scale;
    m_fTargetScale = scale;
}

void CSceneObject::SetModelPos(const NiPoint3&)
{
    KASSERT_TEXT(false, "must override CSceneObject::SetModelPos()");
}

void CSceneObject::ApplyScaleFactor(float)
{
    KASSERT(false);
}

void CSceneObject::SetFog(bool on, const NiColor& color, float depth, float)
{
    // Fixed-lighting objects are built without a fog property, so they have to leave before the
    // assert.
    if (m_bFixedLighting)
        return;
    KASSERT(m_spFogProperty);
    if (!m_spFogProperty)
        return;
    m_spFogProperty->SetFog(on);
    m_spFogProperty->SetFogColor(color);
    // A negative depth counts as 0.
    m_spFogProperty->SetDepth(depth >= 0.0f ? depth : 0.0f);
    m_spFogProperty->SetFogFunction(NiFogProperty::FOG_Z_LINEAR);
}

// Builds the root node and everything hanging on it, once per object. The model is not needed yet:
// derived classes attach it whenever it is ready.
void CSceneObject::InitSceneObject(const NiTransform& start, int32_t shadowGridRadius, uint32_t shadowTextureSize,
                                   bool fixedLighting)
{
    // clang-format off
    KASSERT(0==m_spDynamicModelRootNode);
    // clang-format on
    m_spDynamicModelRootNode = new CDynamicModelRootNode(true, this);

    // The object has a directional light of its own that affects only what hangs under its root,
    // so one object can be lit differently from its neighbour.
    m_spLight = new NiDirectionalLight;
    m_spLight->AttachAffectedNode(m_spDynamicModelRootNode);
    m_spDynamicModelRootNode->UpdateEffects();

    SetPosition(start.m_Translate);
    m_spDynamicModelRootNode->SetRotate(start.m_Rotate);

    m_bFixedLighting = fixedLighting;
    if (!m_bFixedLighting)
    {
        m_spFogProperty = new NiFogProperty;
        m_spFogProperty->SetFog(false);
        m_spFogProperty->SetFogColor(NiColor(1.0f, 0.0f, 0.0f));
        m_spFogProperty->SetDepth(10.0f);
        m_spFogProperty->SetFogFunction(NiFogProperty::FOG_Z_LINEAR);
        m_spDynamicModelRootNode->AttachProperty(m_spFogProperty);
    }

    if (m_iSceneObjectTag == 0)
        m_iSceneObjectTag = RegisterSceneObjectTag(this);
    // The tag travels with the node as extra data, which lets code that holds only a node, such as
    // a pick result, find the object again.
    m_spDynamicModelRootNode->AddExtraData(SCENE_OBJECT_TAG_NAME, new NiIntegerExtraData(m_iSceneObjectTag));

    float angle = 0.0f, ax = 0.0f, ay = 0.0f, az = 1.0f;
    start.m_Rotate.ExtractAngleAndAxis(angle, ax, ay, az);
    // The axis may point up or down, and multiplying by its z gives the turn a sign: 1.5 about (0,
    // 0, -1) becomes -1.5.
    const float h = angle * az;
    float dx = 0.0f, dy = 0.0f;
    AngleToDirection(-h, dx, dy);
    m_posCalc.Init(0, start.m_Translate, NiPoint3(dx, dy, 0.0f), 0.0f, 0.0f, 0.0f);
    m_kPositionCorrection = NiPoint3(0, 0, 0);

    NiBound bound;
    bound.SetCenterAndRadius(start.m_Translate + NiPoint3(0.0f, 0.0f, 60.0f), 60.0f);
    m_spDynamicModelRootNode->SetWorldBound(bound);
    if (m_bCastShadow)
    {
        // (2n + 1)^2 x 2 triangles for a shadow block n; the shadow geometry keeps its budget
        // within 16-bit indices.
        const int64_t side = 2 * static_cast<int64_t>(shadowGridRadius < 0 ? 0 : shadowGridRadius) + 1;
        // A radius of 3 gives a side of 7 and so 98 triangles; a negative radius counts as 0 and
        // gives 2.
        const int64_t triangles = std::min<int64_t>(side * side * 2, INT32_MAX);
        const int32_t textureSize = static_cast<int32_t>(std::min<uint32_t>(shadowTextureSize, INT32_MAX));
        m_pkShadowGeometry.reset(ShadowGeometry::Create(textureSize, static_cast<int32_t>(triangles)));
    }
}

CDynamicModelRootNode* CSceneObject::GetDynamicModelRootNode() const
{
    KASSERT(m_spDynamicModelRootNode);
    return m_spDynamicModelRootNode;
}

void CSceneObject::SetPosition(const NiPoint3& position)
{
    if (m_spDynamicModelRootNode)
        m_spDynamicModelRootNode->SetTranslate(position);
    // The ABV tree is not under the model root and is updated right here, while the root only
    // receives its new translation and waits for the next update.
    if (m_spABVRoot)
    {
        m_spABVRoot->SetTranslate(position);
        m_spABVRoot->Update(0.0f, false);
    }
    m_bTransformDirty = true;
}

const NiPoint3& CSceneObject::GetPosition() const
{
    static const NiPoint3 origin(0, 0, 0);
    return m_spDynamicModelRootNode ? m_spDynamicModelRootNode->GetTranslate() : origin;
}

// Stores the heading to turn to and shifts the current one by a full turn where needed, so that
// the turn takes the short way. From 0.1 to 6.2 the gap is 6.1, more than half a turn; the current
// heading becomes about 6.383 and only 0.183 is left to turn.
void CSceneObject::SetHeading(float heading)
{
    m_fTargetHeading = WrapIntoRange(heading, SCENE_OBJECT_TWO_PI);
    if (std::fabs(m_fHeading - m_fTargetHeading) > SCENE_OBJECT_PI)
        m_fHeading += m_fTargetHeading < m_fHeading ? -SCENE_OBJECT_TWO_PI : SCENE_OBJECT_TWO_PI;
    if (m_pGameObject)
        m_pGameObject->ReservedC();
}

NiPoint3 CSceneObject::GetTargetDirection() const
{
    float x = 0.0f, y = 0.0f;
    AngleToDirection(-m_fTargetHeading, x, y);
    return NiPoint3(x, y, 0.0f);
}

void CSceneObject::TurnToHeading(float dt)
{
    if (m_fHeading == m_fTargetHeading)
        return;
    // When this frame's step covers what is left, the heading is set to the exact target, because
    // the equality tests here would never be met by steps that overshoot.
    const float step = m_fTurnSpeed * dt;
    if (step >= std::fabs(m_fHeading - m_fTargetHeading))
    {
        m_fHeading = m_fTargetHeading;
    }
    else
    {
        float d = 0.0f;
        // Brings the gap within half a turn either way before the direction is chosen. SetHeading
        // does this for one turn already; the loop also covers headings that are further apart.
        for (;;)
        {
            d = m_fTargetHeading - m_fHeading;
            if (d > SCENE_OBJECT_PI)
                m_fHeading += SCENE_OBJECT_TWO_PI;
            else if (d < -SCENE_OBJECT_PI)
                m_fHeading -= SCENE_OBJECT_TWO_PI;
            else
                break;
        }
        m_fHeading += d >= 0.0f ? step : -step;
    }
    // Reached once per turn, in the frame that arrives, since later frames return at the top.
    if (m_fHeading == m_fTargetHeading && m_pGameObject)
        m_pGameObject->ReservedD();
    ApplyHeading();
}

// Writes heading and ground tilt into the root's rotation. It builds the rotation from nothing
// each time, so no rounding error gathers over many turns.
void CSceneObject::ApplyHeading()
{
    const float h = m_fHeading;
    // A quaternion holds half the angle. The sign is flipped because headings run opposite to a
    // positive rotation about z, as in GetTargetDirection.
    NiQuaternion rotation(std::cos(-h * 0.5f), 0.0f, 0.0f, std::sin(-h * 0.5f));
    if (m_bAlignToGround && m_kUp != NiPoint3(0, 0, 1))
    {
        KASSERT(m_pGameObject);
        if (m_pGameObject)
        {
            const NiPoint3 right = m_pGameObject->GetRightVector();
            // Keeps only the sideways part of the ground's normal, so the object rolls with a
            // slope across it but does not pitch with one ahead. With right (1, 0, 0) and up (0.3,
            // 0.4, 0.87) the result is (0.3, 0, 0.87) before it is normalised.
            NiPoint3 v = right * right.Dot(m_kUp);
            v.z = m_kUp.z;
            v.Unitize();
            NiQuaternion tilt = MakeRotationBetween(NiPoint3(0, 0, 1), v);
            tilt.Normalize();
            // The order matters: the object is turned about its own upright axis first and the
            // turned object is then tilted. Swapped, the tilt would turn along with the heading.
            rotation = tilt * rotation;
        }
    }
    if (m_spDynamicModelRootNode)
    {
        NiMatrix3 matrix;
        rotation.ToRotation(matrix);
        m_spDynamicModelRootNode->SetRotate(matrix);
    }
    m_bTransformDirty = true;
}

void CSceneObject::SetUpVector(const NiPoint3& up)
{
    // Both are set, so the new tilt counts as reached and UpdateTilt has nothing to blend; it
    // takes effect at the next ApplyHeading.
    m_kUp = up;
    m_kTargetUp = up;
}

void CSceneObject::UpdateTilt(float dt)
{
    if (!m_bAlignToGround || m_kUp == m_kTargetUp)
        return;
    // Each frame closes a tenth of the gap plus dt, at most all of it: at dt 0.02 the step is 12
    // percent, so the tilt starts fast and settles slowly.
    float f = dt + 0.1f;
    if (f > 1.0f)
        f = 1.0f;
    // Blending by a fraction never quite arrives, so a nearly equal vector is snapped to the
    // target and the early return above can take hold.
    if (AlmostSame(m_kUp.x, m_kTargetUp.x) && AlmostSame(m_kUp.y, m_kTargetUp.y) && AlmostSame(m_kUp.z, m_kTargetUp.z))
        m_kUp = m_kTargetUp;
    else
        m_kUp = LerpPoint3(f, m_kUp, m_kTargetUp);
    ApplyHeading();
}

void CSceneObject::UpdateScale(float dt)
{
    if (m_fTargetScale == m_fScale)
        return;
    // SetScale overwrites the target with the value it is given, so the real target is kept aside
    // and restored after each partial step. The scale moves by dt a frame, one unit a second: from
    // 1 to 1.05 at dt 0.02 it goes 1.02, 1.04, 1.05.
    const float target = m_fTargetScale;
    if (dt < std::fabs(target - m_fScale))
    {
        SetScale(m_fScale + (target > m_fScale ? dt : -dt));
        m_fTargetScale = target;
    }
    else
    {
        SetScale(target);
    }
    m_bTransformDirty = true;
}

void CSceneObject::UpdateAlpha(float dt)
{
    if (m_fTargetAlpha == m_fAlpha)
        return;
    const float target = m_fTargetAlpha;
    // Half a unit a second, so a fade from 1 to 0 takes two seconds. As with the scale, the target
    // is saved around SetAlpha, which overwrites it.
    const float step = 0.5f * dt;
    if (step < std::fabs(target - m_fAlpha))
    {
        const float alpha = m_fAlpha + (target > m_fAlpha ? step : -step);
        SetAlpha(alpha != 1.0f, alpha);
        m_fTargetAlpha = target;
    }
    else
    {
        SetAlpha(target != 1.0f, target);
    }
}

// Sets the alpha at once and ends a fade in progress. While the lock is on nothing changes, not
// even the target, so a fade that was under way carries on when the lock is lifted.
void CSceneObject::SetAlpha(bool custom, float alpha)
{
    if (m_bAlphaLocked)
        return;
    const bool wasCustom = m_bCustomAlpha;
    const float before = m_fAlpha;
    m_bCustomAlpha = custom;
    m_fAlpha = alpha;
    m_fTargetAlpha = alpha;
    // Only the change from custom back to normal resets the shaders; walking the whole model each
    // frame would be wasted work.
    if (!custom && wasCustom)
    {
        if (NiNode* model = GetModelRoot())
            SetAlphaShaderRecursive(model, SAlphaShaderSettings());
    }
    // The receiver gets the address of the member, which already holds the new value, and it is
    // told only when the alpha really changed.
    if (alpha != before)
        SendToGameObject(ENTM_SHADOW_ALPHA, reinterpret_cast<intptr_t>(&m_fAlpha), 0);
}

void CSceneObject::SetTransparent(bool on)
{
    const bool was = m_bTransparent;
    m_bTransparent = on;
    // Acts on the change from on to off alone, for the same reason as in SetAlpha.
    if (was && !on)
    {
        if (NiNode* model = GetModelRoot())
            SetAlphaShaderRecursive(model, SAlphaShaderSettings());
    }
}

void CSceneObject::Update(float dt, float t)
{
    TurnToHeading(dt);
    UpdateScale(dt);
    UpdateAlpha(dt);
    UpdateTilt(dt);
    if (!m_spDynamicModelRootNode)
        return;
    // The old lights go before the new ones are chosen, otherwise the lamps of earlier frames
    // would stay attached.
    m_spDynamicModelRootNode->DetachAllEffects();
    UpdateWorldLighting(0, -1);
    m_spDynamicModelRootNode->Update(t, true);
}

void CSceneObject::UpdateWorldLighting(int32_t kind, int32_t lightIndex)
{
    // The flag is passed in and out through a byte, because the call may change it and the result
    // has to last until the next lighting pass.
    uint8_t indoor = m_bLightingFlag ? 1 : 0;
    UpdateSceneObjectLight(this, m_bHighlight, m_bFixedLighting, kind, lightIndex, &m_iLightCode, m_bLightTint,
                           NiPoint3(m_kLightTint.r, m_kLightTint.g, m_kLightTint.b), &indoor);
    m_bLightingFlag = indoor != 0;
}

// Detaches the point lights and leaves other effects, such as the object's own directional light,
// in place.
void CSceneObject::LetGoPointLights()
{
    if (!m_spDynamicModelRootNode)
        return;
    NiNode* root = m_spDynamicModelRootNode;
    for (NiTListIterator it = root->GetEffectList().GetHeadPos(); it;)
    {
        // GetNext moves the iterator on before the effect is detached, so removing the current
        // entry does not break the walk.
        NiDynamicEffect* effect = root->GetEffectList().GetNext(it);
        if (effect && effect->GetEffectType() == NiDynamicEffect::POINT_LIGHT)
            root->DetachEffect(effect);
    }
}

void CSceneObject::Render(CRenderer* renderer)
{
    if (renderer && m_spDynamicModelRootNode)
        renderer->RenderScene(m_spDynamicModelRootNode);
}

void CSceneObject::UpdateRootPropertiesAndEffects()
{
    if (!m_spDynamicModelRootNode)
        return;
    m_spDynamicModelRootNode->UpdateProperties();
    m_spDynamicModelRootNode->UpdateEffects();
}

void CSceneObject::UpdateWorldData()
{
    if (!m_spDynamicModelRootNode)
        return;
    m_spDynamicModelRootNode->UpdateWorldData();
    m_spDynamicModelRootNode->UpdateWorldBound();
}

float CSceneObject::GetBoundRadius() const
{
    return m_spDynamicModelRootNode ? m_spDynamicModelRootNode->GetWorldBound().GetRadius() : 0.0f;
}

void CSceneObject::PrepareModelNode(NiNode* node)
{
    if (!node)
        return;
    bool selective = false, rigid = false;
    // The flags are set before the first update; that update then gives the nodes world
    // transforms, from which the bound is computed.
    node->SetSelectiveUpdateFlags(selective, true, rigid);
    node->Update(0.0f, true);
    node->UpdateNodeBound();
}

// Fetches a model and applies a texture change when one is named; null and empty names both mean
// none. The result may be null, and CRigidModel calls this on the loader thread.
NiAVObjectPtr CSceneObject::LoadModelFromCache(const char* modelName, const char* textureChangeName, bool)
{
    if (!CPartsModelResMgr::Exists() || !modelName)
        return nullptr;
    std::string path;
    CDataPath::GetModelPath(modelName, path);
    NiAVObjectPtr model = static_cast<NiNode*>(CPartsModelResMgr::Get()->GetModel(path.c_str(), false, false));
    if (model && textureChangeName && textureChangeName[0])
        ApplyTextureChangeInfo(model, textureChangeName, "");
    return model;
}

NiActorManager* CSceneObject::LoadActorManagerFromCache(const char* kfmName, const char* textureChangeName)
{
    std::string path;
    CDataPath::GetModelPath(kfmName ? kfmName : "", path);
    NiActorManager* pActorManager =
        CActorManagerPalette::Exists() ? CActorManagerPalette::Get()->GetActorManager(path.c_str(), false) : nullptr;
    KASSERT_TEXT(pActorManager, kfmName ? kfmName : "");
    if (pActorManager && textureChangeName && textureChangeName[0])
        ApplyTextureChangeInfo(pActorManager->GetNIFRoot(), textureChangeName, "");
    return pActorManager;
}

float CSceneObject::GetSequenceEndTime(NiControllerSequence* sequence)
{
    const float time = sequence ? sequence->GetKeyTime(NiFixedString("end")) : NiControllerSequence::INVALID_TIME;
    // INVALID_TIME covers both a missing sequence and one without an "end" key; callers then get 0
    // as the length.
    if (time == NiControllerSequence::INVALID_TIME)
    {
        KASSERT(false);
        return 0.0f;
    }
    return time;
}

intptr_t CSceneObject::AnswerTextKeyTime(NiControllerSequence* sequence, STextKeyTimeQuery* query)
{
    if (!sequence || !query || !query->keyName)
        return 0;
    // The return value 1 says only that the question was answered. For a key the sequence does not
    // have, the time is whatever GetKeyTime reports, which GetSequenceEndTime tests against
    // INVALID_TIME.
    query->time = sequence->GetKeyTime(NiFixedString(query->keyName));
    return 1;
}

intptr_t CSceneObject::AnswerTargetAnimation(NiActorManager* applied, int32_t targetAnimation)
{
    // Until an actor manager is applied, the remembered target is the answer; afterwards the
    // manager's own is, and the two are expected to agree.
    if (!applied)
        return targetAnimation;
    KASSERT(static_cast<int32_t>(applied->GetTargetAnimation()) == targetAnimation);
    return static_cast<int32_t>(applied->GetTargetAnimation());
}

intptr_t CSceneObject::AnswerTextKeys(NiControllerSequence* sequence)
{
    return sequence ? reinterpret_cast<intptr_t>(sequence->GetTextKeys()) : 0;
}

// Makes a sequence start at its own end, so it shows its last pose instead of playing. The
// caller's target changes only if the manager accepts the new animation.
void CSceneObject::HoldSequenceEnd(NiActorManager* actor, int32_t id, int32_t& target)
{
    const auto sequenceId = static_cast<NiActorManager::SequenceID>(id);
    if (id != target && actor->SetTargetAnimation(sequenceId))
        target = id;
    if (NiControllerSequence* sequence = actor->GetSequence(sequenceId))
        sequence->SetBeginKeyTime(sequence->GetEndKeyTime());
}

void CSceneObject::PlayActorSequence(NiActorManager* actor, int32_t id, int32_t syncId, float lastAnimationTime)
{
    const auto sequenceId = static_cast<NiActorManager::SequenceID>(id);
    // A sync id of 0 means that the sequence runs by itself, so id 0 cannot be named as a partner
    // here.
    const NiActorManager::SequenceID sync =
        syncId == 0 ? NiActorManager::INVALID_SEQUENCE_ID : static_cast<NiActorManager::SequenceID>(syncId);
    actor->ActivateSequence(sequenceId, 1, true, 1.0f, 0.0f, sync);
    // The offset is added to the manager's clock, so the sequence begins at its own start: at
    // clock 12.5 an offset of -12.5 gives time 0.
    if (NiControllerSequence* sequence = actor->GetSequence(sequenceId))
        sequence->SetOffset(-lastAnimationTime);
}

void CSceneObject::SetActorSequenceTime(NiActorManager* actor, int32_t id, float time, float lastAnimationTime)
{
    NiControllerSequence* sequence = actor ? actor->GetSequence(static_cast<NiActorManager::SequenceID>(id)) : nullptr;
    if (sequence)
        sequence->SetOffset(time - lastAnimationTime);
}

float CSceneObject::GetSequencePhase(NiControllerSequence* sequence)
{
    if (!sequence)
        return 0.0f;
    // Times that are not finite, negative, or 9 and above are answered as 0: 8.5 is kept, 9.0 is
    // not.
    const float time = sequence->GetLastTime();
    return std::isfinite(time) && time >= 0.0f && time < 9.0f ? time : 0.0f;
}

namespace
{
// Searches the object and its children depth first and stops at the first collision object. Empty
// child slots come in as null and count as no collision.
bool SceneObjectHasCollision(const NiAVObject* object)
{
    if (!object)
        return false;
    if (object->GetCollisionObject())
        return true;
    if (const NiNode* node = NiDynamicCast(NiNode, const_cast<NiAVObject*>(object)))
    {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            if (SceneObjectHasCollision(node->GetAt(i)))
                return true;
    }
    return false;
}
} // namespace

void CSceneObject::NotifyCollisionPresence(NiAVObject* model)
{
    // The argument is inverted: 1 says passable, for a model without any collision object, and 0
    // says that something blocks. A null model counts as passable.
    SendToGameObject(ENTM_SET_PASSABLE_B, SceneObjectHasCollision(model) ? 0 : 1, 0);
}

// Looks at the given node alone, not at its parents. The tag sits on the root, so a caller holding
// a child has to climb to the root first.
CSceneObject* CSceneObject::FindSceneObject(const NiAVObject* node)
{
    if (!node)
        return nullptr;
    const NiIntegerExtraData* tag =
        NiDynamicCast(NiIntegerExtraData, node->GetExtraData(NiFixedString(SCENE_OBJECT_TAG_NAME)));
    if (!tag)
        return nullptr;
    SSceneObjectTags& tags = GetSceneObjectTags();
    auto it = tags.objects.find(tag->GetValue());
    return it == tags.objects.end() ? nullptr : it->second;
}

void CSceneObject::SendToGameObject(int32_t id, intptr_t a1, intptr_t a2)
{
    if (m_pGameObject)
        m_pGameObject->OnMessage(this, id, a1, a2);
}

intptr_t CSceneObject::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    // A message taken as a movement skips the switch, but it still goes on to the base class.
    if (HandleMoveMessage(id, a1))
        return CSceneBaseObject::OnMessage(sender, id, a1, a2);
    switch (id)
    {
    // A plain scene object has no animation, so -1 is answered; classes that animate have to
    // answer these ids before coming here.
    case ENTM_GET_TARGET_ANIMATION:
    case ENTM_GET_CURRENT_ANIMATION: return -1;
    // The lock comes off only while g_bNearCameraFade is set; otherwise it stays as it was.
    case ENTM_UNLOCK_ALPHA: m_bAlphaLocked = m_bAlphaLocked && !g_bNearCameraFade; break;
    case ENTM_LOCK_ALPHA: m_bAlphaLocked = true; break;
    case ENTM_SET_LIGHT_TINT: SetLightTint(a1 != 0, reinterpret_cast<const uint8_t*>(a2)); break;
    case ENTM_SET_SELECTED: SetHighlight(a1 != 0); break;
    default: break;
    }
    return CSceneBaseObject::OnMessage(sender, id, a1, a2);
}

// The colour arrives as three bytes, so 51 becomes 0.2 and 255 becomes 1. With a null pointer the
// earlier colour is kept and only the switch changes.
void CSceneObject::SetLightTint(bool on, const uint8_t* rgb)
{
    m_bLightTint = on;
    if (rgb)
        m_kLightTint = NiColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f);
}

void CSceneObject::SetHighlight(bool on)
{
    // Highlighting is an input of the light calculation, so a standing object needs this to be lit
    // again without waiting for the timer.
    m_bRefreshLighting = true;
    m_bHighlight = on;
}

// Chooses the lights again only when the object has moved, was asked to, or refreshTime has
// passed, so a moving object pays each frame and a standing one seldom does. With the rigid
// model's 3 seconds, changes around a standing model show within that time. The root must exist.
void CSceneObject::RefreshModelLighting(float dt, float refreshTime, int32_t kind, int32_t lightIndex)
{
    m_lightTimer += dt;
    const NiPoint3 position = m_spDynamicModelRootNode->GetTranslate();
    if (position != m_lastLightPosition || m_bRefreshLighting || m_lightTimer >= refreshTime)
    {
        m_lightTimer = 0.0f;
        m_bRefreshLighting = false;
        // The light's list of the nodes it lights is searched when the light is given to the root
        // again, after the lamps' queries: its first entry is asked for now (the light itself was
        // asked for ahead of the character's update, `WarmUpLighting`).
        if (m_spLight)
            PrefetchLines(m_spLight->GetAffectedNodeList().GetHeadPos(), sizeof(NiTListItem<NiNode*>));
        // The lamps are chosen again for the new place: those that reached the old one (a lamp
        // walked away from) are let go first.
        LetGoPointLights();
        UpdateWorldLighting(kind, lightIndex);
        m_lastLightPosition = position;
    }
}

namespace
{
using PrefetchRanges = std::vector<SModelPrefetchRange>;

// The bytes of an object the passes read. Objects begin anywhere in a line (the engine's blocks are
// 16-byte aligned), so a range is warmed over every line its bytes touch, never a count of lines
// from the line it begins in: that left the end of most nodes (the child array, the children's
// bound, the revisions) and of most shapes to the walks that read them first.
// The cull reads an object's class, bound and flags (and a node's child array), all in its first 256
// bytes; the update reads the rest of a node too (the children's bound, the passes' revisions) and of
// a shape (its data, skin and material slots, which the sorter asks for ahead of each draw).
constexpr uint32_t PREFETCH_CULLED_BYTES = 256;
// A controller, an interpolator or a geometry's data: the fields the update reads (80 bytes touch two
// lines wherever in a line they begin).
constexpr uint32_t PREFETCH_SMALL_BYTES = 80;

// Drops null addresses and empty ranges, so the collectors can pass optional pointers unchecked.
// An empty range would also spoil the last-byte calculation in PrefetchLinesOfRanges.
void PrefetchAdd(PrefetchRanges& ranges, const void* address, size_t bytes, bool drawn = true)
{
    if (address && bytes > 0)
        ranges.push_back({static_cast<const char*>(address), static_cast<uint32_t>(bytes), drawn});
}

// The lines of the ranges (of those the drawing reads, or of all), each once, in the order of memory
// (neighbouring objects share lines).
void PrefetchLinesOfRanges(const PrefetchRanges& ranges, bool drawnOnly, std::vector<const char*>& lines)
{
    lines.clear();
    for (const SModelPrefetchRange& range : ranges)
    {
        if (drawnOnly && !range.drawn)
            continue;
        const uintptr_t begin = reinterpret_cast<uintptr_t>(range.address);
        const uintptr_t last = (begin + range.bytes - 1) & ~uintptr_t(63);
        for (uintptr_t line = begin & ~uintptr_t(63); line <= last; line += 64)
            lines.push_back(reinterpret_cast<const char*>(line));
    }
    // Sorting must come first, since std::unique removes only equal neighbours.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    lines.reserve(2 * lines.size());
}

// The controllers, sequences and interpolators: the update reads them, the drawing does not.
void PrefetchCollectControllers(PrefetchRanges& ranges, NiObjectNET* object)
{
    constexpr bool DRAWN = false;
    for (NiTimeController* controller = object->GetControllers(); controller; controller = controller->GetNext())
    {
        PrefetchAdd(ranges, controller, PREFETCH_SMALL_BYTES, DRAWN);
        if (auto* manager = NiDynamicCast(NiControllerManager, controller))
        {
            // An active sequence is updated over its items. An inactive one is not asked for: the
            // manager keeps the slots it updates and reads the other sequences' states only when it
            // makes them again (a sequence starting or stopping anywhere), so in most frames those
            // lines would be fetched for nothing (about 40 of a walker's sequences).
            for (unsigned int i = 0; i < manager->GetSequenceSlotCount(); ++i)
                if (NiControllerSequence* sequence = manager->GetSequenceAt(i);
                    sequence && sequence->GetState() != NiControllerSequence::INACTIVE)
                {
                    // The sequence and its array of items lie in separate memory, so each needs
                    // its own range.
                    PrefetchAdd(ranges, sequence, sizeof(NiControllerSequence), DRAWN);
                    PrefetchAdd(ranges, sequence->GetItem(0),
                                sequence->GetArraySize() * sizeof(NiControllerSequence::InterpArrayItem), DRAWN);
                }
        }
        else if (auto* interp = NiDynamicCast(NiInterpController, controller))
        {
            for (unsigned short i = 0; i < interp->GetInterpolatorCount(); ++i)
            {
                NiInterpolator* interpolator = interp->GetInterpolator(i);
                PrefetchAdd(ranges, interpolator, PREFETCH_SMALL_BYTES, DRAWN);
                // A blend interpolator reads the interpolators it mixes, so those are collected
                // too, one level deep.
                if (auto* blend = NiDynamicCast(NiBlendInterpolator, interpolator))
                    for (uint8_t j = 0; j < blend->GetArraySize(); ++j)
                        PrefetchAdd(ranges, blend->GetInterpolator(j), PREFETCH_SMALL_BYTES, DRAWN);
            }
        }
    }
}

// Walks the tree below an object and records what the passes will read, marking what the drawing
// needs apart from what only the update needs. It touches the objects themselves, so it is as slow
// as the reads it is meant to spare, which is why PrefetchModelTree keeps the result.
void PrefetchCollectTree(PrefetchRanges& ranges, NiAVObject* object)
{
    if (!object)
        return;
    PrefetchCollectControllers(ranges, object);
    if (auto* geometry = NiDynamicCast(NiGeometry, object))
    {
        PrefetchAdd(ranges, geometry, PREFETCH_CULLED_BYTES);
        // The rest of the object is for the update only. PREFETCH_CULLED_BYTES may not exceed the
        // size of the class: the subtraction is unsigned and would wrap to a huge range.
        PrefetchAdd(ranges, reinterpret_cast<const char*>(geometry) + PREFETCH_CULLED_BYTES,
                    sizeof(NiGeometry) - PREFETCH_CULLED_BYTES, false);
        // A skinned shape is computed from its bones, so the bone pointers and bone records are
        // collected in place of the model data.
        if (NiSkinInstance* skin = geometry->GetSkinInstance())
        {
            PrefetchAdd(ranges, skin, sizeof(NiSkinInstance));
            if (NiSkinData* data = skin->GetSkinData())
            {
                PrefetchAdd(ranges, skin->GetBones(), data->GetBoneCount() * sizeof(NiAVObject*));
                PrefetchAdd(ranges, data, sizeof(NiSkinData));
                PrefetchAdd(ranges, data->GetBoneData(), data->GetBoneCount() * sizeof(NiSkinData::BoneRecord));
            }
        }
        else
            PrefetchAdd(ranges, geometry->GetModelData(), PREFETCH_SMALL_BYTES);
        return;
    }
    auto* node = NiDynamicCast(NiNode, object);
    if (!node)
    {
        PrefetchAdd(ranges, object, PREFETCH_CULLED_BYTES);
        return;
    }
    PrefetchAdd(ranges, node, PREFETCH_CULLED_BYTES);
    PrefetchAdd(ranges, reinterpret_cast<const char*>(node) + PREFETCH_CULLED_BYTES,
                sizeof(NiNode) - PREFETCH_CULLED_BYTES, false);
    // The child pointers are an array outside the node, read by each walk before it can reach a
    // child.
    PrefetchAdd(ranges, node->GetChildStorage(), node->GetArrayCount() * sizeof(void*));
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
        PrefetchCollectTree(ranges, node->GetAt(i));
}
} // namespace

void CSceneObject::PrefetchModelTree(EModelWarmUp use)
{
    const NiNode* root = m_spDynamicModelRootNode;
    if (!root)
        return;
    // The lists are rebuilt only when the root or its child revision changes. Between rebuilds
    // they hold the addresses and the sequence states found at the last collection.
    if (root != m_pPrefetchRoot || root->GetChildRevision() != m_prefetchChildRevision)
    {
        // Room for the tree to grow (attached effects) without a new allocation each time.
        m_prefetchRanges.clear();
        PrefetchCollectTree(m_prefetchRanges, m_spDynamicModelRootNode);
        m_prefetchRanges.reserve(2 * m_prefetchRanges.size());
        // One prefetch a line and no count per range.
        PrefetchLinesOfRanges(m_prefetchRanges, false, m_prefetchLines);
        PrefetchLinesOfRanges(m_prefetchRanges, true, m_drawPrefetchLines);
        m_pPrefetchRoot = root;
        m_prefetchChildRevision = root->GetChildRevision();
    }
    // The update's lines are asked for a few at each node of the update that runs before this
    // model's, the drawing's at once.
    if (use == EModelWarmUp::Update)
        NiPrefetchQueue::Replace(m_prefetchLines.data(), m_prefetchLines.size());
    else
        NiPrefetchQueue::AskFor(m_drawPrefetchLines.data(), m_drawPrefetchLines.size());
}

void CSceneObject::UpdateActorFrame(NiActorManager* actor, float t, float dt, const SActorFrame& frame,
                                    float& lastAnimationTime, SModelShake& shake)
{
    {
        CTimeChecker actorTimer(frame.actorUpdateLabel);
        // The actor goes first, because it writes the new pose into the nodes and the root's
        // update then carries it into their world transforms.
        actor->Update(t);
        // The sequence helpers subtract this clock value when they set an offset, so it must be
        // the time the actor was last updated with.
        lastAnimationTime = t;
    }
    KASSERT(m_spDynamicModelRootNode);
    // The shaken path leaves m_bTransformDirty set, so the first calm frame after a move still
    // takes the dirty branch.
    if (shake.on)
        UpdateShakenRoot(m_spDynamicModelRootNode, t, dt, frame.shakePeriod,
                         shake.strong ? frame.strongShake : frame.weakShake, shake.timer, shake.phase);
    else if (m_bTransformDirty)
    {
        m_bTransformDirty = false;
        CTimeChecker rootTimer(frame.rootUpdateLabel);
        m_spDynamicModelRootNode->Update(t, true);
    }
    else
    {
        CTimeChecker rootTimer(frame.rootUpdateSelectedLabel);
        m_spDynamicModelRootNode->Update(t, true);
    }
}

// Enlarges a bound that is too small and keeps its centre: with a minimum of 6, a radius of 2
// becomes 6 and a radius of 9 is left alone. It has to follow the root's update, which would undo
// it.
void CSceneObject::KeepMinimumBound(float minRadius)
{
    if (m_spDynamicModelRootNode && m_spDynamicModelRootNode->GetWorldBound().GetRadius() < minRadius)
    {
        NiBound bound = m_spDynamicModelRootNode->GetWorldBound();
        bound.SetRadius(minRadius);
        m_spDynamicModelRootNode->SetWorldBound(bound);
    }
}

// The first state that holds decides: transparent at a fixed 0.3, then custom alpha, then the
// plain object. The two alpha ways hand over the whole root and ignore `plain`; a null `plain`
// draws no model, though wire and shadow still follow. The renderer must not be null.
void CSceneObject::RenderModelRoot(CRenderer* renderer, NiAVObject* plain, NiNode* abvWire)
{
    if (m_bTransparent)
        renderer->AddForceAlphaObject(m_spDynamicModelRootNode, false, 0.3f, false);
    else if (m_bCustomAlpha)
        renderer->AddForceAlphaObject(m_spDynamicModelRootNode, false, m_fAlpha, false);
    else if (plain)
        renderer->RenderScene(plain);
    if (abvWire)
        renderer->RenderScene(abvWire);
    if (m_pkShadowGeometry)
        renderer->CollectDecals(m_pkShadowGeometry->GetShadowShape());
}

void CSceneObject::UpdateModelShadow(bool throttled)
{
    // Objects set up with m_bCastShadow off have no shadow geometry, so the call does nothing for
    // them.
    if (m_pkShadowGeometry)
        m_pkShadowGeometry->UpdateFromGameCamera(m_spDynamicModelRootNode->GetTranslate(), m_uiShadowFrame, throttled);
}

void CSceneObject::SetModelShadowReceiver(NiNode* node, bool firstSlot, float value)
{
    if (ShadowGeometry* shadow = m_pkShadowGeometry.get())
    {
        (firstSlot ? shadow->m_spTerrainReceiver : shadow->m_spModelReceiver) = node;
        // Maps a value from -1 to 1 onto an offset from 1 down to 0: 1 gives 0, 0 gives 0.5 and -1
        // gives 1.
        shadow->m_textureOffset = 0.5f - 0.5f * value;
    }
}

// Draws the object beside its real place, swapping sides each period. With amplitude 2, an object
// at 100 on the camera's right axis shows at 102 for one period and at 98 for the next. Timer and
// phase belong to the caller and must last between frames.
void CSceneObject::UpdateShakenRoot(NiNode* root, float t, float dt, float period, float amplitude, float& timer,
                                    int32_t& phase)
{
    timer += dt;
    if (timer >= period)
    {
        timer = 0.0f;
        phase = 1 - phase;
    }
    // Without a camera the shake runs along the world's x axis.
    NiPoint3 v(1, 0, 0);
    if (CGameApp::Get() && CGameApp::Get()->GetCamera())
        CGameApp::Get()->GetCamera()->GetWorldRightVector(v);
    if (phase == 1)
        v = -v;
    const NiPoint3 saved = root->GetTranslate();
    root->SetTranslate(saved + v * amplitude);
    root->Update(t, true);
    // Only the local translation is put back. The world transforms from the update keep the shift
    // for this frame's drawing, while the stored position never drifts.
    root->SetTranslate(saved);
}
