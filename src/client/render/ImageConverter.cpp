/*
 * Turns an image request into a file path, picks readers from the engine converter's list by
 * extension and hands them the opened file. CanRead, ReadHeader and ReadPixels all start with
 * ResolvePath, so for the same settings they agree on which file a name means. CanRead stops at
 * the first reader that takes the extension, while the other two go on to the next matching reader
 * when one fails. Only ReadPixels drops mipmap levels, so the sizes ReadHeader reports are those
 * before the reduction. The two static settings are shared by all converters and read anew at each
 * request.
 */
#include "client/render/ImageConverter.h"

#include "client/render/TextureUtil.h"
#include "client/util/Assert.h"
#include "client/util/DataPath.h"
#include "engine/main/NiPixelData.h"
#include "engine/system/NiFile.h"
#include "engine/system/NiFilename.h"
#include "engine/system/NiPath.h"

#include <memory>
#include <vector>

bool CImageConverter::ms_readTGAFromDDS = false;
int32_t CImageConverter::ms_textureReduceCount = 0;

namespace
{
// Path parts of any length: the splitter's buffers are sized from the path itself.
struct ImageConverterParts
{
    // No part can be longer than the whole path, so path length plus one for the terminator is
    // enough for each buffer: a path of 7 characters gets four buffers of 8. The zero fill lets
    // the accessors read a part as a C string.
    explicit ImageConverterParts(const std::string& path)
        : drive(path.size() + 1, '\0'),
          dir(path.size() + 1, '\0'),
          name(path.size() + 1, '\0'),
          ext(path.size() + 1, '\0')
    {
        const unsigned int size = static_cast<unsigned int>(path.size() + 1);
        NiFilename::SplitPath(path.c_str(), drive.data(), size, dir.data(), size, name.data(), size, ext.data(), size);
    }
    std::string Dir() const { return dir.data(); }
    std::string NameAndExt() const { return std::string(name.data()) + ext.data(); }
    std::string Ext() const { return ext.data(); }
    std::string Name() const { return name.data(); }
    std::vector<char> drive, dir, name, ext;
};

void ImageConverterStandardize(std::string& path)
{
    // Standardising works in place on a C string, so it gets a writable, terminated copy. The
    // buffer has no spare room, which means the result must not be longer than the path given.
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    NiPath::Standardize(buffer.data());
    path = buffer.data();
}

std::unique_ptr<NiFile> ImageConverterOpen(const std::string& path)
{
    std::unique_ptr<NiFile> file(NiFile::GetFile(path.c_str(), NiFile::READ_ONLY, 0x8000));
    // A file object can exist without being usable; it is dropped here so that callers need to
    // test for null only.
    if (file && !*file)
        file.reset();
    return file;
}
} // namespace

std::string CImageConverter::ResolvePath(const char* pcFilename, std::string& extension)
{
    const std::string name = pcFilename ? pcFilename : "";
    const size_t n = name.size();
    // The length test guards the indexing from the end. Only the dot and the letter after it are
    // looked at.
    const bool tga = n >= 4 && name[n - 4] == '.' && (name[n - 3] == 't' || name[n - 3] == 'T');
    std::string path;
    if (ms_readTGAFromDDS && tga)
    {
        // The requested directory is dropped: "tiles/Sand.tga" is looked up as "Sand.tga", and its
        // last three characters then become "dds". This relies on the texture path ending in the
        // name that was passed.
        CDataPath::GetTexturePath(ImageConverterParts(name).NameAndExt().c_str(), path);
        path.replace(path.size() - 3, 3, "dds");
    }
    else if (ImageConverterParts(name).Dir().empty())
        CDataPath::GetTexturePath(name.c_str(), path);
    else
        path = name;
    ImageConverterStandardize(path);
    // Taken after the substitution, so a ".tga" request served from a ".dds" file is matched with
    // a reader for ".dds".
    extension = ImageConverterParts(path).Ext();
    return path;
}

bool CImageConverter::CanRead(const char* pcFilename)
{
    std::string ext;
    const std::string path = ResolvePath(pcFilename, ext);
    // GetNext moves the iterator on as it returns a reader, so the loop needs no step of its own
    // and a continue cannot stall it.
    for (NiTListIterator pos = m_kReaders.GetHeadPos(); pos;)
    {
        if (!m_kReaders.GetNext(pos)->CanReadFile(ext.c_str()))
            continue;
        // The file is opened only as a test and closed again at once. A failure ends the search,
        // because any other reader would be given the same path.
        if (ImageConverterOpen(path))
            return true;
        DebugTrace("CImageConverter: cannot open \"%s\"", path.c_str());
        return false;
    }
    DebugTrace("CImageConverter: no reader for \"%s\"", path.c_str());
    return false;
}

bool CImageConverter::ReadHeader(const char* pcFilename, NiPixelFormat& kFmt, bool& bMipmap, unsigned int& uiWidth,
                                 unsigned int& uiHeight, unsigned int& uiFaces)
{
    std::string ext;
    const std::string path = ResolvePath(pcFilename, ext);
    for (NiTListIterator pos = m_kReaders.GetHeadPos(); pos;)
    {
        NiImageReader* reader = m_kReaders.GetNext(pos);
        if (!reader->CanReadFile(ext.c_str()))
            continue;
        // Opened afresh for each matching reader, so one that failed part way does not leave its
        // read position to the next.
        std::unique_ptr<NiFile> file = ImageConverterOpen(path);
        if (!file)
        {
            DebugTrace("CImageConverter: cannot open \"%s\"", path.c_str());
            return false;
        }
        if (reader->ReadHeader(*file, uiWidth, uiHeight, kFmt, bMipmap, uiFaces))
            return true;
    }
    DebugTrace("CImageConverter: cannot read the header of \"%s\"", path.c_str());
    return false;
}

NiPixelData* CImageConverter::ReadPixels(const char* pcFilename, NiPixelData* pkOptDest)
{
    std::string ext;
    const std::string path = ResolvePath(pcFilename, ext);
    for (NiTListIterator pos = m_kReaders.GetHeadPos(); pos;)
    {
        NiImageReader* reader = m_kReaders.GetNext(pos);
        if (!reader->CanReadFile(ext.c_str()))
            continue;
        std::unique_ptr<NiFile> file = ImageConverterOpen(path);
        if (!file)
        {
            const ImageConverterParts parts(path);
            DebugTrace("pathName(%s) fileName(%s) ext(%s)", path.c_str(), parts.Name().c_str(), ext.c_str());
            return nullptr;
        }
        NiPixelData* read = reader->ReadFile(*file, pkOptDest);
        if (!read)
            continue;
        NiPixelData* reduced = DropMipmapLevels(read, ms_textureReduceCount);
        // A reduced copy leaves the image as read without a user; the smart pointer below takes a
        // reference and lets it go, which frees the image if nobody else holds one. The caller's
        // own destination is left alone.
        if (reduced != read && read != pkOptDest)
        {
            // The image as read is replaced by its reduced copy.
            NiPixelDataPtr release = read;
        }
        // When the reduction gives nothing, the next matching reader is tried.
        if (reduced)
            return reduced;
    }
    DebugTrace("CImageConverter: cannot read \"%s\"", path.c_str());
    return nullptr;
}
