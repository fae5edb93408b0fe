#pragma once

#include "platform/Picture.h"

#include <string>
#include <vector>

// The stream names of one project save. A picture is stored once per name, and
// a name is a picture's file name with its modification second, cut to the
// last 31 characters: two different photographs can come out with one name
// (the same file name in two folders, or long names cut alike), and the second
// then used to replace the first in the file, so that the project reopened
// with one picture twice. Here a name already taken in this save by other
// bytes gives the later picture a name of its own; a picture whose bytes are
// those of the name's first holder shares its stream, as before.
class PictureStreamNames
{
public:
    struct Claim
    {
        std::string name; // the stream the picture is stored in
        bool write;       // false: the stream already holds these bytes
    };

    // A name the save writes itself ("commonData", "xml1", ...): no picture
    // may take it.
    void Reserve(const std::string& name);
    // The stream for the picture's bytes, wanted under its own name.
    Claim Take(const std::string& wanted, const PictureBytes& bytes);

    // The name with "~" and the number at its end, cut from the front so
    // that it keeps to the 31 characters of a compound-file name.
    static std::string WithSuffix(const std::string& name, int number);

private:
    struct Taken
    {
        std::string name;
        PictureBytes bytes; // null for a reserved name
    };
    const Taken* Find(const std::string& name) const;

    std::vector<Taken> taken_;
};
