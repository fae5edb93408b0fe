#pragma once

#include <string>

// Puts the root storage's directory tree of a compound file in the order the format prescribes.
//
// Readers of the format find an element by descending the red-black tree of its siblings, ordered by
// name length in UTF-16 units and then by the upper-cased UTF-16 units. libgsf links the siblings as a
// single chain sorted by its own rule (the process locale's collation of the names as written), so a
// reader that descends the tree can miss a stream that is there ("a1" and "B1" order differently).
// This rebuilds the links of the root's children as a balanced tree in the format's order, coloured
// so the red-black rules hold, and rewrites the directory sectors in place.
class CompoundDirectoryOrder
{
public:
    // fd: a compound file of 512-byte sectors with a flat root, open for reading and writing. False
    // (with a reason) when its tables cannot be followed or a write fails.
    static bool Apply(int fd, std::string& reason);

    // The format's order of two element names (UTF-8): negative, zero or positive.
    static int Compare(const std::string& a, const std::string& b);
};
