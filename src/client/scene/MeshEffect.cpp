/*
 * Runs one effect from its record, from loading to removal. Each Init method goes through
 * CommonStart, which finds the record and its model, and then BuildMotion, which places the model
 * and makes a motion object, a decal or a trail as the motion asks. Update ages the effect and
 * returns true once it is over, and Release takes it apart. Models are handed out again later, so
 * the colour shift made on one is undone before it goes back. The master and the bound target are
 * let go when ENTM_EFFECT_MASTER_GONE comes from them.
 */
#include "client/scene/MeshEffect.h"

#include "client/game/GameInfo.h"
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/render/Renderer.h"
#include "client/render/SceneQuery.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "engine/animation/NiInterpController.h"
#include "engine/animation/NiInterpolator.h"
#include "engine/main/NiMaterialProperty.h"
#include "engine/main/NiTimeController.h"
#include "platform/os/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>

ENTITY_IMPLEMENT_RTTI(CMeshEffect, CEffectObject);

NiDirectionalLightPtr CMeshEffect::ms_spDefaultLight1;
NiDirectionalLightPtr CMeshEffect::ms_spDefaultLight2;

namespace
{
// The record keeps an angle followed by the axis it turns about.
NiMatrix3 MeshEffectRecordRotation(const SEffectInfo& record)
{
    NiMatrix3 rotation;
    rotation.MakeRotation(record.rot[0], record.rot[1], record.rot[2], record.rot[3]);
    return rotation;
}

NiPoint3 MeshEffectPoint(const float value[3])
{
    return NiPoint3(value[0], value[1], value[2]);
}

bool MeshEffectIsZero(const NiPoint3& p)
{
    return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f;
}

// The node lists the light (the light then lists the node too: both lists stay in step).
bool MeshEffectLists(const NiNode* node, const NiDynamicEffect* light)
{
    return node && light && node->GetEffectList().FindPos(const_cast<NiDynamicEffect*>(light));
}

// Adds the offset to the keys in place, leaving zero positions and opaque black colours as they
// are, so that dark moments stay dark. A colour key of 0.5, 0.5, 0.5 with the offset 0.25, 0, 0
// becomes 0.75, 0.5, 0.5, while an opaque 0, 0, 0 stays; alpha is not touched.
void MeshEffectShiftKeys(NiKeyBasedInterpolator* interpolator, const NiPoint3& offset)
{
    const unsigned int count = interpolator->GetKeyCount(0);
    const NiAnimationKey::KeyContent content = interpolator->GetKeyContent(0);
    for (unsigned int k = 0; k < count; k++)
    {
        void* key = interpolator->GetKeyAt(k, 0);
        if (!key)
            continue;
        if (content == NiAnimationKey::KEY_POSITION)
        {
            NiPoint3& value = static_cast<NiAnimationKey::KeyPos*>(key)->m_kValue;
            if (!MeshEffectIsZero(value))
                value += offset;
        }
        else if (content == NiAnimationKey::KEY_COLOR)
        {
            NiColorA& color = static_cast<NiAnimationKey::KeyColor*>(key)->m_kColor;
            if (!(color.r == 0.0f && color.g == 0.0f && color.b == 0.0f && color.a == 1.0f))
            {
                color.r += offset.x;
                color.g += offset.y;
                color.b += offset.z;
            }
        }
    }
    // Values derived from the keys, such as spline tangents, have to be worked out again after the
    // change.
    interpolator->FillDerivedValues(0);
}
} // namespace

CEntity* CMeshEffect::CreateEntity()
{
    return new CMeshEffect;
}

void CMeshEffect::Register()
{
    CEntity::RegisterClass("CMeshEffect", &CMeshEffect::CreateEntity);
}

void CMeshEffect::Unregister()
{
    CEntity::UnregisterClass("CMeshEffect");
}

// Release comes first because it still calls into the motion object and the decal. After OnRemove
// it finds the master, target and model pointers already null.
CMeshEffect::~CMeshEffect()
{
    Release();
    m_pEffectKind.reset();
    m_pDecal.reset();
}

void CMeshEffect::CreateDefaultLights()
{
    // A light shines along its first column. The second light has the first two columns negated,
    // so it shines the opposite way, and with two columns negated the matrix is still a rotation.
    const NiPoint3 columns[2][3] = {{NiPoint3(0.44663f, 0.496292f, -0.744438f), NiPoint3(0.0f, -0.83205f, -0.5547f),
                                     NiPoint3(-0.894703f, 0.247764f, -0.371646f)},
                                    {NiPoint3(-0.44663f, -0.496292f, 0.744438f), NiPoint3(0.0f, 0.83205f, 0.5547f),
                                     NiPoint3(-0.894703f, 0.247764f, -0.371646f)}};
    NiDirectionalLightPtr* lights[2] = {&ms_spDefaultLight1, &ms_spDefaultLight2};
    for (int i = 0; i < 2; i++)
    {
        NiDirectionalLight* light = new NiDirectionalLight;
        light->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
        light->SetDiffuseColor(NiColor(1.0f, 1.0f, 1.0f));
        light->SetSpecularColor(NiColor(1.0f, 1.0f, 1.0f));
        light->SetName("Default Light");
        NiMatrix3 rotation;
        rotation.FromColumns(columns[i][0], columns[i][1], columns[i][2]);
        light->SetRotate(rotation);
        *lights[i] = light;
    }
    // A model given back keeps them while it waits: every model an effect is handed is lit by them.
    SetEffectModelKeptLights(ms_spDefaultLight1, ms_spDefaultLight2);
}

void CMeshEffect::ReleaseDefaultLights()
{
    SetEffectModelKeptLights(nullptr, nullptr);
    ms_spDefaultLight1 = nullptr;
    ms_spDefaultLight2 = nullptr;
}

void CMeshEffect::DetachDefaultLights(NiNode* node)
{
    // Each light is looked for in the node's list first, so a null node, a missing light or a node
    // that does not have them changes nothing.
    for (NiDirectionalLight* light :
         {static_cast<NiDirectionalLight*>(ms_spDefaultLight1), static_cast<NiDirectionalLight*>(ms_spDefaultLight2)})
        if (MeshEffectLists(node, light))
            light->DetachAffectedNode(node);
}

NiDirectionalLight* CMeshEffect::GetDefaultLight(int index)
{
    return index == 0 ? ms_spDefaultLight1 : index == 1 ? ms_spDefaultLight2 : nullptr;
}

NiNode* CMeshEffect::MasterRoot() const
{
    return m_pMaster ? m_pMaster->GetDynamicModelRootNode() : nullptr;
}

// The size of a master that is a character; any other master gives 0, which adds nothing to a
// scale.
float CMeshEffect::MasterAutoScale() const
{
    auto* character = static_cast<CCharacter*>(::DynamicCast(&CCharacter::ms_RTTI, m_pMaster));
    return character ? character->GetSize() : 0.0f;
}

// Shared first step of the Init methods. Sets the key, the id, the flags and the model, and
// returns the record used, or null when even the fallback is absent. m_effId keeps the id asked
// for even when the fallback record is used.
const SEffectInfo* CMeshEffect::CommonStart(int32_t effId, int32_t key, float frequency, bool reportMissing)
{
    const CGameInfo* game = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    const SEffectInfo* record = game ? game->GetEffectInfo(effId) : nullptr;
    if (!record)
    {
        if (reportMissing)
        {
            OS_LOG_ONCE(OsLogLevel::Debug, "CMeshEffect: %s %d", "no effect : effId :", effId);
        }
        record = game ? game->GetEffectInfo(FALLBACK_EFFECT_ID) : nullptr;
    }
    m_key = key;
    m_effId = effId;
    if (!record)
    {
        // Not even the fallback record: nothing is built and the first update ends the effect.
        OS_LOG_ONCE(OsLogLevel::Debug, "CMeshEffect: %s %d", "no fallback effect record", FALLBACK_EFFECT_ID);
        return nullptr;
    }
    // Motions 8 and 9 use the record's file name as the texture of a trail or a decal, so there is
    // no model to load.
    if (record->motion != 8 && record->motion != 9)
    {
        static thread_local std::string path;
        CDataPath::GetEffectPath(record->fileName.c_str(), path);
        // The prototype is remembered because Release needs it to give the model back.
        m_spModelRoot = GetEffectModel(path.c_str(), &m_spModelPrototype);
        SetControllersFrequency(m_spModelRoot, frequency);
    }
    m_bLoop = record->loop;
    m_bFreeRender = record->freeRender;
    m_bScaleAuto = record->scaleAuto;
    return record;
}

void CMeshEffect::InitOnMaster(CGameObject* master, int32_t effId, int32_t key, int32_t soundId, float frequency)
{
    // clang-format off
    KASSERT(0==m_pMaster);
    // clang-format on
    const SEffectInfo* record = CommonStart(effId, key, frequency, true);
    // Set even if nothing gets built, so that Release still tells the master that the effect is
    // gone.
    m_pMaster = master;
    auto* character = static_cast<CCharacter*>(::DynamicCast(&CCharacter::ms_RTTI, master));
    m_masterHeight = character ? character->GetHeight() : 0.0f;
    m_soundId = soundId;
    if (character && character->GetLinkTarget())
    {
        SetTarget(character->GetLinkTarget());
        m_targetPos = character->GetLinkTarget()->GetPosition();
    }
    if (!record || !master)
    {
        // Left unbuilt, the model stays as a fresh clone is: without the lights a model given
        // back keeps.
        DetachDefaultLights(m_spModelRoot);
        return;
    }
    NiPoint3 pos(0.0f, 0.0f, 0.0f);
    NiPoint3 offset = MeshEffectPoint(record->offsetPos);
    float h = 0.0f;
    // The record's node name chooses the starting place. For a master 20 high, "Scene Center" lies
    // 20 / 2 - 3 = 7 above its position, and "High Head" with arg1 = 5 lies 25 above it.
    const std::string& node = record->sourcNode;
    int32_t motion = record->motion;
    if (node == "Scene Center")
    {
        h = m_masterHeight / 2.0f - 3.0f;
        pos = master->GetPosition() + NiPoint3(0.0f, 0.0f, h);
    }
    else if (node == "High Head")
    {
        h = m_masterHeight + record->arg1;
        pos = master->GetPosition() + NiPoint3(0.0f, 0.0f, h);
    }
    else if (node == "Scene Root")
    {
        pos = master->GetPosition();
    }
    else if (node == "Scene Pos")
    {
        pos = character ? character->GetEffectTargetPos() : NiPoint3(0.0f, 0.0f, 0.0f);
    }
    else if (node == "Scene Target")
    {
        pos = m_targetPos;
    }
    else if (node == "Scene Hit")
    {
        pos = master->GetPosition();
        if (character)
            offset += character->GetEffectOffset();
    }
    else
    {
        NiNode* root = MasterRoot();
        KASSERT(root);
        // Any name not listed above is taken for a node of the master's model, found once here and
        // kept for BuildMotion.
        m_spSourceNode = root ? root->GetObjectByName(NiFixedString(node.c_str())) : nullptr;
        if (!m_spSourceNode)
        {
            // The master's model has no such node: the error model stands there instead.
            motion = 0;
            std::string path;
            CDataPath::GetModelPath("error.nif", path);
            m_spModelRoot = GetEffectModel(path.c_str(), &m_spModelPrototype);
            SetControllersFrequency(m_spModelRoot, frequency);
        }
        else
        {
            pos = m_spSourceNode->GetWorldTranslate();
        }
    }
    // BuildMotion is called directly rather than through Build, which would take the record's
    // motion again and lose the 0 set for the error model.
    m_builtMotion = motion;
    BuildMotion(*record, motion, pos, offset, h);
}

void CMeshEffect::InitAtPosition(const NiPoint3& pos, const NiPoint3& direction, int32_t effId, int32_t key,
                                 float frequency)
{
    const SEffectInfo* record = CommonStart(effId, key, frequency, false);
    m_startPos = pos;
    m_direction = direction;
    if (record)
        Build(*record, pos, MeshEffectPoint(record->offsetPos), 0.0f);
}

void CMeshEffect::InitAtPositionToTarget(const NiPoint3& pos, const NiPoint3& targetPos, int32_t effId, int32_t key,
                                         float frequency)
{
    const SEffectInfo* record = CommonStart(effId, key, frequency, false);
    m_startPos = pos;
    m_targetPos = targetPos;
    if (record)
        Build(*record, pos, MeshEffectPoint(record->offsetPos), 0.0f);
}

void CMeshEffect::InitWithTarget(const NiPoint3& pos, CGameObject* target, int32_t effId, int32_t key, float frequency)
{
    // clang-format off
    KASSERT(0==m_pBoundTarget);
    // clang-format on
    const SEffectInfo* record = CommonStart(effId, key, frequency, false);
    m_startPos = pos;
    m_pBoundTarget = target;
    // Remembers that there was a target after its pointer has been cleared, which is how Update
    // knows to end the effect.
    m_bTargetBound = true;
    if (!record)
        return;
    // Here the name is looked up on the target's model at each Update to find the point aimed at.
    m_targetNodeName = record->sourcNode;
    Build(*record, pos, MeshEffectPoint(record->offsetPos), 0.0f);
}

// Without a master a record is built as motion 0, whatever motion it names.
void CMeshEffect::Build(const SEffectInfo& record, const NiPoint3& pos, const NiPoint3& offset, float heightOffset)
{
    m_builtMotion = m_pMaster ? record.motion : 0;
    BuildMotion(record, m_builtMotion, pos, offset, heightOffset);
}

void CMeshEffect::BuildMotion(const SEffectInfo& record, int32_t motion, const NiPoint3& pos, const NiPoint3& offset,
                              float h)
{
    const NiMatrix3 r = MeshEffectRecordRotation(record);
    const float scale = std::fabs(record.scale);
    NiNode* masterRoot = MasterRoot();
    const NiMatrix3 masterLocal = masterRoot ? masterRoot->GetRotate() : NiMatrix3::IDENTITY;
    const NiMatrix3 masterWorld = masterRoot ? masterRoot->GetWorldRotate() : NiMatrix3::IDENTITY;
    NiNode* sourceNode = NiDynamicCast(NiNode, static_cast<NiAVObject*>(m_spSourceNode));

    if (motion == 9)
    {
        const float size = 2.0f * record.scale;
        m_pDecal = std::make_unique<CDecal>();
        const int32_t vertices = CGameInfo::Exists() ? CGameInfo::Get()->GetDefaultShadowVertexCount() : 0;
        m_pDecal->Init(size, size, vertices, size, record.fileName.c_str(), NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
        KASSERT(masterRoot);
        const NiMatrix3 m = masterWorld * r;
        m_pDecal->SetDirection(m.GetCol(0));
        m_pDecal->SetPosition(pos + masterLocal * offset);
        // Update divides the time by this life to fade the decal. Returning here keeps a decal
        // away from the model steps below.
        m_endTime = record.arg1;
        return;
    }
    if (motion == 8)
    {
        // The trail's own life is arg1; the extra 0.2 seconds leave time for its fade to be seen.
        m_endTime = record.arg1 + 0.2f;
        float width = record.scale;
        if (m_bScaleAuto)
        {
            const float a = MasterAutoScale();
            // The size widens the trail away from zero on either side: with a size of 2, a scale
            // of 3 gives 27 and a scale of -3 gives -27.
            width = record.scale < 0.0f ? record.scale - 12.0f * a : 12.0f * a + record.scale;
        }
        // Packed as CEffectKindTrail::Init reads it: edge length, life, loop switch.
        m_targetPos = NiPoint3(width, record.arg1, m_bLoop ? 1.0f : 0.0f);
        m_spModelRoot = new NiNode;
        auto trail = std::make_unique<CEffectKindTrail>();
        trail->Init(m_spModelRoot, sourceNode, MeshEffectPoint(record.colorD), m_targetPos, h, record.speed,
                    static_cast<float>(record.arg2), record.fileName.c_str());
        m_pEffectKind = std::move(trail);
    }
    NiNode* root = m_spModelRoot;
    // No model means nothing to place; Update then ends the effect because its root is null.
    if (!root)
        return;
    switch (motion)
    {
    // Motion 0 makes no motion object, so the effect stays where it is put here even if the master
    // walks on.
    case 0:
        if (!m_pMaster)
        {
            // Only the heading counts, so the direction is flattened before it is made a unit
            // vector. In z * r the record's rotation is applied first, then the heading.
            NiPoint3 direction(m_direction.x, m_direction.y, 0.0f);
            direction.Unitize();
            const float heading = DirectionToAngle(direction.x, direction.y);
            NiMatrix3 z;
            z.MakeZRotation(-heading);
            root->SetRotate(z * r);
            root->SetScale(scale);
            root->SetTranslate(pos);
        }
        else if (m_spSourceNode)
        {
            root->SetRotate(m_spSourceNode->GetWorldRotate() * r);
            root->SetTranslate(m_spSourceNode->GetWorldTranslate() + m_spSourceNode->GetWorldRotate() * offset);
            root->SetScale(scale);
        }
        else
        {
            root->SetRotate(masterLocal * r);
            root->SetTranslate(pos + masterLocal * offset);
            root->SetScale(scale);
        }
        break;
    case 1: {
        auto follow = std::make_unique<CEffectKindFollow>();
        // With arg2 set the motion object gets no source node, since the model may become that
        // node's child below and move with it.
        const bool attach = record.arg2 != 0;
        follow->Init(root, attach ? nullptr : sourceNode, offset, m_targetPos, h, 0.0f, 0.0f,
                     attach ? false : record.rotLink, m_effId);
        root->SetScale(scale);
        root->SetRotate(masterWorld * r);
        root->SetTranslate(offset);
        if (sourceNode && record.rotLink && attach)
        {
            // As a child of the source node the model is updated and drawn with the master's tree,
            // so Update and Render leave it alone. Its offset and rotation then count from that
            // node.
            m_bAttached = true;
            m_bResetPhase = true;
            root->SetRotate(r);
            sourceNode->AttachChild(root);
        }
        m_pEffectKind = std::move(follow);
        break;
    }
    case 2: {
        auto beam = std::make_unique<CEffectKindBeam>();
        beam->Init(root, sourceNode, pos, m_targetPos, h, record.speed, record.arg1, false, m_effId);
        if (!record.rotLink)
            root->SetRotate(r);
        root->SetScale(scale);
        root->SetTranslate(pos);
        m_pEffectKind = std::move(beam);
        break;
    }
    case 3:
    case 4:
    case 7: {
        std::unique_ptr<CEffectKind> kind;
        float param = 1.0f;
        if (motion == 3)
            kind = std::make_unique<CEffectKindHoming>();
        else if (motion == 4)
        {
            kind = std::make_unique<CEffectKindArc>();
            param = record.arg1;
        }
        else
            kind = std::make_unique<CEffectKindStraight>();
        root->SetScale(scale);
        root->SetTranslate(pos + masterLocal * offset);
        kind->Init(root, sourceNode, pos, m_targetPos, h, record.speed, param, false, m_effId);
        if (motion != 7)
            root->SetRotate(masterLocal);
        m_pEffectKind = std::move(kind);
        break;
    }
    case 5: {
        // The model goes below a node of its own, which the lights are given: the model itself
        // holds none.
        DetachDefaultLights(root);
        NiNodePtr node = new NiNode;
        auto particle = std::make_unique<CEffectKindParticle>();
        particle->Init(node, root, pos, m_targetPos, h, 1.0f, 1.0f, false, m_effId);
        // From here the root is the new node, so the lights and passes below go to it. The
        // prototype is dropped because that node is no copy of it, and Release must not give it
        // back as one.
        m_spModelRoot = node;
        m_spModelPrototype = nullptr;
        root = node;
        m_pEffectKind = std::move(particle);
        break;
    }
    case 6: {
        if (NiNode* dummies = NiDynamicCast(NiNode, root->GetObjectByName(NiFixedString("zDummy00"))))
        {
            for (unsigned int i = 0; i < dummies->GetArrayCount(); i++)
            {
                NiAVObject* child = dummies->GetAt(i);
                if (!child)
                    continue;
                // The child's world place is written back as its local one, moved along y by half
                // the master's height: 10 for a master 20 high.
                const NiPoint3 w = child->GetWorldTranslate();
                child->SetTranslate(NiPoint3(w.x, w.y + m_masterHeight / 2.0f, w.z));
            }
        }
        if (!record.rotLink)
            root->SetRotate(r);
        root->SetScale(scale);
        root->SetTranslate(m_pMaster ? m_pMaster->GetPosition() : pos);
        break;
    }
    case 8: break;
    default: {
        OS_LOG_ONCE(OsLogLevel::Debug, "CMeshEffect: %s %d", "unknown motion", motion);
        if (!record.rotLink)
            root->SetRotate(r);
        root->SetScale(scale);
        root->SetTranslate(pos);
        break;
    }
    }

    // Kept as members so that Release can subtract exactly what is added here; otherwise each
    // reuse of the model would add the shift again.
    m_colorOffsetE = MeshEffectPoint(record.colorE);
    m_colorOffsetD = MeshEffectPoint(record.colorD);
    if (!MeshEffectIsZero(m_colorOffsetE) || !MeshEffectIsZero(m_colorOffsetD))
        ShiftMaterialColorKeys(root, m_colorOffsetE, m_colorOffsetD);
    // A model handed out again may hold them still (kept while it waited).
    for (NiDirectionalLight* light :
         {static_cast<NiDirectionalLight*>(ms_spDefaultLight1), static_cast<NiDirectionalLight*>(ms_spDefaultLight2)})
        if (light && !MeshEffectLists(root, light))
            light->AttachAffectedNode(root);
    if (masterRoot)
    {
        // The first spot light found in the effect's list also lights the master, and is
        // remembered so that Release can take it off again.
        for (NiTListIterator it = root->GetEffectList().GetHeadPos(); it;)
        {
            NiDynamicEffect* effect = root->GetEffectList().GetNext(it);
            if (effect && (effect->GetEffectType() == NiDynamicEffect::SPOT_LIGHT ||
                           effect->GetEffectType() == NiDynamicEffect::SHADOWSPOT_LIGHT))
            {
                m_spSharedLight = effect;
                effect->AttachAffectedNode(masterRoot);
                break;
            }
        }
        // The master's tree is passed again only when it was given the effect's light (a
        // footstep's dust has none: its master's properties and lights stay as they were).
        if (m_spSharedLight)
        {
            masterRoot->UpdateProperties();
            masterRoot->UpdateEffects();
        }
    }
    // Replaces the scale the motion set: a scale of 1 on a character of size 2 gives 3. A trail
    // already has the size in its width.
    if (m_bScaleAuto && motion != 8)
        root->SetScale(std::fabs(record.scale + MasterAutoScale()));
    // A model handed out again holds the states its last passes gave it: a pass is made only
    // when its tree, its property lists or its lights moved since (the passes of a root that
    // hangs below another always run).
    root->UpdatePropertiesWhenChanged();
    root->UpdateEffectsWhenChanged();
    root->Update(0.0f, true);
    if (m_bLoop)
        SetAllControllersLoop(root);
}

// Walks the object, its properties, its children and its lights, and raises m_endTime to the
// latest end key time met. A model without controllers leaves it as it was, and a null child
// returns at once.
void CMeshEffect::SetControllersFrequency(NiObjectNET* object, float frequency)
{
    if (!object)
        return;
    for (NiTimeController* controller = object->GetControllers(); controller; controller = controller->GetNext())
    {
        controller->SetFrequency(frequency);
        m_endTime = std::max(m_endTime, controller->GetEndKeyTime());
    }
    NiAVObject* av = NiDynamicCast(NiAVObject, object);
    if (!av)
        return;
    // The list is only read: its kept property pass stands.
    const NiPropertyList& properties = static_cast<const NiAVObject*>(av)->GetPropertyList();
    for (NiTListIterator it = properties.GetHeadPos(); it;)
        SetControllersFrequency(properties.GetNext(it), frequency);
    NiNode* node = NiDynamicCast(NiNode, av);
    if (!node)
        return;
    for (unsigned int i = 0; i < node->GetArrayCount(); i++)
        SetControllersFrequency(node->GetAt(i), frequency);
    for (NiTListIterator it = node->GetEffectList().GetHeadPos(); it;)
        SetControllersFrequency(node->GetEffectList().GetNext(it), frequency);
}

void CMeshEffect::ShiftMaterialColorKeys(NiAVObject* object, const NiPoint3& e, const NiPoint3& d)
{
    if (!object)
        return;
    if (NiProperty* material = object->GetProperty(NiProperty::MATERIAL))
    {
        // Counts every controller on the material, also those skipped below: the first takes e,
        // the later ones d. The order must therefore be the same when Release shifts back.
        int index = 0;
        for (NiTimeController* controller = material->GetControllers(); controller;
             controller = controller->GetNext(), index++)
        {
            NiInterpController* interp = NiDynamicCast(NiInterpController, controller);
            if (!interp)
                continue;
            const NiPoint3& offset = index == 0 ? e : d;
            for (unsigned short i = 0; i < interp->GetInterpolatorCount(); i++)
                if (auto* keyed = NiDynamicCast(NiKeyBasedInterpolator, interp->GetInterpolator(i)))
                    MeshEffectShiftKeys(keyed, offset);
        }
    }
    if (NiNode* node = NiDynamicCast(NiNode, object))
        for (unsigned int i = 0; i < node->GetArrayCount(); i++)
            ShiftMaterialColorKeys(node->GetAt(i), e, d);
}

bool CMeshEffect::Update(float dt, float t)
{
    m_time += dt;
    CEffectObject::Update(dt, t);
    // An effect with an end time of 1.5 still lives at exactly 1.5 and ends beyond it. StopLoop
    // and OnMessage finish an effect by turning the loop off and setting the end to 0, so that a
    // later Update comes out here.
    if (!m_bLoop && m_endTime < m_time)
        return true;
    NiNode* root = m_spModelRoot;
    if (m_pMaster)
    {
        if (m_pDecal)
        {
            // A decal without a life fades at once rather than dividing by 0.
            const float a = m_endTime > 0.0f ? 1.0f - m_time * (1.0f / m_endTime) : 0.0f;
            if (a <= 0.0f)
                return true;
            m_pDecal->SetAlpha(a);
            return false;
        }
        if (!root)
            return true;
        if (m_pEffectKind)
        {
            // The aim follows the target's bound centre; with no target or no model it keeps its
            // last place.
            if (auto* target = static_cast<CGameObject*>(::DynamicCast(&CGameObject::ms_RTTI, m_pTarget)))
                if (NiNode* targetRoot = target->GetDynamicModelRootNode())
                    m_targetPos = targetRoot->GetWorldBound().GetCenter();
            KASSERT(m_pEffectKind->IsInitialized());
            NiNode* masterRoot = MasterRoot();
            if (!m_pEffectKind->Update(m_time, m_pMaster->GetPosition(), m_targetPos,
                                       masterRoot ? masterRoot->GetRotate() : NiMatrix3::IDENTITY))
                return true;
        }
        if (m_bAttached)
        {
            if (m_bResetPhase)
            {
                // An attached model gets the scene's time from the master's tree, so the phase is
                // moved back by the present time: at t = 50 an animation at frequency 1 starts
                // from 50 - 50 = 0. This waits for the first Update because building is not given
                // the time.
                SetAllControllersPhase(root, -t);
                m_bResetPhase = false;
            }
            return false;
        }
    }
    else
    {
        if (m_pBoundTarget)
        {
            if (NiNode* targetRoot = m_pBoundTarget->GetDynamicModelRootNode())
            {
                NiAVObject* node = targetRoot->GetObjectByName(NiFixedString(m_targetNodeName.c_str()));
                m_targetPos = node ? node->GetWorldTranslate() : targetRoot->GetWorldBound().GetCenter();
            }
        }
        else if (m_bTargetBound)
        {
            return true;
        }
        if (!root)
            return true;
        if (m_pEffectKind &&
            !m_pEffectKind->Update(m_time, m_startPos, m_targetPos, NiMatrix3(0, 0, 0, 0, 0, 0, 0, 0, 0)))
            return true;
    }
    root->UpdateEffectsWhenChanged();
    root->UpdatePropertiesWhenChanged();
    // Runs on the effect's own clock, so its animation starts near 0 whenever the effect is made.
    root->Update(m_time, true);
    return false;
}

int32_t CMeshEffect::Render(CRenderer* renderer)
{
    if (m_bAttached || !renderer)
        return 0;
    // A free-render effect hides with its master; this test leaves the others drawn although the
    // master is invisible.
    if (m_bFreeRender && m_pMaster && m_pMaster->IsInvisible())
        return 0;
    if (m_pDecal)
        m_pDecal->Render(renderer);
    else if (m_spModelRoot)
        renderer->CollectBillboardEffects(m_spModelRoot);
    return 0;
}

const NiPoint3& CMeshEffect::GetPosition()
{
    return m_spModelRoot ? m_spModelRoot->GetTranslate() : m_position;
}

void CMeshEffect::SetPosition(const NiPoint3& position)
{
    if (m_spModelRoot)
        m_spModelRoot->SetTranslate(position);
    else
        m_position = position;
}

intptr_t CMeshEffect::OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2)
{
    if (id == ENTM_EFFECT_MASTER_GONE)
    {
        KASSERT(sender);
        // The pointer is cleared so that Release sends nothing to an object that is going.
        if (sender && sender == m_pMaster)
            m_pMaster = nullptr;
        else if (sender && sender == m_pBoundTarget)
            m_pBoundTarget = nullptr;
        else
            KASSERT_TEXT(false, "");
        m_bLoop = false;
        m_endTime = 0.0f;
    }
    return CEffectObject::OnMessage(sender, id, a1, a2);
}

// Ends an effect only when its key matches. One that does not loop is left to run out unless force
// is set.
void CMeshEffect::StopLoop(int32_t key, bool force)
{
    if (m_key != key)
        return;
    if (force || m_bLoop)
    {
        m_bLoop = false;
        m_endTime = 0.0f;
    }
}

void CMeshEffect::Release(bool giveModelBack)
{
    if (m_pMaster)
    {
        CGameObject* master = m_pMaster;
        // Cleared before the messages go out, so that a call back into this effect, or a second
        // Release, does not repeat them.
        m_pMaster = nullptr;
        master->OnMessage(this, ENTM_EFFECT_DETACHED, 0, 0);
        master->OnMessage(this, ENTM_STOP_SOUND, m_soundId, 0);
        if (m_spSharedLight)
        {
            if (NiNode* masterRoot = master->GetDynamicModelRootNode())
            {
                // Otherwise the light would stay in the list of a master that outlives the effect.
                m_spSharedLight->DetachAffectedNode(masterRoot);
                masterRoot->UpdateEffects();
            }
        }
    }
    m_spSharedLight = nullptr;
    if (m_pBoundTarget)
    {
        CGameObject* target = m_pBoundTarget;
        m_pBoundTarget = nullptr;
        target->OnMessage(this, ENTM_EFFECT_DETACHED, 0, 0);
    }
    if (m_spModelRoot)
    {
        // Undoes the shift from BuildMotion, which relies on the controllers still being in the
        // same order; zeroing the offsets afterwards keeps it from being undone twice.
        if (!MeshEffectIsZero(m_colorOffsetE) || !MeshEffectIsZero(m_colorOffsetD))
            ShiftMaterialColorKeys(m_spModelRoot, -m_colorOffsetE, -m_colorOffsetD);
        m_colorOffsetE = NiPoint3(0.0f, 0.0f, 0.0f);
        m_colorOffsetD = NiPoint3(0.0f, 0.0f, 0.0f);
        if (m_bAttached && m_spModelRoot->GetParent())
            m_spModelRoot->GetParent()->DetachChild(m_spModelRoot);
    }
    // The local pointer keeps the model alive for the steps below after the member is cleared.
    NiNodePtr model = m_spModelRoot;
    m_spModelRoot = nullptr;
    m_spSourceNode = nullptr;
    if (m_pEffectKind)
        m_pEffectKind->Release();
    if (m_pDecal)
        m_pDecal->OnRemove();
    // A trail or particle root has no prototype, so it does not go back to the model store.
    NiNodePtr prototype = m_spModelPrototype;
    m_spModelPrototype = nullptr;
    // A model taken back waits with the default lights (the next effect handed it is lit by them
    // as it was, its effect pass made already); any other leaves them now: they keep plain
    // pointers to their nodes.
    if (giveModelBack && prototype && model)
        ReturnEffectModel(prototype, model);
    DetachDefaultLights(model);
}

void CMeshEffect::OnRemove()
{
    Release(true);
    CEffectObject::OnRemove();
}
