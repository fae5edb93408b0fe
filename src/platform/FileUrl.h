#pragma once

#include <string>

// The file URL of a path ("file:///home/%D0%B8/a%20b.jpg"): the path made
// absolute against the working folder and every byte outside the URL's
// unreserved set percent-encoded, so that the text is plain ASCII whatever the
// folder names hold and a page in any code page refers to the file.
std::string FileUrlOfPath(const std::string& pathUtf8);
