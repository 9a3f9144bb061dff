#pragma once
// The appearance of a player character and the character shape tables of
// "xmls\pcShapeInfo.xml": for every tribe and gender, the files of the body parts,
// equipment, weapons and weapon guards, the head morphs, the node names the parts occupy,
// the KFM file, the material hide lists and the LOD model names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TiXmlElement;

struct SPcModelInfo
{
    int32_t id = 0;
    std::string nifName;
    std::string tciName;
    int32_t hideType = -1;
};

struct SPcWeaponInfo
{
    int32_t id = 0;
    std::string nifName;
    std::string tciName;
    std::string left;
    std::string right;
    std::string bodyL;
    std::string bodyR;
    float zoom = 1.0f;
};

struct SPcWeaponGuardInfo
{
    int32_t id = 0;
    std::string nifName;
    std::string tciName;
    std::string hand;
    std::string body;
    float zoom = 1.0f;
};

struct SPcShape
{
    enum
    {
        TRIBE_PAM,
        TRIBE_HUMAN,
        TRIBE_TURGA,
        TRIBE_SIZE
    };
    enum
    {
        GENDER_MALE,
        GENDER_FEMALE,
        GENDER_SIZE
    };
    enum
    {
        MODEL_HEAD,
        MODEL_HAIR,
        MODEL_EYE,
        MODEL_EAR,
        MODEL_HELMET,
        MODEL_BAND,
        MODEL_EYE_EQUIP,
        MODEL_MOUTH,
        MODEL_EAR_EQUIP,
        MODEL_UPPER,
        MODEL_UNDER,
        MODEL_FOOT,
        MODEL_HAND,
        MODEL_SHOULDER,
        MODEL_BELT,
        MODEL_SIZE
    };
    static constexpr int32_t TGT_SIZE = 6;
    static constexpr int32_t MESH_NAME_SIZE = 22;
    static constexpr int32_t MORPH_TYPE_SIZE = 10;
    // Bytes of the records the server sends that the constructors read.
    static constexpr size_t APPEARANCE_RECORD_SIZE = 152;
    static constexpr size_t ENTER_ZONE_RECORD_SIZE = 325;
    // An equipment slot worn empty: -1 in the client's own records (the shape table holds it
    // as a part of its own), 0 in a look record of the server. Neither is an item.
    static constexpr int32_t EMPTY_ITEM = -1;
    static constexpr bool IsEmptyItem(int32_t itemId) { return itemId == EMPTY_ITEM || itemId == 0; }

    struct SPcMorphInfo
    {
        int32_t headId = 0;
        std::string morphNames[MORPH_TYPE_SIZE];
    };

    int32_t tribe;
    int32_t gender;
    int32_t auxValue;
    int32_t headType;
    int32_t hairType;
    int32_t eyeType;
    int32_t earType;
    int32_t helmetEquip;
    int32_t bandEquip;
    int32_t eyeEquip;
    int32_t mouthEquip;
    int32_t earEquip;
    int32_t upperEquip;
    int32_t underEquip;
    int32_t footEquip;
    int32_t handEquip;
    int32_t shoulderEquip;
    int32_t beltEquip;
    int32_t weaponEquip;
    int32_t weaponGuardEquip;
    uint8_t showHelmet;
    int32_t skinColorType;
    int32_t hairColorType;
    int32_t eyeBrowColorType;
    int32_t eyeColorType;

    // Leaves every field unset (zero here, so that copies are well defined).
    SPcShape();
    SPcShape(int32_t tribe, int32_t gender, int32_t headType, int32_t hairType, int32_t eyeType, int32_t earType,
             int32_t helmetEquip, int32_t bandEquip, int32_t eyeEquip, int32_t mouthEquip, int32_t earEquip,
             int32_t upperEquip, int32_t underEquip, int32_t footEquip, int32_t handEquip, int32_t shoulderEquip,
             int32_t beltEquip, int32_t weaponEquip, int32_t weaponGuardEquip);

    // From the character appearance record of the character list and of the packets about
    // other players (little-endian, at least APPEARANCE_RECORD_SIZE bytes; a shorter record
    // gives the default record and a debug report).
    static SPcShape FromAppearanceRecord(const uint8_t* record, size_t size);
    // From the enter-zone record of the local player (at least ENTER_ZONE_RECORD_SIZE bytes).
    static SPcShape FromEnterZoneRecord(const uint8_t* record, size_t size);

    void SetDefault();
    void SetNotLoaded();

    void SetTribe(int32_t value) { tribe = value; }
    void SetGender(int32_t value) { gender = value; }
    void SetHeadType(int32_t value) { headType = value; }
    void SetHairType(int32_t value) { hairType = value; }
    void SetEyeType(int32_t value) { eyeType = value; }
    void SetEarType(int32_t value) { earType = value; }
    void SetHelmetEquip(int32_t value) { helmetEquip = value; }
    void SetBandEquip(int32_t value) { bandEquip = value; }
    void SetEyeEquip(int32_t value) { eyeEquip = value; }
    void SetMouthEquip(int32_t value) { mouthEquip = value; }
    void SetEarEquip(int32_t value) { earEquip = value; }
    void SetUpperEquip(int32_t value) { upperEquip = value; }
    void SetUnderEquip(int32_t value) { underEquip = value; }
    void SetFootEquip(int32_t value) { footEquip = value; }
    void SetHandEquip(int32_t value) { handEquip = value; }
    void SetShoulderEquip(int32_t value) { shoulderEquip = value; }
    void SetBeltEquip(int32_t value) { beltEquip = value; }
    void SetWeaponEquip(int32_t value) { weaponEquip = value; }
    void SetWeaponGuardEquip(int32_t value) { weaponGuardEquip = value; }

    // tribe x 2 + gender, or -1 when tribe or gender is out of range (server values).
    int32_t GetTribeGenderType() const;

    bool GetHeadType(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetHairType(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetEyeType(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetEarType(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetHelmetEquip(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetBandEquip(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetEyeEquip(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetMouthEquip(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetEarEquip(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetUpperEquip(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetUnderEquip(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetFootEquip(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetHandEquip(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetShoulderEquip(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetBeltEquip(const char*& nifName, const char*& tciName, int32_t& hideType, int32_t& lodId) const;
    bool GetWeaponEquip(const char*& nifName, const char*& tciName, const char*& left, const char*& right,
                        const char*& bodyL, const char*& bodyR, float& zoom) const;
    bool GetWeaponGuardEquip(const char*& nifName, const char*& tciName, const char*& hand, const char*& body,
                             float& zoom) const;
    const char* GetKfmName() const;
    // The head's morph names (MORPH_TYPE_SIZE of them), or null.
    const std::string* GetMorphNames() const;

    const char* GetHeadMeshName() const { return GetMeshName(0); }
    const char* GetHairMeshName() const { return GetMeshName(1); }
    const char* GetEyeMeshName(int32_t second) const { return GetMeshName(second ? 3 : 2); }
    const char* GetEarMeshName(int32_t second) const { return GetMeshName(second ? 5 : 4); }
    const char* GetHelmetMeshName() const { return GetMeshName(6); }
    const char* GetBandMeshName() const { return GetMeshName(7); }
    const char* GetEyeEquipMeshName() const { return GetMeshName(8); }
    const char* GetMouthMeshName() const { return GetMeshName(9); }
    const char* GetEarEquipMeshName() const { return GetMeshName(10); }
    const char* GetUpperMeshName() const { return GetMeshName(11); }
    const char* GetUnderMeshName() const { return GetMeshName(12); }
    const char* GetFootMeshName() const { return GetMeshName(13); }
    const char* GetHandMeshName() const { return GetMeshName(14); }
    const char* GetShoulderMeshName(int32_t second) const { return GetMeshName(second ? 16 : 15); }
    const char* GetBeltMeshName() const { return GetMeshName(17); }
    const char* GetWeaponMeshName() const { return GetMeshName(18); }
    const char* GetWeaponMeshName2() const { return GetMeshName(19); }
    const char* GetWeaponGuardMeshName() const { return GetMeshName(20); }
    const char* GetWeaponGuardMeshName2() const { return GetMeshName(21); }

    // The static tables.
    static void Load();
    static void Release();
    static bool GetModelInfo(int32_t id, int32_t tribeGenderType, int32_t modelType, const char*& nifName,
                             const char*& tciName, int32_t& hideType, int32_t& lodId);
    static bool GetWeaponInfo(int32_t itemId, int32_t tribeGenderType, const char*& nifName, const char*& tciName,
                              const char*& left, const char*& right, const char*& bodyL, const char*& bodyR,
                              float& zoom);
    static bool GetWeaponGuardInfo(int32_t itemId, int32_t tribeGenderType, const char*& nifName, const char*& tciName,
                                   const char*& hand, const char*& body, float& zoom);
    // Whether the lookups above would find the part, without a report: a character's look comes
    // from the server, whose ids the tables need not hold.
    static bool HasModelInfo(int32_t id, int32_t tribeGenderType, int32_t modelType);
    static bool HasWeaponInfo(int32_t itemId, int32_t tribeGenderType);
    static bool HasWeaponGuardInfo(int32_t itemId, int32_t tribeGenderType);
    static int32_t GetNextModelId(int32_t modelId, int32_t tribeGenderType, int32_t modelType);
    // The material numbers of the hide type, or null after a report.
    static const std::vector<int32_t>* GetMeshHideInfo(int32_t hideType);
    static const char* GetLodModelName(int32_t lodId);

    static std::string ms_kfmNames[TGT_SIZE];
    static std::vector<std::string> ms_meshNames[TGT_SIZE];
    static std::vector<SPcModelInfo> ms_modelNames[TGT_SIZE][MODEL_SIZE];
    static std::vector<SPcWeaponInfo> ms_weaponInfos[TGT_SIZE];
    static std::vector<SPcWeaponGuardInfo> ms_weaponGuardInfos[TGT_SIZE];
    static std::vector<SPcMorphInfo> ms_morphInfos[TGT_SIZE];
    static std::vector<std::vector<int32_t>> ms_meshHideInfos;
    static std::vector<std::string> ms_lodModelNames;

private:
    const char* GetMeshName(int32_t slot) const;
    bool GetPart(int32_t id, int32_t modelType, const char*& nifName, const char*& tciName, int32_t& hideType,
                 int32_t& lodId) const;
    static void LoadTribeGender(const TiXmlElement* pElem, int32_t tribeGenderType);
};

bool operator==(const SPcShape& a, const SPcShape& b);
