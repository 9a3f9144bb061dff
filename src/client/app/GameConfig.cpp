/*
 * Builds the client's settings in three layers, each overwriting the one before: the constructor's
 * defaults, then "config.ini", then the player's "system.xml". After loading, ApplyOptionSwitches
 * copies the graphic and sound part into global switches, and GetOptionFlags hands out the
 * interface part as a record. On saving, the values are collected in an SSystemValues, from the
 * game state if there is one, and written under the same attribute names that ApplySystem reads. A
 * new saved option therefore needs a member, a field in SSystemValues, and a line in ApplySystem,
 * in both functions that fill the record and in WriteSystemFile.
 */
#include "client/app/GameConfig.h"

#include "client/game/GameInfo.h"
#include "client/render/RenderOptions.h"
#include "client/sound/BgmPlayer.h"
#include "client/world/GameWorld.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/XmlUtil.h"
#include "client/zip/ZipManager.h"
#include "platform/os/FileSystem.h"

#include <cstdio>
#include <cstring>
#include <tinyxml.h>

// A const at namespace scope is normally private to its source file. The extern declaration in the
// header, included above, is what makes this one visible to other files, so that include must stay
// before the definition.
const char* const DEFAULT_SERVER_IP = "127.0.0.1";

namespace
{
// A bool attribute is an int that is true when not 0; absent leaves the value.
void ReadBool(const TiXmlElement* e, const char* name, bool& value)
{
    // Starts from the current value, so v holds a sensible number even when nothing is read. The
    // result is stored only when ReadXmlInt reports success.
    int32_t v = value ? 1 : 0;
    if (ReadXmlInt(e, name, v))
        value = v != 0;
}

// Like ReadBool, but an absent attribute gives `absent`.
void ReadBoolOr(const TiXmlElement* e, const char* name, bool& value, bool absent)
{
    // The fallback can be stored first because ReadBool touches value only when it has read an
    // attribute. The earlier value is lost either way, so a default from the constructor does not
    // survive this call.
    value = absent;
    ReadBool(e, name, value);
}

// The float counterpart of ReadBoolOr. It ignores the result of ReadXmlFloat and relies on that
// call leaving value alone when it reads nothing.
void ReadFloatOr(const TiXmlElement* e, const char* name, float& value, float absent)
{
    value = absent;
    ReadXmlFloat(e, name, value);
}

// A null result keeps the previous text; any other result, an empty text included, replaces it.
void ReadString(const TiXmlElement* e, const char* name, std::string& value)
{
    if (const char* text = ReadXmlText(e, name))
        value = text;
}

// Reads an angle in degrees and scales it by ANGLE_FACTOR, which is just under 1: 90 in the file
// is stored as about 89.9988. The result is still in degrees, so code that needs radians has to
// convert it. An absent attribute keeps the old value.
void ReadAngle(const TiXmlElement* e, const char* name, float& value)
{
    float degrees = 0.0f;
    if (ReadXmlFloat(e, name, degrees))
        value = degrees * CGameConfig::ANGLE_FACTOR;
}

// Shared by the three scene elements, which differ only in the record they fill. Except for the
// field of view, an attribute that is absent keeps what the record already holds.
void ReadScene(const TiXmlElement* e, SConfigScene& scene)
{
    ReadString(e, "mapName", scene.mapName);
    ReadBool(e, "orthogonal", scene.orthogonal);
    // The field of view is taken as written, without the factor used for the two angles below. The
    // default is set only when the scene's element exists: a scene that "config.ini" does not
    // mention keeps the 0 from SConfigScene.
    ReadFloatOr(e, "fov", scene.fov, CGameConfig::DEFAULT_FOV);
    ReadXmlFloat3(e, "cameraLookAt", scene.lookAt[0], scene.lookAt[1], scene.lookAt[2]);
    ReadAngle(e, "longitude", scene.longitude);
    ReadAngle(e, "latitude", scene.latitude);
    ReadXmlFloat(e, "radius", scene.radius);
}

// Distances are written plainly in the file but kept squared, so a comparison with a squared
// length needs no square root. For example, dist1="50" is stored as 2500. The constructor's
// defaults for these members are in squared form too, so a new default must be squared by hand.
void ReadSquared(const TiXmlElement* e, const char* name, float& value)
{
    float d = 0.0f;
    if (ReadXmlFloat(e, name, d))
        value = d * d;
}
} // namespace

// These values stand for whatever neither file sets. The numbers and switches have to be listed
// because their members have no initializers in the class and would otherwise be indeterminate.
// The strings not listed start empty, and the three scene records take the defaults of
// SConfigScene.
CGameConfig::CGameConfig()
    : m_width(1440),
      m_height(900),
      m_bFullScreen(true),
      m_bDesktopFullScreen(true),
      m_bRenderABV(false),
      m_bLoadSoundFromZip(false),
      m_mipmapBias(-2.0f),
      m_terrainMipmapBias(-2.0f),
      m_charScale(1.0f),
      m_bStartSeamless(false),
      m_startPos{0.0f, 0.0f, 0.0f},
      m_startAreaIndex(0),
      m_bStartOrthogonal(false),
      m_startFov(DEFAULT_FOV),
      m_bLoginSeamless(false),
      m_bLoginOrthogonal(false),
      m_loginFov(DEFAULT_FOV),
      m_loginLookAt{0.0f, 0.0f, 0.0f},
      m_loginLongitude(0.0f),
      m_loginLatitude(0.2094395f),
      m_loginRadius(2400.0f),
      m_loginAreaIndex(-1),
      m_serverIp(DEFAULT_SERVER_IP),
      m_serverPort(9676),
      m_bgmVolume(0.5f),
      m_effectVolume(0.8f),
      m_bWireframeWorld(false),
      m_bLoadGrass(true),
      m_bDayNight(false),
      m_bShadow(true),
      m_bPostEffect(true),
      m_bBgSound(true),
      m_bEffectSound(true),
      m_bSilShader(true),
      m_bAntialiasing(true),
      m_multiSampling(4),
      m_splittingReduceCount(0),
      m_lightmapReduceCount(0),
      m_textureReduceCount(0),
      m_bMouseMove(true),
      m_bPopupWhisperWindow(true),
      m_bQuickSlotAltVisibility(true),
      m_bQuickSlotCtrlVisibility(true),
      m_bMouseClickSwap(false),
      m_bLButtonClickAttack(true),
      m_bAutoLooting(true),
      m_bAutoLootingShift(true),
      m_bMonsterName(true),
      m_bVillagerName(true),
      m_bMerchantName(true),
      m_bPcName(true),
      m_bPlayerName(true),
      m_bCursorClipAlways(false),
      m_bTgaToDds(false),
      m_lodDist1(2500.0f),
      m_lodDist2(14400.0f),
      m_pcLodDist(2500.0f),
      m_bNoSecondName(true),
      m_bSystemFileRead(false),
      m_bEnableAlpha(false),
      m_bShowCompanyLogo(true)
{
    // The "playerShape" element may name just some of the parts; the others keep what is set here.
    m_playerShape.SetDefault();
}

// The order decides which file wins. Width, height, full screen, grass, shadow and the two volumes
// can come from both files, and the later one overrides: with width 1024 in "config.ini" and 1280
// in "system.xml", m_width ends as 1280.
void CGameConfig::Load()
{
    std::string path;
    CDataPath::GetDataPath("config.ini", path);
    TiXmlDocument doc;
    // If the document cannot be loaded, the constructor's defaults stay in place and loading goes
    // on.
    if (LoadFromZip(doc, path.c_str()))
        ApplyConfig(doc.RootElement());
    // Stands outside the condition, so the player's options are read even when "config.ini" was
    // not.
    LoadSystem();
}

// Goes through the children of the root in file order and picks the members by element name. Names
// are compared exactly, including case, and unknown elements are skipped. If an element appears
// twice, both are applied and the later one wins for the attributes it has. A null root changes
// nothing.
void CGameConfig::ApplyConfig(const TiXmlElement* root)
{
    if (!root)
        return;
    for (const TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        // Copied into a string so that the comparisons below compare text and not pointers.
        const std::string name = e->Value();
        if (name == "companyLogo")
            ReadBool(e, "show", m_bShowCompanyLogo);
        else if (name == "resolution")
        {
            ReadXmlInt(e, "width", m_width);
            ReadXmlInt(e, "height", m_height);
            ReadBool(e, "fullscreen", m_bFullScreen);
            ReadBool(e, "desktopFullscreen", m_bDesktopFullScreen);
            ReadBool(e, "cursorClipAlways", m_bCursorClipAlways);
            ReadBool(e, "bLoadSoundFromZip", m_bLoadSoundFromZip);
        }
        else if (name == "renderABV")
            ReadBool(e, "renderABV", m_bRenderABV);
        else if (name == "charScale")
            ReadXmlFloat(e, "charScale", m_charScale);
        else if (name == "charKfm")
            ReadString(e, "charKfm", m_charKfm);
        else if (name == "startMap")
        {
            // This attribute has the same name in "loginMap", but there it sets m_bLoginSeamless.
            ReadBool(e, "startSeamless", m_bStartSeamless);
            ReadString(e, "mapName", m_startMapName);
            ReadString(e, "worldInfoName", m_startWorldInfoName);
            ReadXmlFloat3(e, "startPos", m_startPos[0], m_startPos[1], m_startPos[2]);
            ReadXmlInt(e, "areaIndex", m_startAreaIndex);
            // Unlike startSeamless above, an absent attribute here resets the member to false, and
            // the field of view below falls back to its default in the same way.
            ReadBoolOr(e, "orthogonal", m_bStartOrthogonal, false);
            ReadFloatOr(e, "fov", m_startFov, DEFAULT_FOV);
        }
        else if (name == "ip")
        {
            ReadString(e, "ip", m_serverIp);
            ReadXmlInt(e, "port", m_serverPort);
        }
        else if (name == "mipmapBias")
        {
            ReadXmlFloat(e, "mipmapBias", m_mipmapBias);
            ReadXmlFloat(e, "terrainMipmapBias", m_terrainMipmapBias);
        }
        else if (name == "loginMap")
        {
            // Fills the separate m_login members. The "login" element, handled further down, fills
            // m_loginScene instead, so a change to one of them does not reach the other.
            ReadBool(e, "startSeamless", m_bLoginSeamless);
            ReadBool(e, "orthogonal", m_bLoginOrthogonal);
            ReadString(e, "mapName", m_loginMapName);
            ReadString(e, "worldInfoName", m_loginWorldInfoName);
            ReadFloatOr(e, "fov", m_loginFov, DEFAULT_FOV);
            ReadXmlFloat3(e, "cameraLookAt", m_loginLookAt[0], m_loginLookAt[1], m_loginLookAt[2]);
            // The angles go through ReadAngle, as in ReadScene, so both sets of login values use
            // the same unit.
            ReadAngle(e, "longitude", m_loginLongitude);
            ReadAngle(e, "latitude", m_loginLatitude);
            ReadXmlFloat(e, "radius", m_loginRadius);
            ReadXmlInt(e, "areaIndex", m_loginAreaIndex);
        }
        else if (name == "soundVolume")
        {
            ReadXmlFloat(e, "bgmVolume", m_bgmVolume);
            ReadXmlFloat(e, "effectVolume", m_effectVolume);
        }
        else if (name == "playerShape")
        {
            // Two parallel arrays tie each attribute name to its member: the entry at index i in
            // names is stored through the pointer at index i in fields. A new part must be
            // inserted at the same position in both.
            SPcShape& s = m_playerShape;
            int32_t* fields[] = {&s.tribe,         &s.gender,      &s.headType,    &s.hairType,        &s.eyeType,
                                 &s.earType,       &s.helmetEquip, &s.bandEquip,   &s.eyeEquip,        &s.mouthEquip,
                                 &s.earEquip,      &s.upperEquip,  &s.underEquip,  &s.footEquip,       &s.handEquip,
                                 &s.shoulderEquip, &s.beltEquip,   &s.weaponEquip, &s.weaponGuardEquip};
            const char* names[] = {"tribe",         "gender",      "headType",    "hairType",        "eyeType",
                                   "earType",       "helmetEquip", "bandEquip",   "eyeEquip",        "mouthEquip",
                                   "earEquip",      "upperEquip",  "underEquip",  "footEquip",       "handEquip",
                                   "shoulderEquip", "beltEquip",   "weaponEquip", "weaponGuardEquip"};
            // Stops the build when one list is longer than the other. It compares only the
            // lengths, so two swapped entries would still compile and load into the wrong parts.
            static_assert(sizeof(fields) / sizeof(fields[0]) == sizeof(names) / sizeof(names[0]));
            for (size_t i = 0; i < sizeof(names) / sizeof(names[0]); ++i)
                ReadXmlInt(e, names[i], *fields[i]);
        }
        else if (name == "wireframe")
            ReadBoolOr(e, "wireframeWorld", m_bWireframeWorld, false);
        else if (name == "loadgrass")
            ReadBoolOr(e, "loadgrass", m_bLoadGrass, false);
        else if (name == "effect")
        {
            // Inside an "effect" element an absent attribute means off. For example, an element
            // with only daynight="1" also turns off m_bShadow and m_bNoSecondName, which start as
            // true. Without any "effect" element all four keep their defaults.
            ReadBoolOr(e, "daynight", m_bDayNight, false);
            ReadBoolOr(e, "shadow", m_bShadow, false);
            ReadBoolOr(e, "noSecondName", m_bNoSecondName, false);
            ReadBoolOr(e, "enableAlpha", m_bEnableAlpha, false);
        }
        else if (name == "login")
            ReadScene(e, m_loginScene);
        else if (name == "lobby")
            ReadScene(e, m_lobbyScene);
        else if (name == "pcSelect")
            ReadScene(e, m_pcSelectScene);
        else if (name == "tgaToDds")
            ReadBool(e, "tgaToDds", m_bTgaToDds);
        else if (name == "lodDist")
        {
            // Each of the three is squared on its own, and one that is absent keeps its squared
            // default, such as 14400 (120 times 120) for m_lodDist2.
            ReadSquared(e, "dist1", m_lodDist1);
            ReadSquared(e, "dist2", m_lodDist2);
            ReadSquared(e, "pcLodDist", m_pcLodDist);
        }
    }
}

// Reads the player's file over the settings already held, so it has to run after ApplyConfig. A
// file that cannot be opened is accepted without a message, which covers a player who has not
// saved any options yet; one that opens but does not parse is reported. In both cases no member
// changes.
void CGameConfig::LoadSystem()
{
    std::string path;
    CDataPath::GetUserPath("system.xml", path);
    FILE* file = OsFopen(path, "rb");
    if (!file)
        return;
    TiXmlDocument doc;
    // The legacy encoding makes TinyXML take the bytes as they are and not as UTF-8, in keeping
    // with the euc-kr declaration that WriteSystemFile puts in the file.
    bool loaded = doc.LoadFile(file, TIXML_ENCODING_LEGACY);
    // TinyXML does not close a FILE it is given. Closing it before the result is checked covers
    // success and failure alike.
    std::fclose(file);
    if (!loaded)
    {
        DebugTrace("CGameConfig: \"%s\" is not readable XML (%s); the options keep their values", path.c_str(),
                   doc.ErrorDesc());
        return;
    }
    // "system.xml" has no attribute for this member, so once the file has been parsed the value is
    // false, whatever "config.ini" or the constructor chose. It is cleared only after the parse
    // succeeded, so that an unreadable file leaves it alone.
    m_bDesktopFullScreen = false;
    m_bSystemFileRead = true;
    ApplySystem(doc.RootElement());
}

// Every attribute is optional: one that is absent keeps the value from "config.ini" or the
// constructor, so a file written before an option existed still loads. The name of the root is not
// checked, only that its children are called "system".
void CGameConfig::ApplySystem(const TiXmlElement* root)
{
    if (!root)
        return;
    for (const TiXmlElement* e = root->FirstChildElement("system"); e; e = e->NextSiblingElement("system"))
    {
        ReadXmlInt(e, "width", m_width);
        ReadXmlInt(e, "height", m_height);
        ReadBool(e, "fullscreen", m_bFullScreen);
        ReadBool(e, "grass", m_bLoadGrass);
        ReadBool(e, "shadow", m_bShadow);
        ReadBool(e, "postEffect", m_bPostEffect);
        ReadBool(e, "silShader", m_bSilShader);
        ReadBool(e, "bgSound", m_bBgSound);
        ReadBool(e, "effectSound", m_bEffectSound);
        // The two volumes have other names here than in "config.ini", where they are bgmVolume and
        // effectVolume, but they end in the same members.
        ReadXmlFloat(e, "bgSoundVolume", m_bgmVolume);
        ReadXmlFloat(e, "effectSoundVolume", m_effectVolume);
        ReadBool(e, "mouseMove", m_bMouseMove);
        ReadBool(e, "popupWhisperWindow", m_bPopupWhisperWindow);
        ReadXmlInts(e, {{"splittingReduceCount", &m_splittingReduceCount},
                        {"lightmapReduceCount", &m_lightmapReduceCount},
                        {"textureReduceCount", &m_textureReduceCount}});
        ReadBool(e, "monsterName", m_bMonsterName);
        ReadBool(e, "villagerName", m_bVillagerName);
        ReadBool(e, "merchantName", m_bMerchantName);
        ReadBool(e, "pcName", m_bPcName);
        ReadBool(e, "playerName", m_bPlayerName);
        ReadBool(e, "quickSlotAltVisibility", m_bQuickSlotAltVisibility);
        ReadBool(e, "quickSlotCtrlVisibility", m_bQuickSlotCtrlVisibility);
        ReadBool(e, "mouseClickSwap", m_bMouseClickSwap);
        ReadBool(e, "LButtonClickAttack", m_bLButtonClickAttack);
        ReadBool(e, "autoLooting", m_bAutoLooting);
        ReadBool(e, "autoLootingShift", m_bAutoLootingShift);
        ReadBool(e, "antialiasing", m_bAntialiasing);
        ReadXmlInt(e, "multiSampling", m_multiSampling);
    }
}

// SSystemValues has no default values, so v starts indeterminate and each field must be assigned
// here. A field left out would put garbage into the file and make the record's comparison operator
// unreliable.
SSystemValues CGameConfig::GetSystemValues() const
{
    SSystemValues v;
    v.width = m_width;
    v.height = m_height;
    v.fullScreen = m_bFullScreen;
    v.grass = m_bLoadGrass;
    v.shadow = m_bShadow;
    v.postEffect = m_bPostEffect;
    v.silShader = m_bSilShader;
    v.splittingReduceCount = m_splittingReduceCount;
    v.lightmapReduceCount = m_lightmapReduceCount;
    v.textureReduceCount = m_textureReduceCount;
    v.antialiasing = m_bAntialiasing;
    v.multiSampling = m_multiSampling;
    v.bgSound = m_bBgSound;
    v.effectSound = m_bEffectSound;
    v.bgSoundVolume = m_bgmVolume;
    v.effectSoundVolume = m_effectVolume;
    v.mouseMove = m_bMouseMove;
    v.popupWhisperWindow = m_bPopupWhisperWindow;
    v.monsterName = m_bMonsterName;
    v.villagerName = m_bVillagerName;
    v.merchantName = m_bMerchantName;
    v.pcName = m_bPcName;
    v.playerName = m_bPlayerName;
    v.quickSlotAltVisibility = m_bQuickSlotAltVisibility;
    v.quickSlotCtrlVisibility = m_bQuickSlotCtrlVisibility;
    v.mouseClickSwap = m_bMouseClickSwap;
    v.lButtonClickAttack = m_bLButtonClickAttack;
    v.autoLooting = m_bAutoLooting;
    v.autoLootingShift = m_bAutoLootingShift;
    return v;
}

// A one-way copy made at the moment of the call: changing a member afterwards does not reach the
// switches until this runs again. The way back goes through the game state, in
// GetGameStateSystemValues.
void CGameConfig::ApplyOptionSwitches() const
{
    g_bShadow = m_bShadow;
    // Grass has two switches and a setter, and all three must get the same value.
    g_bGrass = g_bGrassLoad = m_bLoadGrass;
    SetGrassOption(m_bLoadGrass);
    g_bPostEffect = m_bPostEffect;
    g_bSilShader = m_bSilShader;
    g_bFullScreen = m_bFullScreen;
    g_bAntialiasing = m_bAntialiasing;
    g_screenWidth = m_width;
    g_screenHeight = m_height;
    g_splittingReduceCount = m_splittingReduceCount;
    g_lightmapReduceCount = m_lightmapReduceCount;
    g_textureReduceCount = m_textureReduceCount;
    g_multiSampleType = m_multiSampling;
    g_bgSound = m_bBgSound;
    g_effectSound = m_bEffectSound;
    g_bgSoundVolume = m_bgmVolume;
    g_effectSoundVolume = m_effectVolume;
    // This option is also handed out by GetOptionFlags, so the world and the interface start with
    // the same setting.
    CGameWorld::ms_bMouseMove = m_bMouseMove;
}

SOptionFlags CGameConfig::GetOptionFlags() const
{
    SOptionFlags f;
    f.mouseMove = m_bMouseMove;
    f.mouseClickSwap = m_bMouseClickSwap;
    f.leftClickAttack = m_bLButtonClickAttack;
    f.whisperPopup = m_bPopupWhisperWindow;
    // Neither settings file has an entry for this flag, so it is set to 1 on each call and is not
    // carried over from an earlier session.
    f.showHelmet = 1;
    f.monsterName = m_bMonsterName;
    f.villagerName = m_bVillagerName;
    f.merchantName = m_bMerchantName;
    f.pcName = m_bPcName;
    f.playerName = m_bPlayerName;
    f.quickSlotAltVisibility = m_bQuickSlotAltVisibility;
    f.quickSlotCtrlVisibility = m_bQuickSlotCtrlVisibility;
    f.autoLooting = m_bAutoLooting;
    f.autoLootingShift = m_bAutoLootingShift;
    return f;
}

// Collects what the player has now, which may differ from what was loaded. It needs an existing
// game state, which SaveSystem checks first. The members of this class are not updated, so
// GetSystemValues can return older values afterwards.
SSystemValues CGameConfig::GetGameStateSystemValues()
{
    // The lines below replace each of these fields. Starting from the settings means that a field
    // added to the record but not yet copied here still has a defined value.
    SSystemValues v = GetSystemValues();
    CGameInfo* info = CGameInfo::Get();
    // Must come before the records are copied, because it brings the current switches into them;
    // otherwise a change made through a switch would be missing from the saved file.
    info->ReadOptionSwitches();
    const SGraphicOptions& g = *info->GetGraphicOptions();
    v.width = g.width;
    v.height = g.height;
    v.fullScreen = g.fullScreen;
    v.grass = g.grass;
    v.shadow = g.shadow;
    v.postEffect = g.postEffect;
    v.silShader = g.silShader;
    v.splittingReduceCount = g.splittingReduceCount;
    v.lightmapReduceCount = g.lightmapReduceCount;
    v.textureReduceCount = g.textureReduceCount;
    v.antialiasing = g.antialiasing;
    // Some names differ between the records: multiSampleType here, and further down whisperPopup
    // and leftClickAttack, correspond to multiSampling, popupWhisperWindow and lButtonClickAttack.
    v.multiSampling = g.multiSampleType;
    const SSoundOptions& s = *info->GetSoundOptions();
    v.bgSound = s.bgSound;
    v.effectSound = s.effectSound;
    v.bgSoundVolume = s.bgSoundVolume;
    v.effectSoundVolume = s.effectSoundVolume;
    const SOptionFlags& f = *info->GetOptionFlags();
    v.mouseMove = f.mouseMove;
    v.popupWhisperWindow = f.whisperPopup;
    v.monsterName = f.monsterName;
    v.villagerName = f.villagerName;
    v.merchantName = f.merchantName;
    v.pcName = f.pcName;
    v.playerName = f.playerName;
    v.quickSlotAltVisibility = f.quickSlotAltVisibility;
    v.quickSlotCtrlVisibility = f.quickSlotCtrlVisibility;
    v.mouseClickSwap = f.mouseClickSwap;
    v.lButtonClickAttack = f.leftClickAttack;
    v.autoLooting = f.autoLooting;
    v.autoLootingShift = f.autoLootingShift;
    return v;
}

// A failed write is only traced and the caller is not told. CGameMode::Stop calls this while
// leaving the mode and carries on in either case.
void CGameConfig::SaveSystem()
{
    std::string path;
    CDataPath::GetUserPath("system.xml", path);
    // The game state's option records are what the player edited; without a game state the
    // settings' own values are written.
    const SSystemValues values = CGameInfo::Exists() ? GetGameStateSystemValues() : GetSystemValues();
    if (!WriteSystemFile(values, path))
        DebugTrace("CGameConfig: the options could not be written to \"%s\"; the previous file is kept", path.c_str());
}

// Takes the values as a parameter and uses no object, so it can write any set of options to any
// path.
bool CGameConfig::WriteSystemFile(const SSystemValues& v, const std::string& path)
{
    TiXmlDocument doc;
    // LinkEndChild hands the node over to its parent, and the document deletes the whole tree when
    // it goes out of scope. The nodes must therefore be created with new and must not be deleted
    // here.
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "euc-kr", ""));
    auto* root = new TiXmlElement("SystemInfo");
    doc.LinkEndChild(root);
    auto* e = new TiXmlElement("system");
    root->LinkEndChild(e);
    // The names must match those in ApplySystem letter for letter, because an attribute that is
    // not found there is skipped silently. A bool becomes 0 or 1 in the list: fullScreen true is
    // written as fullscreen="1", which ReadBool turns back into true.
    WriteXmlInts(e, {{"width", v.width},
                     {"height", v.height},
                     {"fullscreen", v.fullScreen},
                     {"grass", v.grass},
                     {"shadow", v.shadow},
                     {"postEffect", v.postEffect},
                     {"silShader", v.silShader},
                     {"splittingReduceCount", v.splittingReduceCount},
                     {"lightmapReduceCount", v.lightmapReduceCount},
                     {"textureReduceCount", v.textureReduceCount},
                     {"antialiasing", v.antialiasing},
                     {"multiSampling", v.multiSampling},
                     {"bgSound", v.bgSound},
                     {"effectSound", v.effectSound}});
    // The volumes are floats and cannot go into the integer lists. The list is split around them
    // to keep the attributes in the order of SSystemValues.
    WriteXmlFloat(e, "bgSoundVolume", v.bgSoundVolume);
    WriteXmlFloat(e, "effectSoundVolume", v.effectSoundVolume);
    WriteXmlInts(e, {{"mouseMove", v.mouseMove},
                     {"popupWhisperWindow", v.popupWhisperWindow},
                     {"monsterName", v.monsterName},
                     {"villagerName", v.villagerName},
                     {"merchantName", v.merchantName},
                     {"pcName", v.pcName},
                     {"playerName", v.playerName},
                     {"quickSlotAltVisibility", v.quickSlotAltVisibility},
                     {"quickSlotCtrlVisibility", v.quickSlotCtrlVisibility},
                     {"mouseClickSwap", v.mouseClickSwap},
                     {"LButtonClickAttack", v.lButtonClickAttack},
                     {"autoLooting", v.autoLooting},
                     {"autoLootingShift", v.autoLootingShift}});

    // Written beside the old file and renamed over it, so a failed write loses nothing.
    return SaveDocumentReplacing(doc, path);
}
