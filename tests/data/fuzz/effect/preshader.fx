float4 g_A = {1, 2, 3, 4};
float4 g_B = {0.5, 0.5, 2, 2};
float4 g_Result;
float4 PMain() : COLOR { return g_Result; }
technique T { pass P { PixelShader = compile ps_2_0 PMain(); } }
