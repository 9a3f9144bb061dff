/*
 * Runs HTTP transfers through libcurl, one after another, on a single worker thread. Request
 * queues a job and starts the thread on first use, Run takes the jobs in order and calls Fetch,
 * and TakeResults hands over what has finished. Fetch follows redirects itself with a new curl
 * handle per hop, so each target passes OsWebCheckUrl and each connection passes
 * WebFetchOpenSocket. The mutex guards the queue, results, pending count and generation, while the
 * atomic m_cancelCurrent reaches into a running transfer.
 */
#include "platform/web/WebFetch.h"

#include <curl/curl.h>
#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>

#include <memory>

namespace
{
// A function-local static is initialised once even if several threads arrive together, so
// curl_global_init runs a single time, before Fetch makes its first handle.
void WebFetchGlobalInit()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

struct WebFetchEasyFree
{
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// One hop's state, seen by the transfer's callbacks.
struct WebFetchHop
{
    bool publicOnly = false;
    bool refusedAddress = false;
    std::string refusedText;
    // Class of the address a socket was last opened for; Fetch reads it after the transfer to
    // decide whether later hops are restricted.
    OsWebAddressKind connectedKind = OsWebAddressKind::Invalid;
    size_t limit = 0;
    bool tooLarge = false;
    std::string* body = nullptr;
    const std::atomic<bool>* cancel = nullptr;
};

curl_socket_t WebFetchOpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address)
{
    WebFetchHop& hop = *static_cast<WebFetchHop*>(user);
    if (purpose != CURLSOCKTYPE_IPCXN || !address)
        return CURL_SOCKET_BAD;
    char text[64] = {};
    const void* raw = nullptr;
    if (address->family == AF_INET)
        raw = &reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_addr;
    else if (address->family == AF_INET6)
        raw = &reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_addr;
    if (!raw || !inet_ntop(address->family, raw, text, sizeof(text)))
        return hop.refusedAddress = true, CURL_SOCKET_BAD;
    const OsWebAddressKind kind = OsWebClassifyAddress(text);
    if (!OsWebMayConnect(hop.publicOnly, kind))
    {
        hop.refusedAddress = true;
        hop.refusedText = text;
        return CURL_SOCKET_BAD;
    }
    hop.connectedKind = kind;
    return socket(address->family, address->socktype, address->protocol);
}

size_t WebFetchWrite(char* data, size_t size, size_t count, void* user)
{
    WebFetchHop& hop = *static_cast<WebFetchHop*>(user);
    const size_t n = size * count;
    // A body of exactly the limit passes. The count is needed beside CURLOPT_MAXFILESIZE_LARGE
    // because a server need not announce the size beforehand.
    if (hop.body->size() + n > hop.limit)
    {
        hop.tooLarge = true;
        return 0; // ends the transfer
    }
    hop.body->append(data, n);
    return n;
}

// libcurl calls this repeatedly during a transfer, and a nonzero answer aborts it. This is how
// CancelAll and the destructor stop a transfer already under way.
int WebFetchProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const WebFetchHop& hop = *static_cast<const WebFetchHop*>(user);
    return hop.cancel && hop.cancel->load() ? 1 : 0;
}

void WebFetchSetOptions(CURL* c, const std::string& url, WebFetchHop& hop, const OsWebLimits& limits)
{
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects come back to Fetch as plain 3xx answers, so it can check each target before
    // connecting.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // never a proxy from the environment
    // Keeps libcurl from using signals for timeouts; they are process-wide and do not suit a
    // worker thread.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Counts per hop, as each hop is a transfer of its own: at the default 15000 ms, five
    // redirects and the final answer may take 90 seconds together.
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(hop.limit));
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Kestrava");
    curl_easy_setopt(c, CURLOPT_OPENSOCKETFUNCTION, WebFetchOpenSocket);
    curl_easy_setopt(c, CURLOPT_OPENSOCKETDATA, &hop);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WebFetchWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &hop);
    // Progress calls are off by default; without this WebFetchProgress would not run and a cancel
    // would not reach the transfer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, WebFetchProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &hop);
}

std::string WebFetchInfoText(CURL* c, CURLINFO info)
{
    char* text = nullptr;
    if (curl_easy_getinfo(c, info, &text) != CURLE_OK || !text)
        return {};
    // The text belongs to the curl handle, which is freed at the end of the hop, so it is returned
    // as a copy.
    return text;
}
} // namespace

size_t OsWebLimits::For(OsWebResource kind) const
{
    switch (kind)
    {
    case OsWebResource::StyleSheet: return styleSheetBytes;
    case OsWebResource::Image: return imageBytes;
    default: return documentBytes;
    }
}

OsWebFetchResult OsWebFetcher::Fetch(const std::string& url, OsWebResource kind, bool publicOnly,
                                     const OsWebLimits& limits, const std::atomic<bool>* cancel)
{
    WebFetchGlobalInit();
    OsWebFetchResult result;
    result.kind = kind;
    result.requestedUrl = url;
    std::string current = url;
    for (int hopCount = 0;; ++hopCount)
    {
        std::unique_ptr<CURL, WebFetchEasyFree> c(curl_easy_init());
        if (!c)
            return result.error = "cannot start a transfer", result;
        WebFetchHop hop;
        hop.publicOnly = publicOnly;
        hop.limit = limits.For(kind);
        hop.body = &result.body;
        hop.cancel = cancel;
        // Drops the body of a redirect answer, so the limit and the result concern the current hop
        // alone.
        result.body.clear();
        WebFetchSetOptions(c.get(), current, hop, limits);
        const CURLcode code = curl_easy_perform(c.get());
        if (hop.connectedKind == OsWebAddressKind::Public)
            publicOnly = true;
        // The hop's flags are tested before the general curl code, which would report these cases
        // only as a failed connection or write.
        if (hop.refusedAddress)
            return result.error = "connection to the non-public address " + hop.refusedText + " refused", result;
        if (hop.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            return result.error = "body larger than " + std::to_string(hop.limit) + " bytes", result;
        if (code == CURLE_OPERATION_TIMEDOUT)
            return result.error = "time limit reached", result;
        if (code != CURLE_OK)
            return result.error = curl_easy_strerror(code), result;
        long status = 0;
        curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &status);
        if (status >= 300 && status < 400)
        {
            const std::string location = WebFetchInfoText(c.get(), CURLINFO_REDIRECT_URL);
            if (location.empty())
                return result.error = "redirect without a location", result;
            // hopCount is 0 for the first request, so redirects met at 0 to 4 are followed and one
            // met at 5 is refused: six requests at most.
            if (hopCount + 1 > kOsWebMaxRedirects)
                return result.error = "more than " + std::to_string(kOsWebMaxRedirects) + " redirects", result;
            OsWebUrl next;
            std::string reason;
            if (!OsWebCheckUrl(current, location, next, reason))
                return result.error = "redirect refused: " + reason, result;
            current = next.url;
            continue;
        }
        if (status < 200 || status >= 300)
            return result.error = "status " + std::to_string(status), result;
        result.contentType = WebFetchInfoText(c.get(), CURLINFO_CONTENT_TYPE);
        result.finalUrl = current;
        result.publicOnly = publicOnly;
        result.ok = true;
        return result;
    }
}

OsWebFetcher::OsWebFetcher(const OsWebLimits& limits) : m_limits(limits)
{}

OsWebFetcher::~OsWebFetcher()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    // Set after m_stop on purpose. Run clears this flag when it takes a job, but takes none once
    // m_stop is set, so the cancel cannot be lost.
    m_cancelCurrent = true;
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

uint32_t OsWebFetcher::Request(const std::string& url, OsWebResource kind, bool publicOnly)
{
    std::lock_guard lock(m_mutex);
    const uint32_t id = m_nextId++;
    // After id 4294967295 the counter wraps to 0, which is skipped because OsWebBrowser uses 0 for
    // "no document on the way".
    if (m_nextId == 0)
        m_nextId = 1;
    m_jobs.push_back({id, m_generation, url, kind, publicOnly});
    ++m_pending;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { Run(); });
    m_wake.notify_one();
    return id;
}

void OsWebFetcher::CancelAll()
{
    std::lock_guard lock(m_mutex);
    // A job already running has left the queue and cannot be removed. It carries the generation it
    // was queued under, say 3; with the counter now at 4, Run discards its result.
    ++m_generation;
    m_jobs.clear();
    m_results.clear();
    m_pending = 0;
    m_cancelCurrent = true;
}

std::vector<OsWebFetchResult> OsWebFetcher::TakeResults()
{
    std::lock_guard lock(m_mutex);
    std::vector<OsWebFetchResult> taken;
    taken.swap(m_results);
    // Bounded so that the unsigned count cannot wrap below 0.
    m_pending -= std::min(m_pending, taken.size());
    return taken;
}

size_t OsWebFetcher::GetPendingCount() const
{
    std::lock_guard lock(m_mutex);
    return m_pending;
}

void OsWebFetcher::Run()
{
    for (;;)
    {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop)
                return;
            job = m_jobs.front();
            m_jobs.pop_front();
            // Cleared under the lock that takes the job: a cancel meant for an earlier job does
            // not abort this one, while a CancelAll from here on does.
            m_cancelCurrent = false;
        }
        // Runs without the lock, so Request and TakeResults do not wait for the network.
        OsWebFetchResult result = Fetch(job.url, job.kind, job.publicOnly, m_limits, &m_cancelCurrent);
        result.id = job.id;
        std::lock_guard lock(m_mutex);
        if (m_stop)
            return;
        if (job.generation == m_generation)
            m_results.push_back(std::move(result));
    }
}
