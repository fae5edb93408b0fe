#pragma once

#include "platform/Picture.h"

#include <map>
#include <string>
#include <vector>

class XmlStorage;

// The pictures of one project file as the figures of its "Plan" stream read
// them: each picture stream (a project keeps one per name) is read and
// decoded on the first request and shared by every figure that shows it,
// whichever plan it is on. Fifty fragments of one large photograph then hold
// one decoded copy, not fifty.
//
// It also collects the names of the pictures whose figures had to be left
// out, for the one message shown after the load: such a figure is gone from
// the plan, and the next save would lose it without a word.
class StoredPictures
{
public:
    // The file whose streams hold the pictures; null for a text read without
    // its file, in which every picture is missing.
    explicit StoredPictures(XmlStorage* storage);

    // The picture of the stream of that name. Err "Failed OpenStream" when the
    // file holds no such stream, "Failed to load picture." when its bytes do
    // not decode to a picture with pixels; a failure is remembered, not
    // retried.
    Picture Get(const std::string& name);

    // A figure showing this picture was left out; each name is kept once, in
    // the order first reported.
    void ReportDropped(const std::string& pictureName);
    const std::vector<std::string>& Dropped() const { return dropped_; }

    // How many pictures were decoded so far.
    int Decodes() const { return decodes_; }

private:
    struct Entry
    {
        Picture picture;
        std::string failure; // the Err text; empty when the picture decoded
    };

    XmlStorage* storage_;
    std::map<std::string, Entry> entries_;
    std::vector<std::string> dropped_;
    int decodes_ = 0;
};
