#pragma once
// The game mode: runs the game world.
#include "client/app/AppMode.h"

#include <string>

class CGameMode : public CAppMode
{
public:
    CGameMode();
    ~CGameMode() override;

    void Run();
    void Frame() override;
    int32_t OnEvent(int32_t code, intptr_t a, intptr_t b) override;

    // False while a login mode is alive; true once a game-mode start has sent its entry
    // packets.
    static bool ms_bSendCRReady;

private:
    void Start();
    void Stop();
    void PlayPrologue();

    std::string m_mapName;
    std::string m_worldInfoName;
    bool m_bSeamless;
    int32_t m_areaIndex;
    float m_startPos[3];
    float m_backgroundColor[3];
};
