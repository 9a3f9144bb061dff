#pragma once
// The client's start-up settings ("config.ini" in the data folder, an XML document) and the
// player's options ("system.xml" in the user folder, written back at the end of every game
// mode).
#include "client/game/GameInfoRecords.h"
#include "client/tables/PcShape.h"

#include <cstdint>
#include <string>

class TiXmlElement;

// The camera of one login-type scene ("login", "lobby", "pcSelect").
struct SConfigScene
{
    std::string mapName;
    bool orthogonal = false;
    float fov = 0.0f;
    float lookAt[3] = {0.0f, 0.0f, 0.0f};
    float longitude = 0.0f;
    float latitude = 0.0f;
    float radius = 0.0f;
};

// The values "system.xml" holds, in the order they are written.
struct SSystemValues
{
    int32_t width, height;
    bool fullScreen, grass, shadow, postEffect, silShader;
    int32_t splittingReduceCount, lightmapReduceCount, textureReduceCount;
    bool antialiasing;
    int32_t multiSampling;
    bool bgSound, effectSound;
    float bgSoundVolume, effectSoundVolume;
    bool mouseMove, popupWhisperWindow, monsterName, villagerName, merchantName, pcName, playerName;
    bool quickSlotAltVisibility, quickSlotCtrlVisibility, mouseClickSwap, lButtonClickAttack, autoLooting,
        autoLootingShift;

    bool operator==(const SSystemValues&) const = default;
};

class CGameConfig
{
public:
    static constexpr float DEFAULT_FOV = 0.7853982f;
    // The login and scene longitudes and latitudes are kept in (very slightly scaled) degrees.
    static constexpr float ANGLE_FACTOR = 3.1415927f / 180.0f * 57.295f;

    CGameConfig();

    void Load();
    void LoadSystem();
    void SaveSystem();

    // Reads the settings of one parsed "config.ini" root / "system.xml" root.
    void ApplyConfig(const TiXmlElement* root);
    void ApplySystem(const TiXmlElement* root);
    // The options as they are written to "system.xml".
    SSystemValues GetSystemValues() const;
    // Copies the graphic and sound options and the mouse-move switch into the process-wide
    // switches that the renderer, the sound and the world read (start-up, after loading).
    void ApplyOptionSwitches() const;
    // The interface switches the game state starts with.
    SOptionFlags GetOptionFlags() const;
    // The options as the game state holds them (after reading back the switches).
    SSystemValues GetGameStateSystemValues();
    // Writes the options to a file; false when it cannot be written.
    static bool WriteSystemFile(const SSystemValues& values, const std::string& path);

    // Resolution and presentation.
    int32_t m_width;
    int32_t m_height;
    bool m_bFullScreen;
    bool m_bDesktopFullScreen;
    bool m_bRenderABV;
    bool m_bLoadSoundFromZip;
    float m_mipmapBias;
    float m_terrainMipmapBias;
    float m_charScale;
    std::string m_charKfm;

    // Start map.
    bool m_bStartSeamless;
    std::string m_startMapName;
    std::string m_startWorldInfoName;
    float m_startPos[3];
    int32_t m_startAreaIndex;
    bool m_bStartOrthogonal;
    float m_startFov;

    // Login map.
    bool m_bLoginSeamless;
    std::string m_loginMapName;
    bool m_bLoginOrthogonal;
    float m_loginFov;
    float m_loginLookAt[3];
    float m_loginLongitude;
    float m_loginLatitude;
    float m_loginRadius;
    std::string m_loginWorldInfoName;
    int32_t m_loginAreaIndex;

    // Server.
    std::string m_serverIp;
    int32_t m_serverPort;

    // Sound.
    float m_bgmVolume;
    float m_effectVolume;

    SPcShape m_playerShape;

    bool m_bWireframeWorld;
    bool m_bLoadGrass;
    bool m_bDayNight;
    bool m_bShadow;
    bool m_bPostEffect;
    bool m_bBgSound;
    bool m_bEffectSound;
    bool m_bSilShader;
    bool m_bAntialiasing;
    int32_t m_multiSampling;
    int32_t m_splittingReduceCount;
    int32_t m_lightmapReduceCount;
    int32_t m_textureReduceCount;

    // Game options.
    bool m_bMouseMove;
    bool m_bPopupWhisperWindow;
    bool m_bQuickSlotAltVisibility;
    bool m_bQuickSlotCtrlVisibility;
    bool m_bMouseClickSwap;
    bool m_bLButtonClickAttack;
    bool m_bAutoLooting;
    bool m_bAutoLootingShift;
    bool m_bMonsterName;
    bool m_bVillagerName;
    bool m_bMerchantName;
    bool m_bPcName;
    bool m_bPlayerName;

    SConfigScene m_loginScene;
    SConfigScene m_lobbyScene;
    SConfigScene m_pcSelectScene;

    bool m_bCursorClipAlways;
    bool m_bTgaToDds;
    float m_lodDist1;
    float m_lodDist2;
    float m_pcLodDist;
    bool m_bNoSecondName;
    bool m_bSystemFileRead;
    bool m_bEnableAlpha;
    bool m_bShowCompanyLogo;
};

// The server address used when "config.ini" names none. The login takes its server from
// the server list, so this only has to be a valid address.
extern const char* const DEFAULT_SERVER_IP;
