// Preshaders of compiled shaders, read with MojoShader's preshader parser and run here. The
// parser trusts its input (an unknown operand kind, a count past the end or a constant table
// it does not like stops the process), so the block is walked and every part checked first,
// and the parser is given the preshader as written again from that reading.
#include "platform/d3dx9/D3DXPreshader.h"

#include <mojoshader/mojoshader.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace fxdata
{

namespace
{

// Finds the preshader in a shader's words, reads it into an FxPreshader and runs it on plain float
// arrays. FxFindPreshader gives the range; FxReadPreshader splits it into blocks, reads inputs and
// code, checks operand bounds, and has MojoShader parse a freshly written copy that supplies the
// literals and the number of temporaries. A second bounds pass then covers the temporaries. Run
// does no checks of its own, so it needs an object for which FxReadPreshader returned true. On
// failure the readers return false with a message, and the output may be partly filled.
constexpr uint32_t kPresTag = 0x53455250;     // "PRES"
constexpr uint32_t kPresVersion = 0x46580200; // "FX" 2.0
constexpr uint32_t kPresCtab = 0x42415443;    // "CTAB"
constexpr uint32_t kPresClit = 0x54494C43;    // "CLIT"
constexpr uint32_t kPresFxlc = 0x434C5846;    // "FXLC"
constexpr uint32_t kPresPrsi = 0x49535250;    // "PRSI"
constexpr uint32_t kPresEnd = 0x0000FFFF;
// Bounds no preshader reaches: the shader's constant registers, and the program's size.
constexpr uint32_t kPresMaxRegisters = 256;
constexpr uint32_t kPresMaxInstructions = 4096;

// The instruction codes of the block, with their sources, and the operation each is.
struct PresOpRow
{
    // The upper 16 bits of an instruction's first word.
    uint32_t code;
    const char* name;
    // Does not count the result operand, which follows the sources in the block.
    uint32_t sources;
    // The first source is then a single value used for each component; the other source still has
    // one value per component.
    bool scalar;
    FxPreshader::Op op;
};

// Searched by code when reading and by operation and scalar flag when writing, so both the code
// and that pair must stay unique. A scalar form has the code of its plain form plus 0x8000.
constexpr PresOpRow kPresOps[] = {
    {0x1000, "mov", 1, false, FxPreshader::Op::Mov},     {0x1010, "neg", 1, false, FxPreshader::Op::Neg},
    {0x1030, "rcp", 1, false, FxPreshader::Op::Rcp},     {0x1040, "frc", 1, false, FxPreshader::Op::Frc},
    {0x1050, "exp", 1, false, FxPreshader::Op::Exp},     {0x1060, "log", 1, false, FxPreshader::Op::Log},
    {0x1070, "rsq", 1, false, FxPreshader::Op::Rsq},     {0x1080, "sin", 1, false, FxPreshader::Op::Sin},
    {0x1090, "cos", 1, false, FxPreshader::Op::Cos},     {0x10A0, "asin", 1, false, FxPreshader::Op::Asin},
    {0x10B0, "acos", 1, false, FxPreshader::Op::Acos},   {0x10C0, "atan", 1, false, FxPreshader::Op::Atan},
    {0x2000, "min", 2, false, FxPreshader::Op::Min},     {0x2010, "max", 2, false, FxPreshader::Op::Max},
    {0x2020, "lt", 2, false, FxPreshader::Op::Lt},       {0x2030, "ge", 2, false, FxPreshader::Op::Ge},
    {0x2040, "add", 2, false, FxPreshader::Op::Add},     {0x2050, "mul", 2, false, FxPreshader::Op::Mul},
    {0x2060, "atan2", 2, false, FxPreshader::Op::Atan2}, {0x2080, "div", 2, false, FxPreshader::Op::Div},
    {0x3000, "cmp", 3, false, FxPreshader::Op::Cmp},     {0x3010, "movc", 3, false, FxPreshader::Op::Movc},
    {0x5000, "dot", 2, false, FxPreshader::Op::Dot},     {0xA000, "min", 2, true, FxPreshader::Op::Min},
    {0xA010, "max", 2, true, FxPreshader::Op::Max},      {0xA020, "lt", 2, true, FxPreshader::Op::Lt},
    {0xA030, "ge", 2, true, FxPreshader::Op::Ge},        {0xA040, "add", 2, true, FxPreshader::Op::Add},
    {0xA050, "mul", 2, true, FxPreshader::Op::Mul},      {0xA060, "atan2", 2, true, FxPreshader::Op::Atan2},
    {0xA080, "div", 2, true, FxPreshader::Op::Div},      {0xD000, "dot", 2, true, FxPreshader::Op::Dot},
};

// Returns null for an unknown code, which PresInstruction turns into an error.
const PresOpRow* PresFindOp(uint32_t code)
{
    for (const PresOpRow& row : kPresOps)
        if (row.code == code)
            return &row;
    return nullptr;
}

std::string PresHex(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
}

// A comment block inside the preshader: its tag and the words after the tag.
struct PresBlock
{
    uint32_t tag = 0;
    // Points into the caller's words, so a block must not outlive them.
    const uint32_t* body = nullptr;
    size_t words = 0;
};

bool PresBlocks(const uint32_t* w, size_t n, std::vector<PresBlock>& blocks, std::string& error)
{
    // The length is tested first, so an empty preshader is refused without reading w[0].
    if (n < 1 || w[0] != kPresVersion)
    {
        error = "a preshader of version " + (n ? PresHex(w[0]) : std::string("none"));
        return false;
    }
    size_t at = 1;
    while (at < n)
    {
        // The end word is accepted just as the last word, and it may be absent, since the loop
        // also stops when the words run out.
        if (w[at] == kPresEnd && at + 1 == n)
            break;
        // The length counts the tag and the body but not this word: 0x0003FFFE has 3 words, a tag
        // and two of body.
        const size_t words = (w[at] >> 16) & 0x7FFF;
        // At least one word is needed for the tag. Since at is below n here, n - at - 1 cannot
        // wrap around.
        if ((w[at] & 0xFFFF) != 0xFFFE || words < 1 || words > n - at - 1)
        {
            error = "a preshader block that leaves the preshader";
            return false;
        }
        blocks.push_back({w[at + 1], w + at + 2, words - 1});
        at += 1 + words;
    }
    // FxReadPreshader picks the table, literals and code by position, so this order is a
    // precondition for the indices it uses.
    const uint32_t order[] = {kPresCtab, kPresClit, kPresFxlc};
    bool ok = blocks.size() >= 3;
    for (size_t i = 0; ok && i < blocks.size(); ++i)
        ok = i < 3 ? blocks[i].tag == order[i] : blocks[i].tag == kPresPrsi; // not needed to run the code
    if (!ok)
        error = "a preshader without its constant table, literals and code in that order";
    return ok;
}

// The inputs: the preshader's constant table, read by the same reader as a shader's.
bool PresInputs(const PresBlock& ctab, FxPreshader& out, std::string& error)
{
    // The reader expects a whole shader, so the table body is put in a minimal one: a leading
    // word, one comment with the table, and the end word.
    std::vector<uint32_t> wrapped;
    wrapped.push_back(0xFFFF0300);
    wrapped.push_back(0xFFFE | static_cast<uint32_t>((ctab.words + 1) << 16));
    wrapped.push_back(kPresCtab);
    wrapped.insert(wrapped.end(), ctab.body, ctab.body + ctab.words);
    wrapped.push_back(kPresEnd);
    ID3DXConstantTable* table = nullptr;
    if (FAILED(D3DXGetShaderConstantTable(reinterpret_cast<const DWORD*>(wrapped.data()), &table)) || !table)
    {
        error = "a preshader with a damaged constant table";
        return false;
    }
    D3DXCONSTANTTABLE_DESC td{};
    table->GetDesc(&td);
    bool ok = true;
    for (UINT i = 0; ok && i < td.Constants; ++i)
    {
        D3DXCONSTANT_DESC d{};
        // Tells GetConstantDesc that there is room for one description.
        UINT one = 1;
        D3DXHANDLE h = table->GetConstant(nullptr, i);
        ok = h && SUCCEEDED(table->GetConstantDesc(h, &d, &one)) && d.Name;
        // Numbers in float registers only: the parser behind the reader takes nothing else.
        const bool number = d.Type == D3DXPT_BOOL || d.Type == D3DXPT_INT || d.Type == D3DXPT_FLOAT;
        // ok comes first because the message uses d.Name, which is known to be non-null just then.
        // The classes up to the column matrix are scalar, vector and matrix, so objects and
        // structures are refused.
        if (ok && (d.RegisterSet != D3DXRS_FLOAT4 || d.Class > D3DXPC_MATRIX_COLUMNS || !number || d.StructMembers ||
                   d.Rows < 1 || d.Rows > 4 || d.Columns < 1 || d.Columns > 4 || d.RegisterCount < 1 ||
                   d.RegisterIndex + d.RegisterCount > kPresMaxRegisters))
        {
            error = std::string("preshader input '") + d.Name + "' is no float constant";
            ok = false;
        }
        if (!ok)
            break;
        FxPreshader::Input input;
        input.name = d.Name;
        input.desc = d;
        input.desc.Name = nullptr; // the table goes; the name is the input's own
        out.inputs.push_back(std::move(input));
        // The end of the highest register in use, not a sum: inputs in registers 0 to 3 and in 6
        // give 7. PresBounds takes it as the size of the input array.
        out.inputRegisters = std::max(out.inputRegisters, d.RegisterIndex + d.RegisterCount);
    }
    // Reached on failure as well, because the loop is left with break and not with return.
    table->Release();
    if (!ok && error.empty())
        error = "a preshader with a damaged constant table";
    return ok;
}

// One instruction as the block holds it: the code and component count, the number of
// sources, then each source and the result as (relative-address count, kind, index).
bool PresInstruction(const uint32_t* w, size_t n, size_t& at, FxPreshader& out, std::string& error)
{
    // at never exceeds n, so the subtraction cannot wrap around.
    if (n - at < 2)
    {
        error = "preshader code that ends early";
        return false;
    }
    // The first word holds the code above and the component count below: 0x20400003 is an add of
    // three components.
    const uint32_t token = w[at], sources = w[at + 1];
    const PresOpRow* row = PresFindOp(token >> 16);
    const uint32_t elements = token & 0xFFFF;
    if (!row)
    {
        error = "unsupported preshader instruction " + PresHex(token >> 16);
        return false;
    }
    if (elements < 1 || elements > 4 || sources != row->sources)
    {
        error = std::string("preshader ") + row->name + " of " + std::to_string(elements) + " components and " +
                std::to_string(sources) + " sources";
        return false;
    }
    at += 2;
    // Each operand takes three words, so an add needs nine. Dividing what is left avoids a sum
    // that could overflow.
    if ((n - at) / 3 < sources + 1)
    {
        error = "preshader code that ends early";
        return false;
    }
    FxPreshader::Instruction ins;
    ins.op = row->op;
    ins.elements = elements;
    ins.scalar = row->scalar;
    ins.sources = sources;
    // Runs once more than there are sources; the last round reads the result. at then stands on
    // the next instruction.
    for (uint32_t k = 0; k <= sources; ++k, at += 3)
    {
        const uint32_t relative = w[at], kind = w[at + 1], index = w[at + 2];
        FxPreshader::Operand& o = k < sources ? ins.in[k] : ins.out;
        if (relative != 0)
        {
            error = "unsupported: a relatively addressed preshader operand";
            return false;
        }
        const bool result = k == sources;
        // Literals and inputs can just be read and outputs just be written, while temporaries can
        // be either. PresKindWord holds the same numbers for the way back.
        if (kind == 1 && !result)
            o.where = FxPreshader::Where::Literal;
        else if (kind == 2 && !result)
            o.where = FxPreshader::Where::Input;
        else if (kind == 4 && result)
            o.where = FxPreshader::Where::Output;
        else if (kind == 7)
            o.where = FxPreshader::Where::Temp;
        else
        {
            error = "a preshader operand of kind " + std::to_string(kind);
            return false;
        }
        // The index counts scalars, four to a register. This is a rough limit for all kinds;
        // PresBounds later checks against the real size of each.
        if (index > kPresMaxRegisters * 4)
        {
            error = "a preshader operand at " + std::to_string(index);
            return false;
        }
        o.index = index;
    }
    out.code.push_back(ins);
    return true;
}

// The first body word is the number of instructions. These must use up the block exactly, so a
// wrong count is refused whether it is too small or too large.
bool PresCode(const PresBlock& fxlc, FxPreshader& out, std::string& error)
{
    if (fxlc.words < 1 || fxlc.body[0] > kPresMaxInstructions)
    {
        error = "preshader code of a size no preshader has";
        return false;
    }
    size_t at = 1;
    for (uint32_t i = 0; i < fxlc.body[0]; ++i)
        if (!PresInstruction(fxlc.body, fxlc.words, at, out, error))
            return false;
    if (at != fxlc.words)
    {
        error = "preshader code with words after its instructions";
        return false;
    }
    return true;
}

// The scalars an operand reads or writes: one for a scalar source or a dot product's result.
uint32_t PresSpan(const FxPreshader::Instruction& ins, uint32_t k)
{
    // k equal to the number of sources means the result. A scalar add of three components reads
    // one value from its first source and three from its second, and writes three.
    if (k == ins.sources)
        return ins.op == FxPreshader::Op::Dot ? 1 : ins.elements;
    return ins.scalar && k == 0 ? 1 : ins.elements;
}

// Every operand inside its file (temporaries once the parser has counted them); the registers
// the results go to.
bool PresBounds(FxPreshader& out, uint64_t literals, bool temps, std::string& error)
{
    for (const FxPreshader::Instruction& ins : out.code)
        for (uint32_t k = 0; k <= ins.sources; ++k)
        {
            const FxPreshader::Operand& o = k < ins.sources ? ins.in[k] : ins.out;
            // One past the last scalar touched, in 64 bits so that neither this sum nor the sizes
            // below can overflow.
            const uint64_t end = uint64_t(o.index) + PresSpan(ins, k);
            uint64_t size = 0;
            switch (o.where)
            {
            case FxPreshader::Where::Input: size = uint64_t(out.inputRegisters) * 4; break;
            case FxPreshader::Where::Literal: size = literals; break;
            // The number of temporaries is unknown in the first pass, so no limit applies to them
            // until the second.
            case FxPreshader::Where::Temp: size = temps ? out.temps : ~uint64_t(0); break;
            case FxPreshader::Where::Output: size = uint64_t(kPresMaxRegisters) * 4; break;
            }
            if (end > size)
            {
                error = "a preshader operand outside its registers";
                return false;
            }
            if (o.where == FxPreshader::Where::Output)
            {
                // One flag per register of four scalars, so the end is rounded up: a result at
                // index 6 with 3 scalars ends at 9, needs three flags and marks registers 1 and 2.
                if (out.written.size() < (end + 3) / 4)
                    out.written.resize((end + 3) / 4, false);
                for (uint64_t s = o.index; s < end; ++s)
                    out.written[s / 4] = true;
            }
        }
    return true;
}

// Lets the unique_ptr in FxReadPreshader free the parsed preshader on each way out.
struct PresFree
{
    void operator()(const MOJOSHADER_preshader* p) const { MOJOSHADER_freePreshader(p); }
};

// Computes one component with ordinary float rules, without clamping: rcp of zero gives infinity,
// and rsq of a negative number gives NaN. Unused arguments arrive as zero.
float PresApply(FxPreshader::Op op, float a, float b, float c)
{
    using Op = FxPreshader::Op;
    switch (op)
    {
    case Op::Mov: return a;
    case Op::Neg: return -a;
    case Op::Rcp: return 1.0f / a;
    // floor rounds downwards, so the result is not negative for a negative input: -0.25 gives
    // 0.75.
    case Op::Frc: return a - std::floor(a);
    case Op::Exp: return std::exp2(a);
    case Op::Log: return std::log2(a);
    case Op::Rsq: return 1.0f / std::sqrt(a);
    case Op::Sin: return std::sin(a);
    case Op::Cos: return std::cos(a);
    case Op::Asin: return std::asin(a);
    case Op::Acos: return std::acos(a);
    case Op::Atan: return std::atan(a);
    case Op::Min: return std::min(a, b);
    case Op::Max: return std::max(a, b);
    case Op::Lt: return a < b ? 1.0f : 0.0f;
    case Op::Ge: return a >= b ? 1.0f : 0.0f;
    case Op::Add: return a + b;
    case Op::Mul: return a * b;
    case Op::Atan2: return std::atan2(a, b);
    case Op::Div: return a / b;
    // cmp chooses by sign and movc by being non-zero, so for a = -1 the first returns c and the
    // second b.
    case Op::Cmp: return a >= 0.0f ? b : c;
    case Op::Movc: return a != 0.0f ? b : c;
    // Just the product of one pair; Run adds the products up.
    case Op::Dot: return a * b;
    }
    return 0.0f;
}

void PresComment(std::vector<uint32_t>& out, uint32_t tag, const std::vector<uint32_t>& body)
{
    // The length includes the tag, matching how PresBlocks reads it.
    out.push_back(0xFFFE | static_cast<uint32_t>((body.size() + 1) << 16));
    out.push_back(tag);
    out.insert(out.end(), body.begin(), body.end());
}

// The inputs as a constant table of our own writing: header, constant records, type records,
// then the names. What the parser reads is then only what the reader has understood.
std::vector<uint32_t> PresTable(const FxPreshader& pre)
{
    const size_t n = pre.inputs.size();
    // The fixed part has 28 bytes of header, 20 per constant and 16 per type; strings are appended
    // behind it. With one input the type record starts at 48 and the strings at 64.
    std::vector<uint8_t> b(28 + 20 * n + 16 * n, 0);
    // Writes the low bytes of v first. It works by offset and not by pointer, because text below
    // may move the buffer as it grows.
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    };
    // Appends a zero-terminated string and returns its offset from the start of the table.
    auto text = [&](const std::string& t) {
        const size_t at = b.size();
        b.insert(b.end(), t.begin(), t.end());
        b.push_back(0);
        return static_cast<uint32_t>(at);
    };
    const uint32_t creator = text(""), target = text("fx_2_0");
    const uint32_t header[] = {28, creator, kPresVersion, static_cast<uint32_t>(n), 28, 0, target};
    for (size_t i = 0; i < 7; ++i)
        put(4 * i, header[i], 4);
    for (size_t i = 0; i < n; ++i)
    {
        const D3DXCONSTANT_DESC& d = pre.inputs[i].desc;
        // Each input has its own type record with the same index. Bytes that are not written stay
        // zero, so the constant has no default value.
        const size_t info = 28 + 20 * i, type = 28 + 20 * n + 16 * i;
        put(info, text(pre.inputs[i].name), 4);
        put(info + 4, D3DXRS_FLOAT4, 2);
        put(info + 6, d.RegisterIndex, 2);
        put(info + 8, d.RegisterCount, 2);
        put(info + 12, static_cast<uint32_t>(type), 4);
        const uint32_t fields[] = {d.Class, d.Type, d.Rows, d.Columns, d.Elements, 0};
        for (size_t f = 0; f < 6; ++f)
            put(type + 2 * f, fields[f], 2);
    }
    // Comment lengths count whole words, so the strings are padded to a multiple of four bytes.
    while (b.size() % 4)
        b.push_back(0);
    std::vector<uint32_t> words(b.size() / 4);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint32_t>(b[4 * i]) | static_cast<uint32_t>(b[4 * i + 1]) << 8 |
                   static_cast<uint32_t>(b[4 * i + 2]) << 16 | static_cast<uint32_t>(b[4 * i + 3]) << 24;
    return words;
}

uint32_t PresKindWord(FxPreshader::Where where)
{
    switch (where)
    {
    case FxPreshader::Where::Literal: return 1;
    case FxPreshader::Where::Input: return 2;
    case FxPreshader::Where::Output: return 4;
    case FxPreshader::Where::Temp: return 7;
    }
    return 0;
}

// The reverse of PresFindOp, with the component count put back in the low half.
uint32_t PresCodeWord(const FxPreshader::Instruction& ins)
{
    for (const PresOpRow& row : kPresOps)
        if (row.op == ins.op && row.scalar == ins.scalar)
            return row.code << 16 | ins.elements;
    return 0;
}

// The whole preshader again from what the walk read: the constant table, the literals as the
// file holds them, and the code.
std::vector<uint32_t> PresRewrite(const FxPreshader& pre, const PresBlock& clit)
{
    std::vector<uint32_t> out{kPresVersion};
    PresComment(out, kPresCtab, PresTable(pre));
    // One count word, then two words per literal. The count must already be checked against the
    // block, as FxReadPreshader does before calling; words after the counted literals are dropped.
    PresComment(out, kPresClit, std::vector<uint32_t>(clit.body, clit.body + 1 + 2 * size_t(clit.body[0])));
    std::vector<uint32_t> code{static_cast<uint32_t>(pre.code.size())};
    for (const FxPreshader::Instruction& ins : pre.code)
    {
        code.push_back(PresCodeWord(ins));
        code.push_back(ins.sources);
        for (uint32_t k = 0; k <= ins.sources; ++k)
        {
            const FxPreshader::Operand& o = k < ins.sources ? ins.in[k] : ins.out;
            // The leading zero is the relative-address count, the one value PresInstruction
            // accepts.
            code.insert(code.end(), {0u, PresKindWord(o.where), o.index});
        }
    }
    PresComment(out, kPresFxlc, code);
    out.push_back(kPresEnd);
    return out;
}

} // namespace

// Walks the comments that follow the first word and stops at the first word that is no comment.
// first and count are set just when a preshader is found.
bool FxFindPreshader(const std::vector<uint32_t>& code, size_t& first, size_t& count)
{
    size_t i = 1;
    while (i < code.size() && (code[i] & 0xFFFF) == 0xFFFE)
    {
        const size_t words = (code[i] >> 16) & 0x7FFF;
        // Must precede the tag test, which reads the word after the comment's header.
        if (words > code.size() - i - 1)
            return false;
        if (words >= 1 && code[i + 1] == kPresTag)
        {
            // The range leaves out the tag: a comment at word 1 of length 10 gives first = 3 and
            // count = 9, as FxReadPreshader expects.
            first = i + 2;
            count = words - 1;
            return true;
        }
        i += 1 + words;
    }
    return false;
}

bool FxReadPreshader(const uint32_t* words, size_t count, FxPreshader& out, std::string& error)
{
    // Clears results of an earlier read, since inputs and code are appended to.
    out = FxPreshader{};
    std::vector<PresBlock> blocks;
    // The order matters: blocks[0] and blocks[2] exist just when PresBlocks has succeeded, and
    // each later step is skipped after a failure.
    if (!PresBlocks(words, count, blocks, error) || !PresInputs(blocks[0], out, error) ||
        !PresCode(blocks[2], out, error))
        return false;
    const PresBlock& clit = blocks[1];
    // Each literal takes two words after the count. Dividing the size avoids doubling an unchecked
    // count.
    if (clit.words < 1 || clit.body[0] > (clit.words - 1) / 2)
    {
        error = "preshader literals past their block";
        return false;
    }
    // Comes before the rewriting, so operands outside the inputs, literals or outputs never reach
    // the parser.
    if (!PresBounds(out, clit.body[0], false, error))
        return false;
    // The parser reads the preshader as written again from the walk's reading; its reading
    // gives the literals and the program's temporaries, and must agree with the walk.
    const std::vector<uint32_t> rewritten = PresRewrite(out, clit);
    std::unique_ptr<const MOJOSHADER_preshader, PresFree> parsed(
        MOJOSHADER_parsePreshader(reinterpret_cast<const unsigned char*>(rewritten.data()),
                                  static_cast<unsigned>(rewritten.size() * 4), nullptr, nullptr, nullptr));
    if (!parsed || parsed->instruction_count != out.code.size() || parsed->literal_count != clit.body[0])
    {
        error = "a preshader the preshader reader refuses";
        return false;
    }
    // Copied, because the parsed preshader is freed when this function returns.
    out.literals.assign(parsed->literals, parsed->literals + parsed->literal_count);
    out.temps = parsed->temp_count;
    // The parser counts the result among the operands, hence the one added to the sources.
    for (size_t i = 0; i < out.code.size(); ++i)
        if (parsed->instructions[i].element_count != out.code[i].elements ||
            parsed->instructions[i].operand_count != out.code[i].sources + 1)
        {
            error = "a preshader the preshader reader reads otherwise";
            return false;
        }
    // The first pass has already filled the flags; the second fills them again while checking the
    // temporaries against the parser's count.
    out.written.clear();
    return PresBounds(out, out.literals.size(), true, error);
}

// input must hold four floats for each of inputRegisters, and output must reach the last register
// marked in written. Output scalars that no instruction writes keep what the caller put there.
void FxPreshader::Run(const float* input, float* output) const
{
    // Fresh and zeroed for each run, so nothing carries over from one call to the next.
    std::vector<float> temp(temps, 0.0f);
    auto read = [&](const Operand& o, uint32_t i) -> float {
        switch (o.where)
        {
        case Where::Input: return input[o.index + i];
        case Where::Literal: return static_cast<float>(literals[o.index + i]);
        case Where::Temp: return temp[o.index + i];
        case Where::Output: return output[o.index + i];
        }
        return 0.0f;
    };
    for (const Instruction& ins : code)
    {
        // All components are computed before any is stored, so an instruction may write
        // temporaries that it also reads.
        float result[4] = {};
        for (uint32_t e = 0; e < ins.elements; ++e)
        {
            float v[3] = {};
            // A scalar instruction reads element 0 of its first source for each component.
            for (uint32_t k = 0; k < ins.sources; ++k)
                v[k] = read(ins.in[k], ins.scalar && k == 0 ? 0 : e);
            result[e] = PresApply(ins.op, v[0], v[1], v[2]);
        }
        uint32_t n = ins.elements;
        // Sums the products into one value: (1, 2, 3) and (4, 5, 6) give 4 + 10 + 18 = 32. Just
        // that scalar is stored, in agreement with PresSpan.
        if (ins.op == Op::Dot)
        {
            for (uint32_t e = 1; e < ins.elements; ++e)
                result[0] += result[e];
            n = 1;
        }
        for (uint32_t e = 0; e < n; ++e)
            (ins.out.where == Where::Temp ? temp[ins.out.index + e] : output[ins.out.index + e]) = result[e];
    }
}

} // namespace fxdata
