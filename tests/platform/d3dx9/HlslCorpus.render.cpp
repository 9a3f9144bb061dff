// The sample effects of tests/data/hlsl drawn on the OpenGL device with known parameters, vertices
// and textures, each pixel compared with the same formulas worked out here: the vertex stage at
// every vertex, the outputs interpolated over each triangle as the rasteriser does, the pixel
// stage per pixel (at its integer position, as Direct3D 9 samples it) with its own filtering, blending and write mask. Pixels on a triangle's edge,
// at a texel boundary under point filtering or at a clip/branch threshold are not compared.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d9/RenderFixture.h"
#include "platform/d3dx9/D3DX9.h"
#include "platform/d3dx9/D3DXEffect.h"

namespace
{

// Stands in for an HLSL float4. The four floats must stay adjacent and in this order, because
// operator[] steps from x by index 0 to 3 and SetParameters hands arrays of Vec to the effect as
// D3DXVECTOR4.
struct Vec
{
    float x = 0, y = 0, z = 0, w = 0;
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
};
// Components left out are zero, so V(f) is a scalar in x and not f repeated four times. The
// formulas lean on this when they carry a scalar such as fog in one output.
Vec V(float x, float y = 0, float z = 0, float w = 0)
{
    return Vec{x, y, z, w};
}
Vec operator+(Vec a, Vec b)
{
    return V(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
Vec operator-(Vec a, Vec b)
{
    return V(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
// Componentwise as in HLSL, so colours can be modulated; it is not a dot product.
Vec operator*(Vec a, Vec b)
{
    return V(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
}
// Scales w along with x, y and z. Formulas that need a fixed alpha therefore write w again at the
// end.
Vec operator*(Vec a, float s)
{
    return V(a.x * s, a.y * s, a.z * s, a.w * s);
}
Vec operator-(Vec a)
{
    return a * -1.0f;
}
// Leaves w out, which the light formulas rely on: a light's w is its radius and is still mixed
// into the difference vectors passed here.
float Dot3(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
float Len3(Vec a)
{
    return std::sqrt(Dot3(a, a));
}
// The argument must have a length above zero. The x, y and z parts decide the length, but w is
// divided by it too.
Vec Norm3(Vec a)
{
    return a * (1.0f / Len3(a));
}
float Sat(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}
// Also blends w, and t is not clamped: 0 gives a, 1 gives b, and values outside that range
// extrapolate.
Vec Lerp(Vec a, Vec b, float t)
{
    return a + (b - a) * t;
}
Vec Cross(Vec a, Vec b)
{
    return V(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// Row vector times matrix, as mul(v, M).
Vec Mul(Vec v, const D3DXMATRIX& m)
{
    // Each result component is the dot product of v with one column, so the translation sits in
    // row 3 and is scaled by v.w. A vector with w of 0 is turned and scaled but not moved.
    Vec r;
    for (int c = 0; c < 4; ++c)
        r[c] = v.x * m.m[0][c] + v.y * m.m[1][c] + v.z * m.m[2][c] + v.w * m.m[3][c];
    return r;
}
D3DXMATRIX Identity()
{
    return D3DXMATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
}

// ---- textures: the device's copy and the one sampled here ----

enum class Address
{
    Wrap,
    Clamp,
    Border // white
};

// A square texture with one level, its rows stored top to bottom. The size of 4 is also assumed by
// Solid, which fills 16 texels, by the 16-step loops in MakeTextures and by CorpusDraw::Upload.
struct CpuTexture
{
    int size = 4;
    std::vector<Vec> texels; // as stored: bytes over 255
    Vec Texel(int x, int y, Address a) const
    {
        // Must come before the clamps below, which would otherwise pull an outside coordinate back
        // to an edge texel and hide the border.
        if (a == Address::Border && (x < 0 || y < 0 || x >= size || y >= size))
            return V(1, 1, 1, 1);
        if (a == Address::Wrap)
        {
            // The remainder of a negative number is negative in C++, hence the second step: x = -1
            // gives -1, then 3 after adding 4, so the texel left of column 0 is column 3.
            x = ((x % size) + size) % size;
            y = ((y % size) + size) % size;
        }
        x = std::clamp(x, 0, size - 1);
        y = std::clamp(y, 0, size - 1);
        return texels[static_cast<size_t>(y * size + x)];
    }
};

// A sample; *uncertain is set when a point sample lies within reach of a texel boundary.
Vec Sample(const CpuTexture& t, float u, float v, bool linear, Address a, bool* uncertain)
{
    const float fu = u * static_cast<float>(t.size), fv = v * static_cast<float>(t.size);
    if (!linear)
    {
        // Within 0.02 of a texel from a boundary, the device and this code may round to different
        // texels, so such a result cannot be compared.
        auto near = [](float f) { return std::fabs(f - std::round(f)) < 0.02f; };
        // The flag is set here and never cleared, so a pixel stage that takes several samples
        // stays uncertain once one of them is.
        if (near(fu) || near(fv))
            *uncertain = true;
        return t.Texel(static_cast<int>(std::floor(fu)), static_cast<int>(std::floor(fv)), a);
    }
    // Texel centres lie at half positions. With size 4, u = 0.125 gives fu = 0.5 and x = 0, which
    // is exactly texel 0; u = 0 gives x = -0.5, so x0 = -1 and ax = 0.5, half of texel 0 and half
    // of whatever the address mode puts to its left.
    const float x = fu - 0.5f, y = fv - 0.5f;
    // floor and not a plain cast, which would round -0.5 up to 0 and lose the neighbour on the
    // outer side.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float ax = x - static_cast<float>(x0), ay = y - static_cast<float>(y0);
    Vec top = Lerp(t.Texel(x0, y0, a), t.Texel(x0 + 1, y0, a), ax);
    Vec bottom = Lerp(t.Texel(x0, y0 + 1, a), t.Texel(x0 + 1, y0 + 1, a), ax);
    return Lerp(top, bottom, ay);
}

// ---- the draw ----

struct CorpusVertex
{
    float pos[4];
    float normal[3];
    float tangent[3];
    float uv[2];
    float weights[4];
    // Four bone indices of a byte each; the skinning formula pairs weight i with byte i counted
    // from the low end.
    D3DCOLOR indices;
    float life, size;
    D3DCOLOR colour;
};

// The second number of each row is the byte offset of a CorpusVertex member and has to follow any
// change to that struct: four floats of position end at 16, the normal at 28, the tangent at 40,
// and so on to colour at 76, for a stride of 80. Life travels as the second texture coordinate and
// size as the point size.
const D3DVERTEXELEMENT9 kCorpusElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 16, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, 28, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TANGENT, 0},
    {0, 40, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {0, 48, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDWEIGHT, 0},
    {0, 64, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_BLENDINDICES, 0},
    {0, 68, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    {0, 72, D3DDECLTYPE_FLOAT1, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_PSIZE, 0},
    {0, 76, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END()};

Vec Pos(const CorpusVertex& v)
{
    return V(v.pos[0], v.pos[1], v.pos[2], v.pos[3]);
}
Vec Normal(const CorpusVertex& v)
{
    return V(v.normal[0], v.normal[1], v.normal[2]);
}
Vec Uv(const CorpusVertex& v)
{
    return V(v.uv[0], v.uv[1]);
}

// The most interpolated outputs a case uses. Slots a vertex stage does not fill stay zero and are
// interpolated without effect.
constexpr int kOutputs = 4;
// What a case's vertex stage returns: the clip-space position, divided by w only in Expected, and
// the values that reach the pixel stage under the same slot numbers.
struct VsOut
{
    Vec pos;
    std::array<Vec, kOutputs> o{};
};
// Input to a pixel stage and also its way to report back: besides the colour it returns, the stage
// may set uncertain to drop the pixel from the comparison, or killed to leave the background
// there.
struct PsIn
{
    std::array<Vec, kOutputs> o{};
    std::array<Vec, kOutputs> ddx{}, ddy{}; // per pixel to the right and down
    bool uncertain = false;
    bool killed = false;
};

// Expected works out SrcAlphaOne as colour times alpha with nothing added, which holds because the
// target is cleared to black.
enum class Blend
{
    None,
    SrcAlphaOne
};

// One draw and its reference formulas. The vertex function feeds both sides: MakeGrid's vertices
// go to the device and also through vs and ps. The initialisers in Cases are positional, so the
// order of the members matters, and the last two may be left out.
struct CorpusCase
{
    const char* name;
    const char* file;
    const char* technique;
    UINT pass;
    // A finer grid matters where the vertex stage is not linear, since its results are
    // interpolated across each cell.
    int grid; // cells a side of the drawn grid over the view
    // The vertex at grid position s, t (0..1 from the top left).
    std::function<CorpusVertex(float s, float t)> vertex;
    std::function<VsOut(const CorpusVertex&)> vs;
    std::function<Vec(PsIn&)> ps;
    Blend blend = Blend::None;
    // Bit 0 is red, bit 1 green and bit 2 blue. Expected gives a masked channel 0, the value left
    // by the clear.
    DWORD writeMask = 0xF;
};

// The base vertex that the cases adjust. Grid position (0.25, 0.25) becomes x = -0.5, y = 0.5,
// with t turned over because clip space points up. Depth is 0.5 and w is 1, the normal faces the
// viewer along -Z, and life, size, indices and colour stay zero.
CorpusVertex Flat(float s, float t)
{
    CorpusVertex v{};
    const float x = s * 2 - 1, y = 1 - t * 2;
    const float p[4] = {x, y, 0.5f, 1}, n[3] = {0, 0, -1}, tg[3] = {1, 0, 0}, uv[2] = {s, t}, w[4] = {1, 0, 0, 0};
    std::memcpy(v.pos, p, sizeof p);
    std::memcpy(v.normal, n, sizeof n);
    std::memcpy(v.tangent, tg, sizeof tg);
    std::memcpy(v.uv, uv, sizeof uv);
    std::memcpy(v.weights, w, sizeof w);
    return v;
}

// The textures every case names, made once per test from fixed patterns.
struct Textures
{
    CpuTexture diffuse, scene, bloom, shadow, blend, layer[4], ripple, reflection, particle, colour, bump, leaf, ramp;
};

// Makes a repeatable pattern whose channels differ. Texel (1, 2) with seed 1 has a first channel
// of 53 + 194 + 0 + 71 = 318, and 318 modulo 256 is 62, so 62/255 is stored. As each value is a
// whole number of 255ths, uploading it loses nothing.
CpuTexture Pattern(int seed)
{
    CpuTexture t;
    for (int y = 0; y < t.size; ++y)
        for (int x = 0; x < t.size; ++x)
        {
            auto byte = [&](int k) {
                return static_cast<float>((x * 53 + y * 97 + k * 31 + seed * 71) % 256) / 255.0f;
            };
            t.texels.push_back(V(byte(0), byte(1), byte(2), byte(3)));
        }
    return t;
}

CpuTexture Solid(float r, float g, float b, float a = 1)
{
    CpuTexture t;
    // Rounds to what an 8-bit channel can hold, so that the formulas read the same value the
    // device does.
    auto q = [](float f) { return std::round(f * 255.0f) / 255.0f; };
    t.texels.assign(16, V(q(r), q(g), q(b), q(a)));
    return t;
}

Textures MakeTextures()
{
    Textures t;
    t.diffuse = Pattern(1);
    t.scene = Pattern(2);
    t.bloom = Pattern(3);
    // Only gives the shadow map its 16 texels; the loop below replaces each of them.
    t.shadow = Pattern(4);
    for (int i = 0; i < 16; ++i)
        t.shadow.texels[static_cast<size_t>(i)] =
            (i * 7) % 3 == 0 ? V(0.2f, 0.2f, 0.2f, 1) : V(0.9f, 0.9f, 0.9f, 1); // depths either side of 0.5
    t.blend = Pattern(5);
    t.layer[0] = Solid(0.8f, 0.2f, 0.1f);
    t.layer[1] = Solid(0.1f, 0.7f, 0.2f);
    t.layer[2] = Solid(0.2f, 0.3f, 0.9f);
    t.layer[3] = Solid(0.9f, 0.9f, 0.6f);
    t.ripple = Pattern(6);
    t.reflection = Pattern(7);
    t.particle = Pattern(8);
    // Steps of 5 in a texture 4 wide run down the diagonal: texels 0, 5, 10 and 15.
    for (int i = 0; i < 16; i += 5)
        t.particle.texels[static_cast<size_t>(i)].w = 0; // clipped texels
    t.colour = Pattern(9);
    t.bump = Pattern(10);
    for (Vec& n : t.bump.texels)
        n.z = std::round((0.8f + n.z * 0.2f) * 255.0f) / 255.0f; // facing mostly out
    t.leaf = Pattern(11);
    // Four bands across, the same in every row.
    const float bands[4] = {0.2f, 0.45f, 0.75f, 1.0f};
    // Serves to allocate the 16 texels that the loop then overwrites.
    t.ramp = Solid(0, 0, 0);
    for (int i = 0; i < 16; ++i)
    {
        // The column i % 4 picks the band. For 0.75 this gives 191.25, stored as 191/255, and the
        // blue channel is taken from that rounded value: 191 * 0.9 = 171.9, stored as 172/255.
        const float b = std::round(bands[i % 4] * 255.0f) / 255.0f;
        t.ramp.texels[static_cast<size_t>(i)] = V(b, b, std::round(b * 0.9f * 255.0f) / 255.0f, 1);
    }
    return t;
}

// Builds the set on the first call and returns the same object afterwards, so the formulas and
// SetParameters read identical texels, and references to it stay valid in the lambdas that Cases
// returns.
const Textures& Tex()
{
    static const Textures t = MakeTextures();
    return t;
}

// ---- the formulas of each sample ----

const D3DXMATRIX kIdentity = Identity();
// The eye and fog values are shared by the formulas and SetParameters, so a change here reaches
// both sides.
const Vec kEye = V(0.3f, 0.2f, -2);
// x is the distance where fog starts and y the distance where it is complete.
const Vec kFogParams = V(1.5f, 4, 0, 0);
const Vec kFogColour = V(0.55f, 0.6f, 0.7f);

// 0 is clear and 1 fully fogged: a distance of 2 gives (2 - 1.5) / (4 - 1.5) = 0.2. The fog case
// further down uses the opposite sense, where 1 means clear.
float FogFactor(Vec world)
{
    return Sat((Len3(world - kEye) - kFogParams.x) / (kFogParams.y - kFogParams.x));
}

// Bones of the skinning sample: scale and move by index.
D3DXMATRIX Bone(int k)
{
    const float s = 0.8f + 0.01f * static_cast<float>(k);
    return D3DXMATRIX(s, 0, 0, 0, 0, s, 0.05f, 0, 0, 0, 1, 0, 0.02f * static_cast<float>(k) - 0.2f,
                      0.01f * static_cast<float>(k), 0, 1);
}

// The environment cube: one colour a face, in the order +X, -X, +Y, -Y, +Z, -Z.
const D3DCOLOR kCubeFaces[6] = {0xFFE04020, 0xFF20A040, 0xFF90C0F0, 0xFF403020, 0xFFF0F0A0, 0xFF6040C0};

// The face a direction picks; *uncertain where two axes are nearly as long.
Vec CubeFace(Vec r, bool* uncertain)
{
    int axis = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(r[i]) > std::fabs(r[axis]))
            axis = i;
    for (int i = 0; i < 3; ++i)
        if (i != axis && std::fabs(std::fabs(r[i]) - std::fabs(r[axis])) < 0.02f * std::fabs(r[axis]))
            *uncertain = true;
    // Each axis has two entries, positive first. For r = (0.2, -0.9, 0.3) the axis is 1 and
    // negative, so entry 3 is read.
    const D3DCOLOR f = kCubeFaces[axis * 2 + (r[axis] < 0 ? 1 : 0)];
    return V(static_cast<float>((f >> 16) & 0xFF) / 255.0f, static_cast<float>((f >> 8) & 0xFF) / 255.0f,
             static_cast<float>(f & 0xFF) / 255.0f, 1);
}

// x, y and z are the position and w the radius of reach. The last light has a radius of 0.3 at
// depth 0 while the surface lies at depth 0.5, so it never reaches any vertex or pixel and
// exercises the out-of-range path.
const Vec kLightPositions[4] = {V(-0.5f, 0.5f, 0, 1.2f), V(0.6f, 0.2f, -0.3f, 0.9f), V(0, -0.7f, 0.2f, 1.5f),
                                V(0.8f, -0.8f, 0, 0.3f)};
const Vec kLightColours[4] = {V(0.5f, 0.15f, 0.1f, 1), V(0.1f, 0.5f, 0.15f, 1), V(0.1f, 0.15f, 0.5f, 1),
                              V(0.4f, 0.4f, 0, 1)};

// Builds the table of draws. The stage functions run after this function has returned, so its
// locals (matrices, luminance, loop counters) are captured by value, while tx may be captured by
// reference because it names the static object behind Tex. Constants written into the formulas,
// such as the time, wave height and thresholds, have to agree with SetParameters or with the
// effect.
std::vector<CorpusCase> Cases()
{
    std::vector<CorpusCase> c;
    const Textures& tx = Tex();

    // Lighting: a bent normal across the view, fog from the eye.
    auto litVertex = [](float s, float t) {
        CorpusVertex v = Flat(s, t);
        v.normal[0] = v.pos[0] * 0.6f;
        v.normal[1] = v.pos[1] * 0.6f;
        return v;
    };
    c.push_back({"lighting", "lighting.fx", "Lit", 0, 1, litVertex,
                 [](const CorpusVertex& v) {
                     VsOut o;
                     o.pos = Mul(Pos(v), kIdentity);
                     Vec world = Pos(v);
                     // The normal and the vector to the eye are passed on unnormalised; the pixel
                     // stage normalises them after interpolation, which shortens them between
                     // vertices.
                     o.o = {Uv(v), Normal(v), kEye - world, V(FogFactor(world))};
                     return o;
                 },
                 [&tx](PsIn& in) {
                     Vec n = Norm3(in.o[1]);
                     // The constant is the way the light travels, so it is negated to point
                     // towards the light.
                     Vec l = -Norm3(V(0.3f, -1.0f, 0.2f));
                     Vec h = Norm3(l + Norm3(in.o[2]));
                     float diffuse = Sat(Dot3(n, l));
                     // The last factor removes highlights from surfaces turned away from the
                     // light, where the half vector could still line up with the normal.
                     float specular = std::pow(Sat(Dot3(n, h)), 24.0f) * (diffuse > 0 ? 1.0f : 0.0f);
                     Vec base = Sample(tx.diffuse, in.o[0].x, in.o[0].y, true, Address::Wrap, &in.uncertain);
                     Vec lc = V(1.0f, 0.95f, 0.85f);
                     Vec colour = base * (V(0.2f, 0.2f, 0.25f) + lc * diffuse) + lc * specular;
                     Vec r = Lerp(colour, kFogColour, in.o[3].x);
                     r.w = base.w;
                     return r;
                 }});

    // Skinning: two bones a vertex, chosen by corner.
    c.push_back({"skinning", "skinning.fx", "Skinned", 0, 2,
                 [](float s, float t) {
                     CorpusVertex v = Flat(s, t);
                     // The grid has 2 cells a side, so s and t are 0, 0.5 or 1 and each of the
                     // nine vertices gets its own pair: s = t = 0.5 gives a = 4 and b = 21. a runs
                     // from 0 to 8 and b from 17 to 25, inside the 26 bones that SetParameters
                     // uploads.
                     const int a = static_cast<int>(s * 2 + t * 6), b = 25 - a;
                     // The third index names a real bone but carries zero weight, so the picture
                     // would change if weights were paired with the wrong index bytes.
                     v.indices = static_cast<D3DCOLOR>(a | (b << 8) | (3 << 16));
                     const float w[4] = {0.6f, 0.4f, 0, 0};
                     std::memcpy(v.weights, w, sizeof w);
                     v.normal[0] = s - 0.5f;
                     v.normal[1] = 0.3f + t * 0.5f;
                     return v;
                 },
                 [](const CorpusVertex& v) {
                     Vec p = V(0), n = V(0);
                     for (int i = 0; i < 4; ++i)
                     {
                         const int index = static_cast<int>((v.indices >> (8 * i)) & 0xFF);
                         const D3DXMATRIX m = Bone(index);
                         D3DXMATRIX m3 = m;
                         // Keeps the bone's move out of the normal; the w of 0 in the Mul below
                         // has the same effect.
                         m3.m[3][0] = m3.m[3][1] = m3.m[3][2] = 0;
                         p = p + Mul(Pos(v), m) * v.weights[i];
                         n = n + Mul(V(v.normal[0], v.normal[1], v.normal[2], 0), m3) * v.weights[i];
                     }
                     VsOut o;
                     // The blend weights add up to 1, so w is set outright and not accumulated.
                     o.pos = V(p.x, p.y, p.z, 1);
                     float d = Sat(Dot3(Norm3(n), V(0, 1, 0)));
                     o.o[0] = V(d, d, d, d);
                     o.o[1] = Uv(v);
                     return o;
                 },
                 [&tx](PsIn& in) {
                     return Sample(tx.diffuse, in.o[1].x, in.o[1].y, true, Address::Wrap, &in.uncertain) * in.o[0];
                 }});

    // The bloom passes over a quad whose texture coordinates are moved by half a texel.
    auto quadVs = [](const CorpusVertex& v) {
        VsOut o;
        o.pos = V(v.pos[0], v.pos[1], 0, 1);
        // 0.125 is half of one texel in a texture 4 wide.
        o.o[0] = Uv(v) + V(0.125f, 0.125f);
        return o;
    };
    const Vec luminance = V(0.299f, 0.587f, 0.114f);
    c.push_back({"bright pass", "posteffect.fx", "Bloom", 0, 1, Flat, quadVs, [&tx, luminance](PsIn& in) {
                     Vec s = Sample(tx.scene, in.o[0].x, in.o[0].y, true, Address::Clamp, &in.uncertain);
                     float bright = Dot3(s, luminance);
                     // Fades in above the threshold instead of switching: a brightness of 0.65
                     // gives 0.35 / 0.7 = 0.5, and anything at or below 0.3 gives black. The 0.3
                     // is the Threshold set in SetParameters.
                     return s * Sat((bright - 0.3f) / (1 - 0.3f));
                 }});
    // Passes 1 and 2 of the technique. Both read the fixed bloom texture and not the result of the
    // pass before, so each pass is checked on its own.
    for (int d = 0; d < 2; ++d)
        c.push_back({d ? "vertical blur" : "horizontal blur", "posteffect.fx", "Bloom", static_cast<UINT>(1 + d), 1,
                     Flat, quadVs, [&tx, d](PsIn& in) {
                         const float weights[5] = {0.06f, 0.24f, 0.4f, 0.24f, 0.06f};
                         Vec sum = V(0);
                         for (int i = 0; i < 5; ++i)
                         {
                             // Whole-texel steps of 0.25 from -0.5 to 0.5. The weights add up to
                             // 1, so the blur keeps the overall brightness.
                             float off = 0.25f * static_cast<float>(i - 2);
                             sum = sum + Sample(tx.bloom, in.o[0].x + (d ? 0 : off), in.o[0].y + (d ? off : 0), true,
                                                Address::Clamp, &in.uncertain) *
                                             weights[i];
                         }
                         return sum;
                     }});
    c.push_back({"combine", "posteffect.fx", "Bloom", 3, 1, Flat, quadVs, [&tx](PsIn& in) {
                     // The sum can pass 1; Expected clamps it just as the render target does.
                     return Sample(tx.scene, in.o[0].x, in.o[0].y, true, Address::Clamp, &in.uncertain) +
                            Sample(tx.bloom, in.o[0].x, in.o[0].y, true, Address::Clamp, &in.uncertain) * 0.8f;
                 }});

    // The shadow map read at four half-texel taps through the light's projection.
    D3DXMATRIX light(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 1);
    c.push_back({"shadowed", "shadowmap.fx", "Shadowed", 0, 1, Flat,
                 [light](const CorpusVertex& v) {
                     // Maps clip space to texture space, -1..1 to 0..1 with y turned over: x = 0.5
                     // becomes 0.75 and y = 1 becomes 0.
                     const D3DXMATRIX bias(0.5f, 0, 0, 0, 0, -0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1);
                     VsOut o;
                     o.pos = Pos(v);
                     Vec l = Mul(Pos(v), light);
                     o.o[0] = Mul(l, bias);
                     o.o[1] = V(l.z / l.w);
                     return o;
                 },
                 [&tx](PsIn& in) {
                     float lit = 0;
                     const Vec coord = in.o[0];
                     for (Vec off : {V(-0.5f, -0.5f), V(0.5f, -0.5f), V(-0.5f, 0.5f), V(0.5f, 0.5f)})
                     {
                         // The half-texel offset is multiplied by w so that it is still half a
                         // texel after the division by s.w below. With w of 1 the taps around 0.75
                         // fall at 0.625 and 0.875.
                         Vec s = coord + V(off.x * coord.w / 4, off.y * coord.w / 4);
                         float depth = Sample(tx.shadow, s.x / s.w, s.y / s.w, false, Address::Border, &in.uncertain).x;
                         // The small bias stops a surface from shadowing itself when the stored
                         // depth is its own. Taps outside the map read the white border, depth 1,
                         // and count as lit. Each lit tap adds a quarter in the end.
                         lit += depth + 0.0015f < in.o[1].x ? 0.0f : 1.0f;
                     }
                     return V(lit * 0.25f, lit * 0.25f, lit * 0.25f, 1);
                 }});
    D3DXMATRIX depthLight = light;
    // Tilts depth across the view so the picture is not flat: z = 0.3x + 0.5, from 0.2 at the left
    // to 0.8 at the right. SetParameters applies the same tilt when the technique is Depth.
    depthLight.m[0][2] = 0.3f;
    c.push_back({"depth", "shadowmap.fx", "Depth", 0, 1, Flat,
                 [depthLight](const CorpusVertex& v) {
                     VsOut o;
                     o.pos = Mul(Pos(v), depthLight);
                     o.o[0] = V(o.pos.z / o.pos.w);
                     return o;
                 },
                 [](PsIn& in) { return V(in.o[0].x, in.o[0].x, in.o[0].x, in.o[0].x); }, Blend::None, 0x1});

    // Terrain: four solid layers mixed by the blend map, the sun and fog.
    c.push_back({"terrain", "terrain.fx", "Terrain", 0, 1,
                 [](float s, float t) {
                     CorpusVertex v = Flat(s, t);
                     v.normal[0] = s - 0.5f;
                     v.normal[1] = 1;
                     v.normal[2] = t - 1;
                     return v;
                 },
                 [](const CorpusVertex& v) {
                     VsOut o;
                     o.pos = Pos(v);
                     // The second output is the tiled layer coordinate. The pixel formula never
                     // reads it, because a solid layer has the same colour at any coordinate.
                     o.o = {Uv(v), Uv(v) * 32.0f, Normal(v), V(FogFactor(Pos(v)))};
                     return o;
                 },
                 [&tx](PsIn& in) {
                     Vec w = Sample(tx.blend, in.o[0].x, in.o[0].y, true, Address::Clamp, &in.uncertain);
                     // Makes the four weights add up to 1, so the layers' brightness does not
                     // depend on the blend map's sum. The lower bound avoids a division by zero
                     // where all four channels are black.
                     w = w * (1.0f / std::max(w.x + w.y + w.z + w.w, 0.001f));
                     Vec colour = V(0);
                     for (int i = 0; i < 4; ++i)
                         colour = colour + tx.layer[i].texels[0] * w[i];
                     // The sun vector is used at its own length, about 0.98, and is not normalised
                     // here. The 0.2 is ambient light that remains where the sun does not reach.
                     float sun = Sat(Dot3(Norm3(in.o[2]), -V(0.4f, -0.8f, 0.4f))) * 0.8f + 0.2f;
                     Vec r = Lerp(colour * sun, kFogColour, in.o[3].x);
                     r.w = 1;
                     return r;
                 }});

    // Water: the surface lifted by the waves per vertex, the reflection bent by the ripples.
    c.push_back({"water", "water.fx", "Water", 0, 2, Flat,
                 [](const CorpusVertex& v) {
                     Vec p = Pos(v);
                     float phase = p.x * 0.7f + p.z * 0.7f + 0.5f;
                     // The 0.2 matches WaveHeight, and the 0.5 in the phase above matches Time. At
                     // x = 0 and z = 0.5 the phase is 0.35 + 0.5 = 0.85.
                     p.y += (std::sin(phase) + 0.5f * std::cos(phase)) * 0.2f;
                     VsOut o;
                     o.pos = p;
                     // Eight ripple tiles over the view, scrolled by time 0.5 at speed 0.05 along
                     // (0.7, 0.7), a shift of 0.0175.
                     o.o[0] = Uv(v) * 8.0f + V(0.7f, 0.7f) * (0.5f * 0.05f);
                     // The whole displaced position, w included, so the pixel stage can project it
                     // to the screen again.
                     o.o[1] = p;
                     return o;
                 },
                 [&tx](PsIn& in) {
                     // Only x and y of the decoded ripple are used, as a small offset to the
                     // reflection lookup, so it is not normalised.
                     Vec n = Sample(tx.ripple, in.o[0].x, in.o[0].y, true, Address::Wrap, &in.uncertain) * 2.0f -
                             V(1, 1, 1, 1);
                     Vec screen = V(in.o[1].x / in.o[1].w * 0.5f + 0.5f, in.o[1].y / in.o[1].w * -0.5f + 0.5f);
                     Vec reflection = Sample(tx.reflection, screen.x + n.x * 0.03f, screen.y + n.y * 0.03f, false,
                                             Address::Clamp, &in.uncertain);
                     // The same sum as HLSL's fwidth: the absolute change to the next pixel right
                     // plus that to the next pixel down, for each coordinate.
                     Vec fw = V(std::fabs(in.ddx[0].x) + std::fabs(in.ddy[0].x),
                                std::fabs(in.ddx[0].y) + std::fabs(in.ddy[0].y));
                     float edge = Sat(Len3(fw) * 4);
                     Vec r = Lerp(reflection, V(0.02f, 0.1f, 0.15f), 0.3f + 0.2f * edge);
                     r.w = 1;
                     return r;
                 }});

    // Particles: one camera-facing quad around its centre, clipped where the texture is clear,
    // added to the black view by its alpha.
    c.push_back({"particles", "particles.fx", "Particles", 0, 1,
                 [](float s, float t) {
                     CorpusVertex v = Flat(s, t);
                     // All four vertices share one centre; the vertex stage spreads them using the
                     // corner stored in uv.
                     v.pos[0] = 0.1f;
                     v.pos[1] = -0.1f;
                     v.uv[0] = s * 2 - 1; // the corner
                     v.uv[1] = 1 - t * 2;
                     v.life = 0.25f;
                     v.size = 0.5f;
                     return v;
                 },
                 [](const CorpusVertex& v) {
                     // 0.5 * 1.25 = 0.625, so the quad spans x from -0.525 to 0.725 and y from
                     // -0.725 to 0.525, leaving a black margin that is compared too.
                     float size = v.size * (1 + v.life);
                     VsOut o;
                     o.pos = V(v.pos[0] + v.uv[0] * size, v.pos[1] + v.uv[1] * size, v.pos[2], 1);
                     // A quarter of the way through its life the colour is (0.825, 0.675, 0.375)
                     // with alpha 0.75.
                     o.o[0] = Lerp(V(1, 0.8f, 0.4f, 1), V(0.3f, 0.3f, 0.3f, 0), v.life);
                     // Corner -1..1 becomes texture coordinate 0..1 with y turned over, so the top
                     // corner, 1, reads row 0.
                     o.o[1] = V(v.uv[0] * 0.5f + 0.5f, v.uv[1] * -0.5f + 0.5f);
                     return o;
                 },
                 [&tx](PsIn& in) {
                     Vec colour =
                         Sample(tx.particle, in.o[1].x, in.o[1].y, true, Address::Wrap, &in.uncertain) * in.o[0];
                     // Filtered alpha may differ by about one step of 255 on the device, which
                     // close to the threshold would decide whether the pixel is drawn at all.
                     if (std::fabs(colour.w - 0.01f) < 0.004f)
                         in.uncertain = true;
                     // As HLSL's clip does, drops the pixel only when the value is below zero.
                     in.killed = colour.w - 0.01f < 0;
                     return colour;
                 },
                 Blend::SrcAlphaOne});

    // Point lights per vertex of a finer grid; the pixel stage's highlight branch.
    for (const char* technique : {"Points", "PointsOlder"})
        c.push_back({technique, "pointlights.fx", technique, 0, 8,
                     [](float s, float t) {
                         CorpusVertex v = Flat(s, t);
                         v.normal[0] = v.pos[0] * 0.3f;
                         v.normal[1] = v.pos[1] * 0.3f;
                         return v;
                     },
                     [](const CorpusVertex& v) {
                         Vec n = Norm3(Normal(v));
                         Vec colour = V(0.1f, 0.1f, 0.1f);
                         for (int i = 0; i < 4; ++i)
                         {
                             Vec toLight = kLightPositions[i] - Pos(v);
                             float d = Len3(toLight);
                             // Beyond the radius a light adds nothing. Within it the falloff is
                             // squared: half the radius away gives 0.5 and so a quarter of the
                             // light.
                             if (d < kLightPositions[i].w)
                             {
                                 float falloff = 1 - d / kLightPositions[i].w;
                                 colour =
                                     colour + kLightColours[i] * (Sat(Dot3(n, toLight * (1 / d))) * falloff * falloff);
                             }
                         }
                         VsOut o;
                         o.pos = Pos(v);
                         // Adding the light colours has also added up their w, so alpha is set
                         // back to 1.
                         o.o[0] = V(colour.x, colour.y, colour.z, 1);
                         return o;
                     },
                     [](PsIn& in) {
                         Vec colour = in.o[0];
                         float level = Dot3(colour, V(0.333f, 0.333f, 0.333f));
                         // On either side of 0.35 the result jumps from dimmed to highlighted, so
                         // pixels this close to the limit are left out.
                         if (std::fabs(level - 0.35f) < 0.004f)
                             in.uncertain = true;
                         Vec r = level > 0.35f ? Lerp(colour, V(1, 1, 1, 1), 0.5f) : colour * 0.75f;
                         r.w = colour.w;
                         return r;
                     }});

    // Point lights per pixel, counted in the pixel shader's loop; the pass's own ambient.
    c.push_back({"PixelLights", "pixellights.fx", "PixelLights", 0, 8,
                 [](float s, float t) {
                     CorpusVertex v = Flat(s, t);
                     v.normal[0] = v.pos[0] * 0.3f;
                     v.normal[1] = v.pos[1] * 0.3f;
                     return v;
                 },
                 [](const CorpusVertex& v) {
                     VsOut o;
                     o.pos = Pos(v);
                     o.o[0] = V(v.pos[0], v.pos[1], v.pos[2]);
                     o.o[1] = Normal(v);
                     return o;
                 },
                 [](PsIn& in) {
                     Vec n = Norm3(in.o[1]);
                     Vec colour = V(0.1f, 0.05f, 0.15f);
                     for (int i = 0; i < 4; ++i)
                     {
                         Vec toLight = kLightPositions[i] - in.o[0];
                         float d = Len3(toLight);
                         // The clamp takes the place of the distance test in the per-vertex case:
                         // past the radius the value is negative and becomes 0, with the same
                         // result.
                         float falloff = Sat(1 - d / kLightPositions[i].w);
                         colour = colour + kLightColours[i] * (Sat(Dot3(n, toLight * (1 / d))) * falloff * falloff);
                     }
                     return V(colour.x, colour.y, colour.z, 1);
                 }});

    // Normal mapping in tangent space, the gloss masked by the colour map's alpha.
    c.push_back({"normal map", "normalmap.fx", "Bumped", 0, 1, Flat,
                 [](const CorpusVertex& v) {
                     // With the flat vertex's normal (0, 0, -1) and tangent (1, 0, 0) the cross
                     // product is (0, -1, 0), which points down the screen as v does. Swapping the
                     // operands would turn the bumps over vertically.
                     Vec t = V(v.tangent[0], v.tangent[1], v.tangent[2]), n = Normal(v), b = Cross(n, t);
                     // Dotting with the three axes moves a vector into tangent space, where the
                     // texels of the bump map can be used directly.
                     auto toTangent = [&](Vec x) { return V(Dot3(t, x), Dot3(b, x), Dot3(n, x)); };
                     VsOut o;
                     o.pos = Pos(v);
                     o.o[0] = Uv(v);
                     o.o[1] = toTangent(V(0, 0, -2) - Pos(v));
                     o.o[2] = toTangent(kEye - Pos(v));
                     return o;
                 },
                 [&tx](PsIn& in) {
                     Vec base = Sample(tx.colour, in.o[0].x, in.o[0].y, true, Address::Clamp, &in.uncertain);
                     Vec n = Norm3(Sample(tx.bump, in.o[0].x, in.o[0].y, true, Address::Clamp, &in.uncertain) * 2.0f -
                                   V(1, 1, 1, 1));
                     Vec l = Norm3(in.o[1]);
                     // Mirrors the direction to the light about the normal, to be compared with
                     // the direction to the eye.
                     Vec r = -l + n * (2 * Dot3(n, l));
                     float diffuse = Sat(Dot3(n, l));
                     const float facing = Sat(Dot3(r, Norm3(in.o[2])));
                     float gloss = std::pow(facing, 16.0f) * base.w;
                     // Where the gloss is steep, the filter's 8-bit weights move it past the tolerance.
                     if (16.0f * std::pow(facing, 15.0f) * base.w > 0.1f)
                         in.uncertain = true;
                     Vec out = base * diffuse + V(1, 1, 1) * gloss;
                     out.w = 1;
                     return out;
                 }});

    // Vertex colours under fog worked out per vertex, linear in one technique, exponential in the other.
    for (int mode = 0; mode < 2; ++mode)
        c.push_back({mode ? "fog exp" : "fog linear", "fog.fx", mode ? "FogExp" : "FogLinear", 0, 2,
                     [](float s, float t) {
                         CorpusVertex v = Flat(s, t);
                         v.pos[2] = 0.1f + 0.8f * t; // further off down the view
                         auto b = [](float f) { return static_cast<D3DCOLOR>(std::lround(f * 255.0f)); };
                         // Packs alpha 255, then red s, green t and blue 1 - s/2. At s = 0.5 red
                         // is 127.5, rounded to 128.
                         v.colour = 0xFF000000u | b(s) << 16 | b(t) << 8 | b(1 - s * 0.5f);
                         return v;
                     },
                     [mode](const CorpusVertex& v) {
                         VsOut o;
                         o.pos = Pos(v);
                         // Read back from the packed bytes so that their rounding is included:
                         // 128/255, not 0.5.
                         o.o[0] = V(static_cast<float>((v.colour >> 16) & 0xFF) / 255.0f,
                                    static_cast<float>((v.colour >> 8) & 0xFF) / 255.0f,
                                    static_cast<float>(v.colour & 0xFF) / 255.0f, 1);
                         const float d = Len3(Pos(v) - kEye);
                         // Here 1 means no fog, so the pixel stage blends from the fog colour
                         // towards the vertex colour. At distance 2 the linear form gives (4 - 2)
                         // / 2.5 = 0.8 and the exponential one exp(-1), about 0.37.
                         o.o[1] =
                             V(mode ? std::exp(-d * 0.5f) : Sat((kFogParams.y - d) / (kFogParams.y - kFogParams.x)));
                         return o;
                     },
                     [](PsIn& in) {
                         Vec r = Lerp(kFogColour, in.o[0], in.o[1].x);
                         r.w = in.o[0].w;
                         return r;
                     }});

    // Foliage: the tips moved by three waves of wind, texels under the reference cut.
    c.push_back({"foliage", "foliage.fx", "Foliage", 0, 4, Flat,
                 [](const CorpusVertex& v) {
                     const float waves[3][2] = {{1.0f, 2.1f}, {0.5f, 3.7f}, {0.25f, 5.3f}};
                     // 1 along the top edge, where v is 0, and 0 along the bottom, which keeps the
                     // roots still.
                     const float bend = 1 - v.uv[1];
                     float sx = 0, sy = 0;
                     for (const auto& w : waves)
                     {
                         // Each wave holds an amplitude and a speed. The 0.5 is the Time
                         // parameter, and the x term makes neighbouring columns sway out of step.
                         const float phase = 0.5f * w[1] + v.pos[0] * 1.3f;
                         sx += w[0] * std::sin(phase);
                         sy += w[0] * std::cos(phase) * 0.5f;
                     }
                     VsOut o;
                     o.pos = V(v.pos[0] + sx * 0.08f * bend, v.pos[1] + sy * 0.08f * bend, v.pos[2], 1);
                     o.o[0] = Uv(v);
                     o.o[1] = V(0.6f + 0.4f * bend);
                     return o;
                 },
                 [&tx](PsIn& in) {
                     Vec leaf = Sample(tx.leaf, in.o[0].x, in.o[0].y, true, Address::Clamp, &in.uncertain);
                     if (std::fabs(leaf.w - 0.5f) < 0.006f)
                         in.uncertain = true;
                     // A cut texel leaves the black of the clear behind it, and those pixels are
                     // compared as black.
                     in.killed = leaf.w - 0.5f < 0;
                     Vec r = leaf * in.o[1].x;
                     r.w = 1;
                     return r;
                 }});

    // Toon: half-Lambert through the ramp's bands, ink where the surface turns from the eye.
    c.push_back({"toon", "toon.fx", "Toon", 0, 1, litVertex,
                 [](const CorpusVertex& v) {
                     VsOut o;
                     o.pos = Pos(v);
                     o.o[0] = Normal(v);
                     o.o[1] = kEye - Pos(v);
                     return o;
                 },
                 [&tx](PsIn& in) {
                     Vec n = Norm3(in.o[0]);
                     // Moves the cosine from -1..1 to 0..1 so that the unlit side also has a place
                     // on the ramp.
                     float lambert = Dot3(n, -Norm3(V(0.9f, -0.3f, 0.3f))) * 0.5f + 0.5f;
                     // 0.125 is the centre of the first row, so only u can come close to a texel
                     // boundary. A lambert of 0.6 lands at 2.4, in column 2, the 0.75 band.
                     Vec band = Sample(tx.ramp, lambert, 0.125f, false, Address::Clamp, &in.uncertain);
                     float rim = 1 - Sat(Dot3(n, Norm3(in.o[1])));
                     if (std::fabs(rim - 0.4f) < 0.004f)
                         in.uncertain = true;
                     Vec r = rim >= 0.4f ? V(0.05f, 0.05f, 0.1f) : V(0.9f, 0.6f, 0.4f) * band;
                     r.w = 1;
                     return r;
                 }});

    // Environment mapping: the view reflected about the bent normal picks the cube's face, mixed in by Fresnel.
    c.push_back({"environment", "envmap.fx", "Environment", 0, 1, litVertex,
                 [](const CorpusVertex& v) {
                     VsOut o;
                     o.pos = Pos(v);
                     o.o[0] = Normal(v);
                     // Points from the eye to the surface, the reverse of the toon case, because
                     // the reflection formula takes the incoming direction.
                     o.o[1] = Pos(v) - kEye;
                     return o;
                 },
                 [](PsIn& in) {
                     Vec n = Norm3(in.o[0]), view = Norm3(in.o[1]);
                     // Reflects the view about the normal: v - 2(v.n)n.
                     Vec env = CubeFace(view - n * (2 * Dot3(view, n)), &in.uncertain);
                     // 0.2 when seen head on, rising to 1 at a grazing angle, which is why the
                     // view is negated to point back at the eye.
                     float fresnel = 0.2f + 0.8f * std::pow(1 - Sat(Dot3(-view, n)), 5.0f);
                     Vec r = Lerp(V(0.3f, 0.25f, 0.2f), env, fresnel);
                     r.w = 1;
                     return r;
                 }});
    return c;
}

// Every parameter the cases give a value other than its default, and every texture.
class CorpusDraw
{
public:
    CorpusDraw(IDirect3DDevice9* device) : m_device(device) {}
    ~CorpusDraw()
    {
        for (IDirect3DBaseTexture9* t : m_textures)
            t->Release();
    }

    // Returns a pointer the caller must not release, as m_textures holds the reference, or null
    // when creation fails. The texture is expected to be 4 by 4.
    IDirect3DTexture9* Upload(const CpuTexture& t)
    {
        IDirect3DTexture9* tex = nullptr;
        if (FAILED(m_device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &tex, nullptr)))
            return nullptr;
        D3DLOCKED_RECT lr;
        tex->LockRect(0, &lr, nullptr, 0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                Vec c = t.texels[static_cast<size_t>(y * 4 + x)];
                auto b = [](float f) { return static_cast<uint32_t>(std::lround(f * 255.0f)); };
                // Alpha goes in the top byte, then red, green and blue. Multiplying by 255 and
                // rounding undoes the division made when the pattern was built, so the stored byte
                // is recovered.
                const uint32_t argb = b(c.w) << 24 | b(c.x) << 16 | b(c.y) << 8 | b(c.z);
                // Rows are found through Pitch, since the driver may make a row longer than its 16
                // bytes of texels.
                std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, &argb, 4);
            }
        tex->UnlockRect(0);
        m_textures.push_back(tex);
        return tex;
    }

    IDirect3DCubeTexture9* UploadCube()
    {
        IDirect3DCubeTexture9* cube = nullptr;
        if (FAILED(m_device->CreateCubeTexture(4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr)))
            return nullptr;
        for (int f = 0; f < 6; ++f)
        {
            D3DLOCKED_RECT lr;
            cube->LockRect(static_cast<D3DCUBEMAP_FACES>(f), 0, &lr, nullptr, 0);
            // Fills each face with its single colour, in the order CubeFace indexes.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, &kCubeFaces[f], 4);
            cube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(f), 0);
        }
        m_textures.push_back(cube);
        return cube;
    }

    // Gives one effect the values the formulas assume. The effects share this list but do not all
    // have the same parameters: the costly or array ones are looked up first, and for the rest the
    // result of the call is ignored.
    void SetParameters(ID3DXEffect* fx)
    {
        const Textures& t = Tex();
        const D3DXMATRIX id = Identity();
        for (const char* m : {"WorldViewProj", "World", "ViewProj", "TerrainTransform"})
            if (fx->GetParameterByName(nullptr, m))
                fx->SetMatrix(m, &id);
        D3DXMATRIX light(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 1);
        // Needs m_technique to be set already; otherwise the Depth case would be drawn without the
        // tilt its formula has.
        if (std::string(m_technique) == "Depth")
            light.m[0][2] = 0.3f;
        fx->SetMatrix("LightViewProj", &light);
        const D3DXVECTOR4 eye(kEye.x, kEye.y, kEye.z, 0), fog(kFogParams.x, kFogParams.y, 0, 0);
        fx->SetVector("EyePosition", &eye);
        fx->SetVector("FogParams", &fog);
        // One texel of a texture 4 wide is 0.25. The camera axes are plain x and y, which is why
        // the particle formula adds the corner directly to the centre.
        const D3DXVECTOR4 texel(0.25f, 0.25f, 0, 0), right(1, 0, 0, 0), up(0, 1, 0, 0);
        fx->SetVector("TexelSize", &texel);
        fx->SetFloat("Threshold", 0.3f);
        fx->SetFloat("ShadowMapSize", 4);
        fx->SetFloat("Time", 0.5f);
        fx->SetFloat("WaveHeight", 0.2f);
        fx->SetVector("CameraRight", &right);
        fx->SetVector("CameraUp", &up);
        fx->SetFloat("Highlight", 0.35f);

        if (fx->GetParameterByName(nullptr, "LightPositions"))
        {
            // Works because a Vec has the same four floats in the same order as a D3DXVECTOR4.
            fx->SetVectorArray("LightPositions", reinterpret_cast<const D3DXVECTOR4*>(kLightPositions), 4);
            fx->SetVectorArray("LightColours", reinterpret_cast<const D3DXVECTOR4*>(kLightColours), 4);
        }
        if (fx->GetParameterByName(nullptr, "Bones"))
        {
            std::vector<float> bones;
            // 26 bones cover the highest index the skinning vertices use, 25.
            for (int k = 0; k < 26; ++k)
            {
                const D3DXMATRIX b = Bone(k);
                // Writes the four rows of each bone without their constant last column, 12 floats
                // a bone and 312 in all.
                for (int r = 0; r < 4; ++r)
                    for (int col = 0; col < 3; ++col)
                        bones.push_back(b.m[r][col]);
            }
            fx->SetFloatArray("Bones", bones.data(), static_cast<UINT>(bones.size()));
        }
        const std::pair<const char*, const CpuTexture*> maps[] = {{"DiffuseMap", &t.diffuse},
                                                                  {"SkinTexture", &t.diffuse},
                                                                  {"SceneMap", &t.scene},
                                                                  {"BloomMap", &t.bloom},
                                                                  {"ShadowMap", &t.shadow},
                                                                  {"BlendMap", &t.blend},
                                                                  {"Layer0Map", &t.layer[0]},
                                                                  {"Layer1Map", &t.layer[1]},
                                                                  {"Layer2Map", &t.layer[2]},
                                                                  {"Layer3Map", &t.layer[3]},
                                                                  {"NormalMap", &t.ripple},
                                                                  {"ReflectionMap", &t.reflection},
                                                                  {"ParticleTexture", &t.particle},
                                                                  {"ColourMap", &t.colour},
                                                                  {"BumpMap", &t.bump},
                                                                  {"LeafMap", &t.leaf},
                                                                  {"RampMap", &t.ramp}};
        // Uploads only the maps this effect declares. Each pass of the loop creates a new texture,
        // even where two names share the same source.
        for (const auto& [name, cpu] : maps)
            if (fx->GetParameterByName(nullptr, name))
                fx->SetTexture(name, Upload(*cpu));
        if (fx->GetParameterByName(nullptr, "EnvironmentMap"))
            fx->SetTexture("EnvironmentMap", UploadCube());
    }

    const char* m_technique = "";

private:
    IDirect3DDevice9* m_device;
    std::vector<IDirect3DBaseTexture9*> m_textures;
};

struct Grid
{
    std::vector<CorpusVertex> vertices;
    std::vector<uint16_t> indices; // triangle list, clockwise on screen
};

// Lays out (n + 1) squared vertices, row by row from the top left. Both the device and Expected
// use this one list, so both split the cells along the same diagonal and interpolate alike.
Grid MakeGrid(const CorpusCase& k)
{
    Grid g;
    const int n = k.grid;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            g.vertices.push_back(
                k.vertex(static_cast<float>(i) / static_cast<float>(n), static_cast<float>(j) / static_cast<float>(n)));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
        {
            // a and b are the top corners of the cell and c and d the ones below. With n = 2 the
            // second cell of the top row has a = 1, b = 2, c = 4 and d = 5. The largest grid, 8,
            // has 81 vertices, well inside 16-bit indices.
            const uint16_t a = static_cast<uint16_t>(j * (n + 1) + i), b = static_cast<uint16_t>(a + 1),
                           c = static_cast<uint16_t>(a + n + 1), d = static_cast<uint16_t>(c + 1);
            for (uint16_t x : {a, b, c, b, d, c})
                g.indices.push_back(x);
        }
    return g;
}

// The picture the case should draw, worked out here: bytes per pixel, -1 where not compared.
std::vector<std::array<int, 3>> Expected(const CorpusCase& k, const Grid& g, int width, int height)
{
    std::vector<VsOut> outs;
    for (const CorpusVertex& v : g.vertices)
        outs.push_back(k.vs(v));
    // Starts as black, equal to the clear colour, so pixels no triangle covers are compared as
    // well.
    std::vector<std::array<int, 3>> image(static_cast<size_t>(width * height), {0, 0, 0});
    for (size_t tri = 0; tri + 2 < g.indices.size(); tri += 3)
    {
        const VsOut* v[3] = {&outs[g.indices[tri]], &outs[g.indices[tri + 1]], &outs[g.indices[tri + 2]]};
        float sx[3], sy[3];
        for (int i = 0; i < 3; ++i)
        {
            // The viewport transform: divide by w, then map -1..1 to pixels, with y turned over
            // because rows count downwards.
            sx[i] = (v[i]->pos.x / v[i]->pos.w + 1) * 0.5f * static_cast<float>(width);
            sy[i] = (1 - v[i]->pos.y / v[i]->pos.w) * 0.5f * static_cast<float>(height);
        }
        // Twice the signed area. The edge values below carry the same sign, so the quotient is
        // positive inside a triangle of either winding.
        const float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
        if (std::fabs(area) < 1e-6f)
            continue;
        // Barycentrics at a screen point, and each one's distance in pixels to its edge.
        auto bary = [&](float x, float y, float b[3], float dist[3]) {
            for (int i = 0; i < 3; ++i)
            {
                const int p = (i + 1) % 3, q = (i + 2) % 3;
                // Measured against the edge opposite vertex i, so b[i] is 1 at that vertex and 0
                // on the edge.
                const float e = (sx[q] - sx[p]) * (y - sy[p]) - (sy[q] - sy[p]) * (x - sx[p]);
                b[i] = e / area;
                dist[i] = std::fabs(e) / std::hypot(sx[q] - sx[p], sy[q] - sy[p]);
            }
        };
        auto interpolate = [&](const float b[3], std::array<Vec, kOutputs>& out) {
            // Perspective-correct interpolation: each value is weighted by b/w and the sum divided
            // by the interpolated 1/w. Where every w is 1 it comes down to a plain weighted
            // average.
            float inv = 0;
            for (int i = 0; i < 3; ++i)
                inv += b[i] / v[i]->pos.w;
            for (int o = 0; o < kOutputs; ++o)
            {
                Vec sum = V(0);
                for (int i = 0; i < 3; ++i)
                    sum = sum + v[i]->o[static_cast<size_t>(o)] * (b[i] / v[i]->pos.w);
                out[static_cast<size_t>(o)] = sum * (1 / inv);
            }
        };
        for (int py = 0; py < height; ++py)
            for (int px = 0; px < width; ++px)
            {
                // Direct3D 9 samples a pixel at its integer position.
                const float x = static_cast<float>(px), y = static_cast<float>(py);
                float b[3], dist[3];
                bary(x, y, b, dist);
                if (b[0] < 0 || b[1] < 0 || b[2] < 0)
                    continue;
                auto& pixel = image[static_cast<size_t>(py * width + px)];
                // Close to an edge, rounding decides which triangle owns the pixel or whether it
                // is covered. This also leaves out the diagonals inside the grid, and the first
                // row and column of a quad that fills the view.
                if (std::min({dist[0], dist[1], dist[2]}) < 0.25f)
                {
                    pixel = {-1, -1, -1};
                    continue;
                }
                PsIn in;
                interpolate(b, in.o);
                std::array<Vec, kOutputs> right, down;
                float br[3], bd[3], d2[3];
                // Evaluated at the next pixels even when they lie outside this triangle; the
                // triangle's plane is simply extended, which gives the differences a full step on
                // each side.
                bary(x + 1, y, br, d2);
                bary(x, y + 1, bd, d2);
                interpolate(br, right);
                interpolate(bd, down);
                for (size_t o = 0; o < kOutputs; ++o)
                {
                    in.ddx[o] = right[o] - in.o[o];
                    in.ddy[o] = down[o] - in.o[o];
                }
                Vec c = k.ps(in);
                // Checked before killed, since near a clip threshold it is not known whether the
                // device drops the pixel.
                if (in.uncertain)
                {
                    pixel = {-1, -1, -1};
                    continue;
                }
                if (in.killed)
                    continue;
                // Source alpha times colour, added to black. Alpha is clamped first, as a blend
                // factor would be.
                if (k.blend == Blend::SrcAlphaOne)
                    c = c * Sat(c.w);
                // Only red, green and blue are compared, so the alpha a formula returns matters
                // for blending alone.
                for (int ch = 0; ch < 3; ++ch)
                    pixel[static_cast<size_t>(ch)] =
                        (k.writeMask >> ch) & 1 ? static_cast<int>(std::lround(Sat(c[ch]) * 255.0f)) : 0;
            }
    }
    return image;
}

} // namespace

// Each sample effect's pass drawn over the view matches the picture worked out from its own
// formulas within 2 of 255 a channel.
TEST_F(RenderTest, HlslSampleEffectsDrawWhatTheirFormulasGive)
{
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(device->CreateVertexDeclaration(kCorpusElements, &decl), D3D_OK);
    for (const CorpusCase& k : Cases())
    {
        SCOPED_TRACE(k.name);
        const std::string path = std::string(KESTRAVA_SOURCE_DIR) + "/tests/data/hlsl/" + k.file;
        ID3DXEffect* fx = nullptr;
        ID3DXBuffer* errors = nullptr;
        HRESULT hr = D3DXCreateEffectFromFileA(device, path.c_str(), nullptr, nullptr, 0, nullptr, &fx, &errors);
        // The message is copied before the buffer is released, as the assertion below still needs
        // it.
        std::string text = errors ? static_cast<const char*>(errors->GetBufferPointer()) : "";
        if (errors)
            errors->Release();
        ASSERT_EQ(hr, D3D_OK) << text;
        // Declared inside the loop body, so its textures are released after fx at the end of each
        // case.
        CorpusDraw draw(device);
        draw.m_technique = k.technique;
        draw.SetParameters(fx);
        ASSERT_EQ(fx->SetTechnique(k.technique), D3D_OK);

        // Triangles of either winding are drawn and depth plays no part, in line with Expected,
        // which tests neither.
        device->SetRenderState(D3DRS_ZENABLE, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_LIGHTING, FALSE);
        device->SetRenderState(D3DRS_FOGENABLE, FALSE);
        // The effect leaves the states its passes set.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
        device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
        // Resets filtering and addressing to point and wrap, so one case's sampler states cannot
        // carry over and hide that the next effect fails to set its own.
        for (DWORD st = 0; st < 8; ++st)
        {
            device->SetSamplerState(st, D3DSAMP_MINFILTER, D3DTEXF_POINT);
            device->SetSamplerState(st, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
            device->SetSamplerState(st, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
            device->SetSamplerState(st, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
            device->SetSamplerState(st, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        }
        // Black is what the additive case blends onto and what Expected assumes wherever nothing
        // is drawn.
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        const Grid g = MakeGrid(k);
        device->SetVertexDeclaration(decl);
        UINT passes = 0;
        ASSERT_EQ(fx->Begin(&passes, 0), D3D_OK);
        // A pass index outside the technique ends the test here, before BeginPass is given it.
        ASSERT_LT(k.pass, passes);
        ASSERT_EQ(fx->BeginPass(k.pass), D3D_OK);
        EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(g.vertices.size()),
                                                 static_cast<UINT>(g.indices.size() / 3), g.indices.data(),
                                                 D3DFMT_INDEX16, g.vertices.data(), sizeof(CorpusVertex)),
                  D3D_OK);
        fx->EndPass();
        fx->End();

        const RgbaImage shot = BackBuffer();
        const auto expected = Expected(k, g, static_cast<int>(kWidth), static_cast<int>(kHeight));
        int compared = 0, wrong = 0;
        std::string first;
        for (int y = 0; y < static_cast<int>(kHeight); ++y)
            for (int x = 0; x < static_cast<int>(kWidth); ++x)
            {
                const auto& e = expected[static_cast<size_t>(y * static_cast<int>(kWidth) + x)];
                // Marked by Expected as not comparable; one channel is enough to tell, since all
                // three are set together.
                if (e[0] < 0)
                    continue;
                ++compared;
                const uint32_t a = shot.Argb(x, y);
                const int got[3] = {static_cast<int>((a >> 16) & 0xFF), static_cast<int>((a >> 8) & 0xFF),
                                    static_cast<int>(a & 0xFF)};
                bool near = true;
                for (int ch = 0; ch < 3; ++ch)
                    near = near && std::abs(got[ch] - e[static_cast<size_t>(ch)]) <= 2;
                // Counts each mismatch but describes only the first, because the count is tested
                // before it is raised.
                if (!near && wrong++ == 0)
                    first = "(" + std::to_string(x) + "," + std::to_string(y) + ") drawn " + std::to_string(got[0]) +
                            " " + std::to_string(got[1]) + " " + std::to_string(got[2]) + ", worked out " +
                            std::to_string(e[0]) + " " + std::to_string(e[1]) + " " + std::to_string(e[2]);
            }
        // Guards against a case that passes because nearly all its pixels were marked uncertain.
        EXPECT_GT(compared, static_cast<int>(kWidth * kHeight) / 2);
        EXPECT_EQ(wrong, 0) << wrong << " of " << compared << " pixels differ, first " << first;
        // Unbinds the shaders and textures so the device does not carry them from this effect into
        // the next case.
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
        for (DWORD s = 0; s < 8; ++s)
            device->SetTexture(s, nullptr);
        fx->Release();
    }
    decl->Release();
}
