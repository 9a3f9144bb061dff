#pragma once
// The built-in window table by name, in its stored order: the names are integer globals of
// the scripts (one entry, UIID_COLLECT, stands twice).
#include <cstddef>
#include <cstdint>

struct SUIIDName
{
    const char* name;
    int32_t id;
};

const SUIIDName* GetUIIDTable(size_t& count);
