/*
 * Brings the Direct3D 10 library's shared tables, factories and names up and down once;
 * ms_bInitialized makes a repeated Init, or a Shutdown without an Init, do nothing.
 */
#include "engine/shaders/d3d10/NiD3D10RendererSDM.h"

#include "engine/shaders/d3d10/NiD3D10Error.h"
#include "engine/shaders/d3d10/NiD3D10GeometryPacker.h"
#include "engine/shaders/d3d10/NiD3D10Renderer.h"
#include "engine/shaders/d3d10/NiD3D10Shader.h"
#include "engine/shaders/d3d10/NiD3D10ShaderFactory.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgramCreatorHLSL.h"
#include "engine/shaders/d3d10/NiD3D10ShaderProgramFactory.h"
#include "engine/system/NiStaticDataManager.h"

void NiD3D10RendererLibraryStartup()
{
    NiD3D10RendererSDM::AddOnce();
}

void NiD3D10RendererSDM::Init()
{
    if (ms_bInitialized)
        return;
    ms_bInitialized = true;
    NiD3D10Error::Create();
    NiD3D10GeometryPacker::CreateTable();
    NiD3D10Shader::_SDMInit();
    NiD3D10ShaderFactory::Create();
    NiD3D10ShaderProgramFactory::Create();
    NiD3D10ShaderProgramCreatorHLSL::Startup();
}

void NiD3D10RendererSDM::Shutdown()
{
    if (!ms_bInitialized)
        return;
    ms_bInitialized = false;
    // The Direct3D library is released first, while the factories and the error record still
    // exist. The error record was created first and goes last.
    NiD3D10Renderer::ReleaseD3D10Library();
    NiD3D10ShaderProgramCreatorHLSL::Shutdown();
    NiD3D10ShaderProgramFactory::Shutdown();
    NiD3D10GeometryPacker::DestroyTable();
    NiD3D10ShaderFactory::Destroy();
    NiD3D10Shader::_SDMShutdown();
    NiD3D10Error::Destroy();
}
