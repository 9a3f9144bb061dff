// The world's environment each frame: fog and clear colour, the under-water effect and the
// camera's water level, the music, looping sounds and local area of the triggers around the
// player, and the rooms the camera stands in.
#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/GameProxy.h"
#include "client/net/ServerInputReport.h"
#include "client/objects/GameObject.h"
#include "client/scene/MeshEffect.h"
#include "client/scene/SceneObject.h"
#include "client/render/Renderer.h"
#include "client/sound/SoundHelperEx.h"
#include "client/streaming/DynamicModelRootNode.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/terrain/SkyManager.h"
#include "client/terrain/TimeOfDay.h"
#include "client/world/GameCamera.h"
#include "client/world/GameWorld.h"
#include "client/world/GameWorldRoom.h"
#include "client/world/WorldFrame.h"
#include "client/world/WorldLighting.h"
#include "client/util/Assert.h"
#include "client/util/KeptVector.h"
#include "engine/main/NiFogProperty.h"

#include <array>
#include <cmath>
#include <limits>

namespace
{
// A static inside the function is built on first use, so the ids can be set or read at any point
// of start-up. Until set, each band holds -1.
std::array<int32_t, 4>& EnvironmentTimeOfDayMusic()
{
    static std::array<int32_t, 4> s_music{{-1, -1, -1, -1}};
    return s_music;
}

NiCamera* EnvironmentEngineCamera()
{
    CGameApp* app = CGameApp::Get();
    CGameCamera* camera = app ? app->GetCamera() : nullptr;
    return camera ? camera->GetEngineCamera() : nullptr;
}
} // namespace

// CheckPortal passes the addresses of these two to the portal search, which reports the current
// room and portal through them.
NiRoom* g_pCurrentRoom = nullptr;
NiPortal* g_pCurrentPortal = nullptr;

void SetTimeOfDayMusic(const int32_t ids[4])
{
    for (size_t i = 0; i < 4; ++i)
        EnvironmentTimeOfDayMusic()[i] = ids[i];
}

// A band outside 0 to 3 gets -1, the same answer as a band with no id set.
int32_t GetTimeOfDayMusic(int32_t band)
{
    if (band < 0 || band >= 4)
        return -1;
    return EnvironmentTimeOfDayMusic()[static_cast<size_t>(band)];
}

// ---- the trigger sounds

TriggerSoundHolder::~TriggerSoundHolder()
{
    // The sounds were started with this holder as their owner, so they must be detached before it
    // goes.
    StopAll();
}

// Compares addresses, not sound ids: two triggers with the same sound each get their own entry.
bool TriggerSoundHolder::Contains(const STriggerInfo* trigger) const
{
    for (const auto& entry : m_sounds)
    {
        if (entry.first == trigger)
            return true;
    }
    return false;
}

// ProcessTriggers calls this in each frame for the triggers around the player, and the entry in
// m_sounds keeps a sound from starting twice. Once that sound is reported destroyed its entry
// goes, and a trigger still around the player starts it anew.
void TriggerSoundHolder::Play(const STriggerInfo* trigger)
{
    if (trigger == nullptr || Contains(trigger) || trigger->m_type != STriggerInfo::TYPE_SOUND)
        return;
    // The type test above makes this cast valid.
    const auto& sound = static_cast<const SSoundTriggerInfo&>(*trigger);
    if (sound.m_soundId == -1)
    {
        SERVER_INPUT_REPORT("0: sound ID -1");
        return;
    }
    const char* name = CGameInfo::Exists() ? CGameInfo::Get()->GetSoundName(sound.m_soundId) : nullptr;
    if (name == nullptr || name[0] == '\0')
        return;
    SoundParam param;
    param.bLoop = sound.m_loop;
    param.minDist = sound.m_minDistance;
    param.maxDist = sound.m_radius;
    param.delay = sound.m_delay;
    param.fade = sound.m_fade;
    param.volume = sound.m_volume;
    param.position = NiPoint3(sound.m_center[0], sound.m_center[1], sound.m_center[2]);
    const SoundHandle handle = PlayEffect(this, name, param);
    // A sound that failed to start leaves no entry, so the next call tries again.
    if (handle)
        m_sounds.emplace_back(trigger, handle);
}

void TriggerSoundHolder::OnSoundMessage(ISoundOBject* sound, int32_t message)
{
    if (message == ISoundManaged::MESSAGE_DESTROYED)
        Remove(sound);
}

void TriggerSoundHolder::Remove(ISoundOBject* sound)
{
    for (auto it = m_sounds.begin(); it != m_sounds.end(); ++it)
    {
        // The message names the sound object, so the search goes by the handle's object rather
        // than by trigger. The erase invalidates the iterator, hence the immediate return.
        if (it->second.object == sound)
        {
            m_sounds.erase(it);
            return;
        }
    }
}

void TriggerSoundHolder::StopAll()
{
    // Moving the entries to a local list first means that a Remove called while sounds are
    // stopping finds nothing and cannot disturb this loop.
    std::vector<std::pair<const STriggerInfo*, SoundHandle>> held;
    held.swap(m_sounds);
    for (const auto& entry : held)
    {
        // A handle whose object no longer exists is skipped.
        if (!soundhelper::FindObject(entry.second))
            continue;
        // The list is already empty: the sound's end need not be told to this holder.
        soundhelper::DetachOwner(entry.second);
        soundhelper::Stop(entry.second);
    }
}

// ---- the world's steps

void CGameWorld::UpdateFogAndTrigger(const NiPoint3& playerPosition)
{
    if (!m_pSeamlessWorld)
        return;
    CGameApp* app = CGameApp::Get();
    CGameCamera* camera = app ? app->GetCamera() : nullptr;
    // The sky dome reads the volume fog's colour, whether it touches the view and how much of
    // the view it leaves (the blend: 1 none, 0 at a fog volume's centre or under water).
    bool fogOn = false;
    float blend = 1.0f;
    NiColor fogColour(0.0f, 0.0f, 0.0f);
    // The references point at the sky manager's own values when there is one, so the call below
    // writes straight into the sky. Otherwise locals take the results, and of these only the
    // colour is used, for the background.
    bool& touch = m_skyManager ? m_skyManager->GetTouchFogVolume() : fogOn;
    float& amount = m_skyManager ? m_skyManager->GetVolumeFogAmount() : blend;
    NiColor& colour = m_skyManager ? m_skyManager->GetVolumeFogColor() : fogColour;
    // FrameTriggers is a mere tag: it has no definition here and gives this KeptVector a type of
    // its own.
    struct FrameTriggers;
    KeptVector<STriggerInfo*, FrameTriggers> keptTriggers;
    std::vector<STriggerInfo*>& triggers = keptTriggers.Items();
    // Infinity stands for no water found. If it is still there after the update, the camera keeps
    // its earlier water offset.
    float depthBelowWaterTop = std::numeric_limits<float>::infinity();
    m_pSeamlessWorld->UpdateFogAndTriggers(playerPosition, camera, m_bInWaterVolume, touch, colour, amount, triggers,
                                           depthBelowWaterTop);
    // Done after the fog update, so the background is cleared in the colour just found for this
    // frame.
    if (CRenderer* renderer = m_pFrameServices->GetRenderer())
        renderer->SetBackgroundColorAlpha(NiColorA(colour.r, colour.g, colour.b, 1.0f));
    // Runs each frame: showing does nothing while the effect exists, and hiding does nothing when
    // there is none.
    if (m_bInWaterVolume)
        ShowAreaEffect(m_pPlayer, UNDERWATER_EFFECT_ID);
    else
        HideAreaEffect();
    // The camera keeps its eye above the water's surface, which lies this far above it.
    if (camera && !std::isinf(depthBelowWaterTop))
        camera->SetWaterOffset(depthBelowWaterTop);
    UpdateMapBgms();
    // The console may switch the trigger processing off.
    if (CSeamlessWorld3X3Division::ms_layerSwitches.processTrigger)
        ProcessTriggers(triggers);
}

// Loads the four music ids when the player's division changes. The division is remembered only
// after the ids are set, so a map that is not there yet is tried again next frame.
void CGameWorld::UpdateMapBgms()
{
    if (!IsSeamlessWorldInitialized())
        return;
    const int32_t division = m_pSeamlessWorld->GetCurrentMapIndex();
    if (division == m_mapBgmDivision || m_pSeamlessWorld->GetCurrentMap() == nullptr)
        return;
    int32_t ids[4];
    for (int32_t band = 0; band < 4; ++band)
        ids[band] = m_pSeamlessWorld->GetGlobalBgm(band);
    SetMapBgms(ids);
    m_mapBgmDivision = division;
}

// Walks the frame's triggers once and settles the music, the looping sounds and the local area.
// m_bBgmTriggerActive carries over between frames and keeps trigger music from restarting while
// the player stays inside; the three local flags say what this pass found.
void CGameWorld::ProcessTriggers(const std::vector<STriggerInfo*>& triggers)
{
    bool bgmSeen = false;
    bool waterBgmStarted = false;
    bool areaSeen = false;
    for (STriggerInfo* trigger : triggers)
    {
        if (trigger == nullptr)
            continue;
        if (trigger->m_type == STriggerInfo::TYPE_SOUND)
        {
            const auto& sound = static_cast<const SSoundTriggerInfo&>(*trigger);
            if (sound.m_bgm)
            {
                bgmSeen = true;
                // The first music trigger starts its music and sets the flag, so a second one in
                // the same pass is ignored. bgmSeen is set either way, which holds off the map's
                // music below.
                if (!m_bBgmTriggerActive)
                {
                    STriggerBgm bgm;
                    bgm.bgmId = sound.m_soundId;
                    bgm.loop = sound.m_loop;
                    bgm.volume = sound.m_volume;
                    bgm.fade = sound.m_fade;
                    bgm.delay = sound.m_delay;
                    GameProxyPlayTriggerBgm(bgm);
                    m_bBgmTriggerActive = true;
                }
            }
            else if (sound.m_soundId != -1)
                m_triggerSounds.Play(trigger);
        }
        else if (trigger->m_type == STriggerInfo::TYPE_WATER)
        {
            auto& water = static_cast<SWaterVolumeTriggerInfo&>(*trigger);
            if (water.m_bCurrentVolume)
            {
                bgmSeen = true;
                // Trigger music goes before the water's. If the music trigger comes later in the
                // list, the water's music starts first and the trigger's follows in the same pass;
                // from the next frame the flag skips the water's.
                if (!m_bBgmTriggerActive)
                {
                    SetTimeOfDayMusic(water.m_musicId);
                    SetTimeOfDayCallback(&GameProxyPlayTimeOfDayMusic);
                    GameProxyPlayTimeOfDayMusic();
                }
                waterBgmStarted = true;
            }
            // The mark counts for one pass: it is cleared after reading and must be set again for
            // the volume to count next time.
            water.m_bCurrentVolume = 0;
        }
        else if (trigger->m_type == STriggerInfo::TYPE_AREA_INFO)
        {
            const auto& area = static_cast<const SAreaInfoTriggerInfo&>(*trigger);
            if (area.m_nameId != -1)
            {
                // With several named areas the last in the list wins. An area with name id -1 does
                // not count, so the mini-map block may still decide.
                GameProxySetLocalArea(area.m_nameId);
                areaSeen = true;
            }
        }
    }
    // waterBgmStarted is set only together with bgmSeen, so both halves come down to no music
    // found in this pass. The map's music is then requested in each such frame, not just on
    // leaving a trigger.
    if ((m_bBgmTriggerActive && !bgmSeen) || (!waterBgmStarted && !bgmSeen))
    {
        GameProxyPlayMapBgm();
        m_bBgmTriggerActive = false;
        // Replaces the callback a water volume may have set, so later changes of the time of day
        // go back to the map's music.
        SetTimeOfDayCallback(&GameProxyPlayMapBgm);
    }
    if (areaSeen || !CGameInfo::Exists() || !m_pSeamlessWorld)
        return;
    // No area trigger: the local area of the current map's mini-map block.
    CGameInfo* info = CGameInfo::Get();
    const int32_t block = m_pSeamlessWorld->GetCurrentMapBlockIndex();
    // The id is looked up by the current map's area index and the block the player's world
    // reports.
    GameProxySetLocalArea(info->GetMinimapMapTypeId(info->GetCurrentMapInfo()->areaIndex, block));
}

void CGameWorld::CheckPortal(const NiPoint3& playerPosition)
{
    (void)playerPosition;
    // Cleared before the search, so rooms and counts of the last frame cannot mix with the new
    // ones. The search starts from the engine camera; the player's position plays no part.
    m_portalRoomList.clear();
    m_bPortalOutdoorsVisible = false;
    m_portalCount = 0;
    m_collisionManager.FindPortalRooms(EnvironmentEngineCamera(), m_bPortalOutdoorsVisible, m_portalRoomList,
                                       m_portalCount, &g_pCurrentRoom, &g_pCurrentPortal);
    m_portalRoomCount = static_cast<int32_t>(m_portalRoomList.size());
}

bool CGameWorld::GetWaterDepthAt(const NiPoint3& point, float& depth) const
{
    KASSERT(m_pSeamlessWorld);
    // Set before the early return, so a caller without a seamless world reads 0 along with false.
    depth = 0.0f;
    if (!m_pSeamlessWorld)
        return false;
    return m_pSeamlessWorld->GetWaterDepthAt(point, EnvironmentEngineCamera(), depth);
}

// Holds one effect at a time: while it exists, a call with another owner or effect id changes
// nothing.
void CGameWorld::ShowAreaEffect(CGameObject* owner, int32_t effectId)
{
    if (m_pUnderwaterEffect || owner == nullptr)
        return;
    m_pUnderwaterEffect = CreateAttachedEffect(owner, effectId, 4, 1.0f);
}

void CGameWorld::HideAreaEffect()
{
    if (m_pUnderwaterEffect == nullptr)
        return;
    DropFromObjectList(m_pUnderwaterEffect, true);
    // Cleared so that the next ShowAreaEffect can create a new effect; otherwise its first test
    // would refuse.
    m_pUnderwaterEffect = nullptr;
}

void CGameWorld::ApplyFogToModel(CSceneObject* sceneObject)
{
    // A seamless world that never loaded an area has made no fog property yet: as without one.
    if (!m_pSeamlessWorld || !sceneObject || !m_pSeamlessWorld->GetFogProperty())
        return;
    NiFogProperty* spFogProperty = m_pSeamlessWorld->GetFogProperty();
    // Objects built with fixed lighting have no fog property and keep none.
    if (!sceneObject->GetFogProperty())
        return;
    // Copies the world's current fog values into the object, so a later change of the world's fog
    // reaches it only through another call.
    sceneObject->SetFog(spFogProperty->GetFog(), spFogProperty->GetFogColor(), spFogProperty->GetDepth(),
                        spFogProperty->GetDepth());
}

// Finds where the model stands, lets the seamless world light it and stores the chosen light set
// on its root. tile and indoor are optional results, and they stay untouched when the world, the
// object or its root is missing.
void CGameWorld::UpdateModelLighting(CSceneObject* sceneObject, int32_t kind, int32_t lightIndex, int32_t* tile,
                                     uint8_t* indoor)
{
    if (!m_pSeamlessWorld || !sceneObject)
        return;
    NiNode* root = sceneObject->GetDynamicModelRootNode();
    if (!root)
        return;
    const NiPoint3 p = root->GetWorldTranslate();
    CGameApp* app = CGameApp::Get();
    CGameCamera* gameCamera = app ? app->GetCamera() : nullptr;
    const NiCamera* camera = gameCamera ? gameCamera->GetNiCamera() : nullptr;
    const bool inside = m_collisionManager.IsIndoor(p, camera, 1.0f);
    if (indoor)
        *indoor = inside ? 1 : 0;
    float height = -std::numeric_limits<float>::infinity();
    int32_t terrainTile = 0;
    // The model counts as on the ground within 0.1 of the terrain: at z 12.05 over a height of
    // 12.0 it does, at 12.2 it does not.
    const bool onGround =
        m_collisionManager.GetTerrainHeightAndTile(p.x, p.y, height, terrainTile) && std::fabs(height - p.z) < 0.1f;
    // Replaces the tile found below a model that is off the ground, so a jump or a bridge does not
    // report the terrain underneath.
    if (!onGround)
        terrainTile = 1;
    if (tile)
        *tile = terrainTile;
    int32_t areaValue = 0;
    // The radius of 0 asks about the single point. Only whether a value exists matters here;
    // areaValue itself is not used further.
    const bool lit = onGround && m_collisionManager.GetTerrainAreaValue(NiBound(p, 0.0f), areaValue);
    intptr_t setIndex = 0;
    int32_t setValue = -1;
    // Must come before SetLightSetExtraData, which stores the index and value filled in here. A
    // value left at -1 becomes 65535 in the cast to uint16_t.
    m_pSeamlessWorld->UpdateModelLighting(root, camera, sceneObject->GetLight(), lit, setIndex, setValue, kind != 0,
                                          inside, lightIndex);
    SetLightSetExtraData(root, static_cast<int32_t>(setIndex), static_cast<uint16_t>(setValue),
                         sceneObject->GetLightSetMark());
}
