#pragma once
// The graphics switches: one process-wide value per graphic option. Start-up sets them from
// the user settings; the game state's graphic options mirror them.
#include <cstdint>

extern uint8_t g_bShadow;
extern uint8_t g_bGrass;
extern uint8_t g_bGrassLoad;
extern uint8_t g_bPostEffect;
extern uint8_t g_bSilShader;
extern uint8_t g_bFullScreen;
extern uint8_t g_bAntialiasing;
extern int32_t g_screenWidth;
extern int32_t g_screenHeight;
extern int32_t g_splittingReduceCount;
extern int32_t g_lightmapReduceCount;
extern int32_t g_textureReduceCount;
extern int32_t g_multiSampleType;

// The two grass flags the world streaming and the console read.
extern uint8_t g_bSectionGrass;
extern uint8_t g_bSectionGrassLoad;
