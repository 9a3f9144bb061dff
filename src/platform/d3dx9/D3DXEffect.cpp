// Effects over our own HLSL compiler: the file is parsed once, its parameters, techniques and
// passes are built from the syntax tree, and every "compile profile Entry()" of a pass is
// compiled once for its profile. Passes resolve their state names when the effect is made, so
// a pass only sends values.
#include "platform/d3dx9/D3DXEffect.h"
#include "platform/d3dx9/D3DXEffectData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include <strings.h>

#include "platform/d3d9/D3D9Device.h"
#include "platform/d3dx9/D3DXEffectStates.h"
#include "platform/d3dx9/HlslAst.h"
#include "platform/os/FileSystem.h"

namespace
{

using hlsl::EffectValue;

// Added to a vertex shader's sampler register to get the device's sampler number: register 2 of a
// vertex shader is sampler 259, while register 2 of a pixel shader is sampler 2.
constexpr UINT kFxVertexSamplerBase = 257; // D3DVERTEXTEXTURESAMPLER0

using namespace fxdata;

} // namespace

namespace fxdata
{

namespace
{

// A copy of an item's type: name, semantic, shape and members (no values, no annotations).
std::unique_ptr<FxItem> FxCloneShape(const FxItem& from)
{
    // Leaves owner, first and words at their defaults. They depend on where the copy ends up, and
    // FxPlace sets them once the whole parameter is assembled.
    auto item = std::make_unique<FxItem>();
    item->name = from.name;
    item->semantic = from.semantic;
    item->cls = from.cls;
    item->type = from.type;
    item->rows = from.rows;
    item->cols = from.cols;
    item->elements = from.elements;
    item->flags = from.flags;
    for (const auto& m : from.members)
        item->members.push_back(FxCloneShape(*m));
    return item;
}

// Where one item's words begin in its top-level parameter's; the words it spans.
size_t FxPlace(FxItem& item, FxItem& top, size_t first)
{
    // Each item below a top-level parameter is a view: owner names the parameter whose words it
    // shares, and first is its offset in them.
    item.owner = &top;
    item.first = first;
    // Describe gave each numeric member a words array of its own. Below a struct the top-level
    // parameter holds the storage, so the member's copy is dropped.
    if (&item != &top)
        item.words.clear();
    if (item.cls != D3DXPC_STRUCT)
    {
        // The elements of a numeric array inside a struct were placed relative to the array by
        // MakeElements. They are moved here to offsets in the top-level parameter: with first 3
        // and 16 words an element, elements 0 and 1 begin at 3 and 19.
        for (size_t e = 0; e < item.members.size(); ++e)
        {
            item.members[e]->owner = &top;
            item.members[e]->first = first + e * item.ElementWords();
        }
        return item.HoldsWords() ? item.WordCount() : 0;
    }
    // Members lie one after another without padding. A struct of a float3 and a float4x4 array of
    // two takes 3 + 32 = 35 words, with the array beginning at word 3.
    size_t at = first;
    for (auto& m : item.members)
        at += FxPlace(*m, top, at);
    const size_t words = at - first;
    // The shape is chosen so that rows times columns times elements gives the words of the struct.
    // Two elements of 7 words each come to 14 words, which gives 1 row and 14 / 2 = 7 columns.
    item.rows = 1;
    item.cols = static_cast<UINT>(item.elements ? words / item.elements : words);
    return words;
}

std::string FxStructBounds()
{
    return "more than " + std::to_string(kFxMaxParameterParts) + " members and elements or " +
           std::to_string(kFxMaxParameterNumbers) + " numbers";
}

} // namespace

// Counts all items below this one, recursively, and not the item itself. A struct of a float and a
// float[3] has 1 + (1 + 3) = 5 parts, because the array's elements are items as well.
size_t FxData::Parts(const FxItem& item)
{
    size_t n = 0;
    for (const auto& m : item.members)
        n += 1 + Parts(*m);
    return n;
}

size_t FxData::Numbers(const FxItem& item)
{
    // A numeric array's WordCount covers its elements already, so its element items are not
    // visited; doing so would count them twice. Items without numbers count as 0.
    if (item.cls != D3DXPC_STRUCT)
        return item.IsNumeric() ? item.WordCount() : 0;
    size_t n = 0;
    for (const auto& m : item.members)
        n += Numbers(*m);
    return n;
}

// Turns the item into a struct, or an array of structs, whose members follow the shape. Words are
// not assigned here, so LayOut has to run on the top-level parameter afterwards. On failure, why
// holds the reason and the item has no members.
bool FxData::MakeStruct(FxItem& item, FxItem& shape, UINT elements, std::string& why)
{
    item.type = D3DXPT_VOID;
    item.cls = D3DXPC_STRUCT;
    item.elements = elements;
    item.members.clear();
    size_t numbers = 0;
    for (const auto& m : shape.members)
        numbers += Numbers(*m);
    // The limits are checked before an element is allocated, so a huge array size is refused
    // cheaply. Each array element is an item besides its members: 3 elements of a shape with 5
    // parts count 3 * (5 + 1) = 18.
    const size_t parts = Parts(shape), n = std::max<UINT>(1, elements);
    if ((elements ? n * (parts + 1) : parts) > kFxMaxParameterParts || n * numbers > kFxMaxParameterNumbers)
    {
        why = "struct parameter '" + item.name + "' of " + FxStructBounds();
        return false;
    }
    // A single struct takes over the shape's members, which leaves the shape empty. An array needs
    // a separate set for each element and clones them below.
    if (!elements)
    {
        item.members = std::move(shape.members);
        return true;
    }
    for (UINT e = 0; e < elements; ++e)
    {
        auto element = std::make_unique<FxItem>();
        // An element is named after the array and its index, such as "lights[1]", and shares the
        // array's semantic.
        element->name = item.name + "[" + std::to_string(e) + "]";
        element->semantic = item.semantic;
        element->type = D3DXPT_VOID;
        element->cls = D3DXPC_STRUCT;
        for (const auto& m : shape.members)
            element->members.push_back(FxCloneShape(*m));
        item.members.push_back(std::move(element));
    }
    return true;
}

// Gives every item below the parameter its offset, then allocates the words as zeros. Values set
// earlier are lost, so this has to come before SetNumbers.
void FxData::LayOut(FxItem& top)
{
    const size_t words = FxPlace(top, top, 0);
    top.words.assign(words, 0);
}

// Walks a path in which each step begins with '.' or '['. For ".colour[1]" the first step finds
// the member "colour" and leaves "[1]", and the second takes its element 1. An empty path returns
// the item it began from; any failed step gives null.
FxItem* FxData::Path(FxItem* from, const char* path)
{
    while (from && *path)
    {
        if (*path == '.')
        {
            // The member's name runs to the next '.' or '[' or to the end of the path.
            const size_t length = std::strcspn(path + 1, ".[");
            const std::string name(path + 1, length);
            FxItem* found = nullptr;
            // Members are looked up in a single struct only. An array of structs has to be indexed
            // first, as in "lights[0].colour". A miss sets from to null, which ends the loop.
            if (from->cls == D3DXPC_STRUCT && !from->elements)
                for (auto& m : from->members)
                    if (m->name == name)
                        found = m.get();
            from = found;
            path += 1 + length;
        }
        else if (*path == '[')
        {
            char* close = nullptr;
            const unsigned long index = std::strtoul(path + 1, &close, 10);
            // Refuses an index without digits, without its closing bracket, on an item that is no
            // array, or past the last element.
            if (close == path + 1 || *close != ']' || !from->elements || index >= from->members.size())
                return nullptr;
            from = from->members[index].get();
            path = close + 1;
        }
        else
            return nullptr;
    }
    return from;
}

// A struct parameter: its members (numbers, or structs of their own), each a parameter over
// the struct's words; an array of structs has elements, each with such members.
void FxData::DescribeStruct(FxItem& item, const hlsl::Type& t, const hlsl::Pos& at, int depth) const
{
    // Guards the recursion: DescribeStruct and Describe call each other for nested structs, with
    // depth one higher at each level.
    if (depth >= kFxMaxStructDepth)
        Fail(at, "unsupported: structs nested more than " + std::to_string(kFxMaxStructDepth) +
                     " deep in an effect parameter");
    const hlsl::StructDef& def = source.program.structs[static_cast<size_t>(t.structId)];
    if (def.members.empty() || def.members.size() > kFxMaxStructMembers)
        Fail(at, "unsupported: a struct parameter of " + std::to_string(def.members.size()) + " members");
    // The members are gathered in a temporary shape first, so that MakeStruct can either move them
    // into a single struct or copy them for each array element.
    FxItem shape;
    size_t parts = 0, numbers = 0;
    for (const hlsl::StructMember& m : def.members)
    {
        auto member = std::make_unique<FxItem>();
        member->name = m.name;
        member->semantic = m.semantic;
        if (m.type.base == hlsl::Base::Struct)
            DescribeStruct(*member, m.type, m.pos, depth + 1);
        else if (!m.type.IsNumeric())
            Fail(m.pos, "unsupported: member '" + m.name + "' of a struct parameter");
        else
        {
            Describe(*member, m.type, m.pos, depth + 1);
            // Element items of a numeric array are made before LayOut, since FxPlace moves them to
            // their offsets along with the array.
            MakeElements(*member);
        }
        parts += 1 + Parts(*member);
        numbers += Numbers(*member);
        // Checked after each member rather than at the end, so an oversized struct stops the build
        // before more of its members are made.
        if (parts > kFxMaxParameterParts || numbers > kFxMaxParameterNumbers)
            Fail(m.pos, "unsupported: an effect parameter of " + FxStructBounds());
        shape.members.push_back(std::move(member));
    }
    std::string why;
    if (!MakeStruct(item, shape, static_cast<UINT>(t.arraySize), why))
        Fail(at, "unsupported: " + why);
    // Only the outermost struct lays out the words. Nested ones are placed by that single pass,
    // which walks the whole tree from the top.
    if (depth == 0)
        LayOut(item);
}

// Sets the item's class, type and shape from a parsed type. Structs go through DescribeStruct and
// come back with their words laid out; numeric types get zeroed words of their own here.
void FxData::Describe(FxItem& item, const hlsl::Type& t, const hlsl::Pos& at, int depth) const
{
    using hlsl::Base;
    if (t.base == Base::Struct)
        return DescribeStruct(item, t, at, depth);
    item.rows = static_cast<UINT>(t.rows);
    item.cols = static_cast<UINT>(t.cols);
    item.elements = static_cast<UINT>(t.arraySize);
    switch (t.base)
    {
    case Base::Bool: item.type = D3DXPT_BOOL; break;
    case Base::Int: item.type = D3DXPT_INT; break;
    case Base::Float: item.type = D3DXPT_FLOAT; break;
    case Base::String: item.type = D3DXPT_STRING; break;
    case Base::Texture: item.type = D3DXPT_TEXTURE; break;
    case Base::Sampler: item.type = D3DXPT_SAMPLER; break;
    case Base::Sampler1D: item.type = D3DXPT_SAMPLER1D; break;
    case Base::Sampler2D: item.type = D3DXPT_SAMPLER2D; break;
    case Base::Sampler3D: item.type = D3DXPT_SAMPLER3D; break;
    case Base::SamplerCube: item.type = D3DXPT_SAMPLERCUBE; break;
    case Base::VertexShader: item.type = D3DXPT_VERTEXSHADER; break;
    case Base::PixelShader: item.type = D3DXPT_PIXELSHADER; break;
    default: Fail(at, "unsupported: effect parameter of type " + hlsl::TypeName(t));
    }
    // Strings, textures, samplers and shaders are objects of one row and one column and get no
    // words.
    if (!item.IsNumeric())
    {
        item.cls = D3DXPC_OBJECT;
        item.rows = item.cols = 1;
        if (item.elements && item.type != D3DXPT_FLOAT)
            Fail(at, "unsupported: arrays of " + hlsl::TypeName(t.Element()));
        return;
    }
    // The class records how the shader packs the matrix. It does not change the order of the
    // stored words, which stay row by row; PackRegisters rearranges them when they are sent.
    if (t.matrix)
        item.cls = t.pack == 1 ? D3DXPC_MATRIX_ROWS : D3DXPC_MATRIX_COLUMNS;
    else
        item.cls = t.vector || t.cols > 1 ? D3DXPC_VECTOR : D3DXPC_SCALAR;
    item.words.assign(item.WordCount(), 0);
}

// Initial values in the parameter's type; fewer values leave the rest 0.
void FxData::SetNumbers(FxItem& item, const std::vector<double>& numbers) const
{
    if (item.cls == D3DXPC_STRUCT)
    {
        // Member by member, each in its own type.
        size_t at = 0;
        // Each member takes its own slice of the list. For a struct of a float and a float3 with
        // the values 1, 2, 3, the float gets 1 and the float3 gets 2 and 3, leaving its last
        // number 0. Both ends of the slice are clamped to the list, so members past its end get an
        // empty one.
        for (auto& m : item.members)
        {
            const size_t from = std::min(at, numbers.size()), to = std::min(at + m->WordCount(), numbers.size());
            SetNumbers(*m, std::vector<double>(numbers.begin() + static_cast<std::ptrdiff_t>(from),
                                               numbers.begin() + static_cast<std::ptrdiff_t>(to)));
            at += m->WordCount();
        }
        return;
    }
    // Surplus numbers are ignored. Words() is used rather than the item's own vector because a
    // struct member's words lie in its top-level parameter.
    size_t n = std::min(numbers.size(), item.WordCount());
    uint32_t* words = item.Words();
    for (size_t i = 0; i < n; ++i)
    {
        double v = numbers[i];
        if (item.type == D3DXPT_FLOAT)
            words[i] = FxFloatBits(static_cast<float>(v));
        else if (item.type == D3DXPT_INT)
            words[i] = static_cast<uint32_t>(
                static_cast<int32_t>(std::isfinite(v) ? std::clamp(v, -2147483648.0, 2147483647.0) : 0.0));
        else
            words[i] = v != 0.0 ? 1u : 0u;
    }
}

// Gives a numeric array one item per element, so that an element can have a handle. Elements hold
// no words: they view the array's through owner and first, and element 2 of a float4x4 array
// begins at word 32.
void FxData::MakeElements(FxItem& item)
{
    // The elements of a struct array were made by MakeStruct already.
    if (item.cls == D3DXPC_STRUCT)
        return;
    for (UINT e = 0; e < item.elements; ++e)
    {
        auto m = std::make_unique<FxItem>();
        m->name = item.name + "[" + std::to_string(e) + "]";
        m->semantic = item.semantic;
        m->cls = item.cls;
        m->type = item.type;
        m->rows = item.rows;
        m->cols = item.cols;
        // This pointer needs the array item to stay at its address. The items live in unique_ptrs,
        // so moving them between lists does not disturb it. Inside a struct, FxPlace later
        // replaces it with the top-level parameter.
        m->owner = &item;
        m->first = e * item.ElementWords();
        item.members.push_back(std::move(m));
    }
}

std::unique_ptr<FxItem> FxData::MakeAnnotation(const hlsl::Annotation& a)
{
    auto item = std::make_unique<FxItem>();
    item->name = a.name;
    // Writable tests this flag, which makes the setters refuse an annotation's handle.
    item->flags = D3DX_PARAMETER_ANNOTATION;
    Describe(*item, a.type, a.pos);
    if (item->type == D3DXPT_STRING)
    {
        // The value has to fit the declared type: a string for a string annotation and numbers for
        // a numeric one. Other kinds of value for object types are left out without an error.
        if (a.value.kind != EffectValue::Kind::String)
            Fail(a.pos, "annotation '" + a.name + "' needs a string");
        item->text = a.value.text;
    }
    else if (item->IsNumeric())
    {
        if (a.value.kind != EffectValue::Kind::Numbers)
            Fail(a.pos, "annotation '" + a.name + "' needs a value of its type");
        SetNumbers(*item, a.value.numbers);
    }
    else if (a.value.kind == EffectValue::Kind::String)
        item->text = a.value.text; // a texture annotation naming its file
    return item;
}

// A number written as arithmetic on literals ("1.0 / 1024"); false for anything else.
static bool FxFoldNumber(const hlsl::Expr& e, double* out, int depth)
{
    // Caps the recursion on a deeply nested expression; past the limit it counts as not literal.
    if (depth > hlsl::kMaxNesting)
        return false;
    double a = 0, b = 0;
    switch (e.kind)
    {
    case hlsl::Ex::Number:
    case hlsl::Ex::Bool: *out = e.number; return true;
    case hlsl::Ex::Unary:
        if ((e.name != "-" && e.name != "+") || !FxFoldNumber(*e.kids[0], &a, depth + 1))
            return false;
        *out = e.name == "-" ? -a : a;
        return true;
    case hlsl::Ex::Binary:
        if (!FxFoldNumber(*e.kids[0], &a, depth + 1) || !FxFoldNumber(*e.kids[1], &b, depth + 1))
            return false;
        // "1.0 / 1024" folds both sides first and then gives 0.0009765625. Division by zero, and
        // any operator other than these four, makes the expression not literal.
        if (e.name == "+")
            *out = a + b;
        else if (e.name == "-")
            *out = a - b;
        else if (e.name == "*")
            *out = a * b;
        else if (e.name == "/" && b != 0)
            *out = a / b;
        else
            return false;
        // An overflow to infinity is refused as well, so a folded binary expression yields a
        // finite number or nothing.
        return std::isfinite(*out);
    default: return false;
    }
}

// Builds one top-level parameter from a global. The order matters: Describe sets up the type and
// the words, the initial value is then written into those words, and the elements come last as
// views over them.
std::unique_ptr<FxItem> FxData::MakeParameter(const hlsl::VarDecl& d)
{
    auto item = std::make_unique<FxItem>();
    item->name = d.name;
    item->semantic = d.semantic;
    Describe(*item, d.type, d.pos);
    item->text = d.stringValue;
    item->samplerStates = d.samplerStates;
    // A shader parameter with a "compile" value is compiled now; the index of the result is kept
    // for the passes that name the parameter.
    if (item->IsShader() && d.shaderValue.kind == EffectValue::Kind::Compile)
        item->shader = CompileShader(d.shaderValue, item->type == D3DXPT_PIXELSHADER);
    if (d.init && item->HoldsWords())
    {
        // Literal initialisers only: numbers, true/false, constructors and lists of them.
        std::vector<double> numbers;
        // An explicit stack replaces recursion. Children are pushed in reverse so that they are
        // popped in source order: {1, float2(2, 3)} yields 1, 2, 3.
        std::vector<const hlsl::Expr*> stack{d.init.get()};
        while (!stack.empty())
        {
            const hlsl::Expr* e = stack.back();
            stack.pop_back();
            double folded = 0;
            if (e->kind == hlsl::Ex::Construct || e->kind == hlsl::Ex::InitList)
                for (auto k = e->kids.rbegin(); k != e->kids.rend(); ++k)
                    stack.push_back(k->get());
            else if (FxFoldNumber(*e, &folded, 0))
                numbers.push_back(folded);
            else
                Fail(e->pos, "unsupported: initial value of '" + d.name + "' is not a literal");
        }
        SetNumbers(*item, numbers);
    }
    for (const hlsl::Annotation& a : d.annotations)
        item->annotations.push_back(MakeAnnotation(a));
    MakeElements(*item);
    return item;
}

// Returns an index into shaders. In a compile value, text holds the profile and entry the
// function, so the profile's prefix is checked against the kind of shader wanted.
int FxData::CompileShader(const EffectValue& v, bool pixel)
{
    if (v.text.rfind(pixel ? "ps_" : "vs_", 0) != 0)
        Fail(v.pos, "profile '" + v.text + "' does not fit a " + (pixel ? "pixel" : "vertex") + " shader");
    // Equal entry, profile and arguments share one compiled shader, and so also the device shader
    // that SendShader creates from it later.
    auto key = std::make_tuple(v.entry, v.text, v.arguments);
    auto it = m_compiled.find(key);
    if (it != m_compiled.end())
        return it->second;
    hlsl::CompileResult r = hlsl::CompileParsed(source, v.entry, v.text, v.arguments);
    // Build catches this error and hands its text to the caller, so one shader that does not
    // compile fails the whole effect.
    if (!r.ok)
        throw hlsl::Error(r.errors);
    if (!r.warnings.empty())
        warnings += (warnings.empty() ? "" : "\n") + r.warnings;
    // Recorded only after a successful compile. The index stays valid while more shaders are
    // added, because AddShader appends at the end.
    const int index = AddShader(pixel, std::move(r.code));
    m_compiled[key] = index;
    return index;
}

// Takes over the code, links its constants to the parameters and returns the new shader's index.
int FxData::AddShader(bool pixel, std::vector<uint32_t> code)
{
    auto shader = std::make_unique<FxShader>();
    shader->pixel = pixel;
    shader->code = std::move(code);
    BindShader(*shader);
    shaders.push_back(std::move(shader));
    return static_cast<int>(shaders.size()) - 1;
}

// The parameters a shader's constant table names.
void FxData::BindShader(FxShader& shader)
{
    // Without a constant table the shader is kept with no uses, so sending the parameters sets no
    // constants for it.
    if (FAILED(D3DXGetShaderConstantTable(reinterpret_cast<const DWORD*>(shader.code.data()), &shader.table)))
        return;
    D3DXCONSTANTTABLE_DESC td{};
    shader.table->GetDesc(&td);
    for (UINT i = 0; i < td.Constants; ++i)
    {
        D3DXHANDLE c = shader.table->GetConstant(nullptr, i);
        D3DXCONSTANT_DESC desc{};
        UINT count = 1;
        if (!c || FAILED(shader.table->GetConstantDesc(c, &desc, &count)) || !desc.Name)
            continue;
        // Constants are matched to parameters by exact name. Those without a parameter of that
        // name are passed over.
        for (auto& p : parameters)
            if (p->name == desc.Name)
                BindConstant(shader, *p, c, desc);
    }
}

// A constant and the parameter of its name; a struct by its members, each at its registers.
void FxData::BindConstant(FxShader& shader, FxItem& parameter, D3DXHANDLE constant, const D3DXCONSTANT_DESC& desc)
{
    if (desc.Class != D3DXPC_STRUCT)
    {
        shader.uses.push_back({&parameter, desc});
        return;
    }
    // The last argument is one past the constant's final register; BindMembers keeps every member
    // below it. For a constant at register 10 with 5 registers it is 15.
    BindMembers(shader, parameter, constant, 0, desc.RegisterIndex + desc.RegisterCount);
}

namespace
{

// The registers one value of a constant's type takes: a struct's members one after another,
// each from a register of its own; an array's elements one after another.
UINT FxSpan(ID3DXConstantTable& table, D3DXHANDLE constant, int depth = 0)
{
    // A failed description, or nesting past the depth limit, counts as 0 registers.
    D3DXCONSTANT_DESC d{};
    UINT count = 1;
    if (depth > kFxMaxStructDepth || FAILED(table.GetConstantDesc(constant, &d, &count)))
        return 0;
    // A row-major 4x3 matrix takes 4 registers and a column-major one takes 3. Scalars and vectors
    // take one each.
    UINT one = d.Class == D3DXPC_MATRIX_ROWS ? d.Rows : d.Class == D3DXPC_MATRIX_COLUMNS ? d.Columns : 1;
    if (d.Class == D3DXPC_STRUCT)
    {
        one = 0;
        // A struct of a column-major float4x4 and a float3 takes 4 + 1 = 5 registers, and an array
        // of three such structs takes 15. The running sum is capped at 65536, which bounds what
        // nested arrays can add up to.
        for (UINT i = 0; i < d.StructMembers; ++i)
            one = std::min<UINT>(one + FxSpan(table, table.GetConstant(constant, i), depth + 1), 1u << 16);
    }
    return std::min<UINT>(one * std::max<UINT>(1, d.Elements), 1u << 16);
}

} // namespace

// The numeric members of a struct constant's value, element by element: each member's
// registers as the table places them in the first element, moved on by the elements before
// (shift), and cut at the end of the constant's registers.
void FxData::BindMembers(FxShader& shader, FxItem& item, D3DXHANDLE constant, UINT shift, UINT end)
{
    D3DXCONSTANT_DESC d{};
    UINT count = 1;
    if (FAILED(shader.table->GetConstantDesc(constant, &d, &count)))
        return;
    if (d.Class != D3DXPC_STRUCT)
    {
        // The table gives the register in the first element, and shift moves it to the element
        // being bound. Items without numbers, and registers past the end, are dropped.
        const UINT at = d.RegisterIndex + shift;
        if (!item.IsNumeric() || at >= end)
            return;
        d.RegisterIndex = at;
        // The shader may use fewer registers than the member's full type takes. With the member at
        // register 13, an end of 15 and a span of 4, only 2 are recorded. The changed description
        // goes into uses, so SendConstant needs to know nothing about structs.
        d.RegisterCount = std::min(FxSpan(*shader.table, constant), end - at);
        shader.uses.push_back({&item, d});
        return;
    }
    if (item.cls != D3DXPC_STRUCT)
        return;
    // The registers of a single array element, which is the distance between the same member in
    // neighbouring elements.
    const UINT one = FxSpan(*shader.table, constant) / std::max<UINT>(1, d.Elements);
    // The parameter and the constant may differ in array size, so only the elements both have are
    // bound.
    const UINT elements = std::min<UINT>(std::max<UINT>(1, item.elements), std::max<UINT>(1, d.Elements));
    for (UINT e = 0; e < elements; ++e)
    {
        // With 5 registers an element, element 2 is shifted by 10. The shift of an enclosing array
        // is already included, so arrays of structs nest correctly.
        const UINT elementShift = shift + e * one;
        if (d.RegisterIndex + elementShift >= end)
            break;
        // A struct array's members are its elements, while a single struct is its own only
        // instance.
        FxItem& instance = item.elements ? *item.members[e] : item;
        for (UINT i = 0; i < d.StructMembers; ++i)
        {
            D3DXHANDLE m = shader.table->GetConstant(constant, i);
            D3DXCONSTANT_DESC md{};
            if (!m || FAILED(shader.table->GetConstantDesc(m, &md, &count)) || !md.Name)
                continue;
            // Members are paired by name and not by position; a member that the parameter lacks is
            // skipped.
            for (auto& member : instance.members)
                if (member->name == md.Name)
                    BindMembers(shader, *member, m, elementShift, end);
        }
    }
}

FxState FxData::ResolveState(const hlsl::StateAssignment& s, bool inSampler) const
{
    FxState st;
    // Looks the state's name up once; the row is kept in the result, so drawing needs no name
    // lookup. Inside a sampler_state block only sampler and texture states are accepted.
    st.row = fxstates::FindState(s.name);
    st.index = static_cast<UINT>(s.index);
    using fxstates::Target;
    if (!st.row || (inSampler && st.row->target != Target::Sampler && st.row->target != Target::Texture))
        Fail(s.pos, "unsupported state '" + s.name + "'");
    const EffectValue& v = s.value;
    if (st.row->target == Target::VertexShader || st.row->target == Target::PixelShader)
    {
        // The shader itself is compiled by the pass that sets it, or is a shader parameter's.
        if (v.kind == EffectValue::Kind::Reference || v.kind == EffectValue::Kind::Name)
        {
            const D3DXPARAMETER_TYPE wanted =
                st.row->target == Target::PixelShader ? D3DXPT_PIXELSHADER : D3DXPT_VERTEXSHADER;
            // Parameters are searched by name directly because Build runs Index only after all
            // states are resolved.
            for (auto& p : parameters)
                if (p->name == v.text)
                    st.parameter = p.get();
            if (!st.parameter)
                Fail(v.pos, "'" + v.text + "' is no shader parameter");
            if (st.parameter->type != wanted)
                Fail(v.pos, "parameter '" + v.text + "' does not fit " + s.name);
            return st;
        }
        if (v.kind != EffectValue::Kind::Compile && v.kind != EffectValue::Kind::Null)
            Fail(v.pos, "unsupported: a shader other than 'compile', a shader parameter or NULL");
        return st;
    }
    if (v.kind == EffectValue::Kind::Reference || v.kind == EffectValue::Kind::Name)
    {
        uint32_t named = 0;
        // A plain name is tried first as one of the state's named values and then as a parameter,
        // so the named value wins when both exist. A Reference goes straight to the parameters.
        if (v.kind == EffectValue::Kind::Name && fxstates::FindValue(*st.row, v.text, &named))
        {
            st.value = named;
            return st;
        }
        for (auto& p : parameters)
            if (p->name == v.text)
                st.parameter = p.get();
        if (!st.parameter)
            Fail(v.pos, "'" + v.text + "' is no value of " + s.name + " and no parameter");
        const bool texture = st.parameter->type == D3DXPT_TEXTURE;
        const bool sampler = st.parameter->type >= D3DXPT_SAMPLER && st.parameter->type <= D3DXPT_SAMPLERCUBE;
        // Each test compares two facts that must agree: a texture state takes a texture parameter
        // and nothing else does, and the same holds for sampler objects. Shader constants need a
        // numeric parameter.
        if ((st.row->target == Target::Texture) != texture || (st.row->target == Target::SamplerObject) != sampler ||
            (st.row->target == Target::ShaderConstant && !st.parameter->IsNumeric()))
            Fail(v.pos, "parameter '" + v.text + "' does not fit " + s.name);
        return st;
    }
    if (st.row->target == Target::SamplerObject)
        Fail(v.pos, s.name + " needs a sampler parameter");
    if (st.row->target == Target::Texture)
    {
        // NULL is the one literal a texture state accepts. It leaves the parameter null, and
        // SendState then sends a null texture.
        if (v.kind != EffectValue::Kind::Null)
            Fail(v.pos, s.name + " needs a texture parameter or NULL");
        return st;
    }
    if (v.kind != EffectValue::Kind::Numbers || v.numbers.empty())
        Fail(v.pos, "unsupported value of " + s.name);
    // States with a single value use the first number and ignore any others.
    const double first = v.numbers[0];
    switch (st.row->form)
    {
    case fxstates::Form::Floats:
        // Sixteen numbers are enough for a 4x4 matrix.
        if (v.numbers.size() > 16)
            Fail(v.pos, s.name + " takes at most 16 numbers");
        for (double d : v.numbers)
            st.floats.push_back(static_cast<float>(d));
        break;
    case fxstates::Form::Float: st.value = FxFloatBits(static_cast<float>(first)); break;
    case fxstates::Form::Color:
        // With three or more numbers the list is read as red, green, blue and optional alpha, each
        // limited to 0 to 1 and rounded. The list 1, 0.5, 0 gives 255, 128, 0 with alpha 255, so
        // the value is 0xFFFF8000. A shorter list is taken as an already packed colour by the case
        // below.
        if (v.numbers.size() >= 3)
        {
            auto channel = [&](size_t i, double fallback) {
                double c = i < v.numbers.size() ? v.numbers[i] : fallback;
                c = std::isfinite(c) ? std::clamp(c, 0.0, 1.0) : 0.0;
                return static_cast<uint32_t>(c * 255.0 + 0.5);
            };
            st.value = D3DCOLOR_ARGB(channel(3, 1.0), channel(0, 0.0), channel(1, 0.0), channel(2, 0.0));
            break;
        }
        [[fallthrough]];
    case fxstates::Form::Dword:
        // Going through a 64-bit integer lets both signed and unsigned notations work: -1 becomes
        // 0xFFFFFFFF, and so does 4294967295. Values outside that range, NaN and infinities give
        // 0.
        st.value = std::isfinite(first) && first >= -2147483648.0 && first <= 4294967295.0
                       ? static_cast<uint32_t>(static_cast<int64_t>(first))
                       : 0u;
        break;
    }
    return st;
}

// Turns the parsed program into parameters, techniques and passes. Any hlsl::Error thrown on the
// way ends the build with its text in errors, and what was built so far is not indexed.
bool FxData::Build(std::string& errors)
{
    try
    {
        // One budget runs across all globals and their annotations, besides the limits that apply
        // to each struct.
        FxBudget budget;
        for (const hlsl::VarDecl& d : source.program.globals)
        {
            // Static globals are private to the shader code, so they do not become effect
            // parameters.
            if (d.isStatic)
                continue;
            parameters.push_back(MakeParameter(d));
            bool within = budget.Spend(*parameters.back());
            // Spend stands before the && so that every annotation is charged, even after the limit
            // has been passed.
            for (const auto& a : parameters.back()->annotations)
                within = budget.Spend(*a) && within;
            if (!within)
                Fail(d.pos, "unsupported: parameters of more than " + std::to_string(kFxMaxEffectParts) +
                                " handles or " + std::to_string(kFxMaxEffectNumbers) + " numbers in one effect");
        }
        // Techniques come after all globals because ResolveState and BindShader look parameters up
        // by name in the finished list.
        for (const hlsl::EffectTechnique& t : source.program.techniques)
        {
            auto technique = std::make_unique<FxTechnique>();
            technique->name = t.name;
            for (const hlsl::Annotation& a : t.annotations)
                technique->annotations.push_back(MakeAnnotation(a));
            for (const hlsl::EffectPass& p : t.passes)
            {
                auto pass = std::make_unique<FxPass>();
                pass->name = p.name;
                for (const hlsl::Annotation& a : p.annotations)
                    pass->annotations.push_back(MakeAnnotation(a));
                for (const hlsl::StateAssignment& s : p.states)
                {
                    FxState st = ResolveState(s, false);
                    const bool pixel = st.row->target == fxstates::Target::PixelShader;
                    if (pixel || st.row->target == fxstates::Target::VertexShader)
                    {
                        // The index stays -1 for NULL. The sets flags tell a pass that assigns
                        // NULL, which unbinds the shader, from a pass that does not mention that
                        // kind of shader and leaves the device's alone.
                        int shader = -1;
                        if (s.value.kind == EffectValue::Kind::Compile)
                            shader = CompileShader(s.value, pixel);
                        else if (st.parameter)
                            shader = st.parameter->shader;
                        (pixel ? pass->pixelShader : pass->vertexShader) = shader;
                        (pixel ? pass->setsPixelShader : pass->setsVertexShader) = true;
                    }
                    else
                        pass->states.push_back(st);
                }
                technique->passes.push_back(std::move(pass));
            }
            techniques.push_back(std::move(technique));
        }
        // Sampler states are checked now, so a bad one fails the effect, not a draw.
        for (auto& p : parameters)
            for (const hlsl::StateAssignment& s : p->samplerStates)
                ResolveState(s, true);
    }
    catch (const hlsl::Error& e)
    {
        errors = e.what();
        return false;
    }
    // Runs last, when the lists of parameters, techniques and passes are complete, since it stores
    // pointers to their items.
    Index();
    return true;
}

// Enters the parameters, techniques, passes and all annotations in the lookup tables that turn
// handles back into objects. The tables point into the tree and do not own what they point to.
void FxData::Index()
{
    for (auto& p : parameters)
        Register(p.get());
    for (auto& t : techniques)
    {
        m_techniques[t->name.c_str()] = t.get();
        for (auto& a : t->annotations)
            Register(a.get());
        for (auto& p : t->passes)
        {
            m_passes[p->name.c_str()] = p.get();
            for (auto& a : p->annotations)
                Register(a.get());
        }
    }
}

} // namespace fxdata

namespace
{

// ---- values ----

// Reads element-wise in the requested form: bool (0/1), int or float. BOOL and INT are one C++
// type, so the form is named rather than deduced.
enum class FxAs : uint8_t
{
    Bool,
    Int,
    Float
};

// Decodes a stored word by the parameter's type. A double holds every 32-bit int and every float
// exactly, so the conversions built on this one lose nothing at this step.
double FxNumber(const FxItem& item, uint32_t word)
{
    return item.type == D3DXPT_FLOAT ? FxBitsFloat(word)
           : item.type == D3DXPT_INT ? static_cast<double>(static_cast<int32_t>(word))
                                     : (word ? 1.0 : 0.0);
}

// Cuts off the fraction and limits the result to the int range: 3e9 gives 2147483647, -1.5 gives
// -1, and NaN or infinity gives 0.
int32_t FxClampInt(double v)
{
    return static_cast<int32_t>(std::isfinite(v) ? std::clamp(v, -2147483648.0, 2147483647.0) : 0.0);
}

float FxReadFloat(const FxItem& item, uint32_t word)
{
    return static_cast<float>(FxNumber(item, word));
}

int32_t FxReadAs(const FxItem& item, uint32_t word, FxAs as)
{
    // The two integer forms differ for fractions: a float parameter of 0.5 reads as 1 in Bool form
    // and as 0 in Int form.
    double v = FxNumber(item, word);
    return as == FxAs::Bool ? (v != 0.0 ? 1 : 0) : FxClampInt(v);
}

// The reverse of FxNumber: encodes a number in the parameter's own type, so setting an int
// parameter to 2.7 stores 2, and any nonzero value set on a bool stores 1.
uint32_t FxWordOf(const FxItem& item, double v)
{
    if (item.type == D3DXPT_FLOAT)
        return FxFloatBits(static_cast<float>(v));
    if (item.type == D3DXPT_INT)
        return static_cast<uint32_t>(FxClampInt(v));
    return v != 0.0 ? 1u : 0u;
}

// The base of the effect and the compiler: descriptions and values.
template <class Interface>
class FxBase : public kd3d::Counted<Interface>
{
public:
    // The contents are held by shared pointer, and the names and code handed out by the methods
    // below point into them.
    explicit FxBase(std::shared_ptr<FxData> data) : m_data(std::move(data)) {}

    HRESULT GetDesc(D3DXEFFECT_DESC* desc) override
    {
        if (!desc)
            return D3DERR_INVALIDCALL;
        // The strings in all these descriptions belong to the effect's contents; the caller must
        // neither free them nor use them after the contents are gone.
        desc->Creator = m_data->creator.c_str();
        desc->Parameters = static_cast<UINT>(m_data->parameters.size());
        desc->Techniques = static_cast<UINT>(m_data->techniques.size());
        desc->Functions = static_cast<UINT>(m_data->source.program.functions.size());
        return D3D_OK;
    }
    HRESULT GetParameterDesc(D3DXHANDLE h, D3DXPARAMETER_DESC* desc) override
    {
        FxItem* item = m_data->Item(h);
        if (!item || !desc)
            return D3DERR_INVALIDCALL;
        desc->Name = item->name.c_str();
        desc->Semantic = item->semantic.empty() ? nullptr : item->semantic.c_str();
        desc->Class = item->cls;
        desc->Type = item->type;
        desc->Rows = item->rows;
        desc->Columns = item->cols;
        desc->Elements = item->elements;
        desc->Annotations = static_cast<UINT>(item->annotations.size());
        // The count is taken from the struct's shape and not from the item's own members, since
        // for an array of structs those are the elements.
        desc->StructMembers = item->cls == D3DXPC_STRUCT ? static_cast<UINT>(FxData::Shape(*item).members.size()) : 0;
        desc->Flags = item->flags;
        desc->Bytes = item->HoldsWords() ? static_cast<UINT>(item->WordCount() * 4) : 4;
        return D3D_OK;
    }
    HRESULT GetTechniqueDesc(D3DXHANDLE h, D3DXTECHNIQUE_DESC* desc) override
    {
        FxTechnique* t = m_data->Technique(h);
        if (!t || !desc)
            return D3DERR_INVALIDCALL;
        desc->Name = t->name.c_str();
        desc->Passes = static_cast<UINT>(t->passes.size());
        desc->Annotations = static_cast<UINT>(t->annotations.size());
        return D3D_OK;
    }
    HRESULT GetPassDesc(D3DXHANDLE h, D3DXPASS_DESC* desc) override
    {
        FxPass* p = m_data->Pass(h);
        if (!p || !desc)
            return D3DERR_INVALIDCALL;
        desc->Name = p->name.c_str();
        desc->Annotations = static_cast<UINT>(p->annotations.size());
        // Null when the pass has no shader of that kind, because ShaderCode maps the index -1 to
        // null.
        desc->pVertexShaderFunction = ShaderCode(p->vertexShader);
        desc->pPixelShaderFunction = ShaderCode(p->pixelShader);
        return D3D_OK;
    }

    D3DXHANDLE GetParameter(D3DXHANDLE parent, UINT index) override
    {
        // Without a parent the index runs over the top-level parameters. With one it runs over the
        // parent's members or elements, which share one list.
        if (!parent)
            return index < m_data->parameters.size() ? FxData::HandleOf(m_data->parameters[index]->name) : nullptr;
        return GetParameterElement(parent, index);
    }
    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) override
    {
        if (!name)
            return nullptr;
        if (parent)
        {
            // A member of a struct, or a path below it ("inner.value", "colour[1]").
            FxItem* item = m_data->Item(parent);
            // Path expects each step to begin with its separator, so a '.' is put in front:
            // "colour[1]" is walked as ".colour[1]". A name that already begins with a separator
            // is refused.
            FxItem* found =
                item && *name != '.' && *name != '[' ? FxData::Path(item, ("." + std::string(name)).c_str()) : nullptr;
            return found ? FxData::HandleOf(found->name) : nullptr;
        }
        // "parameter.member", "parameter[1].member": a path from a parameter.
        if (std::strpbrk(name, ".["))
        {
            FxItem* member = m_data->Item(name);
            return member ? FxData::HandleOf(member->name) : nullptr;
        }
        // Names are compared with their case; semantics, in the method below, are compared without
        // it.
        for (auto& p : m_data->parameters)
            if (p->name == name)
                return FxData::HandleOf(p->name);
        return nullptr;
    }
    D3DXHANDLE GetParameterBySemantic(D3DXHANDLE parent, const char* semantic) override
    {
        // Semantics are searched among the top-level parameters only, so a call with a parent
        // finds nothing.
        if (!semantic || parent)
            return nullptr;
        for (auto& p : m_data->parameters)
            if (!p->semantic.empty() && strcasecmp(p->semantic.c_str(), semantic) == 0)
                return FxData::HandleOf(p->name);
        return nullptr;
    }
    D3DXHANDLE GetParameterElement(D3DXHANDLE h, UINT index) override
    {
        // Serves both arrays and structs, because elements and members are kept in the same list.
        FxItem* item = m_data->Item(h);
        if (!item || index >= item->members.size())
            return nullptr;
        return FxData::HandleOf(item->members[index]->name);
    }
    D3DXHANDLE GetTechnique(UINT index) override
    {
        return index < m_data->techniques.size() ? FxData::HandleOf(m_data->techniques[index]->name) : nullptr;
    }
    D3DXHANDLE GetTechniqueByName(const char* name) override
    {
        FxTechnique* t = name ? m_data->Technique(name) : nullptr;
        return t ? FxData::HandleOf(t->name) : nullptr;
    }
    D3DXHANDLE GetPass(D3DXHANDLE technique, UINT index) override
    {
        FxTechnique* t = m_data->Technique(technique);
        return t && index < t->passes.size() ? FxData::HandleOf(t->passes[index]->name) : nullptr;
    }
    D3DXHANDLE GetPassByName(D3DXHANDLE technique, const char* name) override
    {
        FxTechnique* t = m_data->Technique(technique);
        if (t && name)
            for (auto& p : t->passes)
                if (p->name == name)
                    return FxData::HandleOf(p->name);
        return nullptr;
    }
    D3DXHANDLE GetAnnotation(D3DXHANDLE object, UINT index) override
    {
        // The list comes from whatever object the handle names; an unknown handle gives a null
        // list and so a null result.
        const auto* list = m_data->Annotations(object);
        return list && index < list->size() ? FxData::HandleOf((*list)[index]->name) : nullptr;
    }
    D3DXHANDLE GetAnnotationByName(D3DXHANDLE object, const char* name) override
    {
        const auto* list = m_data->Annotations(object);
        if (list && name)
            for (auto& a : *list)
                if (a->name == name)
                    return FxData::HandleOf(a->name);
        return nullptr;
    }

    HRESULT SetValue(D3DXHANDLE h, const void* data, UINT bytes) override
    {
        FxItem* item = Writable(h);
        if (!item || !data)
            return D3DERR_INVALIDCALL;
        // For a texture, data points to the interface pointer and not to the texture itself.
        // SetTexture then takes care of the references.
        if (item->type == D3DXPT_TEXTURE)
            return bytes >= sizeof(void*) ? SetTexture(h, *static_cast<IDirect3DBaseTexture9* const*>(data))
                                          : D3DERR_INVALIDCALL;
        // More bytes than the parameter holds is an error, while fewer are accepted and leave the
        // remaining words as they were.
        if (!item->HoldsWords() || bytes > item->WordCount() * 4)
            return D3DERR_INVALIDCALL;
        // The bytes are copied without conversion, so they must already be in the parameter's own
        // type, unlike in the typed setters.
        std::memcpy(item->Words(), data, bytes);
        Touch(*item);
        return D3D_OK;
    }
    HRESULT GetValue(D3DXHANDLE h, void* data, UINT bytes) override
    {
        FxItem* item = m_data->Item(h);
        if (!item || !data)
            return D3DERR_INVALIDCALL;
        if (item->type == D3DXPT_TEXTURE || item->type == D3DXPT_STRING)
        {
            if (bytes < sizeof(void*))
                return D3DERR_INVALIDCALL;
            // A string is returned as a pointer to the parameter's own text, which the caller must
            // not free. A texture comes back through GetTexture with a reference added, which the
            // caller has to release.
            if (item->type == D3DXPT_STRING)
                *static_cast<const char**>(data) = item->text.c_str();
            else
                return GetTexture(h, static_cast<IDirect3DBaseTexture9**>(data));
            return D3D_OK;
        }
        if (!item->HoldsWords() || bytes > item->WordCount() * 4)
            return D3DERR_INVALIDCALL;
        std::memcpy(data, item->Words(), bytes);
        return D3D_OK;
    }
    // The scalar setters share SetScalars, which converts to the parameter's type. SetFloat on an
    // int parameter therefore stores an int, and GetFloat reads it back as a float.
    HRESULT SetBool(D3DXHANDLE h, BOOL v) override { return SetScalars(h, &v, 1); }
    HRESULT GetBool(D3DXHANDLE h, BOOL* v) override { return GetIntegers(h, v, FxAs::Bool); }
    HRESULT SetInt(D3DXHANDLE h, INT v) override { return SetScalars(h, &v, 1); }
    HRESULT GetInt(D3DXHANDLE h, INT* v) override { return GetIntegers(h, v, FxAs::Int); }
    HRESULT SetFloat(D3DXHANDLE h, FLOAT v) override { return SetScalars(h, &v, 1); }
    HRESULT GetFloat(D3DXHANDLE h, FLOAT* v) override { return GetFloatArray(h, v, 1); }
    HRESULT SetFloatArray(D3DXHANDLE h, const FLOAT* v, UINT n) override { return SetScalars(h, v, n); }
    HRESULT GetFloatArray(D3DXHANDLE h, FLOAT* v, UINT n) override
    {
        FxItem* item = m_data->Item(h);
        if (!item || !item->IsNumeric() || !v)
            return D3DERR_INVALIDCALL;
        // If more values are asked for than the parameter has, the rest of the caller's array is
        // left untouched and the call still succeeds.
        size_t count = std::min<size_t>(n, item->WordCount());
        const uint32_t* w = item->Words();
        for (size_t i = 0; i < count; ++i)
            v[i] = FxReadFloat(*item, w[i]);
        return D3D_OK;
    }

    // A vector fills the first columns of the first element (of each element for arrays).
    HRESULT SetVector(D3DXHANDLE h, const D3DXVECTOR4* v) override { return SetVectorArray(h, v, 1); }
    HRESULT GetVector(D3DXHANDLE h, D3DXVECTOR4* v) override { return GetVectorArray(h, v, 1); }
    HRESULT SetVectorArray(D3DXHANDLE h, const D3DXVECTOR4* v, UINT n) override
    {
        FxItem* item = Writable(h);
        // Setting by vectors is refused for matrices; their words are written through SetMatrices.
        if (!item || !item->IsNumeric() || !v || item->cls == D3DXPC_MATRIX_ROWS || item->cls == D3DXPC_MATRIX_COLUMNS)
            return D3DERR_INVALIDCALL;
        // Vectors past the last element are ignored. A parameter that is no array counts as one
        // element.
        UINT count = std::min<UINT>(n, std::max<UINT>(1, item->elements));
        uint32_t* w = item->Words();
        for (UINT e = 0; e < count; ++e)
        {
            const float f[4] = {v[e].x, v[e].y, v[e].z, v[e].w};
            // In an array of float3 each element takes 3 words, so v[1] goes to words 3, 4 and 5
            // and its w is dropped.
            for (UINT c = 0; c < std::min<UINT>(item->cols, 4); ++c)
                w[e * item->ElementWords() + c] = FxWordOf(*item, f[c]);
        }
        Touch(*item);
        return D3D_OK;
    }
    HRESULT GetVectorArray(D3DXHANDLE h, D3DXVECTOR4* v, UINT n) override
    {
        FxItem* item = m_data->Item(h);
        if (!item || !item->IsNumeric() || !v)
            return D3DERR_INVALIDCALL;
        UINT count = std::min<UINT>(n, std::max<UINT>(1, item->elements));
        const uint32_t* w = item->Words();
        for (UINT e = 0; e < count; ++e)
        {
            // Components the parameter does not have come back as 0.
            float f[4] = {0, 0, 0, 0};
            for (UINT c = 0; c < std::min<UINT>(item->cols, 4); ++c)
                f[c] = FxReadFloat(*item, w[e * item->ElementWords() + c]);
            v[e] = D3DXVECTOR4{f[0], f[1], f[2], f[3]};
        }
        return D3D_OK;
    }

    HRESULT SetMatrix(D3DXHANDLE h, const D3DXMATRIX* m) override { return SetMatrices(h, m, 1, false); }
    HRESULT GetMatrix(D3DXHANDLE h, D3DXMATRIX* m) override { return GetMatrixValue(h, m, false); }
    HRESULT SetMatrixTranspose(D3DXHANDLE h, const D3DXMATRIX* m) override { return SetMatrices(h, m, 1, true); }
    HRESULT GetMatrixTranspose(D3DXHANDLE h, D3DXMATRIX* m) override { return GetMatrixValue(h, m, true); }
    HRESULT SetMatrixTransposeArray(D3DXHANDLE h, const D3DXMATRIX* m, UINT n) override
    {
        return SetMatrices(h, m, n, true);
    }

    HRESULT GetString(D3DXHANDLE h, const char** text) override
    {
        FxItem* item = m_data->Item(h);
        if (!item || !text || item->type != D3DXPT_STRING)
            return D3DERR_INVALIDCALL;
        *text = item->text.c_str();
        return D3D_OK;
    }
    HRESULT SetTexture(D3DXHANDLE h, IDirect3DBaseTexture9* texture) override
    {
        FxItem* item = Writable(h);
        if (!item || item->type != D3DXPT_TEXTURE)
            return D3DERR_INVALIDCALL;
        // The new texture gains its reference before the old one loses its own. Setting the
        // texture that is already there could otherwise free it in between.
        if (texture)
            texture->AddRef();
        if (item->owner->texture)
            item->owner->texture->Release();
        item->owner->texture = texture;
        Touch(*item);
        return D3D_OK;
    }
    HRESULT GetTexture(D3DXHANDLE h, IDirect3DBaseTexture9** texture) override
    {
        FxItem* item = m_data->Item(h);
        if (!item || !texture || item->type != D3DXPT_TEXTURE)
            return D3DERR_INVALIDCALL;
        *texture = item->owner->texture;
        // The caller receives a reference of its own and has to release it. An unset texture gives
        // null with D3D_OK.
        if (*texture)
            (*texture)->AddRef();
        return D3D_OK;
    }

protected:
    std::shared_ptr<FxData> m_data;

    const DWORD* ShaderCode(int index) const
    {
        // Passes without a shader carry the index -1, which gives null here.
        if (index < 0 || static_cast<size_t>(index) >= m_data->shaders.size())
            return nullptr;
        return reinterpret_cast<const DWORD*>(m_data->shaders[static_cast<size_t>(index)]->code.data());
    }
    // A write of an item's values: its top-level parameter takes the effect's next revision.
    void Touch(FxItem& item) const { item.owner->revision = ++m_data->revision; }
    // Annotations are read only.
    FxItem* Writable(D3DXHANDLE h) const
    {
        // All setters find their item through this method, so a null result covers both an unknown
        // handle and an annotation.
        FxItem* item = m_data->Item(h);
        return item && !(item->flags & D3DX_PARAMETER_ANNOTATION) ? item : nullptr;
    }
    template <class T>
    HRESULT SetScalars(D3DXHANDLE h, const T* v, UINT n)
    {
        FxItem* item = Writable(h);
        if (!item || !item->IsNumeric() || !v)
            return D3DERR_INVALIDCALL;
        // Values beyond the parameter's size are ignored, and a shorter list changes only the
        // first words.
        size_t count = std::min<size_t>(n, item->WordCount());
        uint32_t* w = item->Words();
        for (size_t i = 0; i < count; ++i)
            w[i] = FxWordOf(*item, static_cast<double>(v[i]));
        // Without this the next CommitChanges would take the parameter for unchanged and not send
        // it.
        Touch(*item);
        return D3D_OK;
    }
    HRESULT GetIntegers(D3DXHANDLE h, int32_t* v, FxAs as)
    {
        FxItem* item = m_data->Item(h);
        if (!item || !item->IsNumeric() || !v)
            return D3DERR_INVALIDCALL;
        *v = FxReadAs(*item, item->Words()[0], as);
        return D3D_OK;
    }
    HRESULT SetMatrices(D3DXHANDLE h, const D3DXMATRIX* m, UINT n, bool transposed)
    {
        FxItem* item = Writable(h);
        if (!item || !item->IsNumeric() || !m)
            return D3DERR_INVALIDCALL;
        // Matrices past the last element are ignored, as in SetVectorArray.
        UINT count = std::min<UINT>(n, std::max<UINT>(1, item->elements));
        uint32_t* w = item->Words();
        for (UINT e = 0; e < count; ++e)
            for (UINT r = 0; r < std::min<UINT>(item->rows, 4); ++r)
                for (UINT c = 0; c < std::min<UINT>(item->cols, 4); ++c)
                    w[e * item->ElementWords() + r * item->cols + c] =
                        FxWordOf(*item, transposed ? m[e].m[c][r] : m[e].m[r][c]);
        Touch(*item);
        return D3D_OK;
    }
    HRESULT GetMatrixValue(D3DXHANDLE h, D3DXMATRIX* m, bool transposed)
    {
        FxItem* item = m_data->Item(h);
        if (!item || !item->IsNumeric() || !m)
            return D3DERR_INVALIDCALL;
        // Entries outside the parameter's rows and columns stay 0, so a float3x3 leaves the fourth
        // row and column empty. Of an array, only the first element is read.
        std::memset(m, 0, sizeof(*m));
        const uint32_t* w = item->Words();
        for (UINT r = 0; r < std::min<UINT>(item->rows, 4); ++r)
            for (UINT c = 0; c < std::min<UINT>(item->cols, 4); ++c)
                (transposed ? m->m[c][r] : m->m[r][c]) = FxReadFloat(*item, w[r * item->cols + c]);
        return D3D_OK;
    }
};

// ---- the effect ----

class FxEffect final : public FxBase<ID3DXEffect>
{
public:
    // Holds a reference on the device for the life of the effect and makes the first technique
    // current. An effect without techniques has none, and Begin then refuses to run.
    FxEffect(IDirect3DDevice9* device, std::shared_ptr<FxData> data) : FxBase(std::move(data)), m_device(device)
    {
        m_device->AddRef();
        if (!m_data->techniques.empty())
            m_technique = m_data->techniques[0].get();
    }
    ~FxEffect() override
    {
        // If the effect is destroyed between Begin and End, the saved references are let go but
        // the device's states are not put back.
        DropSavedState();
        if (m_manager)
            m_manager->Release();
        m_device->Release();
    }

    HRESULT SetTechnique(D3DXHANDLE h) override
    {
        FxTechnique* t = m_data->Technique(h);
        // The technique cannot change between Begin and End, because the saved states and the pass
        // indices belong to the one that began.
        if (!t || m_inBegin)
            return D3DERR_INVALIDCALL;
        m_technique = t;
        return D3D_OK;
    }
    D3DXHANDLE GetCurrentTechnique() override { return m_technique ? FxData::HandleOf(m_technique->name) : nullptr; }
    HRESULT ValidateTechnique(D3DXHANDLE h) override
    {
        FxTechnique* t = m_data->Technique(h);
        if (!t)
            return D3DERR_INVALIDCALL;
        D3DCAPS9 caps{};
        if (FAILED(m_device->GetDeviceCaps(&caps)))
            return E_FAIL;
        for (auto& p : t->passes)
            for (int s : {p->vertexShader, p->pixelShader})
            {
                const DWORD* code = ShaderCode(s);
                if (!code)
                    continue;
                // The first word of shader code holds the version in its low 16 bits, major before
                // minor: ps_3_0 is 0xFFFF0300 and gives 0x0300. The high bits mark the kind of
                // shader and are masked off in the caps too, so the numbers compare directly.
                DWORD version = code[0] & 0xFFFFu;
                DWORD supported = (m_data->shaders[static_cast<size_t>(s)]->pixel ? caps.PixelShaderVersion
                                                                                  : caps.VertexShaderVersion) &
                                  0xFFFFu;
                if (version > supported)
                    return E_FAIL;
            }
        return D3D_OK;
    }
    BOOL IsParameterUsed(D3DXHANDLE parameter, D3DXHANDLE technique) override
    {
        FxItem* item = m_data->Item(parameter);
        FxTechnique* t = m_data->Technique(technique);
        if (!item || !t)
            return FALSE;
        // The question is asked of the whole top-level parameter, so a handle to a member or an
        // element counts as used when any part of its parameter is.
        FxItem* top = item->owner;
        for (auto& p : t->passes)
        {
            for (const FxState& st : p->states)
                if (st.parameter == top || ExpressionReads(st.expression.get(), top) ||
                    (st.parameter && st.row->target == fxstates::Target::SamplerObject &&
                     SamplerReads(*st.parameter, top)))
                    return TRUE;
            for (int s : {p->vertexShader, p->pixelShader})
            {
                if (s < 0)
                    continue;
                const FxShader& shader = *m_data->shaders[static_cast<size_t>(s)];
                // A parameter counts when the shader reads it as a constant, or when a sampler the
                // shader reads names it in its sampler_state block.
                for (const FxShader::Use& use : shader.uses)
                    if (use.parameter->owner == top || SamplerReads(*use.parameter, top))
                        return TRUE;
                // A parameter only the shader's preshader reads is used as well.
                if (std::find(shader.preshaderInputs.begin(), shader.preshaderInputs.end(), top) !=
                    shader.preshaderInputs.end())
                    return TRUE;
            }
        }
        return FALSE;
    }
    HRESULT Begin(UINT* passes, DWORD flags) override
    {
        if (!m_technique || m_inBegin)
            return D3DERR_INVALIDCALL;
        m_inBegin = true;
        // Saving happens here, before any pass has changed the device, and covers the states of
        // all passes of the technique at once.
        if (!(flags & D3DXFX_DONOTSAVESTATE))
            SaveState(flags);
        if (passes)
            *passes = static_cast<UINT>(m_technique->passes.size());
        return D3D_OK;
    }
    HRESULT BeginPass(UINT index) override
    {
        // Passes do not nest: the previous one has to be closed with EndPass before another
        // begins.
        if (!m_inBegin || m_pass || index >= m_technique->passes.size())
            return D3DERR_INVALIDCALL;
        m_pass = m_technique->passes[index].get();
        // Shader constants are held back in this loop. They are sent last, after the shaders'
        // parameters, so that the pass's own values win.
        for (const FxState& st : m_pass->states)
            if (st.row->target != fxstates::Target::ShaderConstant)
                SendState(st, st.index);
        // A shader that cannot be created makes the result E_FAIL, but the rest of the pass is
        // still sent and the pass stays open until EndPass or End.
        HRESULT hr = D3D_OK;
        if (m_pass->setsVertexShader && FAILED(SendShader(m_pass->vertexShader, false)))
            hr = E_FAIL;
        if (m_pass->setsPixelShader && FAILED(SendShader(m_pass->pixelShader, true)))
            hr = E_FAIL;
        // Passing false sends every constant, whatever its revision, because another pass may have
        // written the same registers since.
        SendParameters(false);
        SendConstantStates();
        return hr;
    }
    HRESULT CommitChanges() override
    {
        if (!m_pass)
            return D3DERR_INVALIDCALL;
        // Literal states cannot have changed since BeginPass, so only those that read a parameter
        // or an expression are sent again.
        for (const FxState& st : m_pass->states)
            if ((st.parameter || st.expression) && st.row->target != fxstates::Target::ShaderConstant)
                SendState(st, st.index);
        SendParameters(true);
        // These follow the parameters here too, since a changed parameter may just have
        // overwritten a register that the pass sets itself.
        SendConstantStates();
        return D3D_OK;
    }
    HRESULT EndPass() override
    {
        if (!m_pass)
            return D3DERR_INVALIDCALL;
        // The device keeps the pass's states; they are put back by End and not here.
        m_pass = nullptr;
        return D3D_OK;
    }
    HRESULT End() override
    {
        if (!m_inBegin)
            return D3DERR_INVALIDCALL;
        // Also closes a pass that EndPass has not ended. RestoreState does nothing if Begin was
        // told not to save.
        m_pass = nullptr;
        m_inBegin = false;
        RestoreState();
        return D3D_OK;
    }
    HRESULT GetDevice(IDirect3DDevice9** device) override
    {
        if (!device)
            return D3DERR_INVALIDCALL;
        *device = m_device;
        m_device->AddRef();
        return D3D_OK;
    }
    // The effect holds no default-pool resources.
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }
    HRESULT SetStateManager(ID3DXEffectStateManager* manager) override
    {
        // The new manager gains its reference before the old one is released, so setting the same
        // manager again cannot free it.
        if (manager)
            manager->AddRef();
        if (m_manager)
            m_manager->Release();
        m_manager = manager;
        return D3D_OK;
    }
    HRESULT GetStateManager(ID3DXEffectStateManager** manager) override
    {
        if (!manager)
            return D3DERR_INVALIDCALL;
        *manager = m_manager;
        if (m_manager)
            m_manager->AddRef();
        return D3D_OK;
    }

private:
    // The device's values of the states the technique's passes set, taken at Begin (unless
    // D3DXFX_DONOTSAVESTATE) and put back at End: render and texture stage states, sampler
    // states and textures (with their samplers' sampler_state blocks; sampler states not with
    // D3DXFX_DONOTSAVESAMPLERSTATE), the fixed-function states, and the shaders with the
    // constant registers the shaders read and the passes set (not with
    // D3DXFX_DONOTSAVESHADERSTATE).
    enum ConstantFile : uint8_t
    {
        // The order matters to FileOf, which adds 0 for floats, 1 for ints and 2 for bools to the
        // first file of the shader's kind.
        kVertexFloats,
        kVertexInts,
        kVertexBools,
        kPixelFloats,
        kPixelInts,
        kPixelBools,
        kConstantFiles
    };
    // The textures and both shader pointers carry references that DropSavedState releases;
    // everything else is plain values. The default members let an assignment of SavedState{} reset
    // it all.
    struct SavedState
    {
        // Register by register, four words (a bool register's value in the first).
        std::array<std::map<UINT, std::array<uint32_t, 4>>, kConstantFiles> constants;
        std::vector<std::pair<DWORD, std::array<float, 4>>> clipPlanes;
        std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> render;
        std::vector<std::tuple<DWORD, D3DTEXTURESTAGESTATETYPE, DWORD>> stages;
        std::vector<std::tuple<DWORD, D3DSAMPLERSTATETYPE, DWORD>> samplers;
        std::vector<std::pair<DWORD, IDirect3DBaseTexture9*>> textures; // held until End
        // These flags are needed besides the pointers, because a null shader is a state that has
        // to be put back like any other.
        bool vertexShader = false, pixelShader = false;
        IDirect3DVertexShader9* vs = nullptr;
        IDirect3DPixelShader9* ps = nullptr;
        std::vector<std::pair<DWORD, D3DLIGHT9>> lights;
        std::vector<std::pair<DWORD, BOOL>> lightEnables;
        std::vector<std::pair<D3DTRANSFORMSTATETYPE, D3DMATRIX>> transforms;
        bool material = false, fvf = false;
        D3DMATERIAL9 materialValue{};
        DWORD fvfValue = 0;
    };

    // Records the device's current value of one state. Each kind is looked up by its state and
    // stage first, so a state that several passes set is read and restored once. A value the
    // device fails to return is mostly not recorded and so not restored; a light's enable flag is
    // the exception.
    void SaveOne(const fxstates::Row& row, DWORD stage, DWORD flags)
    {
        using fxstates::Target;
        SavedState& saved = m_saved;
        switch (row.target)
        {
        case Target::Render: {
            const auto type = static_cast<D3DRENDERSTATETYPE>(row.id);
            for (const auto& r : saved.render)
                if (r.first == type)
                    return;
            DWORD v = 0;
            if (SUCCEEDED(m_device->GetRenderState(type, &v)))
                saved.render.push_back({type, v});
            return;
        }
        case Target::TextureStage: {
            const auto type = static_cast<D3DTEXTURESTAGESTATETYPE>(row.id);
            for (const auto& r : saved.stages)
                if (std::get<0>(r) == stage && std::get<1>(r) == type)
                    return;
            DWORD v = 0;
            if (SUCCEEDED(m_device->GetTextureStageState(stage, type, &v)))
                saved.stages.push_back({stage, type, v});
            return;
        }
        case Target::Sampler: {
            if (flags & D3DXFX_DONOTSAVESAMPLERSTATE)
                return;
            const auto type = static_cast<D3DSAMPLERSTATETYPE>(row.id);
            for (const auto& r : saved.samplers)
                if (std::get<0>(r) == stage && std::get<1>(r) == type)
                    return;
            DWORD v = 0;
            if (SUCCEEDED(m_device->GetSamplerState(stage, type, &v)))
                saved.samplers.push_back({stage, type, v});
            return;
        }
        case Target::Texture: {
            for (const auto& r : saved.textures)
                if (r.first == stage)
                    return;
            IDirect3DBaseTexture9* t = nullptr;
            // An empty stage is recorded as a null texture, so a texture the effect puts there is
            // removed again at End. A non-null one holds the reference that GetTexture added.
            if (SUCCEEDED(m_device->GetTexture(stage, &t)))
                saved.textures.push_back({stage, t});
            return;
        }
        case Target::Light: {
            for (const auto& r : saved.lights)
                if (r.first == stage)
                    return;
            D3DLIGHT9 light{};
            if (SUCCEEDED(m_device->GetLight(stage, &light)))
                saved.lights.push_back({stage, light});
            return;
        }
        case Target::LightEnable: {
            for (const auto& r : saved.lightEnables)
                if (r.first == stage)
                    return;
            // A light the device has never had is off.
            BOOL on = FALSE;
            // Recorded even when the read fails, so that End switches off a light the effect has
            // turned on.
            if (FAILED(m_device->GetLightEnable(stage, &on)))
                on = FALSE;
            saved.lightEnables.push_back({stage, on});
            return;
        }
        case Target::Material:
            if (!saved.material && SUCCEEDED(m_device->GetMaterial(&saved.materialValue)))
                saved.material = true;
            return;
        case Target::Transform: {
            // The actual transform is compared and not the row's id, because one row with
            // different indices stands for several matrices.
            const D3DTRANSFORMSTATETYPE type = TransformOf(row, stage);
            for (const auto& r : saved.transforms)
                if (r.first == type)
                    return;
            D3DMATRIX matrix{};
            if (SUCCEEDED(m_device->GetTransform(type, &matrix)))
                saved.transforms.push_back({type, matrix});
            return;
        }
        case Target::Fvf:
            if (!saved.fvf && SUCCEEDED(m_device->GetFVF(&saved.fvfValue)))
                saved.fvf = true;
            return;
        case Target::ClipPlane: {
            for (const auto& r : saved.clipPlanes)
                if (r.first == stage)
                    return;
            std::array<float, 4> plane{};
            if (SUCCEEDED(m_device->GetClipPlane(stage, plane.data())))
                saved.clipPlanes.push_back({stage, plane});
            return;
        }
        default: return;
        }
    }

    // Registers [first, first + count) of a constant file, those not saved yet.
    void SaveConstants(ConstantFile file, UINT first, UINT count)
    {
        auto& saved = m_saved.constants[file];
        // Registers are read one at a time, so a range that reaches past the file's end still
        // saves those before it. Two passes with overlapping ranges save the shared registers
        // once.
        for (UINT r = first; r < first + count; ++r)
        {
            if (saved.count(r))
                continue;
            float f[4] = {};
            int i[4] = {};
            BOOL b = 0;
            HRESULT hr = E_FAIL;
            switch (file)
            {
            case kVertexFloats: hr = m_device->GetVertexShaderConstantF(r, f, 1); break;
            case kVertexInts: hr = m_device->GetVertexShaderConstantI(r, i, 1); break;
            case kVertexBools: hr = m_device->GetVertexShaderConstantB(r, &b, 1); break;
            case kPixelFloats: hr = m_device->GetPixelShaderConstantF(r, f, 1); break;
            case kPixelInts: hr = m_device->GetPixelShaderConstantI(r, i, 1); break;
            case kPixelBools: hr = m_device->GetPixelShaderConstantB(r, &b, 1); break;
            default: break;
            }
            if (FAILED(hr))
                return; // past the end of the file
            // Floats and ints are kept as raw bits, so they come back exactly as they were. A bool
            // uses the first word only.
            std::array<uint32_t, 4> v{};
            if (file == kVertexFloats || file == kPixelFloats)
                std::memcpy(v.data(), f, sizeof f);
            else if (file == kVertexInts || file == kPixelInts)
                std::memcpy(v.data(), i, sizeof i);
            else
                v[0] = static_cast<uint32_t>(b);
            saved.emplace(r, v);
        }
    }

    static ConstantFile FileOf(bool pixel, D3DXREGISTER_SET set)
    {
        // For a pixel shader's bool registers this gives 3 + 2 = 5, which is kPixelBools.
        const int base = pixel ? kPixelFloats : kVertexFloats;
        return static_cast<ConstantFile>(base + (set == D3DXRS_INT4 ? 1 : set == D3DXRS_BOOL ? 2 : 0));
    }

    // What a pass's own states and its shaders' constants and samplers will change.
    void SaveConstantState(const FxState& st)
    {
        // The row's id is a set of flags for shader constants: the shader kind, the register type
        // and a limit on the registers.
        const uint32_t id = st.row->id;
        const D3DXREGISTER_SET set = id & fxstates::kConstantBool  ? D3DXRS_BOOL
                                     : id & fxstates::kConstantInt ? D3DXRS_INT4
                                                                   : D3DXRS_FLOAT4;
        // The range is worked out with the same ConstantValues and ConstantRegisters that send the
        // state, so what is saved matches what will be written.
        SaveConstants(FileOf((id & fxstates::kConstantPixel) != 0, set), st.index,
                      ConstantRegisters(st, ConstantValues(st).size()));
    }

    void SaveState(DWORD flags)
    {
        // Releases anything still held from before, so its references are not lost when the new
        // values are recorded.
        DropSavedState();
        m_saving = true;
        const bool shaderState = !(flags & D3DXFX_DONOTSAVESHADERSTATE);
        // All passes are covered, not only the first, because restoring happens once at End.
        for (const auto& pass : m_technique->passes)
        {
            for (const FxState& st : pass->states)
            {
                if (!st.row)
                    continue;
                if (st.row->target == fxstates::Target::ShaderConstant)
                {
                    if (shaderState)
                        SaveConstantState(st);
                }
                else if (st.row->target == fxstates::Target::SamplerObject)
                {
                    // A sampler object state stands for the whole sampler_state block, so each
                    // state in the block is saved at the stage it will be sent to.
                    if (st.parameter)
                        for (const hlsl::StateAssignment& a : st.parameter->samplerStates)
                            if (const fxstates::Row* row = fxstates::FindState(a.name))
                                SaveOne(*row, st.index, flags);
                }
                else
                    SaveOne(*st.row, st.index, flags);
            }
            if (shaderState)
            {
                if (pass->setsVertexShader && !m_saved.vertexShader)
                {
                    // The flag is set even if the read fails; the pointer is then null and End
                    // unbinds the shader. The reference that a successful read adds is released in
                    // DropSavedState.
                    m_saved.vertexShader = true;
                    if (FAILED(m_device->GetVertexShader(&m_saved.vs)))
                        m_saved.vs = nullptr;
                }
                if (pass->setsPixelShader && !m_saved.pixelShader)
                {
                    m_saved.pixelShader = true;
                    if (FAILED(m_device->GetPixelShader(&m_saved.ps)))
                        m_saved.ps = nullptr;
                }
            }
            // The samplers the shaders read set their sampler_state blocks at their stages.
            for (int index : {pass->vertexShader, pass->pixelShader})
            {
                if (index < 0)
                    continue;
                const FxShader& shader = *m_data->shaders[static_cast<size_t>(index)];
                // The registers a preshader writes do not come from uses, so they are saved one by
                // one from its written list.
                if (shaderState && shader.preshader)
                    for (size_t r = 0; r < shader.preshader->written.size(); ++r)
                        if (shader.preshader->written[r])
                            SaveConstants(FileOf(shader.pixel, D3DXRS_FLOAT4), static_cast<UINT>(r), 1);
                for (const FxShader::Use& use : shader.uses)
                {
                    if (use.desc.RegisterSet != D3DXRS_SAMPLER)
                    {
                        if (shaderState)
                            SaveConstants(FileOf(shader.pixel, use.desc.RegisterSet), use.desc.RegisterIndex,
                                          use.desc.RegisterCount);
                        continue;
                    }
                    // The same mapping as in SamplerStage, so the states saved are those of the
                    // sampler that SendSampler will set.
                    const DWORD stage = use.desc.RegisterIndex + (shader.pixel ? 0 : kFxVertexSamplerBase);
                    for (const hlsl::StateAssignment& a : use.parameter->samplerStates)
                        if (const fxstates::Row* row = fxstates::FindState(a.name))
                            SaveOne(*row, stage, flags);
                }
            }
        }
    }

    void RestoreState()
    {
        // Begin was called with D3DXFX_DONOTSAVESTATE, so there is nothing to put back.
        if (!m_saving)
            return;
        for (const auto& [type, v] : m_saved.render)
            RenderState(type, v);
        for (const auto& [stage, type, v] : m_saved.stages)
            StageState(stage, type, v);
        for (const auto& [stage, type, v] : m_saved.samplers)
            SamplerState(stage, type, v);
        // The stage takes the texture before DropSavedState gives up the saved reference, so the
        // texture is still held while it is being set.
        for (const auto& [stage, t] : m_saved.textures)
            Texture(stage, t);
        for (const auto& [index, light] : m_saved.lights)
            m_manager ? m_manager->SetLight(index, &light) : m_device->SetLight(index, &light);
        for (const auto& [index, on] : m_saved.lightEnables)
            m_manager ? m_manager->LightEnable(index, on) : m_device->LightEnable(index, on);
        for (const auto& [type, matrix] : m_saved.transforms)
            m_manager ? m_manager->SetTransform(type, &matrix) : m_device->SetTransform(type, &matrix);
        if (m_saved.material)
            m_manager ? m_manager->SetMaterial(&m_saved.materialValue) : m_device->SetMaterial(&m_saved.materialValue);
        if (m_saved.fvf)
            m_manager ? m_manager->SetFVF(m_saved.fvfValue) : m_device->SetFVF(m_saved.fvfValue);
        // Clip planes go straight to the device, since the state manager interface has no method
        // for them.
        for (const auto& [index, plane] : m_saved.clipPlanes)
            m_device->SetClipPlane(index, plane.data());
        if (m_saved.vertexShader)
            VertexShader(m_saved.vs);
        if (m_saved.pixelShader)
            PixelShader(m_saved.ps);
        // Goes through the files in enum order; a file with nothing saved makes no call.
        for (int file = 0; file < kConstantFiles; ++file)
            RestoreConstants(static_cast<ConstantFile>(file));
        DropSavedState();
    }

    // The saved registers of a file put back, a run of neighbouring registers a call.
    void RestoreConstants(ConstantFile file)
    {
        const auto& saved = m_saved.constants[file];
        const bool bools = file == kVertexBools || file == kPixelBools;
        std::vector<uint32_t> run;
        // The map is sorted by register, which lets neighbours be joined: saved registers 0, 1, 2
        // and 7 become one call for 3 registers at 0 and one for 1 register at 7.
        for (auto it = saved.begin(); it != saved.end();)
        {
            const UINT first = it->first;
            UINT n = 0;
            run.clear();
            // Four words go into the run for each float or int register and one for a bool
            // register, matching the layout the device calls expect.
            for (; it != saved.end() && it->first == first + n; ++it, ++n)
                run.insert(run.end(), it->second.begin(), it->second.begin() + (bools ? 1 : 4));
            if (file == kVertexFloats || file == kPixelFloats)
            {
                std::vector<float> f(run.size());
                std::memcpy(f.data(), run.data(), run.size() * 4);
                file == kPixelFloats ? PixelF(first, f.data(), n) : VertexF(first, f.data(), n);
            }
            else if (file == kVertexInts || file == kPixelInts)
            {
                std::vector<int> i(run.begin(), run.end());
                file == kPixelInts ? PixelI(first, i.data(), n) : VertexI(first, i.data(), n);
            }
            else
            {
                std::vector<BOOL> b(run.begin(), run.end());
                file == kPixelBools ? PixelB(first, b.data(), n) : VertexB(first, b.data(), n);
            }
        }
    }

    // Lets go of what the saved state holds.
    void DropSavedState()
    {
        for (const auto& entry : m_saved.textures)
            if (entry.second)
                entry.second->Release();
        if (m_saved.vs)
            m_saved.vs->Release();
        if (m_saved.ps)
            m_saved.ps->Release();
        // Clearing the pointers as well makes a second call harmless, as happens when the effect
        // is destroyed after End.
        m_saved = SavedState{};
        m_saving = false;
    }

    // Holds a reference from the constructor to the destructor.
    IDirect3DDevice9* m_device;
    // Null means that states go directly to the device. When set, the effect holds a reference on
    // it.
    ID3DXEffectStateManager* m_manager = nullptr;
    // Points into m_data and owns nothing; null when the effect has no techniques.
    FxTechnique* m_technique = nullptr;
    // Set from BeginPass until EndPass or End, and null otherwise. CommitChanges and EndPass use
    // it to tell whether a pass is open.
    FxPass* m_pass = nullptr;
    bool m_inBegin = false;
    // True from a Begin that saves states until they are dropped, which tells End whether to
    // restore.
    bool m_saving = false;
    SavedState m_saved;
    // SendConstant's registers of one constant, kept between calls.
    std::vector<uint32_t> m_scratchRegisters;
    // One entry per bool register, filled from the first word of each group of four in the scratch
    // registers.
    std::vector<BOOL> m_scratchBools;
    // The sampler parameters' states as SendSampler sends them, resolved at the first send:
    // each state with, for a texture state, the texture parameter it names (null: none).
    struct SamplerSend
    {
        FxState state;
        FxItem* texture = nullptr;
        bool isTexture = false;
    };
    struct SamplerSends
    {
        std::vector<SamplerSend> sends;
        std::vector<const FxItem*> reads; // the items whose values the sends read
    };
    // Filled by SendSampler on first use of each sampler parameter. The keys are item addresses,
    // which stay fixed while m_data lives.
    std::unordered_map<const FxItem*, SamplerSends> m_samplerSends;
    // FxData::revision at the last send of the parameters.
    uint64_t m_sentRevision = 0;

    static bool SamplerReads(const FxItem& sampler, const FxItem* texture)
    {
        // Compares names, because the block keeps its values as parsed. For a parameter without a
        // sampler_state block this gives false, so callers need not check its type.
        for (const hlsl::StateAssignment& s : sampler.samplerStates)
            if ((s.value.kind == EffectValue::Kind::Reference || s.value.kind == EffectValue::Kind::Name) &&
                s.value.text == texture->name)
                return true;
        for (const auto& expression : sampler.samplerExpressions)
            if (ExpressionReads(expression.get(), texture))
                return true;
        return false;
    }
    static bool ExpressionReads(const FxExpression* expression, const FxItem* parameter)
    {
        return expression &&
               std::find(expression->inputs.begin(), expression->inputs.end(), parameter) != expression->inputs.end();
    }

    DWORD StateValue(const FxState& st) const
    {
        // An expression takes precedence over a parameter, and a parameter over the literal value.
        if (st.expression)
        {
            // The first component of the result, as the state takes a value of a float parameter.
            const std::vector<float> result = RunProgram(st.expression->program, st.expression->inputs);
            const float v = result.empty() ? 0.0f : result[0];
            // Device calls take a DWORD even for float states, so a float is passed as its bits:
            // 1.0 goes out as 0x3F800000.
            if (st.row->form == fxstates::Form::Float)
                return FxFloatBits(v);
            return static_cast<DWORD>(FxClampInt(v));
        }
        if (!st.parameter)
            return st.value;
        const FxItem& p = *st.parameter;
        if (!p.IsNumeric() || p.words.empty())
            return 0;
        if (st.row->form == fxstates::Form::Float)
            return FxFloatBits(FxReadFloat(p, p.words[0]));
        // A parameter of four or more numbers is packed like a literal colour, with the fourth as
        // alpha: 1, 0.5, 0, 1 gives 0xFFFF8000. A shorter one falls through and its first number
        // is taken as an already packed colour.
        if (st.row->form == fxstates::Form::Color && p.words.size() >= 4)
        {
            auto channel = [&](size_t i) {
                float c = FxReadFloat(p, p.words[i]);
                c = std::isfinite(c) ? std::clamp(c, 0.0f, 1.0f) : 0.0f;
                return static_cast<uint32_t>(c * 255.0f + 0.5f);
            };
            return D3DCOLOR_ARGB(channel(3), channel(0), channel(1), channel(2));
        }
        return static_cast<DWORD>(FxReadAs(p, p.words[0], FxAs::Int));
    }

    // Sends one resolved state to its destination. The stage is a parameter of its own because a
    // state in a sampler_state block goes to the stage of the sampler being set and not to its own
    // index.
    void SendState(const FxState& st, UINT stage)
    {
        using fxstates::Target;
        switch (st.row->target)
        {
        case Target::Render: RenderState(static_cast<D3DRENDERSTATETYPE>(st.row->id), StateValue(st)); break;
        case Target::TextureStage:
            StageState(stage, static_cast<D3DTEXTURESTAGESTATETYPE>(st.row->id), StateValue(st));
            break;
        case Target::Sampler: SamplerState(stage, static_cast<D3DSAMPLERSTATETYPE>(st.row->id), StateValue(st)); break;
        case Target::Texture: Texture(stage, st.parameter ? st.parameter->texture : nullptr); break;
        case Target::NPatchMode: {
            // StateValue returns the bits of a float state, and copying them into a float recovers
            // the number.
            const DWORD bits = StateValue(st);
            float segments = 0.0f;
            std::memcpy(&segments, &bits, sizeof(segments));
            m_manager ? m_manager->SetNPatchMode(segments) : m_device->SetNPatchMode(segments);
            break;
        }
        case Target::LightEnable:
            m_manager ? m_manager->LightEnable(stage, StateValue(st) != 0)
                      : m_device->LightEnable(stage, StateValue(st) != 0);
            break;
        case Target::Fvf: m_manager ? m_manager->SetFVF(StateValue(st)) : m_device->SetFVF(StateValue(st)); break;
        case Target::Light: {
            D3DLIGHT9 light{};
            // The device takes a light as a whole, while the state sets one member of it. The
            // current light is read first so that its other members keep their values.
            m_device->GetLight(stage, &light);
            SetMember(light, st.row->id, st);
            m_manager ? m_manager->SetLight(stage, &light) : m_device->SetLight(stage, &light);
            break;
        }
        case Target::Material: {
            D3DMATERIAL9 material{};
            // A material is also set as a whole, so it is read, changed in one member and written
            // back.
            m_device->GetMaterial(&material);
            SetMember(material, st.row->id, st);
            m_manager ? m_manager->SetMaterial(&material) : m_device->SetMaterial(&material);
            break;
        }
        case Target::Transform: {
            D3DMATRIX matrix{};
            // StateFloats pads to 16 numbers, so the copy fills the whole matrix even when the
            // state gives fewer.
            const std::vector<float> f = StateFloats(st, 16);
            std::memcpy(&matrix, f.data(), sizeof matrix);
            const auto type = TransformOf(*st.row, stage);
            m_manager ? m_manager->SetTransform(type, &matrix) : m_device->SetTransform(type, &matrix);
            break;
        }
        case Target::ClipPlane: m_device->SetClipPlane(stage, StateFloats(st, 4).data()); break;
        case Target::ShaderConstant: SendConstantState(st, stage); break;
        case Target::SamplerObject:
            if (st.parameter)
                SendSampler(*st.parameter, stage);
            break;
        default: break;
        }
    }

    // The pass's own shader constants go after those its shaders read from the parameters, so
    // that a register both set holds the pass's value.
    void SendConstantStates()
    {
        for (const FxState& st : m_pass->states)
            if (st.row->target == fxstates::Target::ShaderConstant)
                SendState(st, st.index);
    }

    // The numbers of a shader-constant state, in order: its own, its parameter's (in the
    // parameter's type) or its expression's.
    std::vector<double> ConstantValues(const FxState& st) const
    {
        std::vector<double> values;
        if (st.expression)
            for (float f : RunProgram(st.expression->program, st.expression->inputs))
                values.push_back(f);
        else if (st.parameter)
            for (uint32_t w : st.parameter->words)
                values.push_back(FxNumber(*st.parameter, w));
        else
            values.assign(st.floats.begin(), st.floats.end());
        return values;
    }

    // The registers a shader-constant state sets from its first: four numbers each (the last
    // filled with 0), a bool register each number, at most as many as the state's limit.
    static UINT ConstantRegisters(const FxState& st, size_t values)
    {
        const uint32_t id = st.row->id;
        // Six numbers take (6 + 3) / 4 = 2 float or int registers but 6 bool registers. A limit of
        // 0 in the id means that the state sets no bound.
        size_t n = id & fxstates::kConstantBool ? values : (values + 3) / 4;
        if (const uint32_t limit = id & fxstates::kConstantLimitMask)
            n = std::min<size_t>(n, limit);
        return static_cast<UINT>(n);
    }

    void SendConstantState(const FxState& st, UINT start)
    {
        const uint32_t id = st.row->id;
        const bool pixel = (id & fxstates::kConstantPixel) != 0;
        const std::vector<double> values = ConstantValues(st);
        const UINT n = ConstantRegisters(st, values.size());
        // A state without values makes no device call.
        if (n == 0)
            return;
        if (id & fxstates::kConstantBool)
        {
            std::vector<BOOL> bools(n);
            for (UINT i = 0; i < n; ++i)
                bools[i] = values[i] != 0.0 ? 1 : 0;
            pixel ? PixelB(start, bools.data(), n) : VertexB(start, bools.data(), n);
            return;
        }
        // With a limit, fewer numbers may be sent than the state has: 6 values limited to 1
        // register send 4. Without one, 6 values fill 2 registers and the last two numbers stay 0.
        const size_t count = std::min<size_t>(values.size(), static_cast<size_t>(n) * 4);
        if (id & fxstates::kConstantInt)
        {
            std::vector<int> ints(static_cast<size_t>(n) * 4, 0);
            for (size_t i = 0; i < count; ++i)
                ints[i] = FxClampInt(values[i]);
            pixel ? PixelI(start, ints.data(), n) : VertexI(start, ints.data(), n);
            return;
        }
        std::vector<float> floats(static_cast<size_t>(n) * 4, 0.0f);
        for (size_t i = 0; i < count; ++i)
            floats[i] = static_cast<float>(values[i]);
        pixel ? PixelF(start, floats.data(), n) : VertexF(start, floats.data(), n);
    }

    static D3DTRANSFORMSTATETYPE TransformOf(const fxstates::Row& row, UINT index)
    {
        // The world and texture matrices count from their first; view and projection have one.
        const bool indexed = row.id == D3DTS_WORLD || row.id == D3DTS_TEXTURE0;
        // For the world matrices index 2 gives 256 + 2 = 258. View and projection ignore the
        // index, which would otherwise turn them into a different transform.
        return static_cast<D3DTRANSFORMSTATETYPE>(row.id + (indexed ? index : 0));
    }

    // The numbers of a state of several floats: its own, its parameter's or its expression's,
    // n of them (0 for those missing).
    std::vector<float> StateFloats(const FxState& st, size_t n) const
    {
        std::vector<float> f;
        if (st.expression)
            f = RunProgram(st.expression->program, st.expression->inputs);
        else if (st.parameter && st.parameter->IsNumeric())
            for (uint32_t w : st.parameter->words)
                f.push_back(FxReadFloat(*st.parameter, w));
        else
            f = st.floats;
        // A state that takes a single value goes through StateValue, so colour packing and integer
        // conversion apply as they do elsewhere, and its bits are then read back as a float.
        if (st.row->form != fxstates::Form::Floats)
            f.assign(1, FxBitsFloat(StateValue(st)));
        // The result has exactly n entries: missing ones are 0 and surplus ones are cut, so
        // callers may index up to n - 1 without a check.
        f.resize(n, 0.0f);
        return f;
    }

    void SetMember(D3DLIGHT9& l, uint32_t member, const FxState& st) const
    {
        using namespace fxstates;
        // These helpers always get 4 or 3 numbers from StateFloats, so a colour given with three
        // has an alpha of 0.
        auto colour = [&](D3DCOLORVALUE& c) {
            const std::vector<float> f = StateFloats(st, 4);
            c = {f[0], f[1], f[2], f[3]};
        };
        auto vector = [&](D3DVECTOR& v) {
            const std::vector<float> f = StateFloats(st, 3);
            v = {f[0], f[1], f[2]};
        };
        const float one = StateFloats(st, 1)[0];
        switch (member)
        {
        // The type is an enum value, so it is taken as an integer through StateValue and not from
        // the floats.
        case kLightType: l.Type = static_cast<D3DLIGHTTYPE>(StateValue(st)); break;
        case kLightDiffuse: colour(l.Diffuse); break;
        case kLightSpecular: colour(l.Specular); break;
        case kLightAmbient: colour(l.Ambient); break;
        case kLightPosition: vector(l.Position); break;
        case kLightDirection: vector(l.Direction); break;
        case kLightRange: l.Range = one; break;
        case kLightFalloff: l.Falloff = one; break;
        case kLightAttenuation0: l.Attenuation0 = one; break;
        case kLightAttenuation1: l.Attenuation1 = one; break;
        case kLightAttenuation2: l.Attenuation2 = one; break;
        case kLightTheta: l.Theta = one; break;
        case kLightPhi: l.Phi = one; break;
        default: break;
        }
    }

    void SetMember(D3DMATERIAL9& m, uint32_t member, const FxState& st) const
    {
        using namespace fxstates;
        auto colour = [&](D3DCOLORVALUE& c) {
            const std::vector<float> f = StateFloats(st, 4);
            c = {f[0], f[1], f[2], f[3]};
        };
        switch (member)
        {
        case kMaterialDiffuse: colour(m.Diffuse); break;
        case kMaterialAmbient: colour(m.Ambient); break;
        case kMaterialSpecular: colour(m.Specular); break;
        case kMaterialEmissive: colour(m.Emissive); break;
        case kMaterialPower: m.Power = StateFloats(st, 1)[0]; break;
        default: break;
        }
    }

    HRESULT SendShader(int index, bool pixel)
    {
        // The pass assigned NULL, so the shader of that kind is unbound.
        if (index < 0)
            return pixel ? PixelShader(nullptr) : VertexShader(nullptr);
        FxShader& s = *m_data->shaders[static_cast<size_t>(index)];
        const DWORD* code = reinterpret_cast<const DWORD*>(s.code.data());
        if (pixel)
        {
            // Device shaders are created at first use and kept with the compiled code, so passes
            // that share a compiled shader also share the device's. When creation fails nothing is
            // bound, the pointer is tested again at the next send, and the pass reports E_FAIL.
            if (!s.ps && FAILED(m_device->CreatePixelShader(code, &s.ps)))
                return E_FAIL;
            return PixelShader(s.ps);
        }
        if (!s.vs && FAILED(m_device->CreateVertexShader(code, &s.vs)))
            return E_FAIL;
        return VertexShader(s.vs);
    }

    // The constants and samplers the pass's shaders read, from the parameters' values: all of
    // them when the pass begins; at a commit, those of the parameters written since the last
    // send (the device holds the others' values from it).
    void SendParameters(bool changedOnly)
    {
        // The old revision is kept for the comparisons below, while the member moves on to the
        // current one. With 7 at the last send and 9 now, parameters written as revision 8 or 9
        // are sent.
        const uint64_t since = m_sentRevision;
        m_sentRevision = m_data->revision;
        if (changedOnly && since == m_sentRevision)
            return;
        for (int index : {m_pass->vertexShader, m_pass->pixelShader})
        {
            if (index < 0)
                continue;
            const FxShader& s = *m_data->shaders[static_cast<size_t>(index)];
            bool sent = !changedOnly;
            for (const FxShader::Use& use : s.uses)
            {
                if (use.desc.RegisterSet == D3DXRS_SAMPLER)
                    SendSampler(*use.parameter, SamplerStage(s.pixel, use.desc), changedOnly ? &since : nullptr);
                else if (!changedOnly || use.parameter->owner->revision > since)
                {
                    SendConstant(s.pixel, *use.parameter, use.desc);
                    sent = true;
                }
            }
            // The preshader's registers go last, as they did at the pass's beginning.
            if (s.preshader && (sent || NewerThan(s.preshaderInputs, since)))
                SendPreshader(s);
        }
    }

    static UINT SamplerStage(bool pixel, const D3DXCONSTANT_DESC& d)
    {
        return d.RegisterIndex + (pixel ? 0 : kFxVertexSamplerBase);
    }
    template <class Items>
    static bool NewerThan(const Items& items, uint64_t since)
    {
        // Empty entries are passed over, since an input list may hold null items.
        for (const FxItem* item : items)
            if (item && item->owner->revision > since)
                return true;
        return false;
    }

    // A sampler parameter's sampler_state block at a device sampler: its texture and states.
    // The block is resolved once (state names, named values and the parameters it names do not
    // change after the effect is made); the texture and the parameters' values are read now.
    // With `since`, only a block that reads a parameter written after that revision is sent.
    void SendSampler(const FxItem& p, UINT stage, const uint64_t* since = nullptr)
    {
        // The resolved block is looked up by the parameter, so a sampler that several shaders use
        // is resolved once and sent to each of their stages.
        auto found = m_samplerSends.find(&p);
        if (found == m_samplerSends.end())
            found = m_samplerSends.emplace(&p, ResolveSamplerSends(p)).first;
        if (since && !NewerThan(found->second.reads, *since))
            return;
        for (const SamplerSend& send : found->second.sends)
        {
            // The texture pointer is read at this moment, so a texture set after the block was
            // resolved is picked up. A name that led to no texture parameter sends null.
            if (send.isTexture)
                Texture(stage, send.texture && send.texture->type == D3DXPT_TEXTURE ? send.texture->texture : nullptr);
            else
                SendState(send.state, stage);
        }
    }

    SamplerSends ResolveSamplerSends(const FxItem& p) const
    {
        SamplerSends resolved;
        std::vector<SamplerSend>& sends = resolved.sends;
        for (size_t i = 0; i < p.samplerStates.size(); ++i)
        {
            const hlsl::StateAssignment& a = p.samplerStates[i];
            const fxstates::Row* row = fxstates::FindState(a.name);
            if (!row)
                continue;
            SamplerSend send;
            FxState& st = send.state;
            st.row = row;
            // samplerExpressions runs parallel to samplerStates but may be shorter or hold empty
            // entries. Where an expression is present it takes the place of the parsed value.
            if (i < p.samplerExpressions.size() && p.samplerExpressions[i])
            {
                st.expression = p.samplerExpressions[i];
                sends.push_back(std::move(send));
                continue;
            }
            if (row->target == fxstates::Target::Texture)
            {
                send.isTexture = true;
                // The parameter is remembered and not its current texture, so SendSampler finds
                // whatever texture is set at the time.
                send.texture = m_data->Item(a.value.text.c_str());
                sends.push_back(std::move(send));
                continue;
            }
            uint32_t named = 0;
            // The same order as in ResolveState: a named value first, then a literal number, then
            // a parameter. Literals are clamped before the cast so that it stays in range.
            if (a.value.kind == EffectValue::Kind::Name && fxstates::FindValue(*row, a.value.text, &named))
                st.value = named;
            else if (a.value.kind == EffectValue::Kind::Numbers && !a.value.numbers.empty())
                st.value = row->form == fxstates::Form::Float
                               ? FxFloatBits(static_cast<float>(a.value.numbers[0]))
                               : static_cast<DWORD>(
                                     static_cast<int64_t>(std::clamp(a.value.numbers[0], -2147483648.0, 4294967295.0)));
            else if (FxItem* source = m_data->Item(a.value.text.c_str()))
                st.parameter = source;
            sends.push_back(std::move(send));
        }
        // What the block reads: the sampler, the texture parameters, the states' parameters and
        // the expressions' inputs.
        resolved.reads.push_back(&p);
        // Each send adds a texture and a state parameter even when they are null; the nulls are
        // removed below.
        for (const SamplerSend& send : sends)
        {
            resolved.reads.push_back(send.texture);
            resolved.reads.push_back(send.state.parameter);
            if (send.state.expression)
                resolved.reads.insert(resolved.reads.end(), send.state.expression->inputs.begin(),
                                      send.state.expression->inputs.end());
        }
        std::erase(resolved.reads, nullptr);
        return resolved;
    }

    void SendConstant(bool pixel, FxItem& p, const D3DXCONSTANT_DESC& d)
    {
        if (d.RegisterSet == D3DXRS_SAMPLER)
        {
            SendSampler(p, SamplerStage(pixel, d));
            return;
        }
        // A constant that takes no registers, or a parameter without numbers, has nothing to send.
        if (!p.IsNumeric() || d.RegisterCount == 0)
            return;
        // The effect's scratch registers keep their room from one commit to the next.
        std::vector<uint32_t>& regs = m_scratchRegisters;
        // Assigning also resets the registers to 0, so no value of the previous constant remains
        // where PackRegisters writes nothing.
        regs.assign(static_cast<size_t>(d.RegisterCount) * 4, 0);
        PackRegisters(p, d, regs.data());
        const UINT n = d.RegisterCount;
        // PackRegisters has already encoded each word for the register set, so the words are only
        // viewed as float or int here and not converted.
        if (d.RegisterSet == D3DXRS_FLOAT4)
            pixel ? PixelF(d.RegisterIndex, reinterpret_cast<const float*>(regs.data()), n)
                  : VertexF(d.RegisterIndex, reinterpret_cast<const float*>(regs.data()), n);
        else if (d.RegisterSet == D3DXRS_INT4)
            pixel ? PixelI(d.RegisterIndex, reinterpret_cast<const int*>(regs.data()), n)
                  : VertexI(d.RegisterIndex, reinterpret_cast<const int*>(regs.data()), n);
        else if (d.RegisterSet == D3DXRS_BOOL)
        {
            std::vector<BOOL>& bools = m_scratchBools;
            bools.assign(n, 0);
            // A bool register takes one value, but PackRegisters writes four words for each
            // register; the first of them is used.
            for (UINT i = 0; i < n; ++i)
                bools[i] = regs[i * 4] ? 1 : 0;
            pixel ? PixelB(d.RegisterIndex, bools.data(), n) : VertexB(d.RegisterIndex, bools.data(), n);
        }
    }

    // A numeric parameter in the registers of its constant: d.RegisterCount * 4 words.
    static void PackRegisters(FxItem& p, const D3DXCONSTANT_DESC& d, uint32_t* regs)
    {
        // Registers of four values: each row (row-major packing) or column (column-major) of
        // each element in turn; vectors and scalars take one register an element.
        const bool columns = d.Class == D3DXPC_MATRIX_COLUMNS;
        // The class comes from the shader's constant, and the sizes from the parameter.
        const UINT perElement = d.Class == D3DXPC_MATRIX_ROWS ? p.rows : columns ? p.cols : 1;
        const UINT elements = std::max<UINT>(1, p.elements);
        const uint32_t* w = p.Words();
        for (UINT r = 0; r < d.RegisterCount; ++r)
        {
            // For an array of 4x3 matrices packed by columns there are 3 registers an element, so
            // register 4 is element 1, column 1. Its four values are words 1, 4, 7 and 10 of that
            // element, since the words are stored by rows.
            UINT e = r / std::max<UINT>(1, perElement), k = r % std::max<UINT>(1, perElement);
            // The constant may have more registers than the parameter fills; those left over keep
            // the zeros the caller put there.
            if (e >= elements)
                break;
            const uint32_t* ew = w + e * p.ElementWords();
            for (UINT c = 0; c < 4; ++c)
            {
                uint32_t word = 0;
                if (d.Class == D3DXPC_MATRIX_ROWS)
                    word = c < p.cols ? ew[k * p.cols + c] : 0;
                else if (columns)
                    word = c < p.rows ? ew[c * p.cols + k] : 0;
                else
                    word = c < p.cols ? ew[c] : 0;
                // Converts from the parameter's type to that of the register set, so an int
                // parameter that the shader reads from a float register arrives as a float.
                regs[r * 4 + c] = RegisterWord(p, d.RegisterSet, word);
            }
        }
    }

    // A preshader's inputs from the parameters' values, its program run, and the registers it
    // writes sent, a run of neighbouring registers at a time.
    void SendPreshader(const FxShader& s)
    {
        const FxPreshader& pre = *s.preshader;
        const std::vector<float> outputs = RunProgram(pre, s.preshaderInputs);
        // Registers not marked as written are left alone, since they may belong to other
        // constants. With only 1, 2 and 4 marked, the calls are 2 registers at 1 and 1 register at
        // 4.
        for (size_t r = 0; r < pre.written.size();)
        {
            if (!pre.written[r])
            {
                ++r;
                continue;
            }
            size_t end = r;
            while (end < pre.written.size() && pre.written[end])
                ++end;
            const UINT at = static_cast<UINT>(r), n = static_cast<UINT>(end - r);
            s.pixel ? PixelF(at, outputs.data() + r * 4, n) : VertexF(at, outputs.data() + r * 4, n);
            r = end;
        }
    }

    // A preshader program run on the parameters' current values: the registers it writes, four
    // values each (components it leaves are 0).
    static std::vector<float> RunProgram(const FxPreshader& pre, const std::vector<FxItem*>& parameters)
    {
        std::vector<float> inputs(static_cast<size_t>(pre.inputRegisters) * 4, 0.0f);
        for (size_t i = 0; i < pre.inputs.size(); ++i)
        {
            // The program's inputs and the parameter list are parallel: entry i of the one
            // describes the registers of entry i of the other.
            const D3DXCONSTANT_DESC& d = pre.inputs[i].desc;
            std::vector<uint32_t> regs(static_cast<size_t>(d.RegisterCount) * 4, 0);
            PackRegisters(*parameters[i], d, regs.data());
            // Each input goes to its own register in the program's input file, four floats a
            // register, so register 3 begins at float 12.
            std::memcpy(inputs.data() + static_cast<size_t>(d.RegisterIndex) * 4, regs.data(), regs.size() * 4);
        }
        std::vector<float> outputs(pre.written.size() * 4, 0.0f);
        pre.Run(inputs.data(), outputs.data());
        return outputs;
    }

    // A value as its register set holds it.
    static uint32_t RegisterWord(const FxItem& p, D3DXREGISTER_SET set, uint32_t word)
    {
        if (set == D3DXRS_FLOAT4)
            return FxFloatBits(FxReadFloat(p, word));
        // Fractions are cut off and out-of-range values clamped on the way to an int register,
        // while any nonzero value becomes 1 in a bool register.
        if (set == D3DXRS_INT4)
            return static_cast<uint32_t>(FxReadAs(p, word, FxAs::Int));
        return FxReadAs(p, word, FxAs::Bool) ? 1u : 0u;
    }

    // Every state goes to the state manager when one is set, else to the device.
    void RenderState(D3DRENDERSTATETYPE s, DWORD v)
    {
        m_manager ? m_manager->SetRenderState(s, v) : m_device->SetRenderState(s, v);
    }
    void StageState(DWORD stage, D3DTEXTURESTAGESTATETYPE s, DWORD v)
    {
        m_manager ? m_manager->SetTextureStageState(stage, s, v) : m_device->SetTextureStageState(stage, s, v);
    }
    void SamplerState(DWORD stage, D3DSAMPLERSTATETYPE s, DWORD v)
    {
        m_manager ? m_manager->SetSamplerState(stage, s, v) : m_device->SetSamplerState(stage, s, v);
    }
    void Texture(DWORD stage, IDirect3DBaseTexture9* t)
    {
        m_manager ? m_manager->SetTexture(stage, t) : m_device->SetTexture(stage, t);
    }
    HRESULT VertexShader(IDirect3DVertexShader9* s)
    {
        // The two shader setters return the result, unlike the state helpers, because BeginPass
        // reports a failed shader.
        return m_manager ? m_manager->SetVertexShader(s) : m_device->SetVertexShader(s);
    }
    HRESULT PixelShader(IDirect3DPixelShader9* s)
    {
        return m_manager ? m_manager->SetPixelShader(s) : m_device->SetPixelShader(s);
    }
    void VertexF(UINT at, const float* v, UINT n)
    {
        m_manager ? m_manager->SetVertexShaderConstantF(at, v, n) : m_device->SetVertexShaderConstantF(at, v, n);
    }
    void VertexI(UINT at, const int* v, UINT n)
    {
        m_manager ? m_manager->SetVertexShaderConstantI(at, v, n) : m_device->SetVertexShaderConstantI(at, v, n);
    }
    void VertexB(UINT at, const BOOL* v, UINT n)
    {
        m_manager ? m_manager->SetVertexShaderConstantB(at, v, n) : m_device->SetVertexShaderConstantB(at, v, n);
    }
    void PixelF(UINT at, const float* v, UINT n)
    {
        m_manager ? m_manager->SetPixelShaderConstantF(at, v, n) : m_device->SetPixelShaderConstantF(at, v, n);
    }
    void PixelI(UINT at, const int* v, UINT n)
    {
        m_manager ? m_manager->SetPixelShaderConstantI(at, v, n) : m_device->SetPixelShaderConstantI(at, v, n);
    }
    void PixelB(UINT at, const BOOL* v, UINT n)
    {
        m_manager ? m_manager->SetPixelShaderConstantB(at, v, n) : m_device->SetPixelShaderConstantB(at, v, n);
    }
};

// ---- the compiler ----

class FxCompiler final : public FxBase<ID3DXEffectCompiler>
{
public:
    // Needs no device: it offers the descriptions and values of the base, compiles single
    // functions and writes the effect in binary form.
    explicit FxCompiler(std::shared_ptr<FxData> data) : FxBase(std::move(data)) {}

    HRESULT CompileShader(D3DXHANDLE function, const char* profile, DWORD, ID3DXBuffer** shader, ID3DXBuffer** errors,
                          ID3DXConstantTable** constants) override
    {
        if (shader)
            *shader = nullptr;
        if (errors)
            *errors = nullptr;
        if (constants)
            *constants = nullptr;
        if (!function || !profile)
            return D3DERR_INVALIDCALL;
        // The handle is used directly as the function's name. The effect's parsed source is
        // compiled again for the given profile, without the cache that the passes share, so each
        // call compiles anew.
        hlsl::CompileResult r = hlsl::CompileParsed(m_data->source, function, profile);
        if (!r.ok)
        {
            FxSetText(errors, r.errors);
            return D3DXERR_INVALIDDATA;
        }
        ID3DXBuffer* code = nullptr;
        // On this failure, or when the compile fails, the outputs keep the nulls set at the top.
        if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(r.code.size() * 4), &code)))
            return E_OUTOFMEMORY;
        std::memcpy(code->GetBufferPointer(), r.code.data(), r.code.size() * 4);
        if (constants)
            D3DXGetShaderConstantTable(static_cast<const DWORD*>(code->GetBufferPointer()), constants);
        // The caller takes over the buffer's reference, or it is released here if the code was not
        // asked for.
        if (shader)
            *shader = code;
        else
            code->Release();
        if (!r.warnings.empty())
            FxSetText(errors, r.warnings);
        return D3D_OK;
    }

    HRESULT CompileEffect(DWORD, ID3DXBuffer** effect, ID3DXBuffer** errors) override
    {
        if (effect)
            *effect = nullptr;
        if (errors)
            *errors = nullptr;
        if (!effect)
            return D3DERR_INVALIDCALL;
        // The bytes are gathered in memory first, so a failure in writing leaves *effect null and
        // returns its text in errors.
        std::vector<uint8_t> bytes;
        std::string text;
        if (!m_data->WriteBinary(bytes, text))
        {
            FxSetText(errors, text);
            return D3DXERR_INVALIDDATA;
        }
        if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(bytes.size()), effect)))
            return E_OUTOFMEMORY;
        std::memcpy((*effect)->GetBufferPointer(), bytes.data(), bytes.size());
        return D3D_OK;
    }

    // Copies the text with its terminating zero. A null errors pointer is allowed, and the text is
    // then dropped. It is public and static because the creation functions below use it as well.
    static void FxSetText(ID3DXBuffer** errors, const std::string& text)
    {
        if (errors && SUCCEEDED(D3DXCreateBuffer(static_cast<DWORD>(text.size() + 1), errors)))
            std::memcpy((*errors)->GetBufferPointer(), text.c_str(), text.size() + 1);
    }
};

// Reads and builds an effect's contents; null with the error text.
std::shared_ptr<FxData> FxReadEffect(const void* data, UINT bytes, const D3DXMACRO* defines, ID3DXInclude* include,
                                     DWORD flags, const std::string& name, const std::string& folder,
                                     std::string& errors)
{
    // Already compiled effects are recognised by their content and read directly. The macros, the
    // include handler and the packing flags play no part in that case, as they apply to source
    // text.
    if (IsCompiledEffect(data, bytes))
    {
        try
        {
            auto fx = std::make_shared<FxData>();
            if (!fx->ReadBinary(static_cast<const uint8_t*>(data), bytes, errors))
            {
                // The reader's message is prefixed with the effect's name, which ReadBinary is not
                // given.
                errors = name + ": " + errors;
                return nullptr;
            }
            return fx;
        }
        catch (const std::bad_alloc&)
        {
            errors = name + ": compiled effect: out of memory";
            return nullptr;
        }
    }
    hlsl::CompileRequest req;
    req.sourceName = name;
    // Checked before the source is copied, so an oversized one costs no memory.
    if (bytes > hlsl::kMaxSourceBytes)
    {
        errors = hlsl::ErrorLine(name + "(1,1)", "effect file too long");
        return nullptr;
    }
    req.source.assign(static_cast<const char*>(data), bytes);
    // A folder marks the source as coming from a file. Effects from memory pass an empty one.
    req.fromFile = !folder.empty();
    req.includeRoot = folder;
    for (const D3DXMACRO* d = defines; d && d->Name; ++d)
        req.defines.push_back({d->Name, d->Definition ? d->Definition : ""});
    // As in a plain shader compile, row-major needs its flag alone; with both flags set this is
    // false.
    req.rowMajorDefault = (flags & D3DXSHADER_PACKMATRIX_ROWMAJOR) && !(flags & D3DXSHADER_PACKMATRIX_COLUMNMAJOR);
    // Adapts the caller's include handler. The text is copied before Close, since the handler may
    // free its buffer there. An Open that fails or returns no data counts as file not found.
    if (include)
        req.openInclude = [include](const std::string& file, std::string& text) {
            const void* bytesIn = nullptr;
            UINT size = 0;
            if (FAILED(include->Open(D3DXINC_LOCAL, file.c_str(), nullptr, &bytesIn, &size)) || !bytesIn)
                return false;
            text.assign(static_cast<const char*>(bytesIn), size);
            include->Close(bytesIn);
            return true;
        };
    try
    {
        auto fx = std::make_shared<FxData>();
        // Build works on what ParseSource leaves in fx->source, so it runs only after a successful
        // parse. Either one leaves its message in errors.
        if (!hlsl::ParseSource(req, fx->source, errors) || !fx->Build(errors))
            return nullptr;
        return fx;
    }
    catch (const std::bad_alloc&)
    {
        errors = hlsl::ErrorLine(name + "(1,1)", "out of memory");
        return nullptr;
    }
}

// Runs before the argument checks of every creation function, so a failed call leaves null in the
// outputs that were passed.
void FxClear(void** out, ID3DXBuffer** errors)
{
    if (out)
        *out = nullptr;
    if (errors)
        *errors = nullptr;
}

} // namespace

// An effect file's bytes and folder; false with the error text.
static bool FxReadFile(const char* path, std::string& bytes, std::string& folder, std::string& errors)
{
    if (!OsReadFile(path, bytes))
    {
        errors = hlsl::ErrorLine(std::string(path) + "(1,1)", "cannot open the file");
        return false;
    }
    folder = std::filesystem::path(path).parent_path().generic_string();
    // A file in the current directory has no parent path. The "." keeps the folder non-empty,
    // which FxReadEffect needs to treat the source as a file's.
    if (folder.empty())
        folder = ".";
    return true;
}

// Makes an effect from memory, either source text or a compiled effect. The pool argument is not
// used, so parameters are not shared between effects. On success *errors may still hold warnings.
HRESULT D3DXCreateEffect(IDirect3DDevice9* device, const void* data, UINT bytes, const D3DXMACRO* defines,
                         ID3DXInclude* include, DWORD flags, ID3DXEffectPool*, ID3DXEffect** effect,
                         ID3DXBuffer** errors)
{
    FxClear(reinterpret_cast<void**>(effect), errors);
    if (!device || !data || !effect)
        return D3DERR_INVALIDCALL;
    std::string text;
    std::shared_ptr<FxData> fx = FxReadEffect(data, bytes, defines, include, flags, "memory", "", text);
    if (!fx)
    {
        FxCompiler::FxSetText(errors, text);
        return D3DXERR_INVALIDDATA;
    }
    if (!fx->warnings.empty())
        FxCompiler::FxSetText(errors, fx->warnings);
    *effect = new FxEffect(device, std::move(fx));
    return D3D_OK;
}

HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, const char* path, const D3DXMACRO* defines,
                                  ID3DXInclude* include, DWORD flags, ID3DXEffectPool*, ID3DXEffect** effect,
                                  ID3DXBuffer** errors)
{
    FxClear(reinterpret_cast<void**>(effect), errors);
    if (!device || !path || !effect)
        return D3DERR_INVALIDCALL;
    std::string bytes, folder, text;
    std::shared_ptr<FxData> fx;
    // The size is limited to the largest 32-bit value before the cast, so that a larger one cannot
    // wrap round to a small number.
    if (FxReadFile(path, bytes, folder, text))
        fx = FxReadEffect(bytes.data(), static_cast<UINT>(std::min<size_t>(bytes.size(), UINT32_MAX)), defines, include,
                          flags, path, folder, text);
    // Covers both a file that could not be read and an effect that could not be built; text holds
    // the reason in either case.
    if (!fx)
    {
        FxCompiler::FxSetText(errors, text);
        return D3DXERR_INVALIDDATA;
    }
    // The warnings are copied out before fx is moved into the new effect, after which it is null
    // here.
    if (!fx->warnings.empty())
        FxCompiler::FxSetText(errors, fx->warnings);
    *effect = new FxEffect(device, std::move(fx));
    return D3D_OK;
}

// Takes the same path as creating an effect from a file, but needs no device, because the result
// compiles and describes without drawing.
HRESULT D3DXCreateEffectCompilerFromFileA(const char* path, const D3DXMACRO* defines, ID3DXInclude* include,
                                          DWORD flags, ID3DXEffectCompiler** compiler, ID3DXBuffer** errors)
{
    FxClear(reinterpret_cast<void**>(compiler), errors);
    if (!path || !compiler)
        return D3DERR_INVALIDCALL;
    std::string bytes, folder, text;
    std::shared_ptr<FxData> fx;
    if (FxReadFile(path, bytes, folder, text))
        fx = FxReadEffect(bytes.data(), static_cast<UINT>(std::min<size_t>(bytes.size(), UINT32_MAX)), defines, include,
                          flags, path, folder, text);
    if (!fx)
    {
        FxCompiler::FxSetText(errors, text);
        return D3DXERR_INVALIDDATA;
    }
    if (!fx->warnings.empty())
        FxCompiler::FxSetText(errors, fx->warnings);
    *compiler = new FxCompiler(std::move(fx));
    return D3D_OK;
}

// The form for effects in memory. They have no folder, so the source is not treated as a file's.
HRESULT D3DXCreateEffectCompiler(const void* data, UINT bytes, const D3DXMACRO* defines, ID3DXInclude* include,
                                 DWORD flags, ID3DXEffectCompiler** compiler, ID3DXBuffer** errors)
{
    FxClear(reinterpret_cast<void**>(compiler), errors);
    if (!data || !compiler)
        return D3DERR_INVALIDCALL;
    std::string text;
    std::shared_ptr<FxData> fx = FxReadEffect(data, bytes, defines, include, flags, "memory", "", text);
    if (!fx)
    {
        FxCompiler::FxSetText(errors, text);
        return D3DXERR_INVALIDDATA;
    }
    if (!fx->warnings.empty())
        FxCompiler::FxSetText(errors, fx->warnings);
    *compiler = new FxCompiler(std::move(fx));
    return D3D_OK;
}

DWORD D3DXGetShaderVersion(const DWORD* function)
{
    // The first word of shader code is its version token, such as 0xFFFE0300 for vs_3_0. A null
    // function gives 0.
    return function ? function[0] : 0;
}
