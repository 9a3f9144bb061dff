/*
 * Decides which web addresses may be used, in two separate steps. OsWebCheckUrl works on text: it
 * joins a reference to its page address, lets only http and https through and returns the
 * normalised URL with its host. OsWebClassifyAddress works on a numeric address and sorts it into
 * a kind, from which OsWebMayConnect gives the answer. OsWebCheckUrl looks up no names and does
 * not classify the host, so an accepted URL says nothing about the address it leads to.
 */
#include "platform/web/WebAddress.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{
// Takes the address as a number with the first octet on top.
OsWebAddressKind WebAddressClassifyV4(uint32_t a)
{
    const auto in = [a](uint32_t net, int bits) { return bits == 0 || (a >> (32 - bits)) == (net >> (32 - bits)); };
    if (in(0x7F000000u, 8))
        return OsWebAddressKind::Loopback;
    if (in(0x0A000000u, 8) || in(0xAC100000u, 12) || in(0xC0A80000u, 16) || in(0x64400000u, 10))
        return OsWebAddressKind::Private;
    if (in(0xA9FE0000u, 16))
        return OsWebAddressKind::LinkLocal;
    // This network, IETF protocol assignments, documentation, benchmarking, multicast and
    // the reserved block up to the broadcast address.
    if (in(0x00000000u, 8) || in(0xC0000000u, 24) || in(0xC0000200u, 24) || in(0xC6336400u, 24) ||
        in(0xCB007100u, 24) || in(0xC6120000u, 15) || in(0xE0000000u, 4) || in(0xF0000000u, 4))
        return OsWebAddressKind::Reserved;
    return OsWebAddressKind::Public;
}

uint32_t WebAddressV4At(const uint8_t* b)
{
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | b[3];
}

OsWebAddressKind WebAddressClassifyV6(const uint8_t* b)
{
    static const uint8_t kZero[16] = {};
    if (std::memcmp(b, kZero, 15) == 0 && (b[15] == 0 || b[15] == 1))
        return b[15] == 1 ? OsWebAddressKind::Loopback : OsWebAddressKind::Reserved;
    // ::ffff:a.b.c.d (mapped), ::a.b.c.d (compatible), 64:ff9b::a.b.c.d (NAT64).
    static const uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    static const uint8_t kNat64[12] = {0, 0x64, 0xFF, 0x9B, 0, 0, 0, 0, 0, 0, 0, 0};
    if (std::memcmp(b, kMapped, 12) == 0 || std::memcmp(b, kZero, 12) == 0 || std::memcmp(b, kNat64, 12) == 0)
        return WebAddressClassifyV4(WebAddressV4At(b + 12));
    // The mask ignores the lowest bit, so addresses starting with fc and with fd both match.
    if ((b[0] & 0xFE) == 0xFC)
        return OsWebAddressKind::Private;
    if (b[0] == 0xFE && (b[1] & 0xC0) == 0x80)
        return OsWebAddressKind::LinkLocal;
    // Site-local (deprecated, still routed privately), multicast, documentation.
    if ((b[0] == 0xFE && (b[1] & 0xC0) == 0xC0) || b[0] == 0xFF ||
        (b[0] == 0x20 && b[1] == 0x01 && b[2] == 0x0D && b[3] == 0xB8))
        return OsWebAddressKind::Reserved;
    return OsWebAddressKind::Public;
}

bool WebAddressHasControlOrSpace(const std::string& text)
{
    // The bytes are read as unsigned; as signed values, UTF-8 bytes from 0x80 up would be negative
    // and count as control characters.
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F)
            return true;
    return false;
}

// The scheme of an absolute reference in lower case, or empty for a relative one.
std::string WebAddressSchemeOf(const std::string& reference)
{
    size_t i = 0;
    while (i < reference.size() && (std::isalnum(static_cast<unsigned char>(reference[i])) || reference[i] == '+' ||
                                    reference[i] == '-' || reference[i] == '.'))
        ++i;
    if (i == 0 || i >= reference.size() || reference[i] != ':' ||
        !std::isalpha(static_cast<unsigned char>(reference[0])))
        return {};
    std::string scheme = reference.substr(0, i);
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// Lets a unique_ptr release the handle on each of the early returns in OsWebCheckUrl.
struct WebAddressUrlFree
{
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};

// Copies the part and frees curl's own string; on failure the output is left untouched.
bool WebAddressPart(CURLU* u, CURLUPart part, std::string& out)
{
    char* text = nullptr;
    if (curl_url_get(u, part, &text, 0) != CURLUE_OK || !text)
        return false;
    out = text;
    curl_free(text);
    return true;
}
} // namespace

// Accepts the bracketed form used in URLs and drops an IPv6 zone: "[fe80::1%eth0]" is read as
// "fe80::1" and is LinkLocal. Names and short forms such as "127.1" are not parsed by inet_pton
// and come out as Invalid.
OsWebAddressKind OsWebClassifyAddress(const char* numericAddress)
{
    if (!numericAddress)
        return OsWebAddressKind::Invalid;
    std::string text = numericAddress;
    if (text.size() > 2 && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    const size_t zone = text.find('%');
    if (zone != std::string::npos)
        text.resize(zone);
    uint8_t bytes[16];
    if (inet_pton(AF_INET, text.c_str(), bytes) == 1)
        return WebAddressClassifyV4(WebAddressV4At(bytes));
    if (inet_pton(AF_INET6, text.c_str(), bytes) == 1)
        return WebAddressClassifyV6(bytes);
    return OsWebAddressKind::Invalid;
}

// Invalid and Reserved are refused in either mode; Loopback, Private and LinkLocal pass only when
// publicOnly is false.
bool OsWebMayConnect(bool publicOnly, OsWebAddressKind kind)
{
    if (kind == OsWebAddressKind::Invalid || kind == OsWebAddressKind::Reserved)
        return false;
    return !publicOnly || kind == OsWebAddressKind::Public;
}

// On failure the reason is set and out keeps its old content; on success the reason is left as it
// was.
bool OsWebCheckUrl(const std::string& base, const std::string& reference, OsWebUrl& out, std::string& reason)
{
    if (reference.empty())
        return reason = "empty address", false;
    if (reference.size() > kOsWebMaxUrlLength || base.size() > kOsWebMaxUrlLength)
        return reason = "address too long", false;
    if (WebAddressHasControlOrSpace(reference))
        return reason = "address with spaces or control characters", false;
    const std::string scheme = WebAddressSchemeOf(reference);
    // Tested before curl parses anything, so that the reason can name the scheme instead of only
    // calling the address malformed.
    if (!scheme.empty() && scheme != "http" && scheme != "https")
        return reason = "scheme \"" + scheme + "\" refused", false;
    if (scheme.empty() && base.empty())
        return reason = "relative address without a page", false;

    std::unique_ptr<CURLU, WebAddressUrlFree> u(curl_url());
    if (!u)
        return reason = "out of memory", false;
    if (!base.empty() && curl_url_set(u.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK)
        return reason = "bad page address", false;
    if (curl_url_set(u.get(), CURLUPART_URL, reference.c_str(), CURLU_DISALLOW_USER) != CURLUE_OK)
        return reason = "malformed address", false;
    std::string resolvedScheme, host;
    if (!WebAddressPart(u.get(), CURLUPART_SCHEME, resolvedScheme) || !WebAddressPart(u.get(), CURLUPART_HOST, host))
        return reason = "address without a host", false;
    for (char& c : resolvedScheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The earlier test saw only the reference's own scheme; a relative reference takes the page's
    // scheme, which is checked here.
    if (resolvedScheme != "http" && resolvedScheme != "https")
        return reason = "scheme \"" + resolvedScheme + "\" refused", false;
    for (unsigned char c : host)
        if (c >= 0x80 || c == '%')
            return reason = "host name that is not ASCII", false;
    if (host.empty())
        return reason = "address without a host", false;
    curl_url_set(u.get(), CURLUPART_FRAGMENT, nullptr, 0);
    std::string whole;
    // The joined URL is checked again because it can be longer than either input, and the base was
    // not tested for spaces or control characters.
    if (!WebAddressPart(u.get(), CURLUPART_URL, whole) || whole.size() > kOsWebMaxUrlLength ||
        WebAddressHasControlOrSpace(whole))
        return reason = "malformed address", false;
    out.url = whole;
    out.scheme = resolvedScheme;
    out.host = host;
    return true;
}
