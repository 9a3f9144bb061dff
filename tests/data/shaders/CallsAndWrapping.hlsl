/*
Shader description:
Wrapping and call-outs
*/

//---------------------------------------------------------------------------
// Constant variables:
//---------------------------------------------------------------------------

float4x3 Bones[30];
//---------------------------------------------------------------------------
// Functions:
//---------------------------------------------------------------------------

/*
Test fragment Skin.
*/

void Skin(float4 Value,
    float4x3 Bones[30],
    out float4 Skinned)
{
    Skinned = Value;
}
//---------------------------------------------------------------------------
/*
Test fragment Scale.
*/

void Scale(float4 Value,
    float Amount,
    out float4 Scaled,
    out float4 Unused)
{
    Scaled = Value * Amount;
}
//---------------------------------------------------------------------------
//---------------------------------------------------------------------------
// Input:
//---------------------------------------------------------------------------

struct Input
{
    float4 Position : POSITION0;
    float4 AVeryLongStreamValueNameThatFillsTheLine : TEXCOORD0;

};

//---------------------------------------------------------------------------
// Output:
//---------------------------------------------------------------------------

struct Output
{
    float4 Result : POSITION0;
    float Fog : FOG0;

};

//---------------------------------------------------------------------------
// Main():
//---------------------------------------------------------------------------

Output Main(Input In)
{
    Output Out;
	// Function call #0
    float4 Skinned_CallOut0;
    Skin(In.Position, Bones, Skinned_CallOut0);

	// Function call #1
    float4 Scaled_CallOut1;
    float4 Unused_CallOut1;
    Scale(In.AVeryLongStreamValueNameThatFillsTheLine, float(0.5), 
        Scaled_CallOut1, Unused_CallOut1);

	// Function call #2
    float4 Unused_CallOut2;
    Scale(Scaled_CallOut1, float(1.0), Out.Result, Unused_CallOut2);

    Out.Fog = float(1.0);
    return Out;
}

