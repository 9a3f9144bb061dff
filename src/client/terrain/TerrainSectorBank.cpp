/*
 * Manages the single pool object and guards its two grid lists with separate critical sections.
 * Create must come before Get, and Destroy empties the lists before deleting the pool. Calling
 * Create twice or Destroy without a pool is reported and otherwise ignored.
 */
#include "client/terrain/TerrainSectorBank.h"

#include "client/util/Assert.h"
#include "framework/base/CriticalSectionProxy.h"

CTerrainSectorBank* CTerrainSectorBank::ms_terrainSectorBank = nullptr;

CTerrainSectorBank::CTerrainSectorBank()
{
    InitializeCriticalSection(&m_nearLock);
    InitializeCriticalSection(&m_farLock);
}

CTerrainSectorBank::~CTerrainSectorBank()
{
    DeleteCriticalSection(&m_nearLock);
    DeleteCriticalSection(&m_farLock);
}

void CTerrainSectorBank::Create()
{
    if (ms_terrainSectorBank)
    {
        KASSERT(0 == ms_terrainSectorBank);
        return;
    }
    ms_terrainSectorBank = new CTerrainSectorBank;
}

CTerrainSectorBank* CTerrainSectorBank::Get()
{
    KASSERT(ms_terrainSectorBank);
    return ms_terrainSectorBank;
}

void CTerrainSectorBank::Destroy()
{
    if (!ms_terrainSectorBank)
    {
        KASSERT(ms_terrainSectorBank);
        return;
    }
    // Cleanup enters both locks, so it has to run before the destructor deletes them.
    ms_terrainSectorBank->Cleanup();
    delete ms_terrainSectorBank;
    ms_terrainSectorBank = nullptr;
}

void CTerrainSectorBank::Cleanup()
{
    {
        // The inner braces release this lock before the far one is requested, which rules out a
        // deadlock from nesting them.
        CCriticalSectionProxy lock(&m_nearLock, "CTerrainSectorBank::Cleanup() - 1");
        m_near.clear();
    }
    CCriticalSectionProxy lock(&m_farLock, "CTerrainSectorBank::Cleanup() - 2");
    m_far.clear();
}

void CTerrainSectorBank::SetPushMode(bool push)
{
    // The push mode has no lock of its own; it shares the far list's.
    CCriticalSectionProxy lock(&m_farLock, "CTerrainSectorBank::SetPushMode()");
    m_bPushMode = push;
}

bool CTerrainSectorBank::GetPushMode()
{
    CCriticalSectionProxy lock(&m_farLock);
    return m_bPushMode;
}

size_t CTerrainSectorBank::GetNearCount()
{
    CCriticalSectionProxy lock(&m_nearLock);
    return m_near.size();
}

size_t CTerrainSectorBank::GetFarCount()
{
    CCriticalSectionProxy lock(&m_farLock);
    return m_far.size();
}
