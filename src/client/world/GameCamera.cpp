#include "client/world/GameCamera.h"

void CGameCamera::Init() {}
