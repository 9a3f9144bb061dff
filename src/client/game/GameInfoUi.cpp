/*
 * Forwards calls that name a window, event or sound by number to the UIManager, and does nothing
 * while no manager exists; IsShown then answers false.
 */
#include "client/game/GameInfoUi.h"

#include "client/ui/core/UIManager.h"

namespace gameInfoUi
{
void Send(int32_t uiid, int32_t eventId)
{
    if (UIManager::IsCreated())
        UIManager::Get()->SendEvent(uiid, eventId);
}

bool IsShown(int32_t uiid)
{
    return UIManager::IsCreated() && UIManager::Get()->IsWindowShowed(uiid);
}

void Open(int32_t uiid)
{
    if (UIManager::IsCreated())
        UIManager::Get()->OpenWindow(uiid, 0, 0);
}

void Close(int32_t uiid)
{
    if (UIManager::IsCreated())
        UIManager::Get()->CloseWindow(uiid);
}

void PlayUiSound(int32_t soundId)
{
    if (UIManager::IsCreated())
        UIManager::Get()->PlaySound(soundId);
}
} // namespace gameInfoUi
