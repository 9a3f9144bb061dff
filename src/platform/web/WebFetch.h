#pragma once
// Web fetches on a worker thread of their own: a frame asks (Request) and later picks up what
// has arrived (TakeResults); neither call waits for the network.
//
// Every hop goes through the address rules of WebAddress.h: http and https only, redirects
// followed here (at most kOsWebMaxRedirects, each checked as a new address), the connected
// address checked before a byte is sent, certificates verified, no proxy from the
// environment, no cookies, nothing written to disk. A body larger than its kind's limit ends
// the transfer; so does the time limit.
#include "platform/web/WebAddress.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

constexpr int kOsWebMaxRedirects = 5;

enum class OsWebResource
{
    Document,
    StyleSheet,
    Image,
};

struct OsWebLimits
{
    size_t documentBytes = 2u << 20;
    size_t styleSheetBytes = 512u << 10;
    size_t imageBytes = 4u << 20; // before decoding
    long timeoutMs = 15000;
    long connectTimeoutMs = 5000;

    size_t For(OsWebResource kind) const;
};

struct OsWebFetchResult
{
    uint32_t id = 0;
    OsWebResource kind = OsWebResource::Document;
    std::string requestedUrl;
    std::string finalUrl; // after redirects
    bool ok = false;
    std::string error; // why not, in English
    std::string body;
    std::string contentType;
    // What the fetched resource may reach in turn: true once any hop was served from a public
    // address (or the request was already limited to public addresses).
    bool publicOnly = false;
};

class OsWebFetcher
{
public:
    explicit OsWebFetcher(const OsWebLimits& limits = OsWebLimits());
    ~OsWebFetcher();
    OsWebFetcher(const OsWebFetcher&) = delete;
    OsWebFetcher& operator=(const OsWebFetcher&) = delete;

    // url must have passed OsWebCheckUrl. Answers the request's id (never 0).
    uint32_t Request(const std::string& url, OsWebResource kind, bool publicOnly);
    // Drops every request not yet finished; their results never arrive.
    void CancelAll();
    std::vector<OsWebFetchResult> TakeResults();
    // Requests asked for and not yet taken as results.
    size_t GetPendingCount() const;

    // One fetch on the calling thread (the worker's step; tests and tools use it directly).
    static OsWebFetchResult Fetch(const std::string& url, OsWebResource kind, bool publicOnly,
                                  const OsWebLimits& limits, const std::atomic<bool>* cancel = nullptr);

private:
    struct Job
    {
        uint32_t id;
        uint64_t generation;
        std::string url;
        OsWebResource kind;
        bool publicOnly;
    };
    void Run();

    OsWebLimits m_limits;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    std::vector<OsWebFetchResult> m_results;
    uint32_t m_nextId = 1;
    uint64_t m_generation = 0;
    size_t m_pending = 0;
    bool m_stop = false;
    // Read by the transfer's progress callback to abandon a cancelled transfer.
    std::atomic<bool> m_cancelCurrent{false};
    std::thread m_thread;
};
