/*
 * Defines the graphics switches with their starting values; being constants, these are in place
 * before any static constructor runs.
 */
#include "client/render/RenderOptions.h"

uint8_t g_bShadow = 1;
uint8_t g_bGrass = 1;
uint8_t g_bGrassLoad = 1;
uint8_t g_bPostEffect = 1;
uint8_t g_bSilShader = 1;
uint8_t g_bFullScreen = 1;
uint8_t g_bAntialiasing = 1;
int32_t g_screenWidth = 1440;
int32_t g_screenHeight = 900;
int32_t g_splittingReduceCount = 0;
int32_t g_lightmapReduceCount = 0;
int32_t g_textureReduceCount = 0;
int32_t g_multiSampleType = 4;

uint8_t g_bSectionGrass = 1;
uint8_t g_bSectionGrassLoad = 1;
