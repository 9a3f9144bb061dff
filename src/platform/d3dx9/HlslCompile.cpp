// The HLSL compiler's entry: preprocess, parse, generate, then assemble with our own symbol
// list as the constant table.
#include <mojoshader/mojoshader.h>

#include <cstring>
#include <new>

#include "platform/d3dx9/HlslIr.h"

namespace hlsl
{

namespace
{

void FillSymbols(const std::vector<Symbol>& in, std::vector<MOJOSHADER_symbol>& out)
{
    for (const Symbol& s : in)
    {
        MOJOSHADER_symbol m{};
        m.name = s.name.c_str();
        m.register_set = static_cast<MOJOSHADER_symbolRegisterSet>(s.set);
        m.register_index = static_cast<unsigned>(s.index);
        m.register_count = static_cast<unsigned>(s.count);
        m.info.parameter_class = static_cast<MOJOSHADER_symbolClass>(s.cls);
        m.info.parameter_type = static_cast<MOJOSHADER_symbolType>(s.type);
        m.info.rows = static_cast<unsigned>(s.rows);
        m.info.columns = static_cast<unsigned>(s.cols);
        m.info.elements = static_cast<unsigned>(s.elements);
        out.push_back(m);
    }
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
        uint32_t length = (tok >> 24) & 0xFu;
        if ((tok & 0xFFFFu) == 0x1Fu && i + 2 < code.size())
        {
            uint32_t dst = code[i + 2];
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
    uint32_t words = 1 + static_cast<uint32_t>(table.size() / 4);
    comment.push_back(0xFFFEu | (words << 16));
    comment.push_back(0x42415443u); // "CTAB"
    for (size_t i = 0; i < table.size(); i += 4)
        comment.push_back(static_cast<uint32_t>(table[i]) | static_cast<uint32_t>(table[i + 1]) << 8 |
                          static_cast<uint32_t>(table[i + 2]) << 16 | static_cast<uint32_t>(table[i + 3]) << 24);
    code.insert(code.begin() + (code.empty() ? 0 : 1), comment.begin(), comment.end());
}

} // namespace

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
        errors = r.sourceName + "(1,1): error: out of memory";
    }
    out.program = Program();
    return false;
}

CompileResult CompileParsed(const ParsedSource& source, const std::string& entry, const std::string& profileName)
{
    CompileResult res;
    const Files& files = source.files;
    try
    {
        if (profileName.rfind("ps_1_", 0) == 0 || profileName.rfind("tx_", 0) == 0)
            throw Error(files.Where({0, 1, 1}) + ": error: profile '" + profileName +
                        "' is not supported; compile for ps_2_0 or higher");
        ProfileInfo profile;
        if (!FindProfile(profileName, &profile))
            throw Error(files.Where({0, 1, 1}) + ": error: unknown profile '" + profileName + "'");
        Generated g = Generate(source.program, files, entry, profileName);
        res.assembly = g.assembly;
        std::vector<MOJOSHADER_symbol> symbols;
        FillSymbols(g.symbols, symbols);
        const std::string& name = files.names.empty() ? std::string() : files.names[0];
        const MOJOSHADER_parseData* pd = MOJOSHADER_assemble(
            name.c_str(), g.assembly.data(), static_cast<unsigned>(g.assembly.size()), nullptr, 0,
            symbols.empty() ? nullptr : symbols.data(), static_cast<unsigned>(symbols.size()), nullptr, 0, nullptr,
            nullptr, nullptr, nullptr, nullptr);
        if (!pd)
            throw Error(files.Where({0, 1, 1}) + ": error: out of memory");
        if (pd->error_count > 0 || !pd->output || pd->output_len <= 0 || pd->output_len % 4)
        {
            std::string text = pd->error_count > 0 && pd->errors[0].error ? pd->errors[0].error : "no output";
            MOJOSHADER_freeParseData(pd);
            throw Error(files.Where({0, 1, 1}) + ": error: internal: the assembler refused the program: " + text);
        }
        res.code.resize(static_cast<size_t>(pd->output_len) / 4);
        std::memcpy(res.code.data(), pd->output, static_cast<size_t>(pd->output_len));
        MOJOSHADER_freeParseData(pd);
        if (symbols.empty())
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
        res.errors = (files.names.empty() ? std::string("memory") : files.names[0]) + "(1,1): error: out of memory";
        res.assembly.clear();
        res.code.clear();
    }
    return res;
}

CompileResult Compile(const CompileRequest& r)
{
    // The profile is checked before the source is read, so a refused profile is named first.
    ProfileInfo known;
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
