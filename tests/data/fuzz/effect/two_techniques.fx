float4 M() : COLOR { return 1; }
technique A { pass { PixelShader = compile ps_2_0 M(); } pass Two { PixelShader = NULL; ZFunc = LessEqual; StencilPass = Replace; } }
technique B { pass { CullMode = None; FogStart = 1.5; FogColor = {0.5, 0.5, 0.5, 1}; } }
