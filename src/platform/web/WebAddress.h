#pragma once
// Which web addresses a page may use, and where they may connect.
//
// Only http and https addresses with an ASCII host name are accepted: no other scheme (file:,
// javascript:, data:, ...), no user name or password, no spaces or control bytes, at most
// kOsWebMaxUrlLength bytes. A page that came from a public address may not make the client
// connect to a loopback, private, link-local or reserved address (its links, images, style
// sheets and redirects alike); a page that came from such an address itself (a server on the
// player's own network) may.
#include <cstddef>
#include <string>

constexpr size_t kOsWebMaxUrlLength = 2048;

// The class of a connected (numeric) address.
enum class OsWebAddressKind
{
    Public,
    Loopback,  // 127.0.0.0/8, ::1
    Private,   // 10/8, 172.16/12, 192.168/16, 100.64/10 (shared), fc00::/7
    LinkLocal, // 169.254/16, fe80::/10
    Reserved,  // unspecified, multicast, broadcast, documentation and other special ranges
    Invalid,   // not a numeric address
};

// Classifies a numeric IPv4 or IPv6 address ("10.0.0.1", "::ffff:127.0.0.1", "fe80::1%eth0").
// IPv6 forms that carry an IPv4 address (mapped, compatible, NAT64) take that address's class.
OsWebAddressKind OsWebClassifyAddress(const char* numericAddress);
// Whether a connection to an address of this class is allowed. publicOnly: the request comes
// from a page (or a redirect) that was served from a public address.
bool OsWebMayConnect(bool publicOnly, OsWebAddressKind kind);

// A checked address, normalised by the URL parser.
struct OsWebUrl
{
    std::string url;    // the whole address, fragment removed
    std::string scheme; // "http" or "https"
    std::string host;
};

// Resolves reference against base (base may be empty for an absolute reference) and checks
// the result. On refusal answers false with the reason in English (for the debug output).
bool OsWebCheckUrl(const std::string& base, const std::string& reference, OsWebUrl& out, std::string& reason);
