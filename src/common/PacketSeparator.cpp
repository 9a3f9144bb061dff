#include "common/PacketSeparator.h"
#include "platform/os/ByteOrder.h"

namespace {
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

bool CPacketSeparator::Process(uint32_t count)
{
    if (m_pHandler == nullptr || m_pTable == nullptr)
        ConfirmFailAndAbort("PacketSeparator.cpp", 36);

    uint8_t* buffer = t_recvBuffer;
    for (;;) {
        uint8_t head[PACKET_HEADER::VAR_HEAD_SIZE];
        if (m_pHandler->Peek(head, PACKET_HEADER::ID_SIZE) != PACKET_HEADER::ID_SIZE)
            return true;
        const uint16_t id = ReadLE16(head);
        const PACKET_INFO* info = m_pTable->Find(id);
        if (info == nullptr)
            throw EXCEPTION{EXCEPTION_ID_OUT_OF_RANGE, id};
        if (info->id == 0)
            throw EXCEPTION{EXCEPTION_NOT_REGISTERED, id};

        const uint32_t available = m_pHandler->GetReadableSize();
        uint32_t size = 0;
        if (info->variable) {
            if (available < PACKET_HEADER::VAR_HEAD_SIZE)
                return true;
            if (m_pHandler->Peek(head, PACKET_HEADER::VAR_HEAD_SIZE) != PACKET_HEADER::VAR_HEAD_SIZE)
                return false;
            size = ReadLE16(head + 2);
            // A size field shorter than the packet's fixed part would hand the handler less than
            // its head (and a size of 0 would consume nothing and be seen again forever).
            if (size < PACKET_HEADER::VAR_HEAD_SIZE || size < info->size)
                throw EXCEPTION{EXCEPTION_TOO_SHORT, id};
            if (size > available)
                return true;
            if (size > MAX_PACKET_SIZE)
                throw EXCEPTION{EXCEPTION_TOO_LONG, id};
        } else {
            size = info->size;
            if (size > MAX_PACKET_SIZE)
                throw EXCEPTION{EXCEPTION_TOO_LONG, id};
            if (size > available)
                return true;
        }

        if (m_pHandler->Read(buffer, size) != size)
            return false;
        if (!m_pHandler->Dispatch(buffer, size))
            return false;

        if (count == 0)
            return true;
        --count;
    }
}
