#include "client/ui/core/LuaScriptHost.h"

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

LuaScriptHost* LuaScriptHost::ms_luaScriptHost = nullptr;

// The state's memory: the frames' event scripts are loaded and run every frame, and each run
// makes and drops thousands of small blocks (strings, tables, closures, prototypes) and some larger
// ones (the node arrays of the class tables a binding makes anew, the string table as it grows
// again after a collection). Blocks up to MAX_SMALL bytes are kept, given back, in lists by size
// class (SIZE_STEP bytes each), blocks up to MAX_POOLED bytes in lists by powers of two (from
// twice MAX_SMALL), and taken again by the next block of that class. A class found empty cuts its
// block from an arena of ARENA_BYTES, and a block given back never goes to the heap (the arenas go
// with the pool): between collections the garbage shifts from class to class, and a class's new
// peak is met from the room left in the arena, so that the runs in a steady state take nothing
// from the heap; only an arena used up takes a new one. What the pool holds is the most each class
// ever had out at once. Larger blocks come from and go to the heap.
struct LuaScriptHost::SBlockPool
{
    static constexpr size_t SIZE_STEP = 16;
    static constexpr size_t MAX_SMALL = 512;
    static constexpr size_t SMALL_CLASSES = MAX_SMALL / SIZE_STEP;
    static constexpr size_t MAX_POOLED = 64 * 1024;
    static constexpr size_t LARGE_CLASSES = 7; // 1, 2, 4, ... 64 KB
    static constexpr size_t CLASSES = SMALL_CLASSES + LARGE_CLASSES;
    static constexpr size_t ARENA_BYTES = 1024 * 1024;
    // The room a class's list has from its first block given back (it grows beyond when more are).
    static constexpr size_t SMALL_LIST_ROOM = 8192;
    static constexpr size_t LARGE_LIST_BYTES = 1024 * 1024;

    std::vector<void*> lists[CLASSES];
    std::vector<char*> arenas;
    char* next = nullptr;
    char* end = nullptr;

    SBlockPool() { NewArena(); }
    ~SBlockPool()
    {
        for (char* arena : arenas)
            std::free(arena);
    }
    // For sizes up to MAX_POOLED.
    static size_t ClassOf(size_t size)
    {
        if (size <= MAX_SMALL)
            return (size + SIZE_STEP - 1) / SIZE_STEP - 1;
        size_t index = SMALL_CLASSES;
        for (size_t bytes = 2 * MAX_SMALL; bytes < size; bytes *= 2)
            ++index;
        return index;
    }
    static size_t ClassBytes(size_t index)
    {
        if (index < SMALL_CLASSES)
            return (index + 1) * SIZE_STEP;
        return (2 * MAX_SMALL) << (index - SMALL_CLASSES);
    }
    static size_t RoomOf(size_t index)
    {
        return index < SMALL_CLASSES ? SMALL_LIST_ROOM : LARGE_LIST_BYTES / ClassBytes(index);
    }
    bool NewArena()
    {
        auto* arena = static_cast<char*>(std::malloc(ARENA_BYTES));
        if (!arena)
            return false;
        try
        {
            arenas.push_back(arena);
        }
        catch (const std::bad_alloc&)
        {
            std::free(arena);
            return false;
        }
        next = arena;
        end = arena + ARENA_BYTES;
        return true;
    }
    // The next bytes of the arena (what is left of one too short for them stays unused).
    void* Cut(size_t bytes)
    {
        if (static_cast<size_t>(end - next) < bytes && !NewArena())
            return nullptr;
        void* block = next;
        next += bytes;
        return block;
    }
    void* Take(size_t size)
    {
        if (size > MAX_POOLED)
            return std::malloc(size);
        const size_t index = ClassOf(size);
        std::vector<void*>& list = lists[index];
        if (list.empty())
            return Cut(ClassBytes(index));
        void* block = list.back();
        list.pop_back();
        return block;
    }
    // A block's size is the one it was last asked for; it holds at least its class's bytes.
    void Give(void* block, size_t size)
    {
        if (size > MAX_POOLED)
        {
            std::free(block);
            return;
        }
        std::vector<void*>& list = lists[ClassOf(size)];
        try
        {
            if (list.capacity() == 0)
                list.reserve(RoomOf(ClassOf(size)));
            list.push_back(block);
        }
        catch (const std::bad_alloc&)
        {
            // The block stays cut from its arena, unused, until the pool goes.
        }
    }
    size_t Count() const
    {
        size_t count = 0;
        for (const std::vector<void*>& list : lists)
            count += list.size();
        return count;
    }

    static void* Allocate(void* pool, void* block, size_t oldSize, size_t newSize)
    {
        auto* self = static_cast<SBlockPool*>(pool);
        if (!block)
            oldSize = 0;
        if (newSize == 0)
        {
            if (block)
                self->Give(block, oldSize);
            return nullptr;
        }
        if (!block)
            return self->Take(newSize);
        if (oldSize > MAX_POOLED && newSize > MAX_POOLED)
        {
            void* moved = std::realloc(block, newSize);
            // A block that cannot shrink stays where it is.
            return moved ? moved : (newSize <= oldSize ? block : nullptr);
        }
        if (oldSize != 0 && oldSize <= MAX_POOLED && newSize <= MAX_POOLED && ClassOf(oldSize) == ClassOf(newSize))
            return block;
        void* moved = self->Take(newSize);
        if (!moved)
            return newSize <= oldSize ? block : nullptr;
        std::memcpy(moved, block, oldSize < newSize ? oldSize : newSize);
        self->Give(block, oldSize);
        return moved;
    }
};

void LuaScriptHost::Create()
{
    auto* host = new (std::nothrow) LuaScriptHost;
    if (!host)
        return;
    host->m_pBlocks = new (std::nothrow) SBlockPool;
    host->m_luaState = host->m_pBlocks ? lua_newstate(&SBlockPool::Allocate, host->m_pBlocks) : nullptr;
    if (host->m_luaState)
    {
        lua_atpanic(host->m_luaState, [](lua_State* state) {
            // As the standard state does: the message, then the end of the program.
            std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(state, -1));
            return 0;
        });
        luaL_openlibs(host->m_luaState);
    }
    ms_luaScriptHost = host;
}

void LuaScriptHost::Destroy()
{
    if (ms_luaScriptHost)
    {
        if (ms_luaScriptHost->m_luaState)
            lua_close(ms_luaScriptHost->m_luaState);
        delete ms_luaScriptHost->m_pBlocks;
        delete ms_luaScriptHost;
    }
    ms_luaScriptHost = nullptr;
}

size_t LuaScriptHost::GetKeptBlockCount() const
{
    return m_pBlocks ? m_pBlocks->Count() : 0;
}

size_t LuaScriptHost::GetArenaCount() const
{
    return m_pBlocks ? m_pBlocks->arenas.size() : 0;
}

void LuaScriptHost::CollectGarbage()
{
    if (ms_luaScriptHost && ms_luaScriptHost->m_luaState)
        lua_gc(ms_luaScriptHost->m_luaState, LUA_GCCOLLECT, 0);
}
