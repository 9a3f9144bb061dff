#pragma once
// The game mode as the network code reads it.

class CGameMode
{
public:
    // Set when the game mode has sent its client-ready packets; cleared when the login mode is
    // created.
    static bool ms_bSendCRReady;
};
