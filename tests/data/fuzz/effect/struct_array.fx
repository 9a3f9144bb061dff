struct Scale { float k; int steps; bool on; };
struct Light { float4 colour; Scale scale[2]; row_major float2x3 m; };
Light g_Lights[3] : LIGHTS < string UIName = "lights"; >;
struct Outer { Light light; float3 dir; };
Outer g_Outer = { 1, 0.5, 0.25, 1,  2, 3, 1,  0.5, 1, 0,  1, 0, 0, 0, 1, 0,  0, 0, 1 };
float4 VMain(float4 p : POSITION) : POSITION
{
    return p * g_Lights[(int)p.w].scale[1].k + g_Outer.light.colour + float4(mul(g_Lights[1].m, g_Outer.dir), 0, 0);
}
float4 PMain() : COLOR { return g_Lights[2].colour * g_Lights[0].scale[0].k; }
technique T { pass P { VertexShader = compile vs_2_0 VMain(); PixelShader = compile ps_2_0 PMain(); } }
