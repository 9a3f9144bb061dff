#pragma once
// Functions that apply server events to the game state, the world and the interface.

// Shows the party-member status window when the party status is on and the party has a
// member, else closes it.
void GameProxyUpdatePartyWindow();
