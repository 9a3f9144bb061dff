// GLSL for the fixed-function vertex and pixel pipelines, following Direct3D 9's formulas.
#include "platform/d3d9/FixedFunction.h"

#include <cstdio>

namespace kd3d
{

namespace
{

// Writes GLSL 1.20 source for the fixed-function pipelines from an FfKey, one function for the
// vertex program and one for the pixel program. Choices held in the key become straight-line text,
// while matrices, colours, light values, fog ranges and operation factors stay uniforms and can
// change without a new program. The two programs meet in the two colours, gl_TexCoord and kd_fogz.
// When the pixel side is fixed too, the vertex side writes only what the key says will be read, so
// the conditions on both sides must be changed together.
std::string Fmt(const char* format, int a, int b = 0, int c = 0)
{
    // Output beyond 255 characters is cut off silently and would leave broken GLSL, so format
    // strings must stay shorter. Arguments the format does not use are ignored.
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

// The text with every '#' replaced by the number.
std::string R(const std::string& text, int i)
{
    // Serves lines that repeat one index more often than Fmt's three arguments allow, and has no
    // length limit.
    std::string out;
    for (char c : text)
    {
        if (c == '#')
            out += std::to_string(i);
        else
            out += c;
    }
    return out;
}

// Whether stage i of the fixed pixel pipeline reads a texel (and so its coordinates): it is
// before the first disabled stage and has a texture.
bool PixelStageSamples(const FfKey& k, int i)
{
    // The loop includes stage i itself. With stages 0 and 1 active and stage 2 disabled, stage 3
    // does not sample even if it has a texture. An operation of 0 counts as disabled, as it does
    // in FfPixelSource.
    for (int j = 0; j <= i; ++j)
        if (k.stages[j].colorOp == D3DTOP_DISABLE || k.stages[j].colorOp == 0)
            return false;
    return k.stages[i].sampler != 0;
}

// Whether the fixed pixel pipeline reads the specular colour.
bool PixelReadsSpecular(const FfKey& k)
{
    if (k.pixelSpecular)
        return true;
    // Looks at all six arguments whether or not the operation uses them, so it may say yes
    // needlessly but does not miss a reader.
    for (const FfStage& st : k.stages)
    {
        if (st.colorOp == D3DTOP_DISABLE || st.colorOp == 0)
            break;
        for (uint8_t arg : {st.colorArg0, st.colorArg1, st.colorArg2, st.alphaArg0, st.alphaArg1, st.alphaArg2})
            if ((arg & D3DTA_SELECTMASK) == D3DTA_SPECULAR)
                return true;
    }
    return false;
}
} // namespace

// Folds MODULATE2X and MODULATE4X into MODULATE so the three share a program. Keys have to be
// filled through this: an unfolded 2X would reach the default case of Op and yield just its first
// argument.
uint8_t FfKeyOp(DWORD op)
{
    return static_cast<uint8_t>(op == D3DTOP_MODULATE2X || op == D3DTOP_MODULATE4X ? D3DTOP_MODULATE : op);
}

// The factor FfKeyOp drops from the key, to be supplied through kd_opscale. With MODULATE4X,
// arguments 0.5 and 0.25 give 4 x 0.5 x 0.25 = 0.5. Other operations get 1.
float FfModulateScale(DWORD op)
{
    return op == D3DTOP_MODULATE4X ? 4.0f : op == D3DTOP_MODULATE2X ? 2.0f : 1.0f;
}

std::string FfVertexSource(const FfKey& k)
{
    std::string s = "#version 120\n";
    s += "attribute vec4 kd_pos;\nattribute vec4 kd_weights;\nattribute vec3 kd_normal;\n"
         "attribute vec4 kd_color0;\nattribute vec4 kd_color1;\n";
    for (int i = 0; i < 8; ++i)
        s += Fmt("attribute vec4 kd_tc%d;\n", i);
    s += "uniform mat4 kd_wv[4];\nuniform mat4 kd_nm[4];\nuniform mat4 kd_proj;\nuniform mat4 kd_texmat[8];\n"
         "uniform vec4 kd_posfix;\nuniform vec4 kd_vp;\n"
         "uniform vec4 kd_mat_d, kd_mat_a, kd_mat_s, kd_mat_e;\nuniform float kd_mat_p;\nuniform vec4 kd_ambient;\n"
         "uniform vec4 kd_l_d[8], kd_l_s[8], kd_l_a[8], kd_l_pos[8], kd_l_dir[8], kd_l_att[8], kd_l_spot[8];\n"
         "uniform vec4 kd_fog;\n" // start, end, density, unused
         "varying float kd_fogz;\n";
    s += "void main()\n{\n";
    // A vertex without colours counts as opaque white for the first and zero for the second.
    s += k.hasColor0 ? "\tvec4 kd_in_c0 = kd_color0;\n" : "\tvec4 kd_in_c0 = vec4(1.0);\n";
    s += k.hasColor1 ? "\tvec4 kd_in_c1 = kd_color1;\n" : "\tvec4 kd_in_c1 = vec4(0.0);\n";
    s += "\tvec3 eye = vec3(0.0);\n\tvec3 n = vec3(0.0, 0.0, 1.0);\n";
    if (k.pretransformed)
    {
        // Undoes the viewport so that already projected vertices can pass through the normal
        // pipeline. kd_pos.w holds 1/w. In a viewport 640 wide starting at 0, x = 320 gives 320 /
        // 640 * 2 - 1 = 0, the centre. Multiplying by w lets the later divide by w restore the
        // position while interpolation stays perspective-correct. eye.z is set to w so that
        // depth-based fog has a distance.
        s +=
            "\tfloat w = kd_pos.w == 0.0 ? 1.0 : 1.0 / kd_pos.w;\n"
            "\tvec2 ndc = vec2((kd_pos.x - kd_vp.x) / kd_vp.z * 2.0 - 1.0, 1.0 - (kd_pos.y - kd_vp.y) / kd_vp.w * 2.0);\n"
            "\tvec4 clip = vec4(ndc * w, kd_pos.z * w, w);\n"
            "\teye = vec3(0.0, 0.0, w);\n";
    }
    else
    {
        if (k.blendMatrices <= 1)
        {
            // Zero and one blend matrix are the same case: matrix 0 with full weight.
            s += "\teye = (kd_wv[0] * kd_pos).xyz;\n";
            if (k.hasNormal)
                s += "\tn = mat3(kd_nm[0]) * kd_normal;\n";
        }
        else
        {
            int m = k.blendMatrices;
            s += "\tfloat bw[4];\n\tfloat last = 1.0;\n";
            // Only m - 1 weights come from the vertex; the last is what remains to 1. With three
            // matrices and weights 0.5 and 0.3, the third gets 0.2. The array holds four, so m
            // must not exceed 4.
            for (int i = 0; i < m - 1; ++i)
                s += Fmt("\tbw[%d] = kd_weights[%d];\n\tlast -= bw[%d];\n", i, i, i);
            s += Fmt("\tbw[%d] = last;\n", m - 1);
            s += "\tvec4 bp = vec4(0.0);\n\tvec3 bn = vec3(0.0);\n";
            for (int i = 0; i < m; ++i)
            {
                s += Fmt("\tbp += bw[%d] * (kd_wv[%d] * kd_pos);\n", i, i);
                if (k.hasNormal)
                    s += Fmt("\tbn += bw[%d] * (mat3(kd_nm[%d]) * kd_normal);\n", i, i);
            }
            s += "\teye = bp.xyz / (bp.w == 0.0 ? 1.0 : bp.w);\n";
            if (k.hasNormal)
                s += "\tn = bn;\n";
        }
        // A blend of unit normals is generally shorter than 1, so blending normalises even when
        // the key does not ask for it.
        if (k.normalize || k.blendMatrices > 1)
            s += "\tn = normalize(n);\n";
        s += "\tvec4 clip = kd_proj * vec4(eye, 1.0);\n";
    }

    // Colours.
    auto src = [&](int source, const char* material) {
        // Source 0 is the material, 1 the first vertex colour, and other values the second. A
        // vertex that lacks the chosen colour falls back to the material.
        if (!k.colorVertex || source == 0)
            return std::string(material);
        if (source == 1)
            return std::string(k.hasColor0 ? "kd_in_c0" : material);
        return std::string(k.hasColor1 ? "kd_in_c1" : material);
    };
    // Pretransformed vertices have no camera-space position to light, so they take the unlit path
    // even with lighting on.
    bool lit = k.lighting && !k.pretransformed;
    if (lit)
    {
        std::string cd = src(k.diffuseSource, "kd_mat_d"), ca = src(k.ambientSource, "kd_mat_a"),
                    cs = src(k.specularSource, "kd_mat_s"), ce = src(k.emissiveSource, "kd_mat_e");
        s += "\tvec3 amb = kd_ambient.rgb;\n\tvec3 dif = vec3(0.0);\n\tvec3 spe = vec3(0.0);\n";
        // Without a normal nl becomes 0, which leaves just the ambient and emissive light. Must
        // come after the normalize above, which is undefined for a zero vector.
        if (!k.hasNormal)
            s += "\tn = vec3(0.0);\n";
        for (int i = 0; i < 8; ++i)
        {
            // Type 0 marks an unused slot; gaps are allowed because each light uses its own index
            // i.
            int type = k.lights[i];
            if (!type)
                continue;
            // Each light gets a block of its own, so names such as ld and att can be declared
            // again for the next one.
            s += "\t{\n";
            if (type == D3DLIGHT_DIRECTIONAL)
            {
                s += Fmt("\t\tvec3 ld = -normalize(kd_l_dir[%d].xyz);\n\t\tfloat att = 1.0;\n", i);
            }
            else
            {
                // The lower bound on the distance avoids a division by zero when the vertex lies
                // exactly at the light.
                s += Fmt(
                    "\t\tvec3 lv = kd_l_pos[%d].xyz - eye;\n\t\tfloat d = length(lv);\n\t\tvec3 ld = lv / max(d, 1e-6);\n",
                    i);
                // Beyond the range in kd_l_pos.w the light is cut to 0; within it, attenuation is
                // 1 / (x + y d + z d²). With factors 1, 0, 0.25 and d = 2 that is 1 / 2 = 0.5.
                s += R(
                    "\t\tfloat att = d > kd_l_pos[#].w ? 0.0 : 1.0 / max(kd_l_att[#].x + kd_l_att[#].y * d + kd_l_att[#].z * d * d, 1e-6);\n",
                    i);
                if (type == D3DLIGHT_SPOT)
                {
                    s += Fmt("\t\tfloat rho = dot(-ld, normalize(kd_l_dir[%d].xyz));\n", i);
                    s += Fmt("\t\tfloat ct = kd_l_spot[%d].x, cp = kd_l_spot[%d].y;\n", i, i);
                    // rho, ct and cp are cosines, so a larger value lies nearer the axis: full
                    // light above ct, none at or below cp. With ct = 0.9, cp = 0.7, rho = 0.8 and
                    // exponent 1 the factor is 0.5.
                    s += Fmt(
                        "\t\tfloat spot = rho > ct ? 1.0 : (rho <= cp ? 0.0 : pow(clamp((rho - cp) / max(ct - cp, 1e-6), 0.0, 1.0), kd_l_spot[%d].z));\n",
                        i);
                    s += "\t\tatt *= spot;\n";
                }
            }
            s += Fmt("\t\tamb += att * kd_l_a[%d].rgb;\n", i);
            s += Fmt("\t\tfloat nl = max(dot(n, ld), 0.0);\n\t\tdif += att * nl * kd_l_d[%d].rgb;\n", i);
            if (k.specular)
            {
                // The half vector uses the true direction to the eye for a local viewer, else a
                // fixed direction along z, which is cheaper but treats the viewer as infinitely
                // far away.
                s += k.localViewer ? "\t\tvec3 h = normalize(normalize(-eye) + ld);\n"
                                   : "\t\tvec3 h = normalize(vec3(0.0, 0.0, 1.0) + ld);\n";
                // The test on kd_mat_p keeps pow away from 0 to the power 0, which GLSL leaves
                // undefined, and the test on nl stops highlights on faces turned from the light.
                s += Fmt(
                    "\t\tif (nl > 0.0 && kd_mat_p > 0.0) spe += att * pow(max(dot(n, h), 0.0), kd_mat_p) * kd_l_s[%d].rgb;\n",
                    i);
            }
            s += "\t}\n";
        }
        s += "\tvec4 cd = " + cd + ";\n";
        // Alpha comes from the diffuse source alone; lights do not change it.
        s += "\tgl_FrontColor = clamp(vec4(" + ce + ".rgb + " + ca + ".rgb * amb + cd.rgb * dif, cd.a), 0.0, 1.0);\n";
        // When the fixed pixel pipeline does not read the specular colour the output is left
        // unwritten. PixelReadsSpecular must therefore cover each use of spec in FfPixelSource.
        if (!k.pixelFixed || PixelReadsSpecular(k))
            s += "\tgl_FrontSecondaryColor = clamp(vec4(" + cs + ".rgb * spe, " + cs + ".a), 0.0, 1.0);\n";
    }
    else
    {
        s += "\tgl_FrontColor = kd_in_c0;\n\tgl_FrontSecondaryColor = kd_in_c1;\n";
    }

    // Fog: vertex fog gives the factor; table fog gives the depth for the pixel program. With the
    // fixed pixel pipeline the factor is passed only where that pipeline fogs.
    if (k.pixelFixed && !k.pixelFog)
    {}
    else if (k.fogTable)
    {
        // Passes the raw depth; the factor is worked out per pixel in FfPixelSource.
        s += "\tkd_fogz = eye.z;\n";
    }
    else if (k.fogVertex)
    {
        if (k.pretransformed)
        {
            // Pretransformed vertices bring a finished fog factor in the alpha of the second
            // colour.
            s += "\tkd_fogz = kd_in_c1.a;\n";
        }
        else
        {
            s += k.rangeFog ? "\tfloat fd = length(eye);\n" : "\tfloat fd = eye.z;\n";
            // Factor 1 means no fog and 0 full fog. With start 10, end 50 and distance 20 the
            // linear factor is (50 - 20) / (50 - 10) = 0.75.
            if (k.fogVertex == D3DFOG_LINEAR)
                s += "\tkd_fogz = clamp((kd_fog.y - fd) / (kd_fog.y - kd_fog.x), 0.0, 1.0);\n";
            else if (k.fogVertex == D3DFOG_EXP)
                s += "\tkd_fogz = clamp(exp(-kd_fog.z * fd), 0.0, 1.0);\n";
            else
                s += "\tkd_fogz = clamp(exp(-(kd_fog.z * fd) * (kd_fog.z * fd)), 0.0, 1.0);\n";
        }
    }
    else
    {
        s += "\tkd_fogz = 1.0;\n";
    }
    // The same for the fog a pixel shader below ps_3_0 is given after it.
    if (!k.pixelFixed)
        s += "\tgl_FogFragCoord = kd_fogz;\n";

    // Texture coordinates of each stage.
    for (int i = 0; i < static_cast<int>(kMaxStages); ++i)
    {
        const FfStage& st = k.stages[i];
        // With the fixed pixel pipeline, coordinates are written just for stages that sample, the
        // same condition under which FfPixelSource reads them. For a pixel shader a stage is
        // skipped if it neither generates coordinates nor has a vertex set, except stage 0, which
        // is always written.
        if (k.pixelFixed ? !PixelStageSamples(k, i) : (!st.texGen && !k.texSize[st.texIndex & 7] && i > 0))
            continue;
        std::string in;
        switch (st.texGen)
        {
        // Generated coordinates, all from camera-space values: 1 is the normal, 2 the position, 3
        // the reflection vector and 4 a sphere map, whose components are moved from -1..1 to 0..1.
        case 1: in = "vec4(n, 1.0)"; break;
        case 2: in = "vec4(eye, 1.0)"; break;
        case 3: in = "vec4(reflect(normalize(eye), n), 1.0)"; break;
        case 4: in = "vec4(normalize(reflect(normalize(eye), n)).xy * 0.5 + 0.5, 0.0, 1.0)"; break;
        default: {
            // texIndex picks the vertex set, which need not be the stage's number; the mask keeps
            // it within the eight attributes.
            int size = k.texSize[st.texIndex & 7];
            std::string a = Fmt("kd_tc%d", st.texIndex & 7);
            // Missing components: a 1 right after the last given one, zeros after it.
            if (size == 0)
                in = "vec4(0.0, 0.0, 0.0, 1.0)";
            else if (size == 1)
                in = "vec4(" + a + ".x, 1.0, 0.0, 0.0)";
            else if (size == 2)
                in = "vec4(" + a + ".xy, 1.0, 0.0)";
            else if (size == 3)
                in = "vec4(" + a + ".xyz, 1.0)";
            else
                in = a;
        }
        }
        // The 1 placed after the given components makes translation work: for (u, v) the vector is
        // (u, v, 1, 0), so the matrix's third column is added as an offset.
        if (st.transformCount)
            s += Fmt("\tgl_TexCoord[%d] = kd_texmat[%d] * ", i, i) + in + ";\n";
        else
            s += Fmt("\tgl_TexCoord[%d] = ", i) + in + ";\n";
    }
    // Taken before the y flip and depth change below, so user clip planes must be given in this
    // unflipped clip space.
    if (k.clipPlane)
        s += "\tgl_ClipVertex = clip;\n";
    // Converts Direct3D's clip space to OpenGL's: depth 0..w becomes -w..w (z = 0 gives -w, z = w
    // gives w) and y changes sign. kd_posfix is multiplied by w so that after the divide it is a
    // constant shift.
    s +=
        "\tgl_Position = vec4(clip.x + kd_posfix.x * clip.w, -clip.y + kd_posfix.y * clip.w, 2.0 * clip.z - clip.w, clip.w);\n";
    s += "}\n";
    return s;
}

namespace
{

// Gives the GLSL term for one argument. Each result is a single name, a constructor or an
// expression in parentheses, so Op can join terms without adding its own.
std::string Arg(DWORD arg, int stage, bool alpha)
{
    std::string v;
    switch (arg & D3DTA_SELECTMASK)
    {
    case D3DTA_DIFFUSE: v = "dif"; break;
    case D3DTA_CURRENT: v = "cur"; break;
    case D3DTA_TEXTURE: v = Fmt("t%d", stage); break;
    case D3DTA_TFACTOR: v = "kd_tfactor"; break;
    case D3DTA_SPECULAR: v = "spec"; break;
    case D3DTA_TEMP: v = "tmp"; break;
    case D3DTA_CONSTANT: v = Fmt("kd_const[%d]", stage); break;
    default: v = "cur"; break;
    }
    // The complement must come before the alpha spread: a complemented CURRENT for alpha becomes
    // vec4((vec4(1.0) - cur).a). The other order would replace the wrong expression's alpha.
    if (arg & D3DTA_COMPLEMENT)
        v = "(vec4(1.0) - " + v + ")";
    if ((arg & D3DTA_ALPHAREPLICATE) || alpha)
        v = "vec4(" + v + ".a)";
    return v;
}

// The operation of a stage on its arguments. The modulate family (MODULATE, 2X, 4X) is one
// operation whose factor a uniform holds (x for colour, y for alpha; see FfModulateScale), so
// that a change among them keeps the program.
std::string Op(int op, const std::string& a0, const std::string& a1, const std::string& a2, int stage, bool alpha)
{
    // The blend operations that use texture alpha read this stage's own texel, which FfPixelSource
    // declares even for a stage without a texture.
    std::string t = Fmt("t%d", stage);
    switch (op)
    {
    case D3DTOP_SELECTARG1: return a1;
    case D3DTOP_SELECTARG2: return a2;
    case D3DTOP_MODULATE: return Fmt(alpha ? "kd_opscale[%d].y * " : "kd_opscale[%d].x * ", stage) + a1 + " * " + a2;
    case D3DTOP_ADD: return a1 + " + " + a2;
    case D3DTOP_ADDSIGNED: return a1 + " + " + a2 + " - vec4(0.5)";
    case D3DTOP_ADDSIGNED2X: return "2.0 * (" + a1 + " + " + a2 + " - vec4(0.5))";
    case D3DTOP_SUBTRACT: return a1 + " - " + a2;
    case D3DTOP_ADDSMOOTH: return a1 + " + " + a2 + " - " + a1 + " * " + a2;
    // mix takes the second argument first, so a factor of 1 yields a1 and 0 yields a2. The same
    // holds for the other blends and for LERP, whose factor is a0.
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + a2 + ", " + a1 + ", dif.a)";
    case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + a2 + ", " + a1 + ", " + t + ".a)";
    case D3DTOP_BLENDFACTORALPHA: return "mix(" + a2 + ", " + a1 + ", kd_tfactor.a)";
    case D3DTOP_BLENDTEXTUREALPHAPM: return a1 + " + " + a2 + " * (1.0 - " + t + ".a)";
    case D3DTOP_BLENDCURRENTALPHA: return "mix(" + a2 + ", " + a1 + ", cur.a)";
    case D3DTOP_PREMODULATE: return a1;
    case D3DTOP_MODULATEALPHA_ADDCOLOR: return "vec4(" + a1 + ".rgb + " + a1 + ".a * " + a2 + ".rgb, " + a1 + ".a)";
    case D3DTOP_MODULATECOLOR_ADDALPHA:
        return "vec4(" + a1 + ".rgb * " + a2 + ".rgb + vec3(" + a1 + ".a), " + a1 + ".a)";
    case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
        return "vec4((1.0 - " + a1 + ".a) * " + a2 + ".rgb + " + a1 + ".rgb, " + a1 + ".a)";
    case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
        return "vec4((vec3(1.0) - " + a1 + ".rgb) * " + a2 + ".rgb + vec3(" + a1 + ".a), " + a1 + ".a)";
    // Arguments hold signed vectors packed into 0..1, with 0.5 as zero. Two equal axes of (1, 0.5,
    // 0.5) give 4 x 0.5 x 0.5 = 1.
    case D3DTOP_DOTPRODUCT3: return "vec4(4.0 * dot(" + a1 + ".rgb - vec3(0.5), " + a2 + ".rgb - vec3(0.5)))";
    case D3DTOP_MULTIPLYADD: return a0 + " + " + a1 + " * " + a2;
    case D3DTOP_LERP: return "mix(" + a2 + ", " + a1 + ", " + a0 + ")";
    default: return a1;
    }
}

} // namespace

std::string FfPixelSource(const FfKey& k)
{
    std::string s = "#version 120\n";
    for (int i = 0; i < static_cast<int>(kMaxStages); ++i)
    {
        // The sampler value tells the texture kind: 1 is 2D, 2 cube and 3 volume. The main loop
        // further down uses the same numbers, so both must change together.
        if (k.stages[i].sampler == 1)
            s += Fmt("uniform sampler2D kd_s%d;\n", i);
        if (k.stages[i].sampler == 2)
            s += Fmt("uniform samplerCube kd_s%d;\n", i);
        if (k.stages[i].sampler == 3)
            s += Fmt("uniform sampler3D kd_s%d;\n", i);
    }
    s += "uniform vec4 kd_tfactor;\nuniform vec4 kd_const[8];\nuniform vec4 kd_bump[8];\nuniform vec4 kd_bumpl[8];\n"
         "uniform vec4 kd_fogcolor;\nuniform vec4 kd_fog;\nuniform vec4 kd_alphatest;\nuniform vec4 kd_opscale[8];\n";
    // Declared under the same condition under which the vertex program writes it for the fixed
    // pipeline.
    if (k.pixelFog)
        s += "varying float kd_fogz;\n";
    s += "void main()\n{\n\tvec4 dif = gl_Color;\n\tvec4 spec = gl_SecondaryColor;\n\tvec4 cur = dif;\n"
         "\tvec4 tmp = vec4(0.0);\n\tvec2 bump = vec2(0.0);\n\tfloat lum = 1.0;\n";
    for (int i = 0; i < static_cast<int>(kMaxStages); ++i)
    {
        const FfStage& st = k.stages[i];
        // The first disabled stage ends the chain; later stages have no effect even if they are
        // set up.
        if (st.colorOp == D3DTOP_DISABLE || st.colorOp == 0)
            break;
        // The texel of this stage (perturbed by a bump stage before it).
        std::string coord = Fmt("gl_TexCoord[%d]", i);
        if (st.sampler == 1)
        {
            std::string uv = coord + ".xy";
            // Projection divides by the last transformed component: with a count of 3, x and y are
            // divided by component [2]. Counts below 2 are left undivided.
            if (st.projected && st.transformCount >= 2)
                uv = Fmt("(gl_TexCoord[%d].xy / gl_TexCoord[%d][%d])", i, i, st.transformCount - 1);
            s += Fmt("\tvec4 t%d = texture2D(kd_s%d, ", i, i) + uv + " + bump) * vec4(vec3(lum), 1.0);\n";
        }
        else if (st.sampler == 2)
        {
            s += Fmt("\tvec4 t%d = textureCube(kd_s%d, ", i, i) + coord + ".xyz);\n";
        }
        else if (st.sampler == 3)
        {
            s += Fmt("\tvec4 t%d = texture3D(kd_s%d, ", i, i) + coord + ".xyz);\n";
        }
        else
        {
            // A stage without a texture reads opaque white, so a modulate passes its other
            // argument on unchanged.
            s += Fmt("\tvec4 t%d = vec4(1.0);\n", i);
        }
        // Cleared once the texel is read, so a bump stage affects only the stage directly after
        // it. Of the texture kinds, only 2D lookups apply the offset and luminance.
        s += "\tbump = vec2(0.0);\n\tlum = 1.0;\n";
        if (st.colorOp == D3DTOP_BUMPENVMAP || st.colorOp == D3DTOP_BUMPENVMAPLUMINANCE)
        {
            // The texel holds signed du, dv; the next stage's coordinates move by the matrix.
            s += R(
                "\tbump = vec2(kd_bump[#].x * t#.r + kd_bump[#].z * t#.g, kd_bump[#].y * t#.r + kd_bump[#].w * t#.g);\n",
                i);
            if (st.colorOp == D3DTOP_BUMPENVMAPLUMINANCE)
                s += Fmt("\tlum = clamp(t%d.b * kd_bumpl[%d].x + kd_bumpl[%d].y, 0.0, 1.0);\n", i, i, i);
            // A bump stage leaves cur and tmp alone; its only output is the offset and luminance
            // for the next stage.
            continue;
        }
        // Only cur reaches the pixel at the end; a result put in tmp counts only if a later stage
        // reads it.
        std::string dest = st.resultArg == D3DTA_TEMP ? "tmp" : "cur";
        std::string color = Op(st.colorOp, Arg(st.colorArg0, i, false), Arg(st.colorArg1, i, false),
                               Arg(st.colorArg2, i, false), i, false);
        // With the alpha operation off, the alpha of cur is carried over, also when the colour
        // goes to tmp.
        std::string alpha = st.alphaOp == D3DTOP_DISABLE || st.alphaOp == 0
                                ? std::string("cur")
                                : Op(st.alphaOp, Arg(st.alphaArg0, i, true), Arg(st.alphaArg1, i, true),
                                     Arg(st.alphaArg2, i, true), i, true);
        // Both halves are computed before dest is assigned, so the alpha operation still sees the
        // old cur. Results are clamped to 0..1 after each stage, so an overbright value does not
        // carry into the next.
        s += "\t{\n\t\tvec4 c = clamp(" + color + ", 0.0, 1.0);\n\t\tvec4 a = clamp(" + alpha + ", 0.0, 1.0);\n";
        s += "\t\t" + dest + " = vec4(c.rgb, a.a);\n\t}\n";
    }
    // Added after the last stage and before fog, so highlights are fogged too; alpha stays as it
    // was.
    if (k.pixelSpecular)
        s += "\tcur.rgb = clamp(cur.rgb + spec.rgb, 0.0, 1.0);\n";
    if (k.pixelFog)
    {
        // 4 lies outside the D3DFOG modes and marks a finished factor in kd_fogz; otherwise
        // kd_fogz is a depth and the factor is computed here.
        if (k.pixelFog == 4)
        { // the vertex program gave the factor
            s += "\tfloat f = kd_fogz;\n";
        }
        else if (k.pixelFog == D3DFOG_LINEAR)
        {
            s += "\tfloat f = clamp((kd_fog.y - kd_fogz) / (kd_fog.y - kd_fog.x), 0.0, 1.0);\n";
        }
        else if (k.pixelFog == D3DFOG_EXP)
        {
            s += "\tfloat f = clamp(exp(-kd_fog.z * kd_fogz), 0.0, 1.0);\n";
        }
        else
        {
            s += "\tfloat f = clamp(exp(-(kd_fog.z * kd_fogz) * (kd_fog.z * kd_fogz)), 0.0, 1.0);\n";
        }
        s += "\tcur.rgb = mix(kd_fogcolor.rgb, cur.rgb, f);\n";
    }
    // The numbers are D3DCMP values; 1, never, matches no term, so each pixel is discarded.
    // Equality is tested within 0.001 to absorb rounding, well under an 8-bit step of about 0.004.
    // Specular and fog change only rgb, so the test sees the alpha from the stages.
    if (k.alphaTest)
        s +=
            "\tint af = int(kd_alphatest.x);\n\tfloat ar = kd_alphatest.y;\n\tfloat aa = cur.a;\n"
            "\tbool pass = af == 8 || (af == 2 && aa < ar) || (af == 3 && abs(aa - ar) < 0.001) || (af == 4 && aa <= ar + 0.001) ||\n"
            "\t\t(af == 5 && aa > ar) || (af == 6 && abs(aa - ar) >= 0.001) || (af == 7 && aa >= ar - 0.001);\n"
            "\tif (!pass) discard;\n";
    s += "\tgl_FragColor = cur;\n}\n";
    return s;
}

} // namespace kd3d
