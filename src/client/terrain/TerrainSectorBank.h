#pragma once
// The process-wide pool of terrain sector grids: near sectors and far-terrain sections, each
// behind its own lock, and the push mode the seamless world holds on while it tears down. The
// sector builders make every grid anew, so the lists stay empty; the pool keeps its life cycle
// and locks so the application and the worlds may call it as they do.
#include "engine/main/NiGeometryData.h"
#include "platform/os/Sync.h"

#include <list>

class CTerrainSectorBank
{
public:
    static void Create();
    // The pool; null, reported, before Create or after Destroy.
    static CTerrainSectorBank* Get();
    static void Destroy();
    static bool Exists() { return ms_terrainSectorBank != nullptr; }

    // Releases every grid of both lists (never holding both locks).
    void Cleanup();
    void SetPushMode(bool push);
    bool GetPushMode();
    size_t GetNearCount();
    size_t GetFarCount();

private:
    CTerrainSectorBank();
    ~CTerrainSectorBank();
    CTerrainSectorBank(const CTerrainSectorBank&) = delete;
    CTerrainSectorBank& operator=(const CTerrainSectorBank&) = delete;

    CRITICAL_SECTION m_nearLock;
    CRITICAL_SECTION m_farLock;
    std::list<NiGeometryDataPtr> m_near;
    std::list<NiGeometryDataPtr> m_far;
    bool m_bPushMode = false;

    static CTerrainSectorBank* ms_terrainSectorBank;
};
