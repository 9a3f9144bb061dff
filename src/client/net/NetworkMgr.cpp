/*
 * Keeps the client's one connection to the server: it connects, encrypts and sends packets, and on
 * each poll lets the separator cut the received bytes into packets for the handler. The separator
 * is given the packet table and a handler that has this object as its owner. PeekStream,
 * GetStreamRecvSize and ReadStream take bytes from the live stream or, once the server has closed
 * it, from a saved copy of what was left. Poll must be called repeatedly, as each call works
 * within a packet and time budget and also reports a lost or dropped connection.
 */
#include "client/net/NetworkMgr.h"

#include "client/game/GameInfo.h"
#include "client/util/Assert.h"
#include "client/util/Singleton.h"
#include "client/util/StringUtil.h"
#include "common/ClientServerPacketTable.h"
#include "framework/network/Network.h"
#include "platform/os/Time.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <string>

CNetworkMgr* CNetworkMgr::ms_pNetworkMgr = nullptr;
CNetworkMgr::SendObserver CNetworkMgr::ms_sendObserver = nullptr;
CNetworkMgr::PacketObserver CNetworkMgr::ms_packetObserver = nullptr;
// While this is null, Poll goes straight to PollStream and measures nothing.
CNetworkMgr::PollObserver CNetworkMgr::ms_pollObserver = nullptr;
bool CNetworkMgr::ms_bRegionPacketMode = false;

void CNetworkMgr::Create()
{
    KASSERT_AS(NULL == ms_pNetworkMgr, "NULL==ms_pNetworkMgr");
    if (ms_pNetworkMgr == nullptr)
        ms_pNetworkMgr = new CNetworkMgr;
}

SINGLETON_DEFINE_DESTROY_AND_GET(CNetworkMgr, ms_pNetworkMgr)

CNetworkMgr::CNetworkMgr()
    : m_pProactor(nullptr), m_pStreamPool(nullptr), m_pStream(nullptr), m_bInZone(false), m_bConnected(false)
{
    memset(m_sendBuffer, 0, sizeof(m_sendBuffer));
    // EncryptAndSend takes its key from here, so it is loaded before any packet can be sent.
    LoadPacketKey(PACKET_KEY_CONFIG_FILE, m_packetKey);
    RegisterPackets();
    m_separateHandler.SetOwner(this);
    m_bInZone = false;
}

CNetworkMgr::~CNetworkMgr()
{
    m_bInZone = false;
    if (m_pStream != nullptr)
    {
        // The order matters: the stream came from the pool and the pool from the proactor, so they
        // are taken down in that order.
        m_pStream->Release();
        m_pStream = nullptr;
        m_separator.Clear();
    }
    if (m_pProactor != nullptr)
    {
        m_pProactor->DestroyStreamPool(m_pStreamPool);
        Network::DestroyProactor(m_pProactor);
        m_pStreamPool = nullptr;
        m_pProactor = nullptr;
    }
    UnregisterPackets();
    ClearPacketKey(m_packetKey);
}

void CNetworkMgr::RegisterPackets()
{
    CClientServerPacketTable::Instance().RegisterAll();
}

void CNetworkMgr::UnregisterPackets()
{
    CClientServerPacketTable::Instance().Clear();
}

// Blocks the calling thread until the attempt is decided. Success is not returned; GetStreamState
// tells it afterwards.
void CNetworkMgr::Connect()
{
    Close();
    // The proactor and its pool are made on the first connection and kept for later ones; Close
    // releases only the stream.
    if (m_pProactor == nullptr)
    {
        m_pProactor = Network::CreateProactor(1);
        m_pStreamPool =
            m_pProactor->CreateStreamPool(RECV_QUEUE_SIZE, SEND_QUEUE_SIZE, RECV_BUFFER_SIZE, SEND_BUFFER_SIZE);
    }

    Network::IConnector* connector = Network::CreateConnector();
    KASSERT_AS(NULL != connector, "NULL!=connector");
    if (connector == nullptr)
        return;

    const CGameInfo* info = CGameInfo::Get();
    const SServerInfo* server = info ? info->GetSelectedServer() : nullptr;
    if (server == nullptr)
    {
        Network::DestroyConnector(connector);
        return;
    }

    const bool result =
        connector->TryConnect(server->address.c_str(), static_cast<int>(server->port), CONNECT_TIMEOUT_MS);
    KASSERT_AS(true == result, "true==result");
    int state = connector->State();
    // State 0 means the attempt is still undecided, so the loop waits in steps of 1 ms until the
    // connector leaves it.
    while (state == 0)
    {
        Sleep(1);
        state = connector->State();
    }
    if (state == 3)
    {
        // State 3 is the one that yields a connection. The socket is taken out of the connector,
        // which is destroyed at the end, and lives on in a stream from the pool.
        const SOCKET socket = connector->DetachSocket();
        m_pStream = m_pStreamPool->Allocate(socket);
        KASSERT(m_pStream);
        // The server may close at once; that is reported by the next poll, not in a box here.
        if (m_pStream != nullptr && !m_pStream->IsValid())
            DebugTrace("m_pStream->IsValid(): the connection closed as it was made");
        m_bConnected = m_pStream != nullptr;
    }
    if (m_pStream != nullptr)
        m_separator.Set(&CClientServerPacketTable::Instance(), &m_separateHandler);
    Network::DestroyConnector(connector);
}

// Takes a ready-made stream in place of one from Connect. Saved bytes of an earlier closed stream
// are dropped, so the readers turn to the new one. The connected flag is not changed here.
void CNetworkMgr::UseStream(Network::IStream* stream)
{
    m_pStream = stream;
    m_bClosedStream = false;
    m_closedBytes.clear();
    m_closedAt = 0;
    if (m_pStream != nullptr)
        m_separator.Set(&CClientServerPacketTable::Instance(), &m_separateHandler);
}

bool CNetworkMgr::GetStreamState() const
{
    return m_pStream != nullptr && m_pStream->IsValid();
}

bool CNetworkMgr::Poll(int& outCode)
{
    if (ms_pollObserver == nullptr)
        return PollStream(outCode);
    // CPU time of this thread alone, which stands still while the thread waits. A poll of 5 ms by
    // the clock and 1 ms here spent about 4 ms not running.
    const auto threadMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
    };
    const double threadStart = threadMs();
    const auto start = std::chrono::steady_clock::now();
    const bool result = PollStream(outCode);
    ms_pollObserver(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                    threadMs() - threadStart);
    return result;
}

// True means polling can go on. False with POLL_OK means there is no stream to report about,
// POLL_CONNECTION_LOST that an established connection ended, and POLL_DROPPED that this side gave
// it up over a refused packet.
bool CNetworkMgr::PollStream(int& outCode)
{
    outCode = POLL_OK;
    if (m_pStream == nullptr)
        return false;

    if (!m_pStream->IsValid())
    {
        // What the server sent before it closed (the last chat lines, a notice, the reason for
        // the close) is still handed out before the loss is told.
        if (!m_bClosedStream)
        {
            // Done once per closed stream. From here on the flag makes the three stream readers
            // use the saved bytes.
            m_bClosedStream = true;
            // A negative size must become 0, as the cast would turn it into a huge length. The
            // buffer is then cut to what was really read: 300 announced and 280 taken leaves 280.
            m_closedBytes.resize(static_cast<size_t>(std::max(0, m_pStream->GetRecvSize())));
            const int taken = m_closedBytes.empty() ? 0
                                                    : m_pStream->ReadAfterClose(m_closedBytes.data(),
                                                                                static_cast<int>(m_closedBytes.size()));
            m_closedBytes.resize(static_cast<size_t>(std::max(0, taken)));
            m_closedAt = 0;
        }
        // True means saved bytes remain and progress was made, so the loss is held back until a
        // later poll.
        if (PollClosedStream())
            return true;
        // A handler may have closed the connection itself.
        if (m_pStream == nullptr)
            return false;
        m_bClosedStream = false;
        m_closedBytes.clear();
        m_closedAt = 0;
        m_pStream->Release();
        m_pStream = nullptr;
        // Clearing the flag makes the loss told once; later polls find no stream and return
        // POLL_OK with false.
        if (m_bConnected)
        {
            m_bConnected = false;
            outCode = POLL_CONNECTION_LOST;
        }
        return false;
    }

    try
    {
        // The budgets limit the work of one call, so a flood of packets is spread over several
        // frames.
        if (m_separator.Process(PACKET_BUDGET, PACKET_TIME_BUDGET_MS))
            return true;
        DebugTrace("CNetworkMgr::Poll: a packet was refused; the connection is dropped");
    }
    catch (const CPacketSeparator::EXCEPTION& exception)
    {
        // Server input: reported in the debug output, never in a box that would stop the frame.
        std::string text;
        FormatString(text, "CPacketSeparator exception.type(%d), exception.header(%d)", exception.type,
                     exception.header);
        DebugTrace("%s", text.c_str());
    }
    // Both a refusal and an exception arrive here, and the connection ends the same way.
    m_pStream->Release();
    m_pStream = nullptr;
    outCode = POLL_DROPPED;
    return false;
}

// Hands out packets from the saved bytes and tells whether another call is worthwhile.
bool CNetworkMgr::PollClosedStream()
{
    const size_t before = m_closedBytes.size() - m_closedAt;
    if (before == 0)
        return false;
    try
    {
        if (!m_separator.Process(PACKET_BUDGET, PACKET_TIME_BUDGET_MS))
        {
            DebugTrace("CNetworkMgr::Poll: a packet was refused; the rest the closed connection held is dropped");
            return false;
        }
    }
    catch (const CPacketSeparator::EXCEPTION& exception)
    {
        std::string text;
        FormatString(text, "CPacketSeparator exception.type(%d), exception.header(%d)", exception.type,
                     exception.header);
        DebugTrace("%s", text.c_str());
        return false;
    }
    // With 100 bytes before, 40 left means call again, 0 left means finished, and 100 left means a
    // packet cut short. If a handler called Close, the saved bytes were cleared, so this gives 0
    // and PollStream then sees the null stream.
    const size_t after = m_closedBytes.size() - m_closedAt;
    // Nothing taken: the last packet was cut by the close and its rest will never come.
    if (after == before)
        DebugTrace("CNetworkMgr::Poll: the connection closed inside a packet; %u bytes dropped",
                   static_cast<unsigned>(after));
    return after != 0 && after != before;
}

bool CNetworkMgr::EncryptAndSend(const uint8_t* packet, uint32_t size)
{
    memset(m_sendBuffer, 0, sizeof(m_sendBuffer));
    m_cipher.Initialize(crypt::Rijndael::Encrypt, m_packetKey.bytes, crypt::Rijndael::Key16Bytes);
    KASSERT(m_pStream);
    if (m_pStream == nullptr)
        return false;
    uint32_t frameLength = 0;
    // The observer gets the packet before encryption, and is called only when there is a stream to
    // send on.
    if (ms_packetObserver != nullptr)
        ms_packetObserver(packet, size);
    m_cipher.EncryptPacket(packet, size, m_sendBuffer, frameLength);
    const int sent = m_pStream->Send(m_sendBuffer, static_cast<int>(frameLength));
    // A partial send counts as failure: 32 bytes sent of a 48-byte frame returns false.
    return sent == static_cast<int>(frameLength);
}

void CNetworkMgr::LeaveZone()
{
    m_bInZone = false;
    ms_bRegionPacketMode = false;
}

// The zone flags are cleared even without a stream. A handler may call this during a poll, so the
// separator and the saved bytes are reset as well.
void CNetworkMgr::Close()
{
    LeaveZone();
    if (m_pStream == nullptr)
        return;
    m_pStream->Release();
    m_pStream = nullptr;
    m_separator.Clear();
    m_bClosedStream = false;
    m_closedBytes.clear();
    m_closedAt = 0;
}

uint32_t CNetworkMgr::PeekStream(uint8_t* buffer, uint32_t n)
{
    if (m_bClosedStream)
    {
        // All or nothing: asking for 8 bytes with 5 left gives 0, so a part is not mistaken for
        // the whole. The read position does not move.
        if (m_closedBytes.size() - m_closedAt < n)
            return 0;
        std::memcpy(buffer, m_closedBytes.data() + m_closedAt, n);
        return n;
    }
    return m_pStream ? static_cast<uint32_t>(m_pStream->Peek(buffer, static_cast<int>(n))) : 0;
}

uint32_t CNetworkMgr::GetStreamRecvSize()
{
    if (m_bClosedStream)
        return static_cast<uint32_t>(m_closedBytes.size() - m_closedAt);
    return m_pStream ? static_cast<uint32_t>(m_pStream->GetRecvSize()) : 0;
}

uint32_t CNetworkMgr::ReadStream(uint8_t* buffer, uint32_t n)
{
    if (m_bClosedStream)
    {
        // Unlike the peek, a read gives what there is: asking for 8 with 5 left returns 5. Moving
        // the position is what PollClosedStream measures as progress.
        n = std::min<uint32_t>(n, static_cast<uint32_t>(m_closedBytes.size() - m_closedAt));
        std::memcpy(buffer, m_closedBytes.data() + m_closedAt, n);
        m_closedAt += n;
        return n;
    }
    return m_pStream ? static_cast<uint32_t>(m_pStream->Read(buffer, static_cast<int>(n))) : 0;
}
