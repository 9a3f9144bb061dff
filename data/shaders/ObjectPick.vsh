// vs_2_0: the position by the world-view-projection matrix (transposed, rows in c0..c3); the
// colour-ID pick needs nothing else of a vertex.
vs_2_0
dcl_position v0
m4x4 oPos, v0, c0
