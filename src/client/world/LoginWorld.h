#pragma once
// The login and character-selection scene: the background map behind the login windows, the
// selected character standing on the selection scene and the character-creation preview. It
// loads one section map into a seamless world, places the camera once per load and runs the
// login mode's frame.
#include "client/objects/Entity.h"
#include "client/streaming/WorldInfo.h"
#include "client/world/MapLoadStallWatch.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiPoint3.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCamera;
class CRenderer;
class CSeamlessWorld3X3Division;
class CSelectPc;
class CSkyManager;
class CWorldFrameServices;
struct SPcShape;

class CLoginWorld : public CEntity
{
public:
    ENTITY_DECLARE_RTTI;
    static CEntity* CreateEntity();
    intptr_t OnMessage(CEntity* sender, int32_t id, intptr_t a1, intptr_t a2) override;

    static void Create();
    static void Destroy();
    static bool Exists() { return ms_loginWorld != nullptr; }
    static CLoginWorld* Get();

    // The animation a select character plays when it is placed.
    static constexpr int32_t SELECT_STAND_ANIMATION = 1020001;

    // Shows the map (a single section map) with the camera looking at lookAt from yaw
    // (longitude) and pitch (latitude), both radians, at the distance (radius) with the
    // vertical field of view (radians). The same map again only resets the camera and the time
    // of day and removes the select character. The area index is only logged.
    void LoadMap(int32_t areaIndex, const char* mapName, const float lookAt[3], bool orthogonal, float longitude,
                 float latitude, float radius, float fov, int32_t lightType);
    // One login frame: clock, the interface and the scene drawn (or the device recovered),
    // attachments, sound, PreUpdate, PostUpdate, the mode-change step, then the game world's
    // load hand-over (the login scene's models load through it).
    void Update();
    // Input, the select characters, the sky and the streaming around the look-at point.
    void PreUpdate(float time, float delta);
    // The seamless world's fog around the camera's look-at point (water at the camera, else the
    // first fog volume, else the map's fog), given to the sky.
    void UpdateFog(const NiPoint3& lookAt, CCamera* camera);
    // Released cache entries deleted, the network, the sky dome moved to the camera.
    void PostUpdate(float time, float delta);
    void Render(CCamera* camera, CRenderer* renderer);
    // The login mode's network poll: not while a mode change is queued. A lost connection or a
    // protocol error shows the box of system message 0 or 1.
    void ProcessNetwork();
    // The services the frame calls; null restores the program's own.
    void SetFrameServices(CWorldFrameServices* services);

    // Kinds 1, 2 and 3 are a quarter, half and three quarters of the day; any other is 0.
    static float GetTimeOfDayFraction(int32_t kind);
    void SetTimeOfDay(int32_t kind);
    // The seamless world, the caches and the sky dome go.
    void ReleaseMap();
    // One frame of the loading window alone, with the window messages pumped.
    void RenderLoadingFrame();
    // A map load whose progress stands still this long (ms) stops waiting, with a report.
    void SetLoadStallTimeout(uint32_t milliseconds) { m_loadStallTimeout = milliseconds; }

    // The selection scene holds at most one character: a new one replaces it.
    void AddSelectCharacter(const NiPoint3& position, const NiPoint3& direction, const SPcShape& appearance);
    // Nothing for an index not below the count.
    void RemoveSelectCharacter(size_t index);
    void ClearSelectCharacters();
    size_t GetSelectCharacterCount() const { return m_selectPcList.size(); }
    CSelectPc* GetSelectCharacter(size_t index) const
    {
        return index < m_selectPcList.size() ? m_selectPcList[index] : nullptr;
    }
    // The selection scene of the game state's character `index`: the slot record of its tribe
    // and gender gives the map, the camera and the place of its model. An index outside the
    // list (the last character deleted) leaves the scene without a character.
    void SelectCharacter(int32_t index);
    // The creation preview (shown by an interface view, not under the scene root).
    CSelectPc* SetCustomizeCharacter(const NiPoint3& position, const NiPoint3& direction, const SPcShape& appearance);
    void ApplyCustomizeAppearance(const SPcShape& appearance);
    // The creation screen's names for the same two operations.
    CSelectPc* CreateMakeCharacter(const NiPoint3& position, const NiPoint3& direction, const SPcShape& appearance)
    {
        return SetCustomizeCharacter(position, direction, appearance);
    }
    void UpdateMakeCharacter(const SPcShape& appearance) { ApplyCustomizeAppearance(appearance); }
    CSelectPc* GetCustomizeCharacter() const { return m_pCustomizePc; }

    CSeamlessWorld3X3Division* GetSeamlessWorld() const { return m_pSeamlessWorld.get(); }
    const std::string& GetMapName() const { return m_mapName; }
    const CAreaInfo& GetAreaInfo() const { return m_areaInfo; }
    const CWorldInfo& GetWorldInfo() const { return m_worldInfo; }
    NiNode* GetDynamicObjRoot() const { return m_spDynamicObjRoot; }
    CSkyManager* GetSkyManager() const { return m_pSkyManager.get(); }
    // The sky manager's dome (null until a map load found it).
    NiNode* GetSkyDome() const;

private:
    CLoginWorld();
    ~CLoginWorld() override;

    // A select character made, set up and standing.
    CSelectPc* MakeSelectPc(const NiPoint3& position, const NiPoint3& direction, const SPcShape& appearance);
    void ProcessDeveloperChord();
    void ReleaseCacheEntries();
    // The scene's render lists and the seamless world's layers, in the login scene's order.
    void RenderWorldPasses(CRenderer* renderer, CCamera* camera);

    std::unique_ptr<CSeamlessWorld3X3Division> m_pSeamlessWorld;
    CWorldInfo m_worldInfo;
    CAreaInfo m_areaInfo;
    NiNodePtr m_spDynamicObjRoot;
    CCamera* m_pCurrentCamera = nullptr;
    std::string m_mapName;
    std::vector<CSelectPc*> m_selectPcList;
    CSelectPc* m_pCustomizePc = nullptr;
    std::unique_ptr<CSkyManager> m_pSkyManager;

    CWorldFrameServices* m_pFrameServices;
    float m_frameDelta = 0.0f;
    uint32_t m_loadStallTimeout = MAP_LOAD_STALL_TIMEOUT;

    static CLoginWorld* ms_loginWorld;
};
