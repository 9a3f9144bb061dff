#pragma once
// Runs tools/testserver on a free loopback port for one test and collects its log.
#include <atomic>
#include <chrono>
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
        if (m_pid == 0) {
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
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_port.load() == 0 && !m_ended.load() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    ~CTestServerProcess()
    {
        if (m_pid > 0) {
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

    // Waits until the log holds the text (at most the time-out).
    bool WaitForLog(const std::string& text, int timeoutMs = 5000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (GetLog().find(text) != std::string::npos)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

private:
    void ReadLog()
    {
        char buffer[4096];
        std::string line;
        for (;;) {
            const ssize_t n = read(m_fd, buffer, sizeof(buffer));
            if (n <= 0)
                break;
            std::lock_guard<std::mutex> lock(m_mutex);
            m_log.append(buffer, static_cast<size_t>(n));
            const std::string key = "listening on 127.0.0.1:";
            const size_t at = m_log.find(key);
            if (m_port.load() == 0 && at != std::string::npos && m_log.find('\n', at) != std::string::npos)
                m_port.store(static_cast<uint16_t>(std::stoi(m_log.substr(at + key.size()))));
        }
        m_ended.store(true);
    }

    pid_t m_pid = -1;
    int m_fd = -1;
    std::thread m_reader;
    std::mutex m_mutex;
    std::string m_log;
    std::atomic<uint16_t> m_port{0};
    std::atomic<bool> m_ended{false};
};
