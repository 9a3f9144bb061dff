// The scenario's packet builders: each lays one server packet out field by field, at the
// offsets the protocol gives it, from the step's fields (with defaults where a field is
// optional).
#include "Scenario.h"

#include "platform/os/ByteOrder.h"

#include <cstring>
#include <functional>
#include <stdexcept>

namespace
{

// A field missing or malformed; the builder's step is reported and not sent.
struct SBuildError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Gives the builders typed access to the fields of one step. A required field that is missing and
// a value that does not parse both throw SBuildError, which BuildScenarioPacket turns into its
// error text. Nothing looks for fields a builder does not read, so a misspelt optional name
// silently leaves the default in place.
class CBuilderFields
{
public:
    CBuilderFields(const SScenarioStep& step, const SScenarioContext& context) : m_step(step), m_context(context) {}

    bool Has(const char* name) const { return m_step.fields.count(name) != 0; }
    std::string Text(const char* name, const char* fallback = nullptr) const
    {
        const auto it = m_step.fields.find(name);
        if (it != m_step.fields.end())
            return it->second;
        // A null fallback marks the field as required; an empty string is a real default and is
        // returned.
        if (fallback == nullptr)
            throw SBuildError(std::string("field ") + name + " is missing");
        return fallback;
    }
    // The fallback stands in only for an absent field. One that is present but malformed, such as
    // "hp=" with no value, still throws.
    int64_t Int(const char* name, int64_t fallback) const { return Has(name) ? ParseInt(Text(name), name) : fallback; }
    int64_t Int(const char* name) const { return ParseInt(Text(name), name); }
    float Float(const char* name, float fallback) const
    {
        if (!Has(name))
            return fallback;
        try
        {
            return std::stof(Text(name));
        }
        catch (const std::exception&)
        {
            // Both exceptions of stof, for text that is no number and for one out of range, become
            // the one error type the caller catches.
            throw SBuildError(std::string("field ") + name + " is not a number");
        }
    }
    uint64_t Id(const char* name) const { return ParseId(Text(name), name); }
    uint64_t Id(const char* name, uint64_t fallback) const { return Has(name) ? Id(name) : fallback; }
    // Used for whole fields and for the parts of list entries alike, so "player" works in both, as
    // in members="1:Hero:player". The name only serves the error text. A negative number wraps: -1
    // becomes an id with all 64 bits set, and casting it back to a signed type restores it.
    uint64_t ParseId(const std::string& text, const char* name) const
    {
        if (text == "player")
            return m_context.playerId;
        return static_cast<uint64_t>(ParseInt(text, name));
    }
    const SScenarioContext& Context() const { return m_context; }

private:
    static int64_t ParseInt(const std::string& text, const char* name)
    {
        try
        {
            size_t used = 0;
            // Base 0 lets the prefix choose: "16" is 16, "0x10" is 16 and "010" is octal, 8. Ids
            // above the signed 64-bit maximum are out of range and refused.
            const long long value = std::stoll(text, &used, 0);
            // stoll stops at the first character it cannot use, so "12abc" would pass as 12
            // without this check. The error thrown here is a runtime_error and so passes the
            // logic_error handler below, which is there for the exceptions of stoll itself.
            if (used != text.size())
                throw SBuildError(std::string("field ") + name + " is not a whole number");
            return value;
        }
        catch (const std::logic_error&)
        {
            throw SBuildError(std::string("field ") + name + " is not a whole number");
        }
    }

    // References, not copies: the object must not outlive the step and context it was made from.
    // BuildScenarioPacket keeps to this by making it for a single builder call.
    const SScenarioStep& m_step;
    const SScenarioContext& m_context;
};

// A server packet of a fixed size or with a variable tail: fields at their offsets, the whole
// length at offset 2 of a variable packet when it is finished.
class CServerPacket
{
public:
    // All bytes start at zero, so an offset no builder writes goes out as zero. The size must be
    // at least 2 for the id, and 4 for a variable packet. The builders also use this class with id
    // 0 for the records inside a packet; there the two id bytes are simply the first bytes of the
    // record, and a field at offset 0 overwrites them.
    CServerPacket(uint16_t id, uint32_t size, bool variable = false) : m_bytes(size, 0), m_variable(variable)
    {
        WriteLE16(&m_bytes[0], id);
    }
    CServerPacket& U8(uint32_t at, uint32_t v)
    {
        // Keeps the low eight bits, so a step's -1 is sent as 0xFF and 256 as 0.
        return Put(at, 1, [&](uint8_t* p) { *p = static_cast<uint8_t>(v); });
    }
    CServerPacket& U16(uint32_t at, uint32_t v)
    {
        return Put(at, 2, [&](uint8_t* p) { WriteLE16(p, v); });
    }
    // Takes 64 bits so that callers can pass an id or a parsed number directly; the low 32 bits
    // are written.
    CServerPacket& U32(uint32_t at, uint64_t v)
    {
        return Put(at, 4, [&](uint8_t* p) { WriteLE32(p, static_cast<uint32_t>(v)); });
    }
    CServerPacket& F32(uint32_t at, float v)
    {
        return Put(at, 4, [&](uint8_t* p) { WriteLEF32(p, v); });
    }
    // The low half goes first: 0x700000003 puts 3 at the offset and 7 four bytes later.
    CServerPacket& Id(uint32_t at, uint64_t id) { return U32(at, id).U32(at + 4, id >> 32); }
    CServerPacket& Vec(uint32_t at, float x, float y, float z) { return F32(at, x).F32(at + 4, y).F32(at + 8, z); }
    // A text in a field of n bytes, always ending in a zero within it.
    CServerPacket& Text(uint32_t at, const std::string& text, uint32_t field)
    {
        // One byte of the field is kept back for the ending zero, so a field of 26 holds 25 bytes
        // of text and a longer text is cut. Only the text is copied; the zeros after it are those
        // the packet was filled with, so a text field should be written once.
        const uint32_t n = static_cast<uint32_t>(std::min<size_t>(text.size(), field - 1));
        return Put(at, field, [&](uint8_t* p) { memcpy(p, text.data(), n); });
    }
    // The tail: bytes appended after what is there.
    CServerPacket& Append(const std::vector<uint8_t>& bytes)
    {
        // Goes to the current end of the packet, so the size given to the constructor decides
        // where the tail begins.
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    CServerPacket& AppendText(const std::string& text, bool terminate = true)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        if (terminate)
            m_bytes.push_back(0);
        return *this;
    }
    uint32_t Size() const { return static_cast<uint32_t>(m_bytes.size()); }
    // The length is written last because only now is the tail complete. It counts the whole
    // packet, id and length included. A packet that is not variable has no length, which is why
    // its fields start at offset 2 and those of a variable one at 4.
    std::vector<uint8_t> Finish()
    {
        if (m_variable)
            WriteLE16(&m_bytes[2], static_cast<uint32_t>(m_bytes.size()));
        return m_bytes;
    }

private:
    CServerPacket& Put(uint32_t at, uint32_t n, const std::function<void(uint8_t*)>& write)
    {
        // A field past the end makes the packet longer, with zeros in the gap. The growth comes
        // before the address is taken, as resizing can move the bytes.
        if (at + n > m_bytes.size())
            m_bytes.resize(at + n, 0);
        write(&m_bytes[at]);
        return *this;
    }

    std::vector<uint8_t> m_bytes;
    bool m_variable;
};

// An empty text gives no parts, so an empty list adds no records. Otherwise there is one part more
// than separators: "a,,b" gives "a", "" and "b", and "a," gives "a" and "". There is no quoting
// within a list, so an entry's own text cannot hold the separator.
std::vector<std::string> SplitList(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size() && !text.empty())
    {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return parts;
}

// ---- sight

// The sight-extend tail: "moving", "combat", "lootable", "mount:N", "buff:TYPE:INSTANCE",
// "target:ID", "expression:N", separated by commas.
std::vector<uint8_t> SightTail(const CBuilderFields& f)
{
    // The records follow one another without a count or padding. Each begins with a byte for its
    // kind, which fixes how many bytes follow, so the sizes here must match what the reader
    // expects or all later records shift.
    std::vector<uint8_t> tail;
    // Writes the low byte first whatever the machine's own order: 0x01020304 becomes 04 03 02 01.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            tail.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto f32 = [&](float v) {
        // Copies the bits of the float so that it goes out as its 32-bit pattern, not rounded to a
        // whole number.
        uint32_t bits;
        memcpy(&bits, &v, sizeof(bits));
        u32(bits);
    };
    for (const std::string& record : SplitList(f.Text("tails", ""), ','))
    {
        const std::vector<std::string> parts = SplitList(record, ':');
        const std::string& kind = parts[0];
        if (kind == "moving")
        {
            // 22 bytes: the kind, the time of the context, four floats and a last byte. The step
            // can choose none of these values.
            tail.push_back(1);
            u32(f.Context().serverTime);
            f32(3.0f); // velocity
            f32(0.0f);
            f32(1.0f); // speed value
            f32(0.0f);
            tail.push_back(0);
        }
        else if (kind == "combat")
            tail.push_back(6);
        else if (kind == "lootable")
            tail.push_back(4);
        else if (kind == "mount" && parts.size() == 2)
        {
            // Five bytes: the kind and a 32-bit number.
            tail.push_back(3);
            u32(static_cast<uint32_t>(f.ParseId(parts[1], "mount")));
        }
        else if (kind == "expression" && parts.size() == 2)
        {
            // Two bytes: the kind and the low eight bits of the number.
            tail.push_back(5);
            tail.push_back(static_cast<uint8_t>(f.ParseId(parts[1], "expression")));
        }
        else if (kind == "buff" && parts.size() == 3)
        {
            // The step names the type first, but the instance is written first: buff:12:3 sends 7,
            // then 3, then 12. The record is 17 bytes long.
            tail.push_back(7);
            u32(static_cast<uint32_t>(f.ParseId(parts[2], "buff instance")));
            u32(static_cast<uint32_t>(f.ParseId(parts[1], "buff type")));
            // These four bytes together are the 32-bit number 60, low byte first.
            tail.push_back(60); // remaining time
            tail.push_back(0);
            tail.push_back(0);
            tail.push_back(0);
            u32(0);
        }
        else if (kind == "target" && parts.size() == 2)
        {
            tail.push_back(14);
            // The only record with a full 64-bit id, sent as two halves, the low one first.
            // "player" is allowed here too.
            const uint64_t id = f.ParseId(parts[1], "target");
            u32(static_cast<uint32_t>(id));
            u32(static_cast<uint32_t>(id >> 32));
        }
        else
            throw SBuildError("unknown sight tail record " + record);
    }
    return tail;
}

// The look record's fields a step may give (record offsets, the record at 40): tribe, gender and
// the item ids worn; a field not given stays 0.
constexpr struct
{
    // The field's name in the step, which is also the name an error gives.
    const char* name;
    // Counted from the start of the look record, so the packet offset is 40 more: the tribe is at
    // 68 and the weapon at 88.
    uint32_t at;
    // True for a value one byte wide. Four bytes written for the gender would also cover the three
    // bytes after it.
    bool byte;
} PC_LOOK_FIELDS[] = {{"tribe", 28, false}, {"gender", 34, true},  {"weapon", 48, false}, {"upper", 88, false},
                      {"hand", 92, false},  {"under", 100, false}, {"foot", 104, false}};

// Brings a player character into sight. The fixed part ends with the guild text, 197 + 51 = 248,
// so the sight tail starts at 248. Only id and name are required; without more the character
// stands at 100, 205, 10, the same place Move and Stop default to.
std::vector<uint8_t> EnterSightPc(const CBuilderFields& f)
{
    CServerPacket p(251, 248, true);
    for (const auto& look : PC_LOOK_FIELDS)
    {
        // An absent look field has to be skipped, because Int without a fallback would throw for
        // it.
        if (!f.Has(look.name))
            continue;
        const int64_t value = f.Int(look.name);
        if (look.byte)
            p.U8(40 + look.at, static_cast<uint32_t>(value));
        else
            p.U32(40 + look.at, static_cast<uint64_t>(value));
    }
    p.Id(4, f.Id("id"))
        .Vec(12, f.Float("x", 100), f.Float("y", 205), f.Float("z", 10))
        .Vec(24, f.Float("dx", 0), f.Float("dy", 1), 0)
        .Text(40, f.Text("name"), 28)
        .F32(176, f.Float("scale", 1))
        .F32(180, f.Float("transparency", 1))
        .U32(192, static_cast<uint32_t>(f.Int("value", 0)))
        .U8(196, static_cast<uint32_t>(f.Int("state", 0)))
        .Text(197, f.Text("guild", ""), 51);
    return p.Append(SightTail(f)).Finish();
}

// A kind of object that is not a player character: the word a step uses, the id of its enter
// packet and the size of that packet before the sight tail.
struct SNpcKind
{
    const char* name;
    uint16_t enter;
    uint32_t head;
};

// LeaveSight takes the id after the enter id as the leave packet, so monster enters with 253 and
// leaves with 254. A new row must keep that pairing, and its head must be the exact offset where
// the tail begins.
constexpr SNpcKind NPC_KINDS[] = {{"monster", 253, 105},
                                  {"villager", 255, 105},
                                  {"questboard", 257, 97},
                                  {"collect", 259, 101},
                                  {"merchant", 261, 101}};

// Without a kind the step means a villager. The reference points into the constant table and so
// stays valid.
const SNpcKind& NpcKind(const CBuilderFields& f)
{
    const std::string kind = f.Text("kind", "villager");
    for (const SNpcKind& k : NPC_KINDS)
        if (kind == k.name)
            return k;
    throw SBuildError("unknown NPC kind " + kind);
}

// One layout serves all the kinds up to offset 88; the kinds differ in packet id and in how many
// bytes stand before the tail. Id and name are required.
std::vector<uint8_t> EnterSightNpc(const CBuilderFields& f)
{
    const SNpcKind& kind = NpcKind(f);
    CServerPacket p(kind.enter, kind.head, true);
    // For a quest board the action is fixed at 0xFFFFFFFF and an action in the step is not read.
    // The other kinds default to -1, which gives the same 32 bits.
    const bool boardLike = kind.enter == 257;
    p.Id(4, f.Id("id"))
        .Vec(12, f.Float("x", 104), f.Float("y", 200), f.Float("z", 10))
        .Vec(24, f.Float("dx", 0), f.Float("dy", -1), 0)
        .Text(36, f.Text("name"), 32)
        .U32(68, boardLike ? 0xFFFFFFFFu : static_cast<uint32_t>(f.Int("action", -1)))
        .F32(76, 1)
        .F32(80, 1)
        .U32(84, static_cast<uint32_t>(f.Int("model", 1)));
    // A gatherable: its prop's type id in the prop table and its state.
    if (kind.enter == 259)
        p.U32(96, static_cast<uint32_t>(f.Int("prop"))).U8(100, static_cast<uint32_t>(f.Int("state", 0)));
    return p.Append(SightTail(f)).Finish();
}

// The default kind is "pc", not the villager of NpcKind, and it must be tested first because
// NpcKind does not know "pc" and would throw.
std::vector<uint8_t> LeaveSight(const CBuilderFields& f)
{
    const std::string kind = f.Text("kind", "pc");
    uint16_t id = 252;
    if (kind != "pc")
        id = static_cast<uint16_t>(NpcKind(f).enter + 1);
    return CServerPacket(id, 10).Id(2, f.Id("id")).Finish();
}

// ---- movement and chat

std::vector<uint8_t> Move(const CBuilderFields& f)
{
    // The time comes from the context, not from the step. Offsets 34 to 37 and 46 to 53 stay zero.
    // A step with just an id moves the object from the default place of EnterSightPc along the x
    // axis.
    return CServerPacket(166, 59)
        .Id(2, f.Id("id"))
        .Vec(10, f.Float("x", 100), f.Float("y", 205), f.Float("z", 10))
        .Vec(22, f.Float("dx", 1), f.Float("dy", 0), f.Float("dz", 0))
        .U32(38, f.Context().serverTime)
        .F32(42, f.Float("velocity", 3))
        .F32(54, f.Float("speed", 1))
        .U8(58, static_cast<uint32_t>(f.Int("type", 0)))
        .Finish();
}

// Place and direction lie as in Move and have the same defaults, but the time follows the
// direction at once, at 34 rather than 38.
std::vector<uint8_t> Stop(const CBuilderFields& f)
{
    return CServerPacket(169, 39)
        .Id(2, f.Id("id"))
        .Vec(10, f.Float("x", 100), f.Float("y", 205), f.Float("z", 10))
        .Vec(22, f.Float("dx", 1), f.Float("dy", 0), f.Float("dz", 0))
        .U32(34, f.Context().serverTime)
        .Finish();
}

std::vector<uint8_t> Say(const CBuilderFields& f)
{
    // The text starts at 20 and ends with a zero, so "hi" makes a packet of 23 bytes.
    CServerPacket p(171, 20, true);
    p.Id(4, f.Id("id"))
        .U32(12, static_cast<uint32_t>(f.Int("balloon", 2400)))
        .U32(16, static_cast<uint32_t>(f.Int("kind", 0)));
    return p.AppendText(f.Text("text")).Finish();
}

std::vector<uint8_t> Whisper(const CBuilderFields& f)
{
    CServerPacket p(176, 30, true);
    // The sender's name takes 25 bytes at most, and the message follows the field at 30 however
    // short the name is.
    p.Text(4, f.Text("from"), 26);
    return p.AppendText(f.Text("text")).Finish();
}

std::vector<uint8_t> Shout(const CBuilderFields& f)
{
    CServerPacket p(177, 38, true);
    // Both the speaker's id and name are sent, so a step must give the two of them; the text
    // begins at 38.
    p.Id(4, f.Id("id")).Text(12, f.Text("name"), 26);
    return p.AppendText(f.Text("text")).Finish();
}

std::vector<uint8_t> Notice(const CBuilderFields& f)
{
    // Offsets 4 to 29 stay zero and the text starts at 30. As a tail it may be of any length,
    // unlike the one in GuildNotice.
    return CServerPacket(10, 30, true).AppendText(f.Text("text")).Finish();
}

// ---- party

// "INDEX:NAME:ID" for one member record of 96 bytes.
std::vector<uint8_t> PartyMember(const CBuilderFields& f, const std::string& member)
{
    const std::vector<std::string> parts = SplitList(member, ':');
    if (parts.size() != 3)
        throw SBuildError("a party member is INDEX:NAME:ID, not " + member);
    // The values at 30, 40 to 42, 44 and 48 are the same for every member; a step chooses only the
    // index, the name and the id. Index and id may both be written as "player" or in hexadecimal.
    CServerPacket record(0, 96);
    record.U32(0, static_cast<uint32_t>(f.ParseId(parts[0], "member index")))
        .Text(4, parts[1], 26)
        .U8(30, 1)
        .Id(32, f.ParseId(parts[2], "member id"))
        .U8(40, 1)
        .U8(41, 1)
        .U8(42, 1)
        .U32(44, 10)
        .U32(48, 5);
    return record.Finish();
}

std::vector<uint8_t> PartyJoined(const CBuilderFields& f)
{
    // Each member adds 96 bytes to the head of 54, so two members make 246. The members field must
    // be there, but members="" is accepted and adds no record.
    CServerPacket p(906, 54, true);
    p.Text(4, f.Text("party"), 41)
        .U32(45, static_cast<uint32_t>(f.Int("local")))
        .U32(49, static_cast<uint32_t>(f.Int("leader")))
        .U8(53, static_cast<uint32_t>(f.Int("option", 0)));
    for (const std::string& member : SplitList(f.Text("members"), ','))
        p.Append(PartyMember(f, member));
    return p.Finish();
}

std::vector<uint8_t> PartyMemberAdded(const CBuilderFields& f)
{
    // The packet is made of its id alone, so the member record begins at offset 2. The packet is
    // not variable and carries no length; it is 2 + 96 = 98 bytes long.
    return CServerPacket(907, 2).Append(PartyMember(f, f.Text("member"))).Finish();
}

std::vector<uint8_t> PartyInvited(const CBuilderFields& f)
{
    // The two text fields fill the packet exactly: 2 + 26 = 28 and 28 + 41 = 69. An inviter of
    // more than 25 bytes or a party name of more than 40 is cut.
    return CServerPacket(911, 69).Text(2, f.Text("inviter"), 26).Text(28, f.Text("party"), 41).Finish();
}

std::vector<uint8_t> PartyMemberHp(const CBuilderFields& f)
{
    // All three values are required, so a step always states the maximum along with the current
    // points.
    return CServerPacket(927, 14)
        .U32(2, static_cast<uint32_t>(f.Int("index")))
        .U32(6, static_cast<uint32_t>(f.Int("hp")))
        .U32(10, static_cast<uint32_t>(f.Int("max")))
        .Finish();
}

std::vector<uint8_t> PartyMemberPositions(const CBuilderFields& f)
{
    // Carries the position of one member; for several members a scenario needs several steps.
    // Coordinates not given are 0, unlike the defaults of Move.
    return CServerPacket(930, 22)
        .U32(2, static_cast<uint32_t>(f.Int("index")))
        .U32(6, static_cast<uint32_t>(f.Int("value", 0)))
        .Vec(10, f.Float("x", 0), f.Float("y", 0), f.Float("z", 0))
        .Finish();
}

std::vector<uint8_t> PartySeceded(const CBuilderFields& f)
{
    // Names the member by the 32-bit index, not by the 64-bit id.
    return CServerPacket(909, 6).U32(2, static_cast<uint32_t>(f.Int("index"))).Finish();
}

// ---- trade and merchant

std::vector<uint8_t> Bare(uint16_t id)
{
    // The id is the whole packet. The table entries that use this do not read the step, so any
    // fields given there are ignored.
    return CServerPacket(id, 2).Finish();
}

std::vector<uint8_t> TradeStarted(const CBuilderFields& f)
{
    // The partner is an id, so "player" is accepted; without the field the step is not sent.
    return CServerPacket(807, 10).Id(2, f.Id("partner")).Finish();
}

std::vector<uint8_t> TradeItemAdded(const CBuilderFields& f)
{
    // Type and serial are required and the count is 1 by default. The last four bytes, 14 to 17,
    // stay zero.
    return CServerPacket(809, 18)
        .U32(2, static_cast<uint32_t>(f.Int("type")))
        .U32(6, static_cast<uint32_t>(f.Int("serial")))
        .U32(10, static_cast<uint32_t>(f.Int("count", 1)))
        .Finish();
}

std::vector<uint8_t> TradePartnerItemAdded(const CBuilderFields& f)
{
    // The first three values lie as in TradeItemAdded, but a long item description follows. Of
    // that only the durability and its maximum are filled, both 100 by default; the rest up to 330
    // stays zero.
    return CServerPacket(810, 330)
        .U32(2, static_cast<uint32_t>(f.Int("type")))
        .U32(6, static_cast<uint32_t>(f.Int("serial")))
        .U32(10, static_cast<uint32_t>(f.Int("count", 1)))
        .U32(18, static_cast<uint32_t>(f.Int("durability", 100)))
        .U32(22, static_cast<uint32_t>(f.Int("max", 100)))
        .Finish();
}

std::vector<uint8_t> MerchantItems(const CBuilderFields& f)
{
    CServerPacket p(853, 21, true);
    // Offsets 12 to 20 stay zero. Each item adds 324 bytes, so two of them make 21 + 648 = 669.
    p.Id(4, f.Id("merchant"));
    for (const std::string& item : SplitList(f.Text("items"), ','))
    {
        const std::vector<std::string> parts = SplitList(item, ':');
        if (parts.size() != 2)
            throw SBuildError("a merchant item is TYPE:PRICE, not " + item);
        CServerPacket record(0, 324);
        // Only type and price come from the step; the 1 at offset 4 and the two 100s are the same
        // for every item.
        record.U32(0, static_cast<uint32_t>(f.ParseId(parts[0], "item type")))
            .U32(4, 1)
            .U32(8, static_cast<uint32_t>(f.ParseId(parts[1], "price")))
            .U32(12, 100)
            .U32(16, 100);
        p.Append(record.Finish());
    }
    return p.Finish();
}

// ---- skills

std::vector<uint8_t> SkillCasting(const CBuilderFields& f)
{
    // Caster and target are both required; for a skill cast on oneself a step gives the same id
    // twice.
    return CServerPacket(759, 26)
        .Id(2, f.Id("caster"))
        .Id(10, f.Id("target"))
        .U32(18, static_cast<uint32_t>(f.Int("skill")))
        .U32(22, static_cast<uint32_t>(f.Int("time", 1000)))
        .Finish();
}

// The trainer's offer (772): kind 1 for the combat window, any other the life one; each entry
// SKILL:LEVEL:PRICE:LEARNABLE (the level is also the value shown in the row).
std::vector<uint8_t> LearnableSkills(const CBuilderFields& f)
{
    CServerPacket p(772, 5, true);
    p.U8(4, static_cast<uint32_t>(f.Int("kind", 1)));
    for (const std::string& entry : SplitList(f.Text("skills"), ','))
    {
        const std::vector<std::string> parts = SplitList(entry, ':');
        if (parts.size() != 4)
            throw SBuildError("a learnable skill is SKILL:LEVEL:PRICE:LEARNABLE, not " + entry);
        // Read once and written at both 4 and 8, so the two values of a row cannot differ.
        const uint64_t level = f.ParseId(parts[1], "level");
        // Each entry takes 20 bytes after the head of 5; the bytes after the learnable flag stay
        // zero.
        CServerPacket record(0, 20);
        record.U32(0, f.ParseId(parts[0], "skill"))
            .U32(4, level)
            .U32(8, level)
            .U32(12, f.ParseId(parts[2], "price"))
            .U8(16, static_cast<uint32_t>(f.ParseId(parts[3], "learnable")));
        p.Append(record.Finish());
    }
    return p.Finish();
}

std::vector<uint8_t> SkillResults(const CBuilderFields& f)
{
    // The fixed part is what the user pays and waits: the costs are 16 bits wide and default to 0.
    // Offsets 28 and 29 stay zero, and the results begin at 36. Without results the packet is just
    // this head.
    CServerPacket p(766, 36, true);
    p.Id(4, f.Id("user"))
        .Id(12, f.Id("target"))
        .U32(20, static_cast<uint32_t>(f.Int("skill")))
        .U16(24, static_cast<uint32_t>(f.Int("hpcost", 0)))
        .U16(26, static_cast<uint32_t>(f.Int("mpcost", 0)))
        .U16(30, static_cast<uint32_t>(f.Int("lpcost", 0)))
        .U32(32, static_cast<uint32_t>(f.Int("cooltime", 0)));
    // Each result: the target and the damage done, a hit point update of 24 bytes (kind 0 at 0, the
    // target at 8, the value at 16, which a hit gives as the damage below zero, the critical flag at
    // 20).
    for (const std::string& result : SplitList(f.Text("results", ""), ','))
    {
        const std::vector<std::string> parts = SplitList(result, ':');
        if (parts.size() != 2)
            throw SBuildError("a skill result is TARGET:DAMAGE, not " + result);
        // The sign is turned here: a damage of 25 is sent as -25, which is 0xFFFFFFE7. A step may
        // write a damage of -10 to send +10, because ParseId passes negative numbers through and
        // this cast brings them back.
        const int64_t damage = static_cast<int64_t>(f.ParseId(parts[1], "damage"));
        p.Append(CServerPacket(0, 24)
                     .U8(0, 0)
                     .Id(8, f.ParseId(parts[0], "result target"))
                     .U32(16, static_cast<uint32_t>(static_cast<int32_t>(-damage)))
                     .U8(20, 0)
                     .Finish());
    }
    return p.Finish();
}

// The basic status of an object (451): its level, hit points and mana points with their maxima.
std::vector<uint8_t> BasicStatus(const CBuilderFields& f)
{
    // Hit points and their maximum are required, while an object without mana needs no mana
    // fields.
    return CServerPacket(451, 30)
        .Id(2, f.Id("id"))
        .U32(10, static_cast<uint32_t>(f.Int("level", 1)))
        .U32(14, static_cast<uint32_t>(f.Int("hp")))
        .U32(18, static_cast<uint32_t>(f.Int("maxhp")))
        .U32(22, static_cast<uint32_t>(f.Int("mp", 0)))
        .U32(26, static_cast<uint32_t>(f.Int("maxmp", 0)))
        .Finish();
}

// Experience gained on a line (462 combat, 459 life): the line's experience and the gain.
std::vector<uint8_t> JobExp(uint16_t id, const CBuilderFields& f)
{
    // One layout for both lines; the table passes the id that tells them apart. The step gives
    // both numbers, and the total is not worked out from the gain.
    return CServerPacket(id, 10)
        .U32(2, static_cast<uint32_t>(f.Int("exp")))
        .U32(6, static_cast<uint32_t>(f.Int("gained")))
        .Finish();
}

// A line's level reached (461 combat, 458 life): the object, the level, the experience left over,
// and the combat stats it brings or the life points to spend.
std::vector<uint8_t> CombatLevelUp(const CBuilderFields& f)
{
    CServerPacket p(461, 27);
    p.Id(2, f.Id("id")).U8(10, static_cast<uint32_t>(f.Int("level"))).U32(11, static_cast<uint32_t>(f.Int("exp")));
    // The order of these names is the order in the packet: str at 15, agi at 17, up to spi at 25,
    // which ends the packet at 27. All six are required, and each error names the one that is
    // missing.
    const char* stats[] = {"str", "agi", "vit", "int", "dex", "spi"};
    for (size_t i = 0; i < std::size(stats); ++i)
        p.U16(static_cast<uint32_t>(15 + 2 * i), static_cast<uint32_t>(f.Int(stats[i])));
    return p.Finish();
}

std::vector<uint8_t> LifeLevelUp(const CBuilderFields& f)
{
    // The first 15 bytes are laid out as in CombatLevelUp; a single 16-bit number of points takes
    // the place of the six stats.
    return CServerPacket(458, 17)
        .Id(2, f.Id("id"))
        .U8(10, static_cast<uint32_t>(f.Int("level")))
        .U32(11, static_cast<uint32_t>(f.Int("exp")))
        .U16(15, static_cast<uint32_t>(f.Int("points")))
        .Finish();
}

// One blow of a weapon (306): the attacker, the target, the attack speed, and the first hand's
// hit: its kind (1 a plain blow, 2 a critical one) and damage; no second hand, no delay.
std::vector<uint8_t> WeaponHit(const CBuilderFields& f)
{
    // The speed is given in hundredths, as a whole number: speed=150 is sent as 1.5. The float
    // sits at the odd offset 19, directly after the one-byte detail. Offsets 27 to 30 and all from
    // 35 on stay zero.
    return CServerPacket(306, 64)
        .Id(2, f.Id("attacker"))
        .Id(10, f.Id("target"))
        .U8(18, static_cast<uint32_t>(f.Int("detail", 0)))
        .F32(19, static_cast<float>(f.Int("speed", 100)) / 100.0f)
        .U32(23, static_cast<uint32_t>(f.Int("kind", 1)))
        .U32(31, static_cast<uint32_t>(f.Int("damage")))
        .Finish();
}

// ---- dialogue, quests and mail

std::vector<uint8_t> Talk(const CBuilderFields& f)
{
    // The text is required and follows the speaker's id at 12, ended by a zero.
    CServerPacket p(353, 12, true);
    p.Id(4, f.Id("npc"));
    return p.AppendText(f.Text("text")).Finish();
}

std::vector<uint8_t> QuestAcquired(const CBuilderFields& f)
{
    // Without a text the ending zero is still sent, so the shortest packet is 9 bytes.
    CServerPacket p(408, 8, true);
    p.U32(4, static_cast<uint32_t>(f.Int("quest")));
    return p.AppendText(f.Text("text", "")).Finish();
}

// A quest's progress (411): its id, its state (1: done, to be reported; 2: under way) and its
// process text of target names and their progress.
std::vector<uint8_t> UpdateQuestState(const CBuilderFields& f)
{
    // The state is a single byte, so the text begins at the odd offset 9. A step without a state
    // means under way.
    CServerPacket p(411, 9, true);
    p.U32(4, static_cast<uint32_t>(f.Int("quest"))).U8(8, static_cast<uint32_t>(f.Int("state", 2)));
    return p.AppendText(f.Text("text", "")).Finish();
}

// The report dialogue of a quest (414): the quest, the villager reported to and the dialogue,
// which runs to the end of the packet without a terminating zero.
std::vector<uint8_t> QuestReportTalk(const CBuilderFields& f)
{
    // With no ending zero, the packet's length is the only thing that tells where the dialogue
    // stops: "Done" gives 16 + 4 = 20 bytes.
    CServerPacket p(414, 16, true);
    p.U32(4, static_cast<uint32_t>(f.Int("quest"))).Id(8, f.Id("npc"));
    return p.AppendText(f.Text("text"), false).Finish();
}

std::vector<uint8_t> PostAlarm(const CBuilderFields& f)
{
    // A step without fields announces one mail.
    return CServerPacket(113, 6).U32(2, static_cast<uint32_t>(f.Int("count", 1))).Finish();
}

// "SENDER:TITLE:NUMBER:STATE" for each mail header.
std::vector<uint8_t> PostList(const CBuilderFields& f)
{
    // Without posts only the five-byte head is sent, its last byte zero. Each header adds 88
    // bytes. As commas and colons separate the entries and their parts, a title cannot contain
    // either.
    CServerPacket p(114, 5, true);
    for (const std::string& post : SplitList(f.Text("posts", ""), ','))
    {
        const std::vector<std::string> parts = SplitList(post, ':');
        if (parts.size() != 4)
            throw SBuildError("a mail header is SENDER:TITLE:NUMBER:STATE, not " + post);
        p.Append(CServerPacket(0, 88)
                     .Text(0, parts[0], 26)
                     .Text(26, parts[1], 54)
                     .U32(80, static_cast<uint32_t>(f.ParseId(parts[2], "mail number")))
                     .U8(84, static_cast<uint32_t>(f.ParseId(parts[3], "mail state")))
                     .Finish());
    }
    return p.Finish();
}

// A whole mail (116): its number, sender, subject, "SLOT:TYPE:COUNT" attachments (slot 10 is
// the money, TYPE 0) and the body after the eleven attachment records.
std::vector<uint8_t> Post(const CBuilderFields& f)
{
    // All eleven attachment records are present even when unused, so the body starts at 85 + 11 *
    // 324 = 3649. An unused slot is left as zeros.
    CServerPacket p(116, 85 + 11 * 324, true);
    p.U32(4, static_cast<uint32_t>(f.Int("number")))
        .Text(8, f.Text("sender", ""), 26)
        .Text(34, f.Text("title", ""), 51);
    for (const std::string& attachment : SplitList(f.Text("attachments", ""), ','))
    {
        const std::vector<std::string> parts = SplitList(attachment, ':');
        if (parts.size() != 3)
            throw SBuildError("an attachment is SLOT:TYPE:COUNT, not " + attachment);
        const uint64_t slot = f.ParseId(parts[0], "attachment slot");
        // A slot of 11 would land on the start of the body. Negative numbers are caught as well,
        // since they become huge when unsigned.
        if (slot > 10)
            throw SBuildError("an attachment slot is 0 to 10, not " + parts[0]);
        // Slot 0 is at 85, slot 2 at 733 and the money, slot 10, at 3325. The order of the list
        // does not matter, and a slot named twice keeps the later entry.
        const uint32_t at = 85 + static_cast<uint32_t>(slot) * 324;
        p.U32(at, f.ParseId(parts[1], "attachment type")).U32(at + 4, f.ParseId(parts[2], "attachment count"));
    }
    return p.AppendText(f.Text("body", "")).Finish();
}

std::vector<uint8_t> PostItemTaken(const CBuilderFields& f)
{
    // The slot here is sent as 32 bits and is required, so slot 0 has to be written out too.
    return CServerPacket(118, 6).U32(2, static_cast<uint32_t>(f.Int("slot"))).Finish();
}

std::vector<uint8_t> PostDeleted(const CBuilderFields& f)
{
    // Names the mail by its number, the value that PostList and Post also take from the step.
    return CServerPacket(120, 6).U32(2, static_cast<uint32_t>(f.Int("number"))).Finish();
}

std::vector<uint8_t> PostSent(const CBuilderFields& f)
{
    // The result is one byte and is 1 when the step does not give it.
    return CServerPacket(122, 3).U8(2, static_cast<uint32_t>(f.Int("result", 1))).Finish();
}

// ---- the other families, one packet each

std::vector<uint8_t> NaturalRecoveryHp(const CBuilderFields& f)
{
    // The three recovery packets share one layout: the object, then two 16-bit numbers that
    // default to 0. They differ in packet id and in the name of the first field.
    return CServerPacket(455, 14)
        .Id(2, f.Id("id"))
        .U16(10, static_cast<uint32_t>(f.Int("hp", 0)))
        .U16(12, static_cast<uint32_t>(f.Int("amount", 0)))
        .Finish();
}

std::vector<uint8_t> NaturalRecoveryMp(const CBuilderFields& f)
{
    // Same layout as for hit points, with the first number read from "mp".
    return CServerPacket(456, 14)
        .Id(2, f.Id("id"))
        .U16(10, static_cast<uint32_t>(f.Int("mp", 0)))
        .U16(12, static_cast<uint32_t>(f.Int("amount", 0)))
        .Finish();
}

std::vector<uint8_t> NaturalRecoveryLp(const CBuilderFields& f)
{
    // Same layout again, with the first number read from "lp".
    return CServerPacket(457, 14)
        .Id(2, f.Id("id"))
        .U16(10, static_cast<uint32_t>(f.Int("lp", 0)))
        .U16(12, static_cast<uint32_t>(f.Int("amount", 0)))
        .Finish();
}

std::vector<uint8_t> ChangedHp(const CBuilderFields& f)
{
    // Here the points are 32 bits wide, unlike in the recovery packets. The change may be
    // negative, so change=-25 goes out as 0xFFFFFFE7; it is not checked against hp. Without "by"
    // the causing object is id 0.
    return CServerPacket(464, 26)
        .Id(2, f.Id("id"))
        .U32(10, static_cast<uint32_t>(f.Int("hp")))
        .U32(14, static_cast<uint32_t>(f.Int("change", 0)))
        .Id(18, f.Id("by", 0))
        .Finish();
}

std::vector<uint8_t> Died(const CBuilderFields& f)
{
    // Carries just the id of the object. Hit points are not part of it, so a step that wants them
    // at zero needs a packet such as changed_hp as well.
    return CServerPacket(184, 10).Id(2, f.Id("id")).Finish();
}

// The learned skills (751), each SKILL:LEVEL.
std::vector<uint8_t> SkillList(const CBuilderFields& f)
{
    // Each skill takes 12 bytes, of which the last six stay zero; three skills make 4 + 36 = 40
    // bytes. An empty list sends the head alone.
    CServerPacket p(751, 4, true);
    for (const std::string& entry : SplitList(f.Text("skills", ""), ','))
    {
        const std::vector<std::string> parts = SplitList(entry, ':');
        if (parts.size() != 2)
            throw SBuildError("a learned skill is SKILL:LEVEL, not " + entry);
        p.Append(CServerPacket(0, 12)
                     .U32(0, f.ParseId(parts[0], "skill"))
                     .U16(4, static_cast<uint32_t>(f.ParseId(parts[1], "level")))
                     .Finish());
    }
    return p.Finish();
}

std::vector<uint8_t> UpdateSlotItem(const CBuilderFields& f)
{
    // The container is one byte, which puts the serial at the odd offset 3. The count is required
    // and sent as given; nothing here adds to or subtracts from an earlier one.
    return CServerPacket(605, 15)
        .U8(2, static_cast<uint32_t>(f.Int("container", 0)))
        .U32(3, static_cast<uint32_t>(f.Int("serial")))
        .U32(7, static_cast<uint32_t>(f.Int("count")))
        .Finish();
}

std::vector<uint8_t> DeleteSlotItem(const CBuilderFields& f)
{
    // Container and serial lie as in UpdateSlotItem, and the packet ends there.
    return CServerPacket(606, 7)
        .U8(2, static_cast<uint32_t>(f.Int("container", 0)))
        .U32(3, static_cast<uint32_t>(f.Int("serial")))
        .Finish();
}

// An item used on an object and its results at once (625); results as for skill_results.
std::vector<uint8_t> UseItemResult(const CBuilderFields& f)
{
    // The costs are not where SkillResults has them: hit points and mana are at 26 and 28 here, at
    // 24 and 26 there. The offsets cannot be copied from one to the other.
    CServerPacket p(625, 36, true);
    p.Id(4, f.Id("user"))
        .Id(12, f.Id("target"))
        .U32(20, static_cast<uint32_t>(f.Int("item")))
        .U16(26, static_cast<uint32_t>(f.Int("hpcost", 0)))
        .U16(28, static_cast<uint32_t>(f.Int("mpcost", 0)))
        .U16(30, static_cast<uint32_t>(f.Int("lpcost", 0)))
        .U32(32, static_cast<uint32_t>(f.Int("cooltime", 0)));
    for (const std::string& result : SplitList(f.Text("results", ""), ','))
    {
        const std::vector<std::string> parts = SplitList(result, ':');
        if (parts.size() != 2)
            throw SBuildError("an item result is TARGET:VALUE, not " + result);
        // A result is 16 bytes with the target at its start, not the 24-byte record of a skill.
        // The value keeps the sign the step gives it: 50 is sent as 50, and a loss has to be
        // written as a negative number.
        p.Append(CServerPacket(0, 16)
                     .Id(0, f.ParseId(parts[0], "result target"))
                     .U32(8, static_cast<uint32_t>(f.ParseId(parts[1], "value")))
                     .Finish());
    }
    return p.Finish();
}

std::vector<uint8_t> InsertSlotItem(const CBuilderFields& f)
{
    // The item's description starts with its type at 7 and is mostly zeros; type and serial are
    // required, the rest has defaults. Offsets 15 to 18 stay zero.
    return CServerPacket(604, 335)
        .U8(2, static_cast<uint32_t>(f.Int("container", 0)))
        .U32(3, static_cast<uint32_t>(f.Int("serial")))
        .U32(7, static_cast<uint32_t>(f.Int("type")))
        .U32(11, static_cast<uint32_t>(f.Int("count", 1)))
        .U32(19, static_cast<uint32_t>(f.Int("durability", 100)))
        .U32(23, static_cast<uint32_t>(f.Int("max", 100)))
        .Finish();
}

// An equipment list (651 the combat job's, 658 the life job's): "items" a list of
// SLOT:TYPE:DURABILITY, each a record of 320 bytes (the type, the slot, wired tag 0, the
// durability and its maximum).
std::vector<uint8_t> EquipList(uint16_t id, const CBuilderFields& f)
{
    CServerPacket p(id, 4, true);
    for (const std::string& entry : SplitList(f.Text("items", ""), ','))
    {
        const std::vector<std::string> parts = SplitList(entry, ':');
        if (parts.size() != 3)
            throw SBuildError("a worn item is SLOT:TYPE:DURABILITY, not " + entry);
        // One number from the step fills both the durability and its maximum, so a worn item in
        // this list is never shown as partly worn down.
        const uint64_t durability = f.ParseId(parts[2], "durability");
        // The step gives the slot first, but the record starts with the type. Each item takes 320
        // bytes.
        p.Append(CServerPacket(0, 320)
                     .U32(0, f.ParseId(parts[1], "type"))
                     .U8(4, static_cast<uint32_t>(f.ParseId(parts[0], "slot")))
                     .U32(8, durability)
                     .U32(12, durability)
                     .Finish());
    }
    return p.Finish();
}

// An equipment change (653 the combat job's, 660 the life job's): "changes" a list of
// equip:SERIAL:SLOT (the bag's item of the serial put on in the slot) and unequip:SERIAL:SLOT
// (the slot's item into the bag under the serial), each a record of 6 bytes, in order.
std::vector<uint8_t> EquipChanged(uint16_t id, const CBuilderFields& f)
{
    CServerPacket p(id, 4, true);
    for (const std::string& change : SplitList(f.Text("changes", ""), ','))
    {
        const std::vector<std::string> parts = SplitList(change, ':');
        // The first word is checked here because anything that is not "equip" would otherwise be
        // sent as an unequip.
        if (parts.size() != 3 || (parts[0] != "equip" && parts[0] != "unequip"))
            throw SBuildError("an equipment change is equip:SERIAL:SLOT or unequip:SERIAL:SLOT, not " + change);
        // The six bytes are packed tight: equip:7:3 becomes 0, then 7 as four bytes, then 3. An
        // exchange in one slot can be given as an unequip followed by an equip, as the order of
        // the list is kept.
        p.Append(CServerPacket(0, 6)
                     .U8(0, parts[0] == "equip" ? 0 : 1)
                     .U32(1, f.ParseId(parts[1], "serial"))
                     .U8(5, static_cast<uint32_t>(f.ParseId(parts[2], "slot")))
                     .Finish());
    }
    return p.Finish();
}

// An item taken off (655 the combat job's, 662 the life job's): the equipment slot and the bag's
// serial it goes to.
std::vector<uint8_t> Unequipped(uint16_t id, const CBuilderFields& f)
{
    // The slot is one byte and comes before the serial, the reverse of the records in
    // EquipChanged.
    return CServerPacket(id, 7)
        .U8(2, static_cast<uint32_t>(f.Int("slot")))
        .U32(3, static_cast<uint32_t>(f.Int("serial")))
        .Finish();
}

// What a corpse offers to loot (703): "items" a list of SERIAL:TYPE:COUNT, each a record of 336
// bytes.
std::vector<uint8_t> LootableItems(const CBuilderFields& f)
{
    CServerPacket p(703, 4, true);
    for (const std::string& entry : SplitList(f.Text("items", ""), ','))
    {
        const std::vector<std::string> parts = SplitList(entry, ':');
        if (parts.size() != 3)
            throw SBuildError("a lootable item is SERIAL:TYPE:COUNT, not " + entry);
        // Only the first 12 bytes of each record are filled; the item's further values stay zero.
        // Two items make 4 + 672 = 676 bytes.
        p.Append(CServerPacket(0, 336)
                     .U32(0, f.ParseId(parts[0], "serial"))
                     .U32(4, f.ParseId(parts[1], "type"))
                     .U32(8, f.ParseId(parts[2], "count"))
                     .Finish());
    }
    return p.Finish();
}

// One of the loot's items taken (712): its serial and how many.
std::vector<uint8_t> Looted(const CBuilderFields& f)
{
    // The last four bytes stay zero. Serial and count are both required, so a part of a stack can
    // be given.
    return CServerPacket(712, 14)
        .U32(2, static_cast<uint32_t>(f.Int("serial")))
        .U32(6, static_cast<uint32_t>(f.Int("count")))
        .Finish();
}

// How many slots a container has (635): 0 the inventory, 1 the bank.
std::vector<uint8_t> ItemSlotCount(const CBuilderFields& f)
{
    // Without a container the count is for the inventory. The count itself is required.
    return CServerPacket(635, 7)
        .U8(2, static_cast<uint32_t>(f.Int("container", 0)))
        .U32(3, static_cast<uint32_t>(f.Int("count")))
        .Finish();
}

std::vector<uint8_t> RepairAllCost(const CBuilderFields& f)
{
    // The cost is taken from the step as it is; it is not worked out from any item's durability.
    return CServerPacket(670, 6).U32(2, static_cast<uint32_t>(f.Int("cost"))).Finish();
}

std::vector<uint8_t> GuildNotice(const CBuilderFields& f)
{
    // The text sits in a fixed field, so it is cut after 100 bytes and the packet has the same
    // size for any text.
    return CServerPacket(969, 103).Text(2, f.Text("text"), 101).Finish();
}

std::vector<uint8_t> DoAction(const CBuilderFields& f)
{
    // The action is a whole number and the value a float, 0 by default.
    return CServerPacket(1051, 18)
        .Id(2, f.Id("id"))
        .U32(10, static_cast<uint32_t>(f.Int("action")))
        .F32(14, f.Float("value", 0))
        .Finish();
}

std::vector<uint8_t> Direction(const CBuilderFields& f)
{
    // Turns an object without moving it. The default direction, along y, is the one EnterSightPc
    // uses, while Move and Stop default to x.
    return CServerPacket(155, 26)
        .Id(2, f.Id("id"))
        .Vec(10, f.Float("dx", 0), f.Float("dy", 1), f.Float("dz", 0))
        .U32(22, static_cast<uint32_t>(f.Int("value", 0)))
        .Finish();
}

std::vector<uint8_t> InsertBuff(const CBuilderFields& f)
{
    // The object's id comes last, at 18, but is required like the instance and the type. Offsets
    // 12 and 13 stay zero, between the 16-bit value and the duration.
    return CServerPacket(192, 26)
        .U32(2, static_cast<uint32_t>(f.Int("instance")))
        .U32(6, static_cast<uint32_t>(f.Int("type")))
        .U16(10, static_cast<uint32_t>(f.Int("value", 0)))
        .U32(14, static_cast<uint32_t>(f.Int("duration", 60000)))
        .Id(18, f.Id("id"))
        .Finish();
}

// ---- item making

// A making's information (553): its success rate, its time, the life points one make takes and
// the item it makes, with the count one make gives and the item's durability.
std::vector<uint8_t> ItemMakeReport(const CBuilderFields& f)
{
    // The skill and the item made are required; the other numbers have defaults that make a
    // plausible report. Offsets 10 to 13 and all from 36 up to 652 stay zero.
    return CServerPacket(553, 652)
        .U32(2, static_cast<uint32_t>(f.Int("skill")))
        .U32(6, static_cast<uint32_t>(f.Int("rate", 80)))
        .U32(14, static_cast<uint32_t>(f.Int("time", 3000)))
        .U16(18, static_cast<uint32_t>(f.Int("lp", 10)))
        .U32(20, static_cast<uint32_t>(f.Int("item")))
        .U32(24, static_cast<uint32_t>(f.Int("count", 1)))
        .U32(28, static_cast<uint32_t>(f.Int("durability", 0)))
        .U32(32, static_cast<uint32_t>(f.Int("max", 0)))
        .Finish();
}

// The cast of a make (555); "repeat" 1 for the next make of a run.
std::vector<uint8_t> ItemMakeCasting(const CBuilderFields& f)
{
    // The maker's id is a full 64 bits, so skill and time follow at 10 and 14, and the repeat flag
    // is the last byte.
    return CServerPacket(555, 19)
        .Id(2, f.Id("maker"))
        .U32(10, static_cast<uint32_t>(f.Int("skill")))
        .U32(14, static_cast<uint32_t>(f.Int("time", 3000)))
        .U8(18, static_cast<uint32_t>(f.Int("repeat", 0)))
        .Finish();
}

// The result of a make (556): its kind (0 made, 1, 5 and 6 failed, 2 and 3 stopped), the maker,
// the maker's life points after it and the makes of the run still to come.
std::vector<uint8_t> ItemMakeFinish(const CBuilderFields& f)
{
    // The one-byte result moves the maker's id to 3. Offsets 11 and 12 stay zero before the life
    // points, which are required even for a failed make.
    return CServerPacket(556, 19)
        .U8(2, static_cast<uint32_t>(f.Int("result", 0)))
        .Id(3, f.Id("maker"))
        .U16(13, static_cast<uint32_t>(f.Int("lp")))
        .U32(15, static_cast<uint32_t>(f.Int("remaining", 0)))
        .Finish();
}

// ---- material processing

// A processing prepared (561).
std::vector<uint8_t> StuffMakeReady(const CBuilderFields& f)
{
    // Carries the skill alone; rate, time and life points come with StuffMakeList.
    return CServerPacket(561, 6).U32(2, static_cast<uint32_t>(f.Int("skill"))).Finish();
}

// The processing list changed (563 an item put in, 565 taken out, "removed" 1): the processing's
// values (the success rate, 0 while the list makes nothing, the time and the life points), the
// item put in or taken out with its count, and "results" up to five TYPE:COUNT of what the list
// makes.
std::vector<uint8_t> StuffMakeList(const CBuilderFields& f)
{
    // The field "removed" selects the packet id and nothing else; putting in and taking out share
    // the whole layout. The builder keeps no list between steps, so each step must give the
    // results for the list as it then stands.
    CServerPacket p(f.Int("removed", 0) != 0 ? 565 : 563, 112);
    p.U32(2, static_cast<uint32_t>(f.Int("skill")))
        .U32(6, static_cast<uint32_t>(f.Int("rate", 0)))
        .U32(10, static_cast<uint32_t>(f.Int("time", 3000)))
        .U16(14, static_cast<uint32_t>(f.Int("lp", 0)))
        .U32(96, static_cast<uint32_t>(f.Int("serial")))
        .U32(104, static_cast<uint32_t>(f.Int("count")));
    const std::vector<std::string> results = SplitList(f.Text("results", ""), ',');
    // A sixth result would start at 16 + 5 * 16 = 96, which is where the serial is.
    if (results.size() > 5)
        throw SBuildError("a processing makes at most five results");
    for (size_t i = 0; i < results.size(); ++i)
    {
        const std::vector<std::string> parts = SplitList(results[i], ':');
        if (parts.size() != 2)
            throw SBuildError("a processing result is TYPE:COUNT, not " + results[i]);
        // The results are 16 bytes apart from offset 16: the second is at 32, with its count at
        // 40. Results not given stay zero.
        const uint32_t at = 16 + 16 * static_cast<uint32_t>(i);
        p.U32(at, f.ParseId(parts[0], "result type")).U32(at + 8, f.ParseId(parts[1], "result count"));
    }
    return p.Finish();
}

std::vector<uint8_t> StuffMakeCasting(const CBuilderFields& f)
{
    // The same fields as ItemMakeCasting, without the repeat flag at the end.
    return CServerPacket(567, 18)
        .Id(2, f.Id("maker"))
        .U32(10, static_cast<uint32_t>(f.Int("skill")))
        .U32(14, static_cast<uint32_t>(f.Int("time", 3000)))
        .Finish();
}

// The result of a processing (568): its kind as for a make, the maker and its life points after it.
std::vector<uint8_t> StuffMakeFinish(const CBuilderFields& f)
{
    // Laid out like ItemMakeFinish up to the life points at 13, and it ends there, as no count of
    // remaining makes is sent.
    return CServerPacket(568, 15)
        .U8(2, static_cast<uint32_t>(f.Int("result", 0)))
        .Id(3, f.Id("maker"))
        .U16(13, static_cast<uint32_t>(f.Int("lp")))
        .Finish();
}

std::vector<uint8_t> ServerTime(const CBuilderFields& f)
{
    // Three single bytes, noon by default. This time comes from the step and has no link with the
    // serverTime of the context.
    return CServerPacket(112, 5)
        .U8(2, static_cast<uint32_t>(f.Int("hours", 12)))
        .U8(3, static_cast<uint32_t>(f.Int("minutes", 0)))
        .U8(4, static_cast<uint32_t>(f.Int("seconds", 0)))
        .Finish();
}

using BuilderFunction = std::function<std::vector<uint8_t>(const CBuilderFields&)>;

// Maps the words a scenario file may use to the functions that lay the packets out. A new packet
// needs its function and an entry here; IsScenarioBuilder and BuildScenarioPacket both look only
// at this map, apart from the one name handled separately.
const std::map<std::string, BuilderFunction>& Builders()
{
    // Made on the first call and kept until the process ends, so the returned reference and
    // iterators into the map stay valid. Builders that serve two packets are wrapped in lambdas
    // that supply the id.
    static const std::map<std::string, BuilderFunction> builders = {
        {"enter_pc", EnterSightPc},
        {"enter_npc", EnterSightNpc},
        {"leave", LeaveSight},
        {"move", Move},
        {"stop", Stop},
        {"say", Say},
        {"whisper", Whisper},
        {"shout", Shout},
        {"notice", Notice},
        {"party_invited", PartyInvited},
        {"party_joined", PartyJoined},
        {"party_member_added", PartyMemberAdded},
        {"party_member_hp", PartyMemberHp},
        {"party_member_positions", PartyMemberPositions},
        {"party_seceded", PartySeceded},
        {"trade_request_received", [](const CBuilderFields&) { return Bare(804); }},
        {"trade_started", TradeStarted},
        {"trade_item_added", TradeItemAdded},
        {"trade_partner_item_added", TradePartnerItemAdded},
        {"trade_partner_ready", [](const CBuilderFields&) { return Bare(815); }},
        {"trade_all_ready", [](const CBuilderFields&) { return Bare(816); }},
        {"trade_partner_completed", [](const CBuilderFields&) { return Bare(820); }},
        {"trade_succeeded", [](const CBuilderFields&) { return Bare(822); }},
        {"merchant_items", MerchantItems},
        {"skill_casting", SkillCasting},
        {"skill_results", SkillResults},
        {"weapon_hit", WeaponHit},
        {"basic_status", BasicStatus},
        {"combat_exp", [](const CBuilderFields& f) { return JobExp(462, f); }},
        {"life_exp", [](const CBuilderFields& f) { return JobExp(459, f); }},
        {"combat_level_up", CombatLevelUp},
        {"life_level_up", LifeLevelUp},
        {"learnable_skills", LearnableSkills},
        {"talk", Talk},
        {"talk_end", [](const CBuilderFields&) { return Bare(358); }},
        {"quest_acquired", QuestAcquired},
        {"update_quest_state", UpdateQuestState},
        {"quest_report_talk", QuestReportTalk},
        {"quest_completed",
         [](const CBuilderFields& f) {
             // Only the quest's id is filled; the twelve bytes after it stay zero.
             return CServerPacket(416, 18).U32(2, static_cast<uint32_t>(f.Int("quest"))).Finish();
         }},
        {"quest_deleted",
         [](const CBuilderFields& f) {
             return CServerPacket(410, 6).U32(2, static_cast<uint32_t>(f.Int("quest"))).Finish();
         }},
        {"post_alarm", PostAlarm},
        {"post_list", PostList},
        {"post", Post},
        {"post_item_taken", PostItemTaken},
        {"post_deleted", PostDeleted},
        {"post_sent", PostSent},
        {"reenter_lobby", [](const CBuilderFields&) { return Bare(52); }},
        {"natural_recovery_hp", NaturalRecoveryHp},
        {"natural_recovery_mp", NaturalRecoveryMp},
        {"natural_recovery_lp", NaturalRecoveryLp},
        {"changed_hp", ChangedHp},
        {"died", Died},
        {"skill_list", SkillList},
        {"job_line",
         [](const CBuilderFields& f) {
             // The line is one byte and required, so there is no default line.
             return CServerPacket(191, 11).Id(2, f.Id("id")).U8(10, static_cast<uint32_t>(f.Int("line"))).Finish();
         }},
        {"update_slot_item", UpdateSlotItem},
        {"delete_slot_item", DeleteSlotItem},
        {"use_item_result", UseItemResult},
        {"trade_failed", [](const CBuilderFields&) { return Bare(823); }},
        {"party_disbanded", [](const CBuilderFields&) { return Bare(904); }},
        {"insert_slot_item", InsertSlotItem},
        {"item_slot_count", ItemSlotCount},
        {"combat_equip_list", [](const CBuilderFields& f) { return EquipList(651, f); }},
        {"life_equip_list", [](const CBuilderFields& f) { return EquipList(658, f); }},
        {"combat_equip_changed", [](const CBuilderFields& f) { return EquipChanged(653, f); }},
        {"life_equip_changed", [](const CBuilderFields& f) { return EquipChanged(660, f); }},
        {"combat_unequipped", [](const CBuilderFields& f) { return Unequipped(655, f); }},
        {"life_unequipped", [](const CBuilderFields& f) { return Unequipped(662, f); }},
        {"lootable_items", LootableItems},
        {"looting", [](const CBuilderFields& f) { return CServerPacket(705, 10).Id(2, f.Id("looter")).Finish(); }},
        {"looting_finished",
         [](const CBuilderFields& f) { return CServerPacket(706, 10).Id(2, f.Id("looter")).Finish(); }},
        {"enabled_looting", [](const CBuilderFields& f) { return CServerPacket(708, 10).Id(2, f.Id("id")).Finish(); }},
        {"disabled_looting", [](const CBuilderFields& f) { return CServerPacket(710, 10).Id(2, f.Id("id")).Finish(); }},
        {"looted", Looted},
        {"repair_all_cost", RepairAllCost},
        {"guild_notice", GuildNotice},
        {"do_action", DoAction},
        {"direction", Direction},
        {"insert_buff", InsertBuff},
        {"item_make_report", ItemMakeReport},
        {"item_make_casting", ItemMakeCasting},
        {"item_make_finish", ItemMakeFinish},
        {"stuff_make_ready", StuffMakeReady},
        {"stuff_make_list", StuffMakeList},
        {"stuff_make_casting", StuffMakeCasting},
        {"stuff_make_finish", StuffMakeFinish},
        {"server_time", ServerTime},
    };
    return builders;
}

} // namespace

// ParseScenarioLine asks this while loading, so a misspelt builder stops the load with its line
// number. "character_list" passes here but is not in the map, so BuildScenarioPacket reports it as
// unknown; a caller has to handle such a step before building.
bool IsScenarioBuilder(const std::string& name)
{
    // "character_list" is the server's own list of the account's characters.
    return name == "character_list" || Builders().count(name) != 0;
}

// Builds the packet for one step at the moment it is due, so player id and server time are those
// of the context passed in. On failure packet is left as it was and error holds the reason,
// without the line number, which the caller can take from the step.
bool BuildScenarioPacket(const SScenarioStep& step, const SScenarioContext& context, std::vector<uint8_t>& packet,
                         std::string& error)
{
    const auto it = Builders().find(step.builder);
    if (it == Builders().end())
    {
        error = "no builder \"" + step.builder + "\"";
        return false;
    }
    try
    {
        // The field reader is a temporary that lives until the builder returns. An exception
        // leaves before the assignment, so a half-built packet never reaches the caller.
        packet = it->second(CBuilderFields(step, context));
        return true;
    }
    catch (const SBuildError& e)
    {
        error = e.what();
        return false;
    }
}
