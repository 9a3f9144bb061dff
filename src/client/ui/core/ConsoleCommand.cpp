/*
 * Turns a typed console line into changes to the client's switches, speeds, camera, windows and
 * world. ConsoleCommand splits the line into tokens, looks the first one up as a command number
 * and hands both to ConsoleRun, which picks a handler by that number. The handlers share the
 * numbers of kConsoleCommandRows, so a new command needs a row, a number that ConsoleCommand
 * accepts, a route in ConsoleRun and a case in the handler it reaches. The managers and the world
 * may not exist yet, so handlers test for them before use.
 */
#include "client/ui/core/ConsoleCommand.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/GameObject.h"
#include "client/objects/Pc.h"
#include "client/render/Renderer.h"
#include "client/scene/ScreenFade.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/streaming/StreamingServices.h"
#include "client/render/RenderServices.h"
#include "client/terrain/TerrainServices.h"
#include "client/tables/TableUtil.h"
#include "client/ui/core/SUtil.h"
#include "client/ui/core/UIManager.h"
#include "client/ui/core/UISurface.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "platform/os/AsyncKeyState.h"
#include "platform/os/PathCheck.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <initializer_list>
#include <string>
#include <vector>

bool g_enableCheat = false;
bool g_bConsoleShown = false;

namespace
{
// clang-format off
const SConsoleCommandRow kConsoleCommandRows[] = {
    {"/h", "목록", 1},
    {"/mf", "MAKE_FRAME", 2}, {"/makeframe", "MAKE_FRAME", 2},
    {"/da", "UI를 다 지운다", 3}, {"/deleteall", "UI를 다 지운다", 3},
    {"/hideui", "UI를 다 숨긴다", 4},
    {"/showui", "UI를 다 보인다", 5},
    {"/ss", "MAKE_SAVE_SAMPLE_FRAME", 6}, {"/savesample", "MAKE_SAVE_SAMPLE_FRAME", 6},
    {"/consolecolor", "SET_CONSOLE_COLOR", 7}, {"/cc", "SET_CONSOLE_COLOR", 7},
    {"/makemenu", "MAKE_MENU", 8},
    {"/showxmltool", "SHOW_XML_EDIT_TOOL", 10}, {"/st", "SHOW_XML_EDIT_TOOL", 10},
    {"/tool", "SHOW_XML_EDIT_TOOL", 10},
    {"/ea", "EQUIP_ADD", 11}, {"/el", "EQUIP_LIST", 13}, {"/ed", "EQUIP_DEL", 12},
    {"/il", "ITEM_LIST", 14}, {"/qml", "MYQUEST_LIST", 18}, {"/ql", "QUEST_LIST", 17},
    {"/qa", "QUEST_ADD", 15}, {"/qd", "QUEST_DEL", 16}, {"/makemon", "MAKE_MONSTER", 20},
    {"/cg", "CORPSE_ITEM", 19}, {"/playcommonwave", "PLAY_COMMON_WAVE", 21},
    {"/pcspeed", "PC_RUN_SPEED", 22}, {"/pcbackspeed", "PC_WALK_BACK_SPEED", 23},
    {"/gravity", "GRAVITY", 24}, {"/jumpspeed", "PC_JUMP_SPEED", 25},
    {"/swimspeed", "PC_SWIMMING_SPEED", 26}, {"/swimbackspeed", "PC_SWIMMING_BACK_SPEED", 27},
    {"/uizoom", "UI_ZOOM", 28}, {"/showcursor", "SHOW_CURSOR", 29},
    {"/trn", "TOGGLE_RENDER_TERRAIN", 30}, {"/ftrn", "TOGGLE_RENDER_FAR_TERRAIN", 31},
    {"/grass", "TOGGLE_RENDER_GRASS", 32}, {"/nearest", "TOGGLE_RENDER_NEAREST", 33},
    {"/near", "TOGGLE_RENDER_NEAR", 34}, {"/middle", "TOGGLE_RENDER_MIDDLE", 35},
    {"/far", "TOGGLE_RENDER_FAR", 36}, {"/farthest", "TOGGLE_RENDER_FARTHEST", 37},
    {"/water", "TOGGLE_RENDER_WATER", 38}, {"/sky", "TOGGLE_RENDER_SKY", 39},
    {"/trigger", "TOGGLE_PROCESS_TRIGGER", 40}, {"/update", "TOGGLE_UPDATE", 41},
    {"/render", "RENDER", 42}, {"/camera", "TOGGLE_CAMERA_FOLLOW_PLAYER", 45},
    {"/shadow", "TOGGLE_RENDER_SHADOW", 43}, {"/obj", "TOGGLE_RENDER_DYNAMIC_OBJECT", 44},
    {"/horizon", "TOGGLE_HORIZON_CULLING", 46}, {"/hb", "TOGGLE_RENDER_HORIZON_BUFFER", 47},
    {"/rt", "TOGGLE_RENDER_TWO_QUAD", 48}, {"/mh", "TOGGLE_MODEL_HORIZON", 49},
    {"/meh", "TOGGLE_MESH_HORIZON", 50}, {"/pe", "TOGGLE_APPLY_POST_EFFECT", 51},
    {"/am", "ATTACH_MODEL", 52}, {"/rf", "RENDER_FAR", 53}, {"/ftrnh", "FAR_TERRAIN_HORIZON", 54},
    {"/pp", "MOVE_PLAYER_POS", 55}, {"/br", "TOGGLE_BG_MODEL_BATCH_RENDER", 56},
    {"/sunmodify", "TOGGLE_SUN_DATA_MODIFY", 59}, {"/dsa", "SHOW_DUMMY_ANI_UI", 57},
    {"/daytime", "SET_TIME_OF_DAY", 58}, {"/dt", "SET_TIME_OF_DAY", 58},
    {"/eff", "MAKE_EFFECT", 60}, {"/mevent", "EVENT_EFFECT", 62}, {"/event", "MY_EVENT_EFFECT", 63},
    {"/ssm", "SCREENSHOT_MODE", 61}, {"/nnn", "TOGGLE NO NPC NAME", 64},
    {"/hp", "TOGGLE HIDE PLAYER", 65}, {"/mpn", "TOGGLE MAKE PLAYER NAME", 66},
    {"/lcd", "TOGGLE MAKE LONG CAMERA DISTANCE", 67}, {"/scam", "SAVE CAMERA", 68},
    {"/lcam", "LOAD CAMERA", 69}, {"/po", "party option", 70}, {"/sh", "show helmet", 71},
    {"/lcamtxt", "LOAD TXT CAMERA", 72}, {"/sdt", "SET DAY TIME", 73},
    {"/dcna", "DELETE CHARACTER NAME ALL", 74}, {"/fo", "CCT FADE OUT", 75}, {"/fi", "CCT FADE IN", 76},
};
// clang-format on

constexpr float kConsoleFadeSeconds = 0.75f;

// The tokens of one line. Token 0 is the command itself, so a count of 2 means one argument. The
// tokenizer is held by reference and must outlive this object.
struct SConsoleArgs
{
    const UITokenizer& tokens;
    int count;
    // An index past the count gives a literal instead of a null pointer, so the conversions below
    // can take the result unchecked.
    const char* Token(int i) const { return i < count ? tokens.GetToken(i) : ""; }
    // Text that does not start with a number reads as 0, so "/showcursor abc" acts like
    // "/showcursor 0".
    int Int(int i) const { return std::atoi(Token(i)); }
    float Float(int i) const { return static_cast<float>(std::atof(Token(i))); }
};

// The format needs exactly one %d; it receives the new state as 1 or 0.
void ConsoleToggle(bool& flag, const char* format)
{
    flag = !flag;
    PrintConsole(format, flag ? 1 : 0);
}

// For switches kept as bytes, which cannot bind to a bool reference. A value other than 0 counts
// as on and becomes 0.
void ConsoleToggle(uint8_t& flag, const char* format)
{
    flag = flag ? 0 : 1;
    PrintConsole(format, static_cast<int>(flag));
}

// Shows a value and changes it when an argument is given: "/gravity" prints one line, "/gravity
// 12.5" prints the old value and then 12.500. The format needs one floating-point conversion.
void ConsoleFloatSetting(const SConsoleArgs& args, float& value, const char* format)
{
    PrintConsole(format, static_cast<double>(value));
    if (args.count < 2)
        return;
    value = args.Float(1);
    PrintConsole(format, static_cast<double>(value));
}

void ConsoleUIZoom(const SConsoleArgs& args)
{
    PrintConsole("g_uiZoom = %.3f", static_cast<double>(g_uiZoom));
    if (args.count < 2)
        return;
    // Every interface coordinate is divided by the zoom: zero, negative or not-a-number values
    // would collapse or flip the interface.
    const float zoom = args.Float(1);
    // Written as a negated "greater than" because not-a-number fails that comparison too. "/uizoom
    // abc" reads as 0 and is refused here, with the old zoom kept.
    if (!(zoom > 0.0f))
    {
        PrintConsole("g_uiZoom must be above 0: %s", args.Token(1));
        return;
    }
    g_uiZoom = zoom;
    // The windows are laid out again after the zoom is stored, so that they see the new value.
    // Without a manager the zoom is still changed.
    if (UIManager* ui = UIManager::Get())
        ui->RelayoutWindows();
    PrintConsole("g_uiZoom = %.3f", static_cast<double>(g_uiZoom));
}

// The camera when it is free to record or play. Null has two meanings: no camera at all, which
// prints a line, or an animation already under way, which stays silent.
CGameCamera* ConsoleIdleCamera()
{
    CGameApp* app = CGameApp::Get();
    CGameCamera* camera = app ? app->GetCamera() : nullptr;
    if (!camera)
    {
        PrintConsole("no game camera");
        return nullptr;
    }
    return camera->GetAnimationState() == CGameCamera::ANIM_NONE ? camera : nullptr;
}

// Reports a refused name itself, so callers just stop when this is false.
bool ConsoleFileNameAccepted(const char* name)
{
    if (IsPlainConsoleFileName(name))
        return true;
    PrintConsole("file name refused (a plain name is needed): %s", name);
    return false;
}

// Saves (68) or loads (69, 72) a camera path. The arguments and the file name are checked before
// the camera is looked up, so a bad line has no effect on it.
void ConsoleCamera(const SConsoleArgs& args, int number)
{
    if (number == 68)
    {
        // Needs a number other than 0 and then a name: "/scam 30 cut1" hands "cut1" and 30 to
        // StartRecording, provided the name is accepted.
        if (args.count != 3 || args.Int(1) == 0 || !*args.Token(2) || !ConsoleFileNameAccepted(args.Token(2)))
            return;
        if (CGameCamera* camera = ConsoleIdleCamera())
            camera->StartRecording(args.Token(2), static_cast<uint32_t>(args.Int(1)));
        return;
    }
    if (args.count != 2 || !*args.Token(1) || !ConsoleFileNameAccepted(args.Token(1)))
        return;
    if (CGameCamera* camera = ConsoleIdleCamera())
    {
        // 69 reads the animation file and 72 its text form; ConsoleMisc sends no other number this
        // far.
        if (number == 69)
            camera->LoadAnimationFile(args.Token(1));
        else
            camera->LoadAnimationTextFile(args.Token(1));
    }
}

// Sends the line's first argument as a number together with a value fixed by the command. Without
// an argument, or without a network manager, nothing is sent.
void ConsoleSendPacket(const SConsoleArgs& args, int type, intptr_t value)
{
    if (args.count < 2)
        return;
    if (CNetworkMgr* network = CNetworkMgr::Get())
        network->SendPacket(type, static_cast<intptr_t>(static_cast<int64_t>(args.Int(1))), value);
}

void ConsoleList()
{
    PrintConsole("%s",
                 "------------------ command list --------------------------------------------------------------");
    for (const SConsoleCommandRow& row : kConsoleCommandRows)
    {
        // The storage must live until the line is printed, because the text returned by
        // Cp949Literal may point into it.
        std::string storage;
        PrintConsole("%s            %s", row.name, Cp949Literal(row.description, storage));
    }
    PrintConsole("%s", std::string(94, '-').c_str());
}

// Translates console numbers into the interface manager's own command numbers, which differ:
// console command 6 becomes manager command 4. The manager's text parameter does not always hold
// text; some commands pass other data through it, as the colour and menu cases show.
void ConsoleInterface(const SConsoleArgs& args, int number)
{
    UIManager* ui = UIManager::Get();
    if (!ui)
        return;
    switch (number)
    {
    case 2:
        // A name is required. The number after it counts when the line has exactly three tokens:
        // "/mf a 5" passes 5, "/mf a" passes 0.
        if (args.count >= 2)
            ui->HandleCommand(0, args.Token(1), args.count == 3 ? args.Int(2) : 0);
        break;
    case 3: ui->HandleCommand(1, nullptr, 0); break;
    case 4: ui->HandleCommand(2, nullptr, 0); break;
    case 5: ui->HandleCommand(3, nullptr, 0); break;
    case 6:
        // The name is optional: without one the manager gets null, while a refused one ends the
        // command.
        if (args.count > 1 && !ConsoleFileNameAccepted(args.Token(1)))
            break;
        ui->HandleCommand(4, args.count > 1 ? args.Token(1) : nullptr, 0);
        break;
    case 7:
        if (args.count >= 5)
        {
            UIColor color;
            // The casts keep the low eight bits, so 255 stays 255 and 256 becomes 0.
            color.Set(static_cast<uint8_t>(args.Int(1)), static_cast<uint8_t>(args.Int(2)),
                      static_cast<uint8_t>(args.Int(3)), static_cast<uint8_t>(args.Int(4)));
            // The address of a local colour travels as the text pointer, so it is valid just for
            // the duration of this call.
            ui->HandleCommand(6, reinterpret_cast<const char*>(&color), 0);
        }
        break;
    case 8: {
        // Both coordinates or neither: "/makemenu 100 50" gives 100 and 50, while "/makemenu 100"
        // falls back to 0 and 0.
        const int x = args.count > 2 ? args.Int(1) : 0;
        const int y = args.count > 2 ? args.Int(2) : 0;
        // The pointer parameter carries x as a plain number and must not be dereferenced on the
        // other side.
        ui->HandleCommand(7, reinterpret_cast<const char*>(static_cast<intptr_t>(x)), y);
        break;
    }
    case 10: {
        // Without an argument v is 1; "/st 0" passes a null text and 0 instead.
        const int v = args.count > 1 ? args.Int(1) : 1;
        ui->HandleCommand(8, v != 0 ? "" : nullptr, v);
        break;
    }
    case 29:
        // Prints the state before the change, so "/showcursor" alone is a query.
        PrintConsole("showCursor = %d", ui->IsCursorShown() ? 1 : 0);
        if (args.count >= 2)
            ui->ShowCursor(args.Int(1) != 0);
        break;
    // Manager command 11 is the one the layout tool uses to load a layout into the re-save frame.
    case 57: ui->HandleCommand(11, "dsa.xml", 0); break;
    default: break;
    }
}

// The cases must match the numbers that ConsoleRun routes here; a number without a case would be
// ignored silently.
void ConsoleRenderSwitch(int number)
{
    switch (number)
    {
    case 46: ConsoleToggle(CRenderer::ms_horizonCulling, "CRenderer::ms_horizonCulling = %d"); break;
    case 47: ConsoleToggle(CRenderer::ms_renderHorizonBuffer, "CRenderer::ms_renderHorizonBuffer = %d"); break;
    case 48: ConsoleToggle(CRenderer::ms_bRenderTwoQuad, "CRenderer::ms_bRenderTwoQuad = %d"); break;
    case 49: ConsoleToggle(CRenderer::ms_modelHorizon, "CRenderer::ms_modelHorizon = %d"); break;
    case 50: ConsoleToggle(CRenderer::ms_meshHorizonCull, "CRenderer::ms_meshHorizonCull = %d"); break;
    case 53: ConsoleToggle(CRenderer::ms_renderFar, "CRenderer::ms_renderFar = %d"); break;
    case 54: ConsoleToggle(CRenderer::ms_ftrnHorizon, "CRenderer::ms_ftrnHorizon = %d"); break;
    default: break;
    }
}

// The world's rendering switches of commands 30 to 40, flipped without a line.
void ConsoleFlipLayerSwitch(int number)
{
    // Flipping is kept apart from printing so that ConsoleRenderAll can flip the whole range first
    // and print afterwards.
    CSeamlessWorld3X3Division::SLayerSwitches& s = CSeamlessWorld3X3Division::ms_layerSwitches;
    switch (number)
    {
    case 30: s.terrainHidden = !s.terrainHidden; break;
    case 31: s.farTerrain = !s.farTerrain; break;
    case 32: s.grass = !s.grass; break;
    case 33: s.nearest = !s.nearest; break;
    case 34: s.nearLayer = !s.nearLayer; break;
    case 35: s.middle = !s.middle; break;
    case 36: s.farLayer = !s.farLayer; break;
    case 37: s.farthest = !s.farthest; break;
    case 38: s.water = !s.water; break;
    // The sky's switch is a byte of the game world, not a member of the layer switches.
    case 39: CGameWorld::ms_bRenderSky = CGameWorld::ms_bRenderSky ? 0 : 1; break;
    case 40: s.processTrigger = !s.processTrigger; break;
    default: break;
    }
}

// The line of a switch of commands 30 to 40, 1 meaning drawn or active (the terrain's switch
// is kept as "hidden").
void ConsolePrintLayerSwitch(int number)
{
    const CSeamlessWorld3X3Division::SLayerSwitches& s = CSeamlessWorld3X3Division::ms_layerSwitches;
    switch (number)
    {
    // Inverted to match the other lines: a hidden terrain prints 0 where the other switches print
    // 0 for off.
    case 30: PrintConsole("render terrain = %d", s.terrainHidden ? 0 : 1); break;
    case 31: PrintConsole("render far terrain = %d", s.farTerrain ? 1 : 0); break;
    case 32: PrintConsole("render grass = %d", s.grass ? 1 : 0); break;
    case 33: PrintConsole("render nearest = %d", s.nearest ? 1 : 0); break;
    case 34: PrintConsole("render near = %d", s.nearLayer ? 1 : 0); break;
    case 35: PrintConsole("render middle = %d", s.middle ? 1 : 0); break;
    case 36: PrintConsole("render far = %d", s.farLayer ? 1 : 0); break;
    case 37: PrintConsole("render farthest = %d", s.farthest ? 1 : 0); break;
    case 38: PrintConsole("render water = %d", s.water ? 1 : 0); break;
    case 39: PrintConsole("render sky = %d", static_cast<int>(CGameWorld::ms_bRenderSky)); break;
    case 40: PrintConsole("process trigger = %d", s.processTrigger ? 1 : 0); break;
    default: break;
    }
}

// The seamless world's layer switches and the sky.
void ConsoleLayerSwitch(int number)
{
    // The batch switch has a number outside the range 30 to 40 and is stored elsewhere, so it is
    // handled before the layer switches.
    if (number == 56)
    {
        ConsoleToggle(CSeamlessWorld3X3Division::bBgModelBatchRender, "bBgModelBatchRender = %d");
        return;
    }
    // Flip first, then print, so the line shows the new state.
    ConsoleFlipLayerSwitch(number);
    ConsolePrintLayerSwitch(number);
}

// Every switch of commands 30 to 40, 43 and 44 flipped at once.
void ConsoleRenderAll()
{
    // Each switch is inverted, not set: one that was off comes on while its neighbours go off.
    // Running the command twice restores the earlier state. The range includes 40, so trigger
    // processing flips as well.
    for (int number = 30; number <= 40; ++number)
        ConsoleFlipLayerSwitch(number);
    CGameWorld::ms_bRenderShadow = CGameWorld::ms_bRenderShadow ? 0 : 1;
    CGameWorld::ms_bRenderDynamicObject = CGameWorld::ms_bRenderDynamicObject ? 0 : 1;
    // The order affects just the printed lines. The list must name the same eleven numbers as the
    // loop above, or a flipped switch would go unreported.
    for (int number : {40, 33, 32, 34, 35, 36, 37, 38, 30, 31, 39})
        ConsolePrintLayerSwitch(number);
    PrintConsole("render shadow = %d", static_cast<int>(CGameWorld::ms_bRenderShadow));
    PrintConsole("render dynamic object = %d", static_cast<int>(CGameWorld::ms_bRenderDynamicObject));
}

// The camera distances of the world's passes: the short preset, or the long one while the
// long-distance switch is on.
bool g_bConsoleLongCameraDistance = false;

// The flag starts false, so the first call selects the long preset and the next one the short.
// Values that are equal in both presets are written as well, so that each call leaves a complete
// set.
void ConsoleLongCameraDistance()
{
    g_bConsoleLongCameraDistance = !g_bConsoleLongCameraDistance;
    const bool longSet = g_bConsoleLongCameraDistance;
    SWorldPassDistances& w = g_worldPassDistances;
    w.grass = 400.0f;
    w.nearPass = longSet ? 1000.0f : 600.0f;
    w.middle = longSet ? 2000.0f : 1000.0f;
    w.farPass = longSet ? 2500.0f : 1600.0f;
    w.farthest = longSet ? 3000.0f : 2200.0f;
    w.nearest = 350.0f;
    w.nearPlane = 3.0f;
    // The far plane equals the farthest pass in both presets, 3000 or 2200; change the two
    // together.
    w.farPlane = longSet ? 3000.0f : 2200.0f;
    // Beside them: the terrain's far distance, the far-terrain pass's near plane below it and
    // its far plane short of the far terrain's range.
    TerrainFarDistance = w.farthest;
    // The far terrain begins 350 before the near terrain ends, so the two overlap: 2650 against
    // 3000 in the long preset, 1850 against 2200 in the short one.
    w.farTerrainNear = w.farthest - 350.0f;
    w.farTerrainFar = FAR_TERRAIN_RANGE - 1000.0f;
    std::string storage;
    PrintConsole("%s", Cp949Literal(longSet ? "카메라 거리가 늘어났다" : "카메라 거리가 줄어들었다", storage));
}

// The movement speeds of the player, kept with the player's status (the server's values until
// the console changes them): run, walk back, swim and swim back.
void ConsoleMovementSetting(const SConsoleArgs& args, int number)
{
    // The speeds live in the game state, so the commands cannot work before it exists; the line
    // names the command that was typed.
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    if (!info)
    {
        PrintConsole("%s: no game state", args.Token(0));
        return;
    }
    SPcStatus* status = info->GetPcStatus();
    switch (number)
    {
    // The pair index does not follow the command number: 22, 23, 26 and 27 use pairs 0, 2, 3 and
    // 4.
    case 22: ConsoleFloatSetting(args, status->pairs[0].value, "g_runVelocity = %.3f"); break;
    case 23: ConsoleFloatSetting(args, status->pairs[2].value, "g_walkBackVelocity = %.3f"); break;
    case 26: ConsoleFloatSetting(args, status->pairs[3].value, "g_swimmingVelocity = %.3f"); break;
    case 27: ConsoleFloatSetting(args, status->pairs[4].value, "g_swimmingBackVelocity = %.3f"); break;
    default: break;
    }
}

// The world's commands; true when the number is one of them.
bool ConsoleWorld(const SConsoleArgs& args, int number)
{
    // These are static switches that need no world object, so they are handled ahead of the world
    // test and work before a world is loaded.
    switch (number)
    {
    case 41: ConsoleToggle(CGameWorld::ms_bUpdate, "update = %d"); return true;
    case 42: ConsoleRenderAll(); return true;
    case 43: ConsoleToggle(CGameWorld::ms_bRenderShadow, "CGameWorld::ms_bRenderShadow = %d"); return true;
    case 51: ConsoleToggle(CGameWorld::ms_bApplyPostEffect, "CGameWorld::ms_bApplyPostEffect = %d"); return true;
    case 52: ConsoleToggle(CSectionMapDivision::ms_attachModel, "CSectionMap::ms_attachModel = %d"); return true;
    case 64: ConsoleToggle(CGameWorld::ms_bMakeNpcName, "CGameWorld::ms_bMakeNpcName = %d"); return true;
    case 66: ConsoleToggle(CGameWorld::ms_bMakePlayerName, "CGameWorld::ms_bMakePlayerName = %d"); return true;
    case 67: ConsoleLongCameraDistance(); return true;
    case 44:
        ConsoleToggle(CGameWorld::ms_bRenderDynamicObject, "CGameWorld::ms_bRenderDynamicObject = %d");
        return true;
    case 45: ConsoleToggle(CGameWorld::ms_bCameraFollowPlayer, "CGameWorld::ms_bCameraFollowPlayer = %d"); return true;
    case 65: ConsoleToggle(CGameWorld::ms_bShowPlayer, "CGameWorld::ms_bShowPlayer = %d"); return true;
    default: break;
    }
    // Lists the commands that need a world object. A new case in the second switch must be added
    // here too, or false is returned and the number goes on to ConsoleMisc.
    if (number != 55 && number != 58 && number != 60 && number != 62 && number != 63)
        return false;
    CGameWorld* world = CGameWorld::Exists() ? CGameWorld::Get() : nullptr;
    if (!world)
    {
        PrintConsole("%s: no game world", args.Token(0));
        // True although nothing was done: the number belongs here, and false would send it on to
        // ConsoleMisc.
        return true;
    }
    const CGameInfo* info = CGameInfo::Get();
    // Without game info the player id is 0, and the effect commands below pass that on.
    const uint64_t playerId = info ? info->GetPlayerId() : 0;
    switch (number)
    {
    case 55:
        // Needs all three coordinates and a player: "/pp 10 20 30" moves the player to 10, 20, 30,
        // and a shorter line does nothing.
        if (args.count >= 4 && world->GetPlayer())
            world->GetPlayer()->SetPosition(NiPoint3(args.Float(1), args.Float(2), args.Float(3)));
        break;
    case 58:
        PrintConsole("timeOfDay = %.2f", static_cast<double>(world->GetTimeOfDay()));
        if (args.count >= 2)
        {
            world->SetTimeOfDay(args.Float(1));
            // Read back from the world instead of echoing the argument, so the line shows the
            // value the world reports.
            PrintConsole("timeOfDay = %.2f", static_cast<double>(world->GetTimeOfDay()));
        }
        break;
    case 60:
        if (args.count >= 2)
        {
            // The removal and the message after it use the same 6, so the removal has to come
            // first.
            world->RemoveObjectEffect(static_cast<int64_t>(playerId), 6);
            world->SendMessageToPlayer(58, args.Int(1), 6);
        }
        break;
    case 62:
        if (args.count >= 2)
            world->PlayEventEffect(playerId, args.Int(1), 1, 1);
        break;
    case 63:
        if (args.count >= 2)
            world->SendSkillMessageToObject(playerId, args.Int(1), 1, 1);
        break;
    default: break;
    }
    return true;
}

// Takes what the earlier handlers did not claim. A number without a case here ends silently,
// although ConsoleCommand accepted it.
void ConsoleMisc(const SConsoleArgs& args, int number)
{
    switch (number)
    {
    case 11: ConsoleSendPacket(args, 652, 11); break;
    case 12: ConsoleSendPacket(args, 654, 11); break;
    case 15: ConsoleSendPacket(args, 407, 0); break;
    case 16: ConsoleSendPacket(args, 409, 0); break;
    case 70: ConsoleSendPacket(args, 920, 0); break;
    case 71: ConsoleSendPacket(args, 198, 0); break;
    case 22:
    case 23:
    case 26:
    // The four speed commands share one handler because they all need the player's status; gravity
    // and jump speed are static values and are set directly.
    case 27: ConsoleMovementSetting(args, number); break;
    case 24: ConsoleFloatSetting(args, CPc::g_gravity, "g_gravity = %.3f"); break;
    case 25: ConsoleFloatSetting(args, CPc::g_jumpVelocity, "g_jumpVelocity = %.3f"); break;
    case 28: ConsoleUIZoom(args); break;
    case 20:
        if (args.count >= 2)
        {
            const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
            // The model number is looked up before the world is asked to make anything. The same
            // line is printed when the game info or the world is missing.
            if (info && info->GetModelInfo(args.Int(1)) && CGameWorld::Exists())
                CGameWorld::Get()->MakeDeveloperMonster(args.Int(1));
            else
                PrintConsole("없는 modelId");
        }
        break;
    case 61:
        if (args.count >= 2)
        {
            CGameApp::ms_screenShotMode = args.Int(1);
            PrintConsole("CGameApp::ms_screenShotMode = %d", CGameApp::ms_screenShotMode);
        }
        break;
    case 68:
    case 69:
    case 72: ConsoleCamera(args, number); break;
    case 73:
        // Needs two numbers; the clock's third value is set to 0.
        if (args.count >= 3)
            if (CGameInfo* info = CGameInfo::Get())
                info->GetServerClock()->Set(args.Int(1), args.Int(2), 0);
        break;
    case 74:
        if (CGameWorld::Exists())
            CGameWorld::Get()->RemoveAllNames();
        break;
    case 75:
    case 76:
        // The two commands differ in one flag, true for 76 and false for 75; colour values and
        // duration are shared.
        if (CScreenFade::Exists())
            CScreenFade::Get()->Start(0.0f, 0.0f, 0.0f, number == 76, kConsoleFadeSeconds);
        break;
    default: break;
    }
}

void ConsoleRun(const SConsoleArgs& args, int number)
{
    // The tests run from top to bottom and the first match takes the number. ConsoleWorld comes
    // late because it decides by itself and reports through its result: for "/gravity", number 24,
    // no range matches, ConsoleWorld returns false and ConsoleMisc sets the value.
    if (number == 1)
        ConsoleList();
    else if ((number >= 2 && number <= 8) || number == 10 || number == 29 || number == 57)
        ConsoleInterface(args, number);
    else if ((number >= 13 && number <= 14) || (number >= 17 && number <= 19) || number == 21)
        return;
    else if ((number >= 46 && number <= 50) || number == 53 || number == 54)
        ConsoleRenderSwitch(number);
    else if ((number >= 30 && number <= 40) || number == 56)
        ConsoleLayerSwitch(number);
    else if (!ConsoleWorld(args, number))
        ConsoleMisc(args, number);
}
} // namespace

// The count includes aliases, so "/mf" and "/makeframe" are two rows. The table is static; the
// caller must not free it.
const SConsoleCommandRow* GetConsoleCommandTable(size_t& count)
{
    count = std::size(kConsoleCommandRows);
    return kConsoleCommandRows;
}

int GetConsoleCommandId(const char* name)
{
    struct SEntry
    {
        const char* name;
        int number;
    };
    // Built on the first call and kept. The entries hold pointers to the table's literals, which
    // live as long as the program, so no text is copied.
    static const std::vector<SEntry> sorted = [] {
        std::vector<SEntry> entries;
        for (const SConsoleCommandRow& row : kConsoleCommandRows)
            entries.push_back({row.name, row.number});
        // The sort and the search below must compare in the same way, byte by byte with strcmp, or
        // the binary search would miss names. Upper and lower case therefore differ.
        std::sort(entries.begin(), entries.end(),
                  [](const SEntry& a, const SEntry& b) { return std::strcmp(a.name, b.name) < 0; });
        return entries;
    }();
    // Zero is the answer for "no such command"; the table's numbers start at 1.
    if (!name)
        return 0;
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), name,
                                        [](const SEntry& e, const char* key) { return std::strcmp(e.name, key) < 0; });
    // lower_bound finds the first name not below the key, which need not be equal: "/hz" lands on
    // "/il", so the comparison is what turns it into 0.
    return found != sorted.end() && std::strcmp(found->name, name) == 0 ? found->number : 0;
}

bool IsPlainConsoleFileName(const char* name)
{
    return OsIsSafeName(name, OsNameRule::PlainName);
}

bool ProcessDeveloperChordKeys()
{
    // The high bit of GetAsyncKeyState means that the key is down now. Control, Shift, Alt and F12
    // must be held together at the moment of the call.
    for (WPARAM key : {VK_CONTROL, VK_SHIFT, VK_MENU, VK_F12})
        if ((GetAsyncKeyState(static_cast<int>(key)) & 0x8000) == 0)
            return false;
    // Stays on after the keys are released, as later calls that fail the test leave it alone.
    g_enableCheat = true;
    return true;
}

void ConsoleCommand(const char* line)
{
    if (!line || !*line)
        return;
    const UITokenizer tokens(line);
    // The arguments refer to the local tokenizer, so they must not be kept beyond this call.
    const SConsoleArgs args{tokens, tokens.GetTokenCount()};
    // A line that is not empty can still yield no token, and the lookup below needs the first one.
    if (args.count == 0)
        return;
    const int number = GetConsoleCommandId(args.Token(0));
    // An unknown name arrives as 0 and fails the first test. 9 and 59 are refused as well, so
    // "/sunmodify" ends here. The upper bound must grow when a command above 76 is added.
    if (number < 1 || number > 76 || number == 9 || number == 59)
    {
        PrintConsole("unknown console command!! - %s", args.Token(0));
        return;
    }
    ConsoleRun(args, number);
}
