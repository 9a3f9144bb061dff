#include "common/PacketSeparator.h"
#include "platform/os/ByteOrder.h"

#include <chrono>

namespace
{
// Each packet is read here before it is dispatched; one buffer per thread.
thread_local uint8_t t_recvBuffer[CPacketSeparator::RECV_BUFFER_SIZE];
}

CPacketSeparator::CPacketSeparator()
{
    Clear();
}

CPacketSeparator::~CPacketSeparator()
{
    Clear();
}

void CPacketSeparator::Set(const CPacketTable* table, ISeparateHandler* handler)
{
    if (handler == nullptr)
        ConfirmFailAndAbort("PacketSeparator.cpp", 19);
    if (table == nullptr)
        ConfirmFailAndAbort("PacketSeparator.cpp", 20);
    m_pHandler = handler;
    m_pTable = table;
}

void CPacketSeparator::Clear()
{
    m_pHandler = nullptr;
    m_pTable = nullptr;
}

bool CPacketSeparator::Process(uint32_t count, uint32_t timeBudgetMs)
{
    const auto started = std::chrono::steady_clock::now();
    if (m_pHandler == nullptr || m_pTable == nullptr)
        ConfirmFailAndAbort("PacketSeparator.cpp", 36);

    struct SPass
    {
        ISeparateHandler* handler;
        explicit SPass(ISeparateHandler* h) : handler(h) { handler->BeginProcess(); }
        ~SPass() { handler->EndProcess(); }
        SPass(const SPass&) = delete;
        SPass& operator=(const SPass&) = delete;
    } pass(m_pHandler);
    uint8_t* buffer = t_recvBuffer;
    // What is known to be waiting: the bytes only grow while this runs, so the count is asked
    // for again only when it looks too small for the next step.
    uint32_t available = m_pHandler->GetReadableSize();
    auto waiting = [&](uint32_t n) {
        if (available < n)
            available = m_pHandler->GetReadableSize();
        return available >= n;
    };
    for (;;)
    {
        // The id, and the size field with it when that many bytes wait (one look per packet).
        uint8_t head[PACKET_HEADER::VAR_HEAD_SIZE];
        const uint32_t look =
            waiting(PACKET_HEADER::VAR_HEAD_SIZE) ? PACKET_HEADER::VAR_HEAD_SIZE : PACKET_HEADER::ID_SIZE;
        if (!waiting(PACKET_HEADER::ID_SIZE) || m_pHandler->Peek(head, look) != look)
            return true;
        const uint16_t id = ReadLE16(head);
        const PACKET_INFO* info = m_pTable->Find(id);
        if (info == nullptr)
            throw EXCEPTION{EXCEPTION_ID_OUT_OF_RANGE, id};
        if (info->id == 0)
            throw EXCEPTION{EXCEPTION_NOT_REGISTERED, id};

        uint32_t size = 0;
        if (info->variable)
        {
            if (look < PACKET_HEADER::VAR_HEAD_SIZE)
                return true;
            size = ReadLE16(head + 2);
            // A size field shorter than the packet's fixed part would hand the handler less than
            // its head (and a size of 0 would consume nothing and be seen again forever).
            if (size < PACKET_HEADER::VAR_HEAD_SIZE || size < info->size)
                throw EXCEPTION{EXCEPTION_TOO_SHORT, id};
            if (!waiting(size))
                return true;
            if (size > MAX_PACKET_SIZE)
                throw EXCEPTION{EXCEPTION_TOO_LONG, id};
        }
        else
        {
            size = info->size;
            if (size > MAX_PACKET_SIZE)
                throw EXCEPTION{EXCEPTION_TOO_LONG, id};
            if (!waiting(size))
                return true;
        }

        if (m_pHandler->Read(buffer, size) != size)
            return false;
        available -= size;
        if (!m_pHandler->Dispatch(buffer, size))
            return false;

        if (count == 0)
            return true;
        --count;
        if (timeBudgetMs != 0 && std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(timeBudgetMs))
            return true;
    }
}
