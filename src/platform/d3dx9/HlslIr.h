#pragma once
// The compiler's straight-line program: values are lists of components, each a literal or one
// component of a register; instructions write fresh temporaries only, so liveness is a span.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/d3dx9/HlslAst.h"

namespace hlsl
{

enum class RegFile : uint8_t
{
    None,
    Temp,
    Input,
    Uniform,
    Literal,
    Output,
    Sampler,
    IntLiteral, // an integer constant register of defi (loop counts)
    LoopCounter // aL, the counter of the innermost loop: read only as a relative index
};

struct Reg
{
    RegFile file = RegFile::None;
    int index = 0;  // temporary, input, uniform, literal group, output or sampler uniform
    int offset = 0; // register within a uniform
    int rel = -1;   // relative index (vertex shaders): c[a0.x + ...]
    bool operator==(const Reg& o) const
    {
        return file == o.file && index == o.index && offset == o.offset && rel == o.rel;
    }
};

struct Comp
{
    bool isConst = true;
    float k = 0;
    Reg reg;
    uint8_t c = 0;
    bool neg = false;
    bool operator==(const Comp& o) const
    {
        if (isConst != o.isConst)
            return false;
        return isConst ? k == o.k || (k != k && o.k != o.k) : reg == o.reg && c == o.c && neg == o.neg;
    }
};

struct Value
{
    Type t;
    std::vector<Comp> comps;  // numeric values, row by row
    std::vector<Value> parts; // struct members or array elements
    int sampler = -1;         // uniform id of a sampler
    int uniformArray = -1;    // uniform id of a whole uniform array
    int uniformBase = 0;      // its first element's register within the uniform
    int uniformStride = 1;    // registers from one element to the next
    int uniformRel = -1;      // the relative index its elements are read through, if any
    bool operator==(const Value& o) const { return comps == o.comps && parts == o.parts && sampler == o.sampler; }
};

enum class InsKind : uint8_t
{
    Componentwise, // destination component k from source swizzle position k
    Scalar,        // one result replicated into every written component
    Ordered,       // writes components 0..n-1 of its own register (texture reads, sincos)
    Kill,
    Control // if bN, if_comp, else, endif, rep, break_comp, endrep: sources are read in place
};

struct Src
{
    Reg reg;
    std::array<uint8_t, 4> swz{0, 1, 2, 3};
    bool neg = false;
};

struct Ins
{
    std::string op;
    Reg dst;
    uint8_t mask = 0xF; // temporaries: components of the value; outputs: register mask
    bool sat = false;
    InsKind kind = InsKind::Componentwise;
    std::vector<Src> src;
    int rel = -1; // relative index read by this instruction
    bool texture = false;
    int slots = 1;
};

struct Uniform
{
    std::string name;
    Type t;
    Pos pos;
    int regsPerElement = 1;
    int explicitReg = -1;
    char explicitSet = 0;
    bool used = false, relative = false;
    bool boolRegister = false; // a bool only ever tested by if: a boolean register
    int maxOffset = -1;
    int reg = -1;
};

struct Input
{
    std::string semantic; // POSITION, TEXCOORD ...
    int usage = 0;
    int count = 4;
    Pos pos;
    bool used = false;
    std::string reg;
};

struct Output
{
    std::string semantic;
    int usage = 0;
    int count = 4;
    Pos pos;
    std::string reg;
};

struct ProfileInfo
{
    std::string name;
    bool pixel = false;
    int major = 2, minor = 0;
    int temps = 12, consts = 256, arith = 0, tex = 0, total = 256;
    int texcoords = 8;
};

bool FindProfile(const std::string& name, ProfileInfo* out);

// Builds the instruction list; literal folding happens in the evaluator before it gets here.
class Builder
{
public:
    Builder(const ProfileInfo& p, const Files& files) : m_profile(p), m_files(files) {}

    Pos at; // where the evaluator is, for errors raised while emitting

    const ProfileInfo& Profile() const { return m_profile; }
    int NewTemp(int n, bool ordered = false);
    // A source operand for the components (padded by repeating the last one).
    Src Operand(const std::vector<Comp>& comps);
    // A source whose register holds the components at 0..n-1, as texture reads need.
    Src OrderedOperand(const std::vector<Comp>& comps);
    // Emits op with sources into a new temporary of n components; returns its components.
    std::vector<Comp> Emit(const std::string& op, int n, const std::vector<std::vector<Comp>>& srcs,
                           InsKind kind = InsKind::Componentwise, bool sat = false, int slots = 1);
    // Writes a one-component result into component comp of an existing temporary.
    void EmitInto(int temp, int comp, const std::string& op, const std::vector<std::vector<Comp>>& srcs, InsKind kind,
                  int slots = 1);
    // A literal register holding exactly these four values in this order.
    Src ExactLiteral(const std::array<float, 4>& values);
    // An integer constant register (defi) holding these values.
    Src IntLiteral(const std::array<int, 4>& values);
    void EmitRaw(Ins ins);
    // Components gathered before a branch marker are not reused after it.
    void ForgetGathered() { m_gathered.clear(); }
    // Instructions emitted meanwhile go aside, to be put in at an earlier place.
    void BeginCapture() { m_capture.emplace_back(); }
    std::vector<Ins> EndCapture()
    {
        std::vector<Ins> c = std::move(m_capture.back());
        m_capture.pop_back();
        return c;
    }
    // A place in the instructions being emitted; Rewind drops everything emitted after it,
    // captures begun since included, and the gathered components.
    struct Mark
    {
        size_t depth = 0, size = 0;
    };
    Mark Here() const { return {m_capture.size(), m_capture.empty() ? m_ins.size() : m_capture.back().size()}; }
    void Rewind(const Mark& m)
    {
        m_capture.resize(m.depth);
        (m.depth ? m_capture.back() : m_ins).resize(m.size);
        m_gathered.clear();
    }
    void InsertAt(size_t index, std::vector<Ins> ins)
    {
        m_ins.insert(m_ins.begin() + static_cast<long>(index), std::make_move_iterator(ins.begin()),
                     std::make_move_iterator(ins.end()));
    }
    int AddRel(const Comp& index);
    std::vector<Uniform>& Uniforms() { return m_uniforms; }
    const std::vector<Uniform>& Uniforms() const { return m_uniforms; }
    std::vector<Input>& Inputs() { return m_inputs; }
    std::vector<Output>& Outputs() { return m_outputs; }
    size_t Count() const { return m_ins.size(); }

    // Dead code removal, register allocation and the assembly text; fails at the limits.
    // structs: the program's struct definitions, for the members of struct constants.
    Generated Finish(const Pos& at, const std::vector<int>& samplerOrder, const std::vector<StructDef>& structs);

private:
    static void NumericSymbol(const Type& t, Symbol& s);
    static void StructSymbol(const Type& t, const std::vector<StructDef>& structs, Symbol& s);
    Src LiteralOperand(const std::vector<float>& values);
    Src Gather(const std::vector<Comp>& v, bool ordered);
    static std::string Key(const std::vector<Comp>& comps, char kind);
    void Dce();
    void AllocateUniforms(const Pos& at, const std::vector<int>& samplerOrder, int* nextFloat);
    void AllocateTemps(const Pos& at);
    std::string SrcText(const Src& s, const Ins& ins) const;
    bool IsSelfMove(const Ins& ins) const;
    std::string DstText(const Ins& ins) const;
    std::string RegText(const Reg& r) const;

    struct TempInfo
    {
        int n = 1;
        bool ordered = false;
        int phys = -1;
        std::array<uint8_t, 4> map{0, 1, 2, 3};
    };

    ProfileInfo m_profile;
    const Files& m_files;
    std::vector<Ins> m_ins;
    std::vector<TempInfo> m_temps;
    std::vector<std::array<float, 4>> m_literals;
    std::vector<int> m_literalFill;
    std::vector<int> m_literalReg;
    std::vector<std::array<int, 4>> m_intLiterals;
    std::vector<Comp> m_rels;
    std::vector<Uniform> m_uniforms;
    std::vector<Input> m_inputs;
    std::vector<Output> m_outputs;
    std::map<std::string, Src> m_gathered; // components already gathered into a temporary
    std::vector<std::vector<Ins>> m_capture;
    int m_maxTemps = 0;
};

} // namespace hlsl
