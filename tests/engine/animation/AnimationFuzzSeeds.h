#pragma once
// Writes one seed file of the NIF loader's fuzz corpus (tests/data/fuzz/nif).
void WriteAnimationFuzzSeed(const char* pcName, const char* pcData, int iSize);
