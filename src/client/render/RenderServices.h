#pragma once
// The render layer's start-up services: the caches and palettes, the engine file hooks, the
// image converter switches, the shader libraries and the post effects, and the distance
// settings the view-distance presets write. Only what start-up and shut-down ask of them is
// here; drawing is the renderer's.
#include "client/util/Singleton.h"
#include "engine/main/NiAVObject.h"
#include "engine/main/NiDevImageConverter.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The application's image converter; the engine reads images through it. It keeps the
// engine converter's readers (TGA, DDS, BMP, SGI and NIF images) and its conversions; the
// two switches come from the configuration.
class CImageConverter : public NiDevImageConverter
{
public:
    static bool ms_readTGAFromDDS;
    static int32_t ms_textureReduceCount;
};

// Engine start-up's image settings: a CImageConverter becomes the engine's converter and the
// texture defaults are set (no mipmaps unless the format asks, the application's pixel copy
// dropped once the renderer has its own, renderer data made as soon as a texture is).
void InstallImageConverter();
// Shut-down: the engine is left without a converter.
void RemoveImageConverter();

class NiTexture;
// The texture cache: one texture per file name (case ignored), loaded on the first request
// (DecalRenderServices.cpp).
class CTexturePalette : public TSingleton<CTexturePalette>
{
public:
    CTexturePalette();
    // The texture of the file, loading it when missing; null for an empty name.
    NiTexture* FindOrLoadTexture(const char* fileName);
    size_t GetTextureCount() const;

private:
    struct SCache;
    std::shared_ptr<SCache> m_spTextures;
};
class CModelResMgr : public TSingleton<CModelResMgr>
{};
// The model cache: one loaded prototype per model file, handed out as clones (any thread;
// SceneRenderServices.cpp).
class CPartsModelResMgr : public TSingleton<CPartsModelResMgr>
{
public:
    CPartsModelResMgr();
    // A clone of the file's first object, loading the file on a miss; null when the file
    // cannot be read or its first object is not a scene object.
    NiAVObjectPtr GetModel(const char* modelPath);
    size_t GetCachedModelCount() const;
    void Clear();

private:
    struct SCache;
    std::shared_ptr<SCache> m_spCache;
};
class NiActorManager;
// The actor cache (SceneRenderServices.cpp).
class CActorManagerPalette : public TSingleton<CActorManagerPalette>
{
public:
    // A new actor for the KFM file; null when it cannot be made.
    NiActorManager* GetActorManager(const char* kfmPath);
};
class CSearchPath : public TSingleton<CSearchPath>
{};

// Shader libraries of the render layer.
class ShaderHelper
{
public:
    // Starts the libraries from the shader folders and the program folder.
    bool Init(const char* shaderFolder, const char* dx9ShaderFolder, const char* programFolder);
    void Release() {}
    const std::string& GetShaderFolder() const { return m_shaderFolder; }

    static bool ms_bSilhouetteShader;

private:
    std::string m_shaderFolder;
    std::string m_dx9ShaderFolder;
    std::string m_programFolder;
};

// The post effects; the bloom chain is built when the configuration asks for it.
class CPostEffectManager
{
public:
    explicit CPostEffectManager(bool bloom) : m_bBloom(bloom) {}
    bool IsBloomOn() const { return m_bBloom; }

private:
    bool m_bBloom;
};

// The engine file layer reads through the archives: opened files are archive entries when
// an archive holds them (ZFile), else files on the disk.
void InstallZFileHooks();
bool AreZFileHooksInstalled();

void CreateSharedRenderProperties();
void ReleaseSharedRenderProperties();
bool AreSharedRenderPropertiesCreated();

// The name-index table of the render layer.
void ClearNameIndexTable();

// Settings written by the view-distance presets.
struct SRenderDistances
{
    float maxCameraDistance = 2500.0f;
    float minCameraDistance = 3.5f;
    float cameraNear = 3.0f;
    float cameraFar = 3000.0f;
};
extern SRenderDistances g_renderDistances;
// The range of the far-terrain pass.
constexpr float FAR_TERRAIN_RANGE = 5120.0f;
