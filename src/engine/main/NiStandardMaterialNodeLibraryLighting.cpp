// The lighting fragments: a spherical-harmonic environment, the view and reflection vectors,
// one light's share of the ambient, diffuse and specular sums, and the shading coefficients.
// The light type and the switches arrive as literals, so each `if` folds when compiled.
#include "engine/main/NiStandardMaterialNodeLibrary.h"

namespace
{
const char* const LIGHTING_ANY = "Vertex/Pixel";
} // namespace

void NiStandardMaterialNodeLibrary::Add9thOrderSphericalHarmonicLighting(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Normal", "World", "WorldNormal", nullptr, 1},
        {"float3", "SHCoefficients", nullptr, "SHCoefficients", nullptr, 9},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float4", "Color", nullptr, "DiffuseColorOut", nullptr, 1},
    };
    AddFragment(pkLibrary, LIGHTING_ANY, "9thOrderSphericalHarmonicLighting",
                "This fragment is responsible for the diffuse colour of a spherical-harmonic environment of nine "
                "colour coefficients at a world normal; no basis constants are applied.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    float3 N = WorldNormal;\n"
                "    float3 Color = SHCoefficients[0] + SHCoefficients[1] * N.x + SHCoefficients[2] * N.y +\n"
                "        SHCoefficients[3] * N.z + SHCoefficients[4] * N.x * N.z + SHCoefficients[5] * N.y * N.z +\n"
                "        SHCoefficients[6] * N.x * N.y + SHCoefficients[7] * (3.0 * N.z * N.z - 1.0) +\n"
                "        SHCoefficients[8] * (N.x * N.x - N.y * N.y);\n"
                "    DiffuseColorOut = float4(Color, 1.0);\n");
}

void NiStandardMaterialNodeLibrary::AddWorldReflect(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Normal", "World", "WorldNrm", nullptr, 1},
        {"float3", "ViewVector", "World", "WorldViewVector", nullptr, 1},
        {"bool", "NormalizeNormal", nullptr, "NormalizeNormal", "(true)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", nullptr, nullptr, "WorldReflect", nullptr, 1},
    };
    AddFragment(pkLibrary, LIGHTING_ANY, "WorldReflect",
                "This fragment is responsible for reflecting the view vector about the world normal, normalized "
                "first while NormalizeNormal is set.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    if (NormalizeNormal)\n"
                "    {\n"
                "        WorldNrm = normalize(WorldNrm);\n"
                "    }\n"
                "    WorldReflect = 2.0 * dot(WorldNrm, WorldViewVector) * WorldNrm - WorldViewVector;\n");
}

void NiStandardMaterialNodeLibrary::AddCalculateViewVector(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float4", "Position", "World", "WorldPos", nullptr, 1},
        {"float3", "CameraPosition", "World", "CameraPos", "(0.0, 0.0, 0.0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", "ViewVector", "World", "WorldViewVector", nullptr, 1},
    };
    AddFragment(pkLibrary, LIGHTING_ANY, "CalculateViewVector",
                "This fragment is responsible for the vector from the surface towards the camera, not normalized.",
                s_akIn, s_akOut, TARGETS_ANY, "    WorldViewVector = CameraPos - WorldPos.xyz;\n");
}

void NiStandardMaterialNodeLibrary::AddLight(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float4", "Position", "World", "WorldPos", nullptr, 1},
        {"float3", "Normal", "World", "WorldNrm", nullptr, 1},
        {"int", "LightType", nullptr, "LightType", "(0)", 1},
        {"bool", "Specularity", nullptr, "SpecularEnable", "(false)", 1},
        {"float", "Shadow", nullptr, "Shadow", "(1.0)", 1},
        {"float3", "ViewVector", "World", "WorldViewVector", "(0.0, 0.0, 0.0)", 1},
        {"float4", "LightPos", "World", "LightPos", "(0.0, 0.0, 0.0, 0.0)", 1},
        {"float3", "LightAmbient", nullptr, "LightAmbient", "(1.0, 1.0, 1.0)", 1},
        {"float3", "LightDiffuse", nullptr, "LightDiffuse", "(1.0, 1.0, 1.0)", 1},
        {"float3", "LightSpecular", nullptr, "LightSpecular", "(1.0, 1.0, 1.0)", 1},
        {"float3", "LightAttenuation", nullptr, "LightAttenuation", "(0.0, 1.0, 0.0)", 1},
        {"float3", "LightSpotAttenuation", nullptr, "LightSpotAttenuation", "(-1.0, -1.0, 0.0)", 1},
        {"float3", "LightDirection", nullptr, "LightDirection", "(1.0, 0.0, 0.0)", 1},
        {"float4", "Color", "Specular", "SpecularPower", "(1.0, 1.0, 1.0, 1.0)", 1},
        {"float3", "Color", "Ambient", "AmbientAccum", "(0.0, 0.0, 0.0)", 1},
        {"float3", "Color", "Diffuse", "DiffuseAccum", "(0.0, 0.0, 0.0)", 1},
        {"float3", "Color", "Specular", "SpecularAccum", "(0.0, 0.0, 0.0)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", "Color", "Ambient", "AmbientAccumOut", nullptr, 1},
        {"float3", "Color", "Diffuse", "DiffuseAccumOut", nullptr, 1},
        {"float3", "Color", "Specular", "SpecularAccumOut", nullptr, 1},
    };
    AddFragment(pkLibrary, LIGHTING_ANY, "Light",
                "This fragment is responsible for adding one light's ambient, diffuse and specular share to the "
                "running sums. LightType: 0 directional, 1 point, 2 spot (any other value lights as a point). "
                "Attenuation never brightens a light; the ambient share is attenuated and shadowed too.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    float3 LightVector;\n"
                "    float fDistance = 0.0;\n"
                "    float fDistanceSquared = 0.0;\n"
                "    if (LightType == 0)\n"
                "    {\n"
                "        LightVector = -LightDirection;\n"
                "    }\n"
                "    else\n"
                "    {\n"
                "        float3 ToLight = LightPos.xyz - WorldPos.xyz;\n"
                "        fDistanceSquared = dot(ToLight, ToLight);\n"
                "        fDistance = sqrt(fDistanceSquared);\n"
                "        LightVector = ToLight / fDistance;\n"
                "    }\n"
                "    float fNdotL = dot(LightVector, WorldNrm);\n"
                "    float fIntensity = max(0.0, fNdotL);\n"
                "    float fAttenuate = Shadow;\n"
                "    if (LightType != 0)\n"
                "    {\n"
                "        fAttenuate = LightAttenuation.x + LightAttenuation.y * fDistance +\n"
                "            LightAttenuation.z * fDistanceSquared;\n"
                "        fAttenuate = Shadow / max(1.0, fAttenuate);\n"
                "        if (LightType == 2)\n"
                "        {\n"
                "            float fSpot = dot(-LightVector, LightDirection);\n"
                "            fSpot = saturate((fSpot - LightSpotAttenuation.y) /\n"
                "                (LightSpotAttenuation.x - LightSpotAttenuation.y));\n"
                "            fSpot = pow(fSpot, LightSpotAttenuation.z);\n"
                "            fAttenuate *= fSpot;\n"
                "        }\n"
                "    }\n"
                "    DiffuseAccumOut = DiffuseAccum + LightDiffuse * fIntensity * fAttenuate;\n"
                "    AmbientAccumOut = AmbientAccum + LightAmbient * fAttenuate;\n"
                "    SpecularAccumOut = SpecularAccum;\n"
                "    if (SpecularEnable)\n"
                "    {\n"
                "        float3 Half = normalize(LightVector + WorldViewVector);\n"
                "        float fNdotH = max(0.0, dot(WorldNrm, Half));\n"
                "        float fSpecular = pow(fNdotH, SpecularPower.x) * fAttenuate;\n"
                "        fSpecular *= (fNdotL > 0.0) ? 1.0 : 0.0;\n"
                "        SpecularAccumOut = SpecularAccum + fSpecular * LightSpecular;\n"
                "    }\n");
}

void NiStandardMaterialNodeLibrary::AddComputeShadingCoefficients(NiMaterialNodeLibrary* pkLibrary)
{
    static const NiFragmentResourceDesc s_akIn[] = {
        {"float3", "Color", nullptr, "MatEmissive", "(0.0, 0.0, 0.0)", 1},
        {"float3", "Color", nullptr, "MatDiffuse", "(0.0, 0.0, 0.0)", 1},
        {"float3", "Color", nullptr, "MatAmbient", "(0.0, 0.0, 0.0)", 1},
        {"float3", "Color", nullptr, "MatSpecular", "(0.0, 0.0, 0.0)", 1},
        {"float3", "Color", nullptr, "LightSpecularAccum", "(0.0, 0.0, 0.0)", 1},
        {"float3", "Color", nullptr, "LightDiffuseAccum", "(0.0, 0.0, 0.0)", 1},
        {"float3", "Color", nullptr, "LightAmbientAccum", "(0.0, 0.0, 0.0)", 1},
        {"bool", nullptr, nullptr, "Saturate", "(true)", 1},
    };
    static const NiFragmentResourceDesc s_akOut[] = {
        {"float3", "Color", nullptr, "Diffuse", nullptr, 1},
        {"float3", "Color", nullptr, "Specular", nullptr, 1},
    };
    AddFragment(pkLibrary, "Pixel/Vertex", "ComputeShadingCoefficients",
                "This fragment is responsible for the diffuse and specular coefficients of the material colours and "
                "the light sums, clamped to [0, 1] while Saturate is set.",
                s_akIn, s_akOut, TARGETS_ANY,
                "    Diffuse = MatEmissive + MatAmbient * LightAmbientAccum + MatDiffuse * LightDiffuseAccum;\n"
                "    Specular = MatSpecular * LightSpecularAccum;\n"
                "    if (Saturate)\n"
                "    {\n"
                "        Diffuse = saturate(Diffuse);\n"
                "        Specular = saturate(Specular);\n"
                "    }\n");
}
