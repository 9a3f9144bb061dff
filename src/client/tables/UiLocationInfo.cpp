#include "client/tables/UiLocationInfo.h"

void CUiLocationInfo::Load() {}

void CUiLocationInfo::Save() {}
