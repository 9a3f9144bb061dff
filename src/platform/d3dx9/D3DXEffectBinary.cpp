// The compiled effect file: a 0xFEFF0901 tag, the size of a data area, the data area (type
// descriptions, values and names, each at a 4-byte aligned offset from the area's start), then
// the parameters, the techniques with their passes and states, and the objects: strings
// ("small" objects, by object number) and the shaders and parameter names that states carry
// ("large" objects, by technique, pass and state). A large object of code for a state that
// takes a value is an expression: a preshader program worked out from parameters when the state
// is sent. Every word is little-endian.
//
// States are numbered by their place in the effect state table: the render states 0-102, the
// texture stage states from 103, then NPatchMode, FVF, the transforms (projection, view, world,
// texture), the material's members, the light's members and LightEnable (121-145), the
// shaders 146 and 147, the vertex and pixel shader constants (148-163: F, B, I, the plain form
// and 1-4 each), the sampler states from 0xA4 (Texture, then the sampler states by their device
// number) and Sampler (178). ClipPlane, which the table lacks, is 179 in our files. A state of
// several numbers (a colour, a vector, a matrix, constants) holds them as a vector or, past
// four, as rows of four.
#include "platform/d3d9/D3D9Device.h"
#include "platform/d3dx9/D3DXEffectData.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace fxdata
{

namespace
{

// Words go out low byte first, so a file with this tag begins with the bytes 01 09 FF FE.
constexpr uint32_t kFxbTag = 0xFEFF0901;
// Doubles as the base of the sampler states: sampler state n is stored as 164 + n, so 1 to 13 take
// 165 to 177 and end right below kFxbSamplerObjectOp.
constexpr uint32_t kFxbTextureOp = 0xA4;
constexpr uint32_t kFxbVertexShaderOp = 146;
constexpr uint32_t kFxbPixelShaderOp = 147;
constexpr uint32_t kFxbStageOpBase = 103;
constexpr uint32_t kFxbLargeShader = 0;    // a large object holding shader code or an expression
constexpr uint32_t kFxbLargeParameter = 1; // a large object naming the parameter a state reads
// Stands in a large object's technique word when the object belongs to a sampler state; the word
// after it is then a parameter number instead of a pass number.
constexpr uint32_t kFxbNoTechnique = 0xFFFFFFFF;
// What a reader accepts: names, element counts and objects of a size no effect file needs.
constexpr uint32_t kFxbMaxText = 1u << 16;
// Checked before anything is sized by the count: a type record with 4096 elements passes, one with
// 4097 fails the read.
constexpr uint32_t kFxbMaxElements = 4096;

// Render states in the order of their state numbers.
constexpr uint32_t kFxbRenderOps[] = {
    7,   8,   9,   14,  15,  16,  19,  20,  22,  23,  24,  25,  26,  27,  28,  29,  34,  35,  36,  37,  38,
    48,  52,  53,  54,  55,  56,  57,  58,  59,  60,  128, 129, 130, 131, 132, 133, 134, 135, 198, 199, 200,
    201, 202, 203, 204, 205, 136, 137, 139, 140, 141, 142, 143, 145, 146, 147, 148, 151, 152, 154, 155, 156,
    157, 158, 159, 160, 161, 162, 163, 165, 166, 167, 168, 170, 171, 172, 173, 174, 175, 176, 178, 179, 180,
    181, 182, 183, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 206, 207, 208, 209};
// An entry's position is its number in the file, so 103 entries fill 0 to 102 and end right below
// kFxbStageOpBase. An entry added or dropped in the middle would renumber every state after it.
static_assert(sizeof(kFxbRenderOps) / sizeof(kFxbRenderOps[0]) == 103);
// Texture stage states in the order of their state numbers, from kFxbStageOpBase.
constexpr uint32_t kFxbStageOps[] = {1, 26, 2, 3, 4, 27, 5, 6, 28, 7, 8, 9, 10, 11, 22, 23, 24, 32};
// The 18 texture stage entries take 103 to 120, which makes this the next free number.
constexpr uint32_t kFxbNPatchModeOp = 121;
constexpr uint32_t kFxbFvfOp = 122;
// The transforms from 123, by their device number (the world's and texture's first).
constexpr uint32_t kFxbTransformOpBase = 123;
// Position plus 123 is the file number: 3 is stored as 123, 2 as 124, 256 as 125 and 16 as 126. A
// transform row with another id has no number and cannot be written.
constexpr uint32_t kFxbTransforms[] = {3, 2, 256, 16};
constexpr uint32_t kFxbMaterialOpBase = 127; // diffuse, ambient, specular, emissive, power
constexpr uint32_t kFxbLightOpBase = 132;    // type ... phi, in the order of fxstates::kLight*
constexpr uint32_t kFxbLightEnableOp = 145;
// Eight forms for each of the two shader kinds fill 148 to 163, so the block ends right below
// kFxbTextureOp (164).
constexpr uint32_t kFxbConstantOpBase = 148; // the names below, vertex then pixel
// The order is part of the file format. Form "1" sits at place 4, so VertexShaderConstant1 is 148
// + 4 = 152, and PixelShaderConstantF is 148 + 8 = 156.
constexpr const char* kFxbConstantForms[] = {"F", "B", "I", "", "1", "2", "3", "4"};
constexpr uint32_t kFxbSamplerObjectOp = 178;
constexpr uint32_t kFxbClipPlaneOp = 179;

// Turns a device state number into its place in a table, which is what the file stores. On a miss
// index keeps its old value, so callers must test the result.
template <size_t N>
bool FxbIndexOf(const uint32_t (&table)[N], uint32_t id, uint32_t& index)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i] == id)
        {
            index = static_cast<uint32_t>(i);
            return true;
        }
    return false;
}

// The name of shader-constant state i (0-15) of the table.
std::string FxbConstantName(uint32_t i)
{
    // For i = 13 the prefix is the pixel one and 13 % 8 = 5 picks form "2", which gives
    // PixelShaderConstant2.
    return std::string(i < 8 ? "VertexShaderConstant" : "PixelShaderConstant") + kFxbConstantForms[i % 8];
}

// Gives the file number of a state row, the reverse of FxbRowOf; a state added to one must be
// added to the other or files will not read back. The op is meaningful only when the result is
// true, since the material and light cases store it before they check the range.
bool FxbOpOf(const fxstates::Row& row, uint32_t& op)
{
    using fxstates::Target;
    switch (row.target)
    {
    case Target::Render: return FxbIndexOf(kFxbRenderOps, row.id, op);
    case Target::TextureStage:
        // The place found is relative to the stage table and the base is added afterwards: stage
        // state 26 is at place 1 and becomes 104.
        if (!FxbIndexOf(kFxbStageOps, row.id, op))
            return false;
        op += kFxbStageOpBase;
        return true;
    case Target::Sampler: op = kFxbTextureOp + row.id; return true;
    case Target::Texture: op = kFxbTextureOp; return true;
    case Target::VertexShader: op = kFxbVertexShaderOp; return true;
    case Target::PixelShader: op = kFxbPixelShaderOp; return true;
    case Target::NPatchMode: op = kFxbNPatchModeOp; return true;
    case Target::Fvf: op = kFxbFvfOp; return true;
    case Target::Transform:
        if (!FxbIndexOf(kFxbTransforms, row.id, op))
            return false;
        op += kFxbTransformOpBase;
        return true;
    case Target::Material: op = kFxbMaterialOpBase + row.id; return row.id <= fxstates::kMaterialPower;
    case Target::Light: op = kFxbLightOpBase + row.id; return row.id <= fxstates::kLightPhi;
    case Target::LightEnable: op = kFxbLightEnableOp; return true;
    case Target::ShaderConstant:
        // The sixteen constant states are told apart by name, not by an id that maps to a number.
        // The match compares addresses, so the row must come from the same state table that
        // FindState searches.
        for (uint32_t i = 0; i < 16; ++i)
            if (fxstates::FindState(FxbConstantName(i)) == &row)
            {
                op = kFxbConstantOpBase + i;
                return true;
            }
        return false;
    case Target::SamplerObject: op = kFxbSamplerObjectOp; return true;
    case Target::ClipPlane: op = kFxbClipPlaneOp; return true;
    // FxbWriter::State turns this false into an error that names the state, so the effect is
    // refused instead of being written without it.
    default: return false; // states this writer does not keep
    }
}

// Finds the state row for a number read from a file. A number in none of the ranges gives null,
// which ReadSampler and ReadTechniques report as a failed read.
const fxstates::Row* FxbRowOf(uint32_t op)
{
    using fxstates::Target;
    constexpr uint32_t renderCount = sizeof(kFxbRenderOps) / sizeof(kFxbRenderOps[0]);
    constexpr uint32_t stageCount = sizeof(kFxbStageOps) / sizeof(kFxbStageOps[0]);
    if (op < renderCount)
        return fxstates::FindState(Target::Render, kFxbRenderOps[op]);
    if (op >= kFxbStageOpBase && op < kFxbStageOpBase + stageCount)
        return fxstates::FindState(Target::TextureStage, kFxbStageOps[op - kFxbStageOpBase]);
    if (op == kFxbVertexShaderOp)
        return fxstates::FindState(Target::VertexShader, 0);
    if (op == kFxbPixelShaderOp)
        return fxstates::FindState(Target::PixelShader, 0);
    if (op == kFxbTextureOp)
        return fxstates::FindState(Target::Texture, 0);
    // Covers 165 to 177. The number 164 itself was taken as Texture just above, so the difference
    // runs from 1 to 13, the device's own sampler state numbers.
    if (op > kFxbTextureOp && op <= kFxbTextureOp + 13)
        return fxstates::FindState(Target::Sampler, op - kFxbTextureOp);
    if (op == kFxbNPatchModeOp)
        return fxstates::FindState(Target::NPatchMode, 0);
    if (op == kFxbFvfOp)
        return fxstates::FindState(Target::Fvf, 0);
    if (op >= kFxbTransformOpBase && op < kFxbTransformOpBase + 4)
        return fxstates::FindState(Target::Transform, kFxbTransforms[op - kFxbTransformOpBase]);
    if (op >= kFxbMaterialOpBase && op <= kFxbMaterialOpBase + fxstates::kMaterialPower)
        return fxstates::FindState(Target::Material, op - kFxbMaterialOpBase);
    if (op >= kFxbLightOpBase && op <= kFxbLightOpBase + fxstates::kLightPhi)
        return fxstates::FindState(Target::Light, op - kFxbLightOpBase);
    if (op == kFxbLightEnableOp)
        return fxstates::FindState(Target::LightEnable, 0);
    // Goes back through the same name that FxbOpOf searched for, so both directions agree as long
    // as FxbConstantName is the one place that builds it.
    if (op >= kFxbConstantOpBase && op < kFxbConstantOpBase + 16)
        return fxstates::FindState(FxbConstantName(op - kFxbConstantOpBase));
    if (op == kFxbSamplerObjectOp)
        return fxstates::FindState(Target::SamplerObject, 0);
    if (op == kFxbClipPlaneOp)
        return fxstates::FindState(Target::ClipPlane, 0);
    return nullptr;
}

// Whether shader code keeps its tokens inside its words: the comments, the instructions of
// shader model 2 and later (which carry their lengths), and one end token as the last word.
// The device and the constant-table reader take code without a size, so code from a file is
// checked before it reaches them.
bool FxbCodeIsWhole(const std::vector<uint32_t>& code)
{
    constexpr uint32_t endToken = 0x0000FFFF;
    // The shortest code accepted is a version token followed by the end token.
    if (code.size() < 2 || code.back() != endToken)
        return false;
    // The major version is in bits 8 to 15 of the version token: 0xFFFE0200 gives 2 and carries
    // instruction lengths, 0xFFFE0101 gives 1 and does not.
    const bool lengths = ((code[0] >> 8) & 0xFF) >= 2;
    size_t i = 1;
    bool inComments = true;
    while (i < code.size())
    {
        const uint32_t token = code[i];
        // An end token reached by the walk must be the last word. One found earlier would leave
        // words behind it that a reader stopping there would not see.
        if (token == endToken)
            return i == code.size() - 1;
        size_t words = 0;
        // Comments are recognised first because their length field is wider: 0x0005FFFE skips five
        // words. Otherwise a model 2 instruction gives its length in bits 24 to 27, so 0x02000001
        // skips two.
        if ((token & 0xFFFF) == 0xFFFE)
            words = (token >> 16) & 0x7FFF;
        else if (lengths)
            words = (token >> 24) & 0x0F;
        else if (inComments)
            inComments = false;
        // Without lengths the walk cannot step over operands, so it stops at the first token that
        // is no comment and asks that the first 0x0000FFFF from there on be the last word. An
        // operand with that same value makes the code refused.
        if (!lengths && !inComments)
            return std::find(code.begin() + static_cast<std::ptrdiff_t>(i), code.end(), endToken) == code.end() - 1;
        // The words skipped must lie inside the code: at i = 5 of 8 words only two can follow the
        // token, so a length of 3 fails. This also keeps i from passing the size.
        if (words >= code.size() - i)
            return false;
        i += 1 + words;
    }
    // Reached when the final word, though it equals the end token, was swallowed as the body of a
    // comment or instruction, so no end token was met by the walk.
    return false;
}

// ---- writing ----

class FxbWriter
{
public:
    // Keeps a reference, so the effect data must outlive the writer. The zero word has to go in
    // before any record: otherwise a real name could land at offset 0, which AreaText reads as
    // empty.
    explicit FxbWriter(const FxData& fx) : m_fx(fx) { Word(m_area, 0); } // offset 0: the empty name

    // Meant to run once per writer, since it appends to the member buffers without clearing them.
    // On failure out is left as it was and errors holds the reason.
    bool Write(std::vector<uint8_t>& out, std::string& errors);

private:
    // The first three numbers are the address of the state the object belongs to. index is a pass
    // number, or a parameter number when technique is kFxbNoTechnique; type is one of the two
    // kFxbLarge kinds.
    struct Large
    {
        uint32_t technique, index, state, type;
        std::vector<uint8_t> bytes;
    };
    const FxData& m_fx;
    // The area and the tables grow side by side because each table record needs the offset of data
    // just placed in the area, while the file wants the whole area, and its size, first.
    std::vector<uint8_t> m_area, m_body;
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> m_small; // strings with their 0, shader code
    std::vector<Large> m_large;
    // Also the number of objects the file declares, so it is one above the highest number handed
    // out. FxbReader::Object refuses 0.
    uint32_t m_objects = 1; // object 0 is never used
    // Methods that fail set this and return; the others carry on, and Write checks it once after
    // the last pass. With several failures the last one is reported.
    std::string m_error;

    // Writes by shifting, so the byte order of the machine does not matter: 0x00000103 becomes 03
    // 01 00 00.
    static void Word(std::vector<uint8_t>& to, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            to.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    // Lengths are stored without these zeros; ReadObjects rounds the length up the same way to
    // find the next record, so the two must keep the same alignment.
    static void Pad(std::vector<uint8_t>& to)
    {
        while (to.size() % 4)
            to.push_back(0);
    }
    uint32_t Here() const { return static_cast<uint32_t>(m_area.size()); }
    // Stores the length with the closing 0 counted, the characters, the 0 and the padding. A
    // four-letter name takes 4 + 5 + 3 = 12 bytes. An empty one writes nothing and answers the
    // shared offset 0.
    uint32_t Name(const std::string& text)
    {
        if (text.empty())
            return 0;
        const uint32_t at = Here();
        Word(m_area, static_cast<uint32_t>(text.size() + 1));
        m_area.insert(m_area.end(), text.begin(), text.end());
        m_area.push_back(0);
        Pad(m_area);
        return at;
    }
    // Writes a type record: five words for an object, seven for numbers, the 20 and 28 bytes
    // ReadType expects. Columns come before rows, both in the record and in the arguments.
    uint32_t TypeOf(uint32_t type, uint32_t cls, const std::string& name, const std::string& semantic,
                    uint32_t elements, uint32_t cols = 0, uint32_t rows = 0)
    {
        // The names go into the area before the record's offset is taken; written later they would
        // fall between the record's words.
        const uint32_t nameAt = Name(name), semanticAt = Name(semantic);
        const uint32_t at = Here();
        for (uint32_t v : {type, cls, nameAt, semanticAt, elements})
            Word(m_area, v);
        if (cls != D3DXPC_OBJECT)
        {
            Word(m_area, cols);
            Word(m_area, rows);
        }
        return at;
    }
    // A struct's type: its record (elements for an array of structs), the member count, then
    // each member's record in turn, a struct member's with its own members after it. Every
    // name is written first, so the records follow one another.
    uint32_t StructType(const FxItem& item)
    {
        // Gathered depth first, and StructRecord uses them up in the same order through next.
        // Changing the order of one walk without the other would attach names to the wrong
        // members.
        std::vector<std::pair<uint32_t, uint32_t>> names;
        MemberNames(FxData::Shape(item), names);
        const uint32_t nameAt = Name(item.name), semanticAt = Name(item.semantic);
        const uint32_t at = Here();
        size_t next = 0;
        StructRecord(item, nameAt, semanticAt, names, next);
        return at;
    }
    void MemberNames(const FxItem& shape, std::vector<std::pair<uint32_t, uint32_t>>& names)
    {
        for (const auto& m : shape.members)
        {
            names.push_back({Name(m->name), Name(m->semantic)});
            if (m->cls == D3DXPC_STRUCT)
                MemberNames(FxData::Shape(*m), names);
        }
    }
    // Writes six words, 24 bytes, and then the members; ReadStructType starts reading members at
    // that same distance. The element count comes from the item itself, the members from its
    // shape.
    void StructRecord(const FxItem& item, uint32_t nameAt, uint32_t semanticAt,
                      const std::vector<std::pair<uint32_t, uint32_t>>& names, size_t& next)
    {
        const FxItem& shape = FxData::Shape(item);
        for (uint32_t v : {static_cast<uint32_t>(D3DXPT_VOID), static_cast<uint32_t>(D3DXPC_STRUCT), nameAt, semanticAt,
                           item.elements, static_cast<uint32_t>(shape.members.size())})
            Word(m_area, v);
        for (const auto& member : shape.members)
        {
            const FxItem& m = *member;
            // Takes the member's own pair before going into it, so that a nested struct's pair is
            // followed by those of its members, as MemberNames stored them.
            const auto [memberName, memberSemantic] = names[next++];
            if (m.cls == D3DXPC_STRUCT)
            {
                StructRecord(m, memberName, memberSemantic, names, next);
                continue;
            }
            for (uint32_t v : {static_cast<uint32_t>(m.type), static_cast<uint32_t>(m.cls), memberName, memberSemantic,
                               m.elements, m.cols, m.rows})
                Word(m_area, v);
        }
    }
    // Stores a value and answers its offset. An empty list writes nothing, and the offset is then
    // simply the end of the area.
    uint32_t Words(const std::vector<uint32_t>& words)
    {
        const uint32_t at = Here();
        for (uint32_t w : words)
            Word(m_area, w);
        return at;
    }
    uint32_t NewObject() { return m_objects++; }
    void Item(const FxItem& item, uint32_t parameterIndex);
    void ItemValue(const FxItem& item, uint32_t parameterIndex, uint32_t& type, uint32_t& value);
    void Annotations(const std::vector<std::unique_ptr<FxItem>>& annotations);
    void State(const FxState& st, uint32_t index, uint32_t technique, uint32_t pass, uint32_t state);
    // The numbers of a state of several: a vector of up to four, else rows of four (the last
    // filled with 0); shader constants of ints and bools in their own type.
    void Numbers(const FxState& st, uint32_t& type, uint32_t& value)
    {
        // Three numbers give one row of 3; six give (6 + 3) / 4 = 2 rows of 4, eight words with
        // the last two left 0. Sixteen give four rows, the most ReadStateNumbers takes.
        const size_t n = st.floats.size();
        const uint32_t rows = static_cast<uint32_t>(n <= 4 ? 1 : (n + 3) / 4),
                       cols = n <= 4 ? static_cast<uint32_t>(n) : 4;
        // Only shader constants can be of ints or bools; the numbers of other states stay floats.
        // The kind decides both how each word is encoded below and the type the reader decodes it
        // by.
        D3DXPARAMETER_TYPE kind = D3DXPT_FLOAT;
        if (st.row->target == fxstates::Target::ShaderConstant && (st.row->id & fxstates::kConstantBool))
            kind = D3DXPT_BOOL;
        else if (st.row->target == fxstates::Target::ShaderConstant && (st.row->id & fxstates::kConstantInt))
            kind = D3DXPT_INT;
        std::vector<uint32_t> words(static_cast<size_t>(rows) * cols, 0);
        for (size_t i = 0; i < n; ++i)
        {
            const double v = st.floats[i];
            // Converting a double outside the int range is undefined in C++, so ints are clamped
            // first and infinities and NaN become 0: 3000000000 is stored as 2147483647. A bool is
            // stored as 1 for a number other than 0.
            words[i] = kind == D3DXPT_FLOAT ? FxFloatBits(static_cast<float>(v))
                       : kind == D3DXPT_INT ? static_cast<uint32_t>(static_cast<int32_t>(
                                                  std::isfinite(v) ? std::clamp(v, -2147483648.0, 2147483647.0) : 0.0))
                                            : (v != 0.0 ? 1u : 0u);
        }
        type = TypeOf(kind, rows > 1 ? D3DXPC_MATRIX_ROWS : D3DXPC_VECTOR, "", "", 0, cols, rows);
        value = Words(words);
    }
    void Shader(bool pixel, int shader, uint32_t technique, uint32_t pass, uint32_t state);
    // Rebuilds the full code of a shader, putting back the preshader comment that AddCode cut out.
    // It goes directly after the version token, ahead of the instructions, where a comment may
    // stand.
    std::vector<uint8_t> CodeBytes(int shader) const
    {
        const FxShader& s = *m_fx.shaders[static_cast<size_t>(shader)];
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < s.code.size(); ++i)
        {
            Word(bytes, s.code[i]);
            if (i == 0) // the version token; a preshader read from a file follows it
                for (uint32_t w : s.preshaderComment)
                    Word(bytes, w);
        }
        return bytes;
    }
    // Records that a state reads a parameter by storing the parameter's name with its closing 0;
    // the reader looks it up again by that name. Without a parameter nothing is added and the
    // state keeps its stored value.
    void ParameterName(const FxItem* parameter, uint32_t technique, uint32_t pass, uint32_t state)
    {
        if (!parameter)
            return;
        Large large{technique, pass, state, kFxbLargeParameter, {}};
        large.bytes.assign(parameter->name.begin(), parameter->name.end());
        large.bytes.push_back(0);
        m_large.push_back(std::move(large));
    }
    // An expression read from a compiled effect, written back as it was read.
    void Expression(const FxExpression* expression, uint32_t technique, uint32_t pass, uint32_t state)
    {
        // Most callers pass a pointer that may be null, which means the state has a plain value
        // and needs no object.
        if (!expression)
            return;
        Large large{technique, pass, state, kFxbLargeShader, {}};
        for (uint32_t w : expression->words)
            Word(large.bytes, w);
        m_large.push_back(std::move(large));
    }
};

void FxbWriter::Annotations(const std::vector<std::unique_ptr<FxItem>>& annotations)
{
    for (const auto& a : annotations)
    {
        uint32_t type = 0, value = 0;
        // An annotation has no number among the top-level parameters, so none can be passed. Its
        // record is just the two words, with no flags; ReadAnnotations sets the annotation flag
        // itself.
        ItemValue(*a, kFxbNoTechnique, type, value);
        Word(m_body, type);
        Word(m_body, value);
    }
}

// A state's type and value: a number, a texture or a parameter read when sent (named by a
// large object), or a shader object.
void FxbWriter::State(const FxState& st, uint32_t index, uint32_t technique, uint32_t pass, uint32_t state)
{
    // Writes one pass state. The argument state is its place in the pass's list and becomes part
    // of the address of any large object; index is the stage, sampler, light or register the state
    // applies to.
    uint32_t op = 0;
    if (!FxbOpOf(*st.row, op))
    {
        m_error = std::string("state '") + st.row->name + "' has no number in compiled effects";
        return;
    }
    uint32_t type = 0, value = 0;
    if (st.row->target == fxstates::Target::Texture)
    {
        type = TypeOf(D3DXPT_TEXTURE, D3DXPC_OBJECT, "", "", 0);
        // The object number only gives the record a valid value. Which texture is bound comes from
        // the parameter name added below, and no small object is written for this number.
        value = Words({NewObject()});
    }
    else if (st.row->target == fxstates::Target::SamplerObject)
    {
        type = TypeOf(D3DXPT_SAMPLER, D3DXPC_OBJECT, "", "", 0);
        value = Words({0}); // a sampler of no states of its own: the parameter named says which
    }
    else if (st.row->form == fxstates::Form::Floats && !st.floats.empty() && !st.parameter && !st.expression)
        Numbers(st, type, value);
    else
    {
        // A state of several numbers also ends here when a parameter or an expression supplies
        // them, or when it has none: it then gets one placeholder word. A float's bits are already
        // in value, so only the type differs.
        const bool isFloat = st.row->form == fxstates::Form::Float;
        type = TypeOf(isFloat ? D3DXPT_FLOAT : D3DXPT_INT, D3DXPC_SCALAR, "", "", 0, 1, 1);
        value = Words({st.value});
    }
    // Both go to the list of large objects and not to the tables, so the state's record stays four
    // words, the 16 bytes ReadTechniques counts on.
    ParameterName(st.parameter, technique, pass, state);
    Expression(st.expression.get(), technique, pass, state);
    for (uint32_t v : {op, index, type, value})
        Word(m_body, v);
}

// A pass's shader: its code, or NULL. A pass naming a shader parameter carries the parameter's
// code as its own, the form every reader of compiled effects takes; a reader that finds a
// parameter named instead takes that parameter's shader.
void FxbWriter::Shader(bool pixel, int shader, uint32_t technique, uint32_t pass, uint32_t state)
{
    // The object number is taken so the value refers to something valid; the code itself travels
    // as a large object addressed by technique, pass and state.
    const uint32_t type = TypeOf(pixel ? D3DXPT_PIXELSHADER : D3DXPT_VERTEXSHADER, D3DXPC_OBJECT, "", "", 0);
    const uint32_t value = Words({NewObject()});
    for (uint32_t v : {pixel ? kFxbPixelShaderOp : kFxbVertexShaderOp, 0u, type, value})
        Word(m_body, v);
    // A negative number is a pass that sets the shader to NULL. The state is still written, and
    // with no code following, the reader leaves the shader at -1.
    if (shader < 0)
        return;
    m_large.push_back({technique, pass, state, kFxbLargeShader, CodeBytes(shader)});
}

// Writes an item's type and value into the area and hands back both offsets. Numbers and structs
// store their words in place, strings, textures and shaders store an object number, and samplers
// store a table of states.
void FxbWriter::ItemValue(const FxItem& item, uint32_t parameterIndex, uint32_t& type, uint32_t& value)
{
    if (item.IsNumeric())
    {
        type = TypeOf(item.type, item.cls, item.name, item.semantic, item.elements, item.cols, item.rows);
        value = Words(item.words);
        return;
    }
    if (item.cls == D3DXPC_STRUCT)
    {
        type = StructType(item);
        value = Words(item.words);
        return;
    }
    type = TypeOf(item.type, D3DXPC_OBJECT, item.name, item.semantic, item.elements);
    const bool sampler = item.type >= D3DXPT_SAMPLER && item.type <= D3DXPT_SAMPLERCUBE;
    if (!sampler)
    {
        // The number is taken even when no contents follow, as for a texture without text or a
        // shader parameter set to NULL. The reader then finds no small object for it and leaves
        // the item empty.
        const uint32_t object = NewObject();
        value = Words({object});
        if (item.IsShader())
        {
            if (item.shader >= 0)
                m_small.push_back({object, CodeBytes(item.shader)});
        }
        else if (item.type == D3DXPT_STRING || !item.text.empty())
        {
            // An empty string is still written, as a single 0 byte, while a texture gets an object
            // only when it has text. The length stored includes the 0, so three letters make 4
            // bytes.
            std::vector<uint8_t> text(item.text.begin(), item.text.end());
            text.push_back(0);
            m_small.push_back({object, std::move(text)});
        }
        return;
    }
    // A sampler: its states, each a number or the texture or parameter it reads.
    std::vector<uint8_t> states;
    // The table is built aside because the loop itself puts type records and values into the area.
    // Written directly, those would fall between the table's entries, which the reader steps
    // through 16 bytes apart.
    Word(states, static_cast<uint32_t>(item.samplerStates.size()));
    for (size_t i = 0; i < item.samplerStates.size(); ++i)
    {
        FxState st;
        try
        {
            // Sampler states are kept as name and value and resolved only here. A value that
            // cannot be resolved throws, and the text of the error becomes the error of the whole
            // write.
            st = m_fx.ResolveState(item.samplerStates[i], true);
        }
        catch (const hlsl::Error& e)
        {
            m_error = e.what();
            return;
        }
        uint32_t op = 0;
        FxbOpOf(*st.row, op);
        uint32_t stType = 0, stValue = 0;
        if (st.row->target == fxstates::Target::Texture)
        {
            stType = TypeOf(D3DXPT_TEXTURE, D3DXPC_OBJECT, "", "", 0);
            stValue = Words({NewObject()});
        }
        else
        {
            stType = TypeOf(st.row->form == fxstates::Form::Float ? D3DXPT_FLOAT : D3DXPT_INT, D3DXPC_SCALAR, "", "", 0,
                            1, 1);
            stValue = Words({st.value});
        }
        // The address ApplyLarge looks up: no technique, the number of the sampler parameter, and
        // the place of the state in its list.
        ParameterName(st.parameter, kFxbNoTechnique, parameterIndex, static_cast<uint32_t>(i));
        // The list of expressions may be shorter than the list of states, or empty, since the
        // reader sizes it only when a sampler has an expression.
        if (i < item.samplerExpressions.size())
            Expression(item.samplerExpressions[i].get(), kFxbNoTechnique, parameterIndex, static_cast<uint32_t>(i));
        for (uint32_t v : {op, 0u, stType, stValue})
            Word(states, v);
    }
    // Taken after the loop, so the value points at the finished table and not at the pieces its
    // entries refer to.
    value = Here();
    m_area.insert(m_area.end(), states.begin(), states.end());
}

// Writes a top-level parameter: type, value, flags and annotation count, then the annotations. The
// parameter's number is passed down because large objects for its sampler states are addressed by
// it.
void FxbWriter::Item(const FxItem& item, uint32_t parameterIndex)
{
    uint32_t type = 0, value = 0;
    ItemValue(item, parameterIndex, type, value);
    Word(m_body, type);
    Word(m_body, value);
    Word(m_body, item.flags);
    Word(m_body, static_cast<uint32_t>(item.annotations.size()));
    Annotations(item.annotations);
}

// Runs in file order: parameters, techniques, then objects. The objects come last because the
// walks over the first two are what fill both object lists and the final object count.
bool FxbWriter::Write(std::vector<uint8_t>& out, std::string& errors)
{
    for (size_t p = 0; p < m_fx.parameters.size(); ++p)
        Item(*m_fx.parameters[p], static_cast<uint32_t>(p));
    for (size_t t = 0; t < m_fx.techniques.size(); ++t)
    {
        const FxTechnique& technique = *m_fx.techniques[t];
        Word(m_body, Name(technique.name));
        Word(m_body, static_cast<uint32_t>(technique.annotations.size()));
        Word(m_body, static_cast<uint32_t>(technique.passes.size()));
        Annotations(technique.annotations);
        for (size_t p = 0; p < technique.passes.size(); ++p)
        {
            const FxPass& pass = *technique.passes[p];
            // Shaders count as states and are written after the others: a pass with three states
            // and both shaders has 5, with the vertex shader at place 3 and the pixel shader at
            // place 4.
            const uint32_t count = static_cast<uint32_t>(pass.states.size()) + (pass.setsVertexShader ? 1 : 0) +
                                   (pass.setsPixelShader ? 1 : 0);
            Word(m_body, Name(pass.name));
            Word(m_body, static_cast<uint32_t>(pass.annotations.size()));
            Word(m_body, count);
            Annotations(pass.annotations);
            uint32_t s = 0;
            for (; s < pass.states.size(); ++s)
                State(pass.states[s], pass.states[s].index, static_cast<uint32_t>(t), static_cast<uint32_t>(p), s);
            if (pass.setsVertexShader)
                Shader(false, pass.vertexShader, static_cast<uint32_t>(t), static_cast<uint32_t>(p), s++);
            if (pass.setsPixelShader)
                Shader(true, pass.pixelShader, static_cast<uint32_t>(t), static_cast<uint32_t>(p), s++);
        }
    }
    // Tested before out is touched, so an effect with a state that cannot be written produces no
    // partial file.
    if (!m_error.empty())
    {
        errors = m_error;
        return false;
    }
    // Both counts stand before the first small object, because ReadObjects reads the two together
    // before it walks either list.
    Word(m_body, static_cast<uint32_t>(m_small.size()));
    Word(m_body, static_cast<uint32_t>(m_large.size()));
    for (const auto& [object, bytes] : m_small)
    {
        Word(m_body, object);
        // The length without padding. The reader needs the exact size to know how much is code or
        // text, and rounds it up only to step on.
        Word(m_body, static_cast<uint32_t>(bytes.size()));
        m_body.insert(m_body.end(), bytes.begin(), bytes.end());
        Pad(m_body);
    }
    for (const Large& large : m_large)
    {
        // The third word is written as 0 and skipped by the reader. With the length that follows,
        // the head of a large object is six words.
        for (uint32_t v : {large.technique, large.index, 0u, large.state, large.type})
            Word(m_body, v);
        Word(m_body, static_cast<uint32_t>(large.bytes.size()));
        m_body.insert(m_body.end(), large.bytes.begin(), large.bytes.end());
        Pad(m_body);
    }
    out.clear();
    Word(out, kFxbTag);
    Word(out, static_cast<uint32_t>(m_area.size()));
    out.insert(out.end(), m_area.begin(), m_area.end());
    // Must be read out after the tables are built, since m_objects is still growing until then.
    // With three objects in use the count written is 4, because number 0 is counted too.
    for (uint32_t v :
         {static_cast<uint32_t>(m_fx.parameters.size()), static_cast<uint32_t>(m_fx.techniques.size()), 0u, m_objects})
        Word(out, v);
    out.insert(out.end(), m_body.begin(), m_body.end());
    return true;
}

// ---- reading ----

// Bounded reads of the data area and of the tables after it; the first failure names itself
// and every later read fails.
class FxbReader
{
public:
    // Copies nothing: the bytes must stay in place until Read returns. What is read goes straight
    // into fx as it is found.
    FxbReader(FxData& fx, const uint8_t* data, size_t size) : m_fx(fx), m_data(data), m_size(size) {}

    bool Read(std::string& errors);

private:
    // A state as read, with the place of its parameter or shader object.
    struct Slot
    {
        enum Kind : uint8_t
        {
            PassState,
            VertexShader,
            PixelShader
        } kind = PassState;
        // Used only for PassState; the two shader kinds live in fields of the pass and leave this
        // at 0.
        size_t state = 0; // in the pass's states
    };
    FxData& m_fx;
    const uint8_t* m_data;
    size_t m_size;
    // The area starts after the tag and size words. m_at counts from the start of the file and
    // moves through the tables, while offsets inside the area count from m_area.
    size_t m_area = 8, m_areaSize = 0, m_at = 0;
    uint32_t m_objects = 0;
    std::string m_error;
    // Indexed by object number and filled by ReadValue; null where a state, not an item, holds the
    // number. The pointers stay good when items move into their lists, since the items are on the
    // heap and only their owners move.
    std::vector<FxItem*> m_objectItems; // the item whose text a string object holds
    // By technique, pass and place in the file. Needed because shaders are not kept in the pass's
    // states: a file order of vertex shader, render state, pixel shader, render state gives the
    // two render states the places 0 and 1.
    std::vector<std::vector<std::vector<Slot>>> m_slots;
    // One budget for all parameters and annotations of the file, so many small items are limited
    // as well as one large one.
    FxBudget m_budget;

    // Answers false so that callers can return it or put it after ||. Later failures leave the
    // first message in place, which is the one closest to the cause.
    bool Fail(const std::string& why)
    {
        if (m_error.empty())
            m_error = "compiled effect: " + why;
        return false;
    }
    bool Next(uint32_t& v)
    {
        // The first test keeps the subtraction from wrapping round, so a position past the end
        // reads as a failure and not as a huge number of bytes left.
        if (m_at > m_size || m_size - m_at < 4)
            return Fail("ends early");
        v = static_cast<uint32_t>(m_data[m_at]) | static_cast<uint32_t>(m_data[m_at + 1]) << 8 |
            static_cast<uint32_t>(m_data[m_at + 2]) << 16 | static_cast<uint32_t>(m_data[m_at + 3]) << 24;
        m_at += 4;
        return true;
    }
    // Whether n records of the given size can still follow.
    bool Fits(uint64_t n, uint64_t recordBytes)
    {
        // Lets a count be refused before anything is allocated for it: 100 passes at 12 bytes each
        // need 1200 bytes left. The size is the least a record takes, and the 64-bit product
        // cannot overflow for a 32-bit count.
        return n * recordBytes <= m_size - std::min(m_at, m_size) || Fail("a count beyond the bytes left");
    }
    // Reads a word at an offset in the area without touching m_at. It records no error, so callers
    // name the failure themselves, and v is unchanged when it fails.
    bool AreaWord(uint32_t offset, uint32_t& v) const
    {
        if (offset > m_areaSize || m_areaSize - offset < 4)
            return false;
        const uint8_t* p = m_data + m_area + offset;
        v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
            static_cast<uint32_t>(p[3]) << 24;
        return true;
    }
    bool AreaText(uint32_t offset, std::string& text)
    {
        text.clear();
        if (offset == 0)
            return true;
        uint32_t length = 0;
        // The word's own check comes first and ensures four bytes after the offset, so the last
        // subtraction cannot wrap. A length of 0 is refused because a stored name counts its
        // closing 0.
        if (!AreaWord(offset, length) || length == 0 || length > kFxbMaxText || m_areaSize - offset - 4 < length)
            return Fail("a name outside the data");
        const char* p = reinterpret_cast<const char*>(m_data + m_area + offset + 4);
        // Stops at the first 0 or at the stored length, so a name without a closing 0 stays within
        // its own bytes.
        text.assign(p, strnlen(p, length));
        return true;
    }
    bool Object(uint32_t id) { return (id > 0 && id < m_objects) || Fail("an object number outside the table"); }
    bool ReadType(uint32_t at, FxItem& item, int depth = 0, uint32_t* end = nullptr);
    bool ReadValue(uint32_t type, uint32_t value, FxItem& item);
    bool ReadSampler(uint32_t value, FxItem& item);
    bool ReadStructType(uint32_t at, FxItem& item, int depth, uint32_t* end);
    // Charges an item to the shared budget. Elements must exist by then to be counted, so
    // parameters go through MakeElements first.
    bool Spend(const FxItem& item)
    {
        return m_budget.Spend(item) || Fail("parameters of more than " + std::to_string(kFxMaxEffectParts) +
                                            " handles or " + std::to_string(kFxMaxEffectNumbers) + " numbers");
    }
    bool ReadAnnotations(uint32_t count, std::vector<std::unique_ptr<FxItem>>& into);
    bool ReadStateType(uint32_t type, const fxstates::Row& row, size_t minWords, size_t maxWords, FxItem& probe);
    bool ReadStateValue(uint32_t type, uint32_t value, const fxstates::Row& row, DWORD& out);
    bool ReadStateNumbers(uint32_t type, uint32_t value, const fxstates::Row& row, std::vector<float>& out);
    bool ReadTechniques(uint32_t count);
    bool ReadObjects();
    bool ApplyLarge(uint32_t technique, uint32_t index, uint32_t state, uint32_t type, const uint8_t* bytes,
                    uint32_t length);
    bool AddCode(const uint8_t* bytes, uint32_t length, bool pixel, int& shader);
    bool ReadExpression(const uint8_t* bytes, uint32_t length, const std::string& state,
                        std::shared_ptr<const FxExpression>& out);
    bool BindInputs(const FxPreshader& program, const std::string& what, std::vector<FxItem*>& inputs);
};

// The parameter each input of a preshader program reads: the numeric parameter of its name.
bool FxbReader::BindInputs(const FxPreshader& program, const std::string& what, std::vector<FxItem*>& inputs)
{
    // Keeps the order of the program's inputs, so the entry at place i supplies input i. It needs
    // the complete parameter list, which is why code and expressions are handled only after the
    // parameters are read.
    for (const FxPreshader::Input& input : program.inputs)
    {
        FxItem* parameter = nullptr;
        // The search does not stop at a match: among numeric parameters of one name the last is
        // taken.
        for (auto& p : m_fx.parameters)
            if (p->name == input.name && p->IsNumeric())
                parameter = p.get();
        if (!parameter)
            return Fail(what + " reads '" + input.name + "', which is no numeric parameter");
        inputs.push_back(parameter);
    }
    return true;
}

// The expression of a state: a preshader program of its own (version token, constant table,
// literals, code), read by the same checked reader as a shader's, giving the state's value in
// the first component of its first result register.
bool FxbReader::ReadExpression(const uint8_t* bytes, uint32_t length, const std::string& state,
                               std::shared_ptr<const FxExpression>& out)
{
    const std::string what = "the expression of state '" + state + "'";
    // out is filled only by an earlier expression for the same state, so finding one means the
    // file holds two.
    if (out)
        return Fail("two expressions for state '" + state + "'");
    if (length == 0 || length % 4 || length > hlsl::kMaxSourceBytes)
        return Fail(what + " of " + std::to_string(length) + " bytes");
    auto expression = std::make_shared<FxExpression>();
    expression->words.resize(length / 4);
    // Copied because file bytes need not be aligned for words. The words are kept beside the
    // parsed program so that the writer can store the expression again unchanged.
    std::memcpy(expression->words.data(), bytes, length);
    std::string why;
    if (!FxReadPreshader(expression->words.data(), expression->words.size(), expression->program, why))
        return Fail(what + ": " + why);
    // The value is taken from component 0, so a program that writes only other components has
    // nothing to give and is refused here instead of when the state is sent.
    const std::vector<bool>& written = expression->program.written;
    if (written.empty() || !written[0])
        return Fail(what + " gives no value");
    if (!BindInputs(expression->program, what, expression->inputs))
        return false;
    // Assigned only when every check has passed, so a state never holds half an expression.
    out = std::move(expression);
    return true;
}

// Shader code from the file, checked before the device or the table reader sees it.
bool FxbReader::AddCode(const uint8_t* bytes, uint32_t length, bool pixel, int& shader)
{
    // Also guarantees at least one word, which the version check below reads without a further
    // test.
    if (length == 0 || length % 4 || length > hlsl::kMaxSourceBytes)
        return Fail("shader code of " + std::to_string(length) + " bytes");
    std::vector<uint32_t> code(length / 4);
    std::memcpy(code.data(), bytes, length);
    // The upper half of the version token tells the kind: 0xFFFE0300 is a vertex shader and
    // 0xFFFF0300 a pixel shader. It must match the state or parameter the code is for.
    const uint32_t version = code[0] >> 16;
    if (version != (pixel ? 0xFFFFu : 0xFFFEu))
        return Fail("a shader of the wrong kind");
    if (!FxbCodeIsWhole(code))
        return Fail("shader code whose tokens leave it");
    // A preshader is the effect's to run: the code the device and other readers get goes
    // without it, and the compiled form writes it back.
    std::shared_ptr<FxPreshader> preshader;
    std::vector<uint32_t> comment;
    size_t first = 0, count = 0;
    if (FxFindPreshader(code, first, count))
    {
        preshader = std::make_shared<FxPreshader>();
        std::string why;
        if (!FxReadPreshader(code.data() + first, count, *preshader, why))
            return Fail(why);
        // first and count cover the program alone; the cut starts two words earlier to take the
        // head of its comment too. With first = 5 and count = 20, words 3 to 24 are kept in
        // comment and removed from the code.
        const auto from = code.begin() + static_cast<std::ptrdiff_t>(first - 2);
        const auto to = code.begin() + static_cast<std::ptrdiff_t>(first + count);
        comment.assign(from, to);
        code.erase(from, to);
    }
    // The device reads the code without its size, up to the end token its walk finds.
    if (kd3d::ShaderTokenCount(code.data(), code.size()) != code.size())
        return Fail("shader code whose tokens do not end within it");
    const std::string fault = kd3d::ShaderConstantTableFault(code.data(), code.size());
    if (!fault.empty())
        return Fail("shader code with " + fault);
    shader = m_fx.AddShader(pixel, std::move(code));
    if (!preshader)
        return true;
    // The code had to be moved in first, because the preshader and its inputs are stored on the
    // shader that AddShader created. Their failure still fails the whole read.
    FxShader& added = *m_fx.shaders[static_cast<size_t>(shader)];
    if (!BindInputs(*preshader, "the preshader", added.preshaderInputs))
        return false;
    added.preshader = std::move(preshader);
    added.preshaderComment = std::move(comment);
    return true;
}

// A type record; end (when asked) is where the record ends: after a struct's members.
bool FxbReader::ReadType(uint32_t at, FxItem& item, int depth, uint32_t* end)
{
    // In file order: type, class, name offset, semantic offset, elements, then columns and rows.
    // The last two are read only for numeric classes, since an object's record ends after five
    // words.
    uint32_t w[7] = {};
    for (uint32_t i = 0; i < 5; ++i)
        if (!AreaWord(at + 4 * i, w[i]))
            return Fail("a type outside the data");
    item.type = static_cast<D3DXPARAMETER_TYPE>(w[0]);
    item.cls = static_cast<D3DXPARAMETER_CLASS>(w[1]);
    if (!AreaText(w[2], item.name) || !AreaText(w[3], item.semantic))
        return false;
    if (w[4] > kFxbMaxElements)
        return Fail("too many elements in '" + item.name + "'");
    item.elements = w[4];
    if (item.cls == D3DXPC_STRUCT)
        return ReadStructType(at, item, depth, end);
    // Lets ReadStructType find the next member, as records differ in length. Structs set end
    // themselves, because their length depends on their members.
    if (end)
        *end = at + (item.cls == D3DXPC_OBJECT ? 20 : 28);
    if (item.cls == D3DXPC_OBJECT)
    {
        item.rows = item.cols = 1;
        const bool known = (item.type >= D3DXPT_STRING && item.type <= D3DXPT_TEXTURECUBE) ||
                           (item.type >= D3DXPT_SAMPLER && item.type <= D3DXPT_SAMPLERCUBE) || item.IsShader();
        // Arrays of objects are refused, so an object item stands for a single string, texture,
        // sampler or shader.
        if (!known || item.elements)
            return Fail("unsupported object parameter '" + item.name + "'");
        return true;
    }
    // The scalar, vector and two matrix classes are the lowest values, so one comparison leaves
    // out all others; objects and structs were dealt with above.
    if (item.cls > D3DXPC_MATRIX_COLUMNS || !item.IsNumeric())
        return Fail("unsupported parameter '" + item.name + "'");
    if (!AreaWord(at + 20, w[5]) || !AreaWord(at + 24, w[6]))
        return Fail("a type outside the data");
    // The word count of an item follows from these two numbers, so each is held to 1 to 4 before
    // it is used.
    if (w[5] < 1 || w[5] > 4 || w[6] < 1 || w[6] > 4)
        return Fail("parameter '" + item.name + "' of " + std::to_string(w[6]) + " x " + std::to_string(w[5]));
    item.cols = w[5];
    item.rows = w[6];
    return true;
}

// A struct, or an array of structs: the member count, then the member records, numbers or
// structs of their own (to a bounded depth); the elements of an array take that shape.
bool FxbReader::ReadStructType(uint32_t at, FxItem& item, int depth, uint32_t* end)
{
    uint32_t count = 0;
    if (item.type != D3DXPT_VOID || !AreaWord(at + 20, count))
        return Fail("unsupported struct parameter '" + item.name + "'");
    // Each level of members adds one to depth, which bounds the recursion whatever the records
    // contain.
    if (depth >= kFxMaxStructDepth)
        return Fail("struct '" + item.name + "' nested more than " + std::to_string(kFxMaxStructDepth) + " deep");
    // No member takes less than 28 bytes: a number's record is that long and a struct's is longer.
    // With 100 bytes left after the head, at most 3 members are possible. The inner minimum keeps
    // the subtraction from wrapping.
    if (count == 0 || count > kFxMaxStructMembers || count > (m_areaSize - std::min<size_t>(m_areaSize, at + 24)) / 28)
        return Fail("struct '" + item.name + "' with " + std::to_string(count) + " members");
    FxItem shape;
    size_t parts = 0, numbers = 0;
    uint32_t next = at + 24;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto member = std::make_unique<FxItem>();
        // next is passed by value as the place to read and by address as the place to store the
        // end, so each member starts where the one before it ended.
        if (!ReadType(next, *member, depth + 1, &next))
            return false;
        if (!member->IsNumeric() && member->cls != D3DXPC_STRUCT)
            return Fail("a member of struct '" + item.name + "' that is no number");
        // Elements are made before counting so that they are included in the totals. Testing after
        // each member stops a growing struct at the first one that goes over the limit.
        FxData::MakeElements(*member);
        parts += 1 + FxData::Parts(*member);
        numbers += FxData::Numbers(*member);
        if (parts > kFxMaxParameterParts || numbers > kFxMaxParameterNumbers)
            return Fail("struct '" + item.name + "' of more than " + std::to_string(kFxMaxParameterParts) +
                        " members and elements or " + std::to_string(kFxMaxParameterNumbers) + " numbers");
        shape.members.push_back(std::move(member));
    }
    // For a nested struct this is where the enclosing struct's next member begins.
    if (end)
        *end = next;
    std::string why;
    if (!FxData::MakeStruct(item, shape, item.elements, why))
        return Fail(why);
    // Done once, at the outermost struct, when all nested members are in place; a struct inside
    // another is laid out as part of it.
    if (depth == 0)
        FxData::LayOut(item);
    return true;
}

// Reads a count and then 16-byte entries of state, index, type and value. The index word is not
// used, since a sampler's states apply to the sampler itself.
bool FxbReader::ReadSampler(uint32_t value, FxItem& item)
{
    uint32_t count = 0;
    if (!AreaWord(value, count) || count > (m_areaSize - value) / 16)
        return Fail("sampler '" + item.name + "' outside the data");
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t w[4] = {};
        for (uint32_t k = 0; k < 4; ++k)
            AreaWord(value + 4 + 16 * i + 4 * k, w[k]);
        // A sampler may hold only its texture and sampler states; any other known state, such as a
        // render state, fails just like an unknown number.
        const fxstates::Row* row = FxbRowOf(w[0]);
        if (!row || (row->target != fxstates::Target::Sampler && row->target != fxstates::Target::Texture))
            return Fail("sampler '" + item.name + "' with state " + std::to_string(w[0]));
        // The state is put back into the form the source parser's assignments have, name and
        // value, which is also the form ResolveState takes when the effect is written again.
        hlsl::StateAssignment a;
        a.name = row->name;
        // The kind is Null until a large object names a texture parameter, at which point
        // ApplyLarge changes it to Reference.
        if (row->target == fxstates::Target::Texture)
            a.value.kind = EffectValue::Kind::Null; // named by a large object, if any
        else
        {
            DWORD bits = 0;
            if (!ReadStateValue(w[2], w[3], *row, bits))
                return false;
            a.value.kind = EffectValue::Kind::Numbers;
            float f = 0.0f;
            std::memcpy(&f, &bits, 4);
            // The same word means different numbers by form: 0x3F800000 is 1.0 for a float state
            // and 1065353216 for the rest. A double holds any 32-bit integer exactly.
            a.value.numbers.push_back(row->form == fxstates::Form::Float ? static_cast<double>(f)
                                                                         : static_cast<double>(bits));
        }
        item.samplerStates.push_back(std::move(a));
    }
    return true;
}

// Reads the type first because it decides what the value is: words for numbers and structs, a
// table of states for samplers, an object number for the rest.
bool FxbReader::ReadValue(uint32_t type, uint32_t value, FxItem& item)
{
    if (!ReadType(type, item))
        return false;
    if (item.HoldsWords())
    {
        item.words.assign(item.WordCount(), 0);
        if (value > m_areaSize || (m_areaSize - value) / 4 < item.words.size())
            return Fail("the value of '" + item.name + "' outside the data");
        // The whole range was checked above, so none of these reads can fail.
        for (size_t i = 0; i < item.words.size(); ++i)
            AreaWord(value + static_cast<uint32_t>(4 * i), item.words[i]);
        return true;
    }
    if (item.type >= D3DXPT_SAMPLER && item.type <= D3DXPT_SAMPLERCUBE)
        return ReadSampler(value, item);
    uint32_t object = 0;
    if (!AreaWord(value, object))
        return Fail("the value of '" + item.name + "' outside the data");
    if (!Object(object))
        return false;
    // The contents come later in the file, so the item is only registered under its number for
    // ReadObjects. If two items give the same number, the later one receives the object.
    m_objectItems[object] = &item;
    return true;
}

bool FxbReader::ReadAnnotations(uint32_t count, std::vector<std::unique_ptr<FxItem>>& into)
{
    if (!Fits(count, 8))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t type = 0, value = 0;
        if (!Next(type) || !Next(value))
            return false;
        auto a = std::make_unique<FxItem>();
        // The record carries no flags word, so the flag that marks an annotation is set here.
        a->flags = D3DX_PARAMETER_ANNOTATION;
        if (!ReadValue(type, value, *a) || !Spend(*a))
            return false;
        if ((a->type >= D3DXPT_SAMPLER && a->type <= D3DXPT_SAMPLERCUBE) || a->IsShader())
            return Fail("a sampler or shader annotation");
        into.push_back(std::move(a));
    }
    return true;
}

// The type of a state's value: numeric, of minWords to maxWords (a struct's members are not read
// at all).
bool FxbReader::ReadStateType(uint32_t type, const fxstates::Row& row, size_t minWords, size_t maxWords, FxItem& probe)
{
    uint32_t cls = 0;
    if (AreaWord(type + 4, cls) && cls == D3DXPC_STRUCT)
        return Fail(std::string("state '") + row.name + "' of an unsupported type");
    if (!ReadType(type, probe))
        return false;
    // Word limits let one check serve both callers: exactly 1 for a plain state, 0 to 16 for a
    // state of several numbers.
    if (!probe.IsNumeric() || probe.WordCount() < minWords || probe.WordCount() > maxWords)
        return Fail(std::string("state '") + row.name + "' of an unsupported type");
    return true;
}

bool FxbReader::ReadStateValue(uint32_t type, uint32_t value, const fxstates::Row& row, DWORD& out)
{
    // A state's value is one number.
    FxItem probe;
    if (!ReadStateType(type, row, 1, 1, probe))
        return false;
    uint32_t word = 0;
    if (!AreaWord(value, word))
        return Fail(std::string("the value of state '") + row.name + "' outside the data");
    // The raw bits are passed on: a float state keeps its float pattern, which is how the writer
    // stores it as well.
    out = word;
    return true;
}

// The numbers of a state of several: at most sixteen of any numeric type, as floats.
bool FxbReader::ReadStateNumbers(uint32_t type, uint32_t value, const fxstates::Row& row, std::vector<float>& out)
{
    FxItem probe;
    if (!ReadStateType(type, row, 0, 16, probe))
        return false;
    if (value > m_areaSize || (m_areaSize - value) / 4 < probe.WordCount())
        return Fail(std::string("the value of state '") + row.name + "' outside the data");
    out.clear();
    for (size_t i = 0; i < probe.WordCount(); ++i)
    {
        uint32_t word = 0;
        if (!AreaWord(value + static_cast<uint32_t>(4 * i), word))
            return Fail(std::string("the value of state '") + row.name + "' outside the data");
        // Undoes the encoding of FxbWriter::Numbers. For an int type 0xFFFFFFFF becomes -1.0, and
        // for a bool any word but 0 becomes 1.0.
        out.push_back(probe.type == D3DXPT_FLOAT ? FxBitsFloat(word)
                      : probe.type == D3DXPT_INT ? static_cast<float>(static_cast<int32_t>(word))
                                                 : (word ? 1.0f : 0.0f));
    }
    return true;
}

bool FxbReader::ReadTechniques(uint32_t count)
{
    // The count has already been held against the bytes left in Read, so this cannot be made to
    // allocate far beyond the size of the file.
    m_slots.resize(count);
    for (uint32_t t = 0; t < count; ++t)
    {
        auto technique = std::make_unique<FxTechnique>();
        uint32_t name = 0, annotations = 0, passes = 0;
        // The order of these calls is the order in the file. The passes are checked against the
        // bytes left only after the annotations, which stand between the count and the first pass.
        if (!Next(name) || !AreaText(name, technique->name) || !Next(annotations) || !Next(passes) ||
            !ReadAnnotations(annotations, technique->annotations) || !Fits(passes, 12))
            return false;
        m_slots[t].resize(passes);
        for (uint32_t p = 0; p < passes; ++p)
        {
            auto pass = std::make_unique<FxPass>();
            uint32_t passName = 0, passAnnotations = 0, states = 0;
            if (!Next(passName) || !AreaText(passName, pass->name) || !Next(passAnnotations) || !Next(states) ||
                !ReadAnnotations(passAnnotations, pass->annotations) || !Fits(states, 16))
                return false;
            for (uint32_t s = 0; s < states; ++s)
            {
                uint32_t op = 0, index = 0, type = 0, value = 0;
                if (!Next(op) || !Next(index) || !Next(type) || !Next(value))
                    return false;
                const fxstates::Row* row = FxbRowOf(op);
                if (!row)
                    return Fail("pass '" + pass->name + "' with state " + std::to_string(op));
                Slot slot;
                if (row->target == fxstates::Target::VertexShader || row->target == fxstates::Target::PixelShader)
                {
                    const bool pixel = row->target == fxstates::Target::PixelShader;
                    slot.kind = pixel ? Slot::PixelShader : Slot::VertexShader;
                    (pixel ? pass->pixelShader : pass->vertexShader) = -1; // NULL unless code follows
                    (pixel ? pass->setsPixelShader : pass->setsVertexShader) = true;
                }
                else
                {
                    // Bounds the stage, sampler, light or register number of a state. Shader
                    // states skip this, as their index word is not used.
                    if (index > 255)
                        return Fail("pass '" + pass->name + "' with a stage of " + std::to_string(index));
                    FxState st;
                    st.row = row;
                    st.index = index;
                    if (row->form == fxstates::Form::Floats)
                    {
                        if (!ReadStateNumbers(type, value, *row, st.floats))
                            return false;
                    }
                    else if (row->target == fxstates::Target::SamplerObject)
                    {
                        // Only the type is checked here; the sampler itself is named by a large
                        // object, so the value word is not read.
                        FxItem probe;
                        if (!ReadType(type, probe))
                            return false;
                        if (probe.type < D3DXPT_SAMPLER || probe.type > D3DXPT_SAMPLERCUBE)
                            return Fail(std::string("state '") + row->name + "' of an unsupported type");
                    }
                    else if (row->target != fxstates::Target::Texture && !ReadStateValue(type, value, *row, st.value))
                        return false;
                    // Taken before the push, so it is the place the state is about to get.
                    slot.state = pass->states.size();
                    pass->states.push_back(st);
                }
                // One slot per state in the file, shaders included, so that a large object's state
                // number can index this list directly.
                m_slots[t][p].push_back(slot);
            }
            technique->passes.push_back(std::move(pass));
        }
        // Must be in place before ReadObjects runs, because ApplyLarge reaches passes by technique
        // and pass number.
        m_fx.techniques.push_back(std::move(technique));
    }
    return true;
}

// Attaches a large object to the state it addresses. Four cases are kept apart: a parameter name
// or code, each for a sampler state or a pass state; for a pass, code is a shader on a shader slot
// and an expression elsewhere.
bool FxbReader::ApplyLarge(uint32_t technique, uint32_t index, uint32_t state, uint32_t type, const uint8_t* bytes,
                           uint32_t length)
{
    std::string name;
    if (type == kFxbLargeParameter)
        name.assign(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), length));
    FxItem* parameter = nullptr;
    // The parameter is looked up before the address is examined, so an unknown name fails in each
    // case. With several parameters of one name the last is used.
    if (type == kFxbLargeParameter)
    {
        for (auto& p : m_fx.parameters)
            if (p->name == name)
                parameter = p.get();
        if (!parameter)
            return Fail("a state reads '" + name + "', which is no parameter");
    }
    if (technique == kFxbNoTechnique)
    {
        if (index >= m_fx.parameters.size() || state >= m_fx.parameters[index]->samplerStates.size() ||
            (type != kFxbLargeParameter && type != kFxbLargeShader))
            return Fail("an object for no sampler state");
        FxItem& sampler = *m_fx.parameters[index];
        const hlsl::StateAssignment& assignment = sampler.samplerStates[state];
        if (type == kFxbLargeShader)
        {
            // A texture state has kind Null and a state already bound to a parameter has kind
            // Reference, so both are refused: an expression can only replace a number.
            if (assignment.value.kind != EffectValue::Kind::Numbers)
                return Fail("an expression for state '" + assignment.name + "' of sampler '" + sampler.name + "'");
            // Keeps this list parallel to samplerStates. Entries already read are kept by the
            // resize, and those without an expression stay null.
            sampler.samplerExpressions.resize(sampler.samplerStates.size());
            return ReadExpression(bytes, length, assignment.name, sampler.samplerExpressions[state]);
        }
        if (state < sampler.samplerExpressions.size() && sampler.samplerExpressions[state])
            return Fail("two objects for state '" + assignment.name + "' of sampler '" + sampler.name + "'");
        // From here on the state reads the parameter by name. The number stored in its entry was
        // only a placeholder and is dropped.
        hlsl::EffectValue& v = sampler.samplerStates[state].value;
        v.kind = EffectValue::Kind::Reference;
        v.text = name;
        v.numbers.clear();
        return true;
    }
    // The three tests run from the outside in, so each list is indexed only after the level above
    // it is known to exist.
    if (technique >= m_slots.size() || index >= m_slots[technique].size() || state >= m_slots[technique][index].size())
        return Fail("an object for no pass state");
    FxPass& pass = *m_fx.techniques[technique]->passes[index];
    const Slot& slot = m_slots[technique][index][state];
    if (type == kFxbLargeShader && slot.kind != Slot::PassState)
    {
        const bool pixel = slot.kind == Slot::PixelShader;
        return AddCode(bytes, length, pixel, pixel ? pass.pixelShader : pass.vertexShader);
    }
    if (type == kFxbLargeParameter && slot.kind != Slot::PassState)
    {
        const bool pixel = slot.kind == Slot::PixelShader;
        // The parameter's shader is copied by number, so its code must already be loaded. That
        // holds because ReadObjects finishes all small objects, which carry parameters' code,
        // before the first large one.
        if (parameter->type != (pixel ? D3DXPT_PIXELSHADER : D3DXPT_VERTEXSHADER))
            return Fail("parameter '" + name + "' does not fit " + (pixel ? "PixelShader" : "VertexShader"));
        (pixel ? pass.pixelShader : pass.vertexShader) = parameter->shader;
        return true;
    }
    if (type == kFxbLargeParameter && slot.kind == Slot::PassState)
    {
        FxState& st = pass.states[slot.state];
        const bool texture = parameter->type == D3DXPT_TEXTURE;
        const bool sampler = parameter->type >= D3DXPT_SAMPLER && parameter->type <= D3DXPT_SAMPLERCUBE;
        using fxstates::Target;
        // The comparisons work both ways: a texture parameter fits only a Texture state and a
        // Texture state takes nothing else, and the same holds for samplers. Shader constants take
        // numeric parameters only.
        if ((st.row->target == Target::Texture) != texture || (st.row->target == Target::SamplerObject) != sampler ||
            (st.row->target == Target::ShaderConstant && !parameter->IsNumeric()))
            return Fail("parameter '" + name + "' does not fit " + st.row->name);
        // A state draws its value from a parameter or from an expression, not both. The test for
        // the opposite order stands in the expression case below.
        if (st.expression)
            return Fail(std::string("two objects for state '") + st.row->name + "'");
        st.parameter = parameter;
        return true;
    }
    if (type == kFxbLargeShader && slot.kind == Slot::PassState)
    {
        FxState& st = pass.states[slot.state];
        // The result of an expression is a number, which neither of these two states can use.
        if (st.row->target == fxstates::Target::Texture || st.row->target == fxstates::Target::SamplerObject)
            return Fail(std::string("an expression for state '") + st.row->name + "'");
        if (st.parameter)
            return Fail(std::string("two objects for state '") + st.row->name + "'");
        return ReadExpression(bytes, length, st.row->name, st.expression);
    }
    return Fail("an object of kind " + std::to_string(type) + " for that state");
}

bool FxbReader::ReadObjects()
{
    uint32_t small = 0, large = 0;
    if (!Next(small) || !Next(large) || !Fits(small, 8) || !Fits(large, 24))
        return false;
    for (uint32_t i = 0; i < small; ++i)
    {
        uint32_t object = 0, length = 0;
        if (!Next(object) || !Next(length) || !Object(object))
            return false;
        // A length of 5 takes 8 bytes in the file. The sum is done in 64 bits because in 32 bits a
        // length near the maximum would round up to 0 and pass the check below.
        const uint64_t padded = (uint64_t(length) + 3) & ~uint64_t(3);
        // Null when the number belongs to a state or to nothing; the object's bytes are then
        // stepped over without being used.
        FxItem* item = m_objectItems[object];
        const bool code = item && item->IsShader();
        // Text has a limit of its own here, while code is limited inside AddCode. The subtraction
        // cannot wrap, since the reads just above succeeded.
        if ((!code && length > kFxbMaxText) || padded > m_size - m_at)
            return Fail("an object past the end");
        if (code)
        {
            // An item starts without a shader, so a number that is not negative means an earlier
            // object with the same number already gave one.
            if (item->shader >= 0)
                return Fail("two shaders for '" + item->name + "'");
            if (!AddCode(m_data + m_at, length, item->type == D3DXPT_PIXELSHADER, item->shader))
                return false;
        }
        else if (item)
        {
            const char* p = reinterpret_cast<const char*>(m_data + m_at);
            item->text.assign(p, strnlen(p, length));
        }
        m_at += static_cast<size_t>(padded);
    }
    for (uint32_t i = 0; i < large; ++i)
    {
        uint32_t technique = 0, index = 0, unused = 0, state = 0, type = 0, length = 0;
        if (!Next(technique) || !Next(index) || !Next(unused) || !Next(state) || !Next(type) || !Next(length))
            return false;
        const uint64_t padded = (uint64_t(length) + 3) & ~uint64_t(3);
        if (padded > m_size - m_at)
            return Fail("an object past the end");
        if (!ApplyLarge(technique, index, state, type, m_data + m_at, length))
            return false;
        m_at += static_cast<size_t>(padded);
    }
    return true;
}

bool FxbReader::Read(std::string& errors)
{
    uint32_t tag = 0, area = 0;
    m_at = 0;
    // The size is at least 8 once both words have been read, so m_size - 8 is evaluated only when
    // it cannot wrap.
    if (!Next(tag) || tag != kFxbTag || !Next(area) || area > m_size - 8)
    {
        errors = "compiled effect: no effect header";
        return false;
    }
    m_areaSize = area;
    // The tables start right after the area. The area itself is read only through offsets, on
    // demand, as records point into it.
    m_at = 8 + static_cast<size_t>(area);
    uint32_t parameters = 0, techniques = 0, unused = 0;
    bool ok = Next(parameters) && Next(techniques) && Next(unused) && Next(m_objects) && Fits(parameters, 16) &&
              Fits(techniques, 12);
    // An object's number is stored as a word in the area, and number 0 is counted without being
    // used. An area of 400 bytes can therefore hold at most 101, which bounds the list allocated
    // next.
    if (ok && m_objects > (m_areaSize / 4) + 1)
        ok = Fail("more objects than the data holds");
    if (ok)
        m_objectItems.assign(m_objects, nullptr);
    for (uint32_t p = 0; ok && p < parameters; ++p)
    {
        auto item = std::make_unique<FxItem>();
        uint32_t type = 0, value = 0, flags = 0;
        ok = Next(type) && Next(value) && Next(flags) && ReadValue(type, value, *item);
        if (!ok)
            break;
        // Only these two flags are taken from the file; other bits, the annotation flag among
        // them, are dropped for a top-level parameter.
        item->flags = flags & (D3DX_PARAMETER_SHARED | D3DX_PARAMETER_LITERAL);
        uint32_t annotations = 0;
        // Elements are made before the item is charged to the budget, because each of them counts
        // as a handle.
        FxData::MakeElements(*item);
        ok = Spend(*item) && Next(annotations) && ReadAnnotations(annotations, item->annotations);
        m_fx.parameters.push_back(std::move(item));
    }
    // Objects come last because they refer back to everything else: parameters by name, and passes
    // and states by number.
    ok = ok && ReadTechniques(techniques) && ReadObjects();
    // The tables must end exactly at the end of the data, so a file with bytes left over is
    // refused even if all before them was read.
    if (ok && m_at != m_size)
        ok = Fail(std::to_string(m_size - m_at) + " bytes after the objects");
    if (!ok)
    {
        errors = m_error;
        return false;
    }
    m_fx.creator = "Kestrava compiled effect";
    m_fx.Index();
    return true;
}

} // namespace

// Uses a new writer for each call, so repeated calls do not build on each other. The effect is not
// changed.
bool FxData::WriteBinary(std::vector<uint8_t>& out, std::string& errors) const
{
    return FxbWriter(*this).Write(out, errors);
}

// Adds to this object without clearing it, so it is meant for an empty one. After a false result
// the object may hold some of the parameters and techniques and should be dropped.
bool FxData::ReadBinary(const uint8_t* data, size_t size, std::string& errors)
{
    if (!data)
    {
        errors = "compiled effect: no data";
        return false;
    }
    return FxbReader(*this, data, size).Read(errors);
}

// Looks at the first four bytes only, to tell a compiled effect from source; the rest is checked
// by ReadBinary. Data shorter than the tag, or null, counts as not compiled.
bool IsCompiledEffect(const void* data, size_t size)
{
    if (!data || size < 4)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    return (static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
            static_cast<uint32_t>(p[3]) << 24) == kFxbTag;
}

} // namespace fxdata
