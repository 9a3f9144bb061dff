/*
 * Keeps the texture maps of a property in a slot array, with a separate array of shader maps made
 * on demand, and owns the maps in both. Loading takes two passes: LoadBinary builds the maps and
 * records link IDs, then LinkObject takes the IDs back in the same order and attaches the
 * textures. Older files have their decals moved to the present slots at the end of that second
 * pass. The flag word caches whether a slot past the base is filled and how many decals there are,
 * so code that changes slots has to refresh both. Changes to the slots also move a shared shader
 * input revision.
 */
#include "engine/main/NiTexturingProperty.h"

#include "engine/main/NiPropertyNames.h"
#include "engine/main/NiPropertyState.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"

#include <cstdio>
#include <cstring>

NiImplementRTTI(NiTexturingProperty, NiProperty);
NiImplementCreateObject(NiTexturingProperty);

// Filled by _SDMInit and emptied by _SDMShutdown; lookups by name have a fallback for the time
// outside the two.
NiFixedString NiTexturingProperty::ms_akMapIDtoNames[NiTexturingProperty::INDEX_MAX];

namespace
{
// Indexed by map ID. ID 9 reads "Shader", while slot 9 of the map array holds the second decal, so
// an ID from this table is not in every case a slot number.
const char* const g_apcMapNames[NiTexturingProperty::INDEX_MAX] = {"Base", "Dark",   "Detail",   "Gloss", "Glow",
                                                                   "Bump", "Normal", "Parallax", "Decal", "Shader"};

// Indexed by the mode's value. The viewer code passes CLAMP_MAX_MODES and FILTER_MAX_MODES as the
// table lengths, so a new mode needs a new entry here in the same position.
const char* const g_apcClampNames[] = {"CLAMP_S_CLAMP_T", "CLAMP_S_WRAP_T", "WRAP_S_CLAMP_T", "WRAP_S_WRAP_T"};
const char* const g_apcFilterNames[] = {"FILTER_NEAREST",         "FILTER_BILERP",
                                        "FILTER_TRILERP",         "FILTER_NEAREST_MIPNEAREST",
                                        "FILTER_NEAREST_MIPLERP", "FILTER_BILERP_MIPNEAREST"};

// Eight labels for slots 0 to 7, the ones below DECAL_BASE. Decal slots get a numbered label built
// in GetViewerStrings.
const char* const g_apcMapLabels[] = {"MultiTexture Base Map",   "MultiTexture Dark Map",    "MultiTexture Detail Map",
                                      "MultiTexture Gloss Map",  "MultiTexture Glow Map",    "MultiTexture Bump Map",
                                      "MultiTexture Normal Map", "MultiTexture Parallax Map"};

// Map counts beyond this cannot be held by the slot array (with room for the old-layout move).
const uint32_t MAX_FILE_MAPS = 0xFFF0;

// Just the value 1 announces a transform in the file; another non-zero byte counts as none, and no
// transform data is read after it.
bool HasTransform(uint8_t uc)
{
    return uc == 1;
}
} // namespace

// ---------------------------------------------------------------------------
// Maps

NiTexturingProperty::Map::Map() : m_usFlags(DEFAULT_FLAGS), m_pkTextureTransform(nullptr)
{}

// Takes ownership of the transform, which the destructor deletes, and holds the texture by smart
// pointer. The flags start at zero and the three setters fill in their parts.
NiTexturingProperty::Map::Map(NiTexture* pkTexture, unsigned int uiIndex, int eClampMode, int eFilterMode,
                              NiTextureTransform* pkTransform)
    : m_usFlags(0), m_spTexture(pkTexture), m_pkTextureTransform(pkTransform)
{
    SetTextureIndex(uiIndex);
    SetFilterMode(eFilterMode);
    SetClampMode(eClampMode);
}

NiTexturingProperty::Map::~Map()
{
    delete m_pkTextureTransform;
}

// Takes ownership of the new transform and deletes the old one. Passing the transform already held
// does nothing; without that test it would be deleted and then kept as a dangling pointer.
void NiTexturingProperty::Map::SetTextureTransform(NiTextureTransform* pkTransform)
{
    if (pkTransform == m_pkTextureTransform)
        return;
    // What is compared is whether there is a transform, not its values: going from none to one is
    // a change, swapping one for another is not. It has to run before the member is overwritten.
    NiShaderInputRevision::MoveIfChanged(m_pkTextureTransform == nullptr, pkTransform == nullptr);
    delete m_pkTextureTransform;
    m_pkTextureTransform = pkTransform;
}

// Reads the record that SaveBinary writes, plus two older forms. The texture is not available yet,
// so its link ID is read here and LinkObject sets the texture later.
void NiTexturingProperty::Map::LoadBinary(NiStream& kStream)
{
    kStream.ReadLinkID();
    const uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion >= NI_STREAM_VERSION(20, 1, 0, 2))
    {
        NiStreamLoadBinary(kStream, m_usFlags);
    }
    else
    {
        // Older files hold clamp mode, filter mode and coordinate set as three 32-bit values. They
        // go through the setters, which pack them into the flag word that newer files store
        // directly.
        uint32_t uiClamp = 0, uiFilter = 0, uiSet = 0;
        NiStreamLoadFields(kStream, uiClamp, uiFilter, uiSet);
        SetClampMode(static_cast<int>(uiClamp));
        SetFilterMode(static_cast<int>(uiFilter));
        SetTextureIndex(uiSet);
    }
    if (uiVersion < NI_STREAM_VERSION(10, 3, 0, 4))
    {
        // Two 16-bit values that are no longer used. Reading both into one variable skips the four
        // bytes, which keeps the transform byte below in step.
        uint16_t usDropped = 0;
        NiStreamLoadFields(kStream, usDropped, usDropped);
    }
    uint8_t ucTransform = 0;
    NiStreamLoadBinary(kStream, ucTransform);
    if (HasTransform(ucTransform))
    {
        NiTextureTransform* pkTransform = new NiTextureTransform;
        pkTransform->LoadBinary(kStream);
        SetTextureTransform(pkTransform);
    }
}

void NiTexturingProperty::Map::SaveBinary(NiStream& kStream)
{
    // The order is link ID, flags, transform byte, then the transform if there is one. The
    // subclasses append their own values after this, so their loaders call the base first too.
    kStream.SaveLinkID(m_spTexture);
    NiStreamSaveFields(kStream, m_usFlags, static_cast<uint8_t>(m_pkTextureTransform ? 1 : 0));
    if (m_pkTextureTransform)
        m_pkTextureTransform->SaveBinary(kStream);
}

// The class is compared first because IsEqualDerived casts the other map to its own class without
// a further test. A null argument is unequal. Transforms are compared by value, so two separate
// but identical ones match.
bool NiTexturingProperty::Map::IsEqual(const Map* pkOther) const
{
    if (!pkOther || GetMapClass() != pkOther->GetMapClass())
        return false;
    if (!NiLinksEqual(m_spTexture, pkOther->m_spTexture))
        return false;
    if (m_usFlags != pkOther->m_usFlags)
        return false;
    if ((m_pkTextureTransform == nullptr) != (pkOther->m_pkTextureTransform == nullptr))
        return false;
    if (m_pkTextureTransform && *m_pkTextureTransform != *pkOther->m_pkTextureTransform)
        return false;
    return IsEqualDerived(pkOther);
}

// The copy shares the texture but gets a transform of its own, since each map deletes the
// transform it holds. The caller owns the result.
NiTexturingProperty::Map* NiTexturingProperty::Map::Duplicate() const
{
    // CopyDerived casts this object to the class of the source, so CreateEmpty must make a map of
    // the same class; a new subclass has to supply both.
    Map* pkCopy = CreateEmpty();
    pkCopy->m_usFlags = m_usFlags;
    pkCopy->m_spTexture = m_spTexture;
    if (m_pkTextureTransform)
    {
        const NiTextureTransform& k = *m_pkTextureTransform;
        pkCopy->m_pkTextureTransform = new NiTextureTransform(k.GetTranslate(), k.GetRotate(), k.GetScale(),
                                                              k.GetCenter(), k.GetTransformMethod());
    }
    CopyDerived(pkCopy);
    return pkCopy;
}

// The bump matrix starts as half the identity, and the luma values leave a luminance unchanged if
// used as a scale and an offset.
NiTexturingProperty::BumpMap::BumpMap()
    : m_fLumaScale(1.0f),
      m_fLumaOffset(0.0f),
      m_fBumpMat00(0.5f),
      m_fBumpMat01(0.0f),
      m_fBumpMat10(0.0f),
      m_fBumpMat11(0.5f)
{}

NiTexturingProperty::BumpMap::~BumpMap()
{}

void NiTexturingProperty::BumpMap::LoadBinary(NiStream& kStream)
{
    Map::LoadBinary(kStream);
    NiStreamLoadFields(kStream, m_fLumaScale, m_fLumaOffset, m_fBumpMat00, m_fBumpMat01, m_fBumpMat10, m_fBumpMat11);
}

void NiTexturingProperty::BumpMap::SaveBinary(NiStream& kStream)
{
    Map::SaveBinary(kStream);
    NiStreamSaveFields(kStream, m_fLumaScale, m_fLumaOffset, m_fBumpMat00, m_fBumpMat01, m_fBumpMat10, m_fBumpMat11);
}

// The cast relies on Map::IsEqual having matched the map classes. The six values are compared
// exactly.
bool NiTexturingProperty::BumpMap::IsEqualDerived(const Map* pkOther) const
{
    const BumpMap* pk = static_cast<const BumpMap*>(pkOther);
    return m_fLumaScale == pk->m_fLumaScale && m_fLumaOffset == pk->m_fLumaOffset && m_fBumpMat00 == pk->m_fBumpMat00 &&
           m_fBumpMat01 == pk->m_fBumpMat01 && m_fBumpMat10 == pk->m_fBumpMat10 && m_fBumpMat11 == pk->m_fBumpMat11;
}

void NiTexturingProperty::BumpMap::CopyDerived(Map* pkDest) const
{
    BumpMap* pk = static_cast<BumpMap*>(pkDest);
    pk->m_fLumaScale = m_fLumaScale;
    pk->m_fLumaOffset = m_fLumaOffset;
    pk->SetBumpMat(m_fBumpMat00, m_fBumpMat01, m_fBumpMat10, m_fBumpMat11);
}

NiTexturingProperty::ParallaxMap::ParallaxMap() : m_fParallaxOffset(0.5f)
{}

NiTexturingProperty::ParallaxMap::~ParallaxMap()
{}

void NiTexturingProperty::ParallaxMap::LoadBinary(NiStream& kStream)
{
    Map::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_fParallaxOffset);
}

void NiTexturingProperty::ParallaxMap::SaveBinary(NiStream& kStream)
{
    Map::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_fParallaxOffset);
}

bool NiTexturingProperty::ParallaxMap::IsEqualDerived(const Map* pkOther) const
{
    return m_fParallaxOffset == static_cast<const ParallaxMap*>(pkOther)->m_fParallaxOffset;
}

void NiTexturingProperty::ParallaxMap::CopyDerived(Map* pkDest) const
{
    static_cast<ParallaxMap*>(pkDest)->m_fParallaxOffset = m_fParallaxOffset;
}

NiTexturingProperty::ShaderMap::ShaderMap() : m_uiID(0)
{}

NiTexturingProperty::ShaderMap::ShaderMap(NiTexture* pkTexture, unsigned int uiIndex, int eClampMode, int eFilterMode,
                                          unsigned int uiID, NiTextureTransform* pkTransform)
    : Map(pkTexture, uiIndex, eClampMode, eFilterMode, pkTransform), m_uiID(uiID)
{}

NiTexturingProperty::ShaderMap::~ShaderMap()
{}

// The base record comes first and the ID follows it, as in SaveBinary.
void NiTexturingProperty::ShaderMap::LoadBinary(NiStream& kStream)
{
    Map::LoadBinary(kStream);
    NiStreamLoadBinary(kStream, m_uiID);
}

void NiTexturingProperty::ShaderMap::SaveBinary(NiStream& kStream)
{
    Map::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_uiID);
}

bool NiTexturingProperty::ShaderMap::IsEqualDerived(const Map* pkOther) const
{
    return m_uiID == static_cast<const ShaderMap*>(pkOther)->m_uiID;
}

void NiTexturingProperty::ShaderMap::CopyDerived(Map* pkDest) const
{
    static_cast<ShaderMap*>(pkDest)->m_uiID = m_uiID;
}

// ---------------------------------------------------------------------------
// The property

NiTexturingProperty::NiTexturingProperty() : m_usFlags(DEFAULT_FLAGS), m_kMaps(9, 1), m_pkShaderMaps(nullptr)
{
    m_kMaps.SetAt(DECAL_BASE, nullptr); // nine slots, all empty
}

// Fills the base slot with a map of the named texture, using coordinate set 0, wrapping in both
// directions and bilinear filtering.
NiTexturingProperty::NiTexturingProperty(const char* pcFileName)
    : m_usFlags(DEFAULT_FLAGS), m_kMaps(9, 1), m_pkShaderMaps(nullptr)
{
    NiSourceTexture* pkTexture =
        NiSourceTexture::Create(NiFixedString(pcFileName), NiTexture::ms_kDefaultPrefs, false, false);
    // Writing the last of the nine slots first gives the array its full size, as in the default
    // constructor.
    m_kMaps.SetAt(DECAL_BASE, nullptr);
    m_kMaps.SetAt(BASE_INDEX, new Map(pkTexture, 0, WRAP_S_WRAP_T, FILTER_BILERP, nullptr));
}

// Both arrays hold plain pointers, so the maps have to be deleted one by one before the arrays go.
// Empty slots are null, which delete ignores.
NiTexturingProperty::~NiTexturingProperty()
{
    for (unsigned short i = 0; i < m_kMaps.GetSize(); i++)
        delete m_kMaps.GetAt(i);
    m_kMaps.RemoveAll();
    if (m_pkShaderMaps)
    {
        for (unsigned short i = 0; i < m_pkShaderMaps->GetSize(); i++)
            delete m_pkShaderMaps->GetAt(i);
        delete m_pkShaderMaps;
    }
}

// Takes ownership of the map whatever happens: when the index is too large or the array cannot
// grow, the map is deleted, so the caller must not use it afterwards. A null map empties the slot.
void NiTexturingProperty::SetMap(unsigned int uiIndex, Map* pkMap)
{
    if (uiIndex >= NiMapArray::INVALID_INDEX)
    {
        delete pkMap;
        return;
    }
    const unsigned short usIndex = static_cast<unsigned short>(uiIndex);
    Map* pkOld = GetMap(uiIndex);
    // Storing the same map again must stop here, or the delete of the old map below would free the
    // one just stored.
    if (pkOld == pkMap)
        return;
    if (m_kMaps.SetAtGrow(usIndex, pkMap) == NiMapArray::INVALID_INDEX)
    {
        delete pkMap;
        return;
    }
    delete pkOld;
    NiShaderInputRevision::MoveShared();
    // The base slot does not count as multitexturing. For the others the flag is refreshed after
    // the slot is written, because a null map makes the update scan the array as it now stands.
    if (uiIndex >= 1)
        UpdateMultiTextureFlag(pkMap);
    if (uiIndex >= DECAL_BASE)
        RecountDecals();
}

void NiTexturingProperty::SetBaseMap(Map* pkMap)
{
    SetMap(BASE_INDEX, pkMap);
}

NiTexture* NiTexturingProperty::GetBaseTexture() const
{
    const Map* pk = GetBaseMap();
    return pk ? pk->GetTexture() : nullptr;
}

// Makes a base map with default settings when there is none, so even a null texture leaves a base
// map behind. The filter and clamp setters below do the same.
void NiTexturingProperty::SetBaseTexture(NiTexture* pkTexture)
{
    if (!GetBaseMap())
        SetBaseMap(new Map);
    GetBaseMap()->SetTexture(pkTexture);
}

// Without a base map this answers FILTER_NEAREST, and the clamp getter answers WRAP_S_WRAP_T;
// neither creates a map.
NiTexturingProperty::FilterMode NiTexturingProperty::GetBaseFilterMode() const
{
    const Map* pk = GetBaseMap();
    return pk ? pk->GetFilterMode() : FILTER_NEAREST;
}

void NiTexturingProperty::SetBaseFilterMode(FilterMode e)
{
    if (!GetBaseMap())
        SetBaseMap(new Map);
    GetBaseMap()->SetFilterMode(e);
}

NiTexturingProperty::ClampMode NiTexturingProperty::GetBaseClampMode() const
{
    const Map* pk = GetBaseMap();
    return pk ? pk->GetClampMode() : WRAP_S_WRAP_T;
}

void NiTexturingProperty::SetBaseClampMode(ClampMode e)
{
    if (!GetBaseMap())
        SetBaseMap(new Map);
    GetBaseMap()->SetClampMode(e);
}

unsigned int NiTexturingProperty::GetBaseTextureIndex() const
{
    const Map* pk = GetBaseMap();
    return pk ? pk->GetTextureIndex() : 0;
}

// SetMap accepts a map of any class in this slot, so the class is tested before the cast. A plain
// map in the bump slot gives null here, though GetMap still returns it.
NiTexturingProperty::BumpMap* NiTexturingProperty::GetBumpMap() const
{
    Map* pk = GetMap(BUMP_INDEX);
    return (pk && pk->GetMapClass() == MAP_CLASS_BUMP) ? static_cast<BumpMap*>(pk) : nullptr;
}

NiTexturingProperty::ParallaxMap* NiTexturingProperty::GetParallaxMap() const
{
    Map* pk = GetMap(PARALLAX_INDEX);
    return (pk && pk->GetMapClass() == MAP_CLASS_PARALLAX) ? static_cast<ParallaxMap*>(pk) : nullptr;
}

// Decals are numbered from zero after the fixed slots: decal 0 is slot 8 and decal 3 is slot 11.
// Ownership passes as in SetMap.
void NiTexturingProperty::SetDecalMap(unsigned int uiDecal, Map* pkMap)
{
    SetMap(DECAL_BASE + uiDecal, pkMap);
}

// The shader array stays null until something needs it, so readers test the pointer or the count
// first.
void NiTexturingProperty::EnsureShaderMaps()
{
    if (!m_pkShaderMaps)
        m_pkShaderMaps = new NiShaderMapArray(0, 1);
}

NiTexturingProperty::ShaderMap* NiTexturingProperty::GetShaderMap(unsigned int uiIndex) const
{
    if (!m_pkShaderMaps || uiIndex >= m_pkShaderMaps->GetSize())
        return nullptr;
    return m_pkShaderMaps->GetAt(static_cast<unsigned short>(uiIndex));
}

// Takes ownership of the map. False means that the index was too large or the array could not
// grow, and the map has then been deleted. Storing the map already in the slot changes nothing and
// returns true.
bool NiTexturingProperty::SetShaderMap(unsigned int uiIndex, ShaderMap* pkMap)
{
    EnsureShaderMaps();
    if (uiIndex < m_pkShaderMaps->GetSize())
    {
        const unsigned short usIndex = static_cast<unsigned short>(uiIndex);
        ShaderMap* pkOld = m_pkShaderMaps->GetAt(usIndex);
        if (pkOld == pkMap)
            return true;
        m_pkShaderMaps->SetAt(usIndex, pkMap);
        delete pkOld;
        NiShaderInputRevision::MoveShared();
        return true;
    }
    // Past the end there is nothing to clear, so a null map succeeds without growing the array.
    if (!pkMap)
        return true;
    if (uiIndex >= NiShaderMapArray::INVALID_INDEX ||
        m_pkShaderMaps->SetAtGrow(static_cast<unsigned short>(uiIndex), pkMap) == NiShaderMapArray::INVALID_INDEX)
    {
        delete pkMap;
        return false;
    }
    NiShaderInputRevision::MoveShared();
    return true;
}

// The argument is a shortcut: a map just placed past the base settles the answer, so the flag is
// set without a scan. Null means unknown, and slots 1 and up are searched for a filled one.
// Callers that changed several slots pass null.
void NiTexturingProperty::UpdateMultiTextureFlag(const Map* pkMap)
{
    if (pkMap)
    {
        m_usFlags |= MULTITEXTURE_MASK;
        return;
    }
    bool bMulti = false;
    for (unsigned short i = 1; i < m_kMaps.GetSize() && !bMulti; i++)
        bMulti = m_kMaps.GetAt(i) != nullptr;
    m_usFlags = static_cast<uint16_t>(bMulti ? (m_usFlags | MULTITEXTURE_MASK) : (m_usFlags & ~MULTITEXTURE_MASK));
}

// The count is capped before it goes into its bits in the flag word: 300 decals are recorded as
// 255. The slots themselves are not touched.
void NiTexturingProperty::SetDecalMapCount(unsigned int uiCount)
{
    if (uiCount > 255)
        uiCount = 255;
    SetFlagBits(static_cast<uint16_t>(uiCount), DECAL_COUNT_MASK, DECAL_COUNT_POS);
}

// Counts filled slots, not positions: decals in slots 8 and 10 with slot 9 empty give 2. The count
// therefore does not tell where the last decal is.
void NiTexturingProperty::RecountDecals()
{
    unsigned int uiCount = 0;
    for (unsigned short i = DECAL_BASE; i < m_kMaps.GetSize(); i++)
        if (m_kMaps.GetAt(i))
            uiCount++;
    SetDecalMapCount(uiCount);
}

// Looks through the shared name table first, then compares text, which still finds a name while
// the table is empty. The text comparison is case-sensitive. On failure uiID is left as it was.
bool NiTexturingProperty::GetMapIDFromName(const NiFixedString& kName, unsigned int& uiID)
{
    for (unsigned int i = 0; i < INDEX_MAX; i++)
    {
        if (kName == ms_akMapIDtoNames[i])
        {
            // A null name can equal an entry that has not been filled in, and that must not be
            // taken for a match.
            if (!kName.Exists())
                return false;
            uiID = i;
            return true;
        }
    }
    if (!kName.Exists())
        return false;
    for (unsigned int i = 0; i < INDEX_MAX; i++)
    {
        if (strcmp(kName.GetString(), g_apcMapNames[i]) == 0)
        {
            uiID = i;
            return true;
        }
    }
    return false;
}

// Returns a reference, so the answer for an unknown index has to be a static object.
const NiFixedString& NiTexturingProperty::GetMapNameFromID(unsigned int uiID)
{
    // Indices past the table name no map; they give the null string.
    static const NiFixedString s_kNone;
    return uiID < INDEX_MAX ? ms_akMapIDtoNames[uiID] : s_kNone;
}

// Fills the name table and installs a newly built property, with nine empty slots, as the default
// one.
void NiTexturingProperty::_SDMInit()
{
    for (unsigned int i = 0; i < INDEX_MAX; i++)
        ms_akMapIDtoNames[i] = g_apcMapNames[i];
    NiPropertyState::SetDefaultProperty(new NiTexturingProperty);
}

void NiTexturingProperty::_SDMShutdown()
{
    // Assigning null makes the table drop its strings. The cast selects the assignment from a C
    // string.
    for (unsigned int i = 0; i < INDEX_MAX; i++)
        ms_akMapIDtoNames[i] = static_cast<const char*>(nullptr);
}

// ---------------------------------------------------------------------------
// Streaming

void NiTexturingProperty::LoadBinary(NiStream& kStream)
{
    NiProperty::LoadBinary(kStream);
    const uint32_t uiVersion = kStream.GetFileVersion();

    if (uiVersion >= NI_STREAM_VERSION(20, 1, 0, 2))
    {
        NiStreamLoadBinary(kStream, m_usFlags);
        // The stored count is dropped because LinkObject counts the decals again from the maps
        // that were really loaded.
        SetDecalMapCount(0);
    }
    else
    {
        uint32_t uiApply = 0;
        NiStreamLoadBinary(kStream, uiApply);
        // Both highlight modes of older files are turned into modulate before the mode is packed
        // into the default flags.
        if (uiApply == APPLY_HILIGHT || uiApply == APPLY_HILIGHT2)
            uiApply = APPLY_MODULATE;
        m_usFlags = DEFAULT_FLAGS;
        SetFlagBits(static_cast<uint16_t>(uiApply), APPLY_MODE_MASK, APPLY_MODE_POS);
    }

    // Every slot takes at least its present byte.
    uint32_t uiMaps = 0;
    if (!kStream.LoadArraySize(uiMaps, 1))
        return;
    // The limit is 65520, so with the two extra slots added below the size is at most 65522 and
    // still fits the 16-bit array size.
    if (uiMaps > MAX_FILE_MAPS)
    {
        kStream.SetCorrupt("a texturing property has too many map slots.");
        return;
    }
    for (unsigned short i = 0; i < m_kMaps.GetSize(); i++)
        delete m_kMaps.GetAt(i);
    m_kMaps.RemoveAll();
    const bool bOldLayout = uiVersion < NI_STREAM_VERSION(20, 2, 0, 5);
    // Older files had no normal and parallax slots, so their decals began at slot 6 and later move
    // up by as much as two. Eight slots in such a file reserve ten here; six or fewer hold no
    // decals and need no extra room.
    m_kMaps.SetSize(static_cast<unsigned short>((bOldLayout && uiMaps > 6) ? uiMaps + 2 : uiMaps));

    // LinkObject takes these counts back in the order they are pushed: first the number of slots,
    // then 0 or 1 for each slot. A push added, dropped or moved here needs the same change there.
    kStream.PushLinkIDCount(uiMaps);
    for (uint32_t i = 0; i < uiMaps && !kStream.HasFailed(); i++)
    {
        uint8_t ucPresent = 0;
        NiStreamLoadBinary(kStream, ucPresent);
        kStream.PushLinkIDCount(ucPresent ? 1 : 0);
        Map* pkMap = nullptr;
        if (ucPresent)
        {
            // The file does not record the class of a map; the slot number decides which class
            // reads the record. Slot 7 holds a decal in older files, so it gets a plain map there.
            if (i == BUMP_INDEX)
                pkMap = new BumpMap;
            else if (i == PARALLAX_INDEX && !bOldLayout)
                pkMap = new ParallaxMap;
            else
                pkMap = new Map;
            pkMap->LoadBinary(kStream);
        }
        // The map is stored even when its load failed, so that the array owns it and the
        // destructor frees it. The loop then ends on its own condition.
        m_kMaps.SetAt(static_cast<unsigned short>(i), pkMap);
    }
    if (kStream.HasFailed())
        return;

    uint32_t uiShaderMaps = 0;
    if (!kStream.LoadArraySize(uiShaderMaps, 1))
        return;
    if (uiShaderMaps >= NiShaderMapArray::INVALID_INDEX)
    {
        kStream.SetCorrupt("a texturing property has too many shader maps.");
        return;
    }
    // Pushed even when it is zero, because LinkObject asks for this count in every case.
    kStream.PushLinkIDCount(uiShaderMaps);
    if (uiShaderMaps)
    {
        if (m_pkShaderMaps)
        {
            for (unsigned short i = 0; i < m_pkShaderMaps->GetSize(); i++)
                delete m_pkShaderMaps->GetAt(i);
            m_pkShaderMaps->RemoveAll();
        }
        else
        {
            m_pkShaderMaps = new NiShaderMapArray(0, 1);
        }
        m_pkShaderMaps->SetSize(static_cast<unsigned short>(uiShaderMaps));
        for (uint32_t i = 0; i < uiShaderMaps && !kStream.HasFailed(); i++)
        {
            uint8_t ucPresent = 0;
            NiStreamLoadBinary(kStream, ucPresent);
            kStream.PushLinkIDCount(ucPresent ? 1 : 0);
            ShaderMap* pkMap = nullptr;
            if (ucPresent)
            {
                pkMap = new ShaderMap;
                pkMap->LoadBinary(kStream);
            }
            m_pkShaderMaps->SetAt(static_cast<unsigned short>(i), pkMap);
        }
    }
    // Null forces a scan of the loaded slots, so the flag follows the maps and not the bit in the
    // file. Moving old decals later does not change the answer, since they stay past the base.
    UpdateMultiTextureFlag(nullptr);
}

// Runs after LoadBinary and must ask for counts and links in exactly the order they were recorded
// there. Slot numbers are still those of the file here, which is why old decals move after the map
// links are done.
void NiTexturingProperty::LinkObject(NiStream& kStream)
{
    NiProperty::LinkObject(kStream);
    SetDecalMapCount(0);

    unsigned int uiDecals = 0;
    const unsigned int uiMaps = kStream.GetNumberOfLinkIDs();
    for (unsigned int i = 0; i < uiMaps; i++)
    {
        // A zero count is an empty slot, for which no link ID was read.
        if (kStream.GetNumberOfLinkIDs() == 0)
            continue;
        // The link is taken before looking for the map, so the sequence stays in step even if the
        // slot turns out to be empty.
        NiTexture* pkTexture = static_cast<NiTexture*>(kStream.GetObjectFromLinkID(&NiTexture::ms_RTTI));
        if (Map* pkMap = GetMap(i))
        {
            pkMap->SetTexture(pkTexture);
            if (i >= DECAL_BASE)
                uiDecals++;
        }
    }
    SetDecalMapCount(uiDecals);

    if (kStream.GetFileVersion() < NI_STREAM_VERSION(20, 2, 0, 5))
        MoveOldDecalSlots();

    const unsigned int uiShaderMaps = kStream.GetNumberOfLinkIDs();
    for (unsigned int i = 0; i < uiShaderMaps; i++)
    {
        if (kStream.GetNumberOfLinkIDs() == 0)
            continue;
        NiTexture* pkTexture = static_cast<NiTexture*>(kStream.GetObjectFromLinkID(&NiTexture::ms_RTTI));
        if (ShaderMap* pkMap = GetShaderMap(i))
            pkMap->SetTexture(pkTexture);
    }
}

// Files before the normal and parallax slots kept their first two decals in slots 6 and 7.
void NiTexturingProperty::MoveOldDecalSlots()
{
    // Example: an old file with decals in slots 6, 7 and 8 arrives with a count of 1, for slot 8.
    // That one moves to slot 10, then slots 6 and 7 move to 8 and 9, and the count becomes 3.
    const unsigned short usSize = m_kMaps.GetSize();
    Map* pkSlot6 = usSize > NORMAL_INDEX ? m_kMaps.GetAt(NORMAL_INDEX) : nullptr;
    Map* pkSlot7 = usSize > PARALLAX_INDEX ? m_kMaps.GetAt(PARALLAX_INDEX) : nullptr;
    if (!pkSlot6 && !pkSlot7)
        return;
    // A map in slot 7 always lands in slot 9; the later decals make room for both.
    const unsigned short usShift = pkSlot7 ? 2 : 1;
    unsigned int uiDecals = GetDecalMapCount();
    if (uiDecals != 0)
    {
        // Goes from the top down, so a decal moves into a place that has already been vacated.
        // Going upward would overwrite decals not yet moved.
        for (int i = usSize - 1; i >= DECAL_BASE; i--)
        {
            const unsigned short usFrom = static_cast<unsigned short>(i);
            if (m_kMaps.SetAtGrow(static_cast<unsigned short>(usFrom + usShift), m_kMaps.GetAt(usFrom)) ==
                NiMapArray::INVALID_INDEX)
                return;
            m_kMaps.SetAt(usFrom, nullptr);
        }
    }
    if (pkSlot6)
    {
        m_kMaps.SetAtGrow(DECAL_BASE, pkSlot6);
        // The old slot is cleared without a delete, because the map now belongs to its new slot;
        // leaving both pointers would free it twice.
        m_kMaps.SetAt(NORMAL_INDEX, nullptr);
        uiDecals++;
    }
    else
    {
        m_kMaps.SetAtGrow(DECAL_BASE, nullptr);
    }
    if (pkSlot7)
    {
        m_kMaps.SetAtGrow(DECAL_BASE + 1, pkSlot7);
        m_kMaps.SetAt(PARALLAX_INDEX, nullptr);
        uiDecals++;
    }
    SetDecalMapCount(uiDecals);
}

// Maps are written inside this property, but their textures are separate objects referred to by
// link ID, so the textures have to be registered for saving. When the base returns false the
// textures are not visited.
bool NiTexturingProperty::RegisterStreamables(NiStream& kStream)
{
    if (!NiProperty::RegisterStreamables(kStream))
        return false;
    for (unsigned short i = 0; i < m_kMaps.GetSize(); i++)
    {
        Map* pkMap = m_kMaps.GetAt(i);
        if (pkMap && pkMap->GetTexture())
            pkMap->GetTexture()->RegisterStreamables(kStream);
    }
    if (m_pkShaderMaps)
    {
        for (unsigned short i = 0; i < m_pkShaderMaps->GetSize(); i++)
        {
            ShaderMap* pkMap = m_pkShaderMaps->GetAt(i);
            if (pkMap && pkMap->GetTexture())
                pkMap->GetTexture()->RegisterStreamables(kStream);
        }
    }
    return true;
}

// Writes the present layout, whatever version the property was loaded from. Empty slots are
// written as a zero byte, which keeps the later maps at their slot numbers.
void NiTexturingProperty::SaveBinary(NiStream& kStream)
{
    NiProperty::SaveBinary(kStream);
    NiStreamSaveBinary(kStream, m_usFlags);
    const uint32_t uiMaps = m_kMaps.GetSize();
    NiStreamSaveBinary(kStream, uiMaps);
    for (unsigned short i = 0; i < uiMaps; i++)
    {
        Map* pkMap = m_kMaps.GetAt(i);
        NiStreamSaveBinary(kStream, static_cast<uint8_t>(pkMap ? 1 : 0));
        if (pkMap)
            pkMap->SaveBinary(kStream);
    }
    const uint32_t uiShaderMaps = GetShaderMapCount();
    NiStreamSaveBinary(kStream, uiShaderMaps);
    // The array pointer is used without a test, so GetShaderMapCount has to be zero when there is
    // no array.
    for (unsigned short i = 0; i < uiShaderMaps; i++)
    {
        ShaderMap* pkMap = m_pkShaderMaps->GetAt(i);
        NiStreamSaveBinary(kStream, static_cast<uint8_t>(pkMap ? 1 : 0));
        if (pkMap)
            pkMap->SaveBinary(kStream);
    }
}

// The flags are compared whole, including the cached decal count and multitexture bit. Array sizes
// must match too, so extra empty slots at the end make two properties differ.
bool NiTexturingProperty::IsEqual(NiObject* pkObject)
{
    if (!NiProperty::IsEqual(pkObject))
        return false;
    NiTexturingProperty* pkOther = static_cast<NiTexturingProperty*>(pkObject);
    if (m_usFlags != pkOther->m_usFlags || m_kMaps.GetSize() != pkOther->m_kMaps.GetSize())
        return false;
    for (unsigned short i = 0; i < m_kMaps.GetSize(); i++)
    {
        const Map* pkA = m_kMaps.GetAt(i);
        const Map* pkB = pkOther->m_kMaps.GetAt(i);
        if (!NiLinksEqual(pkA, pkB))
            return false;
    }
    // A shader array that exists but is empty does not equal a missing one.
    if ((m_pkShaderMaps == nullptr) != (pkOther->m_pkShaderMaps == nullptr))
        return false;
    if (m_pkShaderMaps)
    {
        if (m_pkShaderMaps->GetSize() != pkOther->m_pkShaderMaps->GetSize())
            return false;
        for (unsigned short i = 0; i < m_pkShaderMaps->GetSize(); i++)
        {
            const ShaderMap* pkA = m_pkShaderMaps->GetAt(i);
            const ShaderMap* pkB = pkOther->m_pkShaderMaps->GetAt(i);
            if (!NiLinksEqual(pkA, pkB))
                return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Cloning and viewer strings

void NiTexturingProperty::CopyMembers(NiTexturingProperty* pkDest, NiCloningProcess& kCloning)
{
    NiProperty::CopyMembers(pkDest, kCloning);
    pkDest->m_usFlags = m_usFlags;
    // The destination already has slots from its constructor; maps in them are freed before the
    // array is resized.
    for (unsigned short i = 0; i < pkDest->m_kMaps.GetSize(); i++)
        delete pkDest->m_kMaps.GetAt(i);
    pkDest->m_kMaps.RemoveAll();
    pkDest->m_kMaps.SetSize(m_kMaps.GetSize());
    for (unsigned short i = 0; i < m_kMaps.GetSize(); i++)
    {
        const Map* pkMap = m_kMaps.GetAt(i);
        pkDest->m_kMaps.SetAt(i, pkMap ? pkMap->Duplicate() : nullptr);
    }
    if (m_pkShaderMaps)
    {
        pkDest->EnsureShaderMaps();
        pkDest->m_pkShaderMaps->SetSize(m_pkShaderMaps->GetAllocatedSize());
        for (unsigned short i = 0; i < m_pkShaderMaps->GetSize(); i++)
        {
            const ShaderMap* pkMap = m_pkShaderMaps->GetAt(i);
            // Does nothing for an empty slot and frees a map the destination already had there.
            delete pkDest->m_pkShaderMaps->GetAt(i);
            pkDest->m_pkShaderMaps->SetAt(i, pkMap ? static_cast<ShaderMap*>(pkMap->Duplicate()) : nullptr);
        }
    }
}

NiImplementCreateClone(NiTexturingProperty);

// Adds the four lines common to map kinds; GetViewerStrings puts the label and class-specific
// values ahead of them.
void NiTexturingProperty::AddMapViewerStrings(const Map* pkMap, NiViewerStringsArray* pkStrings)
{
    NiViewerStringsAdd(pkStrings, NiViewerStringPointer("m_spTexture ", pkMap->GetTexture()),
                       EnumString("Clamp Mode ", pkMap->GetClampMode(), g_apcClampNames, CLAMP_MAX_MODES),
                       EnumString("Filter Mode", pkMap->GetFilterMode(), g_apcFilterNames, FILTER_MAX_MODES),
                       NiViewerStringUInt("Texture Coord Index ", pkMap->GetTextureIndex()));
}

void NiTexturingProperty::GetViewerStrings(NiViewerStringsArray* pkStrings)
{
    NiProperty::GetViewerStrings(pkStrings);
    pkStrings->Add(NiViewerStringHeader(NiTexturingProperty::ms_RTTI.GetName()));
    for (unsigned short i = 0; i < m_kMaps.GetSize(); i++)
    {
        const Map* pkMap = m_kMaps.GetAt(i);
        if (!pkMap)
            continue;
        if (i < DECAL_BASE)
        {
            pkStrings->Add(NiViewerStringUInt(g_apcMapLabels[i], i));
        }
        else
        {
            char acLabel[64];
            // The number is the decal's own, so slot 8 reads as decal 0. With at most five digits
            // the text fits the buffer easily.
            snprintf(acLabel, sizeof(acLabel), "MultiTexture Decal Map %d", i - DECAL_BASE);
            pkStrings->Add(NiViewerStringUInt(acLabel, i));
        }
        // The class tag is tested, not the slot number, so the cast holds for a map of another
        // kind placed in the slot.
        if (pkMap->GetMapClass() == MAP_CLASS_BUMP)
        {
            const BumpMap* pk = static_cast<const BumpMap*>(pkMap);
            pkStrings->Add(NiViewerStringFloat("m_fLumaScale", pk->GetLumaScale()));
            pkStrings->Add(NiViewerStringFloat("m_fLumaOffset", pk->GetLumaOffset()));
            pkStrings->Add(NiViewerStringFloat("m_fBumpMat00", pk->GetBumpMat00()));
            pkStrings->Add(NiViewerStringFloat("m_fBumpMat01", pk->GetBumpMat01()));
            pkStrings->Add(NiViewerStringFloat("m_fBumpMat10", pk->GetBumpMat10()));
            pkStrings->Add(NiViewerStringFloat("m_fBumpMat11", pk->GetBumpMat11()));
        }
        else if (pkMap->GetMapClass() == MAP_CLASS_PARALLAX)
        {
            pkStrings->Add(
                NiViewerStringFloat("m_fParallaxOffset", static_cast<const ParallaxMap*>(pkMap)->GetOffset()));
        }
        AddMapViewerStrings(pkMap, pkStrings);
    }
    for (unsigned short i = 0; i < GetShaderMapCount(); i++)
    {
        const ShaderMap* pkMap = m_pkShaderMaps->GetAt(i);
        if (!pkMap)
            continue;
        pkStrings->Add(NiViewerStringUInt("Shader Map", i));
        pkStrings->Add(NiViewerStringUInt("m_uiID", pkMap->GetID()));
        AddMapViewerStrings(pkMap, pkStrings);
    }
}
