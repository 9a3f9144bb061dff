float4 g_Colour = {1, 0.5, 0.25, 1};
float4 VMain(float4 p : POSITION) : POSITION { return p; }
float4 PMain() : COLOR { return g_Colour; }
VertexShader g_Vertex = compile vs_2_0 VMain();
PixelShader g_Pixel = compile ps_2_0 PMain();
PixelShader g_None;
technique Named
{
    pass First { VertexShader = (g_Vertex); PixelShader = <g_Pixel>; }
    pass Second { VertexShader = <g_Vertex>; PixelShader = (g_None); }
}
