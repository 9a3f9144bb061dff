// datagen: builds the sample data of the Kestrava client.
//   datagen pack <archive.ref> <folder> [--stored]   packs a folder into a .ref archive
//   datagen xmls <archive.ref> <folder>               packs the XML tables under "xmls\"
//   datagen models <data folder> [<sources>]          writes the sample world's collision models and,
//                                                     from the sources (data/models), the characters' models,
//                                                     the effects of data/xmls/effectInfo.xml and the scene textures
//   datagen scene <data folder>                       writes the renderer's sample scene
//   datagen sounds <description> <data folder>        writes the sample sounds and sound.ref
//   datagen animations <sources> <out folder>         writes the sample characters' KFM, KF and model files
//   datagen images <folder>                           draws the source PNGs of the sample textures
//   datagen textures <sources> <out folder>           writes TGA, BMP and DDS textures from the PNGs
//   datagen programs <sources> <out folder>           assembles (or compiles) the sample shader programs
//   datagen effects <sources> <out folder>            compiles the sample effects into ".fxo" files
//   datagen nsb <out folder>                          writes the sample binary shaders (".nsb")
//   datagen nsf <sources> <out folder>                copies the NSF shader texts and compiles them
//                                                     with the engine's NSF compiler (".NSB" beside them)
//   datagen videos <data folder>                      writes the sample videos under bink/
//   datagen config <data folder>                      writes the sample configuration (config.ini)
//   datagen ui <folder> <archive.ref>                  packs the interface files and cursor images
//   datagen uiscript <folder> <archive.ref>            packs the frame scripts
//   datagen shaders <shader folder> <archive.ref>      packs the compiled effects and binary shaders
//                                                     with their list "xmls\ShaderListInfo.xml"
//   datagen camera <MecrocameraInfo.xml> <data folder> writes the camera paths the macro table names
//   datagen web <sources> <out folder>                 writes the sample web pages (data/web)
//   datagen world <sources> <data folder>              writes the sample world's maps (data/maps) and
//                                                     background models beside the terrains
#include "datagen/RefWriter.h"
#include "datagen/SampleCameraPaths.h"
#include "datagen/SampleConfig.h"
#include "datagen/SampleIcons.h"
#include "datagen/SampleAnimations.h"
#include "datagen/SampleBinaryShaders.h"
#include "datagen/ShaderArchive.h"
#include "engine/shaders/nsf/NSFShaderParser.h"
#include "datagen/SampleBodies.h"
#include "datagen/SampleEffects.h"
#include "datagen/SampleModels.h"
#include "datagen/SampleParticles.h"
#include "datagen/SampleScene.h"
#include "datagen/SampleShadedModel.h"
#include "datagen/SampleTerrain.h"
#include "datagen/SampleRenderData.h"
#include "datagen/SampleSounds.h"
#include "datagen/SampleTextures.h"
#include "datagen/SampleVideos.h"
#include "datagen/SampleWebPages.h"
#include "datagen/SampleWorld.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "datagen/UiArchive.h"
#include "datagen/XmlsArchive.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/particle/NiParticleLibrary.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/main/NiMainSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace datagen
{
// Counts of files written, -1 once a writer failed.
int AddWritten(int written, int more)
{
    // Keeps a failure from vanishing in the sum: 5 and 3 give 8, but 5 and -1 give -1 and not a
    // believable 4.
    return written < 0 || more < 0 ? -1 : written + more;
}
} // namespace datagen

namespace
{
// The effect table beside the model sources: data/xmls/effectInfo.xml.
std::string EffectTable(const char* modelSources)
{
    // The table is found relative to the sources: "data/models" leads to
    // "data/models/../xmls/effectInfo.xml", so the two folders have to stay side by side.
    return std::string(modelSources) + "/../xmls/effectInfo.xml";
}

// Its value becomes the exit code, so that a script can tell a wrong command line (2) from a
// writer that failed (1). The text goes to stderr and leaves stdout to the result lines.
int Usage()
{
    std::fprintf(stderr, "usage: datagen pack <archive.ref> <folder> [--stored]\n"
                         "       datagen xmls <archive.ref> <folder>\n"
                         "       datagen models <data folder> [<sources>]\n"
                         "       datagen scene <data folder>\n"
                         "       datagen sounds <description> <data folder>\n"
                         "       datagen animations <sources> <out folder>\n"
                         "       datagen images <folder>\n"
                         "       datagen textures <sources> <out folder>\n"
                         "       datagen programs <sources> <out folder>\n"
                         "       datagen effects <sources> <out folder>\n"
                         "       datagen nsb <out folder>\n"
                         "       datagen nsf <sources> <out folder>\n"
                         "       datagen videos <data folder>\n"
                         "       datagen config <data folder>\n"
                         "       datagen ui <folder> <archive.ref>\n"
                         "       datagen uiscript <folder> <archive.ref>\n"
                         "       datagen shaders <shader folder> <archive.ref>\n"
                         "       datagen render <data folder>\n"
                         "       datagen terrain <height picture> <maps folder>\n"
                         "       datagen world <sources> <data folder>\n"
                         "       datagen camera <MecrocameraInfo.xml> <data folder>\n"
                         "       datagen web <sources> <out folder>\n");
    return 2;
}
} // namespace

// A chain of independent commands: a branch that is entered returns from within, so their order
// does not matter as long as the names differ. Writers report failure by a negative count or by
// false, which becomes exit code 1 with a message on stderr. The engine is started only in the
// branches whose writers need it, and these shut it down again before they look at the result.
int main(int argc, char** argv)
{
    // Must come before argv[1] is read: without arguments that pointer is null, and a string
    // cannot be built from it.
    if (argc < 2)
        return Usage();
    std::string command = argv[1];
    if (command == "pack")
    {
        if (argc < 4)
            return Usage();
        // Recognised only directly after the folder; any other text there is ignored and the files
        // are deflated.
        bool stored = argc > 4 && std::strcmp(argv[4], "--stored") == 0;
        // The command line names the archive first, while the packer takes the folder first, hence
        // the swapped indices.
        int n = datagen::PackFolder(argv[3], argv[2],
                                    stored ? datagen::RefWriter::Method::Stored : datagen::RefWriter::Method::Deflated);
        // Only a negative number is a failure; a count of 0 is reported as a success.
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot pack \"%s\" into \"%s\"\n", argv[3], argv[2]);
            return 1;
        }
        std::printf("datagen: %d files packed into %s\n", n, argv[2]);
        return 0;
    }
    if (command == "ui" && argc >= 4)
    {
        // Folder first and archive second here, the reverse of "pack" and "xmls"; the messages use
        // the indices accordingly.
        const int n = datagen::WriteUiArchive(argv[2], argv[3]);
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot pack \"%s\" into \"%s\"\n", argv[2], argv[3]);
            return 1;
        }
        std::printf("datagen: %d interface files packed into %s\n", n, argv[3]);
        return 0;
    }
    if (command == "uiscript" && argc >= 4)
    {
        const int n = datagen::WriteUiScriptArchive(argv[2], argv[3]);
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot pack \"%s\" into \"%s\"\n", argv[2], argv[3]);
            return 1;
        }
        std::printf("datagen: %d script files packed into %s\n", n, argv[3]);
        return 0;
    }
    if (command == "shaders" && argc >= 4)
    {
        std::string error;
        // The number printed below covers the effects and binary shaders only: 12 of them with 3
        // assembled programs are reported as 12. On failure the writer's message says which file
        // or folder stopped it.
        const int n = datagen::WriteShaderArchive(argv[2], argv[3], error);
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot pack the shaders: %s\n", error.c_str());
            return 1;
        }
        std::printf("datagen: %d shader files packed into %s\n", n, argv[3]);
        return 0;
    }
    if (command == "xmls" && argc >= 4)
    {
        // Leaves the method to the default argument, Deflated; this command has no switch for
        // stored files.
        int n = datagen::PackXmlsFolder(argv[3], argv[2]);
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot pack \"%s\" into \"%s\"\n", argv[3], argv[2]);
            return 1;
        }
        std::printf("datagen: %d tables packed into %s\n", n, argv[2]);
        return 0;
    }
    if (command == "models" && argc >= 3)
    {
        // Each library this command uses is started before the engine itself, and the other
        // commands with an engine keep the same order. A writer that needs a further library needs
        // its startup call added to this group.
        NiMainLibraryStartup();
        NiCollisionLibraryStartup();
        NiAnimationLibraryStartup();
        NiParticleLibraryStartup();
        NiStartUpEngine(nullptr);
        std::string error;
        // The writers run as a chain in which a negative n skips the rest. If the first three
        // bring n to 15 and the bodies fail, n becomes -1, the effects are not tried, and the
        // message left in error is still that of the bodies.
        int n = datagen::WriteSampleModels(argv[2]);
        n = n < 0 ? n : datagen::AddWritten(n, datagen::WriteSampleParticles(argv[2]));
        // This writer answers only yes or no, so its success counts as one file and its failure as
        // -1.
        n = n < 0 ? n : datagen::AddWritten(n, datagen::WriteSampleShadedModel(argv[2]) ? 1 : -1);
        // The sources are optional. Without them the two writers below are passed over and n keeps
        // its count, so the command still succeeds with the models that need no sources.
        const char* sources = argc >= 4 ? argv[3] : nullptr;
        n = n < 0 || !sources ? n : datagen::AddWritten(n, datagen::WriteSampleBodies(argv[2], sources, error));
        n = n < 0 || !sources
                ? n
                : datagen::AddWritten(n, datagen::WriteSampleEffects(argv[2], EffectTable(sources), error));
        // Placed before the test of n so that the failing and the successful way out both leave
        // the engine shut down.
        NiShutDownEngine();
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot write the sample models below \"%s\": %s\n", argv[2], error.c_str());
            return 1;
        }
        std::printf("datagen: %d models written below %s\n", n, argv[2]);
        return 0;
    }
    if (command == "camera" && argc >= 4)
    {
        std::string error;
        // The first path is the macro table that is read, the second the data folder that is
        // written below; only the writer's message tells which of them caused a failure.
        const int n = datagen::WriteSampleCameraPaths(argv[2], argv[3], error);
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: %s\n", error.c_str());
            return 1;
        }
        std::printf("datagen: %d camera path files written below %s\n", n, argv[3]);
        return 0;
    }
    if (command == "world" && argc >= 4)
    {
        NiMainLibraryStartup();
        NiAnimationLibraryStartup();
        // The only command that starts the portal library; the collision and particle libraries
        // that "models" starts are not started here.
        NiPortalLibraryStartup();
        NiStartUpEngine(nullptr);
        std::string error;
        // The count is kept in n across the shutdown and tested afterwards. A return placed
        // between the two calls would leave the engine running.
        const int n = datagen::WriteSampleWorld(argv[2], argv[3], error);
        NiShutDownEngine();
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: %s\n", error.c_str());
            return 1;
        }
        std::printf("datagen: %d sample world files written below %s\n", n, argv[3]);
        return 0;
    }
    if (command == "terrain" && argc >= 4)
    {
        std::string error;
        // Runs without the engine, unlike "world": the height picture and the maps folder are all
        // the writer is given.
        const int n = datagen::WriteSampleTerrains(argv[2], argv[3], error);
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: %s\n", error.c_str());
            return 1;
        }
        std::printf("datagen: %d terrain files written into %s\n", n, argv[3]);
        return 0;
    }
    if (command == "config" && argc >= 3)
    {
        std::string error;
        // Writes a single file, so the result is a plain yes or no and the success line carries no
        // count.
        if (!datagen::WriteSampleConfig(argv[2], error))
        {
            std::fprintf(stderr, "datagen: %s\n", error.c_str());
            return 1;
        }
        std::printf("datagen: config.ini written into %s\n", argv[2]);
        return 0;
    }
    if (command == "scene" && argc >= 3)
    {
        NiMainLibraryStartup();
        NiStartUpEngine(nullptr);
        // Kept in a variable, and not tested on the spot, because the engine has to be shut down
        // before either return.
        const bool bWritten = datagen::WriteSampleScene(argv[2]);
        NiShutDownEngine();
        if (!bWritten)
        {
            std::fprintf(stderr, "datagen: cannot write the sample scene below \"%s\"\n", argv[2]);
            return 1;
        }
        std::printf("datagen: %s written below %s\n", datagen::SampleSceneFile(), argv[2]);
        return 0;
    }
    if (command == "sounds" && argc >= 4)
    {
        // This writer takes no error string, so the message can name only the folder and not the
        // cause.
        const int n = datagen::WriteSampleSounds(argv[2], argv[3]);
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot write the sample sounds below \"%s\"\n", argv[3]);
            return 1;
        }
        std::printf("datagen: %d sounds written below %s\n", n, argv[3]);
        return 0;
    }
    if (command == "animations" && argc >= 4)
    {
        NiMainLibraryStartup();
        NiAnimationLibraryStartup();
        NiStartUpEngine(nullptr);
        std::string error;
        // The number returned is reported as animation sets and not as single files.
        const int n = datagen::WriteSampleAnimations(argv[2], argv[3], error);
        NiShutDownEngine();
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot write the sample animations: %s\n", error.c_str());
            return 1;
        }
        std::printf("datagen: %d animation sets written below %s\n", n, argv[3]);
        return 0;
    }
    if (command == "icons" && argc >= 4)
    {
        std::string error;
        const int n = datagen::WriteSampleItemIcons(argv[2], argv[3], error);
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: %s\n", error.c_str());
            return 1;
        }
        std::printf("datagen: %d item icons written into %s\n", n, argv[3]);
        return 0;
    }
    if (command == "images" && argc >= 3)
    {
        // The argument is an output folder, although what lands there are sources: it is the
        // "textures" command that takes such images as input.
        const int n = datagen::WriteSourceImages(argv[2]);
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot write the source images into \"%s\"\n", argv[2]);
            return 1;
        }
        std::printf("datagen: %d images written into %s\n", n, argv[2]);
        return 0;
    }
    // Three commands share one branch because their writers take the same arguments. The command
    // word also serves as the noun in both messages, as in "5 textures written into out".
    if ((command == "textures" || command == "programs" || command == "effects") && argc >= 4)
    {
        std::string error;
        // The last arm needs no test, as the condition above lets only three words in. A fourth
        // word added there needs an arm of its own here, or it would run the effects writer.
        const int n = command == "textures"   ? datagen::WriteSampleTextures(argv[2], argv[3], error)
                      : command == "programs" ? datagen::WriteSamplePrograms(argv[2], argv[3], error)
                                              : datagen::WriteSampleEffectFiles(argv[2], argv[3], error);
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot write the sample %s: %s\n", command.c_str(), error.c_str());
            return 1;
        }
        std::printf("datagen: %d %s written into %s\n", n, command.c_str(), argv[3]);
        return 0;
    }
    if (command == "nsb" && argc >= 3)
    {
        std::string error;
        // The main library is the only one this writer is given; the engine is up just for the one
        // call that follows.
        NiMainLibraryStartup();
        NiStartUpEngine(nullptr);
        const int n = datagen::WriteSampleBinaryShaders(argv[2], error);
        NiShutDownEngine();
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot write the sample binary shaders: %s\n", error.c_str());
            return 1;
        }
        std::printf("datagen: %d binary shaders written into %s\n", n, argv[2]);
        return 0;
    }
    if (command == "nsf" && argc >= 4)
    {
        // One error code serves the folder, the listing and the copies. The result of making the
        // folder is not tested on its own; if the folder is absent, the first copy fails and
        // reports it.
        std::error_code ec;
        std::filesystem::create_directories(argv[3], ec);
        unsigned int copied = 0;
        for (const auto& entry : std::filesystem::directory_iterator(argv[2], ec))
        {
            // Compared in lower case, so "A.NSF" is taken as well; the copy keeps the file name as
            // it is spelled.
            std::string ext = entry.path().extension().string();
            for (char& c : ext)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (!entry.is_regular_file() || ext != ".nsf")
                continue;
            // Without overwrite_existing a second run into the same folder would fail on the first
            // text already there.
            std::filesystem::copy_file(entry.path(), std::filesystem::path(argv[3]) / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing, ec);
            // A copy that succeeds clears ec, so the code seen here belongs to this file alone.
            if (ec)
            {
                std::fprintf(stderr, "datagen: cannot copy %s\n", entry.path().string().c_str());
                return 1;
            }
            copied++;
        }
        // The engine starts only after all copies are made, so the early return for a failed copy
        // has nothing to shut down.
        NiMainLibraryStartup();
        NiStartUpEngine(nullptr);
        // Given the output folder, not the sources, so that the compiler works on the copies and
        // the source folder gets no compiled files.
        const unsigned int n = RunParser(argv[3], false);
        NiShutDownEngine();
        // The count is unsigned and cannot be negative, so failure is read from the two numbers
        // together: texts were copied but nothing was compiled. With 5 copied and 3 compiled the
        // command succeeds, and the line below shows both numbers.
        if (copied && !n)
        {
            std::fprintf(stderr, "datagen: none of the %u NSF shader texts compiled\n", copied);
            return 1;
        }
        std::printf("datagen: %u NSF shader texts compiled into %u binary shaders in %s\n", copied, n, argv[3]);
        return 0;
    }
    if (command == "videos" && argc >= 3)
    {
        std::string error;
        // The videos are written without the engine. The writer gets the data folder itself and
        // chooses the place below it.
        const int n = datagen::WriteSampleVideos(argv[2], error);
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot write the sample videos: %s\n", error.c_str());
            return 1;
        }
        std::printf("datagen: %d videos written below %s\n", n, argv[2]);
        return 0;
    }
    if (command == "web" && argc >= 4)
    {
        std::string error;
        // Reads from the first folder and writes into the second; the count covers web files of
        // any kind, not just pages.
        const int n = datagen::WriteSampleWebPages(argv[2], argv[3], error);
        if (n < 0)
        {
            std::fprintf(stderr, "datagen: cannot write the sample web pages: %s\n", error.c_str());
            return 1;
        }
        std::printf("datagen: %d web files written into %s\n", n, argv[3]);
        return 0;
    }
    // Passes the whole command line on without testing the number of arguments, so that check is
    // left to the function called, and its result becomes the exit code as it is.
    if (command == "render")
        return datagen::RunRenderCommand(argc, argv);
    // Reached by an unknown word and also by a known one with too few arguments: "datagen ui
    // folder" has argc 3, misses the test for 4 and ends here.
    return Usage();
}
