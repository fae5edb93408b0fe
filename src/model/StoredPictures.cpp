/*
 * Answers picture requests from a map keyed by stream name, which stores failures beside pictures.
 * The first Get for a name reads and decodes the stream; later ones return the stored picture or
 * throw the stored message again. The list of dropped names is separate: a failed Get adds nothing
 * to it, so the caller must report the figure through ReportDropped.
 */
#include "model/StoredPictures.h"

#include "model/XmlStorage.h"
#include "platform/CompoundStream.h"
#include "platform/Err.h"

#include <algorithm>
#include <cstdint>
#include <memory>

StoredPictures::StoredPictures(XmlStorage* storage) : storage_(storage) {}

Picture StoredPictures::Get(const std::string& name)
{
    auto found = entries_.find(name);
    if (found == entries_.end())
    {
        Entry entry;
        try
        {
            if (!storage_)
                throw Err("Failed OpenStream");
            std::shared_ptr<CompoundStream> stream = storage_->OpenStream(name);
            stream->Rewind();
            std::vector<std::uint8_t> raw;
            if (StgFailed(stream->ReadAll(raw)))
                throw Err("Failed to load picture.");
            // Counted before the check below, so bytes that give an empty picture count too.
            ++decodes_;
            entry.picture = Picture::FromBytes(std::vector<char>(raw.begin(), raw.end()));
            if (entry.picture.IsEmpty() || entry.picture.GetWidth() == 0 || entry.picture.GetHeight() == 0)
                throw Err("Failed to load picture.");
        }
        catch (const Err& e)
        {
            entry.picture = Picture();
            entry.failure = e.Message();
        }
        found = entries_.emplace(name, std::move(entry)).first;
    }
    if (!found->second.failure.empty())
        throw Err(found->second.failure);
    return found->second.picture;
}

void StoredPictures::ReportDropped(const std::string& pictureName)
{
    if (std::find(dropped_.begin(), dropped_.end(), pictureName) == dropped_.end())
        dropped_.push_back(pictureName);
}
