#pragma once

#include "model/XmlDoc.h"
#include "platform/CompoundFile.h"
#include "platform/Picture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

// An XmlDoc joined to one compound file of named streams: the project files (*.tri) and the fragment
// files (*.frag). Names and paths are UTF-8 here; names reach the file as UTF-16. Texts (the document,
// the photo documents, the notes) are stored as windows-1251 bytes, converted at this boundary.
//
// Writing is safe: CreateStorage makes a temporary file beside the target at once, the streams are
// written aside, and only Commit puts the new file in the target's place. Close without Commit (an
// error midway) leaves the old file as it was. A file opened by OpenStorage or OpenXmlStream is
// only read, never rewritten.
//
// Every failure raises Err with the operation's text, except CreateStream, which hands back the
// result code.
class XmlStorage : public XmlDoc
{
public:
    XmlStorage();
    ~XmlStorage() override;

    // Makes the temporary file beside the target at once. Err "Failed StgCreateStorageEx" when the
    // folder takes no new file, or the target is read-only or a file open for reading.
    void CreateStorage(const std::string& path);
    // An existing file, for reading (the project loader). Err "Failed StgOpenStorage".
    void OpenStorage(const std::string& path);
    // An existing file, for reading, with its stream "xml" loaded into the document (fragment files).
    // Err "Failed StgOpenStorage", "Failed OpenXmlStream", "Failed Read Xml".
    void OpenXmlStream(const std::string& path);

    // A new empty stream handed to the caller, who fills it (a picture's bytes). A stream of that name
    // is replaced. The current stream is not changed.
    StgResult CreateStream(std::shared_ptr<CompoundStream>& stream, const std::string& name);
    // A stream of bytes that never change (a picture's), shared until the file is written rather
    // than copied; the result code as CreateStream gives it.
    StgResult CreateStreamOf(const std::string& name, const PictureBytes& bytes);
    // The document's text as the stream "xml". Err "Failed CreateStream", "Failed WriteStream",
    // "Failed Commit".
    void WriteXmlStream();
    // A text (UTF-8 here, windows-1251 in the file) as a stream; same Errs as WriteXmlStream.
    void WriteStringStream(const std::string& text, const std::string& name);
    void WriteCStringStream(const std::string& text, const std::string& name);
    // The bytes of a file as a stream, unless the storage already holds a stream of exactly that name.
    // Err "failed IStorage::Enum", "Failed CreateStream", "Failed Write to StreamF", "Failed Commit";
    // a file that cannot be read raises Err naming the file, and no stream is made.
    void WriteFileStream(const std::string& filePath, const std::string& name);

    // A stream for reading. The first request for a name opens it and keeps it; a later request
    // gets a clone of the kept stream (its position starts where the kept one stands: rewind it).
    // Err "Failed OpenStream", "Failed CloneStream".
    std::shared_ptr<CompoundStream> OpenStream(const std::string& name);
    // Err "Failed CloneStream".
    std::shared_ptr<CompoundStream> CloneStream(const std::shared_ptr<CompoundStream>& source);
    // A whole stream as text. Err "Failed OpenWXmlStream" / "Failed OpenWCStringStream" (also while
    // the stream is still open here), "Failed Read Xml" / "Failed Read CString".
    std::string OpenWXmlStream(const std::string& name);
    std::string OpenWCStringStream(const std::string& name);

    // Writes the file in the target's place after the last stream. Err "Failed Commit".
    void Commit();
    // Empties the written lines, releases the file and every kept stream, empties the path. Never
    // fails; an uncommitted file is dropped.
    void Close();

    bool IsOpen() const { return storage.IsOpen(); }
    const std::string& Path() const { return path; }
    // The result of the last compound-file call an operation made.
    StgResult LastResult() const { return lastResult; }

private:
    void Release();
    void WriteBytes(const std::string& name, const std::string& bytes, const char* writeFailure);
    std::string ReadWhole(const std::string& name, const char* openFailure, const char* readFailure);

    StgResult lastResult = kStgOk;
    CompoundFile storage;
    std::shared_ptr<CompoundStream> stream;
    std::map<std::string, std::shared_ptr<CompoundStream>> streamCache;
    std::string path;
};
