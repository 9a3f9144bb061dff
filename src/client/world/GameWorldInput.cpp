// The world's keyboard and mouse handling: what a click on the ground or on an object does, the
// click-to-move destination, the ground-targeted skill's point, the window keys and Esc.
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/input/InputDevice.h"
#include "client/input/InputFrameState.h"
#include "client/net/GameProxy.h"
#include "client/net/NetworkMgr.h"
#include "client/objects/Character.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/GameObject.h"
#include "client/objects/Npc.h"
#include "client/objects/Player.h"
#include "client/scene/SceneObject.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/render/ColorPicker.h"
#include "client/render/PostEffect.h"
#include "client/render/Renderer.h"
#include "client/streaming/ModelRootNode.h"
#include "client/tables/PcShape.h"
#include "client/ui/core/ConsoleCommand.h"
#include "client/ui/core/UIManager.h"
#include "client/util/Assert.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/WorldFrame.h"
#include "common/PacketIds.h"
#include "platform/input/DIKeys.h"
#include "platform/os/AsyncKeyState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
constexpr int32_t WORLD_INPUT_BINDING_ESC = 5;
// The same number as GAME_WORLD_BINDING_LEFT_ALT in the frame code, which uses it for tab
// targeting; the two have to change together.
constexpr int32_t WORLD_INPUT_BINDING_LEFT_ALT = 30;
// F9 and F11, read apart from the bindings.
constexpr int WORLD_INPUT_VK_F9 = 0x78;
// A virtual-key code for GetAsyncKeyState, not a binding number, so it must not be passed to
// GetKeyBindingState.
constexpr int WORLD_INPUT_VK_F11 = 0x7A;
// The developer keys' bindings (R, N, U, Y by default).
constexpr int32_t WORLD_INPUT_BINDING_DEBUG_DISPLAY = 55;
constexpr int32_t WORLD_INPUT_BINDING_DEVELOPER_MONSTER = 56;
constexpr int32_t WORLD_INPUT_BINDING_NEXT_ANIMATION = 57;
constexpr int32_t WORLD_INPUT_BINDING_TOGGLE_1 = 66;
constexpr int32_t WORLD_INPUT_BINDING_TOGGLE_2 = 67;
// The action keys' bindings (Z, C, F1, F5, R by default).
constexpr int32_t WORLD_INPUT_BINDING_STREAM = 10;
constexpr int32_t WORLD_INPUT_BINDING_JOB_LINE = 40;
constexpr int32_t WORLD_INPUT_BINDING_COMBO_SKILL = 35;
constexpr int32_t WORLD_INPUT_BINDING_SELECT_SELF = 39;
constexpr int32_t WORLD_INPUT_BINDING_LOOT = 70;
// The number keys 1 to 8, 9, 0, minus and equals: quick slots 0 to 11.
constexpr int32_t WORLD_INPUT_BINDING_QUICK_SLOT_0 = 41;
// Slot n is read from binding 41 + n, so the slots take bindings 41 to 52. Binding 53 is already
// the Tab key of the frame code, so a thirteenth slot would fire together with tab targeting.
constexpr int32_t WORLD_INPUT_QUICK_SLOTS = 12;
// The quick-slot rows of the Alt and Ctrl keys.
constexpr int32_t WORLD_INPUT_ROW_ALT = 4;
constexpr int32_t WORLD_INPUT_ROW_CTRL = 5;
// How far (pixels) the cursor may leave the press of a click-to-move destination.
constexpr int32_t WORLD_INPUT_MOVE_DRAG_LIMIT = 100;
// The click-to-move mark's size.
constexpr float WORLD_INPUT_MOVE_DECAL_SIZE = 7.0f;
// A villager or merchant this close turns to the player when clicked.
constexpr float WORLD_INPUT_TURN_DISTANCE = 50.0f;
// Object kinds and relations of the id registry.
enum : int32_t
{
    // These values are compared with what GetObjectType returns. ProcessInput uses -1 for "nothing
    // picked", which must stay outside this range, since the key handling tests the kind without
    // asking for an object first.
    WORLD_KIND_MONSTER = 0,
    WORLD_KIND_VILLAGER = 1,
    WORLD_KIND_QUEST_BOARD = 2,
    WORLD_KIND_GATHERABLE = 3,
    WORLD_KIND_MERCHANT = 4,
    WORLD_KIND_OTHER = 5,
    WORLD_KIND_PC = 6
};
// UI events the keys send.
constexpr int32_t WORLD_EVENT_CLOSE_SLOT_USER_ITEM = 67;

// The second press of a double click arrives with its own state. It has to count as a press here,
// or every second quick click on an object or on the ground would be lost.
bool WorldInputPressed(int32_t state)
{
    return state == CInputDevice::KEY_STATE_PRESSED || state == CInputDevice::KEY_STATE_DOUBLE_CLICKED;
}

// Tests for the one state KEY_STATE_PRESSED, so a double-clicked or released binding does not
// count. Code that wants the release, such as the appearance keys, asks for the binding state
// itself.
bool WorldInputBindingPressed(int32_t binding)
{
    return CInputDevice::Get().GetKeyBindingState(binding) == CInputDevice::KEY_STATE_PRESSED;
}

// The fallback for the picking code while m_pCamera, which Render() sets, is still null. It gives
// null itself when there is no application object, so callers check the result.
CGameCamera* WorldInputCamera()
{
    CGameApp* app = CGameApp::Get();
    return app ? app->GetCamera() : nullptr;
}

// The window keys: binding, window, and what else must hold.
struct SWorldWindowKey
{
    int32_t binding;
    int32_t uiid;
    // What ProcessKeyActions checks after the binding has matched. LEFT_ALT_UP looks at the left
    // Alt binding alone, while ALT_HELD and NO_CTRL_OR_SHIFT look at the modifier flags of the
    // frame's input state.
    enum Condition
    {
        ALWAYS,
        LEFT_ALT_UP,
        ALT_HELD,
        NO_CTRL_OR_SHIFT
    } condition;
};
const SWorldWindowKey kWorldWindowKeys[] = {
    {9, UIID_WORLDMAP, SWorldWindowKey::ALWAYS},       {15, UIID_INVENTORY, SWorldWindowKey::LEFT_ALT_UP},
    {14, UIID_EQUIP, SWorldWindowKey::ALWAYS},         {17, UIID_QUEST, SWorldWindowKey::ALWAYS},
    {18, UIID_SKILL, SWorldWindowKey::ALWAYS},         {19, UIID_SYSTEM_MENU, SWorldWindowKey::ALT_HELD},
    {20, UIID_EMOTICOM_MENU, SWorldWindowKey::ALWAYS}, {21, UIID_KEYBOARD_MENU, SWorldWindowKey::NO_CTRL_OR_SHIFT},
    {23, UIID_MESSENGER, SWorldWindowKey::ALWAYS},     {25, UIID_ITEM_MAKE, SWorldWindowKey::ALWAYS},
    {26, UIID_STUFF_MAKE, SWorldWindowKey::ALWAYS},
};
// The appearance keys (numpad 1 to 8): the shape table's model type stepped through, the item
// type of the item that model is shown by (-1: the model id itself), the appearance part the
// player is told of and its field.
constexpr int32_t WORLD_INPUT_BINDING_APPEARANCE_0 = 58;
// One row describes one key, so ProcessDeveloperAppearanceKeys can serve them all with the same
// code. The member pointer names the field of SPcShape that the row writes.
struct SWorldAppearanceKey
{
    int32_t modelType;
    int32_t itemType;
    int32_t part;
    int32_t SPcShape::*field;
};
// The row's index is also the key's offset from binding 58 and the index into
// m_developerAppearance, so the order matters. The eight rows use bindings 58 to 65; 66 is already
// the first developer toggle.
const SWorldAppearanceKey kWorldAppearanceKeys[CGameWorld::DEVELOPER_APPEARANCE_KEYS] = {
    {SPcShape::MODEL_UPPER, 11, 9, &SPcShape::upperEquip},
    {SPcShape::MODEL_UNDER, 14, 10, &SPcShape::underEquip},
    {SPcShape::MODEL_FOOT, 15, 11, &SPcShape::footEquip},
    {SPcShape::MODEL_HAND, 12, 12, &SPcShape::handEquip},
    {SPcShape::MODEL_SHOULDER, 10, 14, &SPcShape::shoulderEquip},
    {SPcShape::MODEL_BELT, 13, 13, &SPcShape::beltEquip},
    {SPcShape::MODEL_HAIR, -1, 1, &SPcShape::hairType},
    {SPcShape::MODEL_HELMET, 5, 4, &SPcShape::helmetEquip},
};
// The chat window's scroll keys: binding and UI event.
const int32_t kWorldChatKeys[][2] = {{31, 33}, {32, 34}, {33, 31}, {34, 32}};
} // namespace

void CGameWorld::ClickTarget::Update(float dt)
{
    if (!object && !hover)
        return;
    timer += dt;
    if (timer >= (moved ? 0.5f : 1.2f))
    {
        object = nullptr;
        hover = 0;
    }
}

// Ends a pending move after 1.0, or after 0.2 once TrackMouseDrag has marked it as fading.
// Clearing active is enough to stop ProcessMouseClickMove; the destination and the decal stay as
// they are.
void CGameWorld::MouseClickMoveDest::Update(float dt)
{
    if (!active)
        return;
    timer += dt;
    if (timer >= (fading ? 0.2f : 1.0f))
        active = 0;
}

// Searches the whole object list from the front, so the cost grows with the number of objects. An
// object that is not listed and one listed with NO_OBJECT_ID both give 0, and the caller can't
// tell the two apart.
uint64_t CGameWorld::GetObjectIdOf(const CGameBaseObject* object) const
{
    for (const auto& entry : m_gameObjectList)
        if (entry.first == object)
            return entry.second == NO_OBJECT_ID ? 0 : entry.second;
    return 0;
}

// While this mode is on, a left click on an object sends pendingId with ENTM_USE_ITEM_ON_OBJECT
// and SetCursorForHover shows one fixed cursor over any object. The callers that end the mode pass
// -1 as the id.
void CGameWorld::SetSkillTargetMode(bool on, int32_t pendingId)
{
    m_groundSelection.skillTargetMode = on ? 1 : 0;
    m_groundSelection.pendingId = pendingId;
}

void CGameWorld::SetGroundSelection(int32_t mode, float radius)
{
    m_groundSelection.mode = mode;
    // The point of an earlier selection must not be handed out for the new one: GetGroundTarget
    // fails until ProcessGroundSelection has found a point again.
    m_groundSelection.pointSet = 0;
    // The decal is not touched here. The flag makes UpdateGroundSelectionDecal rebuild it at the
    // next ground point, and an unchanged radius costs no rebuild.
    if (radius != m_groundSelection.radius)
    {
        m_groundSelection.radiusChanged = 1;
        m_groundSelection.radius = radius;
    }
}

// Gives the last ground point found under the cursor while a ground selection is running. On false
// the caller's point is left unwritten, so the result must be checked before it is used.
bool CGameWorld::GetGroundTarget(NiPoint3& point) const
{
    if (m_groundSelection.mode == 0 || !m_groundSelection.pointSet)
        return false;
    point = m_groundSelection.position;
    return true;
}

// Casts a ray from the camera through the cursor and takes the first hit of the collision manager,
// measured along the ray. When there is no camera or no hit it returns false and leaves the point
// alone; ProcessGroundSelection relies on this to keep its last good point.
bool CGameWorld::PickGroundUnderCursor(NiPoint3& point)
{
    const CCamera* camera = m_pCamera ? m_pCamera : WorldInputCamera();
    if (!camera)
        return false;
    const SInputFrameState frame = ReadInputFrameState();
    NiPoint3 origin;
    NiPoint3 direction;
    camera->ScreenPointToRay(static_cast<float>(frame.cursorX), static_cast<float>(frame.cursorY), origin, direction);
    float distance = 0.0f;
    if (!m_collisionManager.RayTest(origin, direction, distance, true))
        return false;
    point = origin + direction * distance;
    return true;
}

// Works from cheap tests to costly ones: a distance test per character, then a triangle test of
// its model, then one drawing pass for those that are left. The player itself and objects without
// an id can't be picked. The result is also kept in m_pPickedObject and m_pickedObjectId.
CGameObject* CGameWorld::PickObjectUnderCursor(uint64_t& objectId)
{
    objectId = 0;
    // Cleared before the first early return, so that a failed pick doesn't leave the object of an
    // earlier frame behind.
    m_pPickedObject = nullptr;
    m_pickedObjectId = 0;
    const CCamera* camera = m_pCamera ? m_pCamera : WorldInputCamera();
    if (!camera)
        return nullptr;
    const SInputFrameState frame = ReadInputFrameState();
    NiPoint3 origin;
    NiPoint3 direction;
    camera->ScreenPointToRay(static_cast<float>(frame.cursorX), static_cast<float>(frame.cursorY), origin, direction);
    // Nothing behind the ground or a wall is picked.
    float limit = std::numeric_limits<float>::infinity();
    // The limit stays infinite when the ray meets no ground or wall, and then no character is
    // dropped for its distance.
    float hit = 0.0f;
    if (m_collisionManager.RayTest(origin, direction, hit, true))
        limit = hit;
    // The characters in front whose bounds reach the ray within the limit and whose model's
    // triangles it crosses, with their ids.
    std::vector<CCharacter*> candidates;
    // Runs parallel to candidates: both lists are filled together, so the index of the chosen
    // character also finds its id.
    std::vector<uint64_t> candidateIds;
    for (const auto& entry : m_gameObjectList)
    {
        if (entry.first == m_pPlayer || entry.second == NO_OBJECT_ID)
            continue;
        auto* character = static_cast<CCharacter*>(::DynamicCast(&CCharacter::ms_RTTI, entry.first));
        if (!character || !character->GetSceneObject() || !IsPickCandidate(*character, origin, direction, limit))
            continue;
        if (!PickCharacterModel(*character, origin, direction))
            continue;
        candidates.push_back(character);
        candidateIds.push_back(entry.second);
    }
    if (candidates.empty())
        return nullptr;
    // The one drawn under the cursor wins. Without a secondary frame only an NPC picked by its
    // bounds could be chosen, and no character is marked so: nothing is picked.
    bool drawn = false;
    CCharacter* chosen = PickByColor(candidates, frame.cursorX, frame.cursorY, drawn);
    for (size_t i = 0; chosen && i < candidates.size(); ++i)
        if (candidates[i] == chosen)
        {
            m_pPickedObject = chosen;
            m_pickedObjectId = candidateIds[i];
        }
    objectId = m_pickedObjectId;
    return m_pPickedObject;
}

// Draws the candidates through the colour picker in a secondary frame and maps the model root it
// reports back to its character by comparing pointers. Each candidate must have a scene object,
// which is used here unchecked; PickObjectUnderCursor lets no other character into the list.
CCharacter* CGameWorld::PickByColor(const std::vector<CCharacter*>& candidates, int32_t cursorX, int32_t cursorY,
                                    bool& drawn)
{
    drawn = false;
    KASSERT(m_spColorPicker);
    NiRenderer* renderer = NiRenderer::GetRenderer();
    const CCamera* camera = m_pCamera ? m_pCamera : WorldInputCamera();
    // BeginSecondaryFrame stands last in the condition on purpose: when an earlier test fails no
    // frame has been opened, so this return needs no EndSecondaryFrame.
    if (!m_spColorPicker || !renderer || !camera || !camera->GetNiCamera() || !renderer->BeginSecondaryFrame())
        return nullptr;
    drawn = true;
    // A cursor left of or above the window has negative coordinates, which would become huge
    // values as unsigned numbers. They are held at 0 instead.
    m_spColorPicker->BeginPick(camera->GetNiCamera(), static_cast<unsigned int>(std::max(cursorX, 0)),
                               static_cast<unsigned int>(std::max(cursorY, 0)));
    for (CCharacter* character : candidates)
        m_spColorPicker->AddObject(character->GetSceneObject()->GetDynamicModelRootNode());
    const NiNode* root = m_spColorPicker->Pick();
    renderer->EndSecondaryFrame();
    for (CCharacter* character : candidates)
        if (root && root == character->GetSceneObject()->GetDynamicModelRootNode())
            return character;
    return nullptr;
}

// The picker gets the size of the default render target. Without a renderer or target group the
// current picker is left as it was, so true means that a picker exists, not that this call has
// made one.
bool CGameWorld::CreateColorPicker()
{
    NiRenderer* renderer = NiRenderer::GetRenderer();
    const NiRenderTargetGroup* group = renderer ? renderer->GetDefaultRenderTargetGroup() : nullptr;
    if (group)
        m_spColorPicker = new ColorPicker(renderer, group->GetWidth(0), group->GetHeight(0));
    return m_spColorPicker != nullptr;
}

// The counterpart of SetSceneLayerPass(true, renderer). The destructor of CGameWorldLayerPass
// calls it, so the flag and the renderer pointer are dropped at the end of each layer pass, on
// whatever path the scope is left.
void CGameWorld::ResetModelDrawOverride()
{
    CModelRootNode::SetSceneLayerPass(false, nullptr);
}

// Compares distances from the ray's origin only; how far the character stands to the side of the
// ray is left to PickCharacterModel. With a wall at 50, a character at 53 with a bound radius of 4
// passes (49), while one with a radius of 2 is dropped (51).
bool CGameWorld::IsPickCandidate(CCharacter& character, const NiPoint3& origin, const NiPoint3& direction, float limit)
{
    // In front of the ray's origin, its bound not beyond the ground or wall the ray meets.
    const NiPoint3 toObject = character.GetPosition() - origin;
    if (toObject.Dot(direction) < 0.0f)
        return false;
    return toObject.Length() - character.GetBoundRadius() <= limit;
}

// Tests the triangles of one character with the shared picker m_pick. Only whether something was
// hit is used; which character is in front is settled later by PickByColor. A character that sets
// no pick root counts as not hit.
bool CGameWorld::PickCharacterModel(CCharacter& character, const NiPoint3& origin, const NiPoint3& direction)
{
    ResetPicker();
    character.SetPickRoot(&m_pick);
    const bool hit = m_pick.GetTarget() && m_pick.PickObjects(origin, direction);
    // The picker keeps no model alive between picks.
    m_pick.SetTarget(nullptr);
    m_pick.ClearResultsArray();
    return hit;
}

// Chooses the cursor for what lies under the mouse. A waiting item or skill target goes before the
// object's kind. Ctrl gives another player the cursor of a living monster (1 instead of 2), and a
// monster without a record is treated as living.
void CGameWorld::SetCursorForHover(CGameObject* object, uint64_t objectId, int32_t kind, bool ctrl)
{
    UIManager* ui = UIManager::Get();
    if (!ui)
        return;
    int cursor = 0;
    if (object && IsSkillTargetMode())
        cursor = 4;
    else if (object)
    {
        const SWorldObject* record = FindGameObject(objectId);
        switch (kind)
        {
        case WORLD_KIND_MONSTER: cursor = record && record->dead ? 4 : 1; break;
        case WORLD_KIND_VILLAGER:
        case WORLD_KIND_QUEST_BOARD:
        case WORLD_KIND_OTHER: cursor = 3; break;
        case WORLD_KIND_GATHERABLE: cursor = 4; break;
        case WORLD_KIND_MERCHANT: cursor = 2; break;
        case WORLD_KIND_PC: cursor = ctrl ? 1 : 2; break;
        default: cursor = 0; break;
        }
    }
    ui->SetCursor(cursor);
}

// Weakens or ends what an earlier press has started once the mouse moves. Any movement shortens
// the life of the click target and of the pending move; a longer way from the point of the press
// cancels them. The comparison is with the press position, so slow dragging adds up.
void CGameWorld::TrackMouseDrag(bool leftPressed, bool rightPressed)
{
    (void)leftPressed;
    (void)rightPressed;
    const CInputDevice::SMouse* mouse = CInputDevice::GetMouse();
    if (!mouse || (mouse->m_x == 0 && mouse->m_y == 0))
        return;
    const int32_t x = static_cast<int32_t>(mouse->m_cursorX);
    const int32_t y = static_cast<int32_t>(mouse->m_cursorY);
    m_clickTarget.moved = 1;
    const UIManager* ui = UIManager::Get();
    // A fifth of the screen width, in whole pixels and used for both axes: at 1024 the limit is
    // 1024 * 240 / 1200 = 204, at 1920 it is 384. The multiplication comes first, since 240 / 1200
    // would be 0 in integers.
    const int32_t limit = (ui ? ui->GetScreenWidth() : 1024) * 240 / 1200;
    if (std::abs(x - m_clickTarget.x) > limit || std::abs(y - m_clickTarget.y) > limit)
    {
        m_clickTarget.object = nullptr;
        m_clickTarget.hover = 0;
    }
    if (m_clickMoveDest.active)
    {
        m_clickMoveDest.fading = 1;
        if (std::abs(x - m_clickMoveDest.x) > WORLD_INPUT_MOVE_DRAG_LIMIT ||
            std::abs(y - m_clickMoveDest.y) > WORLD_INPUT_MOVE_DRAG_LIMIT)
            m_clickMoveDest.active = 0;
    }
}

// Turns the frame's input into actions. A press only records its target; the matching release,
// often frames later, carries the action out in ApplyClickAction. ProcessMouseClickMove has
// already run in this frame, so a move recorded here is first acted on in a later one.
void CGameWorld::ProcessInput(bool pressedOutside, bool leftReleased, bool rightReleased)
{
    if (CGameCamera* camera = WorldInputCamera())
    {
        // The high bit of GetAsyncKeyState says that the key is down now. This test stands before
        // the playing test because that one leaves the method.
        if (camera->GetAnimationState() == CGameCamera::ANIM_RECORDING &&
            (GetAsyncKeyState(static_cast<int>(VK_END)) & 0x8000) != 0)
            camera->StopRecordingAndSave();
        // No key or mouse action while a camera animation plays.
        if (camera->GetAnimationState() == CGameCamera::ANIM_PLAYING)
            return;
    }
    const SInputFrameState frame = ReadInputFrameState();
    const bool escape = WorldInputBindingPressed(WORLD_INPUT_BINDING_ESC);
    if (g_enableCheat)
        ProcessDeveloperKeys(frame.ctrl, frame.shift);
    if (ProcessDeveloperChordKeys())
        g_bDeveloperKeys = 1;
    if (g_enableCheat)
        ProcessDeveloperCheatKeys(frame.ctrl, frame.shift);
    const bool leftPressed = WorldInputPressed(frame.left);
    const bool rightPressed = WorldInputPressed(frame.right);
    TrackMouseDrag(leftPressed, rightPressed);

    uint64_t pickedId = 0;
    CGameObject* picked = nullptr;
    // Over the interface nothing is picked: picked stays null and pickedId 0, so a click on a
    // window does not reach the object behind it.
    if (!m_bMouseOverUI)
        picked = PickObjectUnderCursor(pickedId);
    // Called even when nothing is picked, because it also has to follow which numpad keys are
    // held. It stands before the console test so that this record doesn't go stale while the
    // console is open.
    if (g_enableCheat)
        DeveloperNumpadAttack(picked, frame.ctrl, frame.shift);
    // Nothing below runs while the developer console is open.
    if (g_bConsoleShown)
        return;
    UIManager* ui = UIManager::Get();
    if (!m_bMouseOverUI && (leftPressed || rightPressed) && ui)
    {
        ui->SetAlternateCursor(false);
        ui->CloseMenu();
    }
    int32_t pickedKind = -1;
    if (picked)
    {
        pickedKind = GetObjectType(pickedId);
        // A gatherable without a registered prop takes no click, no hover and no cursor.
        if (pickedKind == OBJECT_KIND_COLLECT && GetGatherState(pickedId) == -1)
            return;
        // Only the press is noted here, with the cursor position that TrackMouseDrag measures
        // from. Clear() comes first so that the timer and the moved mark of an older press do not
        // shorten this one.
        if (leftPressed || rightPressed)
        {
            m_clickTarget.Clear();
            m_clickTarget.object = picked;
            m_clickTarget.objectId = pickedId;
            m_clickTarget.x = frame.cursorX;
            m_clickTarget.y = frame.cursorY;
            m_tabTargetIndex = 0;
        }
        if (!m_bCameraTurning)
            GameProxySelectObject(pickedId);
    }
    else if (leftPressed && pressedOutside)
    {
        m_clickTarget.Clear();
        // Marks a press on empty space. If it neither times out nor is dragged too far, the left
        // release further down cancels the player's target.
        m_clickTarget.hover = 1;
        m_tabTargetIndex = 0;
    }
    // Both buttons held together are no click on anything, so whatever either press has recorded
    // is thrown away.
    if (frame.left >= CInputDevice::KEY_STATE_PRESSED && frame.right >= CInputDevice::KEY_STATE_PRESSED)
    {
        m_clickTarget.Clear();
        m_clickMoveDest.Clear();
        m_tabTargetIndex = 0;
    }
    // Starts a possible click-to-move. The timer and the fading mark are reset, or the new press
    // would inherit the age of the last one. For a press on the ground the zero destination is
    // only a filler: ProcessMouseClickMove picks the real point at the release.
    if ((leftPressed || rightPressed) && !m_bMouseOverUI && ms_bMouseMove)
    {
        m_clickMoveDest.active = 1;
        m_clickMoveDest.timer = 0.0f;
        m_clickMoveDest.fading = 0;
        m_clickMoveDest.onObject = picked ? 1 : 0;
        m_clickMoveDest.destination = picked ? picked->GetPosition() : NiPoint3(0.0f, 0.0f, 0.0f);
        m_clickMoveDest.targetId = pickedId;
        m_clickMoveDest.x = frame.cursorX;
        m_clickMoveDest.y = frame.cursorY;
    }
    if (!m_bMouseOverUI)
        SetCursorForHover(picked, pickedId, pickedKind, frame.ctrl);
    if (pressedOutside && ui)
        for (int32_t uiid : {UIID_MENU, UIID_DIV_COUNT})
            if (ui->IsWindowShowed(uiid))
                ui->CloseWindow(uiid);
    ApplyClickAction(pickedId, leftReleased, rightReleased, frame.ctrl);
    if ((leftReleased || rightReleased) && pickedId != 0)
        GameProxyRequestAutoLoot(pickedId);
    // ApplyClickAction handles presses that hit an object; this is the other case, a left click
    // that began on empty space and is still alive. It clears the player's target.
    if (!m_clickTarget.object && m_clickTarget.hover && leftReleased && !m_bMouseOverUI)
    {
        SendMessageToPlayer(ENTM_CANCEL_TARGET, 0, 0);
        m_clickTarget.Clear();
    }
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::PreUpdate() - ManipulateUI");
        GameProxyCloseCollectWindows(m_bMouseOverUI, leftPressed || rightPressed, frame.wheel != 0);
    }
    if (escape)
        ProcessEscapeKey();
    ProcessKeyActions(frame.ctrl, frame.alt, pickedKind);
}

// Display switches for development, each one a toggle. The bound key reports its press by itself;
// the keys read with GetAsyncKeyState only say that they are down, so each has a held flag from
// the last frame that turns this into a single event.
void CGameWorld::ProcessDeveloperKeys(bool ctrl, bool shift)
{
    if (WorldInputBindingPressed(WORLD_INPUT_BINDING_DEBUG_DISPLAY))
    {
        // Ctrl: the loaded divisions drawn as wires; Shift: the terrain solid under them or not.
        if (ctrl)
        {
            m_bDebugDisplay = !m_bDebugDisplay;
            if (m_pSeamlessWorld)
                m_pSeamlessWorld->SetWireframe(m_bDebugDisplay);
        }
        else if (shift && m_pSeamlessWorld)
            m_pSeamlessWorld->SetTerrainWireframe(!m_pSeamlessWorld->IsTerrainWireframe());
    }
    // Ctrl+F9: of the horizon-culled geometry only the first drawn, or all of it (the horizon
    // buffer's outline has its console command).
    const bool f9 = (GetAsyncKeyState(WORLD_INPUT_VK_F9) & 0x8000) != 0;
    if (f9 && !m_bDeveloperF9Held && ctrl)
        CRenderer::ms_firstGeometryOnly = !CRenderer::ms_firstGeometryOnly;
    // Stored with or without Ctrl. If F9 goes down first and Ctrl follows while it is still held,
    // the flag is already set and nothing toggles; Ctrl has to be down when F9 is pressed.
    m_bDeveloperF9Held = f9;
    const bool f11 = (GetAsyncKeyState(WORLD_INPUT_VK_F11) & 0x8000) != 0;
    if (f11 && !m_bDeveloperF11Held && ctrl)
        ConsoleCommand("/trn");
    m_bDeveloperF11Held = f11;
    // Ctrl+3: the light overlay on or off.
    const bool three = (GetAsyncKeyState('3') & 0x8000) != 0;
    if (three && !m_bDeveloper3Held && ctrl)
        m_bShowLightText = !m_bShowLightText;
    m_bDeveloper3Held = three;
    // Ctrl+4: the section maps' extra pass (their collision volumes) on or off.
    const bool four = (GetAsyncKeyState('4') & 0x8000) != 0;
    if (four && !m_bDeveloper4Held && ctrl)
        ms_bRenderExtraScenes = ms_bRenderExtraScenes ? 0 : 1;
    m_bDeveloper4Held = four;
}

void CGameWorld::ProcessDeveloperCheatKeys(bool ctrl, bool shift)
{
    // Numpad minus: the developer monster's next model, or its previous one with Shift.
    if (WorldInputBindingPressed(WORLD_INPUT_BINDING_DEVELOPER_MONSTER) && (ctrl || shift))
        MakeMonsterByCheatKey(shift);
    // Without a picked object's help this goes to the player. Ctrl sends 1 and Shift alone sends
    // 0; with both held Ctrl decides.
    if (WorldInputBindingPressed(WORLD_INPUT_BINDING_NEXT_ANIMATION) && (ctrl || shift))
        SendMessageToPlayer(ENTM_DEBUG_NEXT_ANIMATION, ctrl ? 1 : 0, 0);
    if (WorldInputBindingPressed(WORLD_INPUT_BINDING_TOGGLE_1) && ctrl)
        m_bShowPositionText = !m_bShowPositionText;
    if ((GetAsyncKeyState('P') & 0x8000) != 0 && ctrl)
        DeveloperVehicleTest(shift);
    if (WorldInputBindingPressed(WORLD_INPUT_BINDING_TOGGLE_2) && ctrl)
        m_developerToggle2 = !m_developerToggle2;
    ProcessDeveloperAppearanceKeys();
}

// Plays test attacks between the player and the picked object. Numpad 0 gives a critical hit with
// attack index 0; numpad 7, 8 and 9 give normal hits with indices 0, 1 and 2. Nothing is sent to
// the server here: the messages go straight to the two objects.
void CGameWorld::DeveloperNumpadAttack(CGameObject* picked, bool ctrl, bool shift)
{
    static constexpr int keys[4] = {DIK_NUMPAD0, DIK_NUMPAD7, DIK_NUMPAD8, DIK_NUMPAD9};
    const CInputDevice::SKeyboard& keyboard = CInputDevice::Get().GetKeyboard();
    // The key states are brought up to date before any early return. Otherwise a key held since
    // before an object was picked would look newly pressed and start an attack.
    bool wentDown[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        const bool down = (keyboard.m_keyState[keys[i]] & 0x80) != 0;
        wentDown[i] = down && !m_bDeveloperNumpadHeld[i];
        m_bDeveloperNumpadHeld[i] = down;
    }
    if (!picked)
        return;
    if (WorldInputBindingPressed(WORLD_INPUT_BINDING_NEXT_ANIMATION) && (ctrl || shift))
        picked->OnMessage(nullptr, ENTM_DEBUG_NEXT_ANIMATION, ctrl ? 1 : 0, 0);
    const bool alt = ReadInputFrameState().alt;
    if (!m_pPlayer || !(ctrl || alt))
        return;
    for (int i = 0; i < 4; ++i)
    {
        if (!wentDown[i])
            continue;
        // The record lives for one turn of the loop and its address is passed on, so it is valid
        // only while the OnMessage calls below are running.
        SAttackRecord hit;
        hit.value = 9999999;
        hit.critical = i == 0 ? 1 : 0;
        hit.attackIndex = i == 0 ? 0 : i - 1;
        hit.aniRatio = 3.0f;
        hit.detailId = -1;
        hit.playMotion = 1;
        // With Ctrl the picked object receives the attack message and the player is passed along;
        // with Alt alone the roles are swapped. In that case the player is put into combat mode
        // for the attack and taken out again afterwards. Ctrl wins when both are held.
        if (ctrl)
        {
            picked->OnMessage(nullptr, ENTM_COMBAT_MODE, 1, 0);
            picked->OnMessage(m_pPlayer, ENTM_ATTACK_NORMAL, reinterpret_cast<intptr_t>(&hit), 0);
        }
        else
        {
            m_pPlayer->OnMessage(nullptr, ENTM_GET_ATTACK_WEAPON, 0, 0);
            m_pPlayer->OnMessage(nullptr, ENTM_COMBAT_MODE, 1, 0);
            m_pPlayer->OnMessage(picked, ENTM_ATTACK_NORMAL, reinterpret_cast<intptr_t>(&hit), 0);
            m_pPlayer->OnMessage(nullptr, ENTM_COMBAT_MODE, 0, 0);
        }
    }
}

// Each key steps one part of the player's look to the next model. The step continues from
// m_developerAppearance, but the shape starts from the appearance in the game info, so a message
// differs from that appearance in the one field of its key.
void CGameWorld::ProcessDeveloperAppearanceKeys()
{
    CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    if (!info)
        return;
    for (int32_t i = 0; i < DEVELOPER_APPEARANCE_KEYS; ++i)
    {
        if (CInputDevice::Get().GetKeyBindingState(WORLD_INPUT_BINDING_APPEARANCE_0 + i) !=
            CInputDevice::KEY_STATE_RELEASED)
            continue;
        const SWorldAppearanceKey& key = kWorldAppearanceKeys[i];
        // A copy, so the appearance held by the game info is not changed by trying out models.
        SPcShape shape = *info->GetPlayerAppearance();
        const int32_t value =
            SPcShape::GetNextModelId(m_developerAppearance[i], shape.GetTribeGenderType(), key.modelType);
        m_developerAppearance[i] = value;
        // The hair row has item type -1 and stores the model id itself. The other rows store an
        // item: the first one looks up the item of type 11 that shows the model and writes it to
        // upperEquip.
        shape.*key.field = key.itemType < 0 ? value : info->FindItemId(value, key.itemType);
        SendMessageToPlayer(ENTM_SET_SHAPE_PART, reinterpret_cast<intptr_t>(&shape), key.part);
    }
}

void CGameWorld::DeveloperVehicleTest(bool shift)
{
    // Shift picks one of the mount values 0 to 3 at random; without Shift the player dismounts.
    if (shift)
        SendMessageToPlayer(ENTM_MOUNT, rand() % 4, 0);
    else
        SendMessageToPlayer(ENTM_DISMOUNT, 0, 0);
}

// Takes back one step of what the player is doing. The mode is read for
// GameProxyCancelPlayerAction before it is set to 0 at the end; in the other order a waiting
// ground skill would not be noticed, and the cast or target would be cancelled along with it.
void CGameWorld::ProcessEscapeKey()
{
    // Forgets the first click of the left-click attack option, so the next left click on the same
    // monster counts as a first one again.
    m_lastClickedMonsterId = 0;
    // Without a ground skill waiting, Esc cancels the cast, or the attack and the target.
    GameProxyCancelPlayerAction(m_groundSelection.mode != 0);
    if (UIManager* ui = UIManager::Get())
        ui->SetAlternateCursor(false);
    m_groundSelection.mode = 0;
}

void CGameWorld::ProcessKeyActions(bool ctrl, bool alt, int32_t pickedKind)
{
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    // True means that the shortcut keys may be used, which is also assumed while there is no game
    // info. It covers the action keys, quick slots and windows; the attack toggle above them and
    // the chat scrolling at the end work without it.
    const bool guarded = !info || info->CanUseShortcutKeys();
    const bool shift = ReadInputFrameState().shift;
    if (WorldInputBindingPressed(6) && pickedKind == WORLD_KIND_MONSTER)
        SendMessageToPlayer(ENTM_TOGGLE_ATTACK, 0, 0);
    if (guarded)
        ProcessActionKeys(info);
    // Binding 43, for example, is slot 43 - 41 = 2. Ctrl chooses row 5 and goes before Alt, which
    // chooses row 4; with neither key the row is passed as -1.
    if (guarded)
        for (int32_t slot = 0; slot < WORLD_INPUT_QUICK_SLOTS; ++slot)
            if (WorldInputBindingPressed(WORLD_INPUT_BINDING_QUICK_SLOT_0 + slot))
                GameProxyUseQuickSlot(slot, ctrl ? WORLD_INPUT_ROW_CTRL : alt ? WORLD_INPUT_ROW_ALT : -1);
    if (guarded)
        for (const SWorldWindowKey& key : kWorldWindowKeys)
        {
            if (!WorldInputBindingPressed(key.binding))
                continue;
            if (key.condition == SWorldWindowKey::LEFT_ALT_UP &&
                CInputDevice::Get().GetKeyBindingState(WORLD_INPUT_BINDING_LEFT_ALT) != CInputDevice::KEY_STATE_UP)
                continue;
            if (key.condition == SWorldWindowKey::ALT_HELD && !alt)
                continue;
            if (key.condition == SWorldWindowKey::NO_CTRL_OR_SHIFT && (ctrl || shift))
                continue;
            ToggleWindowByKey(key.uiid);
        }
    if (UIManager* ui = UIManager::Get())
        for (const auto& key : kWorldChatKeys)
            if (WorldInputBindingPressed(key[0]))
                ui->SendEvent(UIID_CHAT, key[1]);
}

// The caller has already checked that shortcut keys are allowed. The game info may still be null
// here, so the keys that need it test it themselves, while selecting oneself and looting work
// without it.
void CGameWorld::ProcessActionKeys(const CGameInfo* info)
{
    CNetworkMgr* net = CNetworkMgr::Get();
    // Z: the stream gauge, once it is full.
    if (WorldInputBindingPressed(WORLD_INPUT_BINDING_STREAM) && info && info->GetStreamGaugeState() == 1)
    {
        PrintConsole("%s", "스트림 사용합니다");
        if (net)
            net->SendPacket(PACKET_CS_USE_STREAM_GAUGE);
    }
    // C: the other job line, for a player with a combat job who is not riding.
    const auto* player = static_cast<const CCharacter*>(::DynamicCast(&CCharacter::ms_RTTI, m_pPlayer));
    // Job class 0 asks the server for 1, and 1 asks for 0; a class above 1 sends nothing. Nothing
    // is switched locally here.
    if (WorldInputBindingPressed(WORLD_INPUT_BINDING_JOB_LINE) && info && net && info->GetCombatJob() != 0 && player &&
        !player->GetVehicle() && info->GetJobClass() <= 1)
        net->SendPacket(PACKET_CS_CHANGE_JOB_LINE, info->GetJobClass() == 0 ? 1 : 0);
    // F1: the combo skill while its counter shows.
    const UIManager* ui = UIManager::Get();
    // A negative combo skill is not used, even while the counter window is shown.
    if (WorldInputBindingPressed(WORLD_INPUT_BINDING_COMBO_SKILL) && info && ui &&
        ui->IsWindowShowed(UIID_COMBO_COUNT) && info->GetComboSkill() >= 0)
        RequestPlayerUseSkill(info->GetComboSkill(), true);
    // F5: the player selects itself.
    if (WorldInputBindingPressed(WORLD_INPUT_BINDING_SELECT_SELF))
        GameProxyNotifyPlayer();
    // R: loot the selected target once it is dead.
    if (WorldInputBindingPressed(WORLD_INPUT_BINDING_LOOT))
        GameProxyLootTarget();
}

// Opens a hidden window or closes a shown one, with the matching sound. It repeats the shortcut
// check, so it also holds for a caller that has not made it, and does nothing while the camera is
// not following the player.
void CGameWorld::ToggleWindowByKey(int32_t uiid)
{
    const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    UIManager* ui = UIManager::Get();
    if (!ms_bCameraFollowPlayer || !ui || (info && !info->CanUseShortcutKeys()))
        return;
    if (ui->IsWindowShowed(uiid))
    {
        // The inventory gets its closing event while it is still shown and is then hidden with
        // ShowWindow, as is the character window; the other windows go through CloseWindow. The
        // quest window takes its selection window with it.
        if (uiid == UIID_INVENTORY)
        {
            ui->SendEvent(UIID_INVENTORY, WORLD_EVENT_CLOSE_SLOT_USER_ITEM);
            ui->ShowWindow(UIID_INVENTORY, false);
        }
        else if (uiid == UIID_CHAR)
            ui->ShowWindow(UIID_CHAR, false);
        else if (uiid == UIID_QUEST)
        {
            ui->CloseWindow(UIID_QUEST);
            ui->CloseWindow(UIID_QUEST_SELECT);
        }
        else
            ui->CloseWindow(uiid);
        ui->PlayWindowSound(uiid, false);
        return;
    }
    // Checked only on the way to opening: the branch above has already returned, so a making
    // window that is open can still be closed in any job. Without game info the check is skipped.
    if ((uiid == UIID_ITEM_MAKE || uiid == UIID_STUFF_MAKE) && info && info->GetJobClass() != 0)
    {
        // Making opens only in the life job.
        CGameInfo::Get()->ShowSystemMessage(137);
        return;
    }
    ui->ShowWindow(uiid, true);
    if (uiid == UIID_QUEST)
        ui->CloseWindow(UIID_TALK);
    ui->PlayWindowSound(uiid, true);
}

// Carries out a click at the release of the button. The recorded press only has to be still alive;
// the object acted on is objectId, the one under the cursor now. Both ways of clicking share the
// target request, then the right button interacts and the left one selects.
void CGameWorld::ApplyClickAction(uint64_t objectId, bool leftReleased, bool rightReleased, bool ctrl)
{
    (void)ctrl;
    // While a ground skill waits, the release belongs to ProcessGroundSelection. That runs later
    // in the frame and ends the mode itself, so the mode is still set here and the same click does
    // not also act on an object.
    if (!m_clickTarget.object || m_groundSelection.mode != 0)
    {
        if (leftReleased || rightReleased)
            m_lastClickedMonsterId = 0;
        return;
    }
    if (!leftReleased && !rightReleased)
        return;
    CGameBaseObject* found = FindGameObjectById(objectId);
    auto* object = found ? static_cast<CGameObject*>(::DynamicCast(&CGameObject::ms_RTTI, found)) : nullptr;
    const int32_t kind = GetObjectType(objectId);
    if (object && m_pPlayer && (kind == WORLD_KIND_VILLAGER || kind == WORLD_KIND_MERCHANT))
    {
        const NiPoint3 d = object->GetPosition() - m_pPlayer->GetPosition();
        // Squared lengths are compared, which saves the root: at a distance of 49 it is 2401 <
        // 2500 and the object answers, at exactly 50 it does not.
        if (d.SqrLength() < WORLD_INPUT_TURN_DISTANCE * WORLD_INPUT_TURN_DISTANCE)
            object->OnMessage(m_pPlayer, ENTM_PLAY_MERCHANT_SOUND, 0, 0);
    }
    // The left-button attack option: the first left click on a monster clears the target and
    // counts as a left click only; a second one on the same monster goes on as it came.
    const CGameInfo* options = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    if (options && options->GetLeftClickAttack() && leftReleased && kind == WORLD_KIND_MONSTER &&
        objectId != m_lastClickedMonsterId)
    {
        SendMessageToPlayer(ENTM_CANCEL_TARGET, 0, 0);
        m_lastClickedMonsterId = objectId;
        rightReleased = false;
    }
    // The press is used up before the messages go out, so another release can't repeat the action.
    m_clickTarget.Clear();
    RequestTargetState(objectId);
    // The address of this method's own parameter: whoever receives the message may read the id
    // only until this method returns.
    const intptr_t idArg = reinterpret_cast<intptr_t>(&objectId);
    const intptr_t objectArg = reinterpret_cast<intptr_t>(object);
    const bool byRelation = kind == WORLD_KIND_MONSTER || kind == WORLD_KIND_VILLAGER || kind == WORLD_KIND_PC;
    if (rightReleased)
    {
        // A right click drops an item that is waiting for its target, without using it.
        SetSkillTargetMode(false, -1);
        if (byRelation)
            ApplyClickActionByRelation(kind, objectId, object, true);
        else if (kind == WORLD_KIND_QUEST_BOARD || kind == WORLD_KIND_GATHERABLE || kind == WORLD_KIND_MERCHANT)
        {
            SendMessageToPlayer(ENTM_CHOOSE_TARGET, idArg, objectArg);
            if (kind == WORLD_KIND_QUEST_BOARD)
                SendMessageToPlayer(ENTM_QUEST_BOARD, idArg, 0);
            else if (kind == WORLD_KIND_GATHERABLE)
                SendMessageToPlayer(ENTM_COLLECT, idArg, 0);
            else if (CNetworkMgr* net = CNetworkMgr::Get())
                net->SendPacket(PACKET_CS_SELECT_MERCHANT, idArg);
        }
    }
    else
    {
        // The item is used before the mode is ended, because ending it overwrites pendingId with
        // -1. The click then goes on and also selects the object.
        if (IsSkillTargetMode())
        {
            SendMessageToPlayer(ENTM_USE_ITEM_ON_OBJECT, idArg, m_groundSelection.pendingId);
            SetSkillTargetMode(false, -1);
        }
        // Monsters, villagers and players depend on how they stand to the player; the fixed kinds
        // below are handled alike for everyone. A left click on them selects, and only the quest
        // board also opens here; gathering and trading need the right button.
        if (byRelation)
            ApplyClickActionByRelation(kind, objectId, object, false);
        else if (kind == WORLD_KIND_QUEST_BOARD || kind == WORLD_KIND_GATHERABLE || kind == WORLD_KIND_MERCHANT ||
                 kind == WORLD_KIND_OTHER)
        {
            SendMessageToPlayer(ENTM_UNPREPARE_ATTACK, 0, 0);
            SendMessageToPlayer(ENTM_CHOOSE_TARGET, idArg, objectArg);
            if (kind == WORLD_KIND_QUEST_BOARD)
                SendMessageToPlayer(ENTM_QUEST_BOARD, idArg, 0);
        }
        GameProxyClearAutoLoot();
    }
    if ((kind == WORLD_KIND_MONSTER || kind == WORLD_KIND_VILLAGER || kind == WORLD_KIND_MERCHANT))
        if (UIManager* ui = UIManager::Get())
            ui->PlaySound(3);
}

// Selects an object without a click. An unknown id and the player's own id are ignored. For other
// players it goes on like a left click; for the remaining kinds it stops after asking for the
// target's state.
void CGameWorld::SelectObjectById(uint64_t objectId)
{
    if (FindObject(objectId) == nullptr || IsPlayer(objectId))
        return;
    m_clickTarget.Clear();
    RequestTargetState(objectId);
    SetSkillTargetMode(false, -1);
    const int32_t kind = GetObjectType(objectId);
    if (kind != WORLD_KIND_PC)
        return;
    CGameBaseObject* found = FindGameObjectById(objectId);
    auto* object = found ? static_cast<CGameObject*>(::DynamicCast(&CGameObject::ms_RTTI, found)) : nullptr;
    ApplyClickActionByRelation(kind, objectId, object, false);
}

// Chooses the player's messages from the relation, the button and whether the target is dead.
// Relations -2 and -1 can be attacked, and so can a monster at 0; others at 0 are neutral, and 1
// and 2 are friendly. Any other relation does nothing.
void CGameWorld::ApplyClickActionByRelation(int32_t kind, uint64_t objectId, CGameObject* object, bool rightReleased)
{
    const int32_t relation = GetRelation(objectId);
    const SWorldObject* record = FindGameObject(objectId);
    const bool dead = record && record->dead;
    const intptr_t idArg = reinterpret_cast<intptr_t>(&objectId);
    const intptr_t objectArg = reinterpret_cast<intptr_t>(object);
    // Fills in the arguments that belong to each message: ENTM_UNPREPARE_ATTACK carries none, the
    // others carry the address of the id, and the two that choose a target also carry the object.
    auto send = [&](int32_t message) {
        const bool withObject = message == ENTM_CHOOSE_TARGET || message == ENTM_CHOOSE_TARGET_AND_ATTACK;
        SendMessageToPlayer(message, message == ENTM_UNPREPARE_ATTACK ? 0 : idArg, withObject ? objectArg : 0);
    };
    if (relation == -2 || relation == -1 || (relation == 0 && kind == WORLD_KIND_MONSTER))
    {
        // An attackable object: a right click attacks, or loots it once it is dead.
        if (rightReleased && !dead)
            send(ENTM_CHOOSE_TARGET_AND_ATTACK);
        else
        {
            // Reached by a left click on a living target, which only selects it, and by either
            // button on a dead one, which is selected first and then looted.
            send(ENTM_CHOOSE_TARGET);
            if (dead)
                send(ENTM_LOOT);
        }
        return;
    }
    if (relation == 0)
    {
        send(ENTM_UNPREPARE_ATTACK);
        send(ENTM_CHOOSE_TARGET);
        if (rightReleased && kind == WORLD_KIND_VILLAGER)
            send(ENTM_TALK_TO);
        return;
    }
    if (relation != 1 && relation != 2)
        return;
    if (!rightReleased)
    {
        send(ENTM_UNPREPARE_ATTACK);
        send(ENTM_CHOOSE_TARGET);
        return;
    }
    // A right click on a friendly target selects it without ending the attack stance first.
    // Another player is only selected; anyone else is also talked to.
    send(ENTM_CHOOSE_TARGET);
    if (kind != WORLD_KIND_PC)
        send(ENTM_TALK_TO);
}

// Turns the release of a recorded press into a move order. It runs before ProcessInput, so it
// works on a press from an earlier frame. A ground skill, the interface under the cursor or a
// locked player keeps it from doing anything, and the press then simply runs out in Update.
void CGameWorld::ProcessMouseClickMove(bool leftReleased, bool rightReleased)
{
    if (!m_clickMoveDest.active || m_bMouseOverUI || m_groundSelection.mode != 0)
        return;
    // Nothing while the player is busy (its input is locked).
    if (const auto* player = dynamic_cast<const CPlayer*>(m_pPlayer); player && player->GetInputLockTime() != 0.0f)
        return;
    if (m_clickMoveDest.onObject)
    {
        // Only the right button walks to an object. The destination is where the object stood at
        // the press, not where it is now.
        if (!rightReleased)
            return;
        // The player stops at an NPC's reach (its model's radius).
        float reach = 0.0f;
        CGameBaseObject* found = FindGameObjectById(m_clickMoveDest.targetId);
        if (const auto* npc = dynamic_cast<const CNpc*>(found))
        {
            const CGameInfo* info = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
            const SModelInfo* model = info ? info->GetModelInfo(npc->GetModelId()) : nullptr;
            KASSERT_TEXT(model, "modelInfo");
            reach = model ? model->actorRadius : 0.0f;
        }
        // The layout that goes with ENTM_MOVE_TO: x, y, z and the distance at which to stop. For a
        // target that is not an NPC, or has no model info, the distance is 0. The second argument
        // is the target id's address, or 0 for a move to the ground.
        float record[4] = {m_clickMoveDest.destination.x, m_clickMoveDest.destination.y, m_clickMoveDest.destination.z,
                           reach};
        uint64_t targetId = m_clickMoveDest.targetId;
        SendMessageToPlayer(ENTM_MOVE_TO, reinterpret_cast<intptr_t>(record), reinterpret_cast<intptr_t>(&targetId));
        m_clickMoveDest.Clear();
        return;
    }
    if (rightReleased && ms_bMouseMove)
    {
        // Cleared before the new point is stored, since the destination is written again below.
        // The old target is given up even when the ray then finds no ground and no move is sent.
        m_clickMoveDest.Clear();
        SendMessageToPlayer(ENTM_CANCEL_TARGET, 0, 0);
        NiPoint3 point;
        if (PickGroundUnderCursor(point))
        {
            float record[4] = {point.x, point.y, point.z, 0.0f};
            SendMessageToPlayer(ENTM_MOVE_TO, reinterpret_cast<intptr_t>(record), 0);
            m_clickMoveDest.destination = point;
            // The decal is made at the first move and afterwards only shifted to the new point.
            if (!m_clickMoveDest.decal)
            {
                m_clickMoveDest.decal = std::make_unique<CMouseClickMoveDestDecal>();
                m_clickMoveDest.decal->Init(WORLD_INPUT_MOVE_DECAL_SIZE, 1.0f);
            }
            m_clickMoveDest.decal->SetPosition(point);
        }
    }
    if (leftReleased)
        SendMessageToPlayer(ENTM_CANCEL_TARGET, 0, 0);
}

// Follows the cursor while a ground skill waits and uses the skill at the left release. When the
// ray misses, the last point and the decal stay where they were. A release over the interface does
// not count, and the selection goes on.
void CGameWorld::ProcessGroundSelection(bool leftReleased)
{
    if (m_groundSelection.mode == 0)
        return;
    NiPoint3 point;
    if (PickGroundUnderCursor(point))
    {
        m_groundSelection.position = point;
        m_groundSelection.pointSet = 1;
        UpdateGroundSelectionDecal(point);
    }
    if (!leftReleased || m_bMouseOverUI)
        return;
    // The mode ends before the message is sent, so code that runs inside it already sees no
    // selection. The flag is cleared only afterwards, because the message still carries it; the
    // position is passed by address and stays in the member.
    m_groundSelection.mode = 0;
    m_groundSelection.pointSet = 0;
    SendMessageToPlayer(ENTM_USE_GROUND_SKILL, reinterpret_cast<intptr_t>(&m_groundSelection.position),
                        m_groundSelection.flag);
    m_groundSelection.flag = 0;
}

// Creates the decal at the first ground point and rebuilds it only after SetGroundSelection has
// changed the radius. A new decal already has the current radius, so the flag is cleared there
// too, or the next call would build it a second time.
void CGameWorld::UpdateGroundSelectionDecal(const NiPoint3& position)
{
    if (!m_groundSelection.decal)
    {
        m_groundSelection.decal = std::make_unique<CGroundSelectionDecal>();
        m_groundSelection.decal->Init(m_groundSelection.radius, 1.0f);
        m_groundSelection.radiusChanged = 0;
    }
    else if (m_groundSelection.radiusChanged)
    {
        m_groundSelection.radiusChanged = 0;
        m_groundSelection.decal->Reinit(m_groundSelection.radius, 1.0f);
    }
    m_groundSelection.decal->SetPosition(position);
}

// The selection circle is drawn only while a ground skill waits, although its decal is kept for
// the next one. The move mark is drawn whenever its decal exists; whether a move is still pending
// is not asked here.
void CGameWorld::RenderInputDecals(CRenderer* renderer)
{
    if (m_groundSelection.mode != 0 && m_groundSelection.decal)
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() render GroundSelection");
        m_groundSelection.decal->Render(renderer);
    }
    if (m_clickMoveDest.decal)
    {
        CWorldStepScope step(m_pFrameServices, "CGameWorld::Render() render MouseClickMoveDest");
        m_clickMoveDest.decal->Render(renderer);
    }
}
