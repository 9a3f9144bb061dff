#include "client/zip/ZipManager.h"

#include "client/util/Assert.h"
#include "client/util/Singleton.h"
#include "common/XmlText.h"
#include "framework/base/CriticalSectionProxy.h"
#include "platform/os/FileSystem.h"

#include <cstring>
#include <memory>
#include <tinyxml.h>

CZipManager* CZipManager::ms_zipManager = nullptr;
std::atomic<uint32_t> CZipManager::ms_revision{0};

namespace
{
// "잘못된 사용 !!" and "ref추가 - %s" in code page 949.
#define ZIP_WRONG_USE "\xC0\xDF\xB8\xF8\xB5\xC8 \xBB\xE7\xBF\xEB !!"
const char kArchiveAdded[] = "ref\xC3\xDF\xB0\xA1 - %s";
} // namespace

void CZipManager::Create()
{
    KASSERT(0 == ms_zipManager);
    if (ms_zipManager)
        return;
    ms_zipManager = new CZipManager();
}

SINGLETON_DEFINE_DESTROY_AND_GET(CZipManager, ms_zipManager)

CZipManager::CZipManager() : m_dataPathLength(0)
{
    InitializeCriticalSection(&m_lock);
    ms_revision.fetch_add(1, std::memory_order_acq_rel);
}

CZipManager::~CZipManager()
{
    ms_revision.fetch_add(1, std::memory_order_acq_rel);
    for (zip::CZipCustomLoader* loader : m_loaders)
        delete loader;
    m_loaders.clear();
    DeleteCriticalSection(&m_lock);
}

void CZipManager::SetDataPath(const char* dataPath)
{
    DebugTrace("CZipManager::SetDataPath() %s", dataPath ? dataPath : "");
    m_dataPath = dataPath ? dataPath : "";
    m_dataPathLength = static_cast<int32_t>(m_dataPath.size());
    ms_revision.fetch_add(1, std::memory_order_acq_rel);
}

void CZipManager::RegisterZip(const char* archivePath, bool loadIntoMemory)
{
    CCriticalSectionProxy lock(&m_lock);
    auto* loader = new zip::CZipCustomLoader();
    loader->Open(archivePath, loadIntoMemory);
    // The reader takes its place whatever the outcome; a failed one holds no entries.
    m_loaders.push_back(loader);
    ms_revision.fetch_add(1, std::memory_order_acq_rel);
    DebugTrace(kArchiveAdded, archivePath ? archivePath : "");
}

size_t CZipManager::GetArchiveCount()
{
    CCriticalSectionProxy lock(&m_lock);
    return m_loaders.size();
}

const char* CZipManager::PrepareName(const char* fileName) const
{
    if (!fileName)
        fileName = "";
    size_t length = std::strlen(fileName);
    KASSERT(2 <= strlen(fileName));
    // An absolute name loses the data root in front of it: callers build absolute names from
    // the same root. Absolute is a drive letter, or a leading slash (either kind) on this system.
    if ((length >= 2 && fileName[1] == ':') || fileName[0] == '/' || fileName[0] == '\\')
    {
        size_t cut = static_cast<size_t>(m_dataPathLength);
        return cut <= length ? fileName + cut : fileName + length;
    }
    return fileName;
}

int32_t CZipManager::GetFileSize(const char* fileName)
{
    const char* name = PrepareName(fileName);
    CCriticalSectionProxy lock(&m_lock);
    for (auto it = m_loaders.rbegin(); it != m_loaders.rend(); ++it)
    {
        int32_t size = (*it)->GetFileSize(name);
        if (size != 0)
            return size;
    }
    return 0;
}

bool CZipManager::GetFileImage(const char* fileName, void* buffer, int32_t bufferSize)
{
    const char* name = PrepareName(fileName);
    CCriticalSectionProxy lock(&m_lock);
    for (auto it = m_loaders.rbegin(); it != m_loaders.rend(); ++it)
    {
        if ((*it)->GetFileImage(name, buffer, bufferSize))
            return true;
    }
    KASSERT_TEXT(!ZIP_WRONG_USE, name);
    return false;
}

bool ParseXmlFromMemory(TiXmlDocument& document, const char* data, int32_t length)
{
    if (!data)
    {
        document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    document.Clear();
    document.ClearError();
    if (length <= 0)
    {
        document.SetError(TiXmlBase::TIXML_ERROR_DOCUMENT_EMPTY, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    // Line ends become "\n" ("\r\n" and a lone "\r" alike); the runs between them are copied whole.
    std::string text;
    text.reserve(static_cast<size_t>(length) + XML_TEXT_PADDING + 1);
    const char* p = data;
    const char* const end = data + length;
    while (p < end)
    {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)));
        if (!cr)
        {
            text.append(p, end);
            break;
        }
        text.append(p, cr);
        text.push_back('\n');
        p = cr + 1;
        if (p < end && *p == '\n')
            ++p;
    }
    ParseXmlText(document, text);
    return !document.Error();
}

bool LoadFromZip(TiXmlDocument& document, const char* fileName)
{
    KASSERT(CZipManager::Exists());
    if (CZipManager::Exists() && fileName)
    {
        CZipManager* manager = CZipManager::Get();
        int32_t size = manager->GetFileSize(fileName);
        if (size > 0)
        {
            std::unique_ptr<char[]> image(new char[static_cast<size_t>(size)]);
            // A failed read is not parsed: the disk copy is tried instead.
            if (manager->GetFileImage(fileName, image.get(), size) && ParseXmlFromMemory(document, image.get(), size))
                return true;
        }
    }
    return LoadXmlFromDisk(document, fileName);
}

bool LoadXmlFromDisk(TiXmlDocument& document, const char* fileName)
{
    if (!fileName)
        return false;
    // Read here and parsed as a memory image: the parser is handed its text with the terminators
    // it needs after it (XmlText.h), which the file loader's own copy does not have.
    std::string contents;
    if (!OsReadFile(fileName, contents))
    {
        document.Clear();
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    document.SetValue(fileName);
    if (contents.size() > static_cast<size_t>(INT32_MAX))
    {
        document.Clear();
        document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    return ParseXmlFromMemory(document, contents.data(), static_cast<int32_t>(contents.size()));
}
