#pragma once
// Tokens, syntax tree and types of the HLSL compiler (internal to src/platform/d3dx9).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/d3dx9/HlslCompiler.h"

namespace hlsl
{

// Limits that keep untrusted source from exhausting the stack, memory or time.
constexpr int kMaxNesting = 200; // expression and statement depth
constexpr int kMaxIncludeDepth = 16;
constexpr int kMaxMacroDepth = 64;
constexpr size_t kMaxTokens = 1u << 20;
constexpr size_t kMaxSourceBytes = 4u << 20;
constexpr int kMaxUnroll = 1024; // iterations of one loop
constexpr int kMaxInlineDepth = 32;
constexpr size_t kMaxInstructions = 65536; // before register allocation
constexpr int kMaxArray = 1024;
constexpr size_t kMaxValueNumbers = 65536; // numbers in one value (arrays of structs of arrays multiply)
constexpr int kMaxSteps = 200000;          // statements run while inlining and unrolling

struct Pos
{
    int file = 0;
    int line = 0, column = 0;
};

// A compile error; the message is in the "name(line,column): error Xnnnn: text" form.
struct Error : std::runtime_error
{
    using std::runtime_error::runtime_error;
    Error(const std::string& where, const std::string& text) : std::runtime_error(ErrorLine(where, text)) {}
};

enum class Tok : uint8_t
{
    Ident,
    Number,
    String,
    Punct,
    End
};

struct Token
{
    Tok kind = Tok::End;
    std::string text;
    Pos pos;
    bool isFloat = false;
    bool lineStart = false; // first token on its line (preprocessor directives)
};

// Source files by index, for positions in errors.
struct Files
{
    std::vector<std::string> names;
    std::string Where(const Pos& p) const;
    [[noreturn]] void Fail(const Pos& p, const std::string& text) const;
};

// The preprocessor: directives, macros and includes over our own tokens, so every token keeps
// the file, line and column it came from.
std::vector<Token> Preprocess(const CompileRequest& request, Files& files);
// The binding strength of a binary operator of C (1 for "||" up to 10 for "*", "/" and "%"),
// -1 for any other text; the parser and the #if evaluator share it.
int BinaryPrecedence(const std::string& op);

// ---- types ----

enum class Base : uint8_t
{
    Void,
    Bool,
    Int,
    Float,
    String,
    Texture,
    Sampler,
    Sampler1D,
    Sampler2D,
    Sampler3D,
    SamplerCube,
    Struct,
    VertexShader, // effect globals only: compiled shaders a pass can name
    PixelShader
};

struct Type
{
    Base base = Base::Void;
    int rows = 1, cols = 1; // vector: rows 1; matrix: rows x cols
    bool matrix = false;
    bool vector = false;
    int structId = -1;
    int arraySize = 0; // 0: not an array
    int pack = 0;      // 0 default, 1 row_major, 2 column_major
    bool IsNumeric() const { return base == Base::Bool || base == Base::Int || base == Base::Float; }
    bool IsSampler() const { return base >= Base::Sampler && base <= Base::SamplerCube; }
    int Count() const { return rows * cols; }
    Type Element() const
    {
        Type t = *this;
        t.arraySize = 0;
        return t;
    }
    bool SameShape(const Type& o) const
    {
        return base == o.base && rows == o.rows && cols == o.cols && matrix == o.matrix && structId == o.structId &&
               arraySize == o.arraySize;
    }
};

std::string TypeName(const Type& t);

// ---- syntax tree ----

enum class Ex : uint8_t
{
    Number,
    Bool,
    Ident,
    Binary,
    Unary,
    PreIncDec,
    PostIncDec,
    Assign,
    Ternary,
    Call,
    Construct,
    Cast,
    Member,
    Index,
    InitList,
    Comma
};

struct Expr;
using ExprP = std::unique_ptr<Expr>;

struct Expr
{
    Ex kind;
    Pos pos;
    std::string name; // identifier, operator, member or function name
    double number = 0;
    bool isFloat = false;
    Type type; // Construct, Cast
    std::vector<ExprP> kids;
};

// ---- effect blocks ----

// The right-hand side of an annotation or a state assignment.
struct EffectValue
{
    enum class Kind : uint8_t
    {
        Numbers,   // numbers, true/false, a constructor or a {list}
        String,    // "text"
        Name,      // a bare identifier: a state value (Linear, CCW...) or a parameter
        Reference, // <name> or (name): a parameter
        Compile,   // compile profile Entry()
        Null       // NULL
    };
    Kind kind = Kind::Numbers;
    Pos pos;
    std::vector<double> numbers;
    std::string text;  // the string, name, parameter or profile
    std::string entry; // Compile
    // Compile: the values given to the entry's uniform parameters, in order, each its numbers.
    std::vector<std::vector<double>> arguments;
};

struct Annotation
{
    Pos pos;
    Type type;
    std::string name;
    EffectValue value;
};

struct StateAssignment
{
    Pos pos;
    std::string name; // as written
    int index = 0;    // Name[index] = ...
    EffectValue value;
};

struct EffectPass
{
    Pos pos;
    std::string name;
    std::vector<Annotation> annotations;
    std::vector<StateAssignment> states;
};

struct EffectTechnique
{
    Pos pos;
    std::string name;
    std::vector<Annotation> annotations;
    std::vector<EffectPass> passes;
};

constexpr size_t kMaxEffectItems = 4096; // annotations, states, passes, techniques of one file

struct VarDecl
{
    Pos pos;
    Type type;
    std::string name;
    std::string semantic;
    std::string reg; // register(c4), register(s0)
    ExprP init;
    bool isStatic = false, isUniform = false, isConst = false, isExtern = false;
    bool in = true, out = false; // parameters
    // Effect globals: annotations, a sampler's sampler_state and a string's value.
    std::vector<Annotation> annotations;
    std::vector<StateAssignment> samplerStates;
    std::string stringValue;
    EffectValue shaderValue; // VertexShader/PixelShader globals: compile ... or NULL
};

enum class St : uint8_t
{
    Block,
    Decl,
    Expr,
    If,
    For,
    While,
    Do,
    Return,
    Discard,
    Break,
    Continue,
    Empty
};

struct Stmt;
using StmtP = std::unique_ptr<Stmt>;

struct Stmt
{
    St kind;
    Pos pos;
    std::vector<StmtP> body;    // Block; If: then, else; loops: init (For), body
    std::vector<VarDecl> decls; // Decl
    ExprP expr;                 // Expr, If/While/Do condition, Return value, For condition
    ExprP step;                 // For
    // The attribute written before an if or a loop ("loop", "unroll", "branch", "flatten"...),
    // in lower case; empty when there is none.
    std::string attribute;
    Pos attributePos;
};

struct Function
{
    Pos pos;
    Type ret;
    std::string name, semantic;
    std::vector<VarDecl> params;
    StmtP body; // null for a declaration only
};

struct StructMember
{
    Pos pos;
    Type type;
    std::string name, semantic;
};

struct StructDef
{
    Pos pos;
    std::string name;
    std::vector<StructMember> members;
};

struct Program
{
    std::vector<StructDef> structs;
    std::vector<VarDecl> globals;
    std::vector<Function> functions;
    std::vector<EffectTechnique> techniques; // technique and technique9 blocks
};

Program Parse(const std::vector<Token>& tokens, const Files& files, bool rowMajorDefault);

// Code generation: the entry function of the program as assembly text with its symbols.
struct Symbol
{
    std::string name;
    int set = 2; // 0 bool, 1 int4, 2 float4, 3 sampler
    int index = 0, count = 1;
    int cls = 0, type = 3, rows = 1, cols = 1, elements = 1;
    std::vector<Symbol> members; // a struct's members (name and type only), in order
};

struct Generated
{
    std::string assembly;
    // "name(line,column): warning Xnnnn: text" lines; they do not stop the compile.
    std::vector<std::string> warnings;
    std::vector<Symbol> symbols;
    // ps_3_0 input declarations: register number and usage token, which the assembler does not
    // write for pixel shaders.
    std::vector<std::pair<uint32_t, uint32_t>> pixelInputUsage;
};

// arguments: values of the entry's leading uniform parameters ("compile ps_2_0 Main(true)").
Generated Generate(const Program& program, const Files& files, const std::string& entry, const std::string& profile,
                   const std::vector<std::vector<double>>& arguments = {});

// A source read once and compiled for several entries and profiles (the shaders of an effect).
struct ParsedSource
{
    Files files;
    Program program;
};
// Preprocesses and parses; false with the error lines.
bool ParseSource(const CompileRequest& request, ParsedSource& out, std::string& errors);
CompileResult CompileParsed(const ParsedSource& source, const std::string& entry, const std::string& profile,
                            const std::vector<std::vector<double>>& arguments = {});

} // namespace hlsl
