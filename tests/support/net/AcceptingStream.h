#pragma once
// A network stream that takes every frame and says it went out, and never has anything to read:
// for tests that watch the packets a sender makes (through the packet observer) without a peer.
#include "framework/network/Network.h"

class AcceptingStream : public Network::IStream
{
public:
    int Send(const void*, int size) override { return size; }
    int Send(const void*, int size1, const void*, int size2) override { return size1 + size2; }
    int GetSendSize() override { return 0; }
    int Peek(void*, int) override { return 0; }
    int Read(void*, int) override { return 0; }
    int GetRecvSize() override { return 0; }
    void Close() override {}
    bool IsValid() override { return true; }
    void Release() override {}
};
