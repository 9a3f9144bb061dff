#include "platform/web/WebAddress.h"

#include <gtest/gtest.h>

namespace
{
struct AddressCase
{
    const char* address;
    OsWebAddressKind kind;
};

const AddressCase kAddressCases[] = {
    {"8.8.8.8", OsWebAddressKind::Public},
    {"93.184.216.34", OsWebAddressKind::Public},
    {"127.0.0.1", OsWebAddressKind::Loopback},
    {"127.255.0.9", OsWebAddressKind::Loopback},
    {"10.0.0.1", OsWebAddressKind::Private},
    {"172.16.0.1", OsWebAddressKind::Private},
    {"172.31.255.255", OsWebAddressKind::Private},
    {"172.32.0.1", OsWebAddressKind::Public},
    {"172.15.255.255", OsWebAddressKind::Public},
    {"192.168.1.1", OsWebAddressKind::Private},
    {"100.64.0.1", OsWebAddressKind::Private},
    {"100.128.0.1", OsWebAddressKind::Public},
    {"169.254.169.254", OsWebAddressKind::LinkLocal},
    {"0.0.0.0", OsWebAddressKind::Reserved},
    {"224.0.0.1", OsWebAddressKind::Reserved},
    {"255.255.255.255", OsWebAddressKind::Reserved},
    {"192.0.2.5", OsWebAddressKind::Reserved},
    {"::1", OsWebAddressKind::Loopback},
    {"[::1]", OsWebAddressKind::Loopback},
    {"::", OsWebAddressKind::Reserved},
    {"fe80::1%eth0", OsWebAddressKind::LinkLocal},
    {"febf::1", OsWebAddressKind::LinkLocal},
    {"fc00::1", OsWebAddressKind::Private},
    {"fd12:3456::1", OsWebAddressKind::Private},
    {"ff02::1", OsWebAddressKind::Reserved},
    {"2001:db8::1", OsWebAddressKind::Reserved},
    {"2606:4700::1111", OsWebAddressKind::Public},
    {"::ffff:127.0.0.1", OsWebAddressKind::Loopback},
    {"::ffff:10.1.2.3", OsWebAddressKind::Private},
    {"::ffff:8.8.8.8", OsWebAddressKind::Public},
    {"64:ff9b::192.168.0.1", OsWebAddressKind::Private},
    {"::169.254.0.1", OsWebAddressKind::LinkLocal},
    {"localhost", OsWebAddressKind::Invalid},
    {"1.2.3", OsWebAddressKind::Invalid},
    {"", OsWebAddressKind::Invalid},
};

TEST(WebAddress, AddressesAreClassifiedByRange)
{
    for (const AddressCase& c : kAddressCases)
        EXPECT_EQ(OsWebClassifyAddress(c.address), c.kind) << c.address;
    EXPECT_EQ(OsWebClassifyAddress(nullptr), OsWebAddressKind::Invalid);
}

TEST(WebAddress, APublicPageReachesOnlyPublicAddressesAndAPrivateOneReachesAny)
{
    struct RuleCase
    {
        OsWebAddressKind kind;
        bool fromPublicPage;
        bool fromPrivatePage;
    };
    const RuleCase cases[] = {
        {OsWebAddressKind::Public, true, true},     {OsWebAddressKind::Loopback, false, true},
        {OsWebAddressKind::Private, false, true},   {OsWebAddressKind::LinkLocal, false, true},
        {OsWebAddressKind::Reserved, false, false}, {OsWebAddressKind::Invalid, false, false},
    };
    for (const RuleCase& c : cases)
    {
        EXPECT_EQ(OsWebMayConnect(true, c.kind), c.fromPublicPage) << static_cast<int>(c.kind);
        EXPECT_EQ(OsWebMayConnect(false, c.kind), c.fromPrivatePage) << static_cast<int>(c.kind);
    }
}

struct UrlCase
{
    const char* base;
    const char* reference;
    const char* expected; // null: refused
};

const UrlCase kUrlCases[] = {
    {"", "http://example.com/notice.html", "http://example.com/notice.html"},
    {"", "HTTPS://Example.com/a?b=1#top", "https://Example.com/a?b=1"},
    {"http://example.com/news/today.html", "old.html", "http://example.com/news/old.html"},
    {"http://example.com/news/today.html", "../img/a.png", "http://example.com/img/a.png"},
    {"http://example.com/news/today.html", "//cdn.example.com/s.css", "http://cdn.example.com/s.css"},
    {"https://example.com/a/", "/b", "https://example.com/b"},
    {"http://127.0.0.1:8080/x.html", "y.html", "http://127.0.0.1:8080/y.html"},
    {"", "file:///etc/passwd", nullptr},
    {"http://example.com/", "file:///etc/passwd", nullptr},
    {"http://example.com/", "javascript:alert(1)", nullptr},
    {"http://example.com/", "JavaScript:alert(1)", nullptr},
    {"http://example.com/", "data:text/html,<b>x</b>", nullptr},
    {"", "ftp://example.com/f", nullptr},
    {"", "gopher://example.com/", nullptr},
    {"", "http://user:secret@example.com/", nullptr},
    {"", "http://\xED\x95\x9C\xEA\xB8\x80.kr/", nullptr},
    {"", "http://%ED%95%9C.kr/", nullptr},
    {"", "http://exa mple.com/", nullptr},
    {"", "http://example.com/\r\nHost: x", nullptr},
    {"", "notice.html", nullptr},
    {"", "", nullptr},
    {"", "http://", nullptr},
    {"", "http://:80/", nullptr},
};

TEST(WebAddress, AddressesResolveAgainstTheirPageOrAreRefused)
{
    for (const UrlCase& c : kUrlCases)
    {
        OsWebUrl url;
        std::string reason;
        const bool ok = OsWebCheckUrl(c.base, c.reference, url, reason);
        if (c.expected)
        {
            EXPECT_TRUE(ok) << c.reference << ": " << reason;
            EXPECT_EQ(url.url, c.expected) << c.reference;
        }
        else
        {
            EXPECT_FALSE(ok) << c.reference << " gave " << url.url;
            EXPECT_FALSE(reason.empty()) << c.reference;
        }
    }
}

TEST(WebAddress, OverlongAddressesAreRefused)
{
    OsWebUrl url;
    std::string reason;
    const std::string path(kOsWebMaxUrlLength, 'a');
    EXPECT_FALSE(OsWebCheckUrl("", "http://example.com/" + path, url, reason));
    EXPECT_TRUE(OsWebCheckUrl("", "http://example.com/" + path.substr(0, 100), url, reason)) << reason;
}
} // namespace
