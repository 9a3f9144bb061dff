// The compiler's middle: walks the entry function with every call inlined, folds literals,
// removes branches whose condition folds, unrolls loops and flattens the other branches into
// selects; types are checked on the way.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "platform/d3dx9/HlslIr.h"

namespace hlsl
{

namespace
{

Type ScalarType(Base b)
{
    Type t;
    t.base = b;
    return t;
}

// A count of 1 gives the plain scalar type rather than a one-column vector, so a one-letter
// swizzle such as v.x comes out as a scalar and later widens like any other.
Type VectorType(Base b, int n)
{
    Type t;
    t.base = b;
    if (n > 1)
    {
        t.vector = true;
        t.cols = n;
    }
    return t;
}

// A folded array index as a report names it: its whole part, or the number itself where that
// lies beyond what an integer holds (a literal of 36 digits); what is no number reads -1.
std::string IndexText(float f)
{
    if (!std::isfinite(f))
        return "-1";
    // Converting a float beyond the range of long long is undefined; 1e18 lies below 2^63 (about
    // 9.2e18). So 3.7 reads "3", while 1e20 goes on to the %g form and reads "1e+20".
    if (std::fabs(f) < 1e18f)
        return std::to_string(static_cast<long long>(f));
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(f));
    return text;
}

// Relies on a default Comp being a constant; code that names a register clears isConst itself.
Comp Lit(float v)
{
    Comp c;
    c.k = v;
    return c;
}

// Fills only comps, so the type must be a scalar, vector or matrix; a struct or an array keeps its
// numbers in parts.
Value Splat(const Type& t, float v)
{
    Value r;
    r.t = t;
    r.comps.assign(static_cast<size_t>(t.Count()), Lit(v));
    return r;
}

// Looks at comps alone. A struct, an array or an empty value therefore reads as not constant, and
// callers that fold need no separate check for them.
bool AllConst(const Value& v)
{
    for (const Comp& c : v.comps)
        if (!c.isConst)
            return false;
    return !v.comps.empty();
}

// A constant is negated at once; a register read only flips its sign flag, so negation emits no
// instruction and two negations cancel out.
Comp Negate(Comp c)
{
    if (c.isConst)
        c.k = -c.k;
    else
        c.neg = !c.neg;
    return c;
}

// True when the components are read from one register with one sign, in whatever order; Mul uses
// it to see whether a row or column can go into a dot product as it stands. An empty list is
// false.
bool OneRegister(const std::vector<Comp>& v)
{
    for (const Comp& c : v)
        if (c.isConst || !(c.reg == v[0].reg) || c.neg != v[0].neg)
            return false;
    return !v.empty();
}

// One function call being inlined. A return that does not depend on a run-time condition sets
// returned; a return under one sets partial instead, and the function keeps running for the
// remaining lanes while returnedMask remembers who has left.
struct Frame
{
    const Function* f;
    Value ret;
    bool returned = false;   // an unconditional return ended the function
    bool partial = false;    // some lanes returned under a condition
    Value returnedMask;      // those lanes (0 or 1)
    std::vector<int> outIds; // out parameters, and their values when the lanes returned
    std::vector<Value> outAtReturn;
    // The number of masks open when the call began. A condition in the caller does not make a
    // return conditional for this function; only masks above this count do.
    size_t maskBase = 0;
    int realDepth = 0; // real branches and loops open when the call began
};

// What running a statement did to control while compiling. Anything but Normal makes the enclosing
// blocks stop running their statements until a loop or a call takes it up.
enum class Flow
{
    Normal,
    Return,
    Break,
    Continue
};

// Where an assignment writes: a variable, then the way down through members and elements, then
// numbers inside the value found there. For s.a[2].zx, parts holds the index of a and 2, and comps
// holds 2, 0. In a matrix comps count row by row, so m[1] of a float4x4 is 4, 5, 6, 7.
struct LPath
{
    int var = -1;
    std::vector<int> parts;
    std::vector<int> comps; // empty: the whole value
};

// Runs the program symbolically. A variable holds no register of its own: its Value lists, for
// each number, a constant or the register component that has it now, so a plain assignment only
// copies names. Instructions go to the builder where a result cannot be folded. Branches and loops
// work by copying all variables, running a side, and comparing the copies.
class Gen
{
public:
    Gen(const Program& p, const Files& f, const ProfileInfo& prof) : m_prog(p), m_files(f), m_b(prof, f) {}

    // The order matters: the function table must exist before a global's initializer can call a
    // function, and FindBranchBools must run before Global, because AddUniform reads its result
    // when it chooses a register set.
    Generated Run(const std::string& entry, const std::vector<std::vector<double>>& arguments)
    {
        m_arguments = arguments;
        // The outermost scope, which holds the globals and stays open for the whole run.
        m_scopes.emplace_back();
        for (const Function& f : m_prog.functions)
            m_functions[f.name].push_back(&f);
        FindBranchBools();
        for (const VarDecl& g : m_prog.globals)
            Global(g);
        const Function* main = nullptr;
        auto it = m_functions.find(entry);
        if (it != m_functions.end())
            for (const Function* f : it->second)
                if (f->body && !main)
                    main = f;
        // Declarations without a body do not count, and the first definition of that name wins,
        // whatever its parameters are.
        if (!main)
            throw Error(m_files.Where({0, 1, 1}), "entry point '" + entry + "' not found");
        Entry(*main);
        Generated g = m_b.Finish(main->pos, m_samplerOrder, m_prog.structs);
        g.warnings = m_warnings;
        return g;
    }

private:
    // The bodies of real loops being run (and of loops run aside to count their rounds), for
    // "if (c) break;" directly in them.
    struct LoopContext
    {
        // How deep things were nested when the loop's body began. BreakHere compares them with the
        // present counts: if all are equal, no branch, call or inner loop has been opened since.
        int depth = 0;
        size_t masks = 0, frames = 0, loops = 0;
        // Set while CountRounds runs the loop aside; carried, phis and breaks are null then, so a
        // break must not be emitted from such a context.
        bool trial = false;
        // For each variable, the indices of the components the loop changes, in the order Comps
        // lists them; phis runs parallel to it, so phis[i][k] is the temporary for component
        // carried[i][k].
        const std::vector<std::vector<int>>* carried = nullptr;
        const std::vector<std::vector<Comp>>* phis = nullptr;
        std::vector<std::vector<Value>>* breaks = nullptr; // the variables at each break
    };
    struct Var
    {
        std::string name;
        Value v;
        // Set for uniforms, samplers, const variables and parameters valued by the compile
        // statement; Resolve refuses to write to these.
        bool readOnly = false;
        // The index of the uniform in the builder's list, or -1; it lets If find the boolean
        // register behind a name.
        int uniform = -1;
    };

    [[noreturn]] void Fail(const Pos& at, const std::string& text) const { m_files.Fail(at, text); }
    // A warning, once for each place and text.
    void Warn(const Pos& at, const char* code, const std::string& text)
    {
        // An unrolled or inlined statement is run many times over, so the same line would
        // otherwise be reported once per round or call.
        std::string line = m_files.Where(at) + ": warning " + code + ": " + text;
        if (std::find(m_warnings.begin(), m_warnings.end(), line) == m_warnings.end())
            m_warnings.push_back(std::move(line));
    }
    const ProfileInfo& P() const { return m_b.Profile(); }

    // ---- variables ----

    int AddVar(const std::string& name, Value v, bool readOnly, const Pos& at)
    {
        // Only the innermost scope is searched, so an inner declaration may hide an outer one,
        // while a second declaration in the same scope is an error.
        auto& scope = m_scopes.back();
        if (scope.count(name))
            Fail(at, "redefinition of '" + name + "'");
        // Growing the list can move its elements: a pointer or reference into m_vars must not be
        // held across anything that may declare a variable, such as evaluating a call. Indices
        // stay valid until the scope closes.
        m_vars.push_back({name, std::move(v), readOnly});
        scope[name] = static_cast<int>(m_vars.size()) - 1;
        return static_cast<int>(m_vars.size()) - 1;
    }

    // Searches from the innermost scope outwards, so the nearest declaration wins; -1 when the
    // name is in no open scope.
    int Lookup(const std::string& name) const
    {
        for (size_t s = m_scopes.size(); s-- > 0;)
        {
            auto it = m_scopes[s].find(name);
            if (it != m_scopes[s].end())
                return it->second;
        }
        return -1;
    }

    void PushScope() { m_scopes.emplace_back(); }
    // Variables are stored in order of declaration, so cutting the list at the lowest index this
    // scope declared removes exactly its variables. Scopes must close in the reverse order of
    // opening. A scope that declared nothing leaves the list as it is.
    void PopScope()
    {
        size_t lowest = m_vars.size();
        for (const auto& [n, i] : m_scopes.back())
            lowest = std::min(lowest, static_cast<size_t>(i));
        m_scopes.pop_back();
        m_vars.resize(lowest);
    }

    Type MemberType(const Type& t, size_t m) const { return m_prog.structs[t.structId].members[m].type; }

    // The numbers a value of type t holds, counted up to one past the bound.
    size_t NumberCount(const Type& t) const
    {
        // Every sum and product is cut to one past the bound, so nested arrays do not run up ever
        // larger numbers; any result above the bound just means too many.
        constexpr size_t cap = kMaxValueNumbers + 1;
        size_t one = 0;
        if (t.base == Base::Struct)
            for (size_t m = 0; m < m_prog.structs[static_cast<size_t>(t.structId)].members.size(); ++m)
                one = std::min(cap, one + NumberCount(MemberType(t, m)));
        else
            one = static_cast<size_t>(std::max(1, t.Count()));
        // An array size of 0 marks a type that is not an array, so it counts as one element.
        return std::min(cap, one * static_cast<size_t>(std::max(1, t.arraySize)));
    }

    // Values are made part by part, so one of a size no profile holds is refused first.
    void CheckValueSize(const Type& t, const Pos& at) const
    {
        if (NumberCount(t) > kMaxValueNumbers)
            Fail(at, "unsupported: a value of more than " + std::to_string(kMaxValueNumbers) + " numbers");
    }

    // A value of the type whose numbers come from fill(index of the scalar).
    template <class F>
    Value Build(const Type& t, F& fill, const Pos& at) const
    {
        CheckValueSize(t, at);
        Value v;
        v.t = t;
        // The array is tested before the struct because an array of structs has the struct base as
        // well; Element() takes the array off and the recursion then meets the struct.
        if (t.arraySize)
        {
            for (int e = 0; e < t.arraySize; ++e)
                v.parts.push_back(Build(t.Element(), fill, at));
            return v;
        }
        if (t.base == Base::Struct)
        {
            for (size_t m = 0; m < m_prog.structs[t.structId].members.size(); ++m)
                v.parts.push_back(Build(MemberType(t, m), fill, at));
            return v;
        }
        // Samplers, textures, strings and void have no numbers to fill and end here, also when
        // they are members of a struct.
        if (!t.IsNumeric())
            Fail(at, "unsupported: a variable of type " + TypeName(t));
        // Numbers are asked for in declaration order and, within a matrix, row by row. Initial
        // relies on this order, as its fill hands out the initializer's values one after another.
        for (int k = 0; k < t.Count(); ++k)
            v.comps.push_back(fill());
        return v;
    }

    // Also what a local without an initializer and an out parameter start from, so reading one
    // before it is written gives 0 and not an error.
    Value Zero(const Type& t, const Pos& at) const
    {
        auto zero = [] { return Lit(0); };
        return Build(t, zero, at);
    }

    // ---- globals and uniforms ----

    // Bool constants that are only ever the whole condition of an if ("if (b)", "if (!b)") go to
    // boolean registers and real branches where the profile has static flow control.
    void FindBranchBools()
    {
        // On these profiles the set of branch bools stays empty, so every bool constant is a float
        // constant and If takes its ordinary path.
        const std::string& p = P().name;
        if (p == "vs_1_1" || p == "ps_2_0" || p == "ps_2_b")
            return;
        // Only single, non-static bools qualify; a vector or an array of bools stays in float
        // registers.
        std::set<std::string> candidates;
        for (const VarDecl& g : m_prog.globals)
            if (!g.isStatic && g.type.base == Base::Bool && !g.type.vector && !g.type.matrix && !g.type.arraySize)
                candidates.insert(g.name);
        // Names are gathered without regard to scope, so a local of the same name used as a value
        // also keeps the global out of a boolean register. With "if (b)" in one place and "x = b"
        // in another, b is in both sets and stays a float constant.
        std::set<std::string> asValue, asBranch;
        for (const Function& f : m_prog.functions)
            if (f.body)
                ScanStmt(*f.body, asValue, asBranch, 0);
        for (const VarDecl& g : m_prog.globals)
            if (g.init)
                ScanExpr(*g.init, asValue, 0);
        for (const std::string& n : candidates)
            if (asBranch.count(n) && !asValue.count(n))
                m_branchBools.insert(n);
    }

    // Takes off a single "!" and reports it through negate; "b" and "!b" qualify, "!!b" and "b &&
    // c" do not. negate is written even when the result is null.
    static const Expr* BranchBool(const Expr& cond, bool* negate)
    {
        *negate = false;
        const Expr* e = &cond;
        if (e->kind == Ex::Unary && e->name == "!")
        {
            *negate = true;
            e = e->kids[0].get();
        }
        return e->kind == Ex::Ident ? e : nullptr;
    }

    void ScanExpr(const Expr& e, std::set<std::string>& asValue, int depth)
    {
        if (depth > 4 * kMaxNesting)
            return;
        if (e.kind == Ex::Ident)
            asValue.insert(e.name);
        for (const ExprP& k : e.kids)
            ScanExpr(*k, asValue, depth + 1);
    }

    // Only the bare bool of an if counts as a branch. A bool that is a loop's condition, an
    // initializer or part of a larger expression counts as a value. A loop's first statement and
    // both sides of an if are all in body, so one recursion reaches them.
    void ScanStmt(const Stmt& s, std::set<std::string>& asValue, std::set<std::string>& asBranch, int depth)
    {
        if (depth > 4 * kMaxNesting)
            return;
        bool negate;
        const Expr* b = s.kind == St::If && s.expr ? BranchBool(*s.expr, &negate) : nullptr;
        if (b)
            asBranch.insert(b->name);
        else if (s.expr)
            ScanExpr(*s.expr, asValue, 0);
        if (s.step)
            ScanExpr(*s.step, asValue, 0);
        for (const VarDecl& d : s.decls)
            if (d.init)
                ScanExpr(*d.init, asValue, 0);
        for (const StmtP& k : s.body)
            ScanStmt(*k, asValue, asBranch, depth + 1);
    }

    // "C12" gives set 'c' and register 12. A text shorter than two characters or an index above
    // 4095 leaves the uniform without a place of its own; whether the set fits the type is for the
    // caller to check.
    static void ParseRegister(const std::string& reg, Uniform& u)
    {
        if (reg.size() < 2)
            return;
        char set = static_cast<char>(std::tolower(static_cast<unsigned char>(reg[0])));
        long index = std::strtol(reg.c_str() + 1, nullptr, 10);
        if (index < 0 || index > 4095)
            return;
        u.explicitSet = set;
        u.explicitReg = static_cast<int>(index);
    }

    Comp UniformComp(int id, int element, int r, int c, int rel) const
    {
        const Uniform& u = m_b.Uniforms()[static_cast<size_t>(id)];
        return UniformCompAt(id, u.t, element * u.regsPerElement, r, c, rel);
    }

    // Component (r, c) of a value of type t whose first register is base within uniform id.
    static Comp UniformCompAt(int id, const Type& t, int base, int r, int c, int rel)
    {
        Comp k;
        k.isConst = false;
        k.reg.file = RegFile::Uniform;
        k.reg.index = id;
        k.reg.rel = rel;
        // Unless pack is 1, a matrix has one column in each register. Component (2, 3) of a
        // float4x4 is then component 2 of register base + 3; with pack 1 it is component 3 of
        // register base + 2.
        if (t.matrix && t.pack != 1)
        {
            k.reg.offset = base + c;
            k.c = static_cast<uint8_t>(r);
        }
        else if (t.matrix)
        {
            k.reg.offset = base + r;
            k.c = static_cast<uint8_t>(c);
        }
        else
        {
            k.reg.offset = base;
            k.c = static_cast<uint8_t>(c);
        }
        return k;
    }

    Value UniformElement(int id, int element, int rel) const
    {
        // The components are listed row by row whatever the packing. All other code can then index
        // a matrix as row * cols + column, and only the register behind each number depends on the
        // packing.
        const Uniform& u = m_b.Uniforms()[static_cast<size_t>(id)];
        Value v;
        v.t = u.t.Element();
        for (int r = 0; r < v.t.rows; ++r)
            for (int c = 0; c < v.t.cols; ++c)
                v.comps.push_back(UniformComp(id, element, r, c, rel));
        return v;
    }

    void AddUniform(const VarDecl& g, const Type& type, const std::string& name)
    {
        Uniform u;
        u.name = name;
        u.t = type;
        u.pos = g.pos;
        ParseRegister(g.reg, u);
        if (type.IsSampler())
        {
            // A binding to a set that does not fit the type is dropped, not reported: a sampler
            // bound to a 'c' register is placed as if it had no binding.
            if (u.explicitSet != 's')
                u.explicitReg = -1;
            int id = static_cast<int>(m_b.Uniforms().size());
            m_b.Uniforms().push_back(u);
            // The order of declaration, handed to the builder's Finish at the end.
            m_samplerOrder.push_back(id);
            Value v;
            v.t = type;
            v.sampler = id;
            AddVar(name, v, true, g.pos);
            return;
        }
        if (type.base == Base::Struct)
        {
            StructUniform(u, type, g.pos);
            return;
        }
        // Types without numbers are passed over without a word; no variable is made, so a use of
        // the name later reports an undeclared identifier.
        if (!type.IsNumeric())
            return;
        // From here on the expected register set is 'b' for such a bool and 'c' for the rest, and
        // a binding to any other set is dropped.
        u.boolRegister = m_branchBools.count(name) != 0 && type.base == Base::Bool && !type.arraySize;
        if (u.explicitSet != (u.boolRegister ? 'b' : 'c'))
            u.explicitReg = -1;
        u.regsPerElement = type.matrix ? (type.pack == 1 ? type.rows : type.cols) : 1;
        int id = static_cast<int>(m_b.Uniforms().size());
        // The uniform must be in the list, with its register count set, before UniformElement
        // runs, which looks up type and stride by id.
        m_b.Uniforms().push_back(u);
        Value v;
        v.t = type;
        if (type.arraySize)
        {
            // The elements in parts serve constant indices; these two fields let Index form a read
            // relative to a register when the index is known only at run time.
            v.uniformArray = id;
            v.uniformStride = u.regsPerElement;
            for (int e = 0; e < type.arraySize; ++e)
                v.parts.push_back(UniformElement(id, e, -1));
        }
        else
            v = UniformElement(id, 0, -1);
        // UniformElement gives its value the element type, so the declared type is put back.
        v.t = type;
        // If follows this link from the name to the uniform to learn whether it sits in a boolean
        // register.
        m_vars[static_cast<size_t>(AddVar(name, v, true, g.pos))].uniform = id;
    }

    // A float4x3 takes 4 registers when pack is 1 and 3 otherwise; a scalar or a vector takes a
    // whole one.
    static int RegistersOf(const Type& t) { return t.matrix ? (t.pack == 1 ? t.rows : t.cols) : 1; }

    // The float registers a constant of type t takes: each struct member from a register of its
    // own, one after another; the elements of an array one after another.
    int RegisterSpan(const Type& t) const
    {
        // For an array of two structs holding a float3 and a float4x4, one element takes 1 + 4
        // registers and the array 10.
        int one = 0;
        if (t.base == Base::Struct)
            for (size_t m = 0; m < m_prog.structs[static_cast<size_t>(t.structId)].members.size(); ++m)
                one += RegisterSpan(MemberType(t, m));
        else
            one = RegistersOf(t);
        return one * std::max(1, t.arraySize);
    }

    // The value of a part of constant id of type t whose first register is base: numbers, the
    // members of a struct, the elements of an array (which a non-constant index can pick).
    Value UniformValueAt(int id, const Type& t, int base, int rel) const
    {
        Value v;
        v.t = t;
        if (t.arraySize)
        {
            const Type element = t.Element();
            const int span = RegisterSpan(element);
            for (int e = 0; e < t.arraySize; ++e)
                v.parts.push_back(UniformValueAt(id, element, base + e * span, rel));
            // What Index needs to address an element at run time: element e begins at uniformBase
            // + e * uniformStride. An element that was itself picked by a run-time index keeps
            // that index in uniformRel, and a second one inside it is refused.
            v.uniformArray = id;
            v.uniformBase = base;
            v.uniformStride = span;
            v.uniformRel = rel;
            return v;
        }
        if (t.base == Base::Struct)
        {
            // Counts registers within one struct; each member begins where the previous member's
            // span ended.
            int offset = 0;
            for (size_t m = 0; m < m_prog.structs[static_cast<size_t>(t.structId)].members.size(); ++m)
            {
                const Type member = MemberType(t, m);
                v.parts.push_back(UniformValueAt(id, member, base + offset, rel));
                offset += RegisterSpan(member);
            }
            return v;
        }
        for (int r = 0; r < t.rows; ++r)
            for (int c = 0; c < t.cols; ++c)
                v.comps.push_back(UniformCompAt(id, t, base, r, c, rel));
        return v;
    }

    // A struct constant (an array of them, structs in it): float registers, every member from
    // a register of its own. Members are numbers or structs of numbers.
    void StructUniform(Uniform& u, const Type& type, const Pos& at)
    {
        CheckValueSize(type, at);
        if (u.explicitSet != 'c')
            u.explicitReg = -1;
        // The id is the index that the push below will give. UniformValueAt works from the type
        // alone, so the value can be built before the uniform is in the list.
        const int id = static_cast<int>(m_b.Uniforms().size());
        Value v = UniformValueAt(id, type, 0, -1);
        u.regsPerElement = RegisterSpan(type.Element());
        m_b.Uniforms().push_back(u);
        m_vars[static_cast<size_t>(AddVar(u.name, v, true, at))].uniform = id;
    }

    // A global that is not static becomes a constant the program sets from outside. A static one
    // is an ordinary variable: its initializer is evaluated here, in declaration order, and
    // functions can assign to it unless it is const.
    void Global(const VarDecl& g)
    {
        if (g.type.base == Base::Texture || g.type.base == Base::String)
            return;
        if (g.isStatic)
        {
            Value v = g.init ? Initial(*g.init, g.type) : Zero(g.type, g.pos);
            AddVar(g.name, v, g.isConst, g.pos);
            return;
        }
        AddUniform(g, g.type, g.name);
    }

    Value Initial(const Expr& init, const Type& t)
    {
        if (init.kind != Ex::InitList)
            return Convert(Eval(init), t, init.pos, false);
        // The nesting of braces is ignored: {{1, 2}, {3, 4}} and {1, 2, 3, 4} fill a float2x2
        // alike, and a vector inside the list supplies all its components. The count must match
        // the type exactly; nothing is padded or cut.
        std::vector<Comp> flat;
        Flatten(init, flat);
        size_t next = 0;
        auto fill = [&] {
            if (next >= flat.size())
                Fail(init.pos, "too few values in the initializer for " + TypeName(t));
            return flat[next++];
        };
        Value v = Build(t, fill, init.pos);
        if (next != flat.size())
            Fail(init.pos, "too many values in the initializer for " + TypeName(t));
        return v;
    }

    void Flatten(const Expr& e, std::vector<Comp>& out)
    {
        if (e.kind == Ex::InitList)
        {
            for (const ExprP& k : e.kids)
                Flatten(*k, out);
            return;
        }
        FlattenValue(Eval(e), out);
    }
    static void FlattenValue(const Value& v, std::vector<Comp>& out)
    {
        for (const Value& p : v.parts)
            FlattenValue(p, out);
        out.insert(out.end(), v.comps.begin(), v.comps.end());
    }

    // ---- the entry function ----

    static void SplitSemantic(const std::string& s, std::string* name, int* index)
    {
        // Walks back over the trailing digits: "TEXCOORD12" gives "TEXCOORD" and 12, and
        // "POSITION" gives index 0.
        size_t e = s.size();
        while (e > 0 && std::isdigit(static_cast<unsigned char>(s[e - 1])))
            --e;
        *name = s.substr(0, e);
        *index = e < s.size() ? std::atoi(s.c_str() + e) : 0;
    }

    Value InputValue(const Type& t, const std::string& semantic, const Pos& at)
    {
        // A struct is taken apart, and each member becomes an input under its own semantic; a
        // semantic on the struct parameter itself is not used.
        if (t.base == Base::Struct && !t.arraySize)
        {
            Value v;
            v.t = t;
            const StructDef& s = m_prog.structs[t.structId];
            for (const StructMember& m : s.members)
                v.parts.push_back(InputValue(m.type, m.semantic, m.pos));
            return v;
        }
        if (!t.IsNumeric() || t.arraySize || t.matrix)
            Fail(at, "unsupported: an input of type " + TypeName(t));
        if (semantic.empty())
            Fail(at, "input has no semantic");
        Input in;
        SplitSemantic(semantic, &in.semantic, &in.usage);
        in.count = t.Count();
        in.pos = at;
        int id = static_cast<int>(m_b.Inputs().size());
        m_b.Inputs().push_back(in);
        Value v;
        v.t = t;
        for (int k = 0; k < t.Count(); ++k)
        {
            Comp c;
            c.isConst = false;
            // Input registers are named by their place in the builder's list, which is the id just
            // taken.
            c.reg = {RegFile::Input, id};
            c.c = static_cast<uint8_t>(k);
            v.comps.push_back(c);
        }
        return v;
    }

    void WriteOutput(const Value& v, const std::string& semantic, const Pos& at)
    {
        // As with inputs, the members' semantics count and one on the struct as a whole does not.
        if (v.t.base == Base::Struct && !v.t.arraySize)
        {
            const StructDef& s = m_prog.structs[v.t.structId];
            for (size_t m = 0; m < s.members.size(); ++m)
                WriteOutput(v.parts[m], s.members[m].semantic, s.members[m].pos);
            return;
        }
        if (!v.t.IsNumeric() || v.t.arraySize || v.t.matrix)
            Fail(at, "unsupported: an output of type " + TypeName(v.t));
        if (semantic.empty())
            Fail(at, "output has no semantic");
        Output o;
        SplitSemantic(semantic, &o.semantic, &o.usage);
        o.pos = at;
        // Compared after splitting, so COLOR and COLOR0 are the same output and clash.
        for (const Output& other : m_b.Outputs())
            if (other.semantic == o.semantic && other.usage == o.usage)
                Fail(at, "output semantic " + semantic + " used twice");
        std::vector<Comp> comps = v.comps;
        // A pixel shader's colour is filled up to four components with 1, so a float3 result gets
        // an alpha of 1.
        if (P().pixel && o.semantic == "COLOR")
            while (comps.size() < 4)
                comps.push_back(Lit(1));
        o.count = static_cast<int>(comps.size());
        int id = static_cast<int>(m_b.Outputs().size());
        m_b.Outputs().push_back(o);
        // Everywhere but in vertex profiles from shader model 3 on, these three outputs are
        // registers of a single value and are written without a partial mask.
        bool scalarRegister =
            !(P().major >= 3 && !P().pixel) && (o.semantic == "FOG" || o.semantic == "PSIZE" || o.semantic == "DEPTH");
        Ins ins;
        ins.op = "mov";
        ins.dst = {RegFile::Output, id};
        // One bit for each component: three components give (1 << 3) - 1 = 7, which is xyz.
        ins.mask = scalarRegister ? 0xF : static_cast<uint8_t>((1u << comps.size()) - 1);
        ins.src.push_back(m_b.Operand(comps));
        // The source may be read through a relative index, and the instruction has to carry that
        // index too.
        ins.rel = ins.src[0].reg.rel;
        m_b.EmitRaw(std::move(ins));
    }

    void Entry(const Function& f)
    {
        m_b.at = f.pos;
        PushScope();
        std::vector<int> outs;
        for (const VarDecl& p : f.params)
        {
            // Uniform parameters take the given values in order. Once the values run out, the rest
            // become constants like global uniforms.
            if (p.isUniform)
            {
                if (m_argumentsUsed < m_arguments.size())
                    ArgumentParameter(p, m_arguments[m_argumentsUsed++]);
                else
                    AddUniform(p, p.type, p.name);
                continue;
            }
            // A parameter that is only out has no input and starts at 0; one that is both in and
            // out is declared as an input here and written as an output below.
            Value v = p.in ? InputValue(p.type, p.semantic, p.pos) : Zero(p.type, p.pos);
            int id = AddVar(p.name, v, false, p.pos);
            if (p.out)
                outs.push_back(id);
        }
        Frame fr;
        fr.f = &f;
        fr.outIds = outs;
        m_frames.push_back(fr);
        Exec(*f.body);
        // Copied before the pop, since its return value and masks are still needed.
        Frame done = m_frames.back();
        m_frames.pop_back();
        // Must come before the outputs are written and while the parameters are still in scope, as
        // it changes the variables that WriteOutput then reads.
        SettleOuts(done, f.pos);
        if (f.ret.base != Base::Void)
        {
            // Only a return that is not under a run-time condition sets returned, so a function
            // whose last statement is "if (c) return x;" is refused.
            if (!done.returned)
                Fail(f.pos, "'" + f.name + "' must return a value");
            WriteOutput(done.ret, f.semantic, f.pos);
        }
        size_t o = 0;
        for (const VarDecl& p : f.params)
            if (!p.isUniform && p.out)
                WriteOutput(m_vars[outs[o++]].v, p.semantic, p.pos);
        // Fewer values than uniform parameters is fine, more is an error; the count is known only
        // after the parameters have been gone through.
        if (m_argumentsUsed < m_arguments.size())
            Fail(f.pos, "'" + f.name + "' has " + std::to_string(m_argumentsUsed) + " uniform parameters, " +
                            std::to_string(m_arguments.size()) + " values given");
        PopScope();
    }

    // A uniform parameter given its value by the compile statement: a constant of that value.
    void ArgumentParameter(const VarDecl& p, const std::vector<double>& numbers)
    {
        if (!p.type.IsNumeric() || p.type.arraySize)
            Fail(p.pos, "unsupported: a value for the " + TypeName(p.type) + " parameter '" + p.name + "'");
        Value v;
        v.t = VectorType(Base::Float, static_cast<int>(numbers.size()));
        for (double d : numbers)
            v.comps.push_back(Lit(static_cast<float>(d)));
        // Converted as a cast, so a single number spreads over a vector parameter and surplus
        // numbers are cut without a warning. The variable is read-only, as a uniform is.
        AddVar(p.name, Convert(v, p.type, p.pos, true), true, p.pos);
    }

    // ---- conversions ----

    Value Convert(const Value& v, const Type& to, const Pos& at, bool cast)
    {
        auto mismatch = [&]() { Fail(at, "cannot convert from '" + TypeName(v.t) + "' to '" + TypeName(to) + "'"); };
        // Structs and arrays pass only when the shapes match, in which case the value is handed
        // back untouched; other combinations need an explicit cast.
        if (to.arraySize || v.t.arraySize || to.base == Base::Struct || v.t.base == Base::Struct)
        {
            if (v.t.SameShape(to))
                return v;
            if (!cast)
                mismatch();
            return CastAggregate(v, to, at);
        }
        if (to.IsSampler() || v.t.IsSampler())
        {
            if (!(to.IsSampler() && v.t.IsSampler()))
                mismatch();
            return v;
        }
        if (!to.IsNumeric() || !v.t.IsNumeric())
            mismatch();
        Value r;
        r.t = to;
        int n = to.Count(), m = v.t.Count();
        // One number spreads over every component of the target, matrices included. Otherwise
        // equal counts pass as they are, and a vector and a matrix may stand for each other
        // implicitly only up to four numbers, such as float4 and float2x2.
        if (m == 1)
            r.comps.assign(static_cast<size_t>(n), v.comps[0]);
        else if (m == n && (to.matrix == v.t.matrix || cast || n <= 4))
            r.comps = v.comps;
        else if (m > n && !to.matrix && !v.t.matrix)
        {
            if (!cast)
                Warn(at, "X3206", "implicit truncation of vector type");
            // A longer vector keeps its leading components: float4 to float3 drops w.
            r.comps.assign(v.comps.begin(), v.comps.begin() + n);
        }
        else if (to.matrix && v.t.matrix && to.rows <= v.t.rows && to.cols <= v.t.cols)
        {
            if (!cast)
                Warn(at, "X3206", "implicit truncation of vector type");
            // Keeps the top left corner. From float4x4 to float3x3 the components taken are 0, 1,
            // 2, 4, 5, 6, 8, 9 and 10.
            for (int row = 0; row < to.rows; ++row)
                for (int col = 0; col < to.cols; ++col)
                    r.comps.push_back(v.comps[static_cast<size_t>(row * v.t.cols + col)]);
        }
        else if (m > n && cast && !to.matrix)
            r.comps.assign(v.comps.begin(), v.comps.begin() + n);
        else
            mismatch();
        if (to.base == Base::Bool && v.t.base != Base::Bool)
        {
            // Tagged as float first, so that the comparison has no conversion to bool of its own
            // to make and does not come back here.
            Value t = r;
            t.t.base = Base::Float;
            r = Compare("!=", t, Splat(ScalarType(Base::Float), 0), at);
            r.t = to;
        }
        else if (to.base == Base::Int && v.t.base == Base::Float)
        {
            // Numbers are held as floats whatever their type. Int to float is therefore just a new
            // tag, while float to int has to drop the fraction.
            Value t = r;
            r = Truncate(t);
            r.t = to;
            // A whole number written as a float loses nothing.
            bool whole = AllConst(t);
            // "int n = 3.0" passes silently, and 2.5 or a value known only at run time draws the
            // warning.
            for (const Comp& c : t.comps)
                whole = whole && c.k == std::trunc(c.k);
            if (!cast && !whole)
                Warn(at, "X3205", "conversion from larger type to smaller, possible loss of data");
        }
        return r;
    }

    // An explicit cast to or from a struct or an array: "(Output)0" sets every number of the
    // struct to the scalar; otherwise the numbers are taken in order (the source may have more
    // than the target needs, never fewer), each converted to its member's type.
    Value CastAggregate(const Value& v, const Type& to, const Pos& at)
    {
        auto mismatch = [&]() { Fail(at, "cannot convert from '" + TypeName(v.t) + "' to '" + TypeName(to) + "'"); };
        // flat and bases run in parallel: the base of each number is kept so that Refill can
        // convert it from what it was to what its member wants.
        std::vector<Comp> flat;
        std::vector<Base> bases;
        FlattenTyped(v, flat, bases, at);
        if (flat.empty())
            mismatch();
        // Only a plain scalar spreads over the target; a struct or an array that happens to hold
        // one number must have enough numbers like any other source.
        const bool splat = flat.size() == 1 && !v.t.arraySize && v.t.base != Base::Struct;
        if (!splat && NumberCount(to) > flat.size())
            mismatch();
        size_t next = 0;
        return Refill(to, flat, bases, splat, next, at);
    }

    void FlattenTyped(const Value& v, std::vector<Comp>& out, std::vector<Base>& bases, const Pos& at) const
    {
        if (v.t.IsSampler() || (!v.t.IsNumeric() && v.t.base != Base::Struct))
            Fail(at, "cannot convert from '" + TypeName(v.t) + "'");
        for (const Value& p : v.parts)
            FlattenTyped(p, out, bases, at);
        out.insert(out.end(), v.comps.begin(), v.comps.end());
        bases.insert(bases.end(), v.comps.size(), v.t.base);
    }

    // next is shared by the whole recursion, so the members take up the source numbers in the same
    // depth-first order in which FlattenTyped listed them. When splat is set it stays at 0 and
    // number 0 is used throughout.
    Value Refill(const Type& t, const std::vector<Comp>& flat, const std::vector<Base>& bases, bool splat, size_t& next,
                 const Pos& at)
    {
        CheckValueSize(t, at);
        Value v;
        v.t = t;
        if (t.arraySize || t.base == Base::Struct)
        {
            const size_t n = t.arraySize ? static_cast<size_t>(t.arraySize)
                                         : m_prog.structs[static_cast<size_t>(t.structId)].members.size();
            for (size_t k = 0; k < n; ++k)
                v.parts.push_back(Refill(t.arraySize ? t.Element() : MemberType(t, k), flat, bases, splat, next, at));
            return v;
        }
        if (!t.IsNumeric())
            Fail(at, "unsupported: a cast to a struct with a member of type " + TypeName(t));
        for (int k = 0; k < t.Count(); ++k)
        {
            const size_t from = splat ? 0 : next++;
            Value one;
            one.t = ScalarType(bases[from]);
            one.comps = {flat[from]};
            // Converted one number at a time as a cast: an int member that takes 2.7 from a float
            // gets 2, a bool member gets 1.
            v.comps.push_back(Convert(one, ScalarType(t.base), at, true).comps[0]);
        }
        return v;
    }

    // Towards zero, as a conversion to int does; nonNegative where the value cannot be below
    // zero (an array index), which needs only floor(x) = x - frac(x).
    Value Truncate(const Value& v, bool nonNegative = false)
    {
        if (AllConst(v))
        {
            // Infinity and NaN have no whole part and fold to 0.
            Value r = v;
            for (Comp& c : r.comps)
                c.k = std::isfinite(c.k) ? std::trunc(c.k) : 0;
            return r;
        }
        // 2.7 - 0.7 = 2. For -2.7 the fraction is 0.3 and the result would be -3, hence the
        // condition on the sign.
        if (nonNegative)
            return Arith("-", v,
                         Componentwise("frc", v.t, {v}, [](float a, float, float) { return a - std::floor(a); }),
                         m_b.at);
        // The intrinsic works on the magnitude and puts the sign back, so -2.7 gives -2.
        std::vector<Value> args = {v};
        bool found;
        Value r = Intrinsic("trunc", args, m_b.at, &found);
        r.t = v.t;
        return r;
    }

    // ---- arithmetic ----

    template <class Fold>
    Value Componentwise(const std::string& op, const Type& t, const std::vector<Value>& args, Fold fold,
                        bool sat = false, int slots = 1)
    {
        // fold must compute what the instruction does, as one or the other is used depending only
        // on whether the arguments are constant. Each argument needs at least as many components
        // as t, because they are read by t's count.
        Value r;
        r.t = t;
        // All or nothing: one component known only at run time makes the whole operation an
        // instruction.
        bool folded = true;
        for (const Value& a : args)
            folded = folded && AllConst(a);
        size_t n = static_cast<size_t>(t.Count());
        if (folded)
        {
            for (size_t k = 0; k < n; ++k)
            {
                float a = args[0].comps[k].k, b = args.size() > 1 ? args[1].comps[k].k : 0,
                      c = args.size() > 2 ? args[2].comps[k].k : 0;
                float v = fold(a, b, c);
                // Clamped as the saturate modifier would do; with this order of min and max a NaN
                // comes out as 0.
                if (sat)
                    v = std::min(1.0f, std::max(0.0f, v));
                r.comps.push_back(Lit(v));
            }
            return r;
        }
        // An instruction works on four components at most, so a float3x3 with 9 numbers takes
        // three: 4, 4 and 1.
        for (size_t k = 0; k < n; k += 4)
        {
            size_t w = std::min<size_t>(4, n - k);
            std::vector<std::vector<Comp>> srcs;
            for (const Value& a : args)
                srcs.emplace_back(a.comps.begin() + static_cast<long>(k), a.comps.begin() + static_cast<long>(k + w));
            std::vector<Comp> out = m_b.Emit(op, static_cast<int>(w), srcs, InsKind::Componentwise, sat, slots);
            r.comps.insert(r.comps.end(), out.begin(), out.end());
        }
        return r;
    }

    // One instruction per component (rcp, rsq, exp, log, pow).
    template <class Fold>
    Value PerComponent(const std::string& op, const std::vector<Value>& args, Fold fold, int slots)
    {
        // Folding is decided for each component here: of float2(4, x) only the second costs an
        // instruction.
        Value r;
        r.t = args[0].t;
        for (size_t k = 0; k < args[0].comps.size(); ++k)
        {
            bool folded = true;
            for (const Value& a : args)
                folded = folded && a.comps[k].isConst;
            if (folded)
            {
                r.comps.push_back(Lit(fold(args[0].comps[k].k, args.size() > 1 ? args[1].comps[k].k : 0)));
                continue;
            }
            std::vector<std::vector<Comp>> srcs;
            for (const Value& a : args)
                srcs.push_back({a.comps[k]});
            r.comps.push_back(m_b.Emit(op, 1, srcs, InsKind::Scalar, false, slots)[0]);
        }
        return r;
    }

    // The shape two operands share: a scalar widens, longer vectors are cut to the shorter.
    Type Common(const Value& a, const Value& b, const std::string& op, const Pos& at) const
    {
        if (!a.t.IsNumeric() || !b.t.IsNumeric() || a.t.arraySize || b.t.arraySize)
            Fail(at, "'" + op + "' needs numeric operands, not '" + TypeName(a.t) + "' and '" + TypeName(b.t) + "'");
        // float with float3 gives float3, float4 with float3 gives float3, and a matrix with a
        // vector is an error. Two matrices are cut to the smaller row and column counts.
        Type t;
        if (a.t.Count() == 1)
            t = b.t;
        else if (b.t.Count() == 1)
            t = a.t;
        else if (a.t.matrix != b.t.matrix)
            Fail(at, "'" + op + "': type mismatch between '" + TypeName(a.t) + "' and '" + TypeName(b.t) + "'");
        else
        {
            t = a.t;
            t.rows = std::min(a.t.rows, b.t.rows);
            t.cols = std::min(a.t.cols, b.t.cols);
        }
        // The larger enumerator wins, so the order in which Base lists its numeric types decides
        // the type of a mixed expression; putting them in another order would change arithmetic.
        t.base = std::max(a.t.base, b.t.base);
        return t;
    }

    // An exact comparison, meant for spotting operands of 0 or 1 that make an operation drop out.
    bool IsAll(const Value& v, float k) const
    {
        if (!AllConst(v))
            return false;
        for (const Comp& c : v.comps)
            if (c.k != k)
                return false;
        return true;
    }

    Value Arith(const std::string& op, const Value& a, const Value& b, const Pos& at)
    {
        // Operands of type bool calculate as int, so true + true is 2.
        Type t = Common(a, b, op, at);
        if (t.base == Base::Bool)
            t.base = Base::Int;
        // Only the shape is converted here, each operand keeping its own base, so no truncation is
        // emitted. The shared type is then just a tag, as ints are held as floats.
        Value A = Convert(a, Retype(t, a.t.base), at, false), B = Convert(b, Retype(t, b.t.base), at, false);
        A.t = B.t = t;
        bool ints = t.base == Base::Int;
        if (op == "+" || op == "-")
        {
            // Subtraction is an add with the second operand's sign flipped. B stays flipped for
            // the tests below, so 0 - b comes out as -b without an instruction.
            if (op == "-")
                for (Comp& c : B.comps)
                    c = Negate(c);
            if (IsAll(B, 0))
                return A;
            if (IsAll(A, 0))
                return B;
            return Componentwise("add", t, {A, B}, [](float x, float y, float) { return x + y; });
        }
        if (op == "*")
        {
            if (IsAll(B, 1))
                return A;
            if (IsAll(A, 1))
                return B;
            return Componentwise("mul", t, {A, B}, [](float x, float y, float) { return x * y; });
        }
        if (op == "/")
        {
            // Constants are divided directly rather than through a reciprocal. The name "mul" is
            // not emitted, since all arguments fold. For ints 7 / 2 gives 3, and a division by 0
            // gives 0.
            if (AllConst(A) && AllConst(B))
                return Componentwise("mul", t, {A, B}, [ints](float x, float y, float) {
                    float q = x / y;
                    return ints ? (std::isfinite(q) ? std::trunc(q) : 0) : q;
                });
            Value inv = PerComponent(
                "rcp", {B}, [](float x, float) { return 1.0f / x; }, 1);
            Value r = Arith("*", A, inv, at);
            // Integers have no division of their own: the quotient is worked out as a float and
            // cut towards zero.
            return ints ? Truncate(r) : r;
        }
        if (op == "%")
        {
            // As with division, the constant case is folded whole and emits nothing; otherwise the
            // fmod intrinsic builds the remainder from a quotient.
            if (AllConst(A) && AllConst(B))
                return Componentwise("mul", t, {A, B}, [](float x, float y, float) { return std::fmod(x, y); });
            std::vector<Value> args = {A, B};
            bool found;
            Value r = Intrinsic("fmod", args, at, &found);
            r.t = t;
            return ints ? Truncate(r) : r;
        }
        Fail(at, "unsupported: operator '" + op + "'");
    }

    static Type Retype(Type t, Base b)
    {
        t.base = b;
        return t;
    }

    // Gives 1 or 0 for each component; both operands must already have the same shape. Pixel
    // profiles get it from cmp, which picks its second operand where the first is at least 0: for
    // 3 >= 3 the difference is 0 and the result 1.
    Value Sge(const Value& a, const Value& b, const Pos& at)
    {
        Type t = Retype(a.t, Base::Float);
        if (!P().pixel)
            return Componentwise("sge", t, {a, b}, [](float x, float y, float) { return x >= y ? 1.0f : 0.0f; });
        Value d = Arith("-", a, b, at);
        return Componentwise("cmp", t, {d, Splat(t, 1), Splat(t, 0)},
                             [](float x, float y, float z) { return x >= 0 ? y : z; });
    }

    // The mirror of Sge: the same cmp with 0 and 1 exchanged, so a difference of 0 gives 0 and
    // equal operands are not less.
    Value Slt(const Value& a, const Value& b, const Pos& at)
    {
        Type t = Retype(a.t, Base::Float);
        if (!P().pixel)
            return Componentwise("slt", t, {a, b}, [](float x, float y, float) { return x < y ? 1.0f : 0.0f; });
        Value d = Arith("-", a, b, at);
        return Componentwise("cmp", t, {d, Splat(t, 0), Splat(t, 1)},
                             [](float x, float y, float z) { return x >= 0 ? y : z; });
    }

    Value Compare(const std::string& op, const Value& a, const Value& b, const Pos& at)
    {
        Type t = Retype(Common(a, b, op, at), Base::Float);
        Value A = Convert(a, Retype(t, a.t.base), at, false), B = Convert(b, Retype(t, b.t.base), at, false);
        A.t = B.t = t;
        Value r;
        // Two primitives cover the order comparisons, "greater" being "less" with the operands
        // exchanged. In vertex profiles equality is a >= b times b >= a, and inequality is a < b
        // plus b < a, of which at most one is 1, so the sum stays 0 or 1.
        if (op == ">=")
            r = Sge(A, B, at);
        else if (op == "<")
            r = Slt(A, B, at);
        else if (op == ">")
            r = Slt(B, A, at);
        else if (op == "<=")
            r = Sge(B, A, at);
        else if (!P().pixel)
            r = op == "==" ? Arith("*", Sge(A, B, at), Sge(B, A, at), at)
                           : Arith("+", Slt(A, B, at), Slt(B, A, at), at);
        else
        {
            // -(d * d) is at least 0 only where d is 0. For 5 and 3, d is 2 and -4 selects "not
            // equal"; one cmp then serves where two would be needed on d itself.
            Value d = Arith("-", A, B, at);
            Value sq = Arith("*", d, d, at);
            for (Comp& c : sq.comps)
                c = Negate(c);
            bool eq = op == "==";
            r = Componentwise("cmp", t, {sq, Splat(t, eq ? 1.0f : 0.0f), Splat(t, eq ? 0.0f : 1.0f)},
                              [](float x, float y, float z) { return x >= 0 ? y : z; });
        }
        r.t = Retype(t, Base::Bool);
        return r;
    }

    // Conditions are the numbers 0 and 1, which is what lets other code combine them by
    // multiplying, by max and by 1 - x. A value already of type bool is taken as it is.
    Value ToBool(const Value& v, const Pos& at)
    {
        if (v.t.base == Base::Bool)
            return v;
        if (!v.t.IsNumeric())
            Fail(at, "cannot convert from '" + TypeName(v.t) + "' to 'bool'");
        return Compare("!=", v, Splat(ScalarType(Base::Float), 0), at);
    }

    // Per component: m ? a : b, with m 0 or 1.
    Value Select(const Value& m, const Value& a, const Value& b, const Pos& at)
    {
        // Equal values need no choice, so what both sides of a branch left alone costs nothing.
        if (a == b)
            return a;
        Value r = a;
        // Structs and arrays are chosen part by part with the same mask. A sampler cannot be
        // chosen at run time, so two different ones are an error.
        if (!a.parts.empty() || !b.parts.empty() || a.t.IsSampler())
        {
            if (a.parts.size() != b.parts.size() || a.t.IsSampler())
                Fail(at, "unsupported: choosing between these values under a condition");
            for (size_t i = 0; i < a.parts.size(); ++i)
                r.parts[i] = Select(m, a.parts[i], b.parts[i], at);
            return r;
        }
        // A single condition is spread over every component; a vector condition must have at least
        // as many as the values, and surplus ones are dropped.
        Value M = m.comps.size() == 1 ? Splat(Retype(a.t, Base::Float), 0) : m;
        if (m.comps.size() == 1)
            M.comps.assign(a.comps.size(), m.comps[0]);
        if (M.comps.size() < a.comps.size())
            Fail(at, "condition has fewer components than its values");
        M.comps.resize(a.comps.size());
        M.t = Retype(a.t, Base::Float);
        // A constant mask picks each component without an instruction.
        if (AllConst(M))
        {
            for (size_t k = 0; k < r.comps.size(); ++k)
                r.comps[k] = M.comps[k].k != 0 ? a.comps[k] : b.comps[k];
            return r;
        }
        Value A = a, B = b;
        A.t = B.t = M.t;
        Value out;
        if (P().pixel)
        {
            // cmp takes its second operand where the first is at least 0. With the mask negated, 1
            // becomes -1 and picks a, while 0 stays 0 and picks b.
            for (Comp& c : M.comps)
                c = Negate(c);
            out = Componentwise("cmp", M.t, {M, B, A}, [](float x, float y, float z) { return x >= 0 ? y : z; });
        }
        else
        {
            // Without cmp the choice is worked out as m * (a - b) + b: m = 1 gives a, m = 0 gives
            // b.
            Value d = Arith("-", A, B, at);
            out = Componentwise("mad", M.t, {M, d, B}, [](float x, float y, float z) { return x * y + z; });
        }
        out.t = a.t;
        return out;
    }

    // ---- expressions ----

    Value Eval(const Expr& e)
    {
        // Set anew for each expression, so that an instruction is tied to the source place of the
        // innermost expression that caused it.
        m_b.at = e.pos;
        switch (e.kind)
        {
        case Ex::Number: {
            Value v = Splat(ScalarType(e.isFloat ? Base::Float : Base::Int), static_cast<float>(e.number));
            return v;
        }
        case Ex::Bool: return Splat(ScalarType(Base::Bool), static_cast<float>(e.number));
        case Ex::Ident: {
            int id = Lookup(e.name);
            if (id < 0)
                Fail(e.pos, "undeclared identifier '" + e.name + "'");
            // A copy of the names of constants and registers; reading a variable emits nothing.
            return m_vars[id].v;
        }
        case Ex::Member: return Member(Eval(*e.kids[0]), e.name, e.pos, nullptr);
        case Ex::Index: return Index(Eval(*e.kids[0]), *e.kids[1], e.pos);
        case Ex::Unary: {
            Value v = Eval(*e.kids[0]);
            if (!v.t.IsNumeric() || v.t.arraySize)
                Fail(e.pos, "'" + e.name + "' needs a numeric operand");
            if (e.name == "+")
                return v;
            if (e.name == "-")
            {
                // Minus true is the int -1.
                if (v.t.base == Base::Bool)
                    v.t.base = Base::Int;
                for (Comp& c : v.comps)
                    c = Negate(c);
                return v;
            }
            Value b = ToBool(v, e.pos);
            // Not is 1 - b, and the bool tag is put back afterwards.
            Value r = Arith("-", Splat(ScalarType(Base::Float), 1), b, e.pos);
            r.t = b.t;
            return r;
        }
        case Ex::Binary: {
            // Both operands are evaluated before the operator is looked at. "&&" and "||" do not
            // stop early, so what the right side assigns happens either way.
            Value a = Eval(*e.kids[0]);
            Value b = Eval(*e.kids[1]);
            const std::string& op = e.name;
            if (op == "&&" || op == "||")
            {
                Value A = ToBool(a, e.pos), B = ToBool(b, e.pos);
                Type t = Retype(Common(A, B, op, e.pos), Base::Float);
                A = Convert(A, Retype(t, Base::Bool), e.pos, false);
                B = Convert(B, Retype(t, Base::Bool), e.pos, false);
                A.t = B.t = t;
                // On the numbers 0 and 1 a product is "and" and a maximum is "or".
                Value r = op == "&&"
                              ? Arith("*", A, B, e.pos)
                              : Componentwise("max", t, {A, B}, [](float x, float y, float) { return std::max(x, y); });
                r.t = Retype(t, Base::Bool);
                return r;
            }
            if (op == "<" || op == ">" || op == "<=" || op == ">=" || op == "==" || op == "!=")
                return Compare(op, a, b, e.pos);
            return Arith(op, a, b, e.pos);
        }
        case Ex::Ternary: {
            // A constant condition evaluates only the side chosen. Otherwise both sides are
            // evaluated, and the assignments in both take effect.
            Value c = ToBool(Eval(*e.kids[0]), e.pos);
            if (c.comps.size() == 1 && c.comps[0].isConst)
                return Eval(*e.kids[c.comps[0].k != 0 ? 1 : 2]);
            Value a = Eval(*e.kids[1]);
            Value b = Eval(*e.kids[2]);
            if (a.t.IsNumeric() && b.t.IsNumeric() && !a.t.arraySize && !b.t.arraySize)
            {
                Type t = Common(a, b, "?:", e.pos);
                // A vector condition over two scalars gives a vector: a bool3 ? 1 : 0 has three
                // components, one for each condition.
                if (c.comps.size() > 1 && t.Count() == 1)
                    t = Retype(c.t, t.base);
                a = Convert(a, t, e.pos, false);
                b = Convert(b, t, e.pos, false);
            }
            else if (!a.t.SameShape(b.t))
                Fail(e.pos, "'?:' needs values of one type");
            return Select(c, a, b, e.pos);
        }
        case Ex::Assign: {
            // The right side comes first, before the place is resolved, so an index on the left
            // sees what the right side changed.
            Value rhs = Eval(*e.kids[1]);
            LPath path = Resolve(*e.kids[0]);
            // The first character of "+=" or "*=" is the operator, and the target's present value
            // is its left operand.
            if (e.name != "=")
                rhs = Arith(e.name.substr(0, 1), Get(path), rhs, e.pos);
            return Set(path, rhs, e.pos);
        }
        case Ex::PreIncDec:
        case Ex::PostIncDec: {
            LPath path = Resolve(*e.kids[0]);
            // The value is copied before the store, since the postfix form yields what was there
            // before.
            Value old = Get(path);
            Value now = Arith(e.name == "++" ? "+" : "-", old, Splat(ScalarType(Base::Int), 1), e.pos);
            Value stored = Set(path, now, e.pos);
            return e.kind == Ex::PreIncDec ? stored : old;
        }
        case Ex::Call: return Call(e);
        case Ex::Construct: {
            std::vector<Comp> flat;
            for (const ExprP& k : e.kids)
            {
                Value v = Eval(*k);
                if (!v.t.IsNumeric() || v.t.arraySize)
                    Fail(k->pos, "constructor arguments must be numeric");
                flat.insert(flat.end(), v.comps.begin(), v.comps.end());
            }
            Value v;
            v.t = e.type;
            // A single scalar fills the whole type, as in float4(0). In other cases the numbers of
            // all arguments together must match the count exactly, so float4(v.xyz, 1) fits and
            // float4(v.xy, 1) does not.
            if (flat.size() == 1 && e.type.Count() > 1 && e.kids.size() == 1)
                flat.assign(static_cast<size_t>(e.type.Count()), flat[0]);
            if (flat.size() != static_cast<size_t>(e.type.Count()))
                Fail(e.pos,
                     "wrong number of values for " + TypeName(e.type) + " (" + std::to_string(flat.size()) + " given)");
            Value raw;
            raw.t = e.type;
            raw.comps = flat;
            return raw;
        }
        case Ex::Cast: return Convert(Eval(*e.kids[0]), e.type, e.pos, true);
        case Ex::InitList: Fail(e.pos, "unexpected '{'");
        case Ex::Comma: Eval(*e.kids[0]); return Eval(*e.kids[1]);
        }
        Fail(e.pos, "unsupported expression");
    }

    // Swizzle letters to component indices; false when the text is not a swizzle.
    static bool Swizzle(const std::string& s, int count, std::vector<int>* out)
    {
        if (s.empty() || s.size() > 4)
            return false;
        // Each set is tried by itself for the whole text: "xyz" and "bgr" are accepted, "xg" is
        // not. count bounds the letters, so z of a float2 fails, while a scalar can be written
        // f.xxx.
        for (const char* set : {"xyzw", "rgba"})
        {
            out->clear();
            for (char ch : s)
            {
                const char* p = std::strchr(set, ch);
                // strchr also finds the terminating zero of the set, so a zero character is ruled
                // out separately.
                if (!p || ch == '\0' || p - set >= count)
                    break;
                out->push_back(static_cast<int>(p - set));
            }
            if (out->size() == s.size())
                return true;
        }
        return false;
    }

    static bool MatrixSwizzle(const std::string& s, const Type& t, std::vector<int>* out)
    {
        out->clear();
        size_t i = 0;
        while (i < s.size())
        {
            if (s[i] != '_')
                return false;
            // Two notations name one element: "_m12" counts from 0 and "_23" from 1, and both mean
            // row 1, column 2, which is index 1 * 4 + 2 = 6 in a float4x4. They may be mixed in
            // one swizzle of up to four elements.
            int r, c;
            if (i + 3 < s.size() + 0 && s[i + 1] == 'm' && i + 3 < s.size() + 1 && i + 3 <= s.size() - 0)
            {
                if (i + 4 > s.size())
                    return false;
                r = s[i + 2] - '0';
                c = s[i + 3] - '0';
                i += 4;
            }
            else
            {
                if (i + 3 > s.size())
                    return false;
                r = s[i + 1] - '1';
                c = s[i + 2] - '1';
                i += 3;
            }
            if (r < 0 || r >= t.rows || c < 0 || c >= t.cols)
                return false;
            out->push_back(r * t.cols + c);
        }
        return !out->empty() && out->size() <= 4;
    }

    // Serves both reading and assignment. Resolve passes picked to learn what was named: the
    // member's index for a struct, the component indices for a swizzle.
    Value Member(const Value& v, const std::string& name, const Pos& at, std::vector<int>* picked)
    {
        if (v.t.base == Base::Struct && !v.t.arraySize)
        {
            const StructDef& s = m_prog.structs[v.t.structId];
            for (size_t m = 0; m < s.members.size(); ++m)
                if (s.members[m].name == name)
                {
                    if (picked)
                        picked->push_back(static_cast<int>(m));
                    return v.parts[m];
                }
            Fail(at, "'" + name + "' is not a member of '" + s.name + "'");
        }
        std::vector<int> idx;
        bool ok = v.t.IsNumeric() && !v.t.arraySize &&
                  (v.t.matrix ? MatrixSwizzle(name, v.t, &idx) : Swizzle(name, v.t.cols, &idx));
        if (!ok)
            Fail(at, "invalid swizzle or member '" + name + "' of '" + TypeName(v.t) + "'");
        Value r;
        r.t = VectorType(v.t.base, static_cast<int>(idx.size()));
        for (int i : idx)
            r.comps.push_back(v.comps[static_cast<size_t>(i)]);
        if (picked)
            *picked = idx;
        return r;
    }

    // -1 means the index is known only at run time, which callers must test for before using it. A
    // constant outside the range is an error here, so any other result lies within 0 to size - 1.
    int ConstIndex(const Value& idx, const Pos& at, int size)
    {
        if (!idx.t.IsNumeric() || idx.comps.empty())
            Fail(at, "array index must be a number");
        if (!idx.comps[0].isConst)
            return -1;
        float f = idx.comps[0].k;
        // Written as !(f >= 0) so that NaN is refused too. A fraction is dropped: 1.9 picks
        // element 1.
        if (!(f >= 0) || f >= static_cast<float>(size))
            Fail(at, "array index " + IndexText(f) + " out of bounds");
        return static_cast<int>(f);
    }

    Value Index(const Value& v, const Expr& indexExpr, const Pos& at)
    {
        Value idx = Eval(indexExpr);
        if (v.t.arraySize)
        {
            int i = ConstIndex(idx, at, v.t.arraySize);
            if (i >= 0)
                return v.parts[static_cast<size_t>(i)];
            // The elements of a local array may lie in unrelated registers or be constants, so
            // there is nothing to address at run time; an array of constants lies in consecutive
            // registers.
            if (v.uniformArray < 0)
                Fail(at, "unsupported: a non-constant index into a local array");
            if (v.uniformRel >= 0)
                Fail(at, "unsupported: a non-constant index inside an element picked by one");
            // The counter of the loop aL counts, as the index of an array of one register an
            // element: read through aL.
            if (m_loopRegister.contexts == m_loopContexts.size() && idx.comps[0] == m_loopRegister.counter &&
                v.uniformStride == 1)
            {
                Comp aL;
                aL.isConst = false;
                aL.reg.file = RegFile::LoopCounter;
                // Tells RealLoop to open this loop with "loop", which keeps aL, instead of "rep",
                // which has no counter to read.
                m_loopRegister.used = true;
                return UniformValueAt(v.uniformArray, v.t.Element(), v.uniformBase, m_b.AddRel(aL));
            }
            if (P().pixel || P().major < 2)
                Fail(at, "unsupported: a non-constant array index in " + P().name);
            Value one;
            one.t = ScalarType(idx.t.base);
            one.comps = {idx.comps[0]};
            // The index is not negative, so the cheaper floor is enough; an int index is already
            // whole.
            if (idx.t.base == Base::Float)
                one = Truncate(one, true);
            // The register is addressed, not the element: element 3 of an array of column-packed
            // float4x4 begins 12 registers after the base.
            const int stride = std::max(1, v.uniformStride);
            if (stride > 1)
                one = Arith("*", one, Splat(ScalarType(Base::Float), static_cast<float>(stride)), at);
            if (one.comps[0].isConst)
            {
                if (!(std::fabs(one.comps[0].k) < 2147483648.0f))
                    Fail(at, "array index " + IndexText(one.comps[0].k) + " out of bounds");
                // Dividing by the stride gives the element again: 12 / 4 = 3.
                const int k = static_cast<int>(one.comps[0].k) / stride;
                if (k < 0 || k >= v.t.arraySize)
                    Fail(at, "array index " + std::to_string(k) + " out of bounds");
                return v.parts[static_cast<size_t>(k)];
            }
            // The builder's number for the index goes into every component of the element, which
            // is how a later read is known to be relative.
            int rel = m_b.AddRel(one.comps[0]);
            return UniformValueAt(v.uniformArray, v.t.Element(), v.uniformBase, rel);
        }
        if (!v.t.IsNumeric() || (!v.t.matrix && !v.t.vector))
            Fail(at, "'[]' needs an array, a vector or a matrix");
        // An index on a matrix picks a row, on a vector a component. Both need a constant, as
        // registers cannot be indexed by component at run time.
        int size = v.t.matrix ? v.t.rows : v.t.cols;
        int i = ConstIndex(idx, at, size);
        if (i < 0)
            Fail(at, "unsupported: a non-constant index into a vector or matrix");
        Value r;
        if (v.t.matrix)
        {
            r.t = VectorType(v.t.base, v.t.cols);
            r.comps.assign(v.comps.begin() + i * v.t.cols, v.comps.begin() + (i + 1) * v.t.cols);
        }
        else
        {
            r.t = ScalarType(v.t.base);
            r.comps = {v.comps[static_cast<size_t>(i)]};
        }
        return r;
    }

    // ---- assignment ----

    LPath Resolve(const Expr& e)
    {
        // Finds the place without writing to it. It recurses from the outermost access down to the
        // variable's name, and each level on the way back adds its step to the path.
        if (e.kind == Ex::Ident)
        {
            LPath p;
            p.var = Lookup(e.name);
            if (p.var < 0)
                Fail(e.pos, "undeclared identifier '" + e.name + "'");
            if (m_vars[p.var].readOnly)
                Fail(e.pos, "cannot assign to '" + e.name + "': it is a constant");
            return p;
        }
        if (e.kind == Ex::Member)
        {
            LPath p = Resolve(*e.kids[0]);
            Value v = Get(p);
            std::vector<int> picked;
            Member(v, e.name, e.pos, &picked);
            if (v.t.base == Base::Struct && !v.t.arraySize)
                p.parts.push_back(picked[0]);
            else
            {
                // v.xx = ... would give one component two values.
                for (size_t i = 0; i < picked.size(); ++i)
                    for (size_t j = 0; j < i; ++j)
                        if (picked[i] == picked[j])
                            Fail(e.pos, "a swizzle that repeats a component cannot be assigned");
                // Swizzles are composed. In v.zyx.xy the inner one gives 2, 1, 0 and the outer
                // picks its entries 0 and 1, so components 2 and 1 of v are written.
                std::vector<int> now;
                for (int i : picked)
                    now.push_back(p.comps.empty() ? i : p.comps[static_cast<size_t>(i)]);
                p.comps = now;
            }
            return p;
        }
        if (e.kind == Ex::Index)
        {
            LPath p = Resolve(*e.kids[0]);
            Value v = Get(p);
            Value idx = Eval(*e.kids[1]);
            if (v.t.arraySize)
            {
                int i = ConstIndex(idx, e.pos, v.t.arraySize);
                if (i < 0)
                    Fail(e.pos, "unsupported: assignment through a non-constant index");
                p.parts.push_back(i);
                return p;
            }
            if (!v.t.IsNumeric() || (!v.t.matrix && !v.t.vector))
                Fail(e.pos, "'[]' needs an array, a vector or a matrix");
            int i = ConstIndex(idx, e.pos, v.t.matrix ? v.t.rows : v.t.cols);
            if (i < 0)
                Fail(e.pos, "unsupported: assignment through a non-constant index");
            // m[2] of a float4x4 stands for components 8 to 11; a following [1] or .y picks entry
            // 1 of those, component 9.
            std::vector<int> sel;
            if (v.t.matrix)
                for (int c = 0; c < v.t.cols; ++c)
                    sel.push_back(i * v.t.cols + c);
            else
                sel.push_back(i);
            std::vector<int> now;
            for (int s : sel)
                now.push_back(p.comps.empty() ? s : p.comps[static_cast<size_t>(s)]);
            p.comps = now;
            return p;
        }
        Fail(e.pos, "not an assignable value");
    }

    // The pointer is good only until m_vars or the value it lies in is changed in size.
    Value* Walk(const LPath& p)
    {
        Value* v = &m_vars[static_cast<size_t>(p.var)].v;
        for (int i : p.parts)
            v = &v->parts[static_cast<size_t>(i)];
        return v;
    }

    // A path without comps means the whole value. With comps, a scalar or vector is made from the
    // numbers in the order they are listed.
    Value Get(const LPath& p)
    {
        Value* v = Walk(p);
        if (p.comps.empty())
            return *v;
        Value r;
        r.t = VectorType(v->t.base, static_cast<int>(p.comps.size()));
        for (int c : p.comps)
            r.comps.push_back(v->comps[static_cast<size_t>(c)]);
        return r;
    }

    Value Set(const LPath& p, const Value& value, const Pos& at)
    {
        // The converted value is both stored and returned, so in a = b = 2.7 with an int b, a
        // receives 2. Only the components named by the path change, and the rest keep the
        // registers they had.
        Type target = Get(p).t;
        Value conv = Convert(value, target, at, false);
        Value* v = Walk(p);
        if (p.comps.empty())
        {
            *v = conv;
            // Convert hands back a struct or an array of matching shape as it is, so the
            // variable's own type is put back.
            v->t = target;
        }
        else
            for (size_t i = 0; i < p.comps.size(); ++i)
                v->comps[static_cast<size_t>(p.comps[i])] = conv.comps[i];
        return conv;
    }

    // ---- calls ----

    Value Call(const Expr& e);
    Value Intrinsic(const std::string& name, std::vector<Value>& a, const Pos& at, bool* found);
    void SinCos(const Value& v, Value* sine, Value* cosine, const std::string& name, const Pos& at);
    Value CallUser(const Function& f, const Expr& e);

    Value Dot(const Value& a, const Value& b, const Pos& at)
    {
        // A scalar argument is spread over the other's components.
        auto scalar = [](const Type& t) { return !t.vector && !t.matrix && t.Count() == 1; };
        int n = scalar(a.t) ? b.t.Count() : scalar(b.t) ? a.t.Count() : std::min(a.t.Count(), b.t.Count());
        Type ft = VectorType(Base::Float, n);
        // Converted as a cast, so cutting the longer vector gives no warning: the dot of a float4
        // and a float3 uses three components.
        Value A = Convert(a, Retype(ft, a.t.base), at, true), B = Convert(b, Retype(ft, b.t.base), at, true);
        Value r;
        r.t = ScalarType(Base::Float);
        if (AllConst(A) && AllConst(B))
        {
            float s = 0;
            for (int k = 0; k < n; ++k)
                s += A.comps[k].k * B.comps[k].k;
            r.comps = {Lit(s)};
            return r;
        }
        if (n == 1)
            return Arith("*", A, B, at);
        if (n == 2)
        {
            // dp2add adds a third operand to the sum of two products, and 0 leaves the plain dot
            // product. Vertex profiles have no such instruction and take a mul followed by an add.
            if (P().pixel)
            {
                r.comps = m_b.Emit("dp2add", 1, {A.comps, B.comps, {Lit(0)}}, InsKind::Scalar, false, 1);
                return r;
            }
            Value m = Arith("*", A, B, at);
            Value x, y;
            x.t = y.t = r.t;
            x.comps = {m.comps[0]};
            y.comps = {m.comps[1]};
            return Arith("+", x, y, at);
        }
        r.comps = m_b.Emit(n == 3 ? "dp3" : "dp4", 1, {A.comps, B.comps}, InsKind::Scalar);
        return r;
    }

    // Components of a matrix row or column.
    static std::vector<Comp> Row(const Value& m, int i)
    {
        return {m.comps.begin() + i * m.t.cols, m.comps.begin() + (i + 1) * m.t.cols};
    }
    // rows may be less than the matrix has, which is how Mul cuts a column to the inner size.
    static std::vector<Comp> Column(const Value& m, int j, int rows)
    {
        std::vector<Comp> c;
        for (int i = 0; i < rows; ++i)
            c.push_back(m.comps[static_cast<size_t>(i * m.t.cols + j)]);
        return c;
    }

    Value Vec(std::vector<Comp> comps) const
    {
        Value v;
        v.t = VectorType(Base::Float, static_cast<int>(comps.size()));
        v.comps = std::move(comps);
        return v;
    }

    // One dot product per result component, written into one temporary.
    Value Dots(const std::vector<std::vector<Comp>>& lefts, const std::vector<Comp>& right, const Pos& at)
    {
        Value r = Vec({});
        bool allConst = AllConst(Vec(right));
        for (const auto& l : lefts)
            allConst = allConst && AllConst(Vec(l));
        size_t n = right.size();
        // Separate products where the shared temporary does not serve: constants fold, a vector
        // shorter than 3 has its own forms in Dot, and more than four results do not fit one
        // register.
        if (allConst || n < 3 || lefts.size() > 4)
        {
            for (const auto& l : lefts)
                r.comps.push_back(Dot(Vec(l), Vec(right), at).comps[0]);
            r.t = VectorType(Base::Float, static_cast<int>(r.comps.size()));
            return r;
        }
        // All results go to the components of one register, so the product comes out as a vector
        // that can be read without gathering.
        int t = m_b.NewTemp(static_cast<int>(lefts.size()));
        for (size_t j = 0; j < lefts.size(); ++j)
        {
            m_b.EmitInto(t, static_cast<int>(j), n == 3 ? "dp3" : "dp4", {right, lefts[j]}, InsKind::Scalar);
            Comp c;
            c.isConst = false;
            c.reg = {RegFile::Temp, t};
            c.c = static_cast<uint8_t>(j);
            r.comps.push_back(c);
        }
        r.t = VectorType(Base::Float, static_cast<int>(r.comps.size()));
        return r;
    }

    // Sum over k of s[k] * vectors[k].
    Value MadChain(const std::vector<Comp>& s, const std::vector<std::vector<Comp>>& vectors, const Pos& at)
    {
        Value acc;
        for (size_t k = 0; k < s.size(); ++k)
        {
            // Four rows give one mul and three mads. Where the scalar or the row is constant,
            // Arith gets the chance to drop the multiplication: with a position of w = 1 the last
            // row is simply added.
            Value sk = Vec({s[k]});
            Value term = Vec(vectors[k]);
            if (k == 0)
                acc = Arith("*", sk, term, at);
            else if (AllConst(sk) || AllConst(term))
                acc = Arith("+", acc, Arith("*", sk, term, at), at);
            else
            {
                // mad works component by component, so the scalar is repeated to the width of the
                // row.
                Value wide = Vec(std::vector<Comp>(term.comps.size(), s[k]));
                acc = Componentwise("mad", term.t, {wide, term, acc},
                                    [](float x, float y, float z) { return x * y + z; });
            }
        }
        return acc;
    }

    // The first n components of row i of a matrix.
    static std::vector<Comp> RowPart(const Value& m, int i, int n)
    {
        return {m.comps.begin() + i * m.t.cols, m.comps.begin() + i * m.t.cols + n};
    }

    // mul(x, y): vector by matrix, matrix by vector, matrix by matrix. Where the inner sizes
    // differ both sides are cut to the smaller (mul(float3, float4x4) takes the matrix's first
    // three rows), with a warning.
    Value Mul(const Value& a, const Value& b, const Pos& at)
    {
        if (!a.t.IsNumeric() || !b.t.IsNumeric() || a.t.arraySize || b.t.arraySize)
            Fail(at, "'mul' needs numeric operands");
        // With a scalar on either side mul is an ordinary product, component by component.
        if (a.t.Count() == 1 || b.t.Count() == 1)
            return Arith("*", a, b, at);
        if (!a.t.matrix && !b.t.matrix)
            return Dot(a, b, at);
        const int left = a.t.cols;
        const int right = b.t.matrix ? b.t.rows : b.t.cols;
        const int inner = std::min(left, right);
        if (left != right)
            Warn(at, "X3206", "implicit truncation of vector type");
        if (!a.t.matrix)
        {
            // Row vector times matrix: component j is the vector with column j.
            std::vector<Comp> v(a.comps.begin(), a.comps.begin() + inner);
            std::vector<std::vector<Comp>> cols, rows;
            // A dot product can read a column directly only if it lies in one register, as in a
            // column-packed constant. Otherwise the rows are scaled and added, which needs no
            // column at all and suits a row-packed one.
            bool columnsWhole = true;
            for (int j = 0; j < b.t.cols; ++j)
            {
                cols.push_back(Column(b, j, inner));
                columnsWhole = columnsWhole && OneRegister(cols.back());
            }
            for (int i = 0; i < inner; ++i)
                rows.push_back(Row(b, i));
            Value r = columnsWhole || inner == 1 ? Dots(cols, v, at) : MadChain(v, rows, at);
            r.t = VectorType(Base::Float, b.t.cols);
            return r;
        }
        if (!b.t.matrix)
        {
            std::vector<Comp> v(b.comps.begin(), b.comps.begin() + inner);
            std::vector<std::vector<Comp>> rows, cols;
            // The same choice mirrored: matrix by vector takes one dot product per row, or a sum
            // of scaled columns when the rows are spread over several registers.
            bool rowsWhole = true;
            for (int i = 0; i < a.t.rows; ++i)
            {
                rows.push_back(RowPart(a, i, inner));
                rowsWhole = rowsWhole && OneRegister(rows.back());
            }
            for (int j = 0; j < inner; ++j)
                cols.push_back(Column(a, j, a.t.rows));
            Value r = rowsWhole ? Dots(rows, v, at) : MadChain(v, cols, at);
            r.t = VectorType(Base::Float, a.t.rows);
            return r;
        }
        // Matrix by matrix runs each row of a through the vector case above. b is cut to the inner
        // size beforehand, so that the recursion meets equal sizes and does not warn again.
        Value top = b; // the first inner rows of b
        top.t.rows = inner;
        // Values are stored row by row, so shortening the list drops the last rows.
        top.comps.resize(static_cast<size_t>(inner * b.t.cols));
        Value r;
        r.t = b.t;
        r.t.rows = a.t.rows;
        r.t.base = Base::Float;
        for (int i = 0; i < a.t.rows; ++i)
        {
            Value row = Mul(Vec(RowPart(a, i, inner)), top, at);
            r.comps.insert(r.comps.end(), row.comps.begin(), row.comps.end());
        }
        return r;
    }

    // tex1D .. texCUBE with no suffix, proj, lod, bias or grad: the texture's dimensions and
    // the instruction; false for other names.
    static bool TextureIntrinsic(const std::string& name, int* dims, std::string* op)
    {
        static const std::pair<const char*, int> kShapes[] = {{"tex1D", 1}, {"tex2D", 2}, {"tex3D", 3}, {"texCUBE", 3}};
        static const std::pair<const char*, const char*> kForms[] = {
            {"", "texld"}, {"proj", "texldp"}, {"lod", "texldl"}, {"bias", "texldb"}, {"grad", "texldd"}};
        for (const auto& [shape, n] : kShapes)
            for (const auto& [suffix, instruction] : kForms)
                if (name == std::string(shape) + suffix)
                {
                    if (dims)
                        *dims = n;
                    if (op)
                        *op = instruction;
                    return true;
                }
        return false;
    }

    Value Texture(const std::string& op, const Value& s, const Value& coord, int n, const Pos& at, const char* name,
                  const std::vector<std::vector<Comp>>& gradients = {})
    {
        // Any value that is not a sampler fails here, since its sampler index is negative.
        if (s.sampler < 0)
            Fail(at, std::string("'") + name + "' needs a sampler");
        // The only read a vertex shader has is the one with an explicit level, from shader model 3
        // on.
        bool vertexLod = !P().pixel && P().major >= 3 && op == "texldl";
        if (!P().pixel && !vertexLod)
            Fail(at, std::string("'") + name + "' is not available in " + P().name);
        if ((op == "texldl" && P().major < 3))
            Fail(at, std::string("'") + name + "' needs a shader model 3 profile");
        // texldd is in ps_2_a and ps_3_0 only.
        if (op == "texldd" && (P().name == "ps_2_0" || P().name == "ps_2_b"))
            Fail(at, std::string("'") + name + "' needs ps_2_a or ps_3_0, not " + P().name);
        if (!coord.t.IsNumeric() || coord.t.Count() < n || coord.t.matrix)
            Fail(at, std::string("'") + name + "' needs a float" + std::to_string(n) + " coordinate");
        // Surplus components of the coordinate are left out without a warning.
        std::vector<Comp> c(coord.comps.begin(), coord.comps.begin() + n);
        Src from = m_b.OrderedOperand(c);
        from.swz = {0, 1, 2, 3}; // texture reads take the register unswizzled
        int t = m_b.NewTemp(4, true);
        Ins ins;
        ins.op = op;
        ins.dst = {RegFile::Temp, t};
        ins.kind = InsKind::Ordered;
        ins.texture = true;
        ins.src.push_back(from);
        Src samp;
        samp.reg = {RegFile::Sampler, s.sampler};
        ins.src.push_back(samp);
        // The gradients follow the sampler, so texldd's operands are the coordinate, the sampler,
        // then the change along x and along y.
        for (const std::vector<Comp>& g : gradients)
        {
            Src d = m_b.OrderedOperand(g);
            d.swz = {0, 1, 2, 3};
            ins.src.push_back(d);
        }
        if (op == "texldd")
            ins.slots = 3;
        m_b.EmitRaw(std::move(ins));
        Value r;
        r.t = VectorType(Base::Float, 4);
        // A read writes a whole register, whatever the texture's dimensions, so the result is a
        // float4.
        for (int k = 0; k < 4; ++k)
        {
            Comp k4;
            k4.isConst = false;
            k4.reg = {RegFile::Temp, t};
            k4.c = static_cast<uint8_t>(k);
            r.comps.push_back(k4);
        }
        return r;
    }

    void Kill(Value v, const Pos& at)
    {
        if (!P().pixel)
            Fail(at, "'clip' and 'discard' are for pixel shaders");
        // The kill must not touch lanes outside the present branch or lanes that have returned.
        // They get 0, which is not below zero.
        Value mask;
        if (KillMask(&mask, at))
            v = Select(mask, v, Splat(v.t, 0), at);
        // With no mask in the way, the outcome for constants is known: nothing below zero means no
        // instruction, otherwise every lane is killed.
        if (AllConst(v))
        {
            bool any = false;
            for (const Comp& c : v.comps)
                any = any || c.k < 0;
            if (!any)
                return;
            v = Splat(VectorType(Base::Float, 4), -1);
        }
        std::vector<Comp> c = v.comps;
        // Repeats the last tested value, so the padding cannot kill a lane that the real
        // components would keep.
        while (c.size() < 4)
            c.push_back(c.back());
        Ins ins;
        ins.op = "texkill";
        ins.kind = InsKind::Kill;
        ins.texture = true;
        ins.src.push_back(m_b.OrderedOperand(c));
        m_b.EmitRaw(std::move(ins));
    }

    // ---- statements ----

    void CheckUnmasked(const Pos& at, const char* what, size_t base)
    {
        // base is the number of masks open when the loop's body began. More than that means the
        // break or continue is reached only by some lanes, which an unrolled loop cannot express.
        if (m_masks.size() > base)
            Fail(at, std::string("unsupported: '") + what + "' under a condition that is not constant");
    }

    // Values are identified by their index in m_vars, so two snapshots can be compared only if the
    // same scopes were open at both.
    void Snapshot(std::vector<Value>& out) const
    {
        out.clear();
        for (const Var& v : m_vars)
            out.push_back(v.v);
    }

    // A branch of an if in a scope of its own, as a block is: what a branch that is a bare
    // declaration declares is gone after it (the other branch may declare the same name).
    Flow ExecBranch(const Stmt& s)
    {
        PushScope();
        const Flow f = Exec(s);
        PopScope();
        return f;
    }

    Flow Exec(const Stmt& s)
    {
        m_b.at = s.pos;
        // m_steps is not among what Restore puts back, so rounds run aside and attempts that were
        // given up count as well; this bounds the compiler's own work.
        if (++m_steps > kMaxSteps)
            Fail(s.pos, "program too long: more than " + std::to_string(kMaxSteps) +
                            " statements after inlining and unrolling");
        switch (s.kind)
        {
        case St::Empty: return Flow::Normal;
        case St::Block: {
            PushScope();
            for (const StmtP& k : s.body)
            {
                // A return, break or continue ends the block at once, and the statements after it
                // are not run or checked.
                Flow f = Exec(*k);
                if (f != Flow::Normal)
                {
                    PopScope();
                    return f;
                }
            }
            PopScope();
            return Flow::Normal;
        }
        case St::Decl:
            for (const VarDecl& d : s.decls)
            {
                if (d.type.base == Base::Void || d.type.base == Base::Texture || d.type.base == Base::String ||
                    d.type.IsSampler())
                    Fail(d.pos, "unsupported: a local variable of type " + TypeName(d.type));
                Value v = d.init ? Initial(*d.init, d.type) : Zero(d.type, d.pos);
                AddVar(d.name, v, d.isConst, d.pos);
            }
            return Flow::Normal;
        case St::Expr: Eval(*s.expr); return Flow::Normal;
        case St::If: return If(s);
        case St::For:
        case St::While:
        case St::Do: return Loop(s);
        case St::Return: return Return(s);
        // An unconditional clip of -1; Kill applies the masks of the branches around it.
        case St::Discard: Kill(Splat(ScalarType(Base::Float), -1), s.pos); return Flow::Normal;
        case St::Break:
        case St::Continue:
            if (m_loops.empty())
                Fail(s.pos, std::string("'") + (s.kind == St::Break ? "break" : "continue") + "' outside a loop");
            CheckUnmasked(s.pos, s.kind == St::Break ? "break" : "continue", m_loops.back());
            return s.kind == St::Break ? Flow::Break : Flow::Continue;
        }
        return Flow::Normal;
    }

    // A return under a condition that does not fold: those lanes keep the value and the out
    // parameters they have now; what runs after no longer changes them.
    Flow Return(const Stmt& s)
    {
        // The frame is found again after the value: evaluating it may inline calls.
        const size_t frame = m_frames.size() - 1;
        // f stays usable even if the list of frames grows during the evaluation, since it points
        // to the function and not into the list.
        const Function* f = m_frames[frame].f;
        bool masked = m_masks.size() > m_frames[frame].maskBase;
        // The lanes that returned would be known only on one side of a real branch or in one
        // round of a real loop.
        if (m_realDepth > m_frames[frame].realDepth)
            Fail(s.pos, "unsupported: 'return' inside a branch or loop that is not flattened or unrolled");
        Value v;
        if (f->ret.base == Base::Void)
        {
            if (s.expr)
                Fail(s.pos, "'" + f->name + "' returns void");
        }
        else
        {
            if (!s.expr)
                Fail(s.pos, "'" + f->name + "' must return a value");
            v = Convert(Eval(*s.expr), f->ret, s.pos, false);
        }
        Frame& fr = m_frames[frame];
        bool value = f->ret.base != Base::Void;
        if (!masked)
        {
            // For "if (a) return 1; return 2;" the first return left value 1 and mask a, and here
            // lanes in the mask keep 1 while the rest get 2.
            if (value)
                fr.ret = fr.partial ? Select(fr.returnedMask, fr.ret, v, s.pos) : v;
            fr.returned = true;
            return Flow::Return;
        }
        // The innermost mask already includes the conditions around it, because If multiplies them
        // together.
        Value m = m_masks.back();
        if (fr.partial)
            m = Arith("*", m, Arith("-", Splat(ScalarType(Base::Float), 1), fr.returnedMask, s.pos), s.pos);
        m.t = ScalarType(Base::Bool);
        // The first conditional return can store its value for all lanes; those not in the mask
        // are overwritten by a later return.
        if (value)
            fr.ret = fr.partial ? Select(m, v, fr.ret, s.pos) : v;
        // Out parameters are treated like the return value: each lane keeps what they held when it
        // left, and SettleOuts puts that back at the end of the function.
        fr.outAtReturn.resize(fr.outIds.size());
        for (size_t i = 0; i < fr.outIds.size(); ++i)
        {
            const Value& now = m_vars[static_cast<size_t>(fr.outIds[i])].v;
            fr.outAtReturn[i] = fr.partial ? Select(m, now, fr.outAtReturn[i], s.pos) : now;
        }
        if (fr.partial)
        {
            // The lanes that left earlier joined with those leaving now.
            fr.returnedMask = Componentwise("max", ScalarType(Base::Float), {fr.returnedMask, m},
                                            [](float x, float y, float) { return std::max(x, y); });
        }
        else
            fr.returnedMask = m;
        fr.returnedMask.t = ScalarType(Base::Bool);
        fr.partial = true;
        // Normal, because the other lanes go on: the statements that follow are still run.
        return Flow::Normal;
    }

    // At the end of a function: out parameters of lanes that returned early keep those values.
    void SettleOuts(const Frame& fr, const Pos& at)
    {
        if (!fr.partial)
            return;
        // Needs the parameters still in m_vars, so callers run it before they close the function's
        // scope.
        for (size_t i = 0; i < fr.outIds.size() && i < fr.outAtReturn.size(); ++i)
        {
            Value& now = m_vars[static_cast<size_t>(fr.outIds[i])].v;
            now = Select(fr.returnedMask, fr.outAtReturn[i], now, at);
        }
    }

    // Lanes that may still discard: the branch being run, less the lanes that have returned.
    bool KillMask(Value* mask, const Pos& at)
    {
        // False means nothing is masked, and *mask is then left alone.
        bool any = !m_masks.empty();
        if (any)
            *mask = m_masks.back();
        // The callers' frames count too: a lane that returned early from a caller must not be
        // killed by a function called afterwards.
        for (const Frame& fr : m_frames)
            if (fr.partial)
            {
                Value alive = Arith("-", Splat(ScalarType(Base::Float), 1), fr.returnedMask, at);
                *mask = any ? Arith("*", *mask, alive, at) : alive;
                any = true;
            }
        return any;
    }

    // Every number of a value, in a fixed order.
    static void Comps(Value& v, std::vector<Comp*>& out)
    {
        // The pointers lead into v itself and hold only while its lists keep their size. A
        // component's place in this order is the index used by the lists of changed components.
        for (Value& p : v.parts)
            Comps(p, out);
        for (Comp& c : v.comps)
            out.push_back(&c);
    }

    // Moves each changed component of the variables into its common temporary (phi).
    void PhiMoves(const std::vector<Value>& values, const std::vector<std::vector<int>>& which,
                  const std::vector<std::vector<Comp>>& phis)
    {
        // which and phis must cover every entry of values. The chunks of four must match those of
        // NewPhis, since the first component of a chunk supplies the register for the whole move:
        // six changed components make one move of four and one of two.
        for (size_t i = 0; i < values.size(); ++i)
        {
            if (which[i].empty())
                continue;
            Value v = values[i];
            std::vector<Comp*> all;
            Comps(v, all);
            for (size_t chunk = 0; chunk < which[i].size(); chunk += 4)
            {
                size_t n = std::min<size_t>(4, which[i].size() - chunk);
                std::vector<Comp> src;
                for (size_t k = 0; k < n; ++k)
                    src.push_back(*all[static_cast<size_t>(which[i][chunk + k])]);
                Ins mv;
                mv.op = "mov";
                mv.dst = phis[i][chunk].reg;
                mv.mask = static_cast<uint8_t>((1u << n) - 1);
                mv.src.push_back(m_b.Operand(src));
                mv.rel = mv.src[0].reg.rel;
                m_b.EmitRaw(std::move(mv));
            }
        }
    }

    // Fresh temporaries for the listed components of each variable, four to a register.
    std::vector<std::vector<Comp>> NewPhis(const std::vector<std::vector<int>>& which)
    {
        std::vector<std::vector<Comp>> phis(which.size());
        for (size_t i = 0; i < which.size(); ++i)
            for (size_t chunk = 0; chunk < which[i].size(); chunk += 4)
            {
                int n = static_cast<int>(std::min<size_t>(4, which[i].size() - chunk));
                int t = m_b.NewTemp(n);
                for (int k = 0; k < n; ++k)
                {
                    Comp c;
                    c.isConst = false;
                    c.reg = {RegFile::Temp, t};
                    c.c = static_cast<uint8_t>(k);
                    phis[i].push_back(c);
                }
            }
        return phis;
    }

    // The variables read their listed components from the common temporaries.
    void UsePhis(const std::vector<std::vector<int>>& which, const std::vector<std::vector<Comp>>& phis)
    {
        // After this a variable's listed components name the shared temporaries, so later reads
        // get whichever value control flow left there.
        for (size_t i = 0; i < which.size() && i < m_vars.size(); ++i)
        {
            std::vector<Comp*> all;
            Comps(m_vars[i].v, all);
            for (size_t k = 0; k < which[i].size(); ++k)
                *all[static_cast<size_t>(which[i][k])] = phis[i][k];
        }
    }

    void Marker(const std::string& op, std::vector<Src> src = {})
    {
        Ins ins;
        ins.op = op;
        ins.kind = InsKind::Control;
        ins.src = std::move(src);
        // Values gathered into registers before the marker may not have been written on every way
        // past it, so they are not to be reused.
        m_b.ForgetGathered();
        m_b.EmitRaw(std::move(ins));
    }

    // A real branch: "if bN" on a bool in a boolean register, or "if_ne c, 0" on a condition
    // worked out before it; variables either side changes meet in common temporaries.
    Flow RealIf(const Stmt& s, const std::string& op, const std::vector<Src>& cond, bool negate)
    {
        const Stmt* first = s.body[0].get();
        const Stmt* second = s.body.size() > 1 ? s.body[1].get() : nullptr;
        // The sides are exchanged instead of negating the boolean register. For "if (!b) x;" the
        // first side is then empty, hence the null test below.
        if (negate)
            std::swap(first, second);
        std::vector<Value> before, afterFirst;
        Snapshot(before);
        ++m_realDepth;
        Marker(op, cond);
        // A break, continue or return that leaves one side has no counterpart on the other, so it
        // fails; for a [branch] the caller catches this and flattens.
        if (first && ExecBranch(*first) != Flow::Normal)
            Fail(s.pos, "unsupported: leaving a branch that is not flattened");
        Snapshot(afterFirst);
        m_b.ForgetGathered();
        // Remembers where the first side ends. Which components need moving is known only after
        // the second side has run, and the first side's moves are inserted here later.
        size_t elseAt = m_b.Count();
        Marker("else");
        // The second side must start from the values before the branch, not from what the first
        // side left.
        for (size_t i = 0; i < before.size(); ++i)
            m_vars[i].v = before[i];
        if (second && ExecBranch(*second) != Flow::Normal)
            Fail(s.pos, "unsupported: leaving a branch that is not flattened");
        --m_realDepth;
        // Components that differ between the two sides get a temporary each side writes.
        std::vector<std::vector<int>> which(before.size());
        // The comparison is made for each component: if one side changes only v.y, then only v.y
        // gets a temporary and a move on each side.
        std::vector<Value> afterSecond(before.size());
        for (size_t i = 0; i < before.size(); ++i)
        {
            afterSecond[i] = m_vars[i].v;
            if (afterFirst[i] == afterSecond[i])
                continue;
            std::vector<Comp*> a, b;
            Comps(afterFirst[i], a);
            Comps(afterSecond[i], b);
            for (size_t k = 0; k < a.size() && k < b.size(); ++k)
                if (!(*a[k] == *b[k]))
                    which[i].push_back(static_cast<int>(k));
        }
        std::vector<std::vector<Comp>> phis = NewPhis(which);
        PhiMoves(afterSecond, which, phis);
        // The first side's moves go before its "else"; nothing gathered on the second side is
        // reused there.
        m_b.ForgetGathered();
        m_b.BeginCapture();
        PhiMoves(afterFirst, which, phis);
        m_b.InsertAt(elseAt, m_b.EndCapture());
        Marker("endif");
        UsePhis(which, phis);
        return Flow::Normal;
    }

    // Profiles with rep and if bN; with if_comp and break_comp.
    bool StaticFlow() const { return P().pixel ? P().major >= 3 || P().name == "ps_2_a" : P().major >= 2; }
    bool DynamicFlow() const { return P().major >= 3 || P().name == "vs_2_a" || P().name == "ps_2_a"; }

    // What a real branch or loop that fails puts back before the flattened or unrolled form runs.
    struct Saved
    {
        std::vector<Var> vars;
        std::vector<std::map<std::string, int>> scopes;
        std::vector<Frame> frames;
        size_t masks = 0, loops = 0, loopContexts = 0;
        int realDepth = 0, trial = 0;
        std::vector<std::string> warnings;
        Builder::Mark mark;
    };
    // The builder's mark is taken together with the state, since variables name registers of
    // instructions emitted up to this point.
    Saved Save() const
    {
        return {m_vars,      m_scopes, m_frames,   m_masks.size(), m_loops.size(), m_loopContexts.size(),
                m_realDepth, m_trial,  m_warnings, m_b.Here()};
    }
    void Restore(const Saved& st)
    {
        m_vars = st.vars;
        m_scopes = st.scopes;
        m_frames = st.frames;
        // These stacks are saved by their length only: code run since Save works above that
        // length, so cutting them back restores them even when an error left something pushed.
        m_masks.resize(st.masks);
        m_loops.resize(st.loops);
        m_loopContexts.resize(st.loopContexts);
        m_realDepth = st.realDepth;
        m_trial = st.trial;
        m_warnings = st.warnings;
        m_b.Rewind(st.mark);
    }
    // The first line of an error without its place, for a warning that names it.
    static std::string Reason(const Error& e)
    {
        // From "place: error X3000: text" only "text" remains; the second cut is made only if an
        // error code beginning with X is in front.
        std::string text = e.what();
        size_t cut = text.find(": error ");
        if (cut != std::string::npos)
            text = text.substr(cut + 8);
        cut = text.find(": ");
        if (cut != std::string::npos && text.size() > 6 && text[0] == 'X')
            text = text.substr(cut + 2);
        return text.substr(0, text.find('\n'));
    }

    // "if (c) break;" directly in the body of a real loop (not under another branch, an
    // unrolled loop or a call), on a profile with break_comp.
    LoopContext* BreakHere(const Stmt& s)
    {
        // An else makes the body two statements long, so such an if takes the ordinary way.
        if (s.body.size() != 1 || m_loopContexts.empty() || !DynamicFlow())
            return nullptr;
        const Stmt* then = s.body[0].get();
        // "{ { break; } }" counts as a bare break.
        while (then->kind == St::Block && then->body.size() == 1)
            then = then->body[0].get();
        if (then->kind != St::Break)
            return nullptr;
        LoopContext& lc = m_loopContexts.back();
        // A difference in any of these means something was opened since the body began, and a
        // break there could not be written as a single instruction for this loop.
        if (lc.depth != m_realDepth || lc.masks != m_masks.size() || lc.frames != m_frames.size() ||
            lc.loops != m_loops.size())
            return nullptr;
        return &lc;
    }

    // Leaves the loop where c holds: what reads the common temporaries is copied out, the
    // variables' values go into them, then break_ne.
    void RealBreak(LoopContext& lc, Comp c)
    {
        // While RealLoop is still searching for the carried components, a value that differs only
        // at a break must be found too.
        if (lc.breaks)
        {
            lc.breaks->emplace_back();
            Snapshot(lc.breaks->back());
        }
        std::set<int> phiTemps;
        for (const auto& list : *lc.phis)
            for (const Comp& k : list)
                phiTemps.insert(k.reg.index);
        // A relative read is counted as well, because the index it uses may itself live in one of
        // the shared temporaries.
        auto readsPhi = [&](const Comp& k) {
            return !k.isConst && (k.reg.rel >= 0 || (k.reg.file == RegFile::Temp && phiTemps.count(k.reg.index)));
        };
        // The moves below overwrite the shared temporaries before the break tests c, so c is
        // copied out first.
        if (readsPhi(c))
            c = m_b.Emit("mov", 1, {{c}})[0];
        for (Var& var : m_vars)
        {
            std::vector<Comp*> all;
            Comps(var.v, all);
            std::vector<Comp*> reading;
            for (Comp* k : all)
                if (readsPhi(*k))
                    reading.push_back(k);
            // From here on the variables read the copies. If the break is not taken, the rest of
            // the round must still see the values it had, though the shared temporaries have been
            // overwritten.
            for (size_t chunk = 0; chunk < reading.size(); chunk += 4)
            {
                const size_t count = std::min<size_t>(4, reading.size() - chunk);
                std::vector<Comp> src;
                for (size_t k = 0; k < count; ++k)
                    src.push_back(*reading[chunk + k]);
                std::vector<Comp> out = m_b.Emit("mov", static_cast<int>(count), {src});
                for (size_t k = 0; k < count; ++k)
                    *reading[chunk + k] = out[k];
            }
        }
        std::vector<Value> now;
        // Variables declared inside the body do not outlive the round, so only those from before
        // it are moved.
        Snapshot(now);
        now.resize(lc.carried->size());
        PhiMoves(now, *lc.carried, *lc.phis);
        Marker("break_ne", {m_b.Operand({c}), m_b.Operand({Lit(0)})});
    }

    Flow If(const Stmt& s)
    {
        bool negate = false;
        if (const Expr* b = BranchBool(*s.expr, &negate))
        {
            // The name alone is not enough: a local may hide the constant. The variable found must
            // be the read-only uniform that was really given a boolean register.
            int id = Lookup(b->name);
            if (id >= 0 && m_vars[id].readOnly && m_branchBools.count(b->name) && m_vars[id].uniform >= 0 &&
                m_b.Uniforms()[static_cast<size_t>(m_vars[id].uniform)].boolRegister)
            {
                Src reg;
                reg.reg = {RegFile::Uniform, m_vars[id].uniform};
                return RealIf(s, "if", {reg}, negate);
            }
        }
        const std::string& attr = s.attribute;
        if (!attr.empty() && attr != "branch" && attr != "flatten" && attr != "call" && attr != "forcecase")
            Warn(s.attributePos, "X3554",
                 "unknown attribute " + attr +
                     ", or attribute invalid for this statement, valid attributes are: "
                     "branch, flatten");
        Value c = ToBool(Eval(*s.expr), s.pos);
        // A vector condition is decided by its first component.
        if (c.comps.size() != 1)
            c.comps.resize(1);
        c.t = ScalarType(Base::Bool);
        // The side not taken is never run, so errors inside it are not reported and it emits
        // nothing.
        if (c.comps[0].isConst)
        {
            if (c.comps[0].k != 0)
                return ExecBranch(*s.body[0]);
            return s.body.size() > 1 ? ExecBranch(*s.body[1]) : Flow::Normal;
        }
        if (LoopContext* lc = BreakHere(s))
        {
            // Counting rounds aside, the loop's own condition bounds them.
            if (!lc->trial)
                RealBreak(*lc, c.comps[0]);
            return Flow::Normal;
        }
        // Without dynamic flow control a branch is flattened, as the reference compiler does
        // without a word.
        if (attr == "branch" && !m_trial && DynamicFlow())
        {
            {
                // Taken after the condition was evaluated, so the flattened form can still use it
                // once the attempt is undone.
                Saved st = Save();
                try
                {
                    return RealIf(s, "if_ne", {m_b.Operand(c.comps), m_b.Operand({Lit(0)})}, false);
                }
                catch (const Error& e)
                {
                    // Whatever cannot be done in a real branch, such as a return, may still work
                    // when flattened; everything the attempt changed is put back first.
                    Restore(st);
                    Warn(s.attributePos, "X3554", Reason(e) + ": the branch is flattened");
                }
            }
        }
        // Both sides run; every variable either side changed takes a select of the two.
        std::vector<Value> before, afterThen;
        Snapshot(before);
        Value notC = Arith("-", Splat(ScalarType(Base::Float), 1), c, s.pos);
        // A copy of the mask around this if, as the pushes below change which one is last.
        Value outer = m_masks.empty() ? Value() : m_masks.back();
        // A nested condition holds only where the outer one does too, and for 0 and 1 the product
        // says just that.
        auto masked = [&](const Value& m) { return m_masks.empty() ? m : Arith("*", outer, m, s.pos); };
        m_masks.push_back(masked(c));
        Flow f = ExecBranch(*s.body[0]);
        m_masks.pop_back();
        if (f != Flow::Normal)
            Fail(s.pos, "unsupported: leaving a branch that depends on a value that is not constant");
        Snapshot(afterThen);
        // The second side, or the code after the if when there is none, starts from the state
        // before the branch; the first side's results are kept in afterThen.
        for (size_t i = 0; i < before.size(); ++i)
            m_vars[i].v = before[i];
        if (s.body.size() > 1)
        {
            m_masks.push_back(masked(notC));
            f = ExecBranch(*s.body[1]);
            m_masks.pop_back();
            if (f != Flow::Normal)
                Fail(s.pos, "unsupported: leaving a branch that depends on a value that is not constant");
        }
        // The choice uses c alone and not the mask: an enclosing if makes its own choice over the
        // outcome when it ends.
        for (size_t i = 0; i < before.size(); ++i)
            if (!(afterThen[i] == m_vars[i].v))
                m_vars[i].v = Select(c, afterThen[i], m_vars[i].v, s.pos);
        return Flow::Normal;
    }

    bool LoopCondition(const Stmt& s)
    {
        // A loop without a condition, as in for (;;), goes on until its body leaves it.
        if (!s.expr)
            return true;
        Value c = ToBool(Eval(*s.expr), s.pos);
        // Unrolling needs the answer while compiling, so a condition on a run-time value is an
        // error here.
        if (c.comps.empty() || !c.comps[0].isConst)
            Fail(s.expr->pos, "unsupported: a loop whose condition is not constant cannot be unrolled");
        return c.comps[0].k != 0;
    }

    // The loop's condition as one component, 0 or 1.
    Comp ConditionComp(const Stmt& s)
    {
        Value c = ToBool(Eval(*s.expr), s.pos);
        if (c.comps.empty())
            Fail(s.expr->pos, "a loop condition must be a number");
        return c.comps[0];
    }

    // The rounds of a loop whose condition folds in every round when unrolled, counted by
    // running it aside; -1 when the condition does not fold (or the loop runs more rounds
    // than rep counts), -2 when the body leaves the loop or fails. With starts, the variables
    // at each round's start: where the condition does not fold, two more rounds run on to show
    // them (open is set, and what fails then counts as -1).
    int CountRounds(const Stmt& s, std::vector<std::vector<Value>>* starts = nullptr, bool* open = nullptr)
    {
        constexpr int kMaxRep = 255;
        // A for loop has its first statement at body[0] and its body last; taking the last entry
        // serves every kind of loop.
        const Stmt& body = *s.body.back();
        // Neither this nor the context pushed below is popped on the ways out. The caller's
        // Restore cuts both back.
        m_loops.push_back(m_masks.size());
        LoopContext lc;
        lc.depth = m_realDepth;
        lc.masks = m_masks.size();
        lc.frames = m_frames.size();
        lc.loops = m_loops.size();
        lc.trial = true;
        m_loopContexts.push_back(lc);
        for (int rounds = 0;; ++rounds)
        {
            // A do loop runs its first round without a test.
            if (s.kind != St::Do || rounds > 0)
            {
                if (!s.expr)
                    return -2;
                Comp c = ConditionComp(s);
                if (!c.isConst)
                {
                    // With starts, a condition that does not fold lets the loop run on until two
                    // starts are recorded: the first test sets open, the second passes with one
                    // start stored, the third finds two and ends with -1.
                    if (!starts || !open || starts->size() >= 2)
                        return -1;
                    *open = true;
                }
                else if (c.k == 0)
                    return open && *open ? -1 : rounds;
            }
            if (rounds >= kMaxRep)
                return -1;
            if (starts)
            {
                starts->emplace_back();
                Snapshot(starts->back());
            }
            // The body has left the loop by a break, continue or return that the compiler could
            // decide itself, which only the unrolled form can follow.
            if (Exec(body) != Flow::Normal)
                return open && *open ? -1 : -2;
            if (s.step)
                Eval(*s.step);
        }
    }

    // One round of a real loop: the condition (a break when it fails), the body and the step.
    // Returns the components the round ends with, for each variable there was before it.
    void LoopRound(const Stmt& s, bool dynamic, size_t vars, Comp* cond, LoopContext lc)
    {
        m_loops.push_back(m_masks.size());
        lc.depth = m_realDepth;
        lc.masks = m_masks.size();
        lc.frames = m_frames.size();
        lc.loops = m_loops.size();
        m_loopContexts.push_back(lc);
        // for and while test at the head of each round, so the shared temporaries still hold the
        // values of the last full round when the loop is left there.
        if (dynamic && s.kind != St::Do)
        {
            *cond = ConditionComp(s);
            Marker("break_eq", {m_b.Operand({*cond}), m_b.Operand({Lit(0)})});
        }
        if (Exec(*s.body.back()) != Flow::Normal)
            Fail(s.pos, "unsupported: leaving a loop that is not unrolled");
        if (s.step)
            Eval(*s.step);
        // A do loop's condition is only worked out here. RealLoop emits its break after the
        // round's results have been moved, so that leaving does not lose them.
        if (dynamic && s.kind == St::Do)
            *cond = ConditionComp(s);
        m_loops.pop_back();
        m_loopContexts.pop_back();
        // Carried components are found by variable index, which would go wrong if the round left
        // the list longer or shorter.
        if (m_vars.size() != vars)
            Fail(s.pos, "unsupported: a loop body that leaves variables behind");
    }

    // [loop]: rep with a count found by running the loop aside, or (where the profile has
    // dynamic flow control) the largest count with a break on the condition. Variables the
    // body changes live in common temporaries, found by repeated rounds: a round that starts
    // from them shows which further components change. False when the loop must unroll.
    bool RealLoop(const Stmt& s, Flow* result)
    {
        Saved st = Save();
        // An enclosing loop's aL is not this loop's: its counter indexes again after this loop.
        struct KeepOuter
        {
            // The destructor puts the outer loop's register back on every way out, including the
            // early returns and an error.
            LoopRegister& now;
            const LoopRegister outer;
            ~KeepOuter() { now = outer; }
        } keepOuter{m_loopRegister, m_loopRegister};
        m_loopRegister = LoopRegister{};
        try
        {
            PushScope();
            // Variables from this index on belong to the loop's own first statement; only these
            // are considered as its counter.
            const size_t declared = m_vars.size();
            if (s.kind == St::For)
                Exec(*s.body[0]);
            int rounds;
            std::vector<std::vector<Value>> starts;
            {
                // The trial run is purely to learn the count: its instructions are captured, and
                // Restore drops them together with every change to the variables.
                Saved aside = Save();
                m_b.BeginCapture();
                // While this is above 0, nested loops unroll and nested branches flatten, so that
                // the count depends on folding alone.
                ++m_trial;
                bool open = false;
                try
                {
                    rounds = CountRounds(s, &starts, &open);
                }
                catch (const Error&)
                {
                    // An error in a round that was run only because the condition did not fold
                    // does not prove that the loop must unroll.
                    rounds = open ? -1 : -2;
                }
                if (open)
                    starts.resize(std::min<size_t>(starts.size(), 2));
                Restore(aside);
            }
            // The body never runs, but what the first statement of a for loop did to outer
            // variables stays.
            if (rounds == 0)
            {
                PopScope();
                *result = Flow::Normal;
                return true;
            }
            // Returning false makes Loop unroll, so the state goes back to before the loop's first
            // statement, which Loop runs again.
            if (rounds == -2 || rounds == 1 || (rounds < 0 && !DynamicFlow()))
            {
                Restore(st);
                if (rounds == 1)
                    Warn(s.attributePos, "X3557", "loop only executes for 1 iteration(s), forcing loop to unroll");
                if (rounds == -1)
                    Warn(s.attributePos, "X3554",
                         "the condition of a [loop] needs dynamic flow control, which " + P().name +
                             " lacks: the loop is unrolled");
                return false;
            }
            const bool dynamic = rounds < 0;
            const size_t n = m_vars.size();
            int counterStart = 0;
            const int counter = LoopCounterOf(starts, declared, n, &counterStart);
            // The values on entering the loop. They start the shared temporaries, and they stay
            // correct after the loop for whatever it does not change.
            std::vector<Value> base;
            Snapshot(base);
            std::vector<std::vector<int>> carried(n);
            // Repeats a round until no new component changes; the lists only grow, so this
            // settles. With a and b both 5 and the body "a = b; b = c;", the first pass finds only
            // b. The second, with b in a temporary, finds a too, and the third finds nothing new.
            for (int pass = 0;; ++pass)
            {
                if (pass > 64)
                    Fail(s.pos, "unsupported: a loop whose variables do not settle");
                Saved round = Save();
                const std::vector<std::vector<Comp>> passPhis = NewPhis(carried);
                UsePhis(carried, passPhis);
                std::vector<Value> start, end;
                Snapshot(start);
                // These rounds only show what changes; Restore(round) takes their instructions
                // back.
                m_b.BeginCapture();
                m_b.ForgetGathered();
                ++m_realDepth;
                Comp cond;
                std::vector<std::vector<Value>> breaks;
                LoopContext lc;
                lc.carried = &carried;
                lc.phis = &passPhis;
                lc.breaks = &breaks;
                CountWithLoopRegister(counter);
                LoopRound(s, dynamic, n, &cond, lc);
                // Switches reading through aL off again, as it holds only inside this loop's body.
                m_loopRegister.contexts = SIZE_MAX;
                Snapshot(end);
                Restore(round);
                // What changes by the round's end or by a break is carried.
                breaks.push_back(std::move(end));
                bool grew = false;
                // A component that is put back to its old value by the end of the round may still
                // differ at a break, so every recorded state is compared with the start.
                for (const std::vector<Value>& at : breaks)
                    for (size_t i = 0; i < n && i < at.size(); ++i)
                    {
                        if (start[i] == at[i])
                            continue;
                        Value there = at[i];
                        std::vector<Comp*> a, b;
                        Comps(start[i], a);
                        Comps(there, b);
                        for (size_t k = 0; k < a.size() && k < b.size(); ++k)
                            if (!(*a[k] == *b[k]) && std::find(carried[i].begin(), carried[i].end(),
                                                               static_cast<int>(k)) == carried[i].end())
                            {
                                carried[i].push_back(static_cast<int>(k));
                                grew = true;
                            }
                        // Kept in the order of Comps, so that neighbouring components of a
                        // variable share a register and a move.
                        std::sort(carried[i].begin(), carried[i].end());
                    }
                if (!grew)
                    break;
            }
            // The real loop: starting values into the common temporaries, the rounds, and
            // each round's results back into them.
            std::vector<std::vector<Comp>> phis = NewPhis(carried);
            // Must come before the loop is opened, or every round would start over from the first
            // values.
            PhiMoves(base, carried, phis);
            // A loop whose counter indexes constants counts its rounds in aL.
            const bool loopRegister = m_loopRegister.used;
            if (loopRegister)
            {
                Src aL;
                aL.reg.file = RegFile::LoopCounter;
                // Count, first value and step of aL. For (i = 2; i < 10; ++i) this is 8, 2, 1.
                // With a condition known only at run time the count is 255, the most the loop can
                // have, and the break ends it earlier.
                Marker("loop", {aL, m_b.IntLiteral({dynamic ? 255 : rounds, counterStart, 1, 0})});
            }
            else
                Marker("rep", {m_b.IntLiteral({dynamic ? 255 : rounds, 0, 0, 0})});
            UsePhis(carried, phis);
            ++m_realDepth;
            Comp cond;
            LoopContext lc;
            lc.carried = &carried;
            lc.phis = &phis;
            // Set again because the counter now lives in a temporary of the final set, not in
            // those of the trial passes.
            if (loopRegister)
                CountWithLoopRegister(counter);
            LoopRound(s, dynamic, n, &cond, lc);
            m_loopRegister.contexts = SIZE_MAX;
            std::vector<Value> end;
            Snapshot(end);
            CarryMoves(end, carried, phis);
            if (dynamic && s.kind == St::Do)
                Marker("break_eq", {m_b.Operand({cond}), m_b.Operand({Lit(0)})});
            Marker(loopRegister ? "endloop" : "endrep");
            --m_realDepth;
            // Components that are not carried did not change, so their values from before the loop
            // still hold, while names left over from inside the body must not be used after it.
            // The carried ones then read the shared temporaries.
            for (size_t i = 0; i < n; ++i)
                m_vars[i].v = base[i];
            UsePhis(carried, phis);
            PopScope();
            *result = Flow::Normal;
            return true;
        }
        catch (const Error& e)
        {
            // Anything that cannot be done in a real loop ends here: the whole attempt is undone
            // and the reason becomes a warning.
            Restore(st);
            Warn(s.attributePos, "X3554", Reason(e) + ": the loop is unrolled");
            return false;
        }
    }

    // The variable declared by the loop (from index first to end) whose value at the start of
    // round r is start + r for every round, as aL counts on profiles with loop; -1 for none.
    int LoopCounterOf(const std::vector<std::vector<Value>>& starts, size_t first, size_t end, int* start) const
    {
        const bool hasLoop = P().major >= 3 || (!P().pixel && P().major >= 2);
        // One start proves nothing about counting, so at least two rounds must have been seen.
        if (!hasLoop || starts.size() < 2)
            return -1;
        for (size_t v = first; v < end; ++v)
        {
            bool counts = true;
            int from = 0;
            for (size_t r = 0; r < starts.size() && counts; ++r)
            {
                const Value& at = v < starts[r].size() ? starts[r][v] : Value();
                // The counter must be a single number that was constant at each start; a bool, a
                // struct or a value computed at run time is not one.
                counts = at.comps.size() == 1 && at.parts.empty() && at.comps[0].isConst &&
                         (at.t.base == Base::Int || at.t.base == Base::Float);
                if (!counts)
                    break;
                const float k = at.comps[0].k;
                if (r == 0)
                {
                    // The first value must be whole and within 0 to 255. Starts of 2, 3 and 4
                    // qualify, and starts of 0, 2 and 4 fail at the second round.
                    counts = k >= 0 && k <= 255 && k == std::floor(k);
                    from = static_cast<int>(k);
                }
                else
                    counts = k == static_cast<float>(from) + static_cast<float>(r);
            }
            if (counts)
            {
                *start = from;
                return static_cast<int>(v);
            }
        }
        return -1;
    }

    // The next round's body reads its counter's component through aL where it indexes (the
    // component is the counter's own at the round's start: a common temporary).
    void CountWithLoopRegister(int counter)
    {
        if (counter < 0)
            return;
        const Value& v = m_vars[static_cast<size_t>(counter)].v;
        // In the first pass the counter is not carried yet and is still a constant. Indexing by it
        // folds then, so there is nothing to read through aL.
        if (v.comps.size() != 1 || v.comps[0].isConst)
            return;
        // Index compares with exactly this component, so a[i] goes through aL, while a[i + 1] is
        // another value and does not.
        m_loopRegister.counter = v.comps[0];
        m_loopRegister.contexts = m_loopContexts.size() + 1; // LoopRound's own
    }

    // The moves at the end of a round: a result that reads a common temporary (or is read
    // through the address register) is copied out first, so that no move reads a temporary an
    // earlier move of the same round wrote.
    void CarryMoves(const std::vector<Value>& values, const std::vector<std::vector<int>>& which,
                    const std::vector<std::vector<Comp>>& phis)
    {
        std::set<int> phiTemps;
        for (const auto& list : phis)
            for (const Comp& c : list)
                phiTemps.insert(c.reg.index);
        // Works on a copy. If the body swaps a and b, each result names the other's temporary;
        // moved one after the other, both would end up with the same value.
        std::vector<Value> copied = values;
        for (size_t i = 0; i < copied.size(); ++i)
        {
            if (which[i].empty())
                continue;
            std::vector<Comp*> all;
            Comps(copied[i], all);
            for (size_t chunk = 0; chunk < which[i].size(); chunk += 4)
            {
                size_t count = std::min<size_t>(4, which[i].size() - chunk);
                std::vector<Comp> src;
                bool readsPhi = false;
                for (size_t k = 0; k < count; ++k)
                {
                    const Comp& c = *all[static_cast<size_t>(which[i][chunk + k])];
                    // A relative read may be indexed by one of them.
                    readsPhi =
                        readsPhi || (!c.isConst &&
                                     (c.reg.rel >= 0 || (c.reg.file == RegFile::Temp && phiTemps.count(c.reg.index))));
                    src.push_back(c);
                }
                // A chunk of constants or of ordinary temporaries cannot be overwritten by these
                // moves and goes straight into the final ones.
                if (!readsPhi)
                    continue;
                std::vector<Comp> out = m_b.Emit("mov", static_cast<int>(count), {src});
                for (size_t k = 0; k < count; ++k)
                    *all[static_cast<size_t>(which[i][chunk + k])] = out[k];
            }
        }
        PhiMoves(copied, which, phis);
    }

    Flow Loop(const Stmt& s)
    {
        const std::string& attr = s.attribute;
        if (!attr.empty() && attr != "loop" && attr != "unroll" && attr != "fastopt" && attr != "allow_uav_condition")
            Warn(s.attributePos, "X3554",
                 "unknown attribute " + attr +
                     ", or attribute invalid for this statement, valid attributes are: "
                     "loop, unroll, fastopt, allow_uav_condition");
        // Only these two attributes ask for a real loop; one without an attribute is unrolled.
        // During a trial run all of them are unrolled.
        if ((attr == "loop" || attr == "fastopt") && !m_trial)
        {
            if (!StaticFlow())
                Warn(s.attributePos, "X3554",
                     "attribute '" + attr + "' needs flow control, which " + P().name + " lacks: the loop is unrolled");
            else
            {
                Flow result;
                if (RealLoop(s, &result))
                    return result;
            }
        }
        // The scope holds what the first statement of a for loop declares, through all rounds and
        // no longer.
        PushScope();
        if (s.kind == St::For)
            Exec(*s.body[0]);
        const Stmt& body = *s.body.back();
        // Break and continue compare the masks open at that point with this number.
        m_loops.push_back(m_masks.size());
        Flow result = Flow::Normal;
        int iterations = 0;
        bool first = true;
        while (true)
        {
            if ((s.kind != St::Do || !first) && !LoopCondition(s))
                break;
            first = false;
            // Counts rounds of this loop alone; m_steps bounds the total over nested loops.
            if (++iterations > kMaxUnroll)
                Fail(s.pos, "loop runs more than " + std::to_string(kMaxUnroll) + " times");
            Flow f = Exec(body);
            // A return ends the enclosing function too and is passed on, while a break ends only
            // this loop. Continue needs no case of its own: the body has stopped already and the
            // step still runs.
            if (f == Flow::Return)
            {
                result = f;
                break;
            }
            if (f == Flow::Break)
                break;
            if (s.step)
                Eval(*s.step);
        }
        m_loops.pop_back();
        PopScope();
        return result;
    }

    const Program& m_prog;
    const Files& m_files;
    Builder m_b;
    // Every variable in scope in one flat list; the scopes map names to indices into it, and
    // snapshots follow its order.
    std::vector<Var> m_vars;
    std::vector<std::map<std::string, int>> m_scopes;
    std::map<std::string, std::vector<const Function*>> m_functions;
    // The functions being inlined, the one now running last.
    std::vector<Frame> m_frames;
    // One mask for each flattened branch being run, 0 or 1, already multiplied by the masks around
    // it; the last one says which lanes execute.
    std::vector<Value> m_masks;
    // For each loop being run, the number of masks open when its body began.
    std::vector<size_t> m_loops;
    std::vector<int> m_samplerOrder;
    std::set<std::string> m_branchBools;
    std::vector<std::string> m_warnings;
    int m_steps = 0;
    // Unlike m_masks, which grows with flattened branches, this counts only branches and loops
    // that exist in the emitted program.
    int m_realDepth = 0; // real branches and loops being emitted
    std::vector<LoopContext> m_loopContexts;
    std::vector<std::vector<double>> m_arguments; // values of the entry's uniform parameters
    size_t m_argumentsUsed = 0;
    int m_trial = 0; // a loop run aside to count its rounds: everything unrolls and flattens
    // The loop whose rounds aL counts: the component of its counter at a round's start, which
    // equals aL, and the depth of loop contexts its body runs at (none: SIZE_MAX); whether an
    // index read through aL.
    struct LoopRegister
    {
        Comp counter;
        size_t contexts = SIZE_MAX;
        bool used = false;
    };
    LoopRegister m_loopRegister;
};

Value Gen::CallUser(const Function& f, const Expr& e)
{
    if (m_frames.size() > static_cast<size_t>(kMaxInlineDepth))
        Fail(e.pos, "calls nested too deep");
    // Everything is inlined, so a function that is already on the way down could never end.
    for (const Frame& fr : m_frames)
        if (fr.f == &f)
            Fail(e.pos, "recursive call to '" + f.name + "'");
    // Arguments are evaluated before the function's scope is opened, so that its parameters cannot
    // hide names used in them. A parameter that is only out gets no value, and one left out of the
    // call takes its default.
    std::vector<Value> args;
    for (size_t i = 0; i < f.params.size(); ++i)
    {
        const VarDecl& p = f.params[i];
        if (i < e.kids.size())
            args.push_back(p.in ? Eval(*e.kids[i]) : Value());
        else
            args.push_back(Eval(*p.init));
    }
    PushScope();
    std::vector<int> ids;
    for (size_t i = 0; i < f.params.size(); ++i)
    {
        const VarDecl& p = f.params[i];
        Value v =
            p.in ? Convert(args[i], p.type, i < e.kids.size() ? e.kids[i]->pos : e.pos, false) : Zero(p.type, p.pos);
        ids.push_back(AddVar(p.name, v, false, p.pos));
    }
    Frame fr;
    fr.f = &f;
    // A return inside the function is conditional only with respect to branches opened after this
    // point.
    fr.maskBase = m_masks.size();
    fr.realDepth = m_realDepth;
    for (size_t i = 0; i < f.params.size(); ++i)
        if (f.params[i].out)
            fr.outIds.push_back(ids[i]);
    m_frames.push_back(fr);
    size_t loops = m_loops.size();
    // The result is not needed: a return has been recorded in the frame, and the caller goes on
    // after the call.
    Exec(*f.body);
    m_loops.resize(loops);
    Frame done = m_frames.back();
    m_frames.pop_back();
    SettleOuts(done, e.pos);
    // Copied out now, because closing the scope removes the parameters.
    std::vector<Value> outs;
    for (size_t i = 0; i < f.params.size(); ++i)
        outs.push_back(m_vars[static_cast<size_t>(ids[i])].v);
    PopScope();
    for (size_t i = 0; i < f.params.size() && i < e.kids.size(); ++i)
        if (f.params[i].out)
        {
            // Out parameters are copied back after the call. The target is resolved once the
            // function's scope is gone, so its names mean what they mean to the caller.
            LPath path = Resolve(*e.kids[i]);
            Set(path, outs[i], e.kids[i]->pos);
        }
    // A function in which only some lanes are sure to return has no value for the others.
    if (f.ret.base != Base::Void && !done.returned)
        Fail(f.pos, "'" + f.name + "' must return a value");
    if (f.ret.base == Base::Void)
    {
        Value v;
        v.t = f.ret;
        return v;
    }
    return done.ret;
}

// sin and cos of every component, each pair from one sincos instruction.
void Gen::SinCos(const Value& value, Value* sine, Value* cosine, const std::string& name, const Pos& at)
{
    Value v = value;
    v.t.base = Base::Float;
    sine->t = cosine->t = v.t;
    sine->comps.clear();
    cosine->comps.clear();
    // Constants fold before the profile is looked at, so sin(1) compiles even where there is no
    // sincos.
    if (AllConst(v))
    {
        for (const Comp& c : v.comps)
        {
            sine->comps.push_back(Lit(std::sin(c.k)));
            cosine->comps.push_back(Lit(std::cos(c.k)));
        }
        return;
    }
    if (!P().pixel && P().major < 2)
        Fail(at, "unsupported: '" + name + "' in " + P().name);
    // Into -pi..pi first, as sincos needs.
    const float twoPi = 6.28318531f;
    // Computes frac(x / 2pi + 0.5) * 2pi - pi. For x = 7 that is frac(1.6141) = 0.6141, times 2pi
    // = 3.8584, less pi = 0.7168, the same angle as 7 - 2pi.
    Value t = Componentwise("mad", v.t, {v, Splat(v.t, 1.0f / twoPi), Splat(v.t, 0.5f)},
                            [](float x, float y, float z) { return x * y + z; });
    t = Componentwise("frc", v.t, {t}, [](float x, float, float) { return x - std::floor(x); });
    t = Componentwise("mad", v.t, {t, Splat(v.t, twoPi), Splat(v.t, -3.14159265f)},
                      [](float x, float y, float z) { return x * y + z; });
    for (const Comp& c : t.comps)
    {
        // One instruction for each angle; it writes the cosine to x and the sine to y, which the
        // mask 0x3 covers.
        int tmp = m_b.NewTemp(2, true);
        Ins ins;
        ins.op = "sincos";
        ins.dst = {RegFile::Temp, tmp};
        ins.mask = 0x3;
        ins.kind = InsKind::Ordered;
        ins.slots = 8;
        ins.src.push_back(m_b.Operand({c}));
        // Below shader model 3 the instruction takes two further operands of fixed constants; from
        // 3 on the angle is all it needs.
        if (P().major < 3)
        {
            ins.src.push_back(m_b.ExactLiteral({-1.5500992e-006f, -2.1701389e-005f, 0.0026041667f, 0.00026041668f}));
            ins.src.push_back(m_b.ExactLiteral({-0.020833334f, -0.12500000f, 1.0f, 0.50000000f}));
        }
        m_b.EmitRaw(std::move(ins));
        Comp out;
        out.isConst = false;
        out.reg = {RegFile::Temp, tmp};
        out.c = 0;
        cosine->comps.push_back(out);
        out.c = 1;
        sine->comps.push_back(out);
    }
}

Value Gen::Call(const Expr& e)
{
    // Functions of the program come before the intrinsics, so one with the name of an intrinsic
    // replaces it.
    auto it = m_functions.find(e.name);
    if (it != m_functions.end())
    {
        // Overloads: the definition whose parameter count fits, preferring exact types.
        const Function* best = nullptr;
        int bestScore = -1;
        std::vector<Value> probe;
        for (const Function* f : it->second)
        {
            if (!f->body)
                continue;
            // Parameters with a default value may be left out, so the number of arguments has to
            // lie between this and the full count.
            size_t required = 0;
            for (const VarDecl& p : f->params)
                required += p.init ? 0 : 1;
            if (e.kids.size() < required || e.kids.size() > f->params.size())
                continue;
            int score = 1;
            // With a single candidate there is nothing to choose, and the arguments are not
            // evaluated an extra time.
            if (it->second.size() > 1)
            {
                if (probe.empty())
                    for (const ExprP& k : e.kids)
                        probe.push_back(Eval(*k)); // unused results are removed later
                // Each argument of exactly the right shape adds 2. With f(float2) and f(float3), a
                // call with a float3 scores 1 and 3. On a tie the earlier definition stays.
                for (size_t i = 0; i < e.kids.size(); ++i)
                    score += probe[i].t.SameShape(f->params[i].type) ? 2 : 0;
            }
            if (score > bestScore)
            {
                best = f;
                bestScore = score;
            }
        }
        if (!best)
            Fail(e.pos, "no overload of '" + e.name + "' takes " + std::to_string(e.kids.size()) + " arguments");
        return CallUser(*best, e);
    }
    if (e.name == "modf" || e.name == "frexp")
    {
        // modf(x, out whole): the fraction with x's sign; frexp(x, out exponent): the mantissa
        // in [0.5, 1) with x's sign, x = mantissa * 2^exponent (0 for 0).
        if (e.kids.size() != 2)
            Fail(e.pos, "'" + e.name + "' takes 2 arguments");
        Value x = Eval(*e.kids[0]);
        if (!x.t.IsNumeric() || x.t.arraySize)
            Fail(e.pos, "'" + e.name + "': argument of type '" + TypeName(x.t) + "'");
        x.t.base = Base::Float;
        bool found;
        std::vector<Value> args = {x};
        if (e.name == "modf")
        {
            // For -2.7 the whole part is -2 and the result -0.7.
            Value whole = Intrinsic("trunc", args, e.pos, &found);
            Set(Resolve(*e.kids[1]), whole, e.kids[1]->pos);
            return Arith("-", x, whole, e.pos);
        }
        // 0 is taken as 1 for the logarithm (and its results as 0 after).
        Value nonzero = Compare("!=", x, Splat(x.t, 0), e.pos);
        Value zero = Arith("-", Splat(x.t, 1), nonzero, e.pos);
        // Adding 1 where x is 0 keeps the logarithm finite there and leaves every other magnitude
        // as it is.
        std::vector<Value> logs = {Arith("+", Intrinsic("abs", args, e.pos, &found), zero, e.pos)};
        std::vector<Value> floors = {Intrinsic("log2", logs, e.pos, &found)};
        // For x = 6, log2 is 2.58, its floor 2, the exponent 3, and the mantissa 6 * 2^-3 = 0.75.
        Value exponent = Arith("+", Intrinsic("floor", floors, e.pos, &found), Splat(x.t, 1), e.pos);
        std::vector<Value> powers = {Value(exponent)};
        for (Comp& c : powers[0].comps)
            c = Negate(c);
        Value mantissa = Arith("*", x, Intrinsic("exp2", powers, e.pos, &found), e.pos);
        // The mask nonzero turns both results into 0 where x was 0, undoing the 1 put in for the
        // logarithm.
        Set(Resolve(*e.kids[1]), Select(nonzero, exponent, Splat(x.t, 0), e.pos), e.kids[1]->pos);
        return Select(nonzero, mantissa, Splat(x.t, 0), e.pos);
    }
    if (e.name == "sincos")
    {
        // sincos(x, out s, out c)
        if (e.kids.size() != 3)
            Fail(e.pos, "'sincos' takes 3 arguments");
        Value x = Eval(*e.kids[0]);
        if (!x.t.IsNumeric() || x.t.arraySize)
            Fail(e.pos, "'sincos': argument of type '" + TypeName(x.t) + "'");
        Value sine, cosine;
        SinCos(x, &sine, &cosine, e.name, e.pos);
        Set(Resolve(*e.kids[1]), sine, e.kids[1]->pos);
        Set(Resolve(*e.kids[2]), cosine, e.kids[2]->pos);
        // The results go out through the arguments; the call itself has a value without numbers.
        Value none;
        return none;
    }
    std::vector<Value> args;
    for (const ExprP& k : e.kids)
        args.push_back(Eval(*k));
    bool found = false;
    Value r = Intrinsic(e.name, args, e.pos, &found);
    if (!found)
        Fail(e.pos, "undeclared function '" + e.name + "'");
    return r;
}

Value Gen::Intrinsic(const std::string& name, std::vector<Value>& a, const Pos& at, bool* found)
{
    *found = true;
    // Checks the count and that each argument is numeric or a sampler; whether a sampler stands
    // where a number is needed is left to the single intrinsics.
    auto need = [&](size_t n) {
        if (a.size() != n)
            Fail(at, "'" + name + "' takes " + std::to_string(n) + " arguments");
        for (const Value& v : a)
            if (!v.t.IsNumeric() && !v.t.IsSampler())
                Fail(at, "'" + name + "': argument of type '" + TypeName(v.t) + "'");
    };
    // Changes the tag only: ints and bools are held as floats already, so no instruction is
    // needed.
    auto flt = [](Value v) {
        if (v.t.base != Base::Float)
            v.t.base = Base::Float;
        return v;
    };
    auto one = [&](float k) { return Splat(ScalarType(Base::Float), k); };
    if (name == "mul")
    {
        need(2);
        return Mul(a[0], a[1], at);
    }
    if (name == "dot")
    {
        need(2);
        return Dot(a[0], a[1], at);
    }
    if (name.rfind("tex", 0) == 0 && TextureIntrinsic(name, nullptr, nullptr))
    {
        int dims = 0;
        std::string op;
        TextureIntrinsic(name, &dims, &op);
        // Only the form with gradients takes two arguments more.
        need(op == "texldd" ? 4 : 2);
        // lod, bias and proj take a float4; the others as many components as the texture has.
        const int n = op == "texld" || op == "texldd" ? dims : 4;
        std::vector<std::vector<Comp>> gradients;
        for (size_t k = 2; k < a.size(); ++k)
        {
            if (!a[k].t.IsNumeric() || a[k].t.matrix || a[k].t.Count() < dims)
                Fail(at, "'" + name + "' needs float" + std::to_string(dims) + " gradients");
            gradients.emplace_back(a[k].comps.begin(), a[k].comps.begin() + dims);
        }
        return Texture(op, a[0], a[1], n, at, name.c_str(), gradients);
    }
    if (name == "clip")
    {
        need(1);
        Kill(flt(a[0]), at);
        Value v;
        return v;
    }
    if (name == "saturate")
    {
        need(1);
        Value v = flt(a[0]);
        // Here clamping to 0 and 1 is a modifier on a move; vertex profiles below 3 need a max and
        // a min.
        if (P().pixel || P().major >= 3)
            return Componentwise(
                "mov", v.t, {v}, [](float x, float, float) { return x; }, true);
        Value lo =
            Componentwise("max", v.t, {v, Splat(v.t, 0)}, [](float x, float y, float) { return std::max(x, y); });
        return Componentwise("min", v.t, {lo, Splat(v.t, 1)}, [](float x, float y, float) { return std::min(x, y); });
    }
    if (name == "min" || name == "max")
    {
        need(2);
        Type t = Common(a[0], a[1], name, at);
        Value x = Convert(a[0], t, at, false), y = Convert(a[1], t, at, false);
        if (name == "min")
            return Componentwise("min", t, {x, y}, [](float p, float q, float) { return std::min(p, q); });
        return Componentwise("max", t, {x, y}, [](float p, float q, float) { return std::max(p, q); });
    }
    if (name == "clamp")
    {
        need(3);
        std::vector<Value> lo = {a[0], a[1]};
        bool f2;
        Value m = Intrinsic("max", lo, at, &f2);
        std::vector<Value> hi = {m, a[2]};
        return Intrinsic("min", hi, at, &f2);
    }
    if (name == "abs")
    {
        need(1);
        // |x| is the larger of x and -x, and the negation is only a sign on the operand, so this
        // is one instruction.
        Value n = a[0];
        for (Comp& c : n.comps)
            c = Negate(c);
        return Componentwise("max", a[0].t, {a[0], n}, [](float p, float q, float) { return std::max(p, q); });
    }
    if (name == "lerp")
    {
        need(3);
        // The shape is that of all three arguments together: a scalar weight spreads over vectors,
        // and scalar ends spread over a vector weight.
        Type t = Common(Value(a[0]), a[1], name, at);
        t = Common(Splat(t, 0), a[2], name, at);
        t.base = Base::Float;
        Value x = Convert(a[0], t, at, false), y = Convert(a[1], t, at, false), s = Convert(a[2], t, at, false);
        // s * (y - x) + x: from 2 to 6 with s = 0.25 gives 0.25 * 4 + 2 = 3.
        Value d = Arith("-", y, x, at);
        return Componentwise("mad", t, {s, d, x}, [](float p, float q, float r) { return p * q + r; });
    }
    if (name == "frac")
    {
        need(1);
        Value v = flt(a[0]);
        // The fraction is measured from the floor and so is not negative: frac(-1.25) is 0.75.
        return Componentwise("frc", v.t, {v}, [](float x, float, float) { return x - std::floor(x); });
    }
    if (name == "floor" || name == "ceil")
    {
        need(1);
        Value v = flt(a[0]);
        // ceil(x) is -floor(-x): 1.2 becomes -1.2, its floor -2, and the result 2.
        if (name == "ceil")
            for (Comp& c : v.comps)
                c = Negate(c);
        Value f =
            Arith("-", v, Componentwise("frc", v.t, {v}, [](float x, float, float) { return x - std::floor(x); }), at);
        if (name == "ceil")
            for (Comp& c : f.comps)
                c = Negate(c);
        return f;
    }
    if (name == "rsqrt" || name == "sqrt" || name == "exp2" || name == "log2" || name == "exp" || name == "log")
    {
        need(1);
        Value v = flt(a[0]);
        // e^x is 2^(x * log2 e), and 1.4427 is log2 e. In the same way log is log2 times ln 2.
        if (name == "exp")
            v = Arith("*", v, one(1.44269504f), at);
        if (name == "rsqrt" || name == "sqrt")
        {
            // A square root is the reciprocal of the reciprocal root: 16 gives 0.25, then 4. For a
            // constant 0 the infinity in between folds back to 0.
            Value r = PerComponent(
                "rsq", {v}, [](float x, float) { return 1.0f / std::sqrt(x); }, 1);
            if (name == "sqrt")
                r = PerComponent(
                    "rcp", {r}, [](float x, float) { return 1.0f / x; }, 1);
            return r;
        }
        if (name == "exp2" || name == "exp")
            return PerComponent(
                "exp", {v}, [](float x, float) { return std::exp2(x); }, 1);
        Value l = PerComponent(
            "log", {v}, [](float x, float) { return std::log2(x); }, 1);
        return name == "log" ? Arith("*", l, one(0.693147181f), at) : l;
    }
    if (name == "pow")
    {
        need(2);
        Type t = Common(a[0], a[1], name, at);
        t.base = Base::Float;
        Value x = Convert(a[0], t, at, false), y = Convert(a[1], t, at, false);
        // pow counts as three instruction slots. vs_1_1 builds it from 2^(y * log2 x): for 2 to
        // the power 3 that is 2^(3 * 1) = 8.
        if (P().pixel || P().major >= 2)
            return PerComponent(
                "pow", {x, y}, [](float p, float q) { return std::pow(p, q); }, 3);
        Value l = PerComponent(
            "log", {x}, [](float p, float) { return std::log2(p); }, 1);
        return PerComponent(
            "exp", {Arith("*", l, y, at)}, [](float p, float) { return std::exp2(p); }, 1);
    }
    if (name == "sin" || name == "cos")
    {
        need(1);
        Value v = flt(a[0]);
        if (AllConst(v))
        {
            for (Comp& c : v.comps)
                c.k = name == "sin" ? std::sin(c.k) : std::cos(c.k);
            return v;
        }
        Value sine, cosine;
        SinCos(v, &sine, &cosine, name, at);
        return name == "sin" ? sine : cosine;
    }
    if (name == "normalize" || name == "length")
    {
        need(1);
        Value v = flt(a[0]);
        // The dot product is a single number, so one reciprocal root serves all components. The
        // length is its reciprocal: (3, 4) gives 25, 0.2 and 5.
        Value d = Dot(v, v, at);
        Value inv = PerComponent(
            "rsq", {d}, [](float x, float) { return 1.0f / std::sqrt(x); }, 1);
        if (name == "length")
            return PerComponent(
                "rcp", {inv}, [](float x, float) { return 1.0f / x; }, 1);
        return Arith("*", v, inv, at);
    }
    if (name == "distance")
    {
        need(2);
        std::vector<Value> d = {Arith("-", a[0], a[1], at)};
        bool f2;
        return Intrinsic("length", d, at, &f2);
    }
    if (name == "reflect")
    {
        need(2);
        Value i = flt(a[0]), n = flt(a[1]);
        // i - 2 * dot(n, i) * n: for i = (1, -1) and n = (0, 1) the dot product is -1 and the
        // result (1, 1).
        Value d = Dot(n, i, at);
        Value two = Arith("*", d, one(2), at);
        return Arith("-", i, Arith("*", two, n, at), at);
    }
    if (name == "cross")
    {
        need(2);
        Type t3 = VectorType(Base::Float, 3);
        Value x = Convert(a[0], t3, at, false), y = Convert(a[1], t3, at, false);
        // Rearranges components by naming them in another order, which emits nothing; the cross
        // product is then yzx * zxy - zxy * yzx.
        auto sw = [](const Value& v, int p, int q, int r) {
            Value s = v;
            s.comps = {v.comps[p], v.comps[q], v.comps[r]};
            return s;
        };
        Value l = Arith("*", sw(x, 1, 2, 0), sw(y, 2, 0, 1), at);
        Value nr = Arith("*", sw(x, 2, 0, 1), sw(y, 1, 2, 0), at);
        return Arith("-", l, nr, at);
    }
    if (name == "step")
    {
        need(2);
        // step(edge, x) is 1 where x >= edge, so the arguments change places.
        Value r = Compare(">=", a[1], a[0], at);
        r.t.base = Base::Float;
        return r;
    }
    if (name == "smoothstep")
    {
        need(3);
        Value range = Arith("-", a[1], a[0], at);
        Value t = Arith("/", Arith("-", a[2], a[0], at), range, at);
        std::vector<Value> s = {flt(t)};
        bool f2;
        t = Intrinsic("saturate", s, at, &f2);
        // t * t * (3 - 2t), with t clamped to 0..1: a quarter of the way gives 0.0625 * 2.5 =
        // 0.15625.
        Value k = Arith("-", one(3), Arith("*", one(2), t, at), at);
        return Arith("*", Arith("*", t, t, at), k, at);
    }
    if (name == "transpose")
    {
        need(1);
        if (!a[0].t.matrix)
            Fail(at, "'transpose' needs a matrix");
        Value r = a[0];
        // Only the order of the components changes and nothing is emitted. Element (i, j) of the
        // result is (j, i) of the source, found with the source's column count.
        std::swap(r.t.rows, r.t.cols);
        r.comps.clear();
        for (int i = 0; i < r.t.rows; ++i)
            for (int j = 0; j < r.t.cols; ++j)
                r.comps.push_back(a[0].comps[static_cast<size_t>(j * a[0].t.cols + i)]);
        return r;
    }
    if (name == "ddx" || name == "ddy" || name == "fwidth")
    {
        need(1);
        Value v = flt(a[0]);
        // A constant does not change from pixel to pixel, so this holds in any profile and comes
        // before the profile check.
        if (AllConst(v))
            return Splat(v.t, 0);
        // dsx and dsy are in ps_2_a and ps_3_0; ps_2_0 and ps_2_b have no gradients.
        if (!P().pixel || P().name == "ps_2_0" || P().name == "ps_2_b")
            Fail(at, "'" + name + "' needs a pixel shader profile with gradients (ps_2_a or ps_3_0), not " + P().name);
        auto gradient = [&](const char* op) {
            return Componentwise(op, v.t, {v}, [](float, float, float) { return 0.0f; });
        };
        if (name != "fwidth")
            return gradient(name == "ddx" ? "dsx" : "dsy");
        std::vector<Value> dx = {gradient("dsx")}, dy = {gradient("dsy")};
        bool f2;
        return Arith("+", Intrinsic("abs", dx, at, &f2), Intrinsic("abs", dy, at, &f2), at);
    }
    if (name == "D3DCOLORtoUBYTE4")
    {
        need(1);
        // x and z change places before scaling. The result is only tagged int; no truncation is
        // emitted.
        Value c = Convert(a[0], VectorType(Base::Float, 4), at, false);
        Value s = c;
        s.comps = {c.comps[2], c.comps[1], c.comps[0], c.comps[3]};
        Value r = Arith("*", s, Splat(s.t, 255.001953f), at);
        r.t.base = Base::Int;
        return r;
    }
    // ---- intrinsics made of the instructions above ----
    auto call = [&](const char* n, std::vector<Value> args) {
        // Lets the intrinsics below be built from others by name; every name passed is a known
        // one, so the flag is not looked at.
        bool f2;
        return Intrinsic(n, args, at, &f2);
    };
    auto like = [&](const Value& v, float k) { return Splat(Retype(v.t, Base::Float), k); };
    auto negate = [](Value v) {
        for (Comp& c : v.comps)
            c = Negate(c);
        return v;
    };
    // Folds a value of constants through f, component by component.
    auto folded = [&](const Value& v, float (*f)(float)) {
        Value r = flt(v);
        for (Comp& c : r.comps)
            c.k = f(c.k);
        return r;
    };
    auto scalar = [&](const Value& v, size_t k) {
        Value r;
        r.t = ScalarType(Base::Float);
        // An index past the end takes the last component, so a scalar can stand where a vector was
        // expected.
        r.comps = {v.comps[std::min(k, v.comps.size() - 1)]};
        return r;
    };
    constexpr float kPi = 3.14159265f;
    // The largest magnitude counted as finite when the value is not constant: below the 1e38
    // the OpenGL translation of the bytecode gives for what is infinite on the reference device
    // (1 / 0, log 0).
    constexpr float kFiniteLimit = 1e37f;
    if (name == "all" || name == "any")
    {
        need(1);
        Value b = ToBool(a[0], at);
        // With the numbers 0 and 1, "all" is the product of the components and "any" their
        // maximum.
        Value r = scalar(b, 0);
        for (size_t k = 1; k < b.comps.size(); ++k)
            r = name == "all" ? Arith("*", r, scalar(b, k), at)
                              : Componentwise("max", r.t, {r, scalar(b, k)},
                                              [](float x, float y, float) { return std::max(x, y); });
        r.t = ScalarType(Base::Bool);
        return r;
    }
    if (name == "sign")
    {
        need(1);
        Value z = like(a[0], 0);
        // (x >= 0) - (x <= 0): 3 gives 1 - 0, 0 gives 1 - 1, and -2 gives 0 - 1.
        Value r = Arith("-", Compare(">=", a[0], z, at), Compare("<=", a[0], z, at), at);
        r.t = Retype(a[0].t, Base::Int);
        return r;
    }
    if (name == "trunc")
    {
        need(1);
        if (AllConst(a[0]))
            return folded(a[0], [](float x) { return std::trunc(x); });
        Value x = flt(a[0]);
        // The magnitude loses its fraction and gets the sign back: -2.7 gives 2.7 - 0.7 = 2, then
        // -2.
        Value ax = call("abs", {x});
        Value whole = Arith("-", ax, call("frac", {ax}), at);
        Value r = Arith("*", whole, call("sign", {x}), at);
        r.t = x.t;
        return r;
    }
    if (name == "round")
    {
        need(1);
        // Halves go up: 2.5 gives 3 and -2.5 gives -2.
        return call("floor", {Arith("+", flt(a[0]), like(a[0], 0.5f), at)});
    }
    if (name == "radians" || name == "degrees")
    {
        need(1);
        return Arith("*", flt(a[0]), like(a[0], name == "radians" ? kPi / 180 : 180 / kPi), at);
    }
    if (name == "fmod")
    {
        need(2);
        // The remainder takes the sign of x: the fraction of |x / y| with the quotient's sign, times y.
        Type t = Retype(Common(a[0], a[1], name, at), Base::Float);
        Value x = Convert(flt(a[0]), t, at, false), y = Convert(flt(a[1]), t, at, false);
        if (AllConst(x) && AllConst(y))
            return Componentwise("mul", t, {x, y}, [](float p, float q, float) { return std::fmod(p, q); });
        // For -7 and 3 the quotient is -2.333, the fraction of its magnitude 0.333, signed -0.333,
        // and times 3 it is -1. With 7 and -3 both signs cancel and the result is 1.
        Value q = Arith("/", x, y, at);
        Value f = call("frac", {call("abs", {q})});
        Value r = Select(Compare(">=", q, like(q, 0), at), f, negate(f), at);
        return Arith("*", r, y, at);
    }
    if (name == "ldexp")
    {
        need(2);
        return Arith("*", flt(a[0]), call("exp2", {flt(a[1])}), at);
    }
    if (name == "log10")
    {
        need(1);
        // log10 x is log2 x times log10 of 2.
        return Arith("*", call("log2", {flt(a[0])}), like(a[0], 0.301029996f), at);
    }
    if (name == "sinh" || name == "cosh" || name == "tanh")
    {
        need(1);
        Value x = flt(a[0]);
        if (name == "tanh")
        {
            // (e^2x - 1) / (e^2x + 1), with x kept where e^2x stays finite.
            Value c = call("clamp", {x, like(x, -40), like(x, 40)});
            // With x held within -40 to 40, e^2x is at most about 5.5e34, below the largest float;
            // beyond that range the quotient is 1 or -1 to float precision anyway.
            Value e2 = call("exp", {Arith("*", c, like(x, 2), at)});
            return Arith("/", Arith("-", e2, like(x, 1), at), Arith("+", e2, like(x, 1), at), at);
        }
        Value ep = call("exp", {x}), en = call("exp", {negate(x)});
        return Arith("*", Arith(name == "sinh" ? "-" : "+", ep, en, at), like(x, 0.5f), at);
    }
    if (name == "tan")
    {
        need(1);
        Value sine, cosine;
        SinCos(flt(a[0]), &sine, &cosine, name, at);
        return Arith("/", sine, cosine, at);
    }
    if (name == "acos" || name == "asin")
    {
        need(1);
        // acos(|x|) ~ sqrt(1 - |x|) (1.5707288 - 0.2121144|x| + 0.0742610x^2 - 0.0187293|x|^3),
        // within 7e-5; below zero pi - acos(|x|); asin(x) = pi/2 - acos(x).
        Value x = flt(a[0]);
        if (AllConst(x))
            return folded(
                x, name == "acos" ? [](float v) { return std::acos(v); } : [](float v) { return std::asin(v); });
        Value ax = call("abs", {x});
        // The polynomial is evaluated from the highest power down, one mad for each step. For |x|
        // = 0.5 it gives 1.4809, times sqrt(0.5) it is 1.04715, where the exact angle is 1.04720.
        Value poly = Componentwise("mad", x.t, {ax, like(x, -0.0187293f), like(x, 0.0742610f)},
                                   [](float p, float q, float r) { return p * q + r; });
        poly = Componentwise("mad", x.t, {ax, poly, like(x, -0.2121144f)},
                             [](float p, float q, float r) { return p * q + r; });
        poly = Componentwise("mad", x.t, {ax, poly, like(x, 1.5707288f)},
                             [](float p, float q, float r) { return p * q + r; });
        Value r = Arith("*", call("sqrt", {Arith("-", like(x, 1), ax, at)}), poly, at);
        // The polynomial works on |x|, so a negative x is mirrored: acos(-0.5) is pi - acos(0.5).
        r = Select(Compare("<", x, like(x, 0), at), Arith("-", like(x, kPi), r, at), r, at);
        return name == "acos" ? r : Arith("-", like(x, kPi / 2), r, at);
    }
    if (name == "atan" || name == "atan2")
    {
        need(name == "atan" ? 1 : 2);
        Value y = flt(a[0]);
        // atan(y) is atan2(y, 1), so one body serves both.
        Value x = name == "atan" ? like(y, 1) : flt(a[1]);
        Type t = Retype(Common(y, x, name, at), Base::Float);
        y = Convert(y, t, at, false);
        x = Convert(x, t, at, false);
        if (AllConst(y) && AllConst(x))
            return Componentwise("mul", t, {y, x}, [](float p, float q, float) { return std::atan2(p, q); });
        // The smaller of |x|, |y| over the larger, a polynomial for its arctangent (within 1e-5),
        // then the octant: above the diagonal pi/2 - r, left pi - r, below the axis -r.
        Value ax = call("abs", {x}), ay = call("abs", {y});
        Value hi = call("max", {ax, ay}), lo = call("min", {ax, ay});
        // Where both x and y are 0 the divisor is taken as 1, which makes the quotient 0 and the
        // angle 0.
        Value q = Arith("/", lo, Select(Compare(">", hi, like(hi, 0), at), hi, like(hi, 1), at), at);
        Value s2 = Arith("*", q, q, at);
        Value poly = Componentwise("mad", t, {s2, like(s2, -0.0464964749f), like(s2, 0.15931422f)},
                                   [](float p, float u, float r) { return p * u + r; });
        poly = Componentwise("mad", t, {s2, poly, like(s2, -0.327622764f)},
                             [](float p, float u, float r) { return p * u + r; });
        Value r = Componentwise("mad", t, {Arith("*", poly, s2, at), q, q},
                                [](float p, float u, float w) { return p * u + w; });
        // For y = 2 and x = -1 the quotient is 0.5 and its arctangent 0.4636. |y| is larger, so
        // pi/2 - 0.4636 = 1.1071; x is negative, so pi - 1.1071 = 2.0344; y is positive and the
        // sign stays.
        r = Select(Compare(">", ay, ax, at), Arith("-", like(r, kPi / 2), r, at), r, at);
        r = Select(Compare("<", x, like(x, 0), at), Arith("-", like(r, kPi), r, at), r, at);
        return Select(Compare("<", y, like(y, 0), at), negate(r), r, at);
    }
    if (name == "lit")
    {
        need(3);
        // (1, n.l clamped at 0, (n.h)^m where neither n.l nor n.h is below 0, 1).
        Value nl = scalar(flt(a[0]), 0), nh = scalar(flt(a[1]), 0), m = scalar(flt(a[2]), 0);
        // The product of two comparisons: 1 only where both are at least 0, so the highlight
        // vanishes if either is below.
        Value keep = Arith("*", Compare(">=", nl, like(nl, 0), at), Compare(">=", nh, like(nh, 0), at), at);
        // n.h is kept from 0, whose power would be undefined for m = 0 (1 then, near 0 otherwise).
        Value base = call("max", {nh, like(nh, 1e-5f)});
        Value spec = Arith("*", flt(keep), call("pow", {base, m}), at);
        Value r;
        r.t = VectorType(Base::Float, 4);
        r.comps = {Lit(1), call("max", {nl, like(nl, 0)}).comps[0], spec.comps[0], Lit(1)};
        return r;
    }
    if (name == "faceforward")
    {
        need(3);
        Value n = flt(a[0]);
        // Keeps n where the second and third arguments point against each other and turns it round
        // otherwise; a dot product of exactly 0 turns it too.
        Value d = Dot(a[1], a[2], at);
        return Select(Compare("<", d, like(d, 0), at), n, negate(n), at);
    }
    if (name == "refract")
    {
        need(3);
        Value i = flt(a[0]), n = flt(a[1]), eta = scalar(flt(a[2]), 0);
        Value c = Dot(n, i, at);
        // k = 1 - eta^2 * (1 - c^2), the square of the cosine on the far side. Below 0 there is no
        // refracted ray, and the result is the zero vector.
        Value k = Arith("-", like(c, 1),
                        Arith("*", Arith("*", eta, eta, at), Arith("-", like(c, 1), Arith("*", c, c, at), at), at), at);
        // Both outcomes are calculated and one is chosen at the end, so the root must not be taken
        // of a negative number even where its result is thrown away.
        Value root = call("sqrt", {call("max", {k, like(k, 0)})});
        Value r =
            Arith("-", Arith("*", eta, i, at), Arith("*", Arith("+", Arith("*", eta, c, at), root, at), n, at), at);
        return Select(Compare(">=", k, like(k, 0), at), r, like(r, 0), at);
    }
    if (name == "determinant")
    {
        need(1);
        const Value& m = a[0];
        if (!m.t.matrix || m.t.rows != m.t.cols)
            Fail(at, "'determinant' needs a square matrix");
        // Expansion along the first row, on the rows and columns still in use.
        std::function<Value(std::vector<int>, std::vector<int>)> det = [&](std::vector<int> rows,
                                                                           std::vector<int> cols) -> Value {
            // Reads an element of the full matrix; the recursion passes lists of row and column
            // numbers instead of building smaller matrices.
            auto at2 = [&](int r, int c) { return scalar(flt(m), static_cast<size_t>(r * m.t.cols + c)); };
            if (rows.size() == 1)
                return at2(rows[0], cols[0]);
            // A constant 0 to start with emits nothing, because Arith hands back the other
            // operand.
            Value sum = Splat(ScalarType(Base::Float), 0);
            for (size_t j = 0; j < cols.size(); ++j)
            {
                // Drops the row expanded along and column j, and the sign alternates with j. For a
                // 2x2 matrix this gives 0 + a * d - b * c.
                std::vector<int> r2(rows.begin() + 1, rows.end()), c2 = cols;
                c2.erase(c2.begin() + static_cast<long>(j));
                Value term = Arith("*", at2(rows[0], cols[j]), det(r2, c2), at);
                sum = Arith(j % 2 ? "-" : "+", sum, term, at);
            }
            return sum;
        };
        std::vector<int> all(static_cast<size_t>(m.t.rows));
        for (int k = 0; k < m.t.rows; ++k)
            all[static_cast<size_t>(k)] = k;
        return det(all, all);
    }
    if (name == "isnan" || name == "isinf" || name == "isfinite")
    {
        need(1);
        Value x = flt(a[0]);
        Type bt = Retype(x.t, Base::Bool);
        // Constants are classified while compiling with the exact tests; the comparisons further
        // down serve only values known at run time.
        if (AllConst(x))
        {
            Value r = x;
            r.t = bt;
            for (Comp& c : r.comps)
                c.k = (name == "isnan"   ? std::isnan(c.k)
                       : name == "isinf" ? std::isinf(c.k)
                                         : std::isfinite(c.k))
                          ? 1
                          : 0;
            return r;
        }
        // A comparison with NaN is false either way: x >= 0 and 0 >= x are both 0 only for NaN;
        // |x| <= the limit only for a finite x.
        Value z = like(x, 0);
        Value nan = Compare("==", Arith("+", Compare(">=", x, z, at), Compare(">=", z, x, at), at), like(x, 0), at);
        if (name == "isnan")
            return nan;
        Value finite = Compare(">=", like(x, kFiniteLimit), call("abs", {x}), at);
        if (name == "isfinite")
            return finite;
        // What is neither finite nor NaN: for an infinite x this is 1 - 0 - 0, for NaN 1 - 0 - 1.
        Value inf = Arith("-", Arith("-", like(x, 1), finite, at), nan, at);
        inf.t = bt;
        return inf;
    }
    // Reported here under its own message; falling through would call it an undeclared function.
    if (name == "noise")
        Fail(at, "unsupported: intrinsic 'noise' (only texture fills have it)");
    *found = false;
    // An empty value; the caller looks at found and reports the name.
    return Value();
}

} // namespace

// Each call makes a Gen of its own, so the scopes, masks and registers of one compilation do not
// reach the next. An unknown profile, like any error in the program that cannot be worked around,
// leaves as an Error.
Generated Generate(const Program& program, const Files& files, const std::string& entry, const std::string& profile,
                   const std::vector<std::vector<double>>& arguments)
{
    ProfileInfo p;
    if (!FindProfile(profile, &p))
        throw Error(files.Where({0, 1, 1}), "unknown profile '" + profile + "'");
    return Gen(program, files, p).Run(entry, arguments);
}

} // namespace hlsl
