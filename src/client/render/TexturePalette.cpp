/*
 * Keeps one shared table of textures by normalised name and uses it to swap the base textures of
 * models. A lookup turns the name into a key and searches under the lock; a miss loads the file
 * and registers it, so the next request finds it. The texture changes read name pairs from a file,
 * walk the geometries of a model and ask the palette for each replacement. The palette must
 * therefore be created before any model is changed, while change file identifiers live in a table
 * of their own with its own lock.
 */
#include "client/render/TexturePalette.h"

#include "client/render/ResourceKey.h"
#include "client/render/SceneUtil.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "client/zip/ZipManager.h"
#include "engine/main/NiGeometry.h"
#include "engine/main/NiIntegerExtraData.h"
#include "engine/main/NiPixelData.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/system/NiFilename.h"
#include "framework/base/CriticalSectionProxy.h"

#include <tinyxml.h>

#include <cstring>
#include <vector>

NiPointer<CTexturePalette> CTexturePalette::ms_spTexturePalette;

namespace
{
// Each part buffer is as long as the whole path plus its terminator, so no part can overflow. A
// path such as "textures\body.tga" gives "body.tga".
std::string TexturePaletteFileName(const std::string& path)
{
    const unsigned int size = static_cast<unsigned int>(path.size() + 1);
    std::vector<char> drive(size), dir(size), name(size), ext(size);
    NiFilename::SplitPath(path.c_str(), drive.data(), size, dir.data(), size, name.data(), size, ext.data(), size);
    return std::string(name.data()) + ext.data();
}
} // namespace

std::string CTexturePalette::NormaliseKey(const char* pcName)
{
    std::string key = pcName ? pcName : "";
    ToLower(key);
    // "C:\Data\Stone.TGA" becomes "stone.tga", while the relative "ui\Stone.tga" keeps its folder
    // and becomes "ui\stone.tga". Rooted files of the same name in different folders therefore
    // share one entry.
    const bool drive = key.size() > 4 && key[1] == ':';
    const bool rooted = key.size() > 1 && (key[0] == '/' || key[0] == '\\');
    return drive || rooted ? TexturePaletteFileName(key) : key;
}

void CTexturePalette::Create()
{
    KASSERT(NULL == ms_spTexturePalette);
    if (ms_spTexturePalette)
        return;
    ms_spTexturePalette = new CTexturePalette;
    // Done after the pointer is set, on a palette that is already reachable through Get.
    ms_spTexturePalette->CreateBlankTexture();
}

void CTexturePalette::Destroy()
{
    KASSERT(ms_spTexturePalette);
    ms_spTexturePalette = nullptr;
}

CTexturePalette* CTexturePalette::Get()
{
    KASSERT(ms_spTexturePalette);
    return ms_spTexturePalette;
}

NiTexture* CTexturePalette::GetTexture(const char* pcName, NiTexture* pkSelf)
{
    const std::string key = NormaliseKey(pcName);
    CCriticalSectionProxy guard(&m_lock);
    return NiDefaultTexturePalette::GetTexture(key.c_str(), pkSelf);
}

void CTexturePalette::SetTexture(const char* pcName, NiTexture* pkTexture)
{
    // The key is built before the lock is taken, so the lock covers only the table work.
    const std::string key = NormaliseKey(pcName);
    // The old texture, if replaced, is released after the lock.
    NiPointer<NiTexture> spOld;
    CCriticalSectionProxy guard(&m_lock);
    spOld = NiDefaultTexturePalette::GetTexture(key.c_str(), nullptr);
    NiDefaultTexturePalette::SetTexture(key.c_str(), pkTexture);
}

NiTexture* CTexturePalette::FindOrLoadTexture(const char* pcName)
{
    std::string lower = pcName ? pcName : "";
    ToLower(lower);
    if (NiTexture* texture = GetTexture(lower.c_str(), nullptr))
        return texture;
    return LoadTexture(lower.c_str());
}

// Always makes a new texture and replaces an entry of the same name; callers wanting the shared
// one go through FindOrLoadTexture. A failure registers nothing, so the next request tries the
// file again.
NiTexture* CTexturePalette::LoadTexture(const char* pcName)
{
    const std::string name = pcName ? pcName : "";
    std::string path;
    CDataPath::GetTexturePath(name.c_str(), path);
    NiPointer<NiSourceTexture> texture = NiSourceTexture::Create(NiFixedString(path.c_str()));
    if (!texture)
    {
        DebugTrace("CTexturePalette: texture \"%s\" cannot be made", path.c_str());
        return nullptr;
    }
    // The texture was made with its full path. It takes the requested name back, since the texture
    // changes compare file names read from the texture.
    texture->SetFilename(NiFixedString(name.c_str()));
    SetTexture(name.c_str(), texture);
    // The local pointer lets go on return; the reference held by the palette entry keeps the
    // texture alive for the caller.
    return texture;
}

void CTexturePalette::CreateBlankTexture()
{
    std::string path;
    CDataPath::GetTexturePath("empty.bmp", path);
    NiPointer<NiSourceTexture> texture = NiSourceTexture::Create(NiFixedString(path.c_str()));
    if (!texture)
        return;
    // Registered before its pixels are touched, so the entry exists even when they cannot be read
    // below.
    SetTexture("", texture);
    texture->LoadPixelDataFromFile();
    NiPixelData* pPixelData = texture->GetSourcePixelData();
    if (!pPixelData)
    {
        DebugTrace("pPixelData: the blank texture \"%s\" cannot be read", path.c_str());
        return;
    }
    // Only level 0 is cleared. The change mark tells the renderer that its copy is out of date.
    std::memset(pPixelData->GetPixels(0), 0, pPixelData->GetSizeInBytes(0));
    pPixelData->MarkAsChanged();
}

void CTexturePalette::RemoveAllTextures()
{
    // Declared before the guard, so it is destroyed after it: the textures are let go once the
    // lock is free, and no texture is deleted while the table is held.
    std::vector<NiPointer<NiTexture>> released;
    CCriticalSectionProxy guard(&m_lock);
    NiTMapIterator pos = m_kHash.GetFirstPos();
    while (pos)
    {
        const char* name = nullptr;
        NiTexture* texture = nullptr;
        m_kHash.GetNext(pos, name, texture);
        if (texture)
        {
            // The list takes its own reference first. Giving up the table's reference then cannot
            // delete the texture inside the loop.
            released.push_back(texture);
            texture->DecRefCount();
        }
    }
    m_kHash.RemoveAll();
}

void CTexturePalette::ClearTextures()
{
    RemoveAllTextures();
    // The empty name keeps answering with the blank texture after a map change.
    CreateBlankTexture();
}

unsigned int CTexturePalette::GetCount()
{
    CCriticalSectionProxy guard(&m_lock);
    return m_kHash.GetCount();
}

// ---- texture changes ----

namespace
{
CRITICAL_SECTION& TextureChangeIdLock()
{
    static CRITICAL_SECTION s_lock;
    return s_lock;
}

std::map<CResourceKey, int>& TextureChangeIds()
{
    static std::map<CResourceKey, int> s_ids;
    return s_ids;
}

// The base map and its source texture of a geometry, or null.
NiTexturingProperty::Map* TextureChangeBaseMap(NiGeometry* geometry, NiSourceTexture*& texture)
{
    texture = nullptr;
    NiTexturingProperty* property =
        static_cast<NiTexturingProperty*>(geometry->GetProperty(NiTexturingProperty::GetType()));
    NiTexturingProperty::Map* map = property ? property->GetBaseMap() : nullptr;
    texture = map ? NiDynamicCast(NiSourceTexture, map->GetTexture()) : nullptr;
    // The texture can be set although null is returned, when it has no file name, so callers must
    // test the map and not the texture.
    if (!texture || !texture->GetFilename().Exists())
        return nullptr;
    return map;
}

void TextureChangeSetTexture(NiGeometry* geometry, NiTexturingProperty::Map* map, const std::string& name)
{
    // A name that cannot be loaded gives null, and the map is then left without a texture.
    map->SetTexture(CTexturePalette::Get()->FindOrLoadTexture(name.c_str()));
    if (NiGeometryData* data = geometry->GetModelData())
    {
        data->SetConsistency(NiGeometryData::MUTABLE);
        data->MarkAsChanged(8);
    }
}
} // namespace

int GetTextureChangeId(const char* changeFile)
{
    std::string lower = changeFile ? changeFile : "";
    ToLower(lower);
    const CResourceKey key(lower);
    CCriticalSectionProxy guard(&TextureChangeIdLock());
    auto& ids = TextureChangeIds();
    auto it = ids.find(key);
    if (it != ids.end())
        return it->second;
    // Entries are never erased singly, so the table's size is the next free number: "a.xml" gets
    // 0, "b.xml" gets 1, and "A.XML" gets 0 again.
    const int id = static_cast<int>(ids.size());
    ids.emplace(key, id);
    return id;
}

// Numbering starts again at 0, so identifiers taken before and after this call must not be
// compared.
void ClearTextureChangeIds()
{
    CCriticalSectionProxy guard(&TextureChangeIdLock());
    TextureChangeIds().clear();
}

void ReadTextureChanges(const TiXmlElement* root, std::map<std::string, std::string>& changes)
{
    for (const TiXmlElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
    {
        const char* name = e->Attribute("name");
        const char* changeName = e->Attribute("changeName");
        // Names are stored as written, and the later lookup tells upper from lower case.
        changes.emplace(name ? name : "", changeName ? changeName : "");
    }
}

void ApplyTextureChangeInfo(NiAVObject* root, const char* changeFile, const char* subFolder)
{
    if (!root || !changeFile)
        return;
    std::string path;
    if (subFolder)
        CDataPath::GetModelSubPath(changeFile, subFolder, path);
    else
        CDataPath::GetModelPath(changeFile, path);
    TiXmlDocument document;
    if (!LoadFromZip(document, path.c_str()) || !document.RootElement())
    {
        DebugTrace("ApplyTextureChangeInfo: \"%s\" cannot be read", path.c_str());
        return;
    }
    std::map<std::string, std::string> changes;
    ReadTextureChanges(document.RootElement(), changes);
    // The identifier is taken only once the file has been read, so an unreadable file uses up no
    // number. The sub-folder is not part of it: the same file name in two folders shares one.
    ApplyTextureChanges(root, changes, GetTextureChangeId(changeFile));
}

void ApplyTextureChanges(NiAVObject* root, const std::map<std::string, std::string>& changes, int id)
{
    // The replacement step uses the palette without a check of its own.
    if (!CTexturePalette::Exists())
        return;
    CObjectList geometries;
    CollectGeometries(root, geometries);
    const NiFixedString mtc("mtc");
    for (NiTListIterator pos = geometries.GetHeadPos(); pos;)
    {
        NiGeometry* geometry = static_cast<NiGeometry*>(geometries.GetNext(pos));
        NiSourceTexture* texture = nullptr;
        NiTexturingProperty::Map* map = TextureChangeBaseMap(geometry, texture);
        if (!map)
            continue;
        // Matching goes by the texture the geometry has now. After "a.tga" was swapped for
        // "b.tga", a further table has to name "b.tga" to change it again.
        auto it = changes.find(TexturePaletteFileName(texture->GetFilename().GetString()));
        if (it == changes.end())
            continue;
        TextureChangeSetTexture(geometry, map, it->second);
        if (id != -1)
        {
            // A model changed again carries its latest identifier, once.
            geometry->RemoveExtraData(mtc);
            geometry->AddExtraData(mtc, new NiIntegerExtraData(id));
        }
    }
}

void ChangeTextureLetter(NiAVObject* root, const char* text, char letter)
{
    if (!CTexturePalette::Exists())
        return;
    CObjectList geometries;
    CollectGeometries(root, geometries);
    for (NiTListIterator pos = geometries.GetHeadPos(); pos;)
    {
        NiGeometry* geometry = static_cast<NiGeometry*>(geometries.GetNext(pos));
        NiSourceTexture* texture = nullptr;
        NiTexturingProperty::Map* map = TextureChangeBaseMap(geometry, texture);
        if (!map)
            continue;
        std::string name = texture->GetFilename().GetString();
        const size_t n = name.size();
        // The length test comes first, as a shorter name would make the index wrap round. In
        // "body_a.tga" the length is 10 and index 5 holds the "a"; the letter "b" turns it into
        // "body_b.tga".
        if (n <= 4 || name[n - 5] < 'a' || name[n - 5] > 'z' || !texture->GetFilename().Contains(text))
            continue;
        name[n - 5] = letter;
        TextureChangeSetTexture(geometry, map, TexturePaletteFileName(name));
    }
}
