#include "client/net/NetworkMgr.h"

#include "client/util/Assert.h"

#include <cstddef>

CNetworkMgr* CNetworkMgr::ms_pNetworkMgr = nullptr;

void CNetworkMgr::Create()
{
    KASSERT(NULL == ms_pNetworkMgr);
    if (!ms_pNetworkMgr)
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

void CNetworkMgr::Connect()
{
    // No connection machinery yet: the attempt ends unconnected.
    m_bConnected = false;
}

bool CNetworkMgr::GetStreamState() const { return m_bConnected; }

void CNetworkMgr::SendPacket(int32_t, intptr_t, intptr_t)
{
    if (!m_bConnected)
        return;
}
