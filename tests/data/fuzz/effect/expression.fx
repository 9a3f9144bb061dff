float g_Ref = 50;
float g_Bias = 0.25;
texture g_Texture;
sampler2D g_Sampler = sampler_state { Texture = <g_Texture>; MipMapLodBias = <g_Bias>; MinFilter = Linear; };
float4 PMain(float2 uv : TEXCOORD0) : COLOR { return tex2D(g_Sampler, uv); }
technique T { pass P { AlphaTestEnable = true; AlphaRef = <g_Ref>; PixelShader = compile ps_2_0 PMain(); } }
