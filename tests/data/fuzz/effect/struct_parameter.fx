struct Light { float3 dir; float4x4 m; float4 colour[2]; int steps; };
Light g_Light = { 0, 0, 1,  1, 0, 0, 0,  0, 1, 0, 0,  0, 0, 1, 0,  0, 0, 0, 1,  1, 0.5, 0.25, 1,  0, 1, 0, 1,  3 };
float4 VMain(float4 p : POSITION) : POSITION
{
    return mul(p, g_Light.m) + g_Light.colour[1] * dot(g_Light.dir, p.xyz) * g_Light.steps;
}
technique T { pass P { VertexShader = compile vs_2_0 VMain(); } }
