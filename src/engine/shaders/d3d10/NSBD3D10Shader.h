#pragma once
// An NSB shader read for the Direct3D 10 side: the same file records as the Direct3D 9 shader,
// the choice of implementation for Direct3D 10 hardware, which has no software vertex
// processing to fall back on, and the Direct3D 10 binary shader built from the chosen one.
#include "engine/shaders/nsb/NSBShader.h"

class NiD3D10BinaryShader;
class NiD3D10Renderer;
class NiD3D10ShaderInterface;

NiSmartPointer(NSBD3D10Shader);

class NSBD3D10Shader : public NSBShader
{
public:
    // Class name -> a new shader of that class, or null for the binary shader itself.
    typedef NiD3D10ShaderInterface* (*CREATENID3D10BINARYSHADER)(const char* pcClassName);

    enum Validity : unsigned int
    {
        IMPLEMENTATION_INVALID = 0,
        IMPLEMENTATION_VALID = 1,
        // Valid, and every required version is the hardware's current one.
        IMPLEMENTATION_EXACT = 2
    };

    NSBD3D10Shader() = default;
    ~NSBD3D10Shader() override;

    // The records read are the Direct3D 10 classes (user data reports under their names).
    bool LoadBinary(NiBinaryStream& kStream) override;

    // The hardware of the Direct3D 10 renderer (none: the description's defaults); geometry
    // programs up to 4.0, no software vertex processing, each current version at most its
    // maximum.
    static void SetupHardwareDesc(const NiD3D10Renderer* pkRenderer, NSBHardwareDesc& kHardware);
    // The hardware description's software-vertex-processing flag is not consulted.
    static unsigned int IsImplementationValid(const NSBImplementation* pkImplementation,
                                              const NSBHardwareDesc& kHardware);
    // The first valid implementation (index order) whose versions each lie between the
    // hardware's minimum and current ones; none is reported.
    NSBImplementation* GetBestImplementation(const NSBHardwareDesc& kHardware) const;

    // A new, initialised Direct3D 10 binary shader of the implementation (0xFFFFFFFF or an
    // index the hardware cannot run: the best one), or null. Needs the current renderer to be
    // the Direct3D 10 renderer.
    NiD3D10BinaryShader* GetD3D10Shader(unsigned int uiImplementation);

    static CREATENID3D10BINARYSHADER GetCreateNiD3D10BinaryShaderCallback() { return ms_pfnCreateNiD3D10BinaryShader; }
    static NiD3D10ShaderInterface* DefaultCreateNiD3D10BinaryShader(const char* pcClassName);

private:
    NiD3D10BinaryShader* BuildShader(NSBImplementation* pkChosen, unsigned int uiImplementation, bool bBest);

    static CREATENID3D10BINARYSHADER ms_pfnCreateNiD3D10BinaryShader;
};
