/*
 * Describes how a player character looks and finds the model files for that look. A shape is
 * filled from a byte record, from single values or from presets, while static tables shared by all
 * shapes are filled by Load from an XML table. Tribe and gender combine into one index that picks
 * the tables, and the part ids then find entries by binary search, so Load must run first.
 * Equipment and weapon ids pass through the item table to become model ids; body part ids are used
 * directly. The Get lookups for models and weapons report a miss, while the Has lookups stay
 * silent.
 */
#include "client/tables/PcShape.h"
#include "platform/os/ByteOrder.h"

#include "client/game/GameInfo.h"
#include "client/tables/TableUtil.h"

#include <cstring>

// The arrays of TGT_SIZE are indexed by tribe * 2 + gender, as computed by GetTribeGenderType.
std::string SPcShape::ms_kfmNames[TGT_SIZE];
// Indexed by mesh slot, in the order in which LoadTribeGender meets the mesh names.
std::vector<std::string> SPcShape::ms_meshNames[TGT_SIZE];
// Each list is sorted by id at the end of LoadTribeGender; the same goes for the weapon and guard
// lists. Lookups search them by halves and hand out pointers to their texts, so the lists must not
// change while such a pointer is in use.
std::vector<SPcModelInfo> SPcShape::ms_modelNames[TGT_SIZE][MODEL_SIZE];
std::vector<SPcWeaponInfo> SPcShape::ms_weaponInfos[TGT_SIZE];
std::vector<SPcWeaponGuardInfo> SPcShape::ms_weaponGuardInfos[TGT_SIZE];
// Sorted by head id, with one entry per head type.
std::vector<SPcShape::SPcMorphInfo> SPcShape::ms_morphInfos[TGT_SIZE];
// Indexed by hide type; each entry lists the numbers read from its "HideMaterial" elements.
std::vector<std::vector<int32_t>> SPcShape::ms_meshHideInfos;
// Indexed by lod id, which is the position in the file.
std::vector<std::string> SPcShape::ms_lodModelNames;

namespace
{
// Keeps the sign of a single byte: 0xFF gives -1, where a plain widening would give 255.
int32_t ReadI8(const uint8_t* p)
{
    return static_cast<int8_t>(p[0]);
}

// The position is the model type, so this order must match the MODEL_ constants. LoadTribeGender
// also expects the part elements of the XML table in this order.
const char* const kModelElementNames[SPcShape::MODEL_SIZE] = {
    "HeadType", "HairType",   "EyeType",    "EarType",   "HelmetEquip", "BandEquip",     "EyeEquip", "MouthEquip",
    "EarEquip", "UpperEquip", "UnderEquip", "FootEquip", "HandEquip",   "ShoulderEquip", "BeltEquip"};

// Case-sensitive. The weapon sections give -1 too, and the caller tells them apart by name.
int32_t ModelTypeByName(const char* name)
{
    for (int32_t i = 0; i < SPcShape::MODEL_SIZE; ++i)
        if (std::strcmp(name, kModelElementNames[i]) == 0)
            return i;
    return -1;
}

bool IsShapeTribeGender(int32_t index)
{
    return index >= 0 && index < SPcShape::TGT_SIZE;
}

// The list must be sorted by id in rising order. Null when the id is absent; the pointer found is
// valid until the list changes.
template <typename T>
const T* FindById(const std::vector<T>& list, int32_t id)
{
    auto it = std::lower_bound(list.begin(), list.end(), id, [](const T& e, int32_t key) { return e.id < key; });
    // lower_bound stops at the first id that is not smaller, which need not be the one sought:
    // with ids 1, 4 and 9, a search for 5 stops at 9.
    if (it == list.end() || it->id != id)
        return nullptr;
    return &*it;
}

// While there is no CGameInfo, the id is taken to be a model id already.
int32_t TranslateItemId(int32_t itemId)
{
    CGameInfo* gameInfo = CGameInfo::Get();
    return gameInfo ? gameInfo->GetItemModelId(itemId) : itemId;
}

// A std::string cannot be assigned null, so an absent text becomes an empty one. Lookups can
// therefore hand out these texts without a null case.
void StoreText(std::string& out, const char* text)
{
    out = text ? text : "";
}
} // namespace

// All zero is not the default look: it means tribe 0 and gender 0, and 0 as an id in each
// equipment field. Call SetDefault for a shape without equipment ids.
SPcShape::SPcShape()
    : tribe(0),
      gender(0),
      auxValue(0),
      headType(0),
      hairType(0),
      eyeType(0),
      earType(0),
      helmetEquip(0),
      bandEquip(0),
      eyeEquip(0),
      mouthEquip(0),
      earEquip(0),
      upperEquip(0),
      underEquip(0),
      footEquip(0),
      handEquip(0),
      shoulderEquip(0),
      beltEquip(0),
      weaponEquip(0),
      weaponGuardEquip(0),
      showHelmet(0),
      skinColorType(0),
      hairColorType(0),
      eyeBrowColorType(0),
      eyeColorType(0)
{}

// Runs the default constructor first, so the fields that have no parameter stay 0: auxValue,
// showHelmet and the four colour types. Since a delegating constructor can initialise no members
// itself, the values are assigned in the body.
SPcShape::SPcShape(int32_t tribe_, int32_t gender_, int32_t headType_, int32_t hairType_, int32_t eyeType_,
                   int32_t earType_, int32_t helmetEquip_, int32_t bandEquip_, int32_t eyeEquip_, int32_t mouthEquip_,
                   int32_t earEquip_, int32_t upperEquip_, int32_t underEquip_, int32_t footEquip_, int32_t handEquip_,
                   int32_t shoulderEquip_, int32_t beltEquip_, int32_t weaponEquip_, int32_t weaponGuardEquip_)
    : SPcShape()
{
    tribe = tribe_;
    gender = gender_;
    headType = headType_;
    hairType = hairType_;
    eyeType = eyeType_;
    earType = earType_;
    helmetEquip = helmetEquip_;
    bandEquip = bandEquip_;
    eyeEquip = eyeEquip_;
    mouthEquip = mouthEquip_;
    earEquip = earEquip_;
    upperEquip = upperEquip_;
    underEquip = underEquip_;
    footEquip = footEquip_;
    handEquip = handEquip_;
    shoulderEquip = shoulderEquip_;
    beltEquip = beltEquip_;
    weaponEquip = weaponEquip_;
    weaponGuardEquip = weaponGuardEquip_;
}

// Picks the fields out of a little-endian byte record by fixed offsets. A null or short record is
// traced and gives the default look, so the caller gets a usable shape either way.
SPcShape SPcShape::FromAppearanceRecord(const uint8_t* r, size_t size)
{
    SPcShape shape;
    // The last byte read is at offset 151, so APPEARANCE_RECORD_SIZE must be at least 152 for this
    // check to cover all reads.
    if (!r || size < APPEARANCE_RECORD_SIZE)
    {
        DebugTrace("SPcShape: appearance record of %zu bytes dropped", size);
        shape.SetDefault();
        return shape;
    }
    shape.tribe = ReadLEI32(r + 28);
    // Read unsigned, unlike the head, hair, eye and ear types that follow: 0xFF gives gender 255,
    // which GetTribeGenderType rejects, while the same byte as a head type gives -1.
    shape.gender = r[34];
    shape.headType = ReadI8(r + 35);
    shape.hairType = ReadI8(r + 36);
    shape.eyeType = ReadI8(r + 37);
    shape.earType = ReadI8(r + 38);
    shape.auxValue = ReadLEI16(r + 40);
    shape.weaponEquip = ReadLEI32(r + 48);
    shape.weaponGuardEquip = ReadLEI32(r + 52);
    shape.helmetEquip = ReadLEI32(r + 64);
    shape.bandEquip = ReadLEI32(r + 68);
    shape.eyeEquip = ReadLEI32(r + 72);
    shape.mouthEquip = ReadLEI32(r + 76);
    shape.shoulderEquip = ReadLEI32(r + 84);
    shape.upperEquip = ReadLEI32(r + 88);
    shape.handEquip = ReadLEI32(r + 92);
    shape.beltEquip = ReadLEI32(r + 96);
    shape.underEquip = ReadLEI32(r + 100);
    shape.footEquip = ReadLEI32(r + 104);
    shape.earEquip = ReadLEI32(r + 120);
    shape.showHelmet = r[144];
    shape.skinColorType = r[148];
    shape.hairColorType = r[149];
    // The eye colour comes before the eyebrow colour in the record, the reverse of their order in
    // the constructor.
    shape.eyeColorType = r[150];
    shape.eyeBrowColorType = r[151];
    return shape;
}

// Works like FromAppearanceRecord but with other offsets, and it reads no separate ids for
// equipment.
SPcShape SPcShape::FromEnterZoneRecord(const uint8_t* r, size_t size)
{
    SPcShape shape;
    // The last byte read is at offset 324, so ENTER_ZONE_RECORD_SIZE must be at least 325.
    if (!r || size < ENTER_ZONE_RECORD_SIZE)
    {
        DebugTrace("SPcShape: enter-zone record of %zu bytes dropped", size);
        shape.SetDefault();
        return shape;
    }
    shape.tribe = ReadLEI32(r + 240);
    shape.gender = r[246];
    shape.headType = ReadI8(r + 247);
    shape.hairType = ReadI8(r + 248);
    shape.eyeType = ReadI8(r + 249);
    shape.earType = ReadI8(r + 250);
    shape.auxValue = ReadLEI16(r + 252);
    shape.showHelmet = r[319];
    shape.skinColorType = r[321];
    shape.hairColorType = r[322];
    shape.eyeColorType = r[323];
    shape.eyeBrowColorType = r[324];
    // The thirteen equipment fields, weapon and guard included, take the value of auxValue, so it
    // must be read before this. An auxValue of -1 gives -1 in all of them, the value SetDefault
    // uses for empty places.
    shape.helmetEquip = shape.bandEquip = shape.eyeEquip = shape.mouthEquip = shape.earEquip = shape.auxValue;
    shape.upperEquip = shape.underEquip = shape.footEquip = shape.handEquip = shape.shoulderEquip = shape.auxValue;
    shape.beltEquip = shape.weaponEquip = shape.weaponGuardEquip = shape.auxValue;
    return shape;
}

// Sets tribe 1 and gender 1, which is tribe-gender 3. Equipment is -1 except for the weapon, and
// the body parts and colours are 0.
void SPcShape::SetDefault()
{
    tribe = 1;
    gender = 1;
    auxValue = -1;
    showHelmet = 1;
    headType = hairType = eyeType = earType = 0;
    helmetEquip = bandEquip = eyeEquip = mouthEquip = earEquip = upperEquip = underEquip = -1;
    footEquip = handEquip = shoulderEquip = beltEquip = -1;
    weaponEquip = 111;
    weaponGuardEquip = -1;
    skinColorType = hairColorType = eyeBrowColorType = eyeColorType = 0;
}

// Uses -2 for the body parts and equipment, which SetDefault never sets, so a shape in this state
// compares unequal to a default one. Tribe 1 and gender 0 still give the valid tribe-gender 2.
void SPcShape::SetNotLoaded()
{
    tribe = 1;
    gender = 0;
    auxValue = -1;
    showHelmet = 1;
    headType = hairType = eyeType = earType = -2;
    helmetEquip = bandEquip = eyeEquip = mouthEquip = earEquip = upperEquip = underEquip = -2;
    footEquip = handEquip = shoulderEquip = beltEquip = weaponEquip = weaponGuardEquip = -2;
    skinColorType = hairColorType = eyeBrowColorType = eyeColorType = 0;
}

// Gives tribe * 2 + gender, so tribe 2 with gender 1 is 5. Load places its data with the same
// formula, so both must change together.
int32_t SPcShape::GetTribeGenderType() const
{
    // Both values are checked on their own because a bad pair can give a valid sum: tribe 0 with
    // gender 2 would give 2, the index of tribe 1 with gender 0.
    if (tribe < 0 || tribe >= TRIBE_SIZE || gender < 0 || gender >= GENDER_SIZE)
        return -1;
    return tribe * 2 + gender;
}

// Compares auxValue and showHelmet as well, so shapes with the same parts can still be unequal. A
// field added to the shape must be added here too, or a change in it goes unnoticed.
bool operator==(const SPcShape& a, const SPcShape& b)
{
    return a.tribe == b.tribe && a.gender == b.gender && a.auxValue == b.auxValue && a.headType == b.headType &&
           a.hairType == b.hairType && a.eyeType == b.eyeType && a.earType == b.earType &&
           a.helmetEquip == b.helmetEquip && a.bandEquip == b.bandEquip && a.eyeEquip == b.eyeEquip &&
           a.mouthEquip == b.mouthEquip && a.earEquip == b.earEquip && a.upperEquip == b.upperEquip &&
           a.underEquip == b.underEquip && a.footEquip == b.footEquip && a.handEquip == b.handEquip &&
           a.shoulderEquip == b.shoulderEquip && a.beltEquip == b.beltEquip && a.weaponEquip == b.weaponEquip &&
           a.weaponGuardEquip == b.weaponGuardEquip && a.showHelmet == b.showHelmet &&
           a.skinColorType == b.skinColorType && a.hairColorType == b.hairColorType &&
           a.eyeBrowColorType == b.eyeBrowColorType && a.eyeColorType == b.eyeColorType;
}

// An invalid tribe or gender passes on as -1, which GetModelInfo reports and answers with false.
bool SPcShape::GetPart(int32_t id, int32_t modelType, const char*& nifName, const char*& tciName, int32_t& hideType,
                       int32_t& lodId) const
{
    return GetModelInfo(id, GetTribeGenderType(), modelType, nifName, tciName, hideType, lodId);
}

// Defines one getter per part, tying a field to the model type whose list holds its ids. The pair
// must match, since the same id can stand for another model in another list.
#define PCSHAPE_PART(Name, field, type)                                                                                \
    bool SPcShape::Name(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const           \
    {                                                                                                                  \
        return GetPart(field, type, nifName, tciName, hideType, lodId);                                                \
    }
// Mind the similar names: eyeType goes with MODEL_EYE and is used as a model id, while eyeEquip
// goes with MODEL_EYE_EQUIP and is an item id. The ear pair works the same way.
PCSHAPE_PART(GetHeadType, headType, MODEL_HEAD)
PCSHAPE_PART(GetHairType, hairType, MODEL_HAIR)
PCSHAPE_PART(GetEyeType, eyeType, MODEL_EYE)
PCSHAPE_PART(GetEarType, earType, MODEL_EAR)
PCSHAPE_PART(GetHelmetEquip, helmetEquip, MODEL_HELMET)
PCSHAPE_PART(GetBandEquip, bandEquip, MODEL_BAND)
PCSHAPE_PART(GetEyeEquip, eyeEquip, MODEL_EYE_EQUIP)
PCSHAPE_PART(GetMouthEquip, mouthEquip, MODEL_MOUTH)
PCSHAPE_PART(GetEarEquip, earEquip, MODEL_EAR_EQUIP)
PCSHAPE_PART(GetUpperEquip, upperEquip, MODEL_UPPER)
PCSHAPE_PART(GetUnderEquip, underEquip, MODEL_UNDER)
PCSHAPE_PART(GetFootEquip, footEquip, MODEL_FOOT)
PCSHAPE_PART(GetHandEquip, handEquip, MODEL_HAND)
PCSHAPE_PART(GetShoulderEquip, shoulderEquip, MODEL_SHOULDER)
PCSHAPE_PART(GetBeltEquip, beltEquip, MODEL_BELT)
#undef PCSHAPE_PART

bool SPcShape::GetWeaponEquip(const char*& nifName, const char*& tciName, const char*& left, const char*& right,
                              const char*& bodyL, const char*& bodyR, float& zoom) const
{
    // The weapon id is an item id; GetWeaponInfo translates it.
    return GetWeaponInfo(weaponEquip, GetTribeGenderType(), nifName, tciName, left, right, bodyL, bodyR, zoom);
}

bool SPcShape::GetWeaponGuardEquip(const char*& nifName, const char*& tciName, const char*& hand, const char*& body,
                                   float& zoom) const
{
    // Same path as for the weapon, but through the guard list, which has a hand and a body text
    // instead of left and right ones.
    return GetWeaponGuardInfo(weaponGuardEquip, GetTribeGenderType(), nifName, tciName, hand, body, zoom);
}

// A bad tribe or gender is reported and gives a fixed file name. A valid tribe-gender whose
// element had no "kfmName" gives an empty text, never null.
const char* SPcShape::GetKfmName() const
{
    int32_t tribeGenderType = GetTribeGenderType();
    KASSERT_AS(IsShapeTribeGender(tribeGenderType), "tribeGenderType>=0 && tribeGenderType<TGT_SIZE");
    if (!IsShapeTribeGender(tribeGenderType))
        return "pc/mm.kfm";
    return ms_kfmNames[tribeGenderType].c_str();
}

// Returns the first of MORPH_TYPE_SIZE texts, to be indexed by morph id; a morph the table does
// not name is an empty text. Null after a report for a bad tribe or gender, and null without one
// for an unknown head.
const std::string* SPcShape::GetMorphNames() const
{
    int32_t index = GetTribeGenderType();
    KASSERT_AS(IsShapeTribeGender(index), "index>=0 && index<TGT_SIZE");
    if (!IsShapeTribeGender(index))
        return nullptr;
    const std::vector<SPcMorphInfo>& list = ms_morphInfos[index];
    // The same search as FindById, written out because these entries are keyed by headId rather
    // than id.
    auto it = std::lower_bound(list.begin(), list.end(), headType,
                               [](const SPcMorphInfo& e, int32_t key) { return e.headId < key; });
    if (it == list.end() || it->headId != headType)
        return nullptr;
    return it->morphNames;
}

// Silent on a bad tribe, gender or slot, all of which give an empty text. Before Load the list has
// no entries, so each slot does.
const char* SPcShape::GetMeshName(int32_t slot) const
{
    int32_t index = GetTribeGenderType();
    if (!IsShapeTribeGender(index) || slot < 0 || size_t(slot) >= ms_meshNames[index].size())
        return "";
    return ms_meshNames[index][size_t(slot)].c_str();
}

// Walks the top-level elements once, in whatever order they stand: tribes go to LoadTribeGender,
// and the hide and lod sections fill tables that do not depend on the tribe. Other elements are
// skipped.
void SPcShape::Load()
{
    TiXmlDocument document;
    if (!LoadTableDocument(document, "xmls\\pcShapeInfo.xml"))
        return;
    const TiXmlElement* root = document.RootElement();
    // The position is the tribe value used in a shape, so "Human" is tribe 1. Changing the order
    // would give characters the models of another tribe.
    static const char* const tribes[TRIBE_SIZE] = {"Pam", "Human", "Turga"};
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string name = child->Value();
        int32_t tribeIndex = -1;
        for (int32_t t = 0; t < TRIBE_SIZE; ++t)
            if (name == tribes[t])
                tribeIndex = t;
        if (tribeIndex >= 0)
        {
            for (const TiXmlElement* g = child->FirstChildElement(); g; g = g->NextSiblingElement())
            {
                int32_t gender = -1;
                if (g->Value() == std::string("Male"))
                    gender = 0;
                else if (g->Value() == std::string("Female"))
                    gender = 1;
                if (gender < 0)
                    continue;
                // Must match GetTribeGenderType: "Turga" with "Female" is 2 * 2 + 1 = 5.
                int32_t index = tribeIndex * 2 + gender;
                LoadTribeGender(g, index);
                if (const char* kfm = ReadXmlText(g, "kfmName"))
                    ms_kfmNames[index] = kfm;
            }
        }
        else if (name == "PartsHideInfos")
        {
            // Replaces the old entries and makes the new ones up front, because the loop below
            // writes by index. It advances that index on each child node, so each node needs an
            // entry.
            ms_meshHideInfos.assign(size_t(CountChildren(child)), std::vector<int32_t>());
            int32_t infoIndex = 0;
            // The index is advanced in the loop header, so a node skipped by continue still uses
            // up its number.
            for (const TiXmlNode* pNode = child->FirstChild(); pNode; pNode = pNode->NextSibling(), ++infoIndex)
            {
                KASSERT(pNode->Value() == std::string("PartsHideInfo"));
                const TiXmlElement* info = pNode->ToElement();
                if (!info)
                    continue;
                int32_t type = -1;
                ReadXmlInt(info, "type", type);
                // The position decides; a different "type" is reported but moves nothing.
                KASSERT(type == infoIndex);
                for (const TiXmlNode* m = info->FirstChild(); m; m = m->NextSibling())
                {
                    KASSERT_AS(m->Value() == std::string("HideMaterial"),
                               "pNode->Value() == std::string(\"HideMaterial\")");
                    const TiXmlElement* material = m->ToElement();
                    if (!material)
                        continue;
                    ms_meshHideInfos[size_t(infoIndex)].push_back(TableTextToInt(ReadXmlText(material, "name")));
                }
            }
        }
        else if (name == "LodModels")
        {
            ms_lodModelNames.reserve(size_t(CountChildren(child)));
            int32_t infoIndex = 0;
            for (const TiXmlNode* pNode = child->FirstChild(); pNode; pNode = pNode->NextSibling(), ++infoIndex)
            {
                KASSERT(pNode->Value() == std::string("LodModel"));
                const TiXmlElement* lod = pNode->ToElement();
                if (!lod)
                    continue;
                int32_t id = -1;
                ReadXmlInt(lod, "id", id);
                KASSERT(id == infoIndex);
                const char* nif = ReadXmlText(lod, "nifName");
                // A lod without a name still adds an entry. Without it, the lod after it would
                // move down one place and be found under the wrong id.
                ms_lodModelNames.push_back(nif ? nif : "");
            }
        }
    }
}

// Works in three steps: count the entries by element name, fill the lists by position, then check
// the counts and sort. The index must already be valid, as it is used on the arrays unchecked.
void SPcShape::LoadTribeGender(const TiXmlElement* pElem, int32_t tribeGenderType)
{
    // Each tribe-gender is expected once: the model, weapon and morph lists are added to, not
    // replaced.
    KASSERT(ms_modelNames[tribeGenderType][MODEL_HEAD].empty());
    KASSERT(pElem->Value() == std::string("Male") || pElem->Value() == std::string("Female"));

    size_t numModel[MODEL_SIZE] = {};
    size_t numWeapon = 0, numGuard = 0, numHead = 0;
    for (const TiXmlElement* part = pElem->FirstChildElement(); part; part = part->NextSiblingElement())
    {
        // Counts elements only, as the second pass also skips other nodes; otherwise an XML
        // comment would upset the check of the counts.
        size_t children = 0;
        for (const TiXmlElement* c = part->FirstChildElement(); c; c = c->NextSiblingElement())
            ++children;
        int32_t type = ModelTypeByName(part->Value());
        if (type >= 0)
        {
            numModel[type] += children;
            // Each head type gets one morph entry, so the head count is also the size of the morph
            // list.
            if (type == MODEL_HEAD)
                numHead += children;
        }
        else if (part->Value() == std::string("WeaponEquip"))
            numWeapon += children;
        else if (part->Value() == std::string("WeaponGuardEquip"))
            numGuard += children;
        else
            KASSERT_AS_FORMAT(false, "false", "error");
    }
    // Reserving the counted sizes lets the lists fill without being moved as they grow.
    for (int32_t m = 0; m < MODEL_SIZE; ++m)
        ms_modelNames[tribeGenderType][m].reserve(numModel[m]);
    ms_weaponInfos[tribeGenderType].reserve(numWeapon);
    ms_weaponGuardInfos[tribeGenderType].reserve(numGuard);
    ms_morphInfos[tribeGenderType].reserve(numHead);
    std::vector<std::string>& meshNames = ms_meshNames[tribeGenderType];
    // All slots exist from the start, so one that gets no name reads as an empty text.
    meshNames.assign(MESH_NAME_SIZE, std::string());

    int32_t modelTypeCounter = 0;
    int32_t meshSlot = 0;
    // Gives each mesh name the next free slot. An absent text uses no slot, so the names after it
    // take lower slots. Past MESH_NAME_SIZE a name is reported and dropped.
    auto storeMesh = [&](const char* text) {
        if (!text)
            return;
        KASSERT_AS(meshSlot < MESH_NAME_SIZE, "meshSlot < MESH_NAME_SIZE");
        if (meshSlot < MESH_NAME_SIZE)
            meshNames[size_t(meshSlot)] = text;
        ++meshSlot;
    };

    for (const TiXmlElement* part = pElem->FirstChildElement(); part; part = part->NextSiblingElement())
    {
        const std::string name = part->Value();
        // Weapon sections use mesh slots but no model type, so they may stand between the model
        // parts without shifting the types of those that follow.
        if (name == "WeaponEquip" || name == "WeaponGuardEquip")
        {
            const char* szMeshName = TABLE_REQUIRED("szMeshName", ReadXmlText(part, "meshName"));
            storeMesh(szMeshName);
            const char* szMeshName2 = TABLE_REQUIRED("szMeshName2", ReadXmlText(part, "meshName2"));
            storeMesh(szMeshName2);
            const bool weapon = name == "WeaponEquip";
            for (const TiXmlNode* pNode = part->FirstChild(); pNode; pNode = pNode->NextSibling())
            {
                const TiXmlElement* item = pNode->ToElement();
                // Skipped before the name check, so that an XML comment is not reported as a wrong
                // item.
                if (!item)
                    continue;
                KASSERT(pNode->Value() == std::string("Item"));
                int32_t id = -1;
                // The zoom starts at 1, so an item for which none is read keeps its size.
                float zoom = 1.0f;
                TABLE_REQUIRED("szId", ReadXmlInt(item, "id", id));
                const char* szNifName = TABLE_REQUIRED("szNifName", ReadXmlText(item, "nifName"));
                const char* szTciName = TABLE_REQUIRED("szTciName", ReadXmlText(item, "tciName"));
                if (weapon)
                {
                    const char* szleft = TABLE_REQUIRED("szleft", ReadXmlText(item, "left"));
                    const char* szright = TABLE_REQUIRED("szright", ReadXmlText(item, "right"));
                    const char* szbodyL = TABLE_REQUIRED("szbodyL", ReadXmlText(item, "bodyL"));
                    const char* szbodyR = TABLE_REQUIRED("szbodyR", ReadXmlText(item, "bodyR"));
                    TABLE_REQUIRED("szzoom", ReadXmlFloat(item, "zoom", zoom));
                    SPcWeaponInfo info;
                    info.id = id;
                    // StoreText is needed here because any of these texts may be null.
                    StoreText(info.nifName, szNifName);
                    StoreText(info.tciName, szTciName);
                    StoreText(info.left, szleft);
                    StoreText(info.right, szright);
                    StoreText(info.bodyL, szbodyL);
                    StoreText(info.bodyR, szbodyR);
                    info.zoom = zoom;
                    ms_weaponInfos[tribeGenderType].push_back(std::move(info));
                }
                else
                {
                    const char* szhand = TABLE_REQUIRED("szhand", ReadXmlText(item, "hand"));
                    const char* szbody = TABLE_REQUIRED("szbody", ReadXmlText(item, "body"));
                    TABLE_REQUIRED("szzoom", ReadXmlFloat(item, "zoom", zoom));
                    SPcWeaponGuardInfo info;
                    info.id = id;
                    StoreText(info.nifName, szNifName);
                    StoreText(info.tciName, szTciName);
                    StoreText(info.hand, szhand);
                    StoreText(info.body, szbody);
                    info.zoom = zoom;
                    ms_weaponGuardInfos[tribeGenderType].push_back(std::move(info));
                }
            }
            // Keeps a weapon section from reaching the model part code below, which would count it
            // as a model type.
            continue;
        }

        // The model type comes from the position among the model parts, not from the name: the
        // first is type 0, the second type 1.
        const int32_t modelType = modelTypeCounter++;
        // These parts have two meshes and take two slots. With the parts in table order and all
        // names present, the head has slot 0, hair 1, eyes 2 and 3, ears 4 and 5, and the helmet
        // 6.
        const bool twoMeshes = name == "EyeType" || name == "EarType" || name == "ShoulderEquip";
        if (twoMeshes)
        {
            storeMesh(ReadXmlText(part, "meshName1"));
            storeMesh(ReadXmlText(part, "meshName2"));
        }
        else
            storeMesh(ReadXmlText(part, "meshName"));

        // A part beyond the last model type is reported and its entries are left out, though its
        // mesh name has already taken a slot.
        KASSERT_AS(modelType < MODEL_SIZE, "modelType < MODEL_SIZE");
        if (modelType >= MODEL_SIZE)
            continue;
        std::vector<SPcModelInfo>& list = ms_modelNames[tribeGenderType][modelType];
        // Types up to MODEL_EAR are parts of the body, listed as "Type"; the later ones are
        // equipment, listed as "Item". GetModelInfo draws the same line to decide whether an id
        // needs translating.
        const bool bodyPart = modelType <= MODEL_EAR;
        for (const TiXmlNode* pNode = part->FirstChild(); pNode; pNode = pNode->NextSibling())
        {
            const TiXmlElement* type = pNode->ToElement();
            if (!type)
                continue;
            SPcModelInfo info;
            int32_t id = -1;
            if (bodyPart)
            {
                KASSERT(pNode->Value() == std::string("Type"));
            }
            else
            {
                KASSERT(pNode->Value() == std::string("Item"));
            }
            TABLE_REQUIRED("szId", ReadXmlInt(type, "id", id));
            const char* szNifName = TABLE_REQUIRED("szNifName", ReadXmlText(type, "nifName"));
            const char* szTciName = TABLE_REQUIRED("szTciName", ReadXmlText(type, "tciName"));
            info.id = id;
            StoreText(info.nifName, szNifName);
            StoreText(info.tciName, szTciName);
            if (bodyPart)
            {
                if (modelType == MODEL_HEAD)
                {
                    // Added even when the head has no morphs, so that GetMorphNames can tell a
                    // known head with empty names from an unknown one.
                    SPcMorphInfo morph;
                    morph.headId = id;
                    for (const TiXmlNode* m = type->FirstChild(); m; m = m->NextSibling())
                    {
                        const TiXmlElement* morphElem = m->ToElement();
                        if (!morphElem)
                            continue;
                        KASSERT_AS(m->Value() == std::string("MorphType"),
                                   "pNode->Value() == std::string(\"MorphType\")");
                        int32_t morphId = -1;
                        ReadXmlInt(morphElem, "id", morphId);
                        const char* nif = ReadXmlText(morphElem, "nifName");
                        // The morph id is the array index, so it must be in range. If an id occurs
                        // twice, the later name replaces the earlier.
                        if (morphId >= 0 && morphId < MORPH_TYPE_SIZE)
                            StoreText(morph.morphNames[morphId], nif);
                        else
                            KASSERT_AS(false, "false");
                    }
                    ms_morphInfos[tribeGenderType].push_back(std::move(morph));
                }
            }
            else
            {
                int32_t lodid = -1;
                TABLE_REQUIRED("szLodid", ReadXmlInt(type, "lodid", lodid));
                // Body parts skip this read and keep the default hide type.
                ReadXmlInt(type, "hideType", info.hideType);
            }
            list.push_back(std::move(info));
        }
    }

    for (int32_t m = 0; m < MODEL_SIZE; ++m)
    {
        // Compares the count by name with the count by position, which shows parts standing in the
        // wrong order. If 10 hair types came before 6 head types, list 0 would hold 10 entries
        // where 6 were counted. Parts of equal size can change places unnoticed. After the report
        // the entries stay as loaded.
        if (ms_modelNames[tribeGenderType][m].size() != numModel[m])
            KASSERT_AS_FORMAT(false, "ms_modelNames[tribeGenderType][m].size() == numModel[m]",
                              "tribeGender(%d) modelType(%d)", tribeGenderType, m);
        auto& list = ms_modelNames[tribeGenderType][m];
        // The lookups need this order. std::sort does not keep equal ids in file order, so ids
        // must be unique within a list for the result to be certain.
        std::sort(list.begin(), list.end(), [](const SPcModelInfo& a, const SPcModelInfo& b) { return a.id < b.id; });
    }
    auto& morphs = ms_morphInfos[tribeGenderType];
    // GetMorphNames searches by headId, so that is the sort key here.
    std::sort(morphs.begin(), morphs.end(),
              [](const SPcMorphInfo& a, const SPcMorphInfo& b) { return a.headId < b.headId; });
    auto& weapons = ms_weaponInfos[tribeGenderType];
    std::sort(weapons.begin(), weapons.end(),
              [](const SPcWeaponInfo& a, const SPcWeaponInfo& b) { return a.id < b.id; });
    auto& guards = ms_weaponGuardInfos[tribeGenderType];
    std::sort(guards.begin(), guards.end(),
              [](const SPcWeaponGuardInfo& a, const SPcWeaponGuardInfo& b) { return a.id < b.id; });
}

// Empties the model and morph lists; the mesh names, weapons, guards, hide lists and lod names are
// not touched. Name pointers obtained from GetModelInfo and GetMorphNames must not be used
// afterwards.
void SPcShape::Release()
{
    for (int32_t t = 0; t < TGT_SIZE; ++t)
    {
        // Swapping with an empty temporary gives the memory back, whereas clear would keep the
        // capacity.
        for (int32_t m = 0; m < MODEL_SIZE; ++m)
            std::vector<SPcModelInfo>().swap(ms_modelNames[t][m]);
        std::vector<SPcMorphInfo>().swap(ms_morphInfos[t]);
    }
}

// Finds a model by body type id or equipment item id. On success the texts point into the static
// lists and hold until these change. On a miss the call reports, returns false and leaves the
// output arguments as they were, so the caller must initialise them or test the result.
bool SPcShape::GetModelInfo(int32_t id, int32_t tribeGenderType, int32_t modelType, const char*& nifName,
                            const char*& tciName, int32_t& hideType, int32_t& lodId)
{
    const bool tribeOk = IsShapeTribeGender(tribeGenderType);
    const bool typeOk = modelType >= 0 && modelType < MODEL_SIZE;
    KASSERT_AS(tribeOk, "tribeGenderType>=0 && tribeGenderType<TGT_SIZE");
    KASSERT_AS(typeOk, "modelType>=0 && modelType<MODEL_SIZE");
    int32_t modelId = id;
    // Several items can share one model, so equipment ids go through the item table first. A head
    // type of 3 is looked up as 3 directly.
    if (typeOk && modelType > MODEL_EAR)
        modelId = TranslateItemId(id);
    // Both checks must hold before the arrays are indexed, as the reports above do not end the
    // call.
    const SPcModelInfo* info =
        tribeOk && typeOk ? FindById(ms_modelNames[tribeGenderType][modelType], modelId) : nullptr;
    if (!info)
    {
        // Shows the id both before and after translation, which tells whether the item table or
        // the shape table lacks the entry.
        KASSERT_AS_FORMAT(false, "false", "tribeGenderType(%d) itemId(%d) modelId(%d) modelType(%d)", tribeGenderType,
                          id, modelId, modelType);
        return false;
    }
    nifName = info->nifName.c_str();
    tciName = info->tciName.c_str();
    hideType = info->hideType;
    lodId = -1;
    return true;
}

namespace
{
// The model id of an item without a report; false when the item table lacks it.
bool FindItemModelId(int32_t itemId, int32_t& modelId)
{
    CGameInfo* gameInfo = CGameInfo::Get();
    // Treats the id as a model id, as TranslateItemId does, so that the Has and Get lookups agree
    // while there is no CGameInfo.
    if (!gameInfo)
    {
        modelId = itemId;
        return true;
    }
    const SItemInfo* item = gameInfo->GetItemTable().FindItemInfo(itemId);
    // modelId is set even when the item is absent, but the false result then stops the callers
    // from searching with it.
    modelId = item ? item->modelId : itemId;
    return item != nullptr;
}
} // namespace

// Asks whether GetModelInfo would have a model to give, without its reports. Use it where a miss
// is expected.
bool SPcShape::HasModelInfo(int32_t id, int32_t tribeGenderType, int32_t modelType)
{
    if (!IsShapeTribeGender(tribeGenderType) || modelType < 0 || modelType >= MODEL_SIZE)
        return false;
    int32_t modelId = id;
    // Body types skip the item table because of the order of this test; for equipment, an item
    // missing from that table ends the search.
    if (modelType > MODEL_EAR && !FindItemModelId(id, modelId))
        return false;
    return FindById(ms_modelNames[tribeGenderType][modelType], modelId) != nullptr;
}

// The order of the three tests matters: the range check protects the array index, and
// FindItemModelId must set modelId before FindById reads it.
bool SPcShape::HasWeaponInfo(int32_t itemId, int32_t tribeGenderType)
{
    int32_t modelId = itemId;
    return IsShapeTribeGender(tribeGenderType) && FindItemModelId(itemId, modelId) &&
           FindById(ms_weaponInfos[tribeGenderType], modelId) != nullptr;
}

// Like HasWeaponInfo, but searches the guard list, where the same model id is a separate entry.
bool SPcShape::HasWeaponGuardInfo(int32_t itemId, int32_t tribeGenderType)
{
    int32_t modelId = itemId;
    return IsShapeTribeGender(tribeGenderType) && FindItemModelId(itemId, modelId) &&
           FindById(ms_weaponGuardInfos[tribeGenderType], modelId) != nullptr;
}

// Translates the item id and searches the weapons of the tribe-gender. On success the texts are
// never null, though they may be empty. On a miss it reports, returns false and sets none of the
// outputs.
bool SPcShape::GetWeaponInfo(int32_t itemId, int32_t tribeGenderType, const char*& nifName, const char*& tciName,
                             const char*& left, const char*& right, const char*& bodyL, const char*& bodyR, float& zoom)
{
    const bool tribeOk = IsShapeTribeGender(tribeGenderType);
    KASSERT_AS(tribeOk, "tribeGenderType>=0 && tribeGenderType<TGT_SIZE");
    int32_t modelId = TranslateItemId(itemId);
    // A bad tribe-gender has been reported but not returned on, so it must not reach the array
    // here.
    const SPcWeaponInfo* info = tribeOk ? FindById(ms_weaponInfos[tribeGenderType], modelId) : nullptr;
    if (!info)
    {
        KASSERT_AS_FORMAT(false, "false", "tribeGenderType(%d) itemId(%d) modelId(%d) weapon", tribeGenderType, itemId,
                          modelId);
        return false;
    }
    nifName = info->nifName.c_str();
    tciName = info->tciName.c_str();
    left = info->left.c_str();
    right = info->right.c_str();
    bodyL = info->bodyL.c_str();
    bodyR = info->bodyR.c_str();
    zoom = info->zoom;
    return true;
}

// Follows the same rules as GetWeaponInfo for translation, misses and the lifetime of the texts.
bool SPcShape::GetWeaponGuardInfo(int32_t itemId, int32_t tribeGenderType, const char*& nifName, const char*& tciName,
                                  const char*& hand, const char*& body, float& zoom)
{
    const bool tribeOk = IsShapeTribeGender(tribeGenderType);
    KASSERT_AS(tribeOk, "tribeGenderType>=0 && tribeGenderType<TGT_SIZE");
    int32_t modelId = TranslateItemId(itemId);
    const SPcWeaponGuardInfo* info = tribeOk ? FindById(ms_weaponGuardInfos[tribeGenderType], modelId) : nullptr;
    if (!info)
    {
        KASSERT_AS_FORMAT(false, "false", "tribeGenderType(%d) itemId(%d) modelId(%d) weaponGuard", tribeGenderType,
                          itemId, modelId);
        return false;
    }
    nifName = info->nifName.c_str();
    tciName = info->tciName.c_str();
    hand = info->hand.c_str();
    body = info->body.c_str();
    zoom = info->zoom;
    return true;
}

// Steps through the models of one part in id order and starts again at the end. With ids 1, 4 and
// 9, 4 gives 9 and 9 gives 1; an unknown 5 also gives 1. It takes a model id, not an item id. With
// bad arguments or an empty list the id comes back unchanged after a report.
int32_t SPcShape::GetNextModelId(int32_t modelId, int32_t tribeGenderType, int32_t modelType)
{
    const bool tribeOk = IsShapeTribeGender(tribeGenderType);
    const bool typeOk = modelType >= 0 && modelType < MODEL_SIZE;
    KASSERT_AS(tribeOk, "tribeGenderType>=0 && tribeGenderType<TGT_SIZE");
    KASSERT_AS(typeOk, "modelType>=0 && modelType<MODEL_SIZE");
    if (!tribeOk || !typeOk)
        return modelId;
    const std::vector<SPcModelInfo>& list = ms_modelNames[tribeGenderType][modelType];
    auto it = std::lower_bound(list.begin(), list.end(), modelId,
                               [](const SPcModelInfo& e, int32_t key) { return e.id < key; });
    // The test against end must come first, since the iterator is read and advanced after it.
    if (it != list.end() && it->id == modelId && it + 1 != list.end())
        return (it + 1)->id;
    KASSERT_AS(!list.empty(), "ms_modelNames[tribeGenderType][modelType].size()");
    if (list.empty())
        return modelId;
    return list.front().id;
}

// A valid type that hides nothing gives an empty list, while null means the type is out of range
// and has been reported. Callers must test for null.
const std::vector<int32_t>* SPcShape::GetMeshHideInfo(int32_t hideType)
{
    if (hideType < 0 || hideType >= int32_t(ms_meshHideInfos.size()))
    {
        KASSERT_AS_FORMAT(false, "index>=0 && index<int(ms_meshHideInfos.size())", "invalid hide type %d", hideType);
        return nullptr;
    }
    return &ms_meshHideInfos[size_t(hideType)];
}

// Never null: an id outside the list, -1 included, is reported and gives a fixed file name.
const char* SPcShape::GetLodModelName(int32_t lodId)
{
    if (lodId >= 0 && lodId < int32_t(ms_lodModelNames.size()))
        return ms_lodModelNames[size_t(lodId)].c_str();
    KASSERT_AS_FORMAT(false, "false", KTEXT("잘못된 lod id %d"), lodId);
    return "error.nif";
}
