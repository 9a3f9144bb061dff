#pragma once
// The binding layer between Lua and native code: running chunks protected with a message
// handler, error reports through the script global "_ALERT" with a call-stack dump, the value
// conversions every binding uses and the metamethods every class table shares.
//
// Lua is C: lua_error leaves a native function by longjmp, so a native function called from
// Lua reads and checks every argument (the Read* functions may raise an error) before any
// object with a destructor exists.
#include <cstddef>
#include <cstdint>

struct lua_State;

// The userdata block of a native object pushed to Lua. The tag names the class it was pushed
// as; the binding reads the object only through a box of its own class tables.
// A window is held by its handle, so a box outliving its window finds nothing.
struct LuaObjectBox
{
    static constexpr uint32_t ms_magic = 0x4C4F4258; // "LOBX"
    virtual ~LuaObjectBox() = default;
    void* m_pObject = nullptr;
    const char* m_classTag = nullptr;
    uint64_t m_handle = 0;
    uint32_t m_magic = ms_magic;
};

// A class variable: a userdata in a class table whose metatable is the binder's accessor
// metatable (any other userdata stored there is an ordinary value).
class LuaClassVariable
{
public:
    virtual ~LuaClassVariable() = default;
    virtual void Get(lua_State* state) = 0;
    virtual void Set(lua_State* state) = 0;
};

namespace LuaBinder
{
constexpr size_t kErrorTextSize = 4096;

void RunFile(lua_State* state, const char* path);
void RunBuffer(lua_State* state, const char* bytes, size_t count);
void RunString(lua_State* state, const char* text);
// As RunBuffer and RunString, for a text run again and again (a frame's script file and
// handlers, every frame): each text is compiled once per state, its chunk kept in the registry
// under the text itself. Running a kept chunk is running the text again; only the compile is
// saved. At most kKeptChunkLimit texts are kept; past that the kept ones are let go.
constexpr int kKeptChunkLimit = 512;
void RunBufferKept(lua_State* state, const char* bytes, size_t count);
void RunStringKept(lua_State* state, const char* text);

// Formats the text (at most 4095 characters) and hands it to "_ALERT", run protected; when
// "_ALERT" is no function the text goes to the standard output, when it fails to the debug
// output.
void ReportError(lua_State* state, const char* format, ...) __attribute__((format(printf, 2, 3)));
int ErrorHandler(lua_State* state);
void DumpCallStack(lua_State* state, int level);

void PushGlobal(lua_State* state, const char* name);
int ClassIndex(lua_State* state);
int ClassNewIndex(lua_State* state);
// With a table on top and the key at index 2: leaves the first value along the "__parent"
// chain that is not nil (nil when none); a chain that comes back to a table stops there.
void FindInParents(lua_State* state);

// Class tables: a table registered here is the metatable of the boxes pushed as its class.
void RegisterClassTable(lua_State* state, int index);
bool IsClassTable(lua_State* state, int index);
// The accessor metatable that marks a userdata as a LuaClassVariable (pushed).
void PushClassVariableMetatable(lua_State* state);

int32_t ReadInt(lua_State* state, int index);
uint32_t ReadUnsigned(lua_State* state, int index);
float ReadFloat(lua_State* state, int index);
bool ReadBool(lua_State* state, int index);
const char* ReadString(lua_State* state, int index);
// The box of a bound object at the slot; raises a Lua error for anything else.
LuaObjectBox* ReadBox(lua_State* state, int index);
void* ReadObject(lua_State* state, int index);
void PushInt(lua_State* state, int32_t value);
void PushUnsigned(lua_State* state, uint32_t value);
void PushBool(lua_State* state, int32_t value);
void PushString(lua_State* state, const char* text);
} // namespace LuaBinder
