#pragma once
// The game world's seamless world initialised over an area of `width` x `height` maps that are
// left out (their divisions have no names and load empty), for whatever asks the game world
// whether its seamless world is initialised. `Release` (and the destructor) drops the world and
// waits for its load threads; the game world must still exist then.
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/terrain/FarTerrainMap.h"
#include "client/world/GameWorld.h"

#include <tinyxml.h>

#include <string>

class InitialisedSeamlessWorld
{
public:
    explicit InitialisedSeamlessWorld(int32_t width = 3, int32_t height = 3)
    {
        CSectionMapDivisionThreadLoader::InitMapLoadLock();
        CAreaInfo area;
        const std::string xml =
            "<Area name=\"a\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"/>";
        TiXmlDocument document;
        document.Parse(xml.c_str());
        area.Read(document.RootElement());
        CGameWorld::Get()->SetSeamlessWorld(true);
        m_world = CGameWorld::Get()->GetSeamlessWorld();
        m_world->Init(area, NiPoint3(0.0f, 0.0f, 0.0f));
    }
    ~InitialisedSeamlessWorld() { Release(); }
    InitialisedSeamlessWorld(const InitialisedSeamlessWorld&) = delete;
    InitialisedSeamlessWorld& operator=(const InitialisedSeamlessWorld&) = delete;

    CSeamlessWorld3X3Division* Get() const { return m_world; }

    void Release()
    {
        if (!m_world)
            return;
        m_world = nullptr;
        if (CGameWorld::Exists())
            CGameWorld::Get()->SetSeamlessWorld(false);
        CSectionMapDivisionThreadLoader::WaitingForThreadExit();
        CFarTerrainMapThreadLoader::WaitingForThreadExit();
        CSectionMapDivisionThreadLoader::DeleteMapLoadLock();
    }

private:
    CSeamlessWorld3X3Division* m_world = nullptr;
};
