// The HLSL compiler's entry: preprocess, parse, generate, then assemble with our own symbol
// list as the constant table.
#include <mojoshader/mojoshader.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/d3dx9/HlslIr.h"

namespace hlsl
{

namespace
{

// Turns HLSL source into Direct3D 9 bytecode by chaining the preprocessor, the parser, the
// generator and the MojoShader assembler, then editing the words that come back. Compile checks
// the profile, has ParseSource build the program and hands it to CompileParsed, which takes the
// parsed source as const and so can run on it again for another entry or profile. Struct constants
// are flattened before the assembler sees them and get their table from TableWriter afterwards.
// The assembler's symbols only point at names and member lists, so the owners of those must live
// until it returns. Errors thrown on the way end up as text in the result.
void FillTypeInfo(const Symbol& s, MOJOSHADER_symbolTypeInfo& info,
                  std::vector<std::vector<MOJOSHADER_symbolStructMember>>& members)
{
    info.parameter_class = static_cast<MOJOSHADER_symbolClass>(s.cls);
    info.parameter_type = static_cast<MOJOSHADER_symbolType>(s.type);
    info.rows = static_cast<unsigned>(s.rows);
    info.columns = static_cast<unsigned>(s.cols);
    info.elements = static_cast<unsigned>(s.elements);
    if (s.members.empty())
        return;
    std::vector<MOJOSHADER_symbolStructMember> list(s.members.size());
    for (size_t i = 0; i < s.members.size(); ++i)
    {
        list[i].name = s.members[i].name.c_str();
        FillTypeInfo(s.members[i], list[i].info, members);
    }
    // The children have already pushed their own lists during the recursion, so back() is this
    // symbol's list. Moving a vector keeps its buffer, so the data() pointers stored earlier stay
    // valid when the outer vector grows.
    members.push_back(std::move(list));
    info.member_count = static_cast<unsigned>(members.back().size());
    info.members = members.back().data();
}

// The assembler's symbol list; members points into storage that must outlive the list.
void FillSymbols(const std::vector<Symbol>& in, std::vector<MOJOSHADER_symbol>& out,
                 std::vector<std::vector<MOJOSHADER_symbolStructMember>>& members)
{
    for (const Symbol& s : in)
    {
        MOJOSHADER_symbol m{};
        // The name is borrowed from the input symbol, so the input vector must stay alive and
        // unchanged for as long as the output list is used.
        m.name = s.name.c_str();
        m.register_set = static_cast<MOJOSHADER_symbolRegisterSet>(s.set);
        m.register_index = static_cast<unsigned>(s.index);
        m.register_count = static_cast<unsigned>(s.count);
        FillTypeInfo(s, m.info, members);
        out.push_back(m);
    }
}

// A constant table of our own, for programs with struct constants (the assembler's own table
// writer mislays struct members): header, creator, constant records, then each constant's name,
// type and members. Offsets count from the table's start.
class TableWriter
{
public:
    // The header and the 20-byte records are laid out first, so record i sits at 28 + 20 * i while
    // texts and type blocks are appended behind them. With two symbols the fixed part ends at 68,
    // and the creator text "HLSL" goes there.
    std::vector<uint8_t> Write(const std::vector<Symbol>& symbols, uint32_t version)
    {
        m_bytes.assign(28 + 20 * symbols.size(), 0);
        Put(0, 28);
        // Text runs before Put and may move the buffer as it grows. That is why these helpers pass
        // offsets around and never pointers into m_bytes.
        Put(4, Text("HLSL"));
        Put(8, version);
        Put(12, static_cast<uint32_t>(symbols.size()));
        Put(16, 28);
        for (size_t i = 0; i < symbols.size(); ++i)
        {
            const Symbol& sym = symbols[i];
            const size_t at = 28 + 20 * i;
            Put(at, Text(sym.name));
            Put16(at + 4, static_cast<uint32_t>(sym.set));
            Put16(at + 6, static_cast<uint32_t>(sym.index));
            Put16(at + 8, static_cast<uint32_t>(sym.count));
            Put(at + 12, TypeInfo(sym));
        }
        return m_bytes;
    }

private:
    std::vector<uint8_t> m_bytes;

    void Put(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void Put16(size_t at, uint32_t v)
    {
        m_bytes[at] = static_cast<uint8_t>(v);
        m_bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    // Appends zeroed room and returns its offset. Sizes are rounded up to four bytes so that the
    // next block starts aligned: the 5 bytes of "HLSL" with its terminator take 8.
    uint32_t Reserve(size_t bytes)
    {
        const uint32_t at = static_cast<uint32_t>(m_bytes.size());
        m_bytes.resize(m_bytes.size() + ((bytes + 3) & ~size_t(3)), 0);
        return at;
    }
    uint32_t Text(const std::string& text)
    {
        const uint32_t at = Reserve(text.size() + 1);
        std::memcpy(m_bytes.data() + at, text.c_str(), text.size() + 1);
        return at;
    }
    // Writes a 16-byte type block and, for a struct, a list of name and type offsets, one pair of
    // 4 bytes each per member. The member offset at byte 12 stays zero for a type without members.
    uint32_t TypeInfo(const Symbol& sym)
    {
        const uint32_t at = Reserve(16);
        Put16(at, static_cast<uint32_t>(sym.cls));
        Put16(at + 2, static_cast<uint32_t>(sym.type));
        Put16(at + 4, static_cast<uint32_t>(sym.rows));
        Put16(at + 6, static_cast<uint32_t>(sym.cols));
        Put16(at + 8, static_cast<uint32_t>(sym.elements));
        Put16(at + 10, static_cast<uint32_t>(sym.members.size()));
        if (sym.members.empty())
            return at;
        // The whole list is reserved before the first name or nested type is written, because the
        // recursion appends to the same buffer and would otherwise land between the entries.
        const uint32_t list = Reserve(8 * sym.members.size());
        Put(at + 12, list);
        for (size_t m = 0; m < sym.members.size(); ++m)
        {
            const uint32_t name = Text(sym.members[m].name);
            const uint32_t type = TypeInfo(sym.members[m]);
            Put(list + 8 * m, name);
            Put(list + 8 * m + 4, type);
        }
        return at;
    }
};

// Puts the table in place of the code's "CTAB" comment, or after the version if it has none.
void ReplaceTable(std::vector<uint32_t>& code, const std::vector<uint8_t>& table)
{
    std::vector<uint32_t> comment;
    // The length counts the tag and the table's words but not the comment token itself. A table of
    // 70 bytes needs 18 words, so the length is 19 and the token is 0x0013FFFE.
    const uint32_t words = 1 + static_cast<uint32_t>((table.size() + 3) / 4);
    comment.push_back(0xFFFEu | (words << 16));
    comment.push_back(0x42415443u); // "CTAB"
    for (size_t i = 0; i < table.size(); i += 4)
    {
        uint32_t w = 0;
        for (size_t k = 0; k < 4 && i + k < table.size(); ++k)
            w |= static_cast<uint32_t>(table[i + k]) << (8 * k);
        comment.push_back(w);
    }
    // Word 0 is the version. Only the run of comments directly behind it is searched, and the walk
    // stops at the first instruction or once a table has been removed.
    size_t i = 1;
    while (i < code.size() && (code[i] & 0xFFFFu) == 0xFFFEu)
    {
        const size_t length = (code[i] >> 16) & 0x7FFFu;
        if (length >= 1 && i + 1 < code.size() && code[i + 1] == 0x42415443u && i + 1 + length <= code.size())
        {
            code.erase(code.begin() + static_cast<std::ptrdiff_t>(i),
                       code.begin() + static_cast<std::ptrdiff_t>(i + 1 + length));
            break;
        }
        i += 1 + length;
    }
    code.insert(code.begin() + (code.empty() ? 0 : 1), comment.begin(), comment.end());
}

// Writes the usage of each ps_3_0 input declaration ("dcl_texcoord1 v0" and so on).
void PatchPixelInputs(std::vector<uint32_t>& code, const std::vector<std::pair<uint32_t, uint32_t>>& usage)
{
    size_t i = 1;
    while (i < code.size())
    {
        uint32_t tok = code[i];
        if (tok == 0x0000FFFFu)
            break;
        if ((tok & 0xFFFFu) == 0xFFFEu)
        {
            i += 1 + ((tok >> 16) & 0x7FFFu);
            continue;
        }
        // Bits 24 to 27 hold the number of words that follow the instruction token. For a
        // declaration (opcode 0x1F) these are the usage token and then the destination register.
        uint32_t length = (tok >> 24) & 0xFu;
        if ((tok & 0xFFFFu) == 0x1Fu && i + 2 < code.size())
        {
            uint32_t dst = code[i + 2];
            // The register type is split over the destination token: bits 28 to 30 give its low
            // three bits and bits 11 and 12 its upper two. Type 1 is an input register, whose
            // number is in the low 11 bits, so samplers and other declared registers are left
            // alone.
            uint32_t type = ((dst >> 28) & 7u) | ((dst >> 8) & 0x18u);
            if (type == 1)
                for (const auto& [reg, token] : usage)
                    if (reg == (dst & 0x7FFu))
                        code[i + 1] = token;
        }
        i += 1 + length;
    }
}

// A program without constants still carries a table (with none in it), so readers of the
// bytecode always find one.
void AddEmptyTable(std::vector<uint32_t>& code)
{
    const char creator[] = "HLSL";
    std::vector<uint8_t> table(28, 0);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            table[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(0, 28);                         // header size
    put(4, 28);                         // creator text right after the header
    put(8, code.empty() ? 0 : code[0]); // target version
    put(12, 0);                         // no constants
    put(16, 28 + static_cast<uint32_t>(sizeof creator));
    table.insert(table.end(), creator, creator + sizeof creator);
    while (table.size() % 4)
        table.push_back(0);
    std::vector<uint32_t> comment;
    // The header and creator take 28 + 5 = 33 bytes, padded to 36. That makes 9 words plus the
    // tag, so the length is 10. The padding also lets the loop below read four bytes at a time
    // without passing the end.
    uint32_t words = 1 + static_cast<uint32_t>(table.size() / 4);
    comment.push_back(0xFFFEu | (words << 16));
    comment.push_back(0x42415443u); // "CTAB"
    for (size_t i = 0; i < table.size(); i += 4)
        comment.push_back(static_cast<uint32_t>(table[i]) | static_cast<uint32_t>(table[i + 1]) << 8 |
                          static_cast<uint32_t>(table[i + 2]) << 16 | static_cast<uint32_t>(table[i + 3]) << 24);
    code.insert(code.begin() + (code.empty() ? 0 : 1), comment.begin(), comment.end());
}

} // namespace

// Runs the two front stages and turns what they throw into text. Preprocess fills the file names
// that Parse needs for its positions, so the order is fixed. On success the errors string is not
// touched.
bool ParseSource(const CompileRequest& r, ParsedSource& out, std::string& errors)
{
    out.files.names.assign(1, r.sourceName);
    try
    {
        out.files.names.clear();
        std::vector<Token> tokens = Preprocess(r, out.files);
        out.program = Parse(tokens, out.files, r.rowMajorDefault);
        return true;
    }
    catch (const Error& e)
    {
        errors = e.what();
    }
    catch (const std::bad_alloc&)
    {
        errors = ErrorLine(r.sourceName + "(1,1)", "out of memory");
    }
    // A failed parse leaves an empty program behind, while the file names gathered so far are
    // kept.
    out.program = Program();
    return false;
}

CompileResult CompileParsed(const ParsedSource& source, const std::string& entry, const std::string& profileName,
                            const std::vector<std::vector<double>>& arguments)
{
    CompileResult res;
    const Files& files = source.files;
    try
    {
        // These families are tested ahead of the lookup so that they get a message of their own
        // and not the one for an unknown profile. Position {0, 1, 1} stands for the first line of
        // the first file, as the error belongs to no particular token.
        if (profileName.rfind("ps_1_", 0) == 0 || profileName.rfind("tx_", 0) == 0)
            throw Error(files.Where({0, 1, 1}),
                        "profile '" + profileName + "' is not supported; compile for ps_2_0 or higher");
        ProfileInfo profile;
        if (!FindProfile(profileName, &profile))
            throw Error(files.Where({0, 1, 1}), "unknown profile '" + profileName + "'");
        Generated g = Generate(source.program, files, entry, profileName, arguments);
        res.assembly = g.assembly;
        for (const std::string& w : g.warnings)
            res.warnings += (res.warnings.empty() ? "" : "\n") + w;
        // With struct constants the assembler is given their registers only, and the table is
        // written here afterwards.
        bool structs = false;
        // A copy is flattened, because g.symbols must keep its members for TableWriter. A struct
        // that takes 3 registers is shown to the assembler as a float4 array of 3 elements.
        std::vector<Symbol> plain = g.symbols;
        for (Symbol& sym : plain)
            if (!sym.members.empty())
            {
                structs = true;
                sym.members.clear();
                sym.cls = 1;
                sym.type = 3;
                sym.rows = 1;
                sym.cols = 4;
                sym.elements = std::max(1, sym.count);
            }
        std::vector<MOJOSHADER_symbol> symbols;
        std::vector<std::vector<MOJOSHADER_symbolStructMember>> members;
        FillSymbols(plain, symbols, members);
        // The conditional yields a temporary string, and binding it to a const reference keeps it
        // alive to the end of the block, so c_str() is valid throughout the assembler call.
        const std::string& name = files.names.empty() ? std::string() : files.names[0];
        const MOJOSHADER_parseData* pd =
            MOJOSHADER_assemble(name.c_str(), g.assembly.data(), static_cast<unsigned>(g.assembly.size()), nullptr, 0,
                                symbols.empty() ? nullptr : symbols.data(), static_cast<unsigned>(symbols.size()),
                                nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!pd)
            throw Error(files.Where({0, 1, 1}), "out of memory");
        if (pd->error_count > 0 || !pd->output || pd->output_len <= 0 || pd->output_len % 4)
        {
            // The text is copied into a string here because the message belongs to the parse data,
            // which is freed before the throw.
            std::string text = pd->error_count > 0 && pd->errors[0].error ? pd->errors[0].error : "no output";
            MOJOSHADER_freeParseData(pd);
            throw Error(files.Where({0, 1, 1}), "internal: the assembler refused the program: " + text);
        }
        res.code.resize(static_cast<size_t>(pd->output_len) / 4);
        std::memcpy(res.code.data(), pd->output, static_cast<size_t>(pd->output_len));
        MOJOSHADER_freeParseData(pd);
        // The output length was checked to be positive and a multiple of four, so code[0], the
        // version, exists. When there are plain symbols only, the table written by the assembler
        // stays.
        if (structs)
            ReplaceTable(res.code, TableWriter().Write(g.symbols, res.code[0]));
        else if (symbols.empty())
            AddEmptyTable(res.code);
        PatchPixelInputs(res.code, g.pixelInputUsage);
        res.ok = true;
    }
    catch (const Error& e)
    {
        // The assembly stays when the assembler refused it (for diagnosis); there is no code.
        res.errors = e.what();
        res.code.clear();
    }
    catch (const std::bad_alloc&)
    {
        res.errors =
            ErrorLine((files.names.empty() ? std::string("memory") : files.names[0]) + "(1,1)", "out of memory");
        res.assembly.clear();
        res.code.clear();
    }
    return res;
}

CompileResult Compile(const CompileRequest& r)
{
    // The profile is checked before the source is read, so a refused profile is named first.
    ProfileInfo known;
    // Refused profiles go through CompileParsed with an empty program so that the wording of these
    // errors lives in one place. It makes the same tests first and throws before it would generate
    // anything.
    if (r.profile.rfind("ps_1_", 0) == 0 || r.profile.rfind("tx_", 0) == 0 || !FindProfile(r.profile, &known))
    {
        ParsedSource none;
        none.files.names.push_back(r.sourceName);
        return CompileParsed(none, r.entry, r.profile);
    }
    ParsedSource source;
    CompileResult res;
    if (!ParseSource(r, source, res.errors))
        return res;
    return CompileParsed(source, r.entry, r.profile);
}

} // namespace hlsl
