float4 c : DIFFUSE < string UIWidget = "Color"; float4 Default = {1,0,0,1}; int Order = -3; > = float4(1, 1, 1, 1);
technique T < bool Enabled = true; > { pass { } }
