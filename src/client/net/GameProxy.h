#pragma once
// The game-proxy functions through which the server packet handlers change the game state,
// the application mode and the interface: login, lobby and zone entry.
#include <cstdint>

void GameProxyShowServerException(uint8_t mode, const char* text);
void GameProxyShowTypedException(int type);
void GameProxyClearCharacterList();
void GameProxyShowLoginResult(uint32_t code, uint32_t serverValue);
// count character records of 220 bytes each, in order.
void GameProxySetCharacterList(uint32_t count, const uint8_t* records);
void GameProxyApplyCharacterDeleted(uint8_t slot);
void GameProxyResetOnZoneEntry();
void GameProxySetPcStatus(const uint8_t* record);
// Shows the party-member status window when the party status is on and the party has a
// member, else closes it.
void GameProxyUpdatePartyWindow();
// The same, as the party and zone-entry handlers call it.
void GameProxyRefreshPartyWindow();
