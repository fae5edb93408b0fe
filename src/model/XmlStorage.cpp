#include "model/XmlStorage.h"

#include "platform/Err.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

#include <vector>

XmlStorage::XmlStorage() = default;

// The compound file closes itself: an uncommitted write is dropped and the target stays as it was.
XmlStorage::~XmlStorage() = default;

void XmlStorage::Release()
{
    stream.reset();
    streamCache.clear();
    storage.Close();
}

void XmlStorage::CreateStorage(const std::string& filePath)
{
    Release();
    path = filePath;
    lastResult = storage.Create(filePath);
    if (StgFailed(lastResult))
        throw Err("Failed StgCreateStorageEx");
}

void XmlStorage::OpenStorage(const std::string& filePath)
{
    Release();
    lastResult = storage.Open(filePath);
    if (StgFailed(lastResult))
        throw Err("Failed StgOpenStorage");
}

void XmlStorage::OpenXmlStream(const std::string& filePath)
{
    OpenStorage(filePath);
    LoadString(ReadWhole("xml", "Failed OpenXmlStream", "Failed Read Xml"));
}

StgResult XmlStorage::CreateStream(std::shared_ptr<CompoundStream>& out, const std::string& name)
{
    lastResult = storage.CreateStream(name, out);
    return lastResult;
}

StgResult XmlStorage::CreateStreamOf(const std::string& name, const PictureBytes& bytes)
{
    lastResult = storage.CreateStreamOf(name, bytes);
    return lastResult;
}

void XmlStorage::WriteBytes(const std::string& name, const std::string& bytes, const char* writeFailure)
{
    std::shared_ptr<CompoundStream> created;
    lastResult = storage.CreateStream(name, created);
    if (StgFailed(lastResult))
        throw Err("Failed CreateStream");
    stream = created;
    lastResult = stream->Write(bytes.data(), bytes.size());
    if (StgFailed(lastResult))
        throw Err(writeFailure);
    lastResult = stream->Commit();
    if (StgFailed(lastResult))
        throw Err("Failed Commit");
}

void XmlStorage::WriteXmlStream() { WriteBytes("xml", TextCodec::Utf8ToCp1251(ToString()), "Failed WriteStream"); }

void XmlStorage::WriteStringStream(const std::string& text, const std::string& name)
{
    WriteBytes(name, TextCodec::Utf8ToCp1251(text), "Failed WriteStream");
}

void XmlStorage::WriteCStringStream(const std::string& text, const std::string& name)
{
    WriteBytes(name, TextCodec::Utf8ToCp1251(text), "Failed WriteStream");
}

void XmlStorage::WriteFileStream(const std::string& filePath, const std::string& name)
{
    std::vector<CompoundFile::Element> elements;
    lastResult = storage.EnumElements(elements);
    if (StgFailed(lastResult))
        throw Err("failed IStorage::Enum");
    // A picture used by several shapes is copied once. Names beginning with the character 5 are the
    // platform's own property streams and never a picture's.
    for (const auto& element : elements)
        if (element.isStream && !element.name.empty() && element.name[0] != '\x05' && element.name == name)
            return;
    if (StgFailed(CompoundFile::CheckName(name)))
    {
        lastResult = kStgInvalidName;
        throw Err("Failed CreateStream");
    }
    // The file is read before the stream is made: a file that cannot be read used to leave an empty
    // stream of its name behind, which every later copy of that name then skipped.
    const std::string bytes = TextFile::ReadBytes(filePath);
    WriteBytes(name, bytes, "Failed Write to StreamF");
}

std::shared_ptr<CompoundStream> XmlStorage::CloneStream(const std::shared_ptr<CompoundStream>& source)
{
    std::shared_ptr<CompoundStream> clone;
    lastResult = source ? source->Clone(clone) : kStgInvalidParameter;
    if (StgFailed(lastResult))
        throw Err("Failed CloneStream");
    return clone;
}

std::shared_ptr<CompoundStream> XmlStorage::OpenStream(const std::string& name)
{
    const auto kept = streamCache.find(name);
    if (kept != streamCache.end())
        return CloneStream(kept->second);
    std::shared_ptr<CompoundStream> opened;
    lastResult = storage.OpenStream(name, opened);
    if (StgFailed(lastResult))
        throw Err("Failed OpenStream");
    stream = opened;
    streamCache.emplace(name, opened);
    return opened;
}

std::string XmlStorage::ReadWhole(const std::string& name, const char* openFailure, const char* readFailure)
{
    std::shared_ptr<CompoundStream> opened;
    lastResult = storage.OpenStream(name, opened);
    if (StgFailed(lastResult))
        throw Err(openFailure);
    // The stream stays the current one, and open, until another takes its place: a second read of
    // the same name meanwhile is refused, as exclusive access has it.
    stream = opened;
    std::vector<std::uint8_t> bytes;
    lastResult = stream->ReadAll(bytes);
    if (StgFailed(lastResult))
        throw Err(readFailure);
    return TextCodec::Cp1251ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string XmlStorage::OpenWXmlStream(const std::string& name)
{
    return ReadWhole(name, "Failed OpenWXmlStream", "Failed Read Xml");
}

std::string XmlStorage::OpenWCStringStream(const std::string& name)
{
    return ReadWhole(name, "Failed OpenWCStringStream", "Failed Read CString");
}

void XmlStorage::Commit()
{
    lastResult = storage.Commit();
    if (StgFailed(lastResult))
        throw Err("Failed Commit");
}

void XmlStorage::Close()
{
    Clear();
    Release();
    path.clear();
}
