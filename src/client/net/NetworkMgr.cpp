#include "client/net/NetworkMgr.h"

#include "client/game/GameInfo.h"
#include "client/util/Assert.h"
#include "client/util/StringUtil.h"
#include "common/ClientServerPacketTable.h"
#include "framework/network/Network.h"
#include "platform/os/Time.h"

#include <cstring>
#include <string>

CNetworkMgr* CNetworkMgr::ms_pNetworkMgr = nullptr;
CNetworkMgr::SendObserver CNetworkMgr::ms_sendObserver = nullptr;
CNetworkMgr::PacketObserver CNetworkMgr::ms_packetObserver = nullptr;
bool CNetworkMgr::ms_bRegionPacketMode = false;

void CNetworkMgr::Create()
{
    KASSERT(NULL==ms_pNetworkMgr);
    if (ms_pNetworkMgr == nullptr)
        ms_pNetworkMgr = new CNetworkMgr;
}

void CNetworkMgr::Destroy()
{
    KASSERT(ms_pNetworkMgr);
    delete ms_pNetworkMgr;
    ms_pNetworkMgr = nullptr;
}

CNetworkMgr* CNetworkMgr::Get()
{
    KASSERT(ms_pNetworkMgr);
    return ms_pNetworkMgr;
}

CNetworkMgr::CNetworkMgr()
    : m_pProactor(nullptr), m_pStreamPool(nullptr), m_pStream(nullptr), m_bInZone(false), m_bConnected(false)
{
    memset(m_sendBuffer, 0, sizeof(m_sendBuffer));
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

void CNetworkMgr::Connect()
{
    Close();
    if (m_pProactor == nullptr)
    {
        m_pProactor = Network::CreateProactor(1);
        m_pStreamPool =
            m_pProactor->CreateStreamPool(RECV_QUEUE_SIZE, SEND_QUEUE_SIZE, RECV_BUFFER_SIZE, SEND_BUFFER_SIZE);
    }

    Network::IConnector* connector = Network::CreateConnector();
    KASSERT(NULL!=connector);
    if (connector == nullptr)
        return;

    const CGameInfo* info = CGameInfo::Get();
    const SServerInfo* server = info ? info->GetSelectedServer() : nullptr;
    if (server == nullptr)
    {
        Network::DestroyConnector(connector);
        return;
    }

    const bool result = connector->TryConnect(server->address.c_str(), static_cast<int>(server->port), CONNECT_TIMEOUT_MS);
    KASSERT(true==result);
    int state = connector->State();
    while (state == 0)
    {
        Sleep(1);
        state = connector->State();
    }
    if (state == 3)
    {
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

void CNetworkMgr::UseStream(Network::IStream* stream)
{
    m_pStream = stream;
    if (m_pStream != nullptr)
        m_separator.Set(&CClientServerPacketTable::Instance(), &m_separateHandler);
}

bool CNetworkMgr::GetStreamState() const
{
    return m_pStream != nullptr && m_pStream->IsValid();
}

bool CNetworkMgr::Poll(int& outCode)
{
    outCode = POLL_OK;
    if (m_pStream == nullptr)
        return false;

    if (!m_pStream->IsValid())
    {
        m_pStream->Release();
        m_pStream = nullptr;
        if (m_bConnected)
        {
            m_bConnected = false;
            outCode = POLL_CONNECTION_LOST;
        }
        return false;
    }

    try
    {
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
    m_pStream->Release();
    m_pStream = nullptr;
    outCode = POLL_DROPPED;
    return false;
}

bool CNetworkMgr::EncryptAndSend(const uint8_t* packet, uint32_t size)
{
    memset(m_sendBuffer, 0, sizeof(m_sendBuffer));
    m_cipher.Initialize(crypt::Rijndael::Encrypt, m_packetKey.bytes, crypt::Rijndael::Key16Bytes);
    KASSERT(m_pStream);
    if (m_pStream == nullptr)
        return false;
    uint32_t frameLength = 0;
    if (ms_packetObserver != nullptr)
        ms_packetObserver(packet, size);
    m_cipher.EncryptPacket(packet, size, m_sendBuffer, frameLength);
    const int sent = m_pStream->Send(m_sendBuffer, static_cast<int>(frameLength));
    return sent == static_cast<int>(frameLength);
}

void CNetworkMgr::LeaveZone()
{
    m_bInZone = false;
    ms_bRegionPacketMode = false;
}

void CNetworkMgr::Close()
{
    LeaveZone();
    if (m_pStream == nullptr)
        return;
    m_pStream->Release();
    m_pStream = nullptr;
    m_separator.Clear();
}

uint32_t CNetworkMgr::PeekStream(uint8_t* buffer, uint32_t n)
{
    return m_pStream ? static_cast<uint32_t>(m_pStream->Peek(buffer, static_cast<int>(n))) : 0;
}

uint32_t CNetworkMgr::GetStreamRecvSize()
{
    return m_pStream ? static_cast<uint32_t>(m_pStream->GetRecvSize()) : 0;
}

uint32_t CNetworkMgr::ReadStream(uint8_t* buffer, uint32_t n)
{
    return m_pStream ? static_cast<uint32_t>(m_pStream->Read(buffer, static_cast<int>(n))) : 0;
}
