#pragma once
// The contents of an effect, shared by the effect, the effect compiler and the compiled form:
// parameters (with their elements and annotations), techniques of passes, and the compiled
// shaders the passes set.
#include "platform/d3dx9/D3DXEffect.h"
#include "platform/d3dx9/D3DXEffectStates.h"
#include "platform/d3dx9/D3DXPreshader.h"
#include "platform/d3dx9/HlslAst.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace fxdata
{

using hlsl::EffectValue;

struct FxItem;

// A state whose value is worked out when it is sent: a preshader program over parameters (the
// first component of its first result register is the value), the parameter each of its inputs
// reads, and its words as the compiled file held them (the compiled form writes them back).
struct FxExpression
{
    FxPreshader program;
    std::vector<FxItem*> inputs;
    std::vector<uint32_t> words;
};

// A parameter, an element of an array parameter, or an annotation. Numeric values are kept as
// 32-bit words in the parameter's own type (float bits, int, BOOL 0/1), matrices row by row.
struct FxItem
{
    std::string name, semantic;
    D3DXPARAMETER_CLASS cls = D3DXPC_SCALAR;
    D3DXPARAMETER_TYPE type = D3DXPT_FLOAT;
    UINT rows = 1, cols = 1, elements = 0;
    DWORD flags = 0;
    FxItem* owner = this; // whose words hold the values (the array for an element)
    size_t first = 0;     // first word in the owner's words
    std::vector<uint32_t> words;
    std::string text;
    IDirect3DBaseTexture9* texture = nullptr; // one reference, in the owner
    uint64_t revision = 0;                    // the effect's revision of the last write, in the owner
    int shader = -1;                          // a shader parameter's code: index into the shaders
    std::vector<hlsl::StateAssignment> samplerStates;
    // The expressions of a sampler's states read from a compiled effect, by state (null: the
    // state's own value); empty when there are none.
    std::vector<std::shared_ptr<const FxExpression>> samplerExpressions;
    std::vector<std::unique_ptr<FxItem>> annotations;
    std::vector<std::unique_ptr<FxItem>> members; // elements of an array, members of a struct

    FxItem() = default;
    FxItem(const FxItem&) = delete;
    FxItem& operator=(const FxItem&) = delete;
    ~FxItem()
    {
        if (texture)
            texture->Release();
    }
    size_t ElementWords() const { return static_cast<size_t>(rows) * cols; }
    size_t WordCount() const { return ElementWords() * std::max<UINT>(1, elements); }
    uint32_t* Words() { return owner->words.data() + first; }
    bool IsNumeric() const { return type == D3DXPT_BOOL || type == D3DXPT_INT || type == D3DXPT_FLOAT; }
    bool IsShader() const { return type == D3DXPT_VERTEXSHADER || type == D3DXPT_PIXELSHADER; }
    // Numbers, or a struct of numbers: what has words to set and read.
    bool HoldsWords() const { return IsNumeric() || cls == D3DXPC_STRUCT; }
};

// One state of a pass or sampler, resolved: a constant value, a parameter read when sent, or
// an expression of a compiled effect worked out when sent.
struct FxState
{
    const fxstates::Row* row = nullptr;
    UINT index = 0;
    DWORD value = 0;
    FxItem* parameter = nullptr; // Texture = <t>, AlphaRef = <ref>...
    std::vector<float> floats;   // the numbers of a state of several floats (a light's colour...)
    std::shared_ptr<const FxExpression> expression;
    int shader = -1; // VertexShader/PixelShader: index into the shaders, -1 none
};

struct FxShader
{
    bool pixel = false;
    std::vector<uint32_t> code;
    ID3DXConstantTable* table = nullptr;
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    // Constants and samplers of the table, each with the parameter of its name.
    struct Use
    {
        FxItem* parameter;
        D3DXCONSTANT_DESC desc;
    };
    std::vector<Use> uses;
    // The preshader of code from a compiled effect, with the parameter of each of its inputs,
    // and its comment as the file held it (the code above goes without it).
    std::shared_ptr<const FxPreshader> preshader;
    std::vector<FxItem*> preshaderInputs;
    std::vector<uint32_t> preshaderComment;
};

struct FxPass
{
    std::string name;
    std::vector<std::unique_ptr<FxItem>> annotations;
    std::vector<FxState> states;
    int vertexShader = -1, pixelShader = -1;
    bool setsVertexShader = false, setsPixelShader = false;
};

struct FxTechnique
{
    std::string name;
    std::vector<std::unique_ptr<FxItem>> annotations;
    std::vector<std::unique_ptr<FxPass>> passes;
};

inline uint32_t FxFloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
inline float FxBitsFloat(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

// The object a handle gives out (its name's address) or, failing that, the one of that name.
template <class T>
T* FxFind(const std::unordered_map<const void*, T*>& byAddress, const std::vector<std::unique_ptr<T>>& all,
          D3DXHANDLE h)
{
    if (!h)
        return nullptr;
    auto it = byAddress.find(h);
    if (it != byAddress.end())
        return it->second;
    for (const auto& object : all)
        if (object->name == h)
            return object.get();
    return nullptr;
}

// Bounds on what parameters of struct type hold, so a short file cannot ask for a great many
// handles or values: structs within structs, members of one struct, members and elements of
// one parameter (every level counted), numbers of one parameter; and, over all parameters and
// annotations of an effect (compiled files may share one type record among many parameters),
// handles and numbers in all.
constexpr int kFxMaxStructDepth = 8;
constexpr size_t kFxMaxStructMembers = 256;
constexpr size_t kFxMaxParameterParts = 16384;
constexpr size_t kFxMaxParameterNumbers = hlsl::kMaxValueNumbers;
constexpr size_t kFxMaxEffectParts = 65536;
constexpr size_t kFxMaxEffectNumbers = 1u << 20;

// The effect's contents, shared by the effect and the compiler forms.
class FxData
{
public:
    std::string creator = "Kestrava HLSL";
    hlsl::ParsedSource source;
    std::vector<std::unique_ptr<FxItem>> parameters;
    std::vector<std::unique_ptr<FxTechnique>> techniques;
    std::vector<std::unique_ptr<FxShader>> shaders;
    std::string warnings; // of the shaders the passes compile, one a line
    // Moved by every write of a parameter's values or texture through the effect; the written
    // parameter keeps the new count (FxItem::revision), so a commit sends only what is newer.
    uint64_t revision = 0;

    ~FxData()
    {
        for (auto& s : shaders)
        {
            if (s->table)
                s->table->Release();
            if (s->vs)
                s->vs->Release();
            if (s->ps)
                s->ps->Release();
        }
    }

    // Builds parameters, techniques and shaders; false with an error line.
    bool Build(std::string& errors);
    // The compiled form (ID3DXEffectCompiler::CompileEffect), and an effect read back from it;
    // false with an error line.
    bool WriteBinary(std::vector<uint8_t>& out, std::string& errors) const;
    bool ReadBinary(const uint8_t* data, size_t size, std::string& errors);
    // Adds a compiled shader and binds it to the parameters its table names; its index.
    int AddShader(bool pixel, std::vector<uint32_t> code);
    // Makes the handles of every parameter, annotation, technique and pass findable.
    void Index();
    // The elements of a numeric array parameter, sharing its values (a struct's are made with
    // its members).
    static void MakeElements(FxItem& item);
    // Gives a parameter of struct type its members (one instance's, as given in shape), or, for
    // an array of them, its elements, each with members of that shape; false with the reason
    // when the parameter would hold more than its bounds.
    static bool MakeStruct(FxItem& item, FxItem& shape, UINT elements, std::string& why);
    // Places every member and element of a parameter in the parameter's own words, one after
    // another in declaration order (an array's elements in turn), and sizes those words.
    static void LayOut(FxItem& top);
    // The members of one instance of a struct parameter (its first element's for an array).
    static const FxItem& Shape(const FxItem& structure)
    {
        return structure.elements && !structure.members.empty() ? *structure.members[0] : structure;
    }
    // Members and elements below an item, at every level; the numbers it holds.
    static size_t Parts(const FxItem& item);
    static size_t Numbers(const FxItem& item);

    // What a handle names, by address first, then as a top-level name or a path from one:
    // "light.colour", "lights[1].colour[0]", "outer.inner.value".
    FxItem* Item(D3DXHANDLE h) const
    {
        if (FxItem* item = FxFind(m_items, parameters, h))
            return item;
        if (!h)
            return nullptr;
        const size_t head = std::strcspn(h, ".[");
        if (h[head] == 0)
            return nullptr;
        FxItem* top = FxFind(m_items, parameters, std::string(h, head).c_str());
        return top ? Path(top, h + head) : nullptr;
    }
    // From an item down a path of ".member" and "[element]" steps; null when a step finds
    // nothing.
    static FxItem* Path(FxItem* from, const char* path);
    FxTechnique* Technique(D3DXHANDLE h) const { return FxFind(m_techniques, techniques, h); }
    FxPass* Pass(D3DXHANDLE h) const
    {
        auto it = h ? m_passes.find(h) : m_passes.end();
        return it == m_passes.end() ? nullptr : it->second;
    }
    // The annotations of a parameter, technique or pass handle.
    const std::vector<std::unique_ptr<FxItem>>* Annotations(D3DXHANDLE h) const
    {
        if (FxPass* p = Pass(h))
            return &p->annotations;
        if (FxTechnique* t = Technique(h))
            return &t->annotations;
        if (FxItem* i = Item(h))
            return &i->annotations;
        return nullptr;
    }
    static D3DXHANDLE HandleOf(const std::string& name) { return name.c_str(); }

private:
    std::unordered_map<const void*, FxItem*> m_items;
    std::unordered_map<const void*, FxTechnique*> m_techniques;
    std::unordered_map<const void*, FxPass*> m_passes;
    std::map<std::tuple<std::string, std::string, std::vector<std::vector<double>>>, int> m_compiled;

    [[noreturn]] void Fail(const hlsl::Pos& at, const std::string& text) const { source.files.Fail(at, text); }
    void Register(FxItem* item)
    {
        m_items[item->name.c_str()] = item;
        for (auto& a : item->annotations)
            Register(a.get());
        for (auto& m : item->members)
            Register(m.get());
    }
    std::unique_ptr<FxItem> MakeParameter(const hlsl::VarDecl& d);
    std::unique_ptr<FxItem> MakeAnnotation(const hlsl::Annotation& a);
    void Describe(FxItem& item, const hlsl::Type& t, const hlsl::Pos& at, int depth = 0) const;
    void DescribeStruct(FxItem& item, const hlsl::Type& t, const hlsl::Pos& at, int depth) const;
    void SetNumbers(FxItem& item, const std::vector<double>& numbers) const;
    int CompileShader(const EffectValue& v, bool pixel);
    void BindShader(FxShader& shader);
    void BindConstant(FxShader& shader, FxItem& parameter, D3DXHANDLE constant, const D3DXCONSTANT_DESC& desc);
    void BindMembers(FxShader& shader, FxItem& item, D3DXHANDLE constant, UINT shift, UINT end);

public:
    // A state of a pass or sampler from its source form; throws hlsl::Error.
    FxState ResolveState(const hlsl::StateAssignment& s, bool inSampler) const;
};

// What an effect's parameters and annotations hold so far; false once past the bounds.
struct FxBudget
{
    size_t parts = 0, numbers = 0;
    bool Spend(const FxItem& item)
    {
        parts += 1 + FxData::Parts(item);
        numbers += item.words.size();
        return parts <= kFxMaxEffectParts && numbers <= kFxMaxEffectNumbers;
    }
};

// Whether the bytes begin like a compiled effect.
bool IsCompiledEffect(const void* data, size_t size);

} // namespace fxdata
