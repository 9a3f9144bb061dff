/*
 * Each slot holds a Map that packs its coordinate set, filter and clamp mode into one 16-bit flag
 * word and can carry a texture and a transform; subclasses add values of their own. The property
 * keeps its apply mode, a multitexture bit and a decal count in a second flag word. Changes to
 * those property flags, to a map's coordinate set or to whether it has a texture go through
 * setters that report to NiShaderInputRevision, so writing the fields directly would leave the
 * revision behind. Shader maps sit in a list apart from the numbered slots.
 */
#pragma once
// Which textures a geometry is drawn with and how each is sampled: numbered map slots (base,
// dark, detail, gloss, glow, bump, normal, parallax, then decals) and an optional list of
// shader maps that custom shaders find by number.
#include "engine/main/NiFixedString.h"
#include "engine/main/NiProperty.h"
#include "engine/main/NiShaderInputRevision.h"
#include "engine/main/NiTArray.h"
#include "engine/main/NiTexture.h"
#include "engine/main/NiTextureTransform.h"

#include <cstdint>

NiSmartPointer(NiTexturingProperty);

class NiTexturingProperty : public NiProperty
{
    NiDeclareRTTI;
    NiDeclareStream;
    NiDeclareViewerStrings;
    NiDeclareClone(NiTexturingProperty);

public:
    // The value is kept in bits 1 to 3 of the property's flags, so renumbering a mode changes the
    // meaning of flag words that already exist, DEFAULT_FLAGS among them.
    enum ApplyMode
    {
        APPLY_REPLACE = 0,
        APPLY_DECAL = 1,
        APPLY_MODULATE = 2,
        APPLY_HILIGHT = 3,
        APPLY_HILIGHT2 = 4,
        APPLY_MAX_MODES = 5
    };

    // Stored in four bits of a map's flags. GetFilterMode casts those bits as they are, so a value
    // from 6 to 15 comes back without a name here.
    enum FilterMode
    {
        FILTER_NEAREST = 0,
        FILTER_BILERP = 1,
        FILTER_TRILERP = 2,
        FILTER_NEAREST_MIPNEAREST = 3,
        FILTER_NEAREST_MIPLERP = 4,
        FILTER_BILERP_MIPNEAREST = 5,
        FILTER_MAX_MODES = 6
    };

    // The two low bits act independently: bit 0 wraps T and bit 1 wraps S, so 2 wraps S only and 3
    // wraps both.
    enum ClampMode
    {
        CLAMP_S_CLAMP_T = 0,
        CLAMP_S_WRAP_T = 1,
        WRAP_S_CLAMP_T = 2,
        WRAP_S_WRAP_T = 3,
        CLAMP_MAX_MODES = 4
    };

    enum MapEnum
    {
        BASE_INDEX = 0,
        DARK_INDEX = 1,
        DETAIL_INDEX = 2,
        GLOSS_INDEX = 3,
        GLOW_INDEX = 4,
        BUMP_INDEX = 5,
        NORMAL_INDEX = 6,
        PARALLAX_INDEX = 7,
        // First of an open run: GetDecalMap adds the decal number to this, so decal 0 is slot 8
        // and decal 2 is slot 10.
        DECAL_BASE = 8,
        // Decal 1 has the number 9 as well. The two don't collide because decals live in m_kMaps
        // and shader maps in m_pkShaderMaps, so GetMap(9) yields a decal and not a shader map.
        SHADER_BASE = 9,
        // Sizes the table of slot names; it is no limit on the slots, since decals run past it.
        INDEX_MAX = 10
    };

    // Returned by the virtual GetMapClass, so code that holds a plain Map pointer can tell which
    // subclass it has before casting.
    enum MapClassID
    {
        MAP_CLASS_BASE = 0,
        MAP_CLASS_BUMP = 1,
        MAP_CLASS_PARALLAX = 2,
        MAP_CLASS_SHADER = 3
    };

    // One sampled texture. Owned by its property; holds a reference on the texture and owns
    // its coordinate transform.
    class Map : public NiMemObject
    {
    public:
        enum
        {
            // Reads as clamp field 3 (WRAP_S_WRAP_T), filter field 1 (FILTER_BILERP) and
            // coordinate set 0.
            DEFAULT_FLAGS = 0x3100,
            TEXCOORD_MASK = 0x00FF,
            TEXCOORD_POS = 0,
            FILTER_MASK = 0x0F00,
            FILTER_POS = 8,
            CLAMP_MASK = 0x3000,
            CLAMP_POS = 12
        };

        Map();
        Map(NiTexture* pkTexture, unsigned int uiIndex, int eClampMode = WRAP_S_WRAP_T, int eFilterMode = FILTER_BILERP,
            NiTextureTransform* pkTransform = nullptr);
        // Virtual because the property holds and deletes its maps through Map pointers, whichever
        // subclass they are.
        virtual ~Map();
        // A memberwise copy would leave two maps owning the same transform; Duplicate is the way
        // to copy.
        Map(const Map&) = delete;
        Map& operator=(const Map&) = delete;

        virtual void LoadBinary(NiStream& kStream);
        virtual void SaveBinary(NiStream& kStream);
        virtual unsigned int GetMapClass() const { return MAP_CLASS_BASE; }

        NiTexture* GetTexture() const { return m_spTexture; }
        // Whether a map holds a texture, and the coordinate set it reads, are what materials
        // read of it: a change of either moves the shader input revision.
        void SetTexture(NiTexture* pkTexture)
        {
            // Compares null against null, before the assignment overwrites the old state. Swapping
            // one texture for another therefore leaves the revision alone; only gaining or losing
            // a texture moves it.
            NiShaderInputRevision::MoveIfChanged(m_spTexture == nullptr, pkTexture == nullptr);
            m_spTexture = pkTexture;
        }
        uint16_t GetFlags() const { return m_usFlags; }
        void SetFlags(uint16_t us)
        {
            // Only the low eight bits count here, so a new filter or clamp mode doesn't move the
            // revision.
            NiShaderInputRevision::MoveIfChanged(m_usFlags & TEXCOORD_MASK, us & TEXCOORD_MASK);
            m_usFlags = us;
        }
        unsigned int GetTextureIndex() const { return (m_usFlags & TEXCOORD_MASK) >> TEXCOORD_POS; }
        void SetTextureIndex(unsigned int ui) { SetField(ui, TEXCOORD_MASK, TEXCOORD_POS); }
        FilterMode GetFilterMode() const { return static_cast<FilterMode>((m_usFlags & FILTER_MASK) >> FILTER_POS); }
        void SetFilterMode(int e) { SetField(static_cast<unsigned int>(e), FILTER_MASK, FILTER_POS); }
        ClampMode GetClampMode() const { return static_cast<ClampMode>((m_usFlags & CLAMP_MASK) >> CLAMP_POS); }
        void SetClampMode(int e) { SetField(static_cast<unsigned int>(e), CLAMP_MASK, CLAMP_POS); }
        NiTextureTransform* GetTextureTransform() const { return m_pkTextureTransform; }
        // The map owns the transform from then on; the previous one is deleted.
        void SetTextureTransform(NiTextureTransform* pkTransform);

        // Same class, texture, flags, transform and derived fields.
        bool IsEqual(const Map* pkOther) const;
        // A deep copy: same flags and derived fields, the texture shared, a new transform.
        Map* Duplicate() const;

    protected:
        // Replaces one field and keeps the other bits, going through SetFlags so that the revision
        // check still runs. Bits that don't fit the mask are dropped: coordinate set 0x102 is
        // stored as 2, and clamp mode 4 becomes 0.
        void SetField(unsigned int uiValue, uint16_t usMask, unsigned int uiPos)
        {
            SetFlags(static_cast<uint16_t>((m_usFlags & ~usMask) | ((uiValue << uiPos) & usMask)));
        }
        // Hook for the values a subclass adds; a plain map has none, so it has nothing that could
        // differ.
        virtual bool IsEqualDerived(const Map*) const { return true; }
        // Each subclass returns a new object of its own class, so a copy made through a Map
        // pointer keeps its type. A new subclass needs its own override, or it would be created as
        // its parent class.
        virtual Map* CreateEmpty() const { return new Map; }
        virtual void CopyDerived(Map*) const {}

        friend class NiTexturingProperty;

        uint16_t m_usFlags;
        NiTexturePtr m_spTexture;
        // A plain pointer although the map owns the object, so replacing it by hand would leak the
        // previous transform; null means no transform.
        NiTextureTransform* m_pkTextureTransform;
    };

    class BumpMap : public Map
    {
    public:
        BumpMap();
        ~BumpMap() override;
        void LoadBinary(NiStream& kStream) override;
        void SaveBinary(NiStream& kStream) override;
        unsigned int GetMapClass() const override { return MAP_CLASS_BUMP; }

        // The luma and matrix values are plain stores that don't touch the shader input revision,
        // unlike the texture and the coordinate set.
        float GetLumaScale() const { return m_fLumaScale; }
        void SetLumaScale(float f) { m_fLumaScale = f; }
        float GetLumaOffset() const { return m_fLumaOffset; }
        void SetLumaOffset(float f) { m_fLumaOffset = f; }
        float GetBumpMat00() const { return m_fBumpMat00; }
        float GetBumpMat01() const { return m_fBumpMat01; }
        float GetBumpMat10() const { return m_fBumpMat10; }
        float GetBumpMat11() const { return m_fBumpMat11; }
        void SetBumpMat(float f00, float f01, float f10, float f11)
        {
            m_fBumpMat00 = f00;
            m_fBumpMat01 = f01;
            m_fBumpMat10 = f10;
            m_fBumpMat11 = f11;
        }

    protected:
        bool IsEqualDerived(const Map* pkOther) const override;
        Map* CreateEmpty() const override { return new BumpMap; }
        void CopyDerived(Map* pkDest) const override;

        float m_fLumaScale;
        float m_fLumaOffset;
        float m_fBumpMat00;
        float m_fBumpMat01;
        float m_fBumpMat10;
        float m_fBumpMat11;
    };

    class ParallaxMap : public Map
    {
    public:
        ParallaxMap();
        ~ParallaxMap() override;
        void LoadBinary(NiStream& kStream) override;
        void SaveBinary(NiStream& kStream) override;
        unsigned int GetMapClass() const override { return MAP_CLASS_PARALLAX; }

        float GetOffset() const { return m_fParallaxOffset; }
        void SetOffset(float f) { m_fParallaxOffset = f; }

    protected:
        bool IsEqualDerived(const Map* pkOther) const override;
        Map* CreateEmpty() const override { return new ParallaxMap; }
        void CopyDerived(Map* pkDest) const override;

        float m_fParallaxOffset;
    };

    class ShaderMap : public Map
    {
    public:
        ShaderMap();
        // The ID comes before the transform, so the fifth argument means something else here than
        // in the Map constructor.
        ShaderMap(NiTexture* pkTexture, unsigned int uiIndex, int eClampMode = WRAP_S_WRAP_T,
                  int eFilterMode = FILTER_BILERP, unsigned int uiID = 0, NiTextureTransform* pkTransform = nullptr);
        ~ShaderMap() override;
        void LoadBinary(NiStream& kStream) override;
        void SaveBinary(NiStream& kStream) override;
        unsigned int GetMapClass() const override { return MAP_CLASS_SHADER; }

        // Stored in the map itself and separate from its position in the property's shader map
        // list; changing it doesn't move the map within the list.
        unsigned int GetID() const { return m_uiID; }
        void SetID(unsigned int ui) { m_uiID = ui; }

    protected:
        bool IsEqualDerived(const Map* pkOther) const override;
        Map* CreateEmpty() const override { return new ShaderMap; }
        void CopyDerived(Map* pkDest) const override;

        uint32_t m_uiID;
    };

    typedef NiTPrimitiveArray<Map*> NiMapArray;
    typedef NiTPrimitiveArray<ShaderMap*> NiShaderMapArray;

    enum
    {
        // Apply mode field 2 (APPLY_MODULATE), no decals and the multitexture bit clear.
        DEFAULT_FLAGS = 0x0004,
        MULTITEXTURE_MASK = 0x0001,
        APPLY_MODE_MASK = 0x000E,
        APPLY_MODE_POS = 1,
        // Eight bits, so the count field can't express more than 255 decals.
        DECAL_COUNT_MASK = 0x0FF0,
        DECAL_COUNT_POS = 4
    };

    NiTexturingProperty();
    // A base map over a source texture read from the file.
    explicit NiTexturingProperty(const char* pcFileName);
    ~NiTexturingProperty() override;

    int Type() const override { return NiProperty::TEXTURING; }
    static int GetType() { return NiProperty::TEXTURING; }

    uint16_t GetFlags() const { return m_usFlags; }
    // A change of the flags, or of any slot, moves the shader input revision: materials read
    // the apply mode, the maps and their count.
    void SetFlags(uint16_t us)
    {
        NiShaderInputRevision::MoveIfChanged(m_usFlags, us);
        m_usFlags = us;
    }
    ApplyMode GetApplyMode() const { return static_cast<ApplyMode>((m_usFlags & APPLY_MODE_MASK) >> APPLY_MODE_POS); }
    void SetApplyMode(ApplyMode e)
    {
        // Going from the default 0x0004 to APPLY_HILIGHT clears bits 1 to 3, then sets 3 << 1,
        // giving 0x0006; the multitexture bit and decal count survive.
        SetFlags(static_cast<uint16_t>((m_usFlags & ~APPLY_MODE_MASK) | ((e << APPLY_MODE_POS) & APPLY_MODE_MASK)));
    }
    bool IsMultiTexture() const { return (m_usFlags & MULTITEXTURE_MASK) != 0; }
    unsigned int GetDecalMapCount() const { return (m_usFlags & DECAL_COUNT_MASK) >> DECAL_COUNT_POS; }

    // The slots: size is one past the highest slot ever filled.
    const NiMapArray& GetMaps() const { return m_kMaps; }
    // Counts slots and not maps: with only a glow map in slot 4 the result is 5, so loops over the
    // slots must expect null entries.
    unsigned int GetMapCount() const { return m_kMaps.GetSize(); }
    Map* GetMap(unsigned int uiIndex) const
    {
        // The bound is tested on the full index before the cast to 16 bits. Without that order
        // 65544 would be cut to 8 and return the first decal.
        return uiIndex < m_kMaps.GetAllocatedSize() ? m_kMaps.GetAt(static_cast<unsigned short>(uiIndex)) : nullptr;
    }
    // Stores the map (the property owns it); the previous map of the slot is deleted.
    void SetMap(unsigned int uiIndex, Map* pkMap);

    Map* GetBaseMap() const { return GetMap(BASE_INDEX); }
    void SetBaseMap(Map* pkMap);
    NiTexture* GetBaseTexture() const;
    void SetBaseTexture(NiTexture* pkTexture);
    FilterMode GetBaseFilterMode() const;
    void SetBaseFilterMode(FilterMode e);
    ClampMode GetBaseClampMode() const;
    void SetBaseClampMode(ClampMode e);
    unsigned int GetBaseTextureIndex() const;

    Map* GetDarkMap() const { return GetMap(DARK_INDEX); }
    void SetDarkMap(Map* pkMap) { SetMap(DARK_INDEX, pkMap); }
    Map* GetDetailMap() const { return GetMap(DETAIL_INDEX); }
    void SetDetailMap(Map* pkMap) { SetMap(DETAIL_INDEX, pkMap); }
    Map* GetGlossMap() const { return GetMap(GLOSS_INDEX); }
    void SetGlossMap(Map* pkMap) { SetMap(GLOSS_INDEX, pkMap); }
    Map* GetGlowMap() const { return GetMap(GLOW_INDEX); }
    void SetGlowMap(Map* pkMap) { SetMap(GLOW_INDEX, pkMap); }
    BumpMap* GetBumpMap() const;
    // The typed parameter keeps other kinds of map out of this slot at compile time; ownership
    // passes on as in SetMap.
    void SetBumpMap(BumpMap* pkMap) { SetMap(BUMP_INDEX, pkMap); }
    Map* GetNormalMap() const { return GetMap(NORMAL_INDEX); }
    void SetNormalMap(Map* pkMap) { SetMap(NORMAL_INDEX, pkMap); }
    ParallaxMap* GetParallaxMap() const;
    void SetParallaxMap(ParallaxMap* pkMap) { SetMap(PARALLAX_INDEX, pkMap); }
    Map* GetDecalMap(unsigned int uiDecal) const { return GetMap(DECAL_BASE + uiDecal); }
    void SetDecalMap(unsigned int uiDecal, Map* pkMap);

    // Null when there is no list, so callers must test it; GetShaderMapCount treats that case as
    // zero.
    const NiShaderMapArray* GetShaderMaps() const { return m_pkShaderMaps; }
    unsigned int GetShaderMapCount() const { return m_pkShaderMaps ? m_pkShaderMaps->GetSize() : 0; }
    ShaderMap* GetShaderMap(unsigned int uiIndex) const;
    // Stores the shader map (the property owns it); see the source for the rules.
    bool SetShaderMap(unsigned int uiIndex, ShaderMap* pkMap);

    // Sets bit 0 for a stored map; for null rescans slots 1 and up.
    void UpdateMultiTextureFlag(const Map* pkMap);

    // The shared slot names: "Base" ... "Parallax", "Decal" (8) and "Shader" (9).
    static bool GetMapIDFromName(const NiFixedString& kName, unsigned int& uiID);
    static const NiFixedString& GetMapNameFromID(unsigned int uiID);

    static void _SDMInit();
    static void _SDMShutdown();

protected:
    // Takes the value unshifted: a decal count of 3 with mask 0x0FF0 and position 4 sets 0x0030.
    // Excess bits are masked off, and a changed word moves the revision through SetFlags.
    void SetFlagBits(uint16_t usValue, uint16_t usMask, unsigned int uiPos)
    {
        SetFlags(static_cast<uint16_t>((m_usFlags & ~usMask) | ((usValue << uiPos) & usMask)));
    }
    void SetDecalMapCount(unsigned int uiCount);
    void RecountDecals();
    void MoveOldDecalSlots();
    void EnsureShaderMaps();
    static void AddMapViewerStrings(const Map* pkMap, NiViewerStringsArray* pkStrings);

    uint16_t m_usFlags;
    NiMapArray m_kMaps;
    NiShaderMapArray* m_pkShaderMaps;

    // Indexed by the MapEnum numbers, so a new fixed slot needs a name at the same position.
    static NiFixedString ms_akMapIDtoNames[INDEX_MAX];
};
