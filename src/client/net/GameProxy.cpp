/*
 * Matches the party-member window to the party state in CGameInfo, doing nothing while either
 * singleton is null.
 */
#include "client/net/GameProxy.h"

#include "client/game/GameInfo.h"
#include "client/ui/core/UIManager.h"

void GameProxyUpdatePartyWindow()
{
    CGameInfo* gameInfo = CGameInfo::Get();
    UIManager* ui = UIManager::Get();
    if (!gameInfo || !ui)
        return;
    if (gameInfo->IsPartyStatusOn() && gameInfo->GetPartyMemberCount() > 0)
    {
        // Repeated calls leave an open window alone.
        if (!ui->IsWindowOpen(UIID_PARTY_MEMBER_STATE))
            ui->ShowWindow(UIID_PARTY_MEMBER_STATE, true);
    }
    else
    {
        ui->CloseWindow(UIID_PARTY_MEMBER_STATE);
    }
}
