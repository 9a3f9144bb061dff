#include "client/app/GameMode.h"

bool CGameMode::ms_bSendCRReady = false;
