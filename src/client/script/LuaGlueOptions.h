#pragma once
// The script functions of the option windows: the system menu (quit, back to the lobby), the
// graphics menu over the renderer's display modes and multisample types, the sound menu with
// its switches and volumes, and the game options menu. They edit the game state's option
// records; the shell writes them to "system.xml" when the game mode ends.
#include <cstdint>
#include <utility>
#include <vector>

class UILuaObject;

namespace LuaGlue
{
void systemMenu_Init();
void MakeQuitMessageBox();
void systemMenu_ClickedGoLobby();
void systemMenu_Close();
void systemMenu_Exit();
void GraphicMenuInit(UILuaObject* frame);
void ChangedShadow(int32_t value);
void ChangedGrass(int32_t value);
void ChangedPostEffect(int32_t value);
void ChangedSilShader(int32_t value);
void ChangeScreen(int32_t value);
void SelectResolution(UILuaObject* frame);
void SelectMultisample(UILuaObject* frame);
void ResolutionUp(UILuaObject* frame);
void ResolutionDown(UILuaObject* frame);
void TerrainSplittingTextureDetailChanged(int32_t value);
void TerrainLightmapTextureDetailChanged(int32_t value);
void ModelTextureDetailChanged(int32_t value);
void ChangedSystem();
void CloseGraphicMenu();
void AntialiasingChanged(int32_t value);
void ClickGraphicDefaultSeting();
void SoundMenuInit(UILuaObject* frame);
void SetBgSound(UILuaObject* frame, int32_t step);
void SetEffectSound(UILuaObject* frame, int32_t step);
void ChangedBgmSound(int32_t on);
void ChangedEffectSound(int32_t on);
void ChangedSoundSystem();
void CloseSoundMenu();
void SetDefaultSoundMenu(UILuaObject* frame);
void SystemMenuSetInit(UILuaObject* frame);
void ChangedSystemMenuSet();
void CloseSystemMenuSet();
void SystemMenuSetItemClick(UILuaObject* frame, int32_t item, bool value);
void ClickDefault(UILuaObject* frame);

// What the graphics menu reads of the display: the renderer's display modes {width, height},
// its multisample types and the running window's size. Tests put their own in; null goes back
// to the renderer and the application window.
struct SOptionsDisplay
{
    std::vector<std::pair<int32_t, int32_t>> modes;
    std::vector<int32_t> multiSampleTypes;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
};
void SetOptionsDisplay(const SOptionsDisplay* display);
// The combo-box lists of the last GraphicMenuInit (tests).
const std::vector<int32_t>& OptionsResolutionRemap();
const std::vector<int32_t>& OptionsMultiSampleList();
} // namespace LuaGlue
