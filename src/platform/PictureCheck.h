#pragma once

#include <cstddef>

// Checks of a picture file's own structure, made on its bytes before a decoder
// is given them. The decoders trust what a header claims and forgive what is
// missing: a BMP whose rows are not there loads as blank pixels, and a JPEG cut
// short loads with grey rows, the decoder's warning never reaching its caller.
namespace PictureCheck
{
// A JPEG file whose last scan is followed by its end marker (FF D9); bytes
// after that marker are allowed. The segments before the first scan are
// skipped by their lengths, so the end marker of a thumbnail inside the EXIF
// block does not count. False for what is no JPEG, and for a file cut short
// anywhere: inside a segment, after a scan header or inside the scan data.
bool JpegEndsWhole(const unsigned char* bytes, std::size_t size);

// False for an uncompressed BMP (BI_RGB or BI_BITFIELDS) shorter than its
// pixel offset plus its rows of pixels. True for everything else, run-length
// compressed BMPs included, whose length the header does not fix: the decoder
// judges those.
bool BmpHoldsItsRows(const unsigned char* bytes, std::size_t size);
}
