#include "client/app/GameApp.h"

CGameApp* CGameApp::ms_pGameApp = nullptr;

CGameApp* CGameApp::Get()
{
    return ms_pGameApp;
}

CGameApp::CGameApp()
    : m_modeType(MODE_TYPE_LOGIN), m_requestedMode(-1)
{
    if (ms_pGameApp == nullptr)
        ms_pGameApp = this;
}

CGameApp::~CGameApp()
{
    if (ms_pGameApp == this)
        ms_pGameApp = nullptr;
}

void CGameApp::RequestModeChange(int mode)
{
    m_requestedMode = mode;
}

void CGameApp::UpdateModeChange()
{
    if (m_requestedMode < 0)
        return;
    m_modeType = m_requestedMode;
    m_requestedMode = -1;
}
