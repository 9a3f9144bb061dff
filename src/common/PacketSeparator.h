#pragma once
// Cuts the plain byte stream received from the server into whole packets by the packet table
// and hands each one to the dispatcher.
#include "common/PacketTable.h"

#include <cstdint>

// Reaches the received bytes and the dispatcher. The network manager implements it over its
// stream; the test server and the tests implement it over their own buffers.
class ISeparateHandler
{
public:
    virtual ~ISeparateHandler() = default;

    // Copies n bytes from the head of the received bytes without removing them; n, or 0 when
    // fewer than n are there.
    virtual uint32_t Peek(uint8_t* buffer, uint32_t n) = 0;
    // Number of received bytes waiting.
    virtual uint32_t GetReadableSize() = 0;
    // Removes up to n bytes into the buffer; the count removed.
    virtual uint32_t Read(uint8_t* buffer, uint32_t n) = 0;
    // Handles one whole packet; false stops the separator.
    virtual bool Dispatch(const uint8_t* packet, uint32_t size) = 0;
    // Bracket each Process call (EndProcess also when it throws): the client's handler reads the
    // clock at most once for all the packets of a call.
    virtual void BeginProcess() {}
    virtual void EndProcess() {}
};

class CPacketSeparator
{
public:
    // No packet is longer than this; the per-thread receive buffer is twice as large.
    static constexpr uint32_t MAX_PACKET_SIZE = 0x6000;
    static constexpr uint32_t RECV_BUFFER_SIZE = 0xC000;

    enum ExceptionType
    {
        EXCEPTION_ID_OUT_OF_RANGE = 0, // the id is 10000 or more
        EXCEPTION_NOT_REGISTERED = 1,  // the id has no registration
        EXCEPTION_TOO_LONG = 2,        // the packet is longer than MAX_PACKET_SIZE
        EXCEPTION_TOO_SHORT = 3,       // a variable packet's size field is below its registered size
    };

    struct EXCEPTION
    {
        int32_t type;
        int32_t header;
    };

    CPacketSeparator();
    ~CPacketSeparator();

    void Set(const CPacketTable* table, ISeparateHandler* handler);
    void Clear();
    bool IsSet() const { return m_pHandler != nullptr && m_pTable != nullptr; }

    // Dispatches whole packets, at most count + 1 of them, and with a time budget (milliseconds,
    // 0 for none) no more once the packets of this call have taken that long: the rest wait,
    // whole, for the next call. False when the handler yields fewer bytes than it counted or a
    // dispatch refuses its packet; throws EXCEPTION on a protocol error. Bytes of a packet not
    // yet complete stay with the handler.
    bool Process(uint32_t count, uint32_t timeBudgetMs = 0);

private:
    ISeparateHandler* m_pHandler;
    const CPacketTable* m_pTable;
};
