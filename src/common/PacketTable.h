#pragma once
// The protocol's registry: for every packet id, whether the packet has a variable length, its
// registered size and a description. One process-wide table, filled once when the network
// manager is constructed and read-only afterwards.
#include <cstdint>

// Head of every packet in both directions (little-endian on the wire): the u16 packet id, and
// in variable-length packets the whole packet's length as u16 at offset 2.
struct PACKET_HEADER
{
    uint16_t header;
    uint16_t size;

    static constexpr uint32_t ID_SIZE = 2;
    static constexpr uint32_t VAR_HEAD_SIZE = 4;
};

// One table slot; an empty slot has id 0.
struct PACKET_INFO
{
    uint16_t id;
    uint8_t variable;
    uint16_t size;
    const char* description;
};

// Shows the "Confirm fail" box for a programming error of the protocol code.
void ShowConfirmFail(const char* file, int line);
// "Confirm fail" and then the end of the program, as a failed definition demands.
[[noreturn]] void ConfirmFailAndAbort(const char* file, int line);

class CPacketTable
{
public:
    static constexpr uint32_t MAX_PACKET_ID = 10000;

    CPacketTable();
    virtual ~CPacketTable() = default;

    virtual void RegisterAll() = 0;

    void Register(uint32_t id, uint8_t variable, uint16_t size, const char* description);
    // The slot of an id below 10000 (an empty slot has id 0); null for 10000 and above.
    const PACKET_INFO* Find(uint32_t id) const;
    void Clear();

private:
    PACKET_INFO m_infos[MAX_PACKET_ID];
};
