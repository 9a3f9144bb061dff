#pragma once
// Fuzz input for the models a character wears and the effects shown on it: the first byte picks
// the slot the rest of the input is read as a NIF file for (0 the head, 1 the upper-body
// garment, 2 the right-hand weapon, 3 an effect model), the bytes replace that file of the
// sample data, and a fully dressed sample body is loaded on the entity loader thread and
// updated (or the effect shown for a few frames). Nothing may crash, hang or touch memory it
// does not own; a file that does not read applies as empty.
//
// Prepare writes the sample bodies below a scratch folder once; Run may then be called any
// number of times; Finish restores what Prepare changed.
#include "client/game/GameInfo.h"
#include "client/objects/EntityMessages.h"
#include "client/objects/EffectObject.h"
#include "client/render/RenderServices.h"
#include "client/render/SceneRenderServices.h"
#include "client/scene/MeshEffect.h"
#include "client/scene/PartSkinnedModel.h"
#include "client/tables/PcShape.h"
#include "client/util/DataPath.h"
#include "client/world/GameWorld.h"
#include "client/zip/ZipManager.h"
#include "datagen/SampleBodies.h"
#include "platform/os/MessageBox.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace partmodelfuzz
{
// The effect row whose model the input replaces.
constexpr int32_t EFFECT_ID = 1;

struct SState
{
    std::filesystem::path folder;
    std::string files[4]; // head, garment, weapon, effect model (below the folder)
    std::string savedModelPath;
    std::string savedEffectPath;
    bool prepared = false;
    bool lastLoaded = false; // the body of the last run was applied, or the effect had a model
};

inline SState& State()
{
    static SState state;
    return state;
}

// The part file holding the mesh, below the models folder.
inline std::string PartFileOf(const std::vector<datagen::SampleBodyPart>& parts, const std::string& mesh)
{
    for (const datagen::SampleBodyPart& part : parts)
        for (const std::string& name : part.meshes)
            if (name == mesh)
                return part.file;
    return "";
}

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes the sample bodies and tables below folder (the engine started with its main and
// animation libraries) and sets the data paths there; false when the data cannot be written.
inline bool Prepare(const std::filesystem::path& folder, const std::string& sourceFolder)
{
    SState& state = State();
    std::string error;
    if (datagen::WriteSampleBodies(folder.string(), sourceFolder + "/data/models", error) <= 0)
        return false;
    WriteText(folder / "xmls/pcShapeInfo.xml", ReadText(sourceFolder + "/data/xmls/pcShapeInfo.xml"));
    WriteText(folder / "xmls/effectInfo.xml",
              "<EffectInfo><effect typeId='1' name='fuzz' fileName='fuzz.nif' sourcNode='Scene Root' loop='1' "
              "rotLink='0' motion='0' offsetPos='0 0 0' rot='0 0 0 1' scale='1' Color_E='0 0 0' Color_D='0 0 0' "
              "scaleAuto='0' speed='5' arg1='2' arg2='8' /></EffectInfo>");
    const std::vector<datagen::SampleBodyPart> parts = datagen::SampleBodyParts("pc/pm");
    state.files[0] = "models/" + PartFileOf(parts, "Face");
    state.files[1] = "models/" + PartFileOf(parts, "Upper");
    state.files[2] = "models/" + PartFileOf(parts, "Weapon");
    state.files[3] = "models/eff/fuzz.nif";
    for (int i = 0; i < 3; ++i)
        if (state.files[i] == "models/")
            return false;
    state.folder = folder;
    CDataPath::GetModelPath("", state.savedModelPath);
    CDataPath::GetEffectPath("", state.savedEffectPath);
    const std::string root = folder.string() + "/";
    CDataPath::SetDataPath(root.c_str());
    CDataPath::SetModelPath((root + "models/").c_str());
    CDataPath::SetEffectPath((root + "models/eff/").c_str());
    OsSetMessageBoxHook([](const char*, const char*, UINT) { return IDNO; });
    CZipManager::Create();
    CGameInfo::Create();
    SPcShape::Load();
    CMeshEffect::CreateDefaultLights();
    state.prepared = true;
    return true;
}

inline void Finish()
{
    SState& state = State();
    if (!state.prepared)
        return;
    CEffectObject::ClearModelCache();
    CMeshEffect::ReleaseDefaultLights();
    SPcShape::Release();
    CGameInfo::Destroy();
    CZipManager::Destroy();
    OsSetMessageBoxHook(nullptr);
    CDataPath::SetModelPath(state.savedModelPath.c_str());
    CDataPath::SetEffectPath(state.savedEffectPath.c_str());
    CDataPath::SetDataPath("");
    state.prepared = false;
}

// The dressed body loaded and updated a few times; the loads handed over until none is left.
inline void RunBody()
{
    CGameWorld::Create();
    CActorManagerPalette::Create();
    CPartsModelResMgr::Create();
    CPartSkinnedModel::CreateExtraData();
    {
        SPcShape shape(0, 0, 0, 0, 0, 0, 7301, -1, -1, -1, -1, 7302, 7303, 7304, 7305, -1, -1, 5111, 6201);
        shape.showHelmet = 1;
        CPartSkinnedModel model;
        NiTransform start;
        start.MakeIdentity();
        model.Init(start, shape, 0, 0, false);
        CGameWorld* world = CGameWorld::Get();
        for (int round = 0; round < 6; ++round)
        {
            world->ProcessLoadQueues();
            for (int i = 0; i < 2000 && world->GetRequestedThreadLoadCount() != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            model.Update(0.05f, 0.05f * round);
        }
        model.OnMessage(nullptr, ENTM_WEAPON_PLACEMENT, 0, 1);
        model.Update(0.05f, 0.4f);
        State().lastLoaded = model.IsLoaded();
    }
    CPartSkinnedModel::DestroyExtraData();
    CGameWorld::Destroy();
    CPartsModelResMgr::Destroy();
    CActorManagerPalette::Destroy();
}

// The effect shown at a place for a few frames, its model read again from the file.
inline void RunEffect()
{
    CEffectObject::ClearModelCache();
    CMeshEffect effect;
    effect.InitAtPosition(NiPoint3(0, 0, 0), NiPoint3(1, 0, 0), EFFECT_ID, 0, 1.0f);
    State().lastLoaded = effect.GetModelRoot() != nullptr;
    for (int frame = 0; frame < 5; ++frame)
        if (effect.Update(0.1f, 0.1f * frame))
            break;
    effect.OnRemove();
}

// One input; false when it is too short to name a slot.
inline bool Run(const uint8_t* data, size_t size)
{
    SState& state = State();
    if (!state.prepared || size < 1 || size > (1u << 20))
        return false;
    const int slot = data[0] % 4;
    const std::filesystem::path file = state.folder / state.files[slot];
    // The sample file comes back after the run, so every input starts from the same data.
    const std::string saved = ReadText(file);
    WriteText(file, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    if (slot < 3)
        RunBody();
    else
        RunEffect();
    WriteText(file, saved);
    return true;
}
} // namespace partmodelfuzz
