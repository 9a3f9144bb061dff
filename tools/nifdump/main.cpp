// nifdump: loads a NIF file from disk and prints the viewer strings of every
// object in it, top-level objects first, each followed by what it reaches.
//   nifdump <file.nif>
#include "engine/main/NiNode.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiViewerStrings.h"
#include "engine/main/NiMainSDM.h"
#include "engine/animation/NiAnimationLibrary.h"
#include "engine/collision/NiCollisionLibrary.h"
#include "engine/portal/NiPortalSDM.h"
#include "engine/system/NiStaticDataManager.h"

#include <cstdio>

namespace
{
void DumpObject(NiObject* pkObject, unsigned int uiDepth)
{
    NiViewerStringsArray kLines(0, 16);
    pkObject->GetViewerStrings(&kLines);
    for (unsigned int i = 0; i < kLines.GetSize(); i++)
    {
        const char* pcLine = kLines.GetAt(i);
        printf("%*s%s\n", static_cast<int>(uiDepth * 2), "", pcLine ? pcLine : "");
    }
    NiFreeViewerStrings(kLines);

    NiNode* pkNode = NiDynamicCast(NiNode, pkObject);
    if (!pkNode)
        return;
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
    {
        NiAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild)
            continue;
        printf("%*s[child %u]\n", static_cast<int>(uiDepth * 2 + 2), "", i);
        DumpObject(pkChild, uiDepth + 1);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: nifdump <file.nif>\n");
        return 2;
    }
    NiMainLibraryStartup();
    NiPortalLibraryStartup();
    NiCollisionLibraryStartup();
    NiAnimationLibraryStartup();
    NiStartUpEngine(nullptr);
    int iResult = 0;
    {
        NiStream kStream;
        if (!kStream.Load(argv[1]))
        {
            fprintf(stderr, "nifdump: %s: error %u: %s\n", argv[1], kStream.GetLastError(),
                    kStream.GetLastErrorMessage());
            iResult = 1;
        }
        else
        {
            if (kStream.GetLastErrorMessage()[0])
                fprintf(stderr, "nifdump: %s\n", kStream.GetLastErrorMessage());
            printf("%s: %u top-level object(s), file version 0x%08X\n", argv[1], kStream.GetObjectCount(),
                   kStream.GetFileVersion());
            for (unsigned int i = 0; i < kStream.GetObjectCount(); i++)
            {
                printf("[object %u]\n", i);
                NiObject* pkObject = kStream.GetObjectAt(i);
                if (pkObject)
                    DumpObject(pkObject, 0);
                else
                    printf("(null)\n");
            }
        }
    }
    NiShutDownEngine();
    return iResult;
}
