texture t;
technique F { pass P { Texture[0] = <t>; ColorOp[0] = SelectArg1; ColorArg1[0] = Texture; AlphaBlendEnable = true; } }
