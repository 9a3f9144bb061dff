#pragma once
// The script functions of the area map (the picture of the player's 2 x 2 group of blocks with
// the player's arrow), the small and big village maps and the breath gauge.
#include <cstdint>
#include <string>

class UILuaObject;

namespace LuaGlue
{
void NowAreaMap_Init(UILuaObject* frame);
void NowAreaMap_UpdateNowAreaMap(UILuaObject* frame, UILuaObject* arrow);
void NowAreaMap_UpdateNpcIcon(UILuaObject* frame);
void SmallVillageMap_Init(UILuaObject* frame);
void BigVillageAreaMap_Init(UILuaObject* frame);
void BreathGaugeBar_Init(UILuaObject* frame);
void BreathGaugeBar_UpdateGauge(UILuaObject* frame);

// The area map's stored picture index and map, and the breath clock (tests).
int32_t GetNowAreaMapPicture();
int32_t GetNowAreaMapMap();
void ResetNowAreaMap();
uint32_t GetBreathClock();
} // namespace LuaGlue

// The number of the 2 x 2 group of a block when blocks are numbered row by row, rowLength a
// row: (n / rowLength) / 2 * (rowLength / 2) + (n % rowLength) / 2; 0 for a row of no block.
int32_t LuaGlueBlockGroup(int32_t n, int32_t rowLength);
// The first block of the group that holds block n.
int32_t LuaGlueGroupFirstBlock(int32_t n, int32_t rowLength);
// The area map's picture: the mini-map image name with its first 11 characters replaced by
// "MiniMap/dm_"; "" for a name shorter than that.
std::string LuaGlueAreaMapPicture(const char* imageName);
