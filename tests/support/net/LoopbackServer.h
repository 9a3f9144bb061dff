#pragma once
// A tiny TCP server on 127.0.0.1 for transport tests, built on the system's sockets (kept
// apart from the WinSock substitute). It takes one connection at a time and, depending on
// its mode, echoes what it reads, only collects it, or waits before reading at all.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class LoopbackServer
{
public:
    enum Mode
    {
        ECHO,    // sends back everything it reads
        COLLECT, // reads and keeps, sends nothing
        PAUSED,  // accepts but reads nothing until Resume()
    };

    explicit LoopbackServer(Mode mode, int receiveBufferSize = 0);
    ~LoopbackServer();

    int Port() const { return m_port; }
    bool WaitAccepted(int timeoutMs);
    // Waits until at least n bytes have been read in all.
    bool WaitReceived(size_t n, int timeoutMs);
    std::string Received();
    void Resume();
    // Sends bytes to the connected client.
    bool SendToClient(const std::string& bytes);
    // Ends the connection: gracefully (FIN), or with a reset when abort is set.
    void CloseClient(bool abort = false);

    // A port on 127.0.0.1 where nothing listens.
    static int UnusedPort();

private:
    void Run();

    Mode m_mode;
    int m_listener = -1;
    int m_client = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_paused;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::string m_received;
    bool m_accepted = false;
    std::thread m_thread;
};

// A listener on 127.0.0.1 whose accept queue is full: connection attempts to it get no
// answer at all and stay pending.
class SilentListener
{
public:
    SilentListener();
    ~SilentListener();
    int Port() const { return m_port; }

private:
    int m_listener = -1;
    int m_fillers[4] = {-1, -1, -1, -1};
    int m_port = 0;
};
