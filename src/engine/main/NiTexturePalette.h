#pragma once
// Textures shared by file name while models load: a stream asks its palette before it keeps a
// new source texture and registers the ones it keeps.
#include "engine/main/NiRefObject.h"
#include "engine/main/NiSmartPointer.h"
#include "engine/main/NiTStringMap.h"

class NiTexture;

NiSmartPointer(NiTexturePalette);

class NiTexturePalette : public NiRefObject
{
public:
    ~NiTexturePalette() override {}

    // The texture registered under the name, or null; the asking texture is never the answer
    // of a search.
    virtual NiTexture* GetTexture(const char* pcName, NiTexture* pkSelf) = 0;
    // Registers or replaces the texture under the name (holding a reference).
    virtual void SetTexture(const char* pcName, NiTexture* pkTexture) = 0;
};

NiSmartPointer(NiDefaultTexturePalette);

class NiDefaultTexturePalette : public NiTexturePalette
{
public:
    // With search-all, a name that misses the map is looked for among every loaded source
    // texture.
    explicit NiDefaultTexturePalette(bool bSearchAll = false);
    ~NiDefaultTexturePalette() override;

    NiTexture* GetTexture(const char* pcName, NiTexture* pkSelf) override;
    void SetTexture(const char* pcName, NiTexture* pkTexture) override;

    virtual void SetSearchAllTextures(bool bSearchAll) { m_bSearchAll = bSearchAll; }
    virtual bool GetSearchAllTextures() const { return m_bSearchAll; }

protected:
    NiTStringPointerMap<NiTexture*> m_kHash;
    bool m_bSearchAll;
};
