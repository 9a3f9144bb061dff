technique T { pass P { SrcBlend = Purple; } }
