/*
 * Runs the life of a far-terrain map across threads: a request starts a load thread that reads the
 * terrain, and a quit starts a second thread that waits for that load and deletes the map. Both
 * threads go through one start routine, which records their handles in a list that the main thread
 * polls and finally drains. The finished flag ties it together: the loader sets it last, and
 * updates, the quit thread and the orphan sweep do nothing with the map's terrain or memory until
 * it is set. A map that gets no quit thread goes to the orphan list instead.
 */
#include "client/terrain/FarTerrainMap.h"

#include "client/streaming/SectionMapDivisionThreadLoader.h"
#include "client/streaming/StreamingServices.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "client/util/StringUtil.h"
#include "engine/system/NiFile.h"
#include "framework/base/CriticalSectionProxy.h"
#include "platform/os/Time.h"

#include <algorithm>
#include <vector>

namespace
{

// Every load and quit thread started, in start order, and the maps whose quit thread could not
// be made; main thread only.
std::vector<HANDLE>& FarTerrainThreadList()
{
    static std::vector<HANDLE> threads;
    return threads;
}

std::vector<CFarTerrainMap*>& FarTerrainOrphans()
{
    static std::vector<CFarTerrainMap*> maps;
    return maps;
}

DWORD FarTerrainLoadThread(void* parameter)
{
    static_cast<CFarTerrainMapThreadLoader*>(parameter)->LoadMap();
    return 0;
}

DWORD FarTerrainQuitThread(void* parameter)
{
    static_cast<CFarTerrainMapThreadLoader*>(parameter)->QuitThread();
    return 0;
}

} // namespace

HANDLE CFarTerrainMapThreadLoader::StartThread(HANDLE& handle, LPTHREAD_START_ROUTINE body, const char* what)
{
    // A handle is not reset after its thread ends, so each loader starts at most one load thread
    // and one quit thread.
    if (handle)
    {
        KASSERT(0 == handle);
        return nullptr;
    }
    // The thread starts suspended and is resumed last: a quit thread may delete this loader
    // with its map as soon as it runs.
    HANDLE created = nullptr;
    for (int attempt = 0; attempt < MAX_CREATE_ATTEMPTS && !created; ++attempt)
        created = CreateThread(nullptr, 0, body, this, CREATE_SUSPENDED, nullptr);
    if (!created)
    {
        DebugTrace("CFarTerrainMapThreadLoader: the %s thread could not be made", what);
        return nullptr;
    }
    SetThreadPriority(created, THREAD_PRIORITY_BELOW_NORMAL);
    // The handle is listed and stored while the thread is still suspended; after ResumeThread a
    // quit thread may already have freed this loader, so only the local copy is returned.
    FarTerrainThreadList().push_back(created);
    handle = created;
    ResumeThread(created);
    Sleep(1);
    return created;
}

bool CFarTerrainMapThreadLoader::StartLoadThread()
{
    return StartThread(m_hLoadThread, FarTerrainLoadThread, "load") != nullptr;
}

bool CFarTerrainMapThreadLoader::StartQuitThread()
{
    return StartThread(m_hQuitThread, FarTerrainQuitThread, "quit") != nullptr;
}

void CFarTerrainMapThreadLoader::LoadMap()
{
    if (g_serializeMapLoad.load(std::memory_order_acquire))
    {
        // The lock is a static of the division loader, so holding it keeps this load apart from
        // other work done under the same section. Releasing it after SetLoadFinished touches
        // nothing of the map, which may be deleted by then.
        CCriticalSectionProxy proxy(&CSectionMapDivisionThreadLoader::ms_mapLoadCriticalSection,
                                    "CFarTerrainMapThreadLoader::LoadMap()");
        m_pOwner->Load();
        m_pOwner->SetLoadFinished();
    }
    else
    {
        m_pOwner->Load();
        m_pOwner->SetLoadFinished();
    }
}

void CFarTerrainMapThreadLoader::QuitThread()
{
    // Polls every 10 ms. The flag is also set when the load gave up early or its thread was never
    // made, so the wait ends in those cases too.
    while (!m_pOwner->IsLoadFinished())
        Sleep(10);
    // The loader is part of its owner: nothing is touched after this.
    delete m_pOwner;
}

void CFarTerrainMapThreadLoader::CloseEndedThreads()
{
    std::vector<HANDLE>& threads = FarTerrainThreadList();
    threads.erase(std::remove_if(threads.begin(), threads.end(),
                                 [](HANDLE h) {
                                     // A zero timeout only asks whether the thread has ended, so
                                     // the frame does not block; handles of running threads stay
                                     // listed for a later call.
                                     if (WaitForSingleObject(h, 0) != WAIT_OBJECT_0)
                                         return false;
                                     CloseHandle(h);
                                     return true;
                                 }),
                  threads.end());
    std::vector<CFarTerrainMap*>& orphans = FarTerrainOrphans();
    orphans.erase(std::remove_if(orphans.begin(), orphans.end(),
                                 [](CFarTerrainMap* map) {
                                     if (!map->IsLoadFinished())
                                         return false;
                                     delete map;
                                     return true;
                                 }),
                  orphans.end());
}

void CFarTerrainMapThreadLoader::WaitingForThreadExit()
{
    // Load threads are in this list as well, so once the loop ends no load can still be using an
    // orphaned map.
    for (HANDLE h : FarTerrainThreadList())
    {
        while (WaitForSingleObject(h, 0) != WAIT_OBJECT_0)
            Sleep(1);
        CloseHandle(h);
    }
    FarTerrainThreadList().clear();
    for (CFarTerrainMap* map : FarTerrainOrphans())
        delete map; // no thread of it is left
    FarTerrainOrphans().clear();
    DebugTrace("%s", "CFarTerrainMapThreadLoader::WaitingForThreadExit() Finished !!");
}

size_t CFarTerrainMapThreadLoader::GetThreadCount()
{
    // Counts threads whose handles are not closed yet, including those that ended since the last
    // CloseEndedThreads.
    return FarTerrainThreadList().size();
}

void CFarTerrainMap::RequestLoad(const char* mapName, const NiPoint3& pos)
{
    // Name and position are stored before the thread starts, because Load reads them on that
    // thread without a lock.
    m_mapName = mapName ? mapName : "";
    m_pos = pos;
    m_bLoadFinished.store(false, std::memory_order_release);
    // Without a load thread the map ends at once, empty.
    if (!m_loader.StartLoadThread())
        SetLoadFinished();
}

void CFarTerrainMap::Quit()
{
    // Both flags are set before the quit thread starts: a load that has not begun returns at once,
    // and the terrain is told to abort one under way. After a successful start this object may
    // already be gone.
    m_bQuit.store(true, std::memory_order_release);
    m_terrain.RequestAbort();
    if (!m_loader.StartQuitThread())
        FarTerrainOrphans().push_back(this); // deleted by the frame step once its load ends
}

void CFarTerrainMap::Update(float, NiCamera* camera)
{
    if (!IsLoadFinished())
    {
        KASSERT(m_bLoadFinished);
        return;
    }
    m_terrain.ApplyShaderOnce(camera);
}

void CFarTerrainMap::Load()
{
    // The early returns here need not set the finished flag; LoadMap does that after every
    // outcome.
    if (m_bQuit.load(std::memory_order_acquire))
        return;
    KASSERT(false == m_bLoadFinished);
    std::string title;
    GetFileTitle(title, m_mapName.c_str());
    if (title.empty())
        return;
    std::string path;
    // The far terrain is read only if the map's own terrain file exists under either extension:
    // title "a01" tries "a01.trn", then "a01.trn0", and then loads "a01.ftrn". If neither is
    // found, the far-terrain file name stays empty.
    CDataPath::GetMapPath((title + ".trn").c_str(), path);
    bool found = NiFile::Access(path.c_str(), NiFile::READ_ONLY);
    if (!found)
    {
        CDataPath::GetMapPath((title + ".trn0").c_str(), path);
        found = NiFile::Access(path.c_str(), NiFile::READ_ONLY);
    }
    if (!found)
        return;
    m_farTerrainFileName = title + ".ftrn";
    m_terrain.Load(m_farTerrainFileName.c_str(), m_pos);
}
