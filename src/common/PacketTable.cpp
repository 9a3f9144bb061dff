#include "common/PacketTable.h"

#include "common/ClientServerPacketTable.h"
#include "platform/os/MessageBox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void ShowConfirmFail(const char* file, int line)
{
    char text[256];
    snprintf(text, sizeof(text), "%s(%d)", file, line);
    MessageBoxA(nullptr, text, "Confirm fail", MB_OK | MB_ICONERROR);
}

void ConfirmFailAndAbort(const char* file, int line)
{
    ShowConfirmFail(file, line);
    std::abort();
}

CPacketTable::CPacketTable()
{
    memset(m_infos, 0, sizeof(m_infos));
}

void CPacketTable::Register(uint32_t id, uint8_t variable, uint16_t size, const char* description)
{
    if (id == 0)
        ConfirmFailAndAbort("PacketTable.cpp", 12);
    if (id >= MAX_PACKET_ID)
        ConfirmFailAndAbort("PacketTable.cpp", 13);
    PACKET_INFO& info = m_infos[id];
    info.id = static_cast<uint16_t>(id);
    info.variable = variable;
    info.size = size;
    info.description = description;
}

const PACKET_INFO* CPacketTable::Find(uint32_t id) const
{
    if (id >= MAX_PACKET_ID)
        return nullptr;
    return &m_infos[id];
}

void CPacketTable::Clear()
{}

namespace
{
CClientServerPacketTable g_clientServerPacketTable;
}

CClientServerPacketTable& CClientServerPacketTable::Instance()
{
    return g_clientServerPacketTable;
}

void CClientServerPacketTable::CheckDefinitions() const
{
    // Sizes the handlers and the packet builder are written against.
    struct SCheck
    {
        uint16_t id;
        uint8_t variable;
        uint16_t size;
    };
    static const SCheck checks[] = {
        {6, 0, 516},   {53, 0, 62},  {54, 0, 10},  {55, 1, 5},   {56, 0, 45},  {57, 0, 222},   {60, 0, 3},
        {101, 0, 334}, {103, 0, 10}, {104, 0, 6},  {106, 0, 6},  {107, 0, 6},  {116, 1, 3649}, {121, 1, 259},
        {151, 0, 39},  {153, 0, 31}, {156, 0, 36}, {157, 1, 12}, {162, 1, 30}, {818, 0, 2},
    };
    for (const SCheck& c : checks)
    {
        const PACKET_INFO* info = Find(c.id);
        if (info == nullptr || info->id != c.id || info->variable != c.variable || info->size != c.size)
            ConfirmFailAndAbort("ClientServerPacketTable.cpp", c.id);
    }
}
