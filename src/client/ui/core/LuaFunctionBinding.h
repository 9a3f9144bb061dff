#pragma once
// Native functions as Lua globals: one closure per function whose only upvalue is the
// function's address, and one thunk per signature (made by the templates below) that reads the
// arguments from the last to the first, calls the function and pushes its result.
//
// Parameter types: a pointer (a bound object: the pointer held in its box), int32_t, const
// char* (null for a value that is neither a string nor a number) and bool. Results: none,
// int32_t, uint32_t, const char* (null arrives as nil) and bool. Every argument is read, and
// an object argument that is no bound object raises its Lua error, before the function runs
// and before any object with a destructor exists.
#include "client/ui/core/LuaBinder.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

namespace LuaBinder
{
template <typename T>
struct ArgReader;
template <>
struct ArgReader<int32_t>
{
    static int32_t Read(lua_State* state, int index) { return ReadInt(state, index); }
};
template <>
struct ArgReader<bool>
{
    static bool Read(lua_State* state, int index) { return ReadBool(state, index); }
};
template <>
struct ArgReader<const char*>
{
    static const char* Read(lua_State* state, int index) { return ReadString(state, index); }
};
template <typename T>
struct ArgReader<T*>
{
    static T* Read(lua_State* state, int index) { return static_cast<T*>(ReadObject(state, index)); }
};

inline void PushResult(lua_State* state, int32_t value)
{
    PushInt(state, value);
}
inline void PushResult(lua_State* state, uint32_t value)
{
    PushUnsigned(state, value);
}
inline void PushResult(lua_State* state, bool value)
{
    PushBool(state, value ? 1 : 0);
}
inline void PushResult(lua_State* state, const char* value)
{
    PushString(state, value);
}

inline void* GetBoundFunction(lua_State* state)
{
    return lua_touserdata(state, lua_upvalueindex(1));
}

template <typename R, typename... Args>
struct FunctionSignature
{
    typedef R (*Function)(Args...);
    typedef std::tuple<std::decay_t<Args>...> Values;
    static_assert(std::is_trivially_destructible_v<Values>, "arguments must not need destructors");

    // Reads parameter k from slot k + 1, the last parameter first.
    template <size_t... I>
    static void ReadAll([[maybe_unused]] lua_State* state, [[maybe_unused]] Values& values, std::index_sequence<I...>)
    {
        [[maybe_unused]] constexpr size_t n = sizeof...(I);
        ((std::get<n - 1 - I>(values) =
              ArgReader<std::tuple_element_t<n - 1 - I, Values>>::Read(state, static_cast<int>(n - I))),
         ...);
    }
};

// The thunk of a signature: reads the arguments, calls the function bound in the closure and
// pushes its result.
template <typename R, typename... Args>
int FunctionThunk(lua_State* state)
{
    typedef FunctionSignature<R, Args...> Signature;
    typename Signature::Values values{};
    Signature::ReadAll(state, values, std::index_sequence_for<Args...>{});
    auto function = reinterpret_cast<typename Signature::Function>(GetBoundFunction(state));
    if constexpr (std::is_void_v<R>)
    {
        std::apply(function, values);
        return 0;
    }
    else
    {
        PushResult(state, std::apply(function, values));
        return 1;
    }
}

template <typename R, typename... Args>
void PushFunctionThunk(lua_State* state)
{
    lua_pushcclosure(state, &FunctionThunk<R, Args...>, 1);
}

// Binds the function under a global name; a global of that name is replaced.
template <typename R, typename... Args>
void RegisterFunction(lua_State* state, const char* name, R (*function)(Args...))
{
    lua_pushstring(state, name);
    lua_pushlightuserdata(state, reinterpret_cast<void*>(function));
    PushFunctionThunk<R, Args...>(state);
    lua_settable(state, LUA_GLOBALSINDEX);
}

inline void SetGlobalInt(lua_State* state, const char* name, int32_t value)
{
    lua_pushstring(state, name);
    PushInt(state, value);
    lua_settable(state, LUA_GLOBALSINDEX);
}
} // namespace LuaBinder
