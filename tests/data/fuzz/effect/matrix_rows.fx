row_major float4x3 b[4];
float4 V(float4 p : POSITION, int4 i : BLENDINDICES) : POSITION { return float4(mul(p, b[i.x]), 1); }
technique T { pass P { VertexShader = compile vs_2_0 V(); } }
