// vs_2_0: the texture coordinate moved by the offset in c4.
vs_2_0
dcl_position v0
dcl_texcoord0 v1
m4x4 oPos, v0, c0
add oT0.xy, v1, c4
