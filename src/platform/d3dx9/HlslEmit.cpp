// The compiler's back end: operands, literal constants, dead code removal, register allocation
// within the profile's limits and the assembly text.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "platform/d3dx9/HlslIr.h"

namespace hlsl
{

// Collects instructions over unlimited virtual registers and then turns them into assembly text
// that fits the chosen profile. The emitting methods append to the instruction list and refer to
// temporaries, literal groups, relative indices, uniforms and inputs by their position in the
// builder's vectors. Finish then runs the back half in a fixed order: dead code goes first because
// that pass also marks what is used, registers are handed out next, and text is printed last since
// it reads the assigned numbers. Limits are checked along the way and end the compile with an
// Error.
bool FindProfile(const std::string& name, ProfileInfo* out)
{
    // name, pixel, version, temporaries, float constants, arithmetic/texture slots (ps_2_0), all slots.
    static const ProfileInfo kProfiles[] = {
        {"vs_1_1", false, 1, 1, 12, 96, 0, 0, 128, 8},  {"vs_2_0", false, 2, 0, 12, 256, 0, 0, 256, 8},
        {"vs_2_a", false, 2, 1, 13, 256, 0, 0, 256, 8}, {"vs_3_0", false, 3, 0, 32, 256, 0, 0, 512, 10},
        {"ps_2_0", true, 2, 0, 12, 32, 64, 32, 96, 8},  {"ps_2_a", true, 2, 1, 22, 32, 0, 0, 512, 8},
        {"ps_2_b", true, 2, 2, 32, 32, 0, 0, 512, 8},   {"ps_3_0", true, 3, 0, 32, 224, 0, 0, 512, 10},
    };
    // The name must match exactly, and *out is written only on a match. A nonzero arithmetic
    // count, which only ps_2_0 has, makes Finish check arithmetic and texture slots separately
    // instead of their sum.
    for (const ProfileInfo& p : kProfiles)
        if (p.name == name)
        {
            *out = p;
            return true;
        }
    return false;
}

namespace
{

// Nine significant digits are enough to read the same float back, so 0.1f prints as 0.100000001.
// NaN becomes 0 and infinities become 3.4e38 with their sign, because their usual text is not a
// number.
std::string EmitFloat(float v)
{
    if (v != v)
        v = 0;
    if (std::isinf(v))
        v = v > 0 ? 3.4e38f : -3.4e38f;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

const char kLetters[] = "xyzw";

} // namespace

// The returned index is virtual; AllocateTemps later picks the real register and components. An
// ordered temporary must end up with its components at x, y, z, w in that order, while others may
// be scattered over free ones.
int Builder::NewTemp(int n, bool ordered)
{
    TempInfo t;
    t.n = n;
    t.ordered = ordered;
    m_temps.push_back(t);
    return static_cast<int>(m_temps.size()) - 1;
}

// Registers store the returned position in rel. Since equal indices share one entry, Emit and
// Finish can compare plain integers to tell whether two operands use the same index.
int Builder::AddRel(const Comp& index)
{
    // One entry for one index: the address register is loaded again only where it changes.
    for (size_t i = 0; i < m_rels.size(); ++i)
        if (m_rels[i] == index)
            return static_cast<int>(i);
    m_rels.push_back(index);
    return static_cast<int>(m_rels.size()) - 1;
}

// Finds or makes a group of four floats that holds the wanted values and returns a swizzle into
// it. With a group holding 0 and 1 and two free places, a request for (1, 0.5) adds 0.5 at z and
// reads the group as .yzzz.
Src Builder::LiteralOperand(const std::vector<float>& values)
{
    // Comparing the bits keeps 0 and -0 apart and lets a NaN match itself, neither of which ==
    // would do.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    auto place = [&](size_t g, bool add, Src* out) {
        std::array<float, 4>& lit = m_literals[g];
        int& fill = m_literalFill[g];
        int newFill = fill;
        // The attempt works on a copy, so a group that turns out too full is left as it was.
        // Swizzle entries set by a failed attempt are overwritten by the next one that succeeds.
        std::array<float, 4> copy = lit;
        for (size_t k = 0; k < values.size() && k < 4; ++k)
        {
            int found = -1;
            for (int j = 0; j < newFill; ++j)
                if (same(copy[j], values[k]))
                    found = j;
            if (found < 0)
            {
                if (!add || newFill >= 4)
                    return false;
                copy[newFill] = values[k];
                found = newFill++;
            }
            out->swz[k] = static_cast<uint8_t>(found);
        }
        lit = copy;
        fill = newFill;
        return true;
    };
    Src s;
    s.reg.file = RegFile::Literal;
    // The first round accepts only groups that already hold the values, and the second may fill
    // free places. Looking for a complete match in each group first avoids storing a value twice.
    for (bool add : {false, true})
        for (size_t g = 0; g < m_literals.size(); ++g)
            if (place(g, add, &s))
            {
                s.reg.index = static_cast<int>(g);
                for (size_t k = values.size(); k < 4; ++k)
                    s.swz[k] = s.swz[values.empty() ? 0 : values.size() - 1];
                return s;
            }
    m_literals.push_back({0, 0, 0, 0});
    m_literalFill.push_back(0);
    place(m_literals.size() - 1, true, &s);
    s.reg.index = static_cast<int>(m_literals.size()) - 1;
    for (size_t k = values.size(); k < 4; ++k)
        s.swz[k] = s.swz[values.empty() ? 0 : values.size() - 1];
    return s;
}

// Builds a map key from the raw bytes of each component. The fields are copied into an int array
// because padding bytes inside the structs could differ between equal values. The leading kind
// separates ordered from loose gathers, whose temporaries are not interchangeable.
std::string Builder::Key(const std::vector<Comp>& comps, char kind)
{
    std::string k(1, kind);
    for (const Comp& c : comps)
    {
        int fields[] = {c.isConst, static_cast<int>(c.reg.file), c.reg.index, c.reg.offset, c.reg.rel, c.c, c.neg};
        k.append(reinterpret_cast<const char*>(fields), sizeof fields);
        k.append(reinterpret_cast<const char*>(&c.k), sizeof c.k);
    }
    return k;
}

// Chooses the cheapest form for up to four components: constants share a literal group, components
// of one register with one sign become a swizzle, and a mixture is gathered by moves. Reading x
// and z of one register gives .xzzz. An empty list counts as constant, so n - 1 below is never
// taken of zero.
Src Builder::Operand(const std::vector<Comp>& v)
{
    size_t n = std::min<size_t>(v.size(), 4);
    bool allConst = true;
    for (size_t k = 0; k < n; ++k)
        allConst = allConst && v[k].isConst;
    if (allConst)
    {
        std::vector<float> values;
        for (size_t k = 0; k < n; ++k)
            values.push_back(v[k].k);
        return LiteralOperand(values);
    }
    bool one = true;
    for (size_t k = 0; k < n; ++k)
        one = one && !v[k].isConst && v[k].reg == v[0].reg && v[k].neg == v[0].neg;
    if (one)
    {
        Src s;
        s.reg = v[0].reg;
        s.neg = v[0].neg;
        for (size_t k = 0; k < 4; ++k)
            s.swz[k] = v[std::min(k, n - 1)].c;
        return s;
    }
    return Gather(v, false);
}

// Gathers the components into a new temporary (at components 0..n-1 when ordered).
Src Builder::Gather(const std::vector<Comp>& v, bool ordered)
{
    // Gather the pieces into a new temporary, one move per source register; a second use of
    // the same pieces reads that temporary again.
    size_t n = std::min<size_t>(v.size(), 4);
    // The key names registers and not their contents, so a hit returns the values as they were
    // gathered the first time.
    std::string key = Key(v, ordered ? 'o' : 'g');
    auto known = m_gathered.find(key);
    if (known != m_gathered.end())
        return known->second;
    int t = NewTemp(static_cast<int>(n), ordered);
    std::vector<bool> done(n, false);
    for (size_t k = 0; k < n; ++k)
    {
        if (done[k])
            continue;
        Ins ins;
        ins.op = "mov";
        ins.dst = {RegFile::Temp, t};
        ins.mask = 0;
        std::vector<float> lits;
        std::vector<size_t> litPos;
        Src s;
        for (size_t j = k; j < n; ++j)
        {
            // One move covers the pieces that share a register and sign, and the constants
            // together form one more. For (r1.x, 2, r1.y, c3.w) that makes three moves, with masks
            // .xz, .y and .w.
            bool match = v[k].isConst ? v[j].isConst : !v[j].isConst && v[j].reg == v[k].reg && v[j].neg == v[k].neg;
            if (!match || done[j])
                continue;
            done[j] = true;
            ins.mask |= static_cast<uint8_t>(1u << j);
            if (v[k].isConst)
            {
                lits.push_back(v[j].k);
                litPos.push_back(j);
            }
            else
                s.swz[j] = v[j].c;
        }
        if (v[k].isConst)
        {
            Src l = LiteralOperand(lits);
            s = l;
            // LiteralOperand numbers its swizzle by the order of the constants, but a move reads
            // position j for destination component j. Constants bound for y and w therefore have
            // entries 0 and 1 copied to positions 1 and 3.
            for (size_t i = 0; i < litPos.size(); ++i)
                s.swz[litPos[i]] = l.swz[i];
        }
        else
        {
            s.reg = v[k].reg;
            s.neg = v[k].neg;
        }
        ins.src.push_back(s);
        ins.rel = s.reg.rel;
        EmitRaw(std::move(ins));
    }
    Src s;
    s.reg = {RegFile::Temp, t};
    for (size_t k = n; k < 4; ++k)
        s.swz[k] = static_cast<uint8_t>(n - 1);
    m_gathered[key] = s;
    return s;
}

// For operands that have to be read as a whole register, without swizzle, sign or relative index.
// A temporary or input already laid out from x upwards is used directly; otherwise its components
// are gathered into an ordered temporary.
Src Builder::OrderedOperand(const std::vector<Comp>& v)
{
    bool direct = !v.empty();
    for (size_t k = 0; k < v.size() && direct; ++k)
        direct = !v[k].isConst && v[k].reg == v[0].reg && !v[k].neg && v[k].c == k && v[k].reg.rel < 0 &&
                 (v[k].reg.file == RegFile::Temp || v[k].reg.file == RegFile::Input);
    // Below shader model 3 a pixel shader input is taken directly only when it is a texture
    // coordinate; a color is copied to a temporary first.
    if (direct && v[0].reg.file == RegFile::Input && m_profile.pixel && m_profile.major < 3 &&
        m_inputs[v[0].reg.index].semantic != "TEXCOORD")
        direct = false;
    if (direct)
    {
        // Marking the temporary afterwards is enough, because its place is chosen only in
        // AllocateTemps.
        if (v[0].reg.file == RegFile::Temp)
            m_temps[v[0].reg.index].ordered = true;
        Src s;
        s.reg = v[0].reg;
        return s;
    }
    return Gather(v, true);
}

void Builder::EmitRaw(Ins ins)
{
    if (m_ins.size() >= kMaxInstructions)
        throw Error(m_files.Where(at), "program too long");
    // While a capture is open, instructions go to the innermost captured list and not to the
    // program.
    if (!m_capture.empty())
        m_capture.back().push_back(std::move(ins));
    else
        m_ins.push_back(std::move(ins));
}

// Emits one instruction into a fresh temporary of n components and returns those components for
// use as later sources. Extra moves may be emitted before it when the sources cannot be read as
// they are.
std::vector<Comp> Builder::Emit(const std::string& op, int n, const std::vector<std::vector<Comp>>& srcs, InsKind kind,
                                bool sat, int slots)
{
    Ins ins;
    ins.op = op;
    ins.kind = kind;
    ins.sat = sat;
    ins.slots = slots;
    for (const auto& s : srcs)
    {
        Src o = Operand(s);
        // Finish loads a0.x once ahead of an instruction, so its sources can share just one index.
        // If the first source is c[i] and the second c[j], the first keeps its index and the
        // second is moved to a temporary.
        if (o.reg.rel >= 0 && ins.rel >= 0 && o.reg.rel != ins.rel)
        {
            // One relative index per instruction: move this source out first.
            std::vector<Comp> moved;
            int t = NewTemp(static_cast<int>(std::min<size_t>(s.size(), 4)));
            Ins mv;
            mv.op = "mov";
            mv.dst = {RegFile::Temp, t};
            mv.mask = static_cast<uint8_t>((1u << std::min<size_t>(s.size(), 4)) - 1);
            mv.src.push_back(o);
            mv.rel = o.reg.rel;
            EmitRaw(std::move(mv));
            // The move has already applied the swizzle, the sign and the index, so the operand
            // starts afresh and names only the new temporary.
            o = Src{};
            o.reg = {RegFile::Temp, t};
        }
        if (o.reg.rel >= 0)
            ins.rel = o.reg.rel;
        ins.src.push_back(o);
    }
    int t = NewTemp(n, kind == InsKind::Ordered);
    ins.dst = {RegFile::Temp, t};
    ins.mask = static_cast<uint8_t>((1u << n) - 1);
    EmitRaw(std::move(ins));
    std::vector<Comp> out(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
    {
        out[k].isConst = false;
        out[k].reg = {RegFile::Temp, t};
        out[k].c = static_cast<uint8_t>(k);
    }
    return out;
}

// Writes a single component of a temporary that already exists, so several instructions can update
// the same value. AllocateTemps places such a temporary at its first write and the later writes
// reuse that place.
void Builder::EmitInto(int temp, int comp, const std::string& op, const std::vector<std::vector<Comp>>& srcs,
                       InsKind kind, int slots)
{
    Ins ins;
    ins.op = op;
    ins.kind = kind;
    ins.slots = slots;
    for (const auto& s : srcs)
    {
        Src o = Operand(s);
        if (o.reg.rel >= 0 && ins.rel >= 0 && o.reg.rel != ins.rel)
            o = Operand(Emit("mov", static_cast<int>(std::min<size_t>(s.size(), 4)), {s}));
        if (o.reg.rel >= 0)
            ins.rel = o.reg.rel;
        ins.src.push_back(o);
    }
    ins.dst = {RegFile::Temp, temp};
    ins.mask = static_cast<uint8_t>(1u << comp);
    EmitRaw(std::move(ins));
}

// Returns a literal whose four values sit in the given order and can be read without a swizzle.
// Only full groups are compared, and a new one is marked full so that LiteralOperand cannot add to
// it.
Src Builder::ExactLiteral(const std::array<float, 4>& values)
{
    for (size_t g = 0; g < m_literals.size(); ++g)
        if (m_literalFill[g] == 4 && std::memcmp(m_literals[g].data(), values.data(), sizeof values) == 0)
        {
            Src s;
            s.reg = {RegFile::Literal, static_cast<int>(g)};
            return s;
        }
    m_literals.push_back(values);
    m_literalFill.push_back(4);
    Src s;
    s.reg = {RegFile::Literal, static_cast<int>(m_literals.size()) - 1};
    return s;
}

Src Builder::IntLiteral(const std::array<int, 4>& values)
{
    Src s;
    s.reg.file = RegFile::IntLiteral;
    auto it = std::find(m_intLiterals.begin(), m_intLiterals.end(), values);
    // When nothing matches, the distance to the end equals the index the new entry is about to
    // get. It has to be taken before push_back, which may invalidate the iterator. The index is
    // also the final i register number.
    s.reg.index = static_cast<int>(it - m_intLiterals.begin());
    if (it == m_intLiterals.end())
        m_intLiterals.push_back(values);
    return s;
}

// Keeps instructions that have an effect of their own (kills, control flow and writes to outputs)
// and whatever feeds them, then records which uniforms and inputs the survivors read. A temporary
// is live as a whole, so each write to it is kept even if just one component is read.
void Builder::Dce()
{
    // A temporary is live when a kept instruction reads it anywhere: inside a loop a value is
    // read before the move that carries it into the next round, so the backward pass repeats
    // until it keeps nothing more.
    std::vector<bool> live(m_temps.size(), false);
    std::vector<bool> keep(m_ins.size(), false);
    auto markRel = [&](int rel) {
        if (rel >= 0 && m_rels[rel].reg.file == RegFile::Temp)
            live[m_rels[rel].reg.index] = true;
    };
    for (bool changed = true; changed;)
    {
        changed = false;
        for (size_t i = m_ins.size(); i-- > 0;)
        {
            const Ins& ins = m_ins[i];
            bool needed = ins.kind == InsKind::Kill || ins.kind == InsKind::Control ||
                          ins.dst.file == RegFile::Output || (ins.dst.file == RegFile::Temp && live[ins.dst.index]);
            // Skipping what is already kept makes the loop end: another round follows only if this
            // one kept at least one more instruction.
            if (!needed || keep[i])
                continue;
            keep[i] = true;
            changed = true;
            for (const Src& s : ins.src)
            {
                if (s.reg.file == RegFile::Temp)
                    live[s.reg.index] = true;
                markRel(s.reg.rel);
            }
            markRel(ins.rel);
        }
    }
    std::vector<Ins> kept;
    for (size_t i = 0; i < m_ins.size(); ++i)
        if (keep[i])
            kept.push_back(std::move(m_ins[i]));
    m_ins = std::move(kept);
    for (const Ins& ins : m_ins)
    {
        // These marks must come from the surviving instructions only, since they decide which
        // constants, samplers and inputs get registers. The highest offset lets an array or matrix
        // be cut short, and a relative access prevents that.
        auto use = [&](const Reg& r) {
            if (r.file == RegFile::Uniform)
            {
                Uniform& u = m_uniforms[r.index];
                u.used = true;
                u.maxOffset = std::max(u.maxOffset, r.offset);
                if (r.rel >= 0)
                    u.relative = true;
            }
            else if (r.file == RegFile::Sampler)
                m_uniforms[r.index].used = true;
            else if (r.file == RegFile::Input)
                m_inputs[r.index].used = true;
        };
        for (const Src& s : ins.src)
            use(s.reg);
        if (ins.rel >= 0)
            use(m_rels[ins.rel].reg);
    }
}

// Gives registers to the used constants, booleans and samplers and to the literals that are still
// read. In each group the registers asked for in the source are taken first, so automatic
// placement cannot land on them.
void Builder::AllocateUniforms(const Pos& where, const std::vector<int>& samplerOrder, int* nextFloat)
{
    // The map is larger than the constant file of any profile, the largest being 256, so a program
    // that needs too much is still placed and the error can say how many registers it used.
    std::vector<bool> floats(4096, false), samplers(16, false);
    auto fail = [&](const std::string& text) { throw Error(m_files.Where(where), text); };
    // Only registers up to the highest one read are needed. For a float4 array of 8 whose highest
    // read element is 2, that is 3 registers. With a relative index the element is unknown until
    // run time, so the full 8 are taken.
    auto count = [](const Uniform& u) {
        int total = u.regsPerElement * std::max(1, u.t.arraySize);
        return u.relative ? total : std::min(total, u.maxOffset + 1);
    };
    // The range is tested completely before it is marked, so a failed try reserves nothing.
    auto take = [&](int from, int n) {
        if (from < 0 || from + n > static_cast<int>(floats.size()))
            return false;
        for (int r = from; r < from + n; ++r)
            if (floats[r])
                return false;
        for (int r = from; r < from + n; ++r)
            floats[r] = true;
        return true;
    };
    for (Uniform& u : m_uniforms)
        if (u.used && !u.t.IsSampler() && !u.boolRegister && u.explicitReg >= 0)
        {
            if (!take(u.explicitReg, count(u)))
                fail("register(c" + std::to_string(u.explicitReg) + ") of '" + u.name + "' overlaps another constant");
            u.reg = u.explicitReg;
        }
    for (Uniform& u : m_uniforms)
        if (u.used && !u.t.IsSampler() && !u.boolRegister && u.explicitReg < 0)
        {
            // First fit: the lowest free run that is long enough wins, which also fills gaps
            // between constants with fixed registers.
            int r = 0;
            while (!take(r, count(u)))
                ++r;
            u.reg = r;
        }
    std::vector<bool> bools(16, false);
    for (Uniform& u : m_uniforms)
        if (u.used && u.boolRegister && u.explicitSet == 'b' && u.explicitReg >= 0)
        {
            if (u.explicitReg >= 16 || bools[u.explicitReg])
                fail("register(b" + std::to_string(u.explicitReg) + ") of '" + u.name + "' is not available");
            bools[u.explicitReg] = true;
            u.reg = u.explicitReg;
        }
    // Testing reg and not explicitReg also catches a boolean whose register clause named a set
    // other than b, since the pass above skipped it.
    for (Uniform& u : m_uniforms)
        if (u.used && u.boolRegister && u.reg < 0)
        {
            int b = 0;
            while (b < 16 && bools[b])
                ++b;
            if (b >= 16)
                fail(m_profile.name + " boolean register limit of 16 exceeded");
            bools[b] = true;
            u.reg = b;
        }
    for (int id : samplerOrder)
    {
        Uniform& u = m_uniforms[id];
        if (u.used && u.explicitReg >= 0)
        {
            if (u.explicitReg >= 16 || samplers[u.explicitReg])
                fail("register(s" + std::to_string(u.explicitReg) + ") of '" + u.name + "' is not available");
            samplers[u.explicitReg] = true;
            u.reg = u.explicitReg;
        }
    }
    // The remaining samplers take the lowest free numbers in the order of samplerOrder, so that
    // list and not the order of declaration decides which one becomes s0.
    for (int id : samplerOrder)
    {
        Uniform& u = m_uniforms[id];
        if (!u.used || u.explicitReg >= 0)
            continue;
        int s = 0;
        while (s < 16 && samplers[s])
            ++s;
        if (s >= 16)
            fail(m_profile.name + " sampler limit of 16 exceeded");
        samplers[s] = true;
        u.reg = s;
    }
    // Literal groups only instructions that were dropped read get no register.
    std::vector<bool> read(m_literals.size(), false);
    for (const Ins& ins : m_ins)
        for (const Src& s : ins.src)
            if (s.reg.file == RegFile::Literal)
                read[static_cast<size_t>(s.reg.index)] = true;
    // A register of -1 marks a group nobody reads, and Finish writes no def line for it.
    m_literalReg.assign(m_literals.size(), -1);
    for (size_t g = 0; g < m_literals.size(); ++g)
    {
        if (!read[g])
            continue;
        int r = 0;
        while (!take(r, 1))
            ++r;
        m_literalReg[g] = r;
    }
    // This is the highest register plus one and not the number of registers taken. A lone constant
    // at register(c40) counts as 41 and fails on ps_2_0, which has 32.
    int used = 0;
    for (size_t r = 0; r < floats.size(); ++r)
        if (floats[r])
            used = static_cast<int>(r) + 1;
    if (used > m_profile.consts)
        fail(m_profile.name + " constant register limit of " + std::to_string(m_profile.consts) + " exceeded (" +
             std::to_string(used) + " used)");
    *nextFloat = used;
}

// A linear scan over the instruction list: a temporary holds its components from its first write
// to its last read, and each new one goes to the lowest register with enough free components.
void Builder::AllocateTemps(const Pos& where)
{
    std::vector<int> first(m_temps.size(), -1), last(m_temps.size(), -1);
    for (size_t i = 0; i < m_ins.size(); ++i)
    {
        const Ins& ins = m_ins[i];
        auto read = [&](const Reg& r) {
            if (r.file == RegFile::Temp)
                last[r.index] = static_cast<int>(i);
        };
        for (const Src& s : ins.src)
            read(s.reg);
        if (ins.rel >= 0)
            read(m_rels[ins.rel].reg);
        if (ins.dst.file == RegFile::Temp && first[ins.dst.index] < 0)
            first[ins.dst.index] = static_cast<int>(i);
    }
    // A value live into a loop (read inside it, written before it) stays live to the loop's
    // end: the next round reads it again.
    std::vector<size_t> open;
    for (size_t i = 0; i < m_ins.size(); ++i)
    {
        const Ins& ins = m_ins[i];
        if (ins.kind != InsKind::Control)
            continue;
        if (ins.op == "rep" || ins.op == "loop")
            open.push_back(i);
        else if ((ins.op == "endrep" || ins.op == "endloop") && !open.empty())
        {
            const int a = static_cast<int>(open.back()), b = static_cast<int>(i);
            open.pop_back();
            // Take a loop from instruction 10 to 20 and a value written at 5 and last read at 12:
            // its end moves to 20. Inner loops close first, so an end extended there can be
            // extended again by the outer loop.
            for (size_t t = 0; t < m_temps.size(); ++t)
                if (first[t] >= 0 && first[t] < a && last[t] >= a && last[t] < b)
                    last[t] = b;
        }
    }
    std::vector<std::array<bool, 4>> busy;
    std::vector<std::vector<int>> endsAt(m_ins.size());
    for (size_t t = 0; t < m_temps.size(); ++t)
        if (first[t] >= 0 && last[t] >= 0)
            endsAt[last[t]].push_back(static_cast<int>(t));
    for (size_t i = 0; i < m_ins.size(); ++i)
    {
        // Sources whose last read is this instruction give their room to its result.
        for (int t : endsAt[i])
            for (int k = 0; k < m_temps[t].n; ++k)
                busy[m_temps[t].phys][m_temps[t].map[k]] = false;
        const Ins& ins = m_ins[i];
        // Only the first write picks a place. Later writes to the same temporary must find the
        // same register and map.
        if (ins.dst.file != RegFile::Temp || first[ins.dst.index] != static_cast<int>(i))
            continue;
        TempInfo& t = m_temps[ins.dst.index];
        if (last[ins.dst.index] < 0)
            continue; // written, never read (dead code removal keeps none of these)
        // The search ends because a new register is added when the existing ones do not fit, and
        // its four free components satisfy any temporary of up to four.
        for (size_t r = 0;; ++r)
        {
            if (r == busy.size())
                busy.push_back({false, false, false, false});
            std::array<bool, 4>& b = busy[r];
            int found = 0;
            std::array<uint8_t, 4> map{};
            // An ordered temporary needs components 0 to n-1 themselves free. Any other takes what
            // is left: if x and y are busy, a two-component value gets the map {2, 3} and lives in
            // zw.
            if (t.ordered)
            {
                bool ok = true;
                for (int k = 0; k < t.n; ++k)
                    ok = ok && !b[k];
                if (!ok)
                    continue;
                map = {0, 1, 2, 3};
                found = t.n;
            }
            else
                for (int k = 0; k < 4 && found < t.n; ++k)
                    if (!b[k])
                        map[found++] = static_cast<uint8_t>(k);
            if (found < t.n)
                continue;
            t.phys = static_cast<int>(r);
            t.map = map;
            for (int k = 0; k < t.n; ++k)
                b[map[k]] = true;
            m_maxTemps = std::max(m_maxTemps, static_cast<int>(r) + 1);
            break;
        }
    }
    if (m_maxTemps > m_profile.temps)
        throw Error(m_files.Where(where), m_profile.name + " temporary register limit of " +
                                              std::to_string(m_profile.temps) + " exceeded (" +
                                              std::to_string(m_maxTemps) + " used)");
}

// Prints the final register name, so the allocation of the register's kind must have run before.
std::string Builder::RegText(const Reg& r) const
{
    switch (r.file)
    {
    case RegFile::Temp: return "r" + std::to_string(m_temps[r.index].phys);
    case RegFile::Input: return m_inputs[r.index].reg;
    case RegFile::Uniform: {
        if (m_uniforms[r.index].boolRegister)
            return "b" + std::to_string(m_uniforms[r.index].reg);
        // The offset within the constant is added to its base register. With base 4 and offset 3
        // this is c7, or c[a0.x + 7] when indexed.
        int reg = m_uniforms[r.index].reg + r.offset;
        if (r.rel >= 0)
            return std::string(m_rels[r.rel].reg.file == RegFile::LoopCounter ? "c[aL + " : "c[a0.x + ") +
                   std::to_string(reg) + "]";
        return "c" + std::to_string(reg);
    }
    case RegFile::Literal: return "c" + std::to_string(m_literalReg[r.index]);
    case RegFile::Output: return m_outputs[r.index].reg;
    case RegFile::Sampler: return "s" + std::to_string(m_uniforms[r.index].reg);
    case RegFile::IntLiteral: return "i" + std::to_string(r.index);
    case RegFile::LoopCounter: return "aL";
    default: return "?";
    }
}

// Translates a swizzle over virtual components into one over real ones. Both ends may have been
// moved by AllocateTemps: the source's map changes which letter is read, and for componentwise
// instructions the destination's map changes the position at which it must stand.
std::string Builder::SrcText(const Src& s, const Ins& ins) const
{
    std::string text = (s.neg ? "-" : "") + RegText(s.reg);
    if (s.reg.file == RegFile::Sampler || s.reg.file == RegFile::IntLiteral || s.reg.file == RegFile::LoopCounter ||
        (s.reg.file == RegFile::Uniform && m_uniforms[s.reg.index].boolRegister))
        return text;
    auto phys = [&](uint8_t c) -> uint8_t {
        return s.reg.file == RegFile::Temp ? m_temps[s.reg.index].map[std::min<uint8_t>(c, 3)] : c;
    };
    std::array<uint8_t, 4> swz{};
    if (ins.kind == InsKind::Componentwise && ins.dst.file == RegFile::Temp)
    {
        const TempInfo& d = m_temps[ins.dst.index];
        int firstK = -1;
        for (int k = 0; k < 4; ++k)
            if (ins.mask & (1u << k))
            {
                // If a two-component result lives in zw and reads c5.xy, x goes to position 2 and
                // y to position 3. The unwritten positions repeat the first, giving c5.xxxy.
                swz[d.map[k]] = phys(s.swz[k]);
                if (firstK < 0)
                    firstK = k;
            }
        for (int p = 0; p < 4; ++p)
        {
            bool written = false;
            for (int k = 0; k < 4; ++k)
                written = written || ((ins.mask & (1u << k)) && d.map[k] == p);
            // Positions that are not written have no influence on the result. Filling them with
            // the first used component lets a scalar operand shrink to a single letter below.
            if (!written)
                swz[p] = phys(s.swz[firstK < 0 ? 0 : firstK]);
        }
    }
    else
        for (int p = 0; p < 4; ++p)
            swz[p] = phys(s.swz[p]);
    if (swz[0] == 0 && swz[1] == 1 && swz[2] == 2 && swz[3] == 3)
        return text;
    if (swz[0] == swz[1] && swz[1] == swz[2] && swz[2] == swz[3])
        return text + "." + kLetters[swz[0]];
    text += ".";
    for (uint8_t c : swz)
        text += kLetters[c];
    return text;
}

std::string Builder::DstText(const Ins& ins) const
{
    std::string text = RegText(ins.dst);
    uint8_t mask = ins.mask;
    if (ins.dst.file == RegFile::Temp)
    {
        const TempInfo& d = m_temps[ins.dst.index];
        // The mask bits follow the map, so a virtual .xy placed at {2, 3} is written as .zw. A
        // full mask needs no suffix.
        mask = 0;
        for (int k = 0; k < 4; ++k)
            if (ins.mask & (1u << k))
                mask |= static_cast<uint8_t>(1u << d.map[k]);
    }
    if (mask != 0xF)
    {
        text += ".";
        for (int k = 0; k < 4; ++k)
            if (mask & (1u << k))
                text += kLetters[k];
    }
    return text;
}

// A move whose source is its own destination, component for component (a gather that found
// its pieces already in place).
bool Builder::IsSelfMove(const Ins& ins) const
{
    // Saturation or a sign changes the value, so such a move has to stay even within one register.
    // The test compares real registers and is meaningful only after AllocateTemps.
    if (ins.op != "mov" || ins.sat || ins.dst.file != RegFile::Temp || ins.src.size() != 1 ||
        ins.src[0].reg.file != RegFile::Temp || ins.src[0].neg)
        return false;
    const TempInfo& d = m_temps[ins.dst.index];
    const TempInfo& s = m_temps[ins.src[0].reg.index];
    if (d.phys != s.phys)
        return false;
    for (int k = 0; k < 4; ++k)
        if ((ins.mask & (1u << k)) && d.map[k] != s.map[std::min<uint8_t>(ins.src[0].swz[k], 3)])
            return false;
    return true;
}

// The type of a numeric constant or struct member as the constant table gives it.
void Builder::NumericSymbol(const Type& t, Symbol& s)
{
    s.rows = t.rows;
    s.cols = t.cols;
    s.elements = std::max(1, t.arraySize);
    // Class 0 is a scalar, 1 a vector, 2 a row-major and 3 a column-major matrix. Without a
    // packing modifier recorded in the type, a matrix counts as column-major.
    s.cls = t.matrix ? (t.pack == 1 ? 2 : 3) : t.vector ? 1 : 0;
    s.type = t.base == Base::Bool ? 1 : t.base == Base::Int ? 2 : 3;
}

// A struct constant: class struct, its members' types in order (structs in it with their own
// members), one row of all their values; an array of them counts its elements.
void Builder::StructSymbol(const Type& t, const std::vector<StructDef>& structs, Symbol& s)
{
    const StructDef& def = structs[static_cast<size_t>(t.structId)];
    s.cls = 5;
    s.type = 0;
    s.rows = 1;
    s.cols = 0;
    s.elements = std::max(1, t.arraySize);
    for (const StructMember& m : def.members)
    {
        Symbol member;
        member.name = m.name;
        if (m.type.base == Base::Struct)
            StructSymbol(m.type, structs, member);
        else
            NumericSymbol(m.type, member);
        // The columns add up the numbers of one struct element: a float3 and a float array of 2
        // give 3 + 2 = 5. A nested struct has one row and its own sum as columns, so the same
        // product works for it.
        s.cols += member.rows * member.cols * member.elements;
        s.members.push_back(std::move(member));
    }
}

Generated Builder::Finish(const Pos& where, const std::vector<int>& samplerOrder, const std::vector<StructDef>& structs)
{
    // This has to come first, as the register assignments below skip whatever it did not mark as
    // used.
    Dce();
    auto fail = [&](const std::string& text) { throw Error(m_files.Where(where), text); };
    // Inputs and outputs take their registers.
    static const char* const kUsage[][2] = {{"POSITION", "position"},
                                            {"NORMAL", "normal"},
                                            {"TEXCOORD", "texcoord"},
                                            {"COLOR", "color"},
                                            {"BLENDWEIGHT", "blendweight"},
                                            {"BLENDINDICES", "blendindices"},
                                            {"TANGENT", "tangent"},
                                            {"BINORMAL", "binormal"},
                                            {"PSIZE", "psize"},
                                            {"FOG", "fog"},
                                            {"DEPTH", "depth"},
                                            {"TESSFACTOR", "tessfactor"}};
    auto usageName = [&](const std::string& s, const Pos& p) -> std::string {
        for (const auto& u : kUsage)
            if (s == u[0])
                return u[1];
        throw Error(m_files.Where(p), "unknown semantic '" + s + "'");
    };
    auto maskText = [](int n) { return n >= 4 ? std::string() : std::string(".") + std::string("xyzw", n); };
    std::vector<std::string> dcls;
    int nextV = 0;
    for (Input& in : m_inputs)
    {
        if (!in.used)
            continue;
        // Index 0 is left out of the name, so TEXCOORD0 is declared as dcl_texcoord and TEXCOORD1
        // as dcl_texcoord1.
        std::string idx = in.usage ? std::to_string(in.usage) : "";
        if (!m_profile.pixel)
        {
            in.reg = "v" + std::to_string(nextV++);
            if (nextV > 16)
                fail(m_profile.name + " input register limit of 16 exceeded");
            dcls.push_back("dcl_" + usageName(in.semantic, in.pos) + idx + " " + in.reg);
        }
        else if (m_profile.major < 3)
        {
            if (in.semantic == "TEXCOORD")
            {
                if (in.usage >= m_profile.texcoords)
                    fail(m_profile.name + " texture coordinate limit of " + std::to_string(m_profile.texcoords) +
                         " exceeded (TEXCOORD" + std::to_string(in.usage) + ")");
                // Before shader model 3 the semantic index is itself the register number, so
                // TEXCOORD3 is t3 even if it is the only input read.
                in.reg = "t" + std::to_string(in.usage);
            }
            else if (in.semantic == "COLOR" && in.usage < 2)
                in.reg = "v" + std::to_string(in.usage);
            else
                throw Error(m_files.Where(in.pos), in.semantic + idx + " is not a " + m_profile.name + " input");
            dcls.push_back("dcl " + in.reg);
        }
        else
        {
            if (in.semantic == "VPOS" || in.semantic == "VFACE")
            {
                // These two have registers of their own, so they leave the loop before the v
                // counter is advanced.
                in.reg = in.semantic == "VPOS" ? "vPos" : "vFace";
                dcls.push_back("dcl " + in.reg + (in.semantic == "VPOS" ? ".xy" : ""));
                continue;
            }
            if (in.semantic == "POSITION")
                throw Error(m_files.Where(in.pos), "POSITION is not a pixel shader input (use VPOS)");
            in.reg = "v" + std::to_string(nextV++);
            if (nextV > m_profile.texcoords)
                fail(m_profile.name + " input register limit of " + std::to_string(m_profile.texcoords) + " exceeded");
            dcls.push_back("dcl_" + usageName(in.semantic, in.pos) + idx + " " + in.reg + maskText(in.count));
        }
    }
    int nextO = 0;
    for (Output& o : m_outputs)
    {
        std::string idx = o.usage ? std::to_string(o.usage) : "";
        if (m_profile.pixel)
        {
            if (o.semantic == "COLOR" && o.usage < 4)
                o.reg = "oC" + std::to_string(o.usage);
            else if (o.semantic == "DEPTH" && o.usage == 0)
                o.reg = "oDepth";
            else
                throw Error(m_files.Where(o.pos), o.semantic + idx + " is not a pixel shader output");
        }
        else if (m_profile.major < 3)
        {
            if (o.semantic == "POSITION" && o.usage == 0)
                o.reg = "oPos";
            else if (o.semantic == "COLOR" && o.usage < 2)
                o.reg = "oD" + std::to_string(o.usage);
            else if (o.semantic == "TEXCOORD" && o.usage < 8)
                o.reg = "oT" + std::to_string(o.usage);
            else if (o.semantic == "FOG" && o.usage == 0)
                o.reg = "oFog";
            else if (o.semantic == "PSIZE" && o.usage == 0)
                o.reg = "oPts";
            else
                throw Error(m_files.Where(o.pos), o.semantic + idx + " is not a " + m_profile.name + " output");
        }
        else
        {
            // Shader model 3 vertex outputs are numbered in list order and tied to their meaning
            // by the declaration, whereas the older profiles above have fixed register names.
            o.reg = "o" + std::to_string(nextO++);
            if (nextO > 12)
                fail(m_profile.name + " output register limit of 12 exceeded");
            dcls.push_back("dcl_" + usageName(o.semantic, o.pos) + idx + " " + o.reg + maskText(o.count));
        }
    }
    int nextFloat = 0;
    // This must precede the sampler declarations below, which print the registers it assigns.
    AllocateUniforms(where, samplerOrder, &nextFloat);
    for (int id : samplerOrder)
    {
        const Uniform& u = m_uniforms[id];
        if (!u.used)
            continue;
        const char* kind = u.t.base == Base::SamplerCube ? "dcl_cube"
                           : u.t.base == Base::Sampler3D ? "dcl_volume"
                                                         : "dcl_2d";
        dcls.push_back(std::string(kind) + " s" + std::to_string(u.reg));
    }
    AllocateTemps(where);

    // Slots: the ps_2_0 split into arithmetic and texture, or one total.
    int arith = 0, tex = 0;
    // Remembers which index a0.x currently holds, with -1 for unknown, so consecutive instructions
    // with the same index share one load.
    int rel = -1;
    std::vector<std::string> body;
    for (const Ins& ins : m_ins)
    {
        // The loop counter indexes without a move; the address register is loaded once for
        // the instructions in a row that index by one value.
        if (ins.rel >= 0 && ins.rel != rel && m_rels[ins.rel].reg.file != RegFile::LoopCounter)
        {
            Src s;
            s.reg = m_rels[ins.rel].reg;
            s.neg = m_rels[ins.rel].neg;
            s.swz = {m_rels[ins.rel].c, m_rels[ins.rel].c, m_rels[ins.rel].c, m_rels[ins.rel].c};
            Ins mova;
            mova.kind = InsKind::Scalar;
            body.push_back(std::string(m_profile.major < 2 ? "mov" : "mova") + " a0.x, " + SrcText(s, mova));
            rel = ins.rel;
            ++arith;
        }
        // Such moves are dropped before they are counted, so they take no instruction slot.
        if (IsSelfMove(ins))
            continue;
        if (ins.kind == InsKind::Control)
        {
            // The address register may differ on the two sides of a branch.
            rel = -1;
            std::string line = ins.op;
            for (size_t k = 0; k < ins.src.size(); ++k)
                line += (k ? ", " : " ") + SrcText(ins.src[k], ins);
            body.push_back(line);
            ++arith;
            continue;
        }
        (ins.texture ? tex : arith) += ins.slots;
        std::string line = ins.op + (ins.sat ? "_sat" : "");
        bool first = true;
        // A kill writes nothing, so its source is the first operand and follows the name without a
        // comma.
        if (ins.kind != InsKind::Kill)
        {
            line += " " + DstText(ins);
            first = false;
        }
        for (const Src& s : ins.src)
        {
            line += first ? " " : ", ";
            first = false;
            line += SrcText(s, ins);
        }
        body.push_back(line);
    }
    if (m_profile.arith)
    {
        if (tex > m_profile.tex)
            fail(m_profile.name + " texture instruction slot limit of " + std::to_string(m_profile.tex) +
                 " exceeded (" + std::to_string(tex) + " used)");
        if (arith > m_profile.arith)
            fail(m_profile.name + " arithmetic instruction slot limit of " + std::to_string(m_profile.arith) +
                 " exceeded (" + std::to_string(arith) + " used)");
    }
    else if (arith + tex > m_profile.total)
        fail(m_profile.name + " instruction slot limit of " + std::to_string(m_profile.total) + " exceeded (" +
             std::to_string(arith + tex) + " used)");

    Generated g;
    // The assembler knows the shader model 2 extended profiles by one name.
    g.assembly =
        (m_profile.major == 2 && m_profile.minor > 0 ? (m_profile.pixel ? "ps_2_x" : "vs_2_x") : m_profile.name) + "\n";
    if (m_profile.pixel && m_profile.major >= 3)
        for (const Input& in : m_inputs)
            if (in.used && in.reg.size() > 1 && in.reg[0] == 'v' && std::isdigit(static_cast<unsigned char>(in.reg[1])))
            {
                // The position in this list is the usage code, so the order matters. TEXCOORD is
                // entry 5, and TEXCOORD1 in v0 gives the pair 0 and 0x80010005, with the semantic
                // index in bits 16 to 19.
                static const char* const kCodes[] = {
                    "POSITION", "BLENDWEIGHT", "BLENDINDICES", "NORMAL", "PSIZE", "TEXCOORD", "TANGENT",
                    "BINORMAL", "TESSFACTOR",  "POSITIONT",    "COLOR",  "FOG",   "DEPTH"};
                uint32_t code = 0;
                for (uint32_t c = 0; c < 13; ++c)
                    if (in.semantic == kCodes[c])
                        code = c;
                g.pixelInputUsage.push_back({static_cast<uint32_t>(std::atoi(in.reg.c_str() + 1)),
                                             0x80000000u | code | (static_cast<uint32_t>(in.usage & 15) << 16)});
            }
    if (m_intLiterals.size() > 16)
        fail(m_profile.name + " integer constant limit of 16 exceeded");
    for (size_t l = 0; l < m_intLiterals.size(); ++l)
    {
        const auto& v = m_intLiterals[l];
        g.assembly += "defi i" + std::to_string(l) + ", " + std::to_string(v[0]) + ", " + std::to_string(v[1]) + ", " +
                      std::to_string(v[2]) + ", " + std::to_string(v[3]) + "\n";
    }
    for (size_t l = 0; l < m_literals.size(); ++l)
    {
        if (m_literalReg[l] < 0)
            continue;
        const auto& v = m_literals[l];
        g.assembly += "def c" + std::to_string(m_literalReg[l]) + ", " + EmitFloat(v[0]) + ", " + EmitFloat(v[1]) +
                      ", " + EmitFloat(v[2]) + ", " + EmitFloat(v[3]) + "\n";
    }
    // Declarations and instructions follow the constant definitions, and the profile name stays
    // the first line.
    for (const std::string& d : dcls)
        g.assembly += d + "\n";
    for (const std::string& b : body)
        g.assembly += b + "\n";

    for (const Uniform& u : m_uniforms)
    {
        if (!u.used)
            continue;
        Symbol s;
        s.name = u.name;
        s.index = u.reg;
        s.elements = std::max(1, u.t.arraySize);
        s.rows = u.t.rows;
        s.cols = u.t.cols;
        if (u.boolRegister)
        {
            s.set = 0;
            s.count = 1;
            s.cls = 0;
            s.type = 1;
        }
        else if (u.t.IsSampler())
        {
            s.set = 3;
            s.count = 1;
            s.cls = 4;
            // Relies on the sampler kinds being consecutive in Base, starting at Sampler with 10.
            // Sampler2D is two further on and becomes 12.
            s.type = static_cast<int>(u.t.base) - static_cast<int>(Base::Sampler) + 10;
        }
        else
        {
            int total = u.regsPerElement * std::max(1, u.t.arraySize);
            s.set = 2;
            // The same formula as the count in AllocateUniforms, and the two must stay equal: a
            // larger count here would claim registers that may belong to another constant.
            s.count = u.relative ? total : std::min(total, u.maxOffset + 1);
            if (u.t.base == Base::Struct)
                StructSymbol(u.t, structs, s);
            else
                NumericSymbol(u.t, s);
        }
        g.symbols.push_back(s);
    }
    return g;
}

} // namespace hlsl
