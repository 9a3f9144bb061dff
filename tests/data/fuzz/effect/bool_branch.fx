bool useA; float4 a, b;
float4 M() : COLOR { return useA ? a : b; }
technique T { pass P { PixelShader = compile ps_3_0 M(); } }
