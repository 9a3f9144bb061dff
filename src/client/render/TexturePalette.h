#pragma once
// Textures shared by name: the palette every model load registers its textures in and game
// code asks for textures, with the blank texture under the empty name; and the texture-change
// tables that swap a model's base textures.
//
// Names are lower-cased; a path with a drive letter or a leading slash is keyed by its file
// name and extension alone. Both lookups (the engine's and the game's) use that key, so a
// texture named by a NIF file in any case or folder is shared with the game's requests.
#include "engine/main/NiTexturePalette.h"
#include "platform/os/Sync.h"

#include <map>
#include <string>

class NiAVObject;
class NiTexture;
class TiXmlElement;

class CTexturePalette : public NiDefaultTexturePalette
{
public:
    static void Create();
    static void Destroy();
    static CTexturePalette* Get();
    static bool Exists() { return ms_spTexturePalette != nullptr; }

    NiTexture* GetTexture(const char* pcName, NiTexture* pkSelf) override;
    void SetTexture(const char* pcName, NiTexture* pkTexture) override;
    // A palette hit, or a new texture from the textures folder registered under the name.
    NiTexture* FindOrLoadTexture(const char* pcName);
    NiTexture* LoadTexture(const char* pcName);
    // Drops every entry, then registers the blank texture again.
    void ClearTextures();
    unsigned int GetCount();

    static std::string NormaliseKey(const char* pcName);

private:
    CTexturePalette() : NiDefaultTexturePalette(false) {}
    void CreateBlankTexture();
    void RemoveAllTextures();

    CRITICAL_SECTION m_lock;
    static NiPointer<CTexturePalette> ms_spTexturePalette;
};

// Reads the change file (under the models folder, or its sub-folder) and applies its
// "name" -> "changeName" pairs to the model; a missing or unreadable file changes nothing.
void ApplyTextureChangeInfo(NiAVObject* root, const char* changeFile, const char* subFolder);
// The "name" -> "changeName" pairs of every child element of a change file's root element (a
// missing attribute is the empty text; the first pair of a name wins).
void ReadTextureChanges(const TiXmlElement* root, std::map<std::string, std::string>& changes);
// 0, 1, 2, ... in the order change files are first used (by lower-cased name).
int GetTextureChangeId(const char* changeFile);
void ClearTextureChangeIds();
// Replaces base textures named in the map (by file name and extension) and marks each changed
// geometry with the integer extra data "mtc" = id (unless id is -1).
void ApplyTextureChanges(NiAVObject* root, const std::map<std::string, std::string>& changes, int id);
// Puts the letter before a four-character extension of base textures whose name contains
// the text, when a lower-case letter stands there.
void ChangeTextureLetter(NiAVObject* root, const char* text, char letter);
