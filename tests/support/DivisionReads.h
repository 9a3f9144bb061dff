#pragma once
// The streaming of a seamless world as a test sees it: the section-map divisions the loader
// threads read, counted by file and quadrant, and the world's frames run with the player at a
// place until the nine divisions around it are loaded and attached.
#include "client/objects/GameObject.h"
#include "client/streaming/SeamlessWorld.h"
#include "client/streaming/SectionMapDivision.h"
#include "client/world/GameWorld.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

class CDivisionReads
{
public:
    // Counts from nothing every division read from now on (the loader threads' load observer;
    // the test sets it back to none when it ends).
    void Observe()
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_reads.clear();
        }
        CSectionMapDivision::SetLoadObserver([this](CSectionMapDivision* division) {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_reads[{division->GetMapName(), division->GetQuadrant()}];
        });
    }
    int Total()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        int total = 0;
        for (const auto& entry : m_reads)
            total += entry.second;
        return total;
    }
    // The most often any one division was read.
    int MostOfOne()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        int most = 0;
        for (const auto& entry : m_reads)
            most = std::max(most, entry.second);
        return most;
    }

private:
    std::mutex m_lock;
    std::map<std::pair<std::string, int32_t>, int> m_reads;
};

// The game world's frames with the player at the position, a millisecond apart, until every
// slot's division has loaded and attached; false when that takes more than the frames given.
inline bool WalkWorldPlayerTo(const NiPoint3& position, int frames)
{
    CGameWorld* world = CGameWorld::Get();
    CSeamlessWorld3X3Division* seamless = world->GetSeamlessWorld();
    for (int i = 0; i < frames; ++i)
    {
        world->GetPlayer()->SetPosition(position);
        world->Update();
        bool all = true;
        for (int32_t slot = 0; slot < CSeamlessWorld3X3Division::SLOTS; ++slot)
            if (seamless->GetNeighbourIndices()[static_cast<size_t>(slot)] != -1 && !seamless->GetMap(slot))
                all = false;
        if (all && seamless->GetModelRootList().size() == 9u)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}
