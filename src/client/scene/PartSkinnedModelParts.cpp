// The skin parts of the assembled character model: per part a set operation that decides from
// a look whether the part must be loaded, and an apply operation that takes the part's meshes
// out of the loaded files and hangs them on the skeleton, with hide types, colour letters, the
// helmet/band switch and the weapon's hand/body switch.
#include "client/scene/PartSkinnedModel.h"
#include "client/game/GameInfo.h"
#include "client/net/ServerInputReport.h"

#include "client/render/LightUtil.h"
#include "client/render/SceneQuery.h"
#include "client/render/TexturePalette.h"

#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/render/SceneUtil.h"
#include "client/render/SceneRenderServices.h"
#include "client/util/Assert.h"
#include "client/world/GameWorld.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiMaterialProperty.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// A part whose table entry names this file has nothing to show. The set operations that accept it
// take the old meshes off at once instead of asking for a load.
constexpr const char* PARTS_DUMMY_NIF = "dummy.nif";

// The first entry of the part in the 26 attached meshes, or -1.
int32_t PartsFirstEntry(int32_t skinPart)
{
    // Entries come in pairs, the full mesh first and its LOD mesh right after it, so the starts
    // step by two. The part starting at 20 has two meshes with a LOD each and fills 20 to 23,
    // which is why another part starts at 24; 24 and 25 are the last of the 26. Parts with -1 have
    // no entry here, and their meshes are held in members of their own.
    static const int32_t entries[CPartSkinnedModel::PART_SIZE] = {0,  -1, -1, -1, 2,  4,  6,  8, 10,
                                                                  12, 14, 16, 18, 24, 20, -1, -1};
    return skinPart >= 0 && skinPart < CPartSkinnedModel::PART_SIZE ? entries[skinPart] : -1;
}

// The shape's model type of the skin part: belt and shoulder swap places.
int32_t PartsModelType(int32_t skinPart)
{
    if (skinPart == CPartSkinnedModel::PART_BELT)
        return SPcShape::MODEL_BELT;
    if (skinPart == CPartSkinnedModel::PART_SHOULDER)
        return SPcShape::MODEL_SHOULDER;
    // Any other part number is used as the model type unchanged, so the two enumerations must keep
    // equal numbers for these parts. A value inserted in only one of them would send the look-ups
    // to the wrong tables.
    return skinPart;
}

// Returns a reference so that SetEquipment can write a new id into the look for whichever part it
// is handling. The field chosen here must be the one GetPartModelId reads for the same part,
// because BeginSet compares ids through that function to see whether anything changed.
int32_t& PartsModelIdSlot(SPcShape& shape, int32_t skinPart)
{
    switch (skinPart)
    {
    case CPartSkinnedModel::PART_HEAD: return shape.headType;
    case CPartSkinnedModel::PART_HAIR: return shape.hairType;
    case CPartSkinnedModel::PART_EYE: return shape.eyeType;
    case CPartSkinnedModel::PART_EAR: return shape.earType;
    case CPartSkinnedModel::PART_HELMET: return shape.helmetEquip;
    case CPartSkinnedModel::PART_BAND: return shape.bandEquip;
    case CPartSkinnedModel::PART_EYE_EQUIP: return shape.eyeEquip;
    case CPartSkinnedModel::PART_MOUTH_EQUIP: return shape.mouthEquip;
    case CPartSkinnedModel::PART_EAR_EQUIP: return shape.earEquip;
    case CPartSkinnedModel::PART_UPPER: return shape.upperEquip;
    case CPartSkinnedModel::PART_UNDER: return shape.underEquip;
    case CPartSkinnedModel::PART_FOOT: return shape.footEquip;
    case CPartSkinnedModel::PART_HAND: return shape.handEquip;
    case CPartSkinnedModel::PART_BELT: return shape.beltEquip;
    case CPartSkinnedModel::PART_SHOULDER: return shape.shoulderEquip;
    case CPartSkinnedModel::PART_WEAPON: return shape.weaponEquip;
    // A number not listed above also lands here, so callers must pass a valid part or the guard's
    // id gets overwritten.
    default: return shape.weaponGuardEquip;
    }
}

bool PartsIsDummy(const char* nifName)
{
    return nifName && std::strcmp(nifName, PARTS_DUMMY_NIF) == 0;
}

// The material number a geometry's material property is named by; false without a number.
bool PartsMaterialNumber(NiAVObject* geometry, int32_t& number)
{
    auto* material = static_cast<NiMaterialProperty*>(geometry->GetProperty(NiProperty::MATERIAL));
    const char* name = material ? static_cast<const char*>(material->GetName()) : nullptr;
    if (!name || !*name)
        return false;
    char* end = nullptr;
    const long value = std::strtol(name, &end, 10);
    // The whole name has to be a number: "12" gives 12, while "12a" and "cloth" are refused. Such
    // a geometry then matches no hide list and stays visible.
    if (end == name || *end != '\0')
        return false;
    number = static_cast<int32_t>(value);
    return true;
}

// This only switches culling on. A geometry culled by an earlier list stays culled unless the
// caller clears the flags first, as ApplyHideType does.
void PartsSetCulledByMaterials(NiAVObject* geometry, const std::vector<int32_t>& materials)
{
    int32_t number = 0;
    if (!PartsMaterialNumber(geometry, number))
        return;
    for (int32_t material : materials)
        if (material == number)
            geometry->SetAppCulled(true);
}

// The object itself when it is a geometry, else its direct children that are.
template <typename F>
void PartsForOneLevel(NiAVObject* root, F&& f)
{
    if (NiIsKindOf(NiGeometry, root))
    {
        f(root);
        return;
    }
    // The child array of a node can have empty slots, hence the null test. Grandchildren are not
    // visited, so geometry nested deeper is left untouched.
    if (NiNode* node = NiDynamicCast(NiNode, root))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            if (NiAVObject* child = node->GetAt(i); child && NiIsKindOf(NiGeometry, child))
                f(child);
}

void PartsScaleByZoom(NiAVObject* copy, float zoom)
{
    // The zoom multiplies the scale the copy already has and does not replace it: scale 1.5 with
    // zoom 2 gives 3. The absolute value keeps a negative factor from turning the scale negative.
    if (copy)
        copy->SetScale(std::fabs(copy->GetScale() * zoom));
}
} // namespace

// ---- shared steps

bool CPartSkinnedModel::LookUpPart(const SPcShape& shape, int32_t skinPart, SPartFiles& files)
{
    // The look comes from the server: a part the tables do not hold is left as it is, reported
    // in the debug output rather than in a box.
    if (!SPcShape::HasModelInfo(GetPartModelId(shape, skinPart), shape.GetTribeGenderType(), PartsModelType(skinPart)))
    {
        SERVER_INPUT_REPORT("CPartSkinnedModel: part %d of the look has id %d, which tribe and gender %d do not have; "
                            "the part is left as it is",
                            skinPart, GetPartModelId(shape, skinPart), shape.GetTribeGenderType());
        return false;
    }
    return SPcShape::GetModelInfo(GetPartModelId(shape, skinPart), shape.GetTribeGenderType(), PartsModelType(skinPart),
                                  files.nifName, files.tciName, files.hideType, files.lodId);
}

// Gives the place where a part's hide type is stored. Parts without one share m_unusedHideType, so
// there is always something to return a reference to, but a value written there belongs to no
// part.
int32_t& CPartSkinnedModel::PartHideType(int32_t skinPart)
{
    switch (skinPart)
    {
    case PART_HELMET: return m_helmetHideType;
    case PART_BAND: return m_bandHideType;
    case PART_UPPER: return m_upperHideType;
    case PART_UNDER: return m_underHideType;
    case PART_HAND: return m_handHideType;
    case PART_FOOT: return m_footHideType;
    default: return m_unusedHideType;
    }
}

int32_t CPartSkinnedModel::GetHideType(int32_t skinPart) const
{
    // The cast lets the const getter share the switch above. The value is only read through the
    // reference, so the object is not changed.
    return const_cast<CPartSkinnedModel*>(this)->PartHideType(skinPart);
}

// The names are asked from m_shape, the look the model has now, and not from a look that is being
// set. The index matters only for eyes, ears and shoulders, which have two meshes. An unknown part
// or a missing name gives an empty string, which DetachMesh skips.
const char* CPartSkinnedModel::PartMeshName(int32_t skinPart, int32_t index) const
{
    const char* name = nullptr;
    switch (skinPart)
    {
    case PART_HEAD: name = m_shape.GetHeadMeshName(); break;
    case PART_HAIR: name = m_shape.GetHairMeshName(); break;
    case PART_EYE: name = m_shape.GetEyeMeshName(index); break;
    case PART_EAR: name = m_shape.GetEarMeshName(index); break;
    case PART_HELMET: name = m_shape.GetHelmetMeshName(); break;
    case PART_BAND: name = m_shape.GetBandMeshName(); break;
    case PART_EYE_EQUIP: name = m_shape.GetEyeEquipMeshName(); break;
    case PART_MOUTH_EQUIP: name = m_shape.GetMouthMeshName(); break;
    case PART_EAR_EQUIP: name = m_shape.GetEarEquipMeshName(); break;
    case PART_UPPER: name = m_shape.GetUpperMeshName(); break;
    case PART_UNDER: name = m_shape.GetUnderMeshName(); break;
    case PART_FOOT: name = m_shape.GetFootMeshName(); break;
    case PART_HAND: name = m_shape.GetHandMeshName(); break;
    case PART_BELT: name = m_shape.GetBeltMeshName(); break;
    case PART_SHOULDER: name = m_shape.GetShoulderMeshName(index); break;
    case PART_WEAPON: name = m_shape.GetWeaponMeshName(); break;
    case PART_WEAPON_GUARD: name = m_shape.GetWeaponGuardMeshName(); break;
    default: break;
    }
    return name ? name : "";
}

// The index is the file's position in the list that was given to RequestPart, and the apply
// operations count on that order. A position past the end gives null; the part number itself is
// not checked.
NiAVObject* CPartSkinnedModel::LoadedModel(int32_t skinPart, size_t index) const
{
    const auto& models = m_threadLoadedPartsModels[skinPart].loadedModels;
    return index < models.size() ? static_cast<NiAVObject*>(models[index]) : nullptr;
}

// A mesh, its LOD and the further copies of a weapon all hang under the same name, so the caller
// says how many are attached and the search by name is repeated that often.
void CPartSkinnedModel::DetachMesh(const char* meshName, int32_t times)
{
    if (!m_spNifRoot || !meshName || !*meshName)
        return;
    for (int32_t i = 0; i < times; ++i)
        DetachObjectByName(meshName, m_spNifRoot);
}

// Decides whether a set operation goes on. While the part is still loading, the request is queued
// with its look and false is returned; otherwise it goes on when forced or when the model id
// differs from the current one. Without the queue a second request would overwrite the load id of
// the first while that one is under way.
bool CPartSkinnedModel::BeginSet(const SPcShape& shape, int32_t skinPart, bool force)
{
    if (m_bPartLoadPending[skinPart])
    {
        m_pendingPartRequests.push_front({skinPart, shape});
        return false;
    }
    // m_shape already has the id of a part that was requested but not yet applied, so this
    // compares with the last look asked for, not with what is on screen.
    return force || GetPartModelId(shape, skinPart) != GetPartModelId(m_shape, skinPart);
}

void CPartSkinnedModel::RequestPart(int32_t skinPart, const std::vector<std::string>& nifNames, const char* tciName)
{
    // Nothing is marked as pending when no load can start. Otherwise later requests for the part
    // would queue behind a load that never finishes.
    if (!CGameWorld::Exists() || nifNames.empty())
        return;
    auto* target = new CPartNifLoadNotifyTarget;
    target->Set(this, skinPart);
    for (const std::string& name : nifNames)
        target->AddRequest(name.c_str(), tciName, false);
    // The load id and the pending flags are written before the target is handed over, so they are
    // already in place however soon the load reports back.
    m_partLoadIds[skinPart] = target->GetLoadId();
    m_bPartLoadPending[skinPart] = true;
    m_bAnyPartPending = true;
    CGameWorld::Get()->RequestThreadLoad(target);
}

// Takes a part off without loading anything in its place: detaches its meshes by name, clears its
// entries and drops the pointers and hide types kept outside the entries.
void CPartSkinnedModel::RemovePartMeshes(int32_t skinPart)
{
    const int32_t meshes = skinPart == PART_EAR || skinPart == PART_SHOULDER ? 2 : 1;
    // Two rounds per name, one for the mesh and one for the LOD that shares its name.
    for (int32_t i = 0; i < meshes; ++i)
        DetachMesh(PartMeshName(skinPart, i), 2);
    const int32_t entry = PartsFirstEntry(skinPart);
    if (entry >= 0)
        for (int32_t i = 0; i < (skinPart == PART_SHOULDER ? 4 : 2); ++i)
            m_spPartModels[entry + i] = nullptr;
    switch (skinPart)
    {
    case PART_EAR: m_spEar[0] = m_spEar[1] = nullptr; break;
    case PART_HELMET:
        m_spHelmet = nullptr;
        // With -1 the helmet no longer hides any of the hair. The band's case does the same for
        // its own hide type.
        m_helmetHideType = -1;
        break;
    case PART_BAND:
        m_spBand = nullptr;
        m_bandHideType = -1;
        break;
    default: break;
    }
    UpdateShadowCaster();
}

// The common second half of most set operations, run once BeginSet has agreed. It looks the files
// up, then either removes the part or requests its load, and records the new id in m_shape. The
// meshes themselves change later, when the apply operation for the part runs.
void CPartSkinnedModel::SetEquipment(const SPcShape& shape, bool force, int32_t skinPart, int32_t* hideTarget,
                                     bool acceptsDummy)
{
    SPartFiles files;
    if (!LookUpPart(shape, skinPart, files))
    {
        // The id is recorded even though the tables do not have it. The next unforced set with the
        // same look then sees no change and does not report it again.
        PartsModelIdSlot(m_shape, skinPart) = GetPartModelId(shape, skinPart);
        return;
    }
    // This has to come before the removal below: for a helmet or band with the dummy file,
    // RemovePartMeshes sets the hide type to -1, and that value must be the one that remains.
    if (hideTarget)
        *hideTarget = files.hideType;
    if (acceptsDummy && PartsIsDummy(files.nifName))
        RemovePartMeshes(skinPart);
    else
    {
        std::vector<std::string> names{files.nifName};
        // Hair, eyes and ears are applied without a LOD, so none is requested for them. For the
        // other parts the LOD becomes the second file, which is where the apply operations look
        // for it, at index 1.
        const bool withLod = skinPart != PART_HAIR && skinPart != PART_EYE && skinPart != PART_EAR;
        if (withLod && files.lodId != -1)
            names.emplace_back(SPcShape::GetLodModelName(files.lodId));
        RequestPart(skinPart, names, files.tciName);
    }
    // Recorded at the time of the request, because the apply operation later finds the files and
    // hide type again through m_shape.
    PartsModelIdSlot(m_shape, skinPart) = GetPartModelId(shape, skinPart);
    (void)force;
}

// ---- set operations

void CPartSkinnedModel::SetHead(const SPcShape& shape, bool force)
{
    if (!BeginSet(shape, PART_HEAD, force))
        return;
    SPartFiles files;
    if (LookUpPart(shape, PART_HEAD, files))
    {
        std::vector<std::string> names{files.nifName};
        // The morph files go between the base head and the LOD, up to the first empty name. With
        // three morphs and a LOD the order is base 0, morphs 1 to 3, LOD 4, and ApplyHead counts
        // the files in the same way, so both places have to change together.
        if (const std::string* morphs = shape.GetMorphNames())
            for (int32_t i = 0; i < SPcShape::MORPH_TYPE_SIZE && !morphs[i].empty(); ++i)
                names.push_back(morphs[i]);
        if (files.lodId != -1)
            names.emplace_back(SPcShape::GetLodModelName(files.lodId));
        RequestPart(PART_HEAD, names, files.tciName);
    }
    m_shape.headType = shape.headType;
}

// Generates the plain set operations. The hide argument is where the part's hide type is stored,
// null for a part that keeps none. The dummy argument says whether the dummy file empties the
// slot; with false, the file named by the table is loaded whatever it is.
#define PARTS_SET(Name, part, hide, dummy)                                                                             \
    void CPartSkinnedModel::Name(const SPcShape& shape, bool force)                                                    \
    {                                                                                                                  \
        if (BeginSet(shape, part, force))                                                                              \
            SetEquipment(shape, force, part, hide, dummy);                                                             \
    }
PARTS_SET(SetEyes, PART_EYE, nullptr, false)
PARTS_SET(SetEars, PART_EAR, nullptr, true)
PARTS_SET(SetEyeEquip, PART_EYE_EQUIP, nullptr, true)
PARTS_SET(SetMouthEquip, PART_MOUTH_EQUIP, nullptr, true)
PARTS_SET(SetEarEquip, PART_EAR_EQUIP, nullptr, true)
PARTS_SET(SetUpper, PART_UPPER, &m_upperHideType, false)
PARTS_SET(SetUnder, PART_UNDER, &m_underHideType, false)
PARTS_SET(SetFoot, PART_FOOT, &m_footHideType, false)
PARTS_SET(SetHand, PART_HAND, &m_handHideType, false)
PARTS_SET(SetBelt, PART_BELT, nullptr, true)
PARTS_SET(SetShoulder, PART_SHOULDER, nullptr, true)
#undef PARTS_SET

// Hair, helmet and band settle the headgear whenever they did not defer.
#define PARTS_SET_HEADGEAR(Name, part, hide, dummy)                                                                    \
    void CPartSkinnedModel::Name(const SPcShape& shape, bool force)                                                    \
    {                                                                                                                  \
        if (m_bPartLoadPending[part])                                                                                  \
        {                                                                                                              \
            m_pendingPartRequests.push_front({part, shape});                                                           \
            return;                                                                                                    \
        }                                                                                                              \
        if (BeginSet(shape, part, force))                                                                              \
            SetEquipment(shape, force, part, hide, dummy);                                                             \
        RefreshHeadgear();                                                                                             \
    }
PARTS_SET_HEADGEAR(SetHair, PART_HAIR, nullptr, false)
PARTS_SET_HEADGEAR(SetHelmet, PART_HELMET, &m_helmetHideType, true)
PARTS_SET_HEADGEAR(SetBand, PART_BAND, &m_bandHideType, true)
#undef PARTS_SET_HEADGEAR

void CPartSkinnedModel::SetWeapon(const SPcShape& shape, bool force, bool dual)
{
    // A deferred or unchanged weapon ends here, before any look-up or report.
    if (!BeginSet(shape, PART_WEAPON, force))
        return;
    const char *nif = nullptr, *tci = nullptr, *left = nullptr, *right = nullptr, *bodyL = nullptr, *bodyR = nullptr;
    float zoom = 1.0f;
    if (!SPcShape::HasWeaponInfo(shape.weaponEquip, shape.GetTribeGenderType()))
        SERVER_INPUT_REPORT("CPartSkinnedModel: the look's weapon %d is not a weapon of tribe and gender %d; none is "
                            "shown",
                            shape.weaponEquip, shape.GetTribeGenderType());
    // The order of the tests matters: the table is read only for an id it has, and the file name
    // is compared only after it was filled in. For a real weapon the same file is requested
    // several times, because each place on the body needs a copy of its own: two for hand and
    // body, four for a dual weapon. ApplyWeapon later recognises a dual weapon by that count of
    // four.
    if (!SPcShape::HasWeaponInfo(shape.weaponEquip, shape.GetTribeGenderType()) ||
        !SPcShape::GetWeaponInfo(shape.weaponEquip, shape.GetTribeGenderType(), nif, tci, left, right, bodyL, bodyR,
                                 zoom) ||
        PartsIsDummy(nif))
        RemoveWeapon();
    else
        RequestPart(PART_WEAPON, std::vector<std::string>(dual ? 4 : 2, nif), tci);
    m_shape.weaponEquip = shape.weaponEquip;
}

void CPartSkinnedModel::SetWeaponGuard(const SPcShape& shape, bool force)
{
    if (!BeginSet(shape, PART_WEAPON_GUARD, force))
        return;
    const char *nif = nullptr, *tci = nullptr, *hand = nullptr, *body = nullptr;
    float zoom = 1.0f;
    if (!SPcShape::HasWeaponGuardInfo(shape.weaponGuardEquip, shape.GetTribeGenderType()))
        SERVER_INPUT_REPORT("CPartSkinnedModel: the look's weapon guard %d is not one of tribe and gender %d; none is "
                            "shown",
                            shape.weaponGuardEquip, shape.GetTribeGenderType());
    // Works as for the weapon, but always with two copies of the file, the first for the hand and
    // the second for the body.
    if (!SPcShape::HasWeaponGuardInfo(shape.weaponGuardEquip, shape.GetTribeGenderType()) ||
        !SPcShape::GetWeaponGuardInfo(shape.weaponGuardEquip, shape.GetTribeGenderType(), nif, tci, hand, body, zoom) ||
        PartsIsDummy(nif))
        RemoveWeaponGuard();
    else
        RequestPart(PART_WEAPON_GUARD, std::vector<std::string>(2, nif), tci);
    m_shape.weaponGuardEquip = shape.weaponGuardEquip;
}

// ---- apply operations

NiAVObject* CPartSkinnedModel::AttachSkinnedPart(NiAVObject* loadedModel, NiNode* skeletonRoot, const char* meshName)
{
    // Moves a skinned mesh out of a loaded file and into the skeleton. If the mesh, its geometries
    // or the skeleton is missing, it returns null before anything has been rebound or detached.
    std::vector<NiGeometry*> geometries;
    NiAVObject* mesh = FindGeometriesByName(meshName, loadedModel, geometries);
    if (!mesh || !skeletonRoot || geometries.empty())
        return nullptr;
    // Detaching the mesh from its old parent may drop the last reference to it. This pointer keeps
    // it alive until the new parent holds it.
    NiAVObjectPtr keep = mesh;
    for (NiGeometry* geometry : geometries)
        RebindSkinToSkeleton(geometry, skeletonRoot);
    NiNode* parent = nullptr;
    // The mesh goes under the skeleton node that has the same name as its parent in the loaded
    // file. When no such node is found, the attach below falls back to the skeleton root.
    if (mesh->GetParent())
        parent = NiDynamicCast(NiNode, skeletonRoot->GetObjectByName(mesh->GetParent()->GetName()));
    KASSERT_TEXT(parent, "false");
    if (mesh->GetParent())
        mesh->GetParent()->DetachChild(mesh);
    (parent ? parent : skeletonRoot)->AttachChild(mesh);
    // The raw pointer stays valid after the local reference is gone, because the mesh now belongs
    // to its new parent.
    return mesh;
}

// The apply step shared by most parts. An entry of -1 means the part has neither entries nor a
// LOD, skinned chooses between rebinding to the skeleton and a plain move, and a negative colour
// kind leaves the textures without a colour letter. Returns the full mesh, or null when it could
// not be placed.
NiAVObject* CPartSkinnedModel::ApplyEquipment(int32_t skinPart, int32_t entry, bool skinned, int32_t colourKind)
{
    const char* meshName = PartMeshName(skinPart, 0);
    // The second entry tells whether a LOD was attached, and so how many objects bear the name. It
    // has to be read before the next step clears it.
    DetachMesh(meshName, entry >= 0 && m_spPartModels[entry + 1] ? 2 : 1);
    if (entry >= 0)
        m_spPartModels[entry] = m_spPartModels[entry + 1] = nullptr;
    SPartFiles files;
    if (!LookUpPart(m_shape, skinPart, files))
        return nullptr;
    KASSERT(m_threadLoadedPartsModels[skinPart].loadedModels.size());
    NiAVObject* mesh = skinned ? AttachSkinnedPart(LoadedModel(skinPart, 0), m_spNifRoot, meshName)
                               : MoveObject(LoadedModel(skinPart, 0), m_spNifRoot, meshName);
    if (entry >= 0)
        m_spPartModels[entry] = mesh;
    if (mesh)
    {
        TagPartGeometry(mesh);
        // The texture change comes before the colour letter, so that the letter works on the
        // textures already put in place.
        if (files.tciName && *files.tciName)
            ApplyTextureChangeInfo(mesh, files.tciName, "");
        if (colourKind >= 0)
            ApplyColourLetter(mesh, colourKind, false);
        if (!skinned)
            SetAllControllersLoop(mesh);
    }
    // The LOD file holds its mesh under the same name as the full file. It is tagged like the full
    // mesh but gets no texture change and no colour letter.
    if (files.lodId != -1 && entry >= 0)
    {
        KASSERT(m_threadLoadedPartsModels[skinPart].loadedModels.size() > 1);
        NiAVObject* lod = skinned ? AttachSkinnedPart(LoadedModel(skinPart, 1), m_spNifRoot, meshName)
                                  : MoveObject(LoadedModel(skinPart, 1), m_spNifRoot, meshName);
        m_spPartModels[entry + 1] = lod;
        if (lod)
            TagPartGeometry(lod);
    }
    // Properties and effects of the nodes above do not reach newly attached geometry by
    // themselves; they have to be passed down from the root after the tree has changed.
    UpdateRootPropertiesAndEffects();
    return mesh;
}

void CPartSkinnedModel::ApplyHead()
{
    const char* meshName = PartMeshName(PART_HEAD, 0);
    // As in ApplyEquipment, the LOD entry decides the number of detaches and must be read before
    // it is cleared.
    DetachMesh(meshName, m_spPartModels[1] ? 2 : 1);
    m_spPartModels[0] = m_spPartModels[1] = nullptr;
    SPartFiles files;
    if (!LookUpPart(m_shape, PART_HEAD, files))
        return;
    const int32_t headPart = PART_HEAD;
    KASSERT(m_threadLoadedPartsModels[headPart].loadedModels.size());
    NiAVObject* pMesh = MoveObject(LoadedModel(PART_HEAD, 0), m_spNifRoot, meshName);
    KASSERT(pMesh);
    m_spHead = pMesh;
    m_spPartModels[0] = pMesh;
    if (pMesh)
    {
        TagPartGeometry(pMesh);
        if (files.tciName && *files.tciName)
            ApplyTextureChangeInfo(pMesh, files.tciName, "");
        ApplyColourLetter(pMesh, 1, false);
        // For tribe and gender 4 the head takes the hair colour, for the others the eyebrow
        // colour. ApplyColours makes the same distinction, and the two must agree or a later
        // colour change would treat the head differently.
        ApplyColourLetter(pMesh, m_shape.GetTribeGenderType() == 4 ? 2 : 4, false);
    }
    // The head itself is source 0 and the morph targets follow in file order. The smart pointers
    // keep the targets alive while the list is handed to the morpher, since they are not attached
    // to the skeleton.
    std::vector<NiAVObjectPtr> sources{pMesh};
    int32_t examined = 0;
    if (const std::string* morphs = m_shape.GetMorphNames())
        for (int32_t i = 0; i < SPcShape::MORPH_TYPE_SIZE && !morphs[i].empty(); ++i)
        {
            ++examined;
            const int32_t skinPart = PART_HEAD;
            // clang-format off
            KASSERT(int(m_threadLoadedPartsModels[skinPart].loadedModels.size()) > 1+i);
            // clang-format on
            std::vector<NiGeometry*> geometries;
            NiAVObject* target = FindGeometriesByName(meshName, LoadedModel(PART_HEAD, 1 + i), geometries);
            // The first morph file without the head's mesh ends the list, so the sources have no
            // gaps.
            if (!target)
                break;
            sources.emplace_back(target);
        }
    if (pMesh)
    {
        // The sources go in first, so that the idle face is set on the new head and not on the one
        // just replaced.
        m_morpher.SetSources(static_cast<int32_t>(sources.size()), sources);
        SetFaceIdle(false);
    }
    if (files.lodId != -1)
    {
        // The LOD was requested after the base head and the morphs: with three morphs found it is
        // at 1 + 3 = 4.
        const int32_t lodModelIndex = 1 + examined;
        const int32_t skinPart = PART_HEAD;
        KASSERT(int(m_threadLoadedPartsModels[skinPart].loadedModels.size()) > lodModelIndex);
        if (NiAVObject* lod = MoveObject(LoadedModel(PART_HEAD, lodModelIndex), m_spNifRoot, meshName))
        {
            m_spPartModels[1] = lod;
            TagPartGeometry(lod);
        }
    }
    UpdateRootPropertiesAndEffects();
}

void CPartSkinnedModel::ApplyHair()
{
    // Hair is skinned, has no entry and takes colour kind 2. The new mesh comes with nothing
    // hidden, so the headgear is refreshed afterwards to cull what the helmet or band covers.
    m_spHair = ApplyEquipment(PART_HAIR, -1, true, 2);
    RefreshHeadgear();
}

void CPartSkinnedModel::ApplyEyes()
{
    for (int32_t i = 0; i < 2; ++i)
        DetachMesh(PartMeshName(PART_EYE, i), 1);
    m_spEye[0] = m_spEye[1] = nullptr;
    SPartFiles files;
    if (!LookUpPart(m_shape, PART_EYE, files))
        return;
    const int32_t skinPart = PART_EYE;
    KASSERT(m_threadLoadedPartsModels[skinPart].loadedModels.size());
    // Both eyes come out of the same loaded file and differ only in mesh name. One that is not
    // found leaves its pointer null and does not stop the other.
    for (int32_t i = 0; i < 2; ++i)
        if ((m_spEye[i] = AttachSkinnedPart(LoadedModel(PART_EYE, 0), m_spNifRoot, PartMeshName(PART_EYE, i))))
        {
            TagPartGeometry(m_spEye[i]);
            if (files.tciName && *files.tciName)
                ApplyTextureChangeInfo(m_spEye[i], files.tciName, "");
            ApplyColourLetter(m_spEye[i], 5, false);
        }
    UpdateRootPropertiesAndEffects();
}

void CPartSkinnedModel::ApplyEars()
{
    for (int32_t i = 0; i < 2; ++i)
        DetachMesh(PartMeshName(PART_EAR, i), 1);
    m_spEar[0] = m_spEar[1] = nullptr;
    SPartFiles files;
    if (!LookUpPart(m_shape, PART_EAR, files))
        return;
    const int32_t skinPart = PART_EAR;
    KASSERT(m_threadLoadedPartsModels[skinPart].loadedModels.size());
    for (int32_t i = 0; i < 2; ++i)
        if ((m_spEar[i] = AttachSkinnedPart(LoadedModel(PART_EAR, 0), m_spNifRoot, PartMeshName(PART_EAR, i))))
        {
            TagPartGeometry(m_spEar[i]);
            if (files.tciName && *files.tciName)
                ApplyTextureChangeInfo(m_spEar[i], files.tciName, "");
            // Only for tribe 2 do the ears follow the hair colour here. Kinds 2 and 3 use the same
            // colour index on two texture names, "hair" and "ear", so both are applied.
            if (m_shape.tribe == 2)
            {
                ApplyColourLetter(m_spEar[i], 2, false);
                ApplyColourLetter(m_spEar[i], 3, false);
            }
        }
    UpdateRootPropertiesAndEffects();
}

void CPartSkinnedModel::ApplyHelmet()
{
    m_spHelmet = ApplyEquipment(PART_HELMET, PartsFirstEntry(PART_HELMET), false, -1);
    KASSERT(m_spHelmet);
    // A new helmet has to follow the show switch at once, and band and hair depend on whether it
    // is visible.
    RefreshHeadgear();
}

void CPartSkinnedModel::ApplyBand()
{
    NiAVObject* pMesh = ApplyEquipment(PART_BAND, PartsFirstEntry(PART_BAND), false, -1);
    KASSERT(pMesh);
    m_spBand = pMesh;
    RefreshHeadgear();
}

void CPartSkinnedModel::ApplyEyeEquip()
{
    ApplyEquipment(PART_EYE_EQUIP, PartsFirstEntry(PART_EYE_EQUIP), false, -1);
}
void CPartSkinnedModel::ApplyMouthEquip()
{
    ApplyEquipment(PART_MOUTH_EQUIP, PartsFirstEntry(PART_MOUTH_EQUIP), false, -1);
}
void CPartSkinnedModel::ApplyEarEquip()
{
    ApplyEquipment(PART_EAR_EQUIP, PartsFirstEntry(PART_EAR_EQUIP), false, -1);
}
void CPartSkinnedModel::ApplyBelt()
{
    ApplyEquipment(PART_BELT, PartsFirstEntry(PART_BELT), false, -1);
}

void CPartSkinnedModel::ApplyShoulder()
{
    const int32_t entry = PartsFirstEntry(PART_SHOULDER);
    // Each side has its own LOD entry. With the start at 20 these are 21 and 23, tested here
    // before all four entries are cleared.
    for (int32_t i = 0; i < 2; ++i)
        DetachMesh(PartMeshName(PART_SHOULDER, i), m_spPartModels[entry + 2 * i + 1] ? 2 : 1);
    for (int32_t i = 0; i < 4; ++i)
        m_spPartModels[entry + i] = nullptr;
    SPartFiles files;
    if (!LookUpPart(m_shape, PART_SHOULDER, files))
        return;
    const int32_t skinPart = PART_SHOULDER;
    KASSERT(m_threadLoadedPartsModels[skinPart].loadedModels.size());
    for (int32_t i = 0; i < 2; ++i)
    {
        const char* meshName = PartMeshName(PART_SHOULDER, i);
        // Left and right are taken by name out of the same file, and their LODs likewise out of
        // the second file.
        NiAVObject* mesh = MoveObject(LoadedModel(PART_SHOULDER, 0), m_spNifRoot, meshName);
        m_spPartModels[entry + 2 * i] = mesh;
        if (mesh)
        {
            TagPartGeometry(mesh);
            if (files.tciName && *files.tciName)
                ApplyTextureChangeInfo(mesh, files.tciName, "");
            SetAllControllersLoop(mesh);
        }
        if (files.lodId != -1)
            if (NiAVObject* lod = MoveObject(LoadedModel(PART_SHOULDER, 1), m_spNifRoot, meshName))
            {
                m_spPartModels[entry + 2 * i + 1] = lod;
                TagPartGeometry(lod);
            }
    }
    UpdateRootPropertiesAndEffects();
}

// Applies one garment of a pair, upper with hand or under with foot. A garment's hide type lists
// what it covers on its partner, so the types are applied crosswise: the new mesh is culled by the
// partner's type and the partner by the new garment's own.
void CPartSkinnedModel::ApplyGarment(int32_t skinPart, int32_t entry, NiAVObjectPtr& member, int32_t partnerPart,
                                     NiAVObjectPtr& partner, int32_t& ownHide, int32_t& partnerHide)
{
    member = ApplyEquipment(skinPart, entry, true, 0);
    SPartFiles files;
    if (LookUpPart(m_shape, partnerPart, files))
    {
        // The partner's type is read again from the tables for the current look, so the new mesh
        // is culled correctly whichever of the two is applied first.
        partnerHide = files.hideType;
        ApplyHideType(member, partnerHide);
    }
    // The partner may not be attached yet. ApplyHideType then does nothing, and the partner gets
    // its culling when its own apply operation runs.
    ApplyHideType(partner, ownHide);
}

void CPartSkinnedModel::ApplyUpper()
{
    // The entry numbers in these four calls are written out and have to agree with the table in
    // PartsFirstEntry.
    ApplyGarment(PART_UPPER, 12, m_spUpper, PART_HAND, m_spHand, m_upperHideType, m_handHideType);
}
void CPartSkinnedModel::ApplyHand()
{
    ApplyGarment(PART_HAND, 18, m_spHand, PART_UPPER, m_spUpper, m_handHideType, m_upperHideType);
}
void CPartSkinnedModel::ApplyUnder()
{
    ApplyGarment(PART_UNDER, 14, m_spUnder, PART_FOOT, m_spFoot, m_underHideType, m_footHideType);
}
void CPartSkinnedModel::ApplyFoot()
{
    ApplyGarment(PART_FOOT, 16, m_spFoot, PART_UNDER, m_spUnder, m_footHideType, m_underHideType);
}

// Places one copy of a weapon or guard at one bone and gives it tags, scale, textures and looping
// controllers. The loaded model is used up by the move, which is why each place needs its own.
// Returns null when the copy could not be placed.
NiAVObject* CPartSkinnedModel::PlaceWeaponCopy(NiAVObject* loadedModel, const char* meshName, const char* rotateName,
                                               const char* boneName, float zoom, const char* tciName)
{
    NiAVObject* copy = MoveObject2(loadedModel, m_spNifRoot, meshName, rotateName, boneName);
    if (!copy)
        return nullptr;
    TagWeaponGeometry(copy);
    PartsScaleByZoom(copy, zoom);
    if (tciName && *tciName)
        ApplyTextureChangeInfo(copy, tciName, "");
    DisableFogOnNamedObject(copy, "nf_");
    SetAllControllersLoop(copy);
    return copy;
}

void CPartSkinnedModel::ApplyWeapon()
{
    const char* meshName = PartMeshName(PART_WEAPON, 0);
    // m_bDualWeapon still describes the weapon being replaced, so it gives the number of old
    // copies. It is updated only further down, once the new files are counted.
    DetachMesh(meshName, m_bDualWeapon ? 4 : 2);
    const char *nif = nullptr, *tci = nullptr, *left = nullptr, *right = nullptr, *bodyL = nullptr, *bodyR = nullptr;
    float zoom = 1.0f;
    if (!SPcShape::HasWeaponInfo(m_shape.weaponEquip, m_shape.GetTribeGenderType()) ||
        !SPcShape::GetWeaponInfo(m_shape.weaponEquip, m_shape.GetTribeGenderType(), nif, tci, left, right, bodyL, bodyR,
                                 zoom))
        return;
    const int32_t skinPart = PART_WEAPON;
    const auto& loaded = m_threadLoadedPartsModels[skinPart].loadedModels;
    KASSERT(m_threadLoadedPartsModels[skinPart].loadedModels.size());
    // The file order is fixed: 0 right hand, 1 right on the body, 2 left hand, 3 left on the body.
    m_spWeaponRight = PlaceWeaponCopy(LoadedModel(PART_WEAPON, 0), meshName, "right", right, zoom, tci);
    m_spWeaponRightOnBody = PlaceWeaponCopy(LoadedModel(PART_WEAPON, 1), meshName, "bodyR", bodyR, zoom, tci);
    SetObjectVisible(m_spWeaponRight, true);
    SetObjectVisible(m_spWeaponRightOnBody, false);
    m_bDualWeapon = loaded.size() == 4;
    if (m_bDualWeapon)
    {
        m_spWeaponLeft = PlaceWeaponCopy(LoadedModel(PART_WEAPON, 2), meshName, "left", left, zoom, tci);
        m_spWeaponLeftOnBody = PlaceWeaponCopy(LoadedModel(PART_WEAPON, 3), meshName, "bodyL", bodyL, zoom, tci);
        SetObjectVisible(m_spWeaponLeft, true);
        SetObjectVisible(m_spWeaponLeftOnBody, false);
    }
    else
        m_spWeaponLeft = m_spWeaponLeftOnBody = nullptr;
    UpdateRootPropertiesAndEffects();
    // The hand copies were just made visible and the body copies hidden, whatever the state
    // before. The message is sent after that, so that its handling has the last word on the
    // placement.
    OnMessage(this, ENTM_RESTORE_WEAPON_PLACEMENT, 0, 0);
    if (m_pGameObject)
        m_pGameObject->OnMessage(this, ENTM_RESTAND, 0, 0);
}

void CPartSkinnedModel::RemoveWeapon()
{
    // The name is shared by all copies, so a dual weapon needs four rounds and a single one two.
    DetachMesh(PartMeshName(PART_WEAPON, 0), m_bDualWeapon ? 4 : 2);
    m_spWeaponRight = m_spWeaponRightOnBody = m_spWeaponLeft = m_spWeaponLeftOnBody = nullptr;
    UpdateShadowCaster();
    if (m_pGameObject)
        m_pGameObject->OnMessage(this, ENTM_RESTAND, 0, 0);
}

// Detaches each copy only below the parent remembered from when it was placed. A weapon worn in
// the guard slot has the same mesh name as the main weapon, so a search from the root could take
// off the wrong one.
void CPartSkinnedModel::RemoveWeaponGuard()
{
    if (m_spNifRoot)
    {
        if (!m_guardHandParent.empty())
            if (NiNode* node = NiDynamicCast(NiNode, m_spNifRoot->GetObjectByName(m_guardHandParent.c_str())))
                DetachObjectByName(m_guardHandMesh.c_str(), node);
        if (!m_guardBodyParent.empty())
            if (NiNode* node = NiDynamicCast(NiNode, m_spNifRoot->GetObjectByName(m_guardBodyParent.c_str())))
                DetachObjectByName(m_guardBodyMesh.c_str(), node);
    }
    m_spWeaponGuard = m_spWeaponGuardOnBody = nullptr;
    UpdateShadowCaster();
}

void CPartSkinnedModel::ApplyWeaponGuard()
{
    // This must come first: the removal needs the remembered parent and mesh names of the old
    // guard, which are overwritten below.
    RemoveWeaponGuard();
    const char *nif = nullptr, *tci = nullptr, *hand = nullptr, *body = nullptr;
    float zoom = 1.0f;
    const int32_t tgt = m_shape.GetTribeGenderType();
    if (!SPcShape::GetWeaponGuardInfo(m_shape.weaponGuardEquip, tgt, nif, tci, hand, body, zoom))
        return;
    const int32_t skinPart = PART_WEAPON_GUARD;
    KASSERT(m_threadLoadedPartsModels[skinPart].loadedModels.size());
    // A weapon in the guard slot is a second weapon in the off hand: the item table's weapon type says
    // so (a shield is not in the weapon lists, so asking those would report every shield).
    const bool weaponItem = CGameInfo::Exists() && CGameInfo::Get()->IsPartModelItem(m_shape.weaponGuardEquip);
    // A second weapon is stored in its file under the weapon's mesh name and is placed like the
    // left weapon of a pair. Any other guard uses its own mesh name with "hand" and "body".
    const char* meshName = weaponItem ? PartMeshName(PART_WEAPON, 0) : PartMeshName(PART_WEAPON_GUARD, 0);
    // The names are kept as strings for the later removal. A missing bone name becomes an empty
    // string, because a string must not be built from null, and RemoveWeaponGuard skips an empty
    // parent.
    m_guardHandParent = hand ? hand : "";
    m_guardHandMesh = meshName;
    m_spWeaponGuard =
        PlaceWeaponCopy(LoadedModel(PART_WEAPON_GUARD, 0), meshName, weaponItem ? "left" : "hand", hand, zoom, tci);
    KASSERT(m_spWeaponGuard);
    m_guardBodyParent = body ? body : "";
    m_guardBodyMesh = meshName;
    m_spWeaponGuardOnBody =
        PlaceWeaponCopy(LoadedModel(PART_WEAPON_GUARD, 1), meshName, weaponItem ? "bodyL" : "body", body, zoom, tci);
    KASSERT(m_spWeaponGuardOnBody);
    SetObjectVisible(m_spWeaponGuard, true);
    SetObjectVisible(m_spWeaponGuardOnBody, false);
    UpdateRootPropertiesAndEffects();
    OnMessage(this, ENTM_RESTORE_WEAPON_PLACEMENT, 0, 0);
}

// ---- derived looks

void CPartSkinnedModel::ApplyHideType(NiAVObject* mesh, int32_t hideType)
{
    if (!mesh)
        return;
    // Everything is shown again first, so nothing remains hidden from an earlier hide type. That
    // also makes -1, or a type without a material list, mean that the whole mesh is visible.
    PartsForOneLevel(mesh, [](NiAVObject* geometry) { geometry->SetAppCulled(false); });
    if (hideType == -1)
        return;
    const std::vector<int32_t>* materials = SPcShape::GetMeshHideInfo(hideType);
    if (!materials)
        return;
    // With a list of 2 and 5, geometries whose material is named "2" or "5" are culled. One named
    // "3", or one without a number, stays visible.
    PartsForOneLevel(mesh, [materials](NiAVObject* geometry) { PartsSetCulledByMaterials(geometry, *materials); });
}

void CPartSkinnedModel::ApplyColourLetter(NiAVObject* mesh, int32_t kind, bool force)
{
    // Indexed by kind, so the order must match the cases below. Kinds 0 and 1 share the skin
    // colour, and 2 and 3 the hair colour, but each changes a different texture name.
    static const char* const bases[] = {"skin01", "head", "hair", "ear", "eyebrow01", "eye01"};
    int32_t index = 0;
    switch (kind)
    {
    case 0:
    case 1: index = m_shape.skinColorType; break;
    case 2:
    case 3: index = m_shape.hairColorType; break;
    case 4: index = m_shape.eyeBrowColorType; break;
    case 5: index = m_shape.eyeColorType; break;
    default: KASSERT_TEXT(false, "false"); return;
    }
    // Index 0 stands for the letter 'a' and is skipped on a newly applied mesh. A colour change
    // passes force, since going back from 'c' to 'a' has to be carried out as well.
    if (!mesh || (index == 0 && !force))
        return;
    // The index comes from the server: only the letters 'a' to 'z' ever reach a file name.
    if (index < 0 || index > 'z' - 'a')
    {
        DebugTrace("CPartSkinnedModel::ApplyColourLetter() kind(%d) index(%d)", kind, index);
        return;
    }
    // Index 0 gives 'a' and index 2 gives 'c'; the range test above ends at 25, which is 'z'.
    ChangeTextureLetter(mesh, bases[kind], static_cast<char>('a' + index));
}

void CPartSkinnedModel::ApplyColours(const SPcShape& shape, int32_t kind)
{
    const bool tgt4 = m_shape.GetTribeGenderType() == 4;
    switch (kind)
    {
    case 0:
    case 1:
        // The new index has to be stored before the calls below, because ApplyColourLetter reads
        // it from m_shape. The same holds for the other cases.
        m_shape.skinColorType = shape.skinColorType;
        ApplyColourLetter(m_spHead, 1, true);
        // Garments get the skin colour too, through the "skin01" texture, while the head uses its
        // own texture name. Garments not attached are null and are skipped.
        for (NiAVObject* garment : {static_cast<NiAVObject*>(m_spHand), static_cast<NiAVObject*>(m_spFoot),
                                    static_cast<NiAVObject*>(m_spUnder), static_cast<NiAVObject*>(m_spUpper)})
            ApplyColourLetter(garment, 0, true);
        break;
    case 2:
    case 3:
        m_shape.hairColorType = shape.hairColorType;
        for (NiAVObject* part : {static_cast<NiAVObject*>(m_spEar[0]), static_cast<NiAVObject*>(m_spEar[1]),
                                 static_cast<NiAVObject*>(m_spHair)})
            ApplyColourLetter(part, 2, true);
        if (tgt4)
            ApplyColourLetter(m_spHead, 2, true);
        ApplyColourLetter(m_spEar[0], 3, true);
        ApplyColourLetter(m_spEar[1], 3, true);
        break;
    case 4:
        m_shape.eyeBrowColorType = shape.eyeBrowColorType;
        // For tribe and gender 4 the colour is stored but not put on the head, which follows the
        // hair colour instead.
        if (!tgt4)
            ApplyColourLetter(m_spHead, 4, true);
        break;
    case 5:
        m_shape.eyeColorType = shape.eyeColorType;
        ApplyColourLetter(m_spEye[0], 5, true);
        ApplyColourLetter(m_spEye[1], 5, true);
        break;
    default: KASSERT_TEXT(false, "false"); break;
    }
}

void CPartSkinnedModel::RefreshHeadgear()
{
    // The helmet's own flag is the one this operation sets: a helmet hidden by the switch shows
    // again when the switch is turned back on.
    const bool shown = m_shape.showHelmet && m_spHelmet;
    // Helmet and band are never switched on together: the band shows when there is no helmet or
    // the switch hides it. The hair is then culled by the hide type of whichever of the two is in
    // use.
    SetObjectVisible(m_spHelmet, shown);
    SetObjectVisible(m_spBand, !shown);
    ApplyHideType(m_spHair, shown ? m_helmetHideType : m_bandHideType);
}

// Switches between the two sets of copies that the apply operations placed. Nothing is moved or
// loaded: each hand copy gets the opposite visibility of its body copy, so a weapon shows in one
// place at a time.
void CPartSkinnedModel::SetWeaponOnBody(bool onBody)
{
    SetObjectVisible(m_spWeaponRight, !onBody);
    SetObjectVisible(m_spWeaponLeft, !onBody);
    SetObjectVisible(m_spWeaponGuard, !onBody);
    SetObjectVisible(m_spWeaponRightOnBody, onBody);
    SetObjectVisible(m_spWeaponLeftOnBody, onBody);
    SetObjectVisible(m_spWeaponGuardOnBody, onBody);
}
