/*
 * Runs up to three independent probes, each switched on by its own environment variable, and
 * prints what they find. The model probe loads a file and walks its object tree, the server probe
 * logs in through the ordinary network manager and watches the interface for new text, and the
 * screenshot probe draws and saves one frame. Each checks its argument first and gives up with one
 * line when it cannot go on. The last two leave their changes in place: recording stays on, the
 * added server stays selected and the background colour stays set.
 */
#include "client/app/SelfCheck.h"

#include "client/app/GameApp.h"
#include "client/game/GameInfo.h"
#include "client/net/NetworkMgr.h"
#include "client/render/Renderer.h"
#include "client/ui/core/UIManager.h"
#include "client/util/DataPath.h"
#include "client/world/GameCamera.h"
#include "common/PacketIds.h"
#include "engine/main/NiNode.h"
#include "engine/main/NiSourceTexture.h"
#include "engine/main/NiStream.h"
#include "engine/main/NiTexturingProperty.h"
#include "engine/portal/NiRoom.h"
#include "platform/os/PathCheck.h"
#include "platform/os/Time.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Limits the recursion of ReportObject, so that a deeply nested model cannot use up the stack. Top
// objects have depth 0; depth 64 is still visited, 65 is not.
constexpr int MAX_DEPTH = 64;

void ReportTexture(const NiTexturingProperty& kProperty)
{
    // A base texture of another class gives null here and is passed over without a line.
    NiSourceTexture* pkTexture = NiDynamicCast(NiSourceTexture, kProperty.GetBaseTexture());
    if (!pkTexture)
        return;
    // Without a device nothing asks for the pixels; the renderer would read them here.
    pkTexture->LoadPixelDataFromFile();
    const NiPixelData* pkPixels = pkTexture->GetSourcePixelData();
    const char* pcName = pkTexture->GetFilename().Exists() ? pkTexture->GetFilename().GetString() : "";
    if (!pkPixels || !pkPixels->GetPixels() || pkPixels->GetPixelStride() == 0)
    {
        std::fprintf(stderr, "self-check: texture \"%s\" has no pixels\n", pcName);
        return;
    }
    std::string kFirst;
    // Room for two hex digits and the terminator that snprintf writes.
    char acByte[4];
    const uint8_t* pucPixel = pkPixels->GetPixels();
    // At most four bytes of the first pixel are shown. A stride of 3 with the bytes 255, 128, 0
    // prints ff8000; a stride of 8 prints only its first four bytes.
    for (unsigned int i = 0; i < pkPixels->GetPixelStride() && i < 4; ++i)
    {
        std::snprintf(acByte, sizeof(acByte), "%02x", pucPixel[i]);
        kFirst += acByte;
    }
    std::fprintf(stderr, "self-check: texture \"%s\" %ux%u first pixel %s\n", pcName, pkPixels->GetWidth(),
                 pkPixels->GetHeight(), kFirst.c_str());
}

void ReportObject(NiAVObject* pkObject, int iDepth)
{
    // Null is normal here: a node can have empty child slots, and a top object that is no
    // NiAVObject arrives as null from the cast in CheckModel.
    if (!pkObject || iDepth > MAX_DEPTH)
        return;
    if (NiTexturingProperty* pkTexturing =
            NiDynamicCast(NiTexturingProperty, pkObject->GetProperty(NiProperty::TEXTURING)))
        ReportTexture(*pkTexturing);
    if (NiRoom* pkRoom = NiDynamicCast(NiRoom, pkObject))
    {
        const char* pcName = pkRoom->GetName().Exists() ? pkRoom->GetName().GetString() : "";
        std::fprintf(stderr, "self-check: room \"%s\" with %u portals\n", pcName,
                     static_cast<unsigned int>(pkRoom->GetPortalList().GetSize()));
    }
    // Not an else branch of the room test, so a room that is also a node still has its children
    // walked.
    if (NiNode* pkNode = NiDynamicCast(NiNode, pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
            ReportObject(pkNode->GetAt(i), iDepth + 1);
    }
}

void CheckModel(const char* pcName)
{
    // A name, not a path: nothing outside the models folder is opened.
    if (!OsIsSafeName(pcName, OsNameRule::RelativePath))
    {
        std::fprintf(stderr, "self-check: refused model name\n");
        return;
    }
    std::string kPath;
    CDataPath::GetModelPath(pcName, kPath);
    // The stream stays alive until the function returns, and the raw object pointers taken from it
    // are used only within that time.
    NiStream kStream;
    if (!kStream.Load(kPath.c_str()))
    {
        std::fprintf(stderr, "self-check: model not loaded: %s\n", kStream.GetLastErrorMessage());
        return;
    }
    std::fprintf(stderr, "self-check: model loaded with %u top objects\n", kStream.GetObjectCount());
    for (unsigned int i = 0; i < kStream.GetObjectCount(); ++i)
        ReportObject(NiDynamicCast(NiAVObject, kStream.GetObjectAt(i)), 0);
}

void CheckServer(const char* pcPort)
{
    char* pcEnd = nullptr;
    const long lPort = std::strtol(pcPort, &pcEnd, 10);
    CGameInfo* pkInfo = CGameInfo::Exists() ? CGameInfo::Get() : nullptr;
    CNetworkMgr* pkNet = CNetworkMgr::Get();
    UIManager* pkUI = UIManager::IsCreated() ? UIManager::Get() : nullptr;
    // Everything is tested before any state changes. The end pointer must have reached the
    // terminator: "80x" stops at the x and is refused, as are 0 and 70000.
    if (*pcEnd != '\0' || lPort <= 0 || lPort > 65535 || !pkInfo || !pkNet || !pkUI)
    {
        std::fprintf(stderr, "self-check: no server to check\n");
        return;
    }
    // The check reads the boxes and notices the interface keeps while it records.
    pkUI->SetRecording(true);
    SServerInfo kServer;
    kServer.name = "self-check";
    kServer.address = "127.0.0.1";
    kServer.port = static_cast<int32_t>(lPort);
    // Connect takes no address, so the entry has to be in the list and selected before the call.
    pkInfo->AddServer(kServer);
    pkInfo->SelectServer(kServer.name.c_str());
    pkNet->Connect();
    // The login packet is tried only when the stream is up; either failure ends the probe with the
    // same line.
    if (!pkNet->GetStreamState() || !pkNet->SendPacket(PACKET_CS_LOGIN, reinterpret_cast<intptr_t>("selfcheck"),
                                                       reinterpret_cast<intptr_t>("selfcheck")))
    {
        std::fprintf(stderr, "self-check: not connected\n");
        return;
    }
    // Marks what is already there, so that only later boxes and notices count. The notice is
    // copied because the loop compares it with the current text.
    const size_t stBoxes = pkUI->GetMessageBoxes().size();
    const std::string kNotice = pkUI->GetNotifyText();
    const DWORD dwStart = timeGetTime();
    // The unsigned difference survives a wrap of the millisecond counter: from 0xFFFFFF00 to
    // 0x00000100 it gives 512.
    while (timeGetTime() - dwStart < 5000)
    {
        int iOut = 0;
        // No mode loop runs during the probe, so it has to poll the network itself. A nonzero
        // iOut, a new box or a changed notice ends the wait early.
        pkNet->Poll(iOut);
        if (iOut != 0 || pkUI->GetMessageBoxes().size() != stBoxes || pkUI->GetNotifyText() != kNotice)
            break;
        // Gives up the processor between polls, so that the wait does not keep a core busy.
        Sleep(1);
    }
    // Starts at the old count: with two boxes before and three now, only index 2 is printed.
    for (size_t i = stBoxes; i < pkUI->GetMessageBoxes().size(); ++i)
        std::fprintf(stderr, "self-check: message box \"%s\"\n", pkUI->GetMessageBoxes()[i].c_str());
    if (pkUI->GetNotifyText() != kNotice)
        std::fprintf(stderr, "self-check: notice \"%s\"\n", pkUI->GetNotifyText().c_str());
}
void CheckScreenshot(const char* pcMode)
{
    char* pcEnd = nullptr;
    const long lMode = std::strtol(pcMode, &pcEnd, 10);
    CGameApp* pkApp = CGameApp::Get();
    CRenderer* pkRenderer = pkApp ? pkApp->GetRenderer() : nullptr;
    // Mode 0 is valid, so the range alone would let a text without digits through, since strtol
    // returns 0 for it; the end pointer, still at its first character, refuses it.
    if (*pcEnd != '\0' || lMode < 0 || lMode > 4 || !pkRenderer)
    {
        std::fprintf(stderr, "self-check: no screenshot to take\n");
        return;
    }
    std::fprintf(stderr, "self-check: renderer %s a device\n", pkRenderer->GetEngineRenderer() ? "with" : "without");
    // One frame cleared to a known colour, saved before it is shown.
    pkRenderer->SetBackgroundColor(0.25f, 0.5f, 0.75f);
    std::string kPath;
    if (pkRenderer->BeginFrame())
    {
        // Nothing is drawn between the two calls, and EndCamera is called only when BeginCamera
        // succeeded.
        if (pkRenderer->BeginCamera(pkApp->GetCamera(), 7))
            pkRenderer->EndCamera();
        pkRenderer->EndFrame();
        // Taken before DisplayFrame because presenting may discard the contents of the back
        // buffer.
        kPath = pkApp->WriteScreenshot(static_cast<uint32_t>(lMode));
        pkRenderer->DisplayFrame();
    }
    else
        pkRenderer->RecoverBeginFrame();
    // Only the file name is printed. For "shots\a.bmp" the slash is at 5 and the output starts at
    // 6; without a slash npos + 1 wraps to 0 and the whole text is printed.
    const size_t stSlash = kPath.find_last_of("\\/");
    if (kPath.empty())
        std::fprintf(stderr, "self-check: no screenshot written\n");
    else
        std::fprintf(stderr, "self-check: screenshot \"%s\" written\n", kPath.substr(stSlash + 1).c_str());
}
} // namespace

void RunStartupSelfCheck()
{
    // An unset and an empty variable both mean off, so the probes can count on at least one
    // character.
    if (const char* pcModel = std::getenv("KESTRAVA_SELF_CHECK_NIF"); pcModel && *pcModel)
        CheckModel(pcModel);
    if (const char* pcPort = std::getenv("KESTRAVA_SELF_CHECK_SERVER"); pcPort && *pcPort)
        CheckServer(pcPort);
    if (const char* pcMode = std::getenv("KESTRAVA_SELF_CHECK_SCREENSHOT"); pcMode && *pcMode)
        CheckScreenshot(pcMode);
}
