#pragma once
// NiTLargeArray and its primitive and object forms live with NiTArray.
#include "engine/main/NiTArray.h"
