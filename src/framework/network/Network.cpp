#include "framework/network/Network.h"

#include "framework/base/BaseRoutines.h"
#include "framework/base/Heap.h"
#include "framework/network/Connector.h"
#include "framework/network/Proactor.h"

#include <new>

namespace Network
{
void Init()
{
    WSADATA wsaData;
    VERIFY(0 == WSAStartup(MAKEWORD(2, 2), &wsaData));
    VERIFY(LOBYTE(wsaData.wVersion) == 2);
    VERIFY(HIBYTE(wsaData.wVersion) == 2);
}

IProactor* CreateProactor(int workerCount)
{
    void* memory = CHeap::GetDefault()->Allocate(sizeof(CProactor));
    CProactor* proactor = memory ? new (memory) CProactor : nullptr;
    VERIFY(NULL != proactor);
    proactor->Init(workerCount);
    return proactor;
}

void DestroyProactor(IProactor* base)
{
    auto* proactor = static_cast<CProactor*>(base);
    if (!proactor)
        return;
    proactor->Term();
    proactor->~CProactor();
    CHeap::GetDefault()->Free(proactor);
}

IConnector* CreateConnector()
{
    void* memory = CHeap::GetDefault()->Allocate(sizeof(CConnector));
    CConnector* connector = memory ? new (memory) CConnector : nullptr;
    VERIFY(NULL != connector);
    return connector;
}

void DestroyConnector(IConnector* base)
{
    auto* connector = static_cast<CConnector*>(base);
    if (!connector)
        return;
    connector->CloseSocket();
    connector->~CConnector();
    CHeap::GetDefault()->Free(connector);
}
} // namespace Network
