// nifdump: loads a NIF file from disk and prints the viewer strings of every
// object in it, top-level objects first, each followed by what it reaches. The
// sequences of a KF file are listed with their channels, keys and text keys.
//   nifdump <file.nif>
#include "engine/animation/NiControllerSequence.h"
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
void DumpSequence(NiControllerSequence* pkSequence)
{
    const char* pcName = pkSequence->GetName();
    printf("sequence \"%s\": keys %g to %g s, %s, frequency %g\n", pcName ? pcName : "",
           static_cast<double>(pkSequence->GetBeginKeyTime()), static_cast<double>(pkSequence->GetEndKeyTime()),
           pkSequence->GetCycleType() == NiTimeController::CLAMP ? "clamp" : "loop",
           static_cast<double>(pkSequence->GetFrequency()));
    for (unsigned int ui = 0; ui < pkSequence->GetArraySize(); ui++)
    {
        const NiControllerSequence::InterpArrayItem* pkItem = pkSequence->GetItem(ui);
        const NiControllerSequence::IDTag* pkTag = pkSequence->GetIDTag(ui);
        if (!pkItem || !pkItem->m_spInterpolator)
            continue;
        const char* pcObject = pkTag->m_kAVObjectName;
        const char* pcCtlr = pkTag->m_kCtlrType;
        printf("  channel %u: \"%s\" %s, %s", ui, pcObject ? pcObject : "", pcCtlr ? pcCtlr : "",
               pkItem->m_spInterpolator->GetRTTI()->GetName());
        if (NiKeyBasedInterpolator* pkKeyed =
                NiDynamicCast(NiKeyBasedInterpolator, static_cast<NiInterpolator*>(pkItem->m_spInterpolator)))
        {
            printf(", keys");
            for (unsigned short us = 0; us < pkKeyed->GetKeyChannelCount(); us++)
                printf(" %u", pkKeyed->GetKeyCount(us));
        }
        printf("\n");
    }
    NiTextKeyExtraData* pkKeys = pkSequence->GetTextKeys();
    unsigned int uiCount = 0;
    NiTextKey* pkArray = pkKeys ? pkKeys->GetKeys(uiCount) : nullptr;
    for (unsigned int ui = 0; ui < uiCount; ui++)
    {
        const char* pcText = pkArray[ui].GetText();
        printf("  text key %g \"%s\"\n", static_cast<double>(pkArray[ui].GetTime()), pcText ? pcText : "");
    }
}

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
                if (NiControllerSequence* pkSequence = NiDynamicCast(NiControllerSequence, pkObject))
                    DumpSequence(pkSequence);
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
