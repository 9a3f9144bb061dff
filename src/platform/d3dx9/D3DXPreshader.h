#pragma once
// The preshader of a compiled shader: a "PRES" comment block before the instructions holding a
// small program over the effect's parameters (its own constant table of inputs, literals, and
// instructions writing the shader's float constant registers). The effect runs it before each
// pass's constants are sent, so the shader finds the values in its registers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3dx9/D3DX9.h"

namespace fxdata
{

struct FxPreshader
{
    enum class Op : uint8_t
    {
        Mov,
        Neg,
        Rcp,
        Frc,
        Exp,
        Log,
        Rsq,
        Sin,
        Cos,
        Asin,
        Acos,
        Atan,
        Min,
        Max,
        Lt,
        Ge,
        Add,
        Mul,
        Atan2,
        Div,
        Cmp,
        Movc,
        Dot
    };
    enum class Where : uint8_t
    {
        Input,
        Output,
        Literal,
        Temp
    };
    // A run of scalars: the first one's index in its file (register * 4 + component).
    struct Operand
    {
        Where where = Where::Input;
        uint32_t index = 0;
    };
    struct Instruction
    {
        Op op = Op::Mov;
        uint32_t elements = 1; // components each source and the result hold
        bool scalar = false;   // the first source is one scalar, used for every component
        uint32_t sources = 1;  // 1 to 3
        Operand in[3];
        Operand out;
    };
    // An input: the parameter of this name, packed as the constant's registers hold it.
    struct Input
    {
        std::string name;
        D3DXCONSTANT_DESC desc{};
    };

    std::vector<Input> inputs;
    std::vector<double> literals;
    std::vector<Instruction> code;
    uint32_t inputRegisters = 0; // float registers the inputs fill
    uint32_t temps = 0;          // scalars
    std::vector<bool> written;   // the shader's registers the program writes, by register

    // Runs the program: inputs holds inputRegisters * 4 values; outputs, written.size() * 4
    // values, receives the results (components never written stay as they were).
    void Run(const float* inputs, float* outputs) const;
};

// Where the "PRES" comment of shader code lies: the words after its tag. False without one.
bool FxFindPreshader(const std::vector<uint32_t>& code, size_t& first, size_t& count);

// Reads a preshader block (the words after the "PRES" tag). Every block, count, operand and
// index is checked before the bytes go to the parser; false with the reason.
bool FxReadPreshader(const uint32_t* words, size_t count, FxPreshader& out, std::string& error);

} // namespace fxdata
