#pragma once
// Runs tools/testserver on a free loopback port for one test and collects its log.
// The server prints "listening on 127.0.0.1:PORT" once it accepts connections and logs
// each packet before it answers; the reader thread signals every new piece of the log,
// so the test waits for what it needs to see instead of for a fixed time.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

class CTestServerProcess
{
public:
    explicit CTestServerProcess(std::vector<std::string> args)
    {
        int out[2];
        if (pipe(out) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            std::vector<std::string> all = {KESTRAVA_BINARY_DIR "/tools/testserver/kestrava_testserver", "--port", "0"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        m_fd = out[0];
        m_reader = std::thread([this] { ReadLog(); });
        // A sanitized server on a loaded machine can take seconds to start.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(kStartTimeoutSeconds),
                           [this] { return m_port.load() != 0 || m_ended; });
    }

    ~CTestServerProcess()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        if (m_reader.joinable())
            m_reader.join();
        if (m_fd >= 0)
            close(m_fd);
    }

    uint16_t GetPort() const { return m_port.load(); }

    std::string GetLog()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_log;
    }

    // Waits until the log holds the text, the server ends or the time-out passes. What the
    // client received was logged by the server before it was sent, but reaches this log
    // through the pipe and the reader thread: read the log through this, not GetLog alone.
    bool WaitForLog(const std::string& text, int timeoutMs = 20000)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
            return m_log.find(text) != std::string::npos || m_ended;
        }) && m_log.find(text) != std::string::npos;
    }

private:
    void ReadLog()
    {
        char buffer[4096];
        std::string line;
        for (;;)
        {
            const ssize_t n = read(m_fd, buffer, sizeof(buffer));
            if (n <= 0)
                break;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_log.append(buffer, static_cast<size_t>(n));
                const std::string key = "listening on 127.0.0.1:";
                const size_t at = m_log.find(key);
                if (m_port.load() == 0 && at != std::string::npos && m_log.find('\n', at) != std::string::npos)
                    m_port.store(static_cast<uint16_t>(std::stoi(m_log.substr(at + key.size()))));
            }
            m_changed.notify_all();
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        m_changed.notify_all();
    }

    static constexpr int kStartTimeoutSeconds = 30;

    pid_t m_pid = -1;
    int m_fd = -1;
    std::thread m_reader;
    std::mutex m_mutex;
    std::string m_log;
    std::condition_variable m_changed;
    std::atomic<uint16_t> m_port{0};
    bool m_ended = false; // under m_mutex
};
