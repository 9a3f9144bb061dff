#pragma once
// The application as the network code reaches it: its singleton, the current mode and the
// queued mode change.
#include <cstdint>

class CGameApp
{
public:
    enum
    {
        MODE_TYPE_LOGIN = 0,
        MODE_TYPE_GAME = 1,
    };

    static CGameApp* Get();

    CGameApp();
    ~CGameApp();

    int GetModeType() const { return m_modeType; }
    // Queues the change to the mode; it happens at the end of the frame.
    void RequestModeChange(int mode);
    // Applies a queued change (the end of the frame).
    void UpdateModeChange();
    bool IsModeChangeQueued() const { return m_requestedMode >= 0; }
    int GetRequestedMode() const { return m_requestedMode; }

private:
    int m_modeType;
    int m_requestedMode;

    static CGameApp* ms_pGameApp;
};
