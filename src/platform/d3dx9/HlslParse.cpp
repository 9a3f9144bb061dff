// HLSL parser: tokens to the syntax tree. Nesting is bounded, so deep input is an error and
// never a stack overflow. Effect blocks (technique and pass states, sampler_state, annotations)
// are kept for the effect framework; Direct3D 10 and 11 techniques are read over.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "platform/d3dx9/HlslAst.h"

namespace hlsl
{

// Builds the spelling used in error messages: base name, then dimensions, then array size. A
// matrix of 4 rows and 3 columns over float in an array of 8 gives "float4x3[8]"; a plain scalar
// gets no digits, and an array size of 0 adds nothing.
std::string TypeName(const Type& t)
{
    // Indexed by the numeric value of Base, so the order here must match the enumerators of Base.
    // A base type inserted in the enum without its name here shifts the later names.
    static const char* const kBase[] = {"void",        "bool",    "int",          "float",      "string",
                                        "texture",     "sampler", "sampler1D",    "sampler2D",  "sampler3D",
                                        "samplerCUBE", "struct",  "VertexShader", "PixelShader"};
    std::string s = kBase[static_cast<int>(t.base)];
    if (t.matrix)
        s += std::to_string(t.rows) + "x" + std::to_string(t.cols);
    else if (t.vector)
        s += std::to_string(t.cols);
    if (t.arraySize)
        s += "[" + std::to_string(t.arraySize) + "]";
    return s;
}

namespace
{

// Recursive descent over one token list with a single cursor, m_i. A parse method starts on the
// first token of its construct and leaves the cursor on the token after it. Errors go through
// Files::Fail and do not come back, so there is no recovery and no method returns a half-built
// node. The results gather in m_prog, while the struct and constant tables grow along the way and
// steer how later tokens are read.
class Parser
{
public:
    Parser(const std::vector<Token>& t, const Files& f, bool rowMajor) : m_t(t), m_files(f), m_rowMajor(rowMajor) {}

    // Moves the program out of the parser, so a Parser serves for one run. The loop ends because
    // each call of TopLevel either consumes at least one token or fails.
    Program Run()
    {
        while (Cur().kind != Tok::End)
            TopLevel();
        return std::move(m_prog);
    }

private:
    // Counts one level of recursion for as long as the object lives. It has to be a named local:
    // an unnamed temporary would give its level back at the end of the statement. The same counter
    // is used by Chain, so nesting and long chains add up.
    struct Depth
    {
        Parser& p;
        Depth(Parser& parser, const Pos& at) : p(parser)
        {
            // The count is raised before the test, so a depth equal to kMaxNesting still passes
            // and the next level fails.
            if (++p.m_depth > kMaxNesting)
                p.m_files.Fail(at, "nesting too deep");
        }
        ~Depth() { --p.m_depth; }
    };

    // There is no bounds check, so the token list must end with an End token. Accept, Ident and
    // Next do not step over End, which keeps m_i inside the list.
    const Token& Cur() const { return m_t[m_i]; }
    // Lookahead past the end yields the last token instead of reading outside the list, so callers
    // can ask for two tokens ahead without testing the length.
    const Token& Ahead(size_t n) const { return m_t[std::min(m_i + n, m_t.size() - 1)]; }
    bool Is(const char* text) const
    {
        // String literals are left out because their text could equal a keyword or a bracket: the
        // literal "}" must not close a block. End is left out so that no text matches it, which is
        // what makes Accept stop there.
        return Cur().kind != Tok::End && Cur().kind != Tok::String && Cur().text == text;
    }
    bool Accept(const char* text)
    {
        if (!Is(text))
            return false;
        ++m_i;
        return true;
    }
    [[noreturn]] void Fail(const std::string& text) const { m_files.Fail(Cur().pos, text); }
    [[noreturn]] void Unexpected() const
    {
        if (Cur().kind == Tok::End)
            Fail("unexpected end of file");
        Fail("syntax error: unexpected '" + Cur().text + "'");
    }
    void Expect(const char* text)
    {
        if (!Accept(text))
        {
            if (Cur().kind == Tok::End)
                Fail(std::string("unexpected end of file, expected '") + text + "'");
            Fail("syntax error: unexpected '" + Cur().text + "', expected '" + text + "'");
        }
    }
    std::string Ident()
    {
        if (Cur().kind != Tok::Ident)
            Unexpected();
        return m_t[m_i++].text;
    }
    // Stays put on End, so loops that skip tokens must test for End themselves or they would spin
    // forever.
    void Next()
    {
        if (Cur().kind != Tok::End)
            ++m_i;
    }

    // ---- types ----

    static bool ScalarName(const std::string& s, Base* b, size_t* len)
    {
        // Prefixes, with the rest of the word left to the caller. No name here is a prefix of
        // another, so the order of the list does not matter. half and double are folded into
        // Float, uint and dword into Int, and that difference is gone from here on.
        static const std::pair<const char*, Base> kNames[] = {
            {"float", Base::Float}, {"half", Base::Float}, {"double", Base::Float}, {"int", Base::Int},
            {"uint", Base::Int},    {"dword", Base::Int},  {"bool", Base::Bool}};
        for (const auto& [n, base] : kNames)
            if (s.rfind(n, 0) == 0)
            {
                *b = base;
                *len = std::strlen(n);
                return true;
            }
        return false;
    }

    // Must accept the same names as ParseType, since callers use it to decide whether ParseType
    // can be called. Struct names count from the end of their definition on, so the answer for one
    // word can change as the file is read.
    bool IsTypeName(const Token& t) const
    {
        if (t.kind != Tok::Ident)
            return false;
        Type ty;
        return BuiltinType(t.text, &ty) || t.text == "vector" || t.text == "matrix" || m_structs.count(t.text);
    }

    // Reads names that need no table of structs. Object types must match as a whole word; numeric
    // types are a scalar name plus an optional suffix. The output is written on success alone, so
    // a caller's Type is untouched when the answer is false.
    static bool BuiltinType(const std::string& s, Type* out)
    {
        Type t;
        static const std::map<std::string, Base> kObjects = {{"void", Base::Void},
                                                             {"string", Base::String},
                                                             {"texture", Base::Texture},
                                                             {"Texture", Base::Texture},
                                                             {"texture1D", Base::Texture},
                                                             {"texture2D", Base::Texture},
                                                             {"texture3D", Base::Texture},
                                                             {"textureCUBE", Base::Texture},
                                                             {"sampler", Base::Sampler},
                                                             {"sampler1D", Base::Sampler1D},
                                                             {"sampler2D", Base::Sampler2D},
                                                             {"sampler3D", Base::Sampler3D},
                                                             {"samplerCUBE", Base::SamplerCube},
                                                             {"sampler_state", Base::Sampler},
                                                             {"VertexShader", Base::VertexShader},
                                                             {"vertexshader", Base::VertexShader},
                                                             {"PixelShader", Base::PixelShader},
                                                             {"pixelshader", Base::PixelShader}};
        auto it = kObjects.find(s);
        if (it != kObjects.end())
        {
            t.base = it->second;
            *out = t;
            return true;
        }
        size_t len = 0;
        if (!ScalarName(s, &t.base, &len))
            return false;
        // What follows the scalar name decides: nothing is a scalar, "3" a vector, "4x3" a matrix
        // of 4 rows and 3 columns. For a word such as "integer" the rest is "eger", which fits no
        // form, so it is not a type.
        std::string rest = s.substr(len);
        if (rest.empty())
        {
            *out = t;
            return true;
        }
        // float1 is marked as a vector of one column, which keeps it apart from the scalar float.
        if (rest.size() == 1 && rest[0] >= '1' && rest[0] <= '4')
        {
            t.vector = true;
            t.cols = rest[0] - '0';
            *out = t;
            return true;
        }
        if (rest.size() == 3 && rest[0] >= '1' && rest[0] <= '4' && rest[1] == 'x' && rest[2] >= '1' && rest[2] <= '4')
        {
            t.matrix = true;
            t.rows = rest[0] - '0';
            t.cols = rest[2] - '0';
            *out = t;
            return true;
        }
        return false;
    }

    int SmallInt()
    {
        if (Cur().kind != Tok::Number || Cur().isFloat)
            Unexpected();
        int v = std::atoi(Cur().text.c_str());
        // Tested before the cursor moves, so the error points at the number itself.
        if (v < 1 || v > 4)
            Fail("dimension must be 1 to 4");
        Next();
        return v;
    }

    // Reads the type name and, for the template forms, its arguments. Array size, packing and
    // modifiers are not part of it; callers add them. An unknown name is an error here, so code
    // that may be looking at something other than a type has to ask IsTypeName first.
    Type ParseType()
    {
        Type t;
        const std::string name = Ident();
        if (name == "vector" || name == "matrix")
        {
            // Without arguments, vector means float4 and matrix means float4x4. With them the
            // defaults are overwritten: matrix<int, 2, 3> becomes 2 rows and 3 columns of int.
            t.base = Base::Float;
            t.rows = name == "matrix" ? 4 : 1;
            t.cols = 4;
            t.vector = name == "vector";
            t.matrix = name == "matrix";
            if (Accept("<"))
            {
                Type s = ParseType();
                // The element type comes from a full ParseType, so vectors, matrices, structs and
                // objects have to be turned away here.
                if (!s.IsNumeric() || s.vector || s.matrix)
                    Fail("bad element type");
                t.base = s.base;
                Expect(",");
                if (t.matrix)
                {
                    t.rows = SmallInt();
                    Expect(",");
                }
                t.cols = SmallInt();
                Expect(">");
            }
            return t;
        }
        if (BuiltinType(name, &t))
            return t;
        auto it = m_structs.find(name);
        // Ident has already moved past the name, so the position is taken from the token before
        // the cursor.
        if (it == m_structs.end())
            m_files.Fail(m_t[m_i - 1].pos, "unknown type '" + name + "'");
        t.base = Base::Struct;
        t.structId = it->second;
        return t;
    }

    // pack is 0 when no packing keyword was given, 1 for row_major and 2 for column_major;
    // ApplyPacking puts the default in place of 0.
    struct Modifiers
    {
        bool isStatic = false, isUniform = false, isConst = false, isExtern = false, in = false, out = false;
        int pack = 0;
    };

    // Takes modifiers in any order and stops at the first word that is not one, which is normally
    // the type. Having none is fine. If both packing keywords appear, the later one holds.
    Modifiers ParseModifiers()
    {
        Modifiers m;
        while (Cur().kind == Tok::Ident)
        {
            const std::string& s = Cur().text;
            if (s == "static")
                m.isStatic = true;
            else if (s == "uniform")
                m.isUniform = true;
            else if (s == "const")
                m.isConst = true;
            else if (s == "extern")
                m.isExtern = true;
            else if (s == "in")
                m.in = true;
            else if (s == "out")
                m.out = true;
            else if (s == "inout")
                m.in = m.out = true;
            else if (s == "row_major")
                m.pack = 1;
            else if (s == "column_major")
                m.pack = 2;
            else if (s == "shared" || s == "volatile" || s == "inline" || s == "precise" || s == "linear" ||
                     s == "centroid" || s == "nointerpolation" || s == "noperspective")
                ;
            else if (s == "typedef" || s == "cbuffer" || s == "tbuffer" || s == "namespace" || s == "interface" ||
                     s == "class" || s == "groupshared" || s == "register")
                Fail("unsupported: '" + s + "'");
            else
                break;
            Next();
        }
        return m;
    }

    // The value of an expression of literals, constants declared "static const" (or "const")
    // with such a value, casts and operators; false when it has anything else.
    bool Fold(const Expr& e, double* out, int depth = 0) const
    {
        if (depth > kMaxNesting)
            return false;
        double x = 0, y = 0, z = 0;
        switch (e.kind)
        {
        case Ex::Number:
        case Ex::Bool: *out = e.number; return true;
        case Ex::Ident: {
            auto it = m_consts.find(e.name);
            if (it == m_consts.end())
                return false;
            *out = it->second;
            return true;
        }
        case Ex::Unary:
            if (!Fold(*e.kids[0], &x, depth + 1))
                return false;
            *out = e.name == "-" ? -x : e.name == "!" ? (x == 0 ? 1 : 0) : x;
            return true;
        case Ex::Cast:
        case Ex::Construct:
            // One argument to a scalar type, so int(2.9) folds to 2 and bool(3) to 1, while
            // float2(1, 2) has no single value and does not fold.
            if (e.kids.size() != 1 || !e.type.IsNumeric() || e.type.Count() != 1 || e.type.arraySize ||
                !Fold(*e.kids[0], &x, depth + 1))
                return false;
            *out = e.type.base == Base::Int ? std::trunc(x) : e.type.base == Base::Bool ? (x != 0 ? 1 : 0) : x;
            return true;
        case Ex::Ternary:
            // The condition and both branches must fold, even the branch that is not chosen.
            if (!Fold(*e.kids[0], &x, depth + 1) || !Fold(*e.kids[1], &y, depth + 1) ||
                !Fold(*e.kids[2], &z, depth + 1))
                return false;
            *out = x != 0 ? y : z;
            return true;
        case Ex::Binary: {
            if (!Fold(*e.kids[0], &x, depth + 1) || !Fold(*e.kids[1], &y, depth + 1))
                return false;
            const std::string& op = e.name;
            // Values are held as double, so the operand types have to be looked up apart from
            // them. 7 / 2 has two integer operands and truncates to 3; 7 / 2.0 stays 3.5.
            const bool ints = IntegerExpr(*e.kids[0]) && IntegerExpr(*e.kids[1]);
            // A zero divisor is no constant. The test comes before the table below, so fmod and
            // the division never see it.
            if ((op == "/" || op == "%") && y == 0)
                return false;
            *out = op == "+"    ? x + y
                   : op == "-"  ? x - y
                   : op == "*"  ? x * y
                   : op == "/"  ? (ints ? std::trunc(x / y) : x / y)
                   : op == "%"  ? std::fmod(x, y)
                   : op == "<"  ? x < y
                   : op == ">"  ? x > y
                   : op == "<=" ? x <= y
                   : op == ">=" ? x >= y
                   : op == "==" ? x == y
                   : op == "!=" ? x != y
                   : op == "&&" ? (x != 0 && y != 0)
                   : op == "||" ? (x != 0 || y != 0)
                                : std::nan("");
            // An operator missing from the table gives NaN, and an overflow gives infinity; both
            // come out as "does not fold".
            return std::isfinite(*out);
        }
        default: return false;
        }
    }

    // Whether an expression that folds is of integer type (for "/").
    bool IntegerExpr(const Expr& e) const
    {
        switch (e.kind)
        {
        case Ex::Number: return !e.isFloat;
        case Ex::Bool: return true;
        case Ex::Ident: return m_intConsts.count(e.name) != 0;
        case Ex::Cast:
        case Ex::Construct: return e.type.base != Base::Float;
        case Ex::Unary: return IntegerExpr(*e.kids[0]);
        case Ex::Ternary: return IntegerExpr(*e.kids[1]) && IntegerExpr(*e.kids[2]);
        case Ex::Binary: return IntegerExpr(*e.kids[0]) && IntegerExpr(*e.kids[1]);
        default: return false;
        }
    }

    // A scalar constant whose value folds is known by name from here on (array sizes).
    void NoteConstant(const VarDecl& d, const Modifiers& mods)
    {
        // The old entry goes first, whatever the new declaration is. If a name is declared again
        // without a constant value, an array size that uses it must not pick up the earlier
        // number.
        m_consts.erase(d.name);
        m_intConsts.erase(d.name);
        double v = 0;
        if (!mods.isConst || !d.init || !d.type.IsNumeric() || d.type.Count() != 1 || d.type.arraySize ||
            !Fold(*d.init, &v))
            return;
        // The value is converted to the declared type, as the variable itself would be: const int
        // n = 2.7 is remembered as 2, and a const bool set to 5 as 1.
        if (d.type.base == Base::Int)
            v = std::trunc(v);
        else if (d.type.base == Base::Bool)
            v = v != 0 ? 1 : 0;
        m_consts[d.name] = v;
        if (d.type.base != Base::Float)
            m_intConsts.insert(d.name);
    }

    // Arrays of one dimension whose size is an integer literal or a constant expression.
    int ArraySize()
    {
        if (!Accept("["))
            return 0;
        const Pos at = Cur().pos;
        if (Is("]"))
            Fail("unsupported: an array without a size");
        // Ternary takes operators but leaves "=" and "," alone. With static const int N = 4, the
        // size [N * 2] folds to 8. A whole number written as a float, such as 4.0, passes the test
        // below as well.
        ExprP size = Ternary();
        double folded = 0;
        if (!Fold(*size, &folded) || folded != std::trunc(folded))
            m_files.Fail(at, "array dimensions must be literal scalar expressions");
        // The range is checked while the value is still a double, because converting a double too
        // large for long is undefined.
        if (folded < 1 || folded > kMaxArray)
            m_files.Fail(at, "array size must be 1 to " + std::to_string(kMaxArray));
        const long v = static_cast<long>(folded);
        Expect("]");
        if (Is("["))
            Fail("unsupported: arrays of arrays");
        return static_cast<int>(v);
    }

    // ---- effect blocks ----

    void CountEffectItem()
    {
        if (++m_effectItems > kMaxEffectItems)
            Fail("too many annotations, states or passes");
    }

    // "<type name = value; ...>" after a declaration, technique or pass.
    std::vector<Annotation> Annotations()
    {
        std::vector<Annotation> list;
        if (!Is("<"))
            return list;
        // Remembers the opening bracket, so that a missing ">" is reported there and not at the
        // end of the file.
        Pos at = Cur().pos;
        Next();
        while (!Accept(">"))
        {
            if (Cur().kind == Tok::End)
                m_files.Fail(at, "annotations not closed");
            CountEffectItem();
            Annotation a;
            a.pos = Cur().pos;
            ParseModifiers();
            a.type = ParseType();
            a.name = Ident();
            a.type.arraySize = ArraySize();
            Expect("=");
            a.value = EffectRightSide();
            Expect(";");
            list.push_back(std::move(a));
        }
        return list;
    }

    // A literal with at most one sign, or true or false as 1 and 0. It does not go through the
    // expression parser, so sums and named constants are not read here.
    double SignedNumber()
    {
        bool negative = Accept("-");
        if (!negative)
            Accept("+");
        if (Is("true") || Is("false"))
        {
            double v = Is("true") ? 1.0 : 0.0;
            Next();
            return v;
        }
        if (Cur().kind != Tok::Number)
            Unexpected();
        double v = std::strtod(Cur().text.c_str(), nullptr);
        // Base 0 reads the prefix of an integer literal: 0x10 is 16 and 010 is 8, where strtod
        // would make the second one 10.
        if (!Cur().isFloat)
            v = static_cast<double>(std::strtoll(Cur().text.c_str(), nullptr, 0));
        Next();
        return negative ? -v : v;
    }

    // Numbers separated by commas up to the closing text.
    void NumberList(EffectValue& v, const char* close)
    {
        while (!Accept(close))
        {
            if (v.numbers.size() >= static_cast<size_t>(kMaxArray) * 16)
                Fail("too many values");
            v.numbers.push_back(SignedNumber());
            if (!Is(close))
                Expect(",");
        }
    }

    // The value of an annotation or a state: up to (not including) its ';'.
    EffectValue EffectRightSide()
    {
        EffectValue v;
        v.pos = Cur().pos;
        if (Cur().kind == Tok::String)
        {
            v.kind = EffectValue::Kind::String;
            v.text = Cur().text;
            Next();
            return v;
        }
        if (Accept("{"))
        {
            NumberList(v, "}");
            return v;
        }
        // Both <name> and (name) refer to another object. The round form needs exactly one
        // identifier inside, so two tokens of lookahead settle it before anything is consumed.
        if (Is("<") || (Is("(") && Ahead(1).kind == Tok::Ident && Ahead(2).text == ")"))
        {
            const char* close = Is("<") ? ">" : ")";
            Next();
            v.kind = EffectValue::Kind::Reference;
            v.text = Ident();
            Expect(close);
            return v;
        }
        if (Is("compile"))
        {
            Next();
            v.kind = EffectValue::Kind::Compile;
            // text holds the profile and entry the function name: compile vs_2_0 Main() gives
            // "vs_2_0" and "Main".
            v.text = Ident();
            v.entry = Ident();
            Expect("(");
            // Constants for the entry's uniform parameters: numbers, names of constants, or
            // constructors of them.
            while (!Is(")"))
            {
                const Pos at = Cur().pos;
                ExprP e = Assignment();
                std::vector<double> numbers;
                double x = 0;
                // Each argument becomes its own list of numbers: 2 gives one value, float3(1, 2,
                // 3) gives three. A constructor with several parts cannot go through Fold as a
                // whole, since Fold yields one number, so its parts are folded one by one.
                if (e->kind == Ex::Construct && e->kids.size() > 1)
                {
                    for (const ExprP& k : e->kids)
                    {
                        if (!Fold(*k, &x))
                            m_files.Fail(k->pos, "the arguments of a compiled function must be constants");
                        numbers.push_back(x);
                    }
                }
                else if (Fold(*e, &x))
                    numbers.push_back(x);
                else
                    m_files.Fail(at, "the arguments of a compiled function must be constants");
                v.arguments.push_back(std::move(numbers));
                if (v.arguments.size() > kMaxEffectItems)
                    m_files.Fail(at, "too many arguments");
                if (!Accept(","))
                    break;
            }
            Expect(")");
            return v;
        }
        if (Is("NULL"))
        {
            Next();
            v.kind = EffectValue::Kind::Null;
            return v;
        }
        // true and false are identifiers as well, but they are values and go on to SignedNumber
        // below.
        if (Cur().kind == Tok::Ident && !Is("true") && !Is("false"))
        {
            // The parenthesis tells a constructor from a bare name. The constructor's own name is
            // dropped and its numbers kept, so float4(1, 0, 0, 1) and {1, 0, 0, 1} give the same
            // list.
            std::string name = Ident();
            if (Accept("("))
            {
                NumberList(v, ")"); // a constructor: float4(1, 0, 0, 1)
                return v;
            }
            v.kind = EffectValue::Kind::Name;
            v.text = name;
            return v;
        }
        v.numbers.push_back(SignedNumber());
        return v;
    }

    // "Name[index] = value;" lines up to the closing brace.
    std::vector<StateAssignment> StateBlock()
    {
        std::vector<StateAssignment> states;
        Expect("{");
        while (!Accept("}"))
        {
            if (Cur().kind == Tok::End)
                Fail("unexpected end of file, expected '}'");
            CountEffectItem();
            StateAssignment st;
            st.pos = Cur().pos;
            st.name = Ident();
            if (Accept("["))
            {
                double index = SignedNumber();
                // Checked before the conversion to int, so the stored index fits in 0 to 255. A
                // state without brackets keeps the default index.
                if (index < 0 || index > 255)
                    Fail("state index must be 0 to 255");
                st.index = static_cast<int>(index);
                Expect("]");
            }
            Expect("=");
            st.value = EffectRightSide();
            Expect(";");
            states.push_back(std::move(st));
        }
        return states;
    }

    // The name is optional for the technique and for each pass, which is why the next token is
    // looked at before Ident is called. Between the braces nothing but passes is accepted.
    void Technique()
    {
        EffectTechnique t;
        t.pos = Cur().pos;
        Next();
        if (Cur().kind == Tok::Ident)
            t.name = Ident();
        t.annotations = Annotations();
        Expect("{");
        while (!Accept("}"))
        {
            if (!Is("pass"))
                Unexpected();
            CountEffectItem();
            EffectPass pass;
            pass.pos = Cur().pos;
            Next();
            if (Cur().kind == Tok::Ident)
                pass.name = Ident();
            pass.annotations = Annotations();
            pass.states = StateBlock();
            t.passes.push_back(std::move(pass));
        }
        m_prog.techniques.push_back(std::move(t));
    }

    void SkipAnnotations()
    {
        if (!Is("<"))
            return;
        Pos at = Cur().pos;
        Next();
        while (!Accept(">"))
        {
            if (Cur().kind == Tok::End)
                m_files.Fail(at, "annotations not closed");
            Next();
        }
    }

    // Counts braces without reading what is between them. String literals do not match Is, so a
    // brace inside one does not upset the count. The last Next takes the closing brace.
    void SkipBraces()
    {
        Pos at = Cur().pos;
        Expect("{");
        int level = 1;
        while (level > 0)
        {
            if (Cur().kind == Tok::End)
                m_files.Fail(at, "'{' not closed");
            if (Is("{"))
                ++level;
            else if (Is("}"))
                --level;
            Next();
        }
    }

    // ": SEMANTIC" or ": register(c4)"; several may follow one another.
    void ParseSemantics(std::string* semantic, std::string* reg)
    {
        while (Accept(":"))
        {
            if (Is("register"))
            {
                Next();
                Expect("(");
                std::string r = Ident();
                // With two arguments the second one names the register, so register(ps, s2) stores
                // "s2".
                if (Accept(","))
                    r = Ident();
                Expect(")");
                if (reg)
                    *reg = r;
            }
            else if (Is("packoffset"))
            {
                // packoffset(c4) or packoffset(c4.x): the constant starts at that register.
                Next();
                Expect("(");
                std::string r = Ident();
                if (Accept("."))
                {
                    std::string component = Ident();
                    if (component != "x")
                        Fail("unsupported: packoffset into component ." + component + " of a register");
                }
                Expect(")");
                if (reg)
                    *reg = r;
            }
            else
            {
                std::string s = Ident();
                // Semantics are stored in upper case, so position0 and POSITION0 compare equal
                // later. Register names are kept as written.
                for (char& c : s)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                if (semantic)
                    *semantic = s;
            }
        }
    }

    void ApplyPacking(Type& t, int pack) const
    {
        if (t.matrix)
            t.pack = pack ? pack : (m_rowMajor ? 1 : 2);
    }

    // ---- top level ----

    // "#pragma pack_matrix(...)": matrices declared after it without a packing keyword.
    bool PackPragma()
    {
        if (Cur().kind != Tok::Punct || Cur().text.rfind("#pack_matrix_", 0) != 0)
            return false;
        m_rowMajor = Cur().text == "#pack_matrix_row_major";
        Next();
        return true;
    }

    // Reads one top-level item. Forms with a keyword of their own are tried first; what is left
    // must start with modifiers and a type, and turns out to be a function or a list of variables.
    void TopLevel()
    {
        if (Accept(";") || PackPragma())
            return;
        if (Is("technique") || Is("technique9"))
        {
            Technique();
            return;
        }
        if (Is("technique10") || Is("technique11"))
        {
            Next();
            if (Cur().kind == Tok::Ident)
                Next();
            SkipAnnotations();
            SkipBraces();
            return;
        }
        // The brace two tokens ahead separates a definition, struct S {, from a use, struct S s;,
        // which goes on to the variable code below.
        if (Is("struct") && Ahead(2).text == "{")
        {
            Struct();
            return;
        }
        if (Is("cbuffer") && Ahead(1).kind == Tok::Ident)
        {
            // cbuffer Name [: register(bN)] { declarations }: its members are global constants.
            Next();
            Next();
            ParseSemantics(nullptr, nullptr);
            Expect("{");
            // The members are read by calling TopLevel again, so they land in globals like other
            // variables. That recursion has to count as a level.
            Depth guard(*this, Cur().pos);
            while (!Accept("}"))
            {
                if (Cur().kind == Tok::End)
                    Unexpected();
                if (Is("cbuffer") || Is("technique") || Is("technique9"))
                    Unexpected();
                TopLevel();
            }
            Accept(";");
            return;
        }
        // Taken before the modifiers, so errors about a function point at the start of its
        // declaration.
        Pos at = Cur().pos;
        Modifiers mods = ParseModifiers();
        if (Is("struct"))
            Next();
        Type type = ParseType();
        ApplyPacking(type, mods.pack);
        if (Cur().kind != Tok::Ident)
            Unexpected();
        // A name followed by "(" is a function. Nothing has been consumed past the type yet, so
        // FunctionDef and Declarator both begin at the name.
        if (Ahead(1).text == "(")
        {
            FunctionDef(type, at);
            return;
        }
        // Type and modifiers are shared by the whole list, while array size, semantics and initial
        // value belong to each name: float a, b[2]; makes one scalar and one array of 2. The kind
        // of type decides what may stand after "=".
        while (true)
        {
            VarDecl d = Declarator(type, mods);
            if (d.type.IsSampler() && Is("=") && Ahead(1).text == "sampler_state")
            {
                Next();
                Next();
                d.samplerStates = StateBlock();
            }
            else if (d.type.base == Base::VertexShader || d.type.base == Base::PixelShader)
                ShaderGlobal(d);
            else if (d.type.base == Base::String && Is("=") && Ahead(1).kind == Tok::String)
            {
                Next();
                d.stringValue = Cur().text;
                Next();
            }
            else if (d.type.base == Base::Texture || d.type.base == Base::String)
            {
                // Initial values of textures, and of strings that do not start with a literal, are
                // passed over without being stored.
                if (Accept("="))
                    SkipInitializer();
            }
            else if (Accept("="))
                d.init = Initializer();
            // Must come after the initial value is parsed and before d is moved from. It also runs
            // before the next name is read, so const int a = 2, b = a * 2; folds b to 4.
            NoteConstant(d, mods);
            m_prog.globals.push_back(std::move(d));
            if (!Accept(","))
                break;
        }
        Expect(";");
    }

    // "VertexShader vs = compile vs_2_0 Main();": one shader, or NULL without a value.
    void ShaderGlobal(VarDecl& d)
    {
        // Null is set up front, so a shader variable without "=" and one set to NULL look the same
        // to later code.
        d.shaderValue.kind = EffectValue::Kind::Null;
        d.shaderValue.pos = d.pos;
        if (d.type.arraySize)
            m_files.Fail(d.pos, "unsupported: arrays of " + TypeName(d.type.Element()));
        if (!Accept("="))
            return;
        d.shaderValue = EffectRightSide();
        if (d.shaderValue.kind != EffectValue::Kind::Compile && d.shaderValue.kind != EffectValue::Kind::Null)
            m_files.Fail(d.shaderValue.pos, "unsupported: a shader other than 'compile' or NULL");
    }

    void SkipInitializer()
    {
        if (Is("{"))
            SkipBraces();
        else
            while (!Is(",") && !Is(";") && Cur().kind != Tok::End)
                Next();
    }

    // Shared by globals, locals and parameters. It stops before "=", since those three allow
    // different things after it.
    VarDecl Declarator(const Type& type, const Modifiers& mods)
    {
        VarDecl d;
        d.pos = Cur().pos;
        d.type = type;
        d.name = Ident();
        d.type.arraySize = ArraySize();
        ParseSemantics(&d.semantic, &d.reg);
        d.annotations = Annotations();
        d.isStatic = mods.isStatic;
        d.isUniform = mods.isUniform;
        d.isConst = mods.isConst;
        d.isExtern = mods.isExtern;
        // A parameter without a direction is an input. out alone clears in, and inout sets both.
        d.in = mods.in || !mods.out;
        d.out = mods.out;
        return d;
    }

    // The name enters m_structs after the closing brace, so a member of the struct's own type is
    // still an unknown type. That rules out a struct that contains itself.
    void Struct()
    {
        StructDef s;
        s.pos = Cur().pos;
        Next();
        s.name = Ident();
        if (m_structs.count(s.name))
            m_files.Fail(m_t[m_i - 1].pos, "redefinition of '" + s.name + "'");
        Expect("{");
        std::set<std::string> names;
        while (!Accept("}"))
        {
            if (Cur().kind == Tok::End)
                Unexpected();
            Modifiers mods = ParseModifiers();
            Type type = ParseType();
            ApplyPacking(type, mods.pack);
            if (type.base == Base::Void || type.IsSampler() || type.base == Base::Texture)
                m_files.Fail(m_t[m_i - 1].pos, "unsupported: member of type " + TypeName(type));
            do
            {
                StructMember m;
                m.pos = Cur().pos;
                m.type = type;
                m.name = Ident();
                // insert reports whether the name was new, so a repeated member is caught across
                // separate lines and within one comma list alike.
                if (!names.insert(m.name).second)
                    m_files.Fail(m.pos, "redefinition of '" + m.name + "'");
                m.type.arraySize = ArraySize();
                ParseSemantics(&m.semantic, nullptr);
                s.members.push_back(std::move(m));
            } while (Accept(","));
            Expect(";");
        }
        if (!Is(";"))
            Fail("unsupported: variable declared with its struct");
        Next();
        // The id is the index the definition is about to get, so it must be taken before the push
        // below.
        m_structs[s.name] = static_cast<int>(m_prog.structs.size());
        m_prog.structs.push_back(std::move(s));
    }

    void FunctionDef(const Type& ret, const Pos& at)
    {
        Function f;
        f.pos = at;
        f.ret = ret;
        f.name = Ident();
        Expect("(");
        // (void) means no parameters. The lookahead matters: void is passed over only when the
        // list closes right after it.
        if (Is("void") && Ahead(1).text == ")")
            Next();
        while (!Accept(")"))
        {
            // The comma is required before each parameter but the first, so one left before ")"
            // makes ParseType fail on the bracket.
            if (!f.params.empty())
                Expect(",");
            Modifiers mods = ParseModifiers();
            Type t = ParseType();
            ApplyPacking(t, mods.pack);
            VarDecl p = Declarator(t, mods);
            if (Accept("="))
                p.init = Assignment();
            f.params.push_back(std::move(p));
        }
        ParseSemantics(&f.semantic, nullptr);
        // A prototype is stored as a function without a body. A later definition of the same name
        // becomes an entry of its own; joining the two is left to users of the program.
        if (Accept(";"))
        {
            m_prog.functions.push_back(std::move(f));
            return;
        }
        f.body = Block();
        m_prog.functions.push_back(std::move(f));
    }

    // ---- statements ----

    // [name] or [name(arguments)] before a statement; the last one is kept for ifs and loops.
    std::string ParseAttributes(Pos* at)
    {
        std::string name;
        while (Is("[") && Ahead(1).kind == Tok::Ident && (Ahead(2).text == "]" || Ahead(2).text == "("))
        {
            Next();
            *at = Cur().pos;
            name = Cur().text;
            for (char& c : name)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            Next();
            if (Accept("("))
            {
                while (!Accept(")"))
                {
                    if (Cur().kind == Tok::End)
                        Unexpected();
                    Next();
                }
            }
            Expect("]");
        }
        return name;
    }

    StmtP Make(St kind)
    {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->pos = Cur().pos;
        return s;
    }

    // Both this and Statement take a level, so one pair of nested braces costs two.
    StmtP Block()
    {
        StmtP b = Make(St::Block);
        Depth guard(*this, b->pos);
        Expect("{");
        while (!Accept("}"))
        {
            if (Cur().kind == Tok::End)
                Unexpected();
            b->body.push_back(Statement());
        }
        return b;
    }

    // Tells a declaration from an expression that begins with a type name: float4 x starts a
    // variable, float4(1, 0, 0, 1) is a constructor call. A type name must be followed by an
    // identifier or by "<" to count.
    bool StartsDeclaration() const
    {
        static const std::set<std::string> kMods = {"static",       "const",  "uniform", "row_major",
                                                    "column_major", "extern", "precise"};
        if (Cur().kind != Tok::Ident)
            return false;
        if (kMods.count(Cur().text) || Cur().text == "struct")
            return true;
        return IsTypeName(Cur()) && Ahead(1).text != "(" && (Ahead(1).kind == Tok::Ident || Ahead(1).text == "<");
    }

    // Leaves the ';' to the caller, because a for header uses this too. Each constant is noted
    // before the next name is read, so later sizes in the same statement can use it.
    StmtP Declaration()
    {
        StmtP s = Make(St::Decl);
        Modifiers mods = ParseModifiers();
        if (Is("struct"))
            Next();
        Type t = ParseType();
        ApplyPacking(t, mods.pack);
        do
        {
            VarDecl d = Declarator(t, mods);
            if (Accept("="))
                d.init = Initializer();
            NoteConstant(d, mods);
            s->decls.push_back(std::move(d));
        } while (Accept(","));
        return s;
    }

    // The order of tests matters: keywords come first, then declarations, and what remains is
    // parsed as an expression.
    StmtP Statement()
    {
        Depth guard(*this, Cur().pos);
        Pos attributeAt;
        std::string attribute = ParseAttributes(&attributeAt);
        if (!attribute.empty() && (Is("if") || Is("for") || Is("while") || Is("do")))
        {
            // The attributes are already consumed, so the inner call reads the bare loop or if and
            // the name is attached to its node. On other statements the attribute is dropped.
            StmtP s = Statement();
            s->attribute = attribute;
            s->attributePos = attributeAt;
            return s;
        }
        if (PackPragma())
            return Make(St::Empty);
        if (Is("{"))
            return Block();
        if (Accept(";"))
            return Make(St::Empty);
        if (Is("if"))
        {
            StmtP s = Make(St::If);
            Next();
            Expect("(");
            s->expr = Expression();
            Expect(")");
            // body[0] is the branch taken and body[1], if present, the else part. The inner call
            // takes an else that follows it, so an else belongs to the nearest if.
            s->body.push_back(Statement());
            if (Accept("else"))
                s->body.push_back(Statement());
            return s;
        }
        if (Is("for"))
        {
            StmtP s = Make(St::For);
            Next();
            Expect("(");
            // A missing first part still puts an Empty statement in body[0], so the loop body is
            // at body[1] in every case. A missing condition or step leaves expr or step null.
            if (Accept(";"))
                s->body.push_back(Make(St::Empty));
            else
            {
                if (StartsDeclaration())
                    s->body.push_back(Declaration());
                else
                {
                    StmtP e = Make(St::Expr);
                    e->expr = Expression();
                    s->body.push_back(std::move(e));
                }
                Expect(";");
            }
            if (!Is(";"))
                s->expr = Expression();
            Expect(";");
            if (!Is(")"))
                s->step = Expression();
            Expect(")");
            s->body.push_back(Statement());
            return s;
        }
        if (Is("while"))
        {
            StmtP s = Make(St::While);
            Next();
            Expect("(");
            s->expr = Expression();
            Expect(")");
            s->body.push_back(Statement());
            return s;
        }
        if (Is("do"))
        {
            StmtP s = Make(St::Do);
            Next();
            // The body is parsed before the condition, as it is written, but the node has the same
            // layout as a while loop.
            s->body.push_back(Statement());
            Expect("while");
            Expect("(");
            s->expr = Expression();
            Expect(")");
            Expect(";");
            return s;
        }
        if (Is("return"))
        {
            StmtP s = Make(St::Return);
            Next();
            if (!Is(";"))
                s->expr = Expression();
            Expect(";");
            return s;
        }
        for (auto [word, kind] : {std::pair{"discard", St::Discard}, {"break", St::Break}, {"continue", St::Continue}})
            if (Is(word))
            {
                StmtP s = Make(kind);
                Next();
                Expect(";");
                return s;
            }
        // Reported by name here; otherwise these words would reach the expression parser and give
        // a less clear error.
        if (Is("switch") || Is("goto") || Is("case"))
            Fail("unsupported: '" + Cur().text + "'");
        if (StartsDeclaration())
        {
            StmtP s = Declaration();
            Expect(";");
            return s;
        }
        StmtP s = Make(St::Expr);
        s->expr = Expression();
        Expect(";");
        return s;
    }

    // ---- expressions ----

    ExprP Node(Ex kind, const Pos& at)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->pos = at;
        return e;
    }

    // Braces make an InitList and may nest, as in {{1, 2}, {3, 4}}; anything else is a single
    // expression. Elements stop at a comma because Assignment does not take it. {} gives a list
    // without elements, and a comma before the closing brace is allowed.
    ExprP Initializer()
    {
        if (!Is("{"))
            return Assignment();
        Depth guard(*this, Cur().pos);
        ExprP list = Node(Ex::InitList, Cur().pos);
        Next();
        while (!Accept("}"))
        {
            if (!list->kids.empty())
            {
                Expect(",");
                if (Accept("}"))
                    break;
            }
            list->kids.push_back(Initializer());
        }
        return list;
    }

    // Builds comma expressions to the left: a, b, c becomes Comma(Comma(a, b), c). Places where a
    // comma separates items, such as arguments and initial values, call Assignment instead.
    ExprP Expression()
    {
        ExprP e = Assignment();
        Chain chain(*this);
        while (Is(","))
        {
            chain.Link(Cur().pos);
            ExprP c = Node(Ex::Comma, Cur().pos);
            Next();
            c->kids.push_back(std::move(e));
            c->kids.push_back(Assignment());
            e = std::move(c);
        }
        return e;
    }

    // The right side calls Assignment again, so a = b = 1 groups as a = (b = 1). The left side is
    // read by Ternary, which stops at the assignment operator.
    ExprP Assignment()
    {
        Depth guard(*this, Cur().pos);
        ExprP l = Ternary();
        static const std::set<std::string> kOps = {"=", "+=", "-=", "*=", "/=", "%="};
        if (Cur().kind == Tok::Punct && kOps.count(Cur().text))
        {
            ExprP a = Node(Ex::Assign, l->pos);
            a->name = Cur().text;
            Next();
            a->kids.push_back(std::move(l));
            a->kids.push_back(Assignment());
            return a;
        }
        if (Is("&=") || Is("|=") || Is("^=") || Is("<<=") || Is(">>="))
            Fail("unsupported: '" + Cur().text + "'");
        return l;
    }

    // kids holds the condition, the value if true and the value if false, in that order. The last
    // part may itself be a conditional, so a ? b : c ? d : e groups to the right.
    ExprP Ternary()
    {
        ExprP c = Binary(0);
        if (!Is("?"))
            return c;
        Depth guard(*this, Cur().pos);
        ExprP t = Node(Ex::Ternary, c->pos);
        Next();
        t->kids.push_back(std::move(c));
        t->kids.push_back(Assignment());
        Expect(":");
        t->kids.push_back(Assignment());
        return t;
    }

    static int Precedence(const std::string& op) { return BinaryPrecedence(op); }

    // Left-deep chains (a + b + c ..., a.x.y ..., a, b, c) count one level per link, so the
    // code generator's walk over the tree stays within the same bound.
    struct Chain
    {
        Parser& p;
        int links = 0;
        explicit Chain(Parser& parser) : p(parser) {}
        void Link(const Pos& at)
        {
            ++links;
            if (++p.m_depth > kMaxNesting)
                p.m_files.Fail(at, "nesting too deep");
        }
        ~Chain() { p.m_depth -= links; }
    };

    // Precedence climbing: takes operators that bind at least as tightly as minPrec. In a + b * c
    // the right side of "+" is read with p + 1; "*" binds tighter, so the inner call takes b * c
    // whole.
    ExprP Binary(int minPrec)
    {
        ExprP l = Unary();
        Chain chain(*this);
        while (Cur().kind == Tok::Punct)
        {
            int p = Precedence(Cur().text);
            // A negative precedence marks punctuation that is not a binary operator, such as ")"
            // or "=", and ends the expression there.
            if (p < 0 || p < minPrec)
                break;
            chain.Link(Cur().pos);
            ExprP b = Node(Ex::Binary, l->pos); // errors point at the start of the expression
            b->name = Cur().text;
            if (b->name == "|" || b->name == "^" || b->name == "&" || b->name == "<<" || b->name == ">>")
                Fail("unsupported: operator '" + b->name + "'");
            Next();
            b->kids.push_back(std::move(l));
            // p + 1 keeps an operator of the same level out of the right side, so a - b - c
            // becomes (a - b) - c.
            b->kids.push_back(Binary(p + 1));
            l = std::move(b);
        }
        return l;
    }

    // A prefix operator or cast applies to the next unary expression, so (float)a / b casts a
    // before the division, and -v.x negates the member, since Postfix runs further down.
    ExprP Unary()
    {
        Depth guard(*this, Cur().pos);
        Pos at = Cur().pos;
        if (Is("-") || Is("+") || Is("!") || Is("~"))
        {
            ExprP u = Node(Ex::Unary, at);
            u->name = Cur().text;
            if (u->name == "~")
                Fail("unsupported: operator '~'");
            Next();
            u->kids.push_back(Unary());
            return u;
        }
        if (Is("++") || Is("--"))
        {
            ExprP u = Node(Ex::PreIncDec, at);
            u->name = Cur().text;
            Next();
            u->kids.push_back(Unary());
            return u;
        }
        // A type name after "(" may begin a cast or a constructor inside parentheses. In
        // (float4(1, 0, 0, 1) * x) the type is followed by "(" and not ")", so the cursor goes
        // back and Primary reads the whole again. That works because nothing done in the attempt
        // leaves a mark besides m_i.
        if (Is("(") && IsTypeName(Ahead(1)))
        {
            // A cast: "(type)" or "(type[n])".
            size_t save = m_i;
            Next();
            Modifiers mods = ParseModifiers();
            Type t = ParseType();
            ApplyPacking(t, mods.pack);
            if (Is("["))
                t.arraySize = ArraySize();
            if (Accept(")"))
            {
                ExprP c = Node(Ex::Cast, at);
                c->type = t;
                c->kids.push_back(Unary());
                return c;
            }
            m_i = save;
        }
        return Postfix(Primary());
    }

    // Wraps the expression once per suffix, innermost first: m[i].x becomes Member(Index(m, i),
    // x). Each new node keeps the position of the first operand.
    ExprP Postfix(ExprP e)
    {
        Chain chain(*this);
        while (true)
        {
            Pos at = e->pos;
            // Counted on each pass, including the last one that finds no suffix, so even a plain
            // name takes one level while this runs.
            chain.Link(Cur().pos);
            if (Accept("."))
            {
                ExprP m = Node(Ex::Member, at);
                m->name = Ident();
                m->kids.push_back(std::move(e));
                e = std::move(m);
            }
            else if (Accept("["))
            {
                ExprP i = Node(Ex::Index, at);
                i->kids.push_back(std::move(e));
                i->kids.push_back(Expression());
                Expect("]");
                e = std::move(i);
            }
            else if (Is("++") || Is("--"))
            {
                ExprP p = Node(Ex::PostIncDec, at);
                p->name = Cur().text;
                Next();
                p->kids.push_back(std::move(e));
                e = std::move(p);
            }
            else
                return e;
        }
    }

    // The node must come in without kids, because an empty list is what marks the first argument,
    // the one that needs no comma before it.
    void Arguments(Expr& call)
    {
        Expect("(");
        while (!Accept(")"))
        {
            if (!call.kids.empty())
                Expect(",");
            call.kids.push_back(Assignment());
        }
    }

    // Handles the innermost forms. Type names, true and false are identifier tokens too, so they
    // must be tested before the general identifier case.
    ExprP Primary()
    {
        Pos at = Cur().pos;
        if (Cur().kind == Tok::Number)
        {
            ExprP n = Node(Ex::Number, at);
            n->isFloat = Cur().isFloat;
            n->number = n->isFloat ? std::strtod(Cur().text.c_str(), nullptr)
                                   : static_cast<double>(std::strtoll(Cur().text.c_str(), nullptr, 0));
            Next();
            return n;
        }
        if (Is("true") || Is("false"))
        {
            ExprP b = Node(Ex::Bool, at);
            b->number = Is("true") ? 1 : 0;
            Next();
            return b;
        }
        // Parentheses leave no node behind; the grouping lives in the shape of the tree.
        if (Accept("("))
        {
            ExprP e = Expression();
            Expect(")");
            return e;
        }
        if (IsTypeName(Cur()))
        {
            ExprP c = Node(Ex::Construct, at);
            c->type = ParseType();
            if (!c->type.IsNumeric())
                m_files.Fail(at, "unsupported: constructor of " + TypeName(c->type));
            Arguments(*c);
            return c;
        }
        if (Cur().kind == Tok::Ident)
        {
            std::string name = Ident();
            if (name == "compile" || name == "sampler_state" || name == "asm" || name == "decl")
                m_files.Fail(at, "unsupported: '" + name + "'");
            // Whether the name exists is not checked here; the parenthesis alone makes it a call.
            if (Is("("))
            {
                ExprP c = Node(Ex::Call, at);
                c->name = name;
                Arguments(*c);
                return c;
            }
            ExprP id = Node(Ex::Ident, at);
            id->name = name;
            return id;
        }
        Unexpected();
    }

    // The tokens and files are held by reference and must outlive the parser.
    const std::vector<Token>& m_t;
    const Files& m_files;
    bool m_rowMajor;
    size_t m_i = 0;
    // Current depth, shared by Depth and Chain; both give back what they added when they go out of
    // scope.
    int m_depth = 0;
    size_t m_effectItems = 0;
    // Struct name to its index in m_prog.structs, the number that Type::structId carries.
    std::map<std::string, int> m_structs;
    std::map<std::string, double> m_consts; // constants whose value folds, for array sizes
    // The names in m_consts whose type is int or bool. NoteConstant changes both together, so a
    // name here also has a value there.
    std::set<std::string> m_intConsts;
    Program m_prog;
};

} // namespace

Program Parse(const std::vector<Token>& tokens, const Files& files, bool rowMajorDefault)
{
    return Parser(tokens, files, rowMajorDefault).Run();
}

} // namespace hlsl
