#pragma once

#include <string>
#include <string_view>

// Whole-file reads and writes. Every failure raises Err with a text that names
// the file; nothing here shows a message.
namespace TextFile
{
// The file's bytes unchanged.
std::string ReadBytes(const std::string& path);

// As ReadBytes, but false (and `bytes` untouched) when the file cannot be read.
bool TryReadBytes(const std::string& path, std::string& bytes);

// Text mode as files were read on the original platform: each CR LF pair
// becomes LF (a lone CR stays). Files written there carry CR LF line ends.
std::string CrLfToLf(std::string_view bytes);
std::string ReadText(const std::string& path);

// Replaces the file at `path` with `bytes` so that the file is either the old one
// or the new one, never half written: a temporary file in the same folder is
// written, flushed to disk and then renamed over the target. A symbolic link
// stays: the file it leads to is replaced, and a link leading nowhere is refused.
void WriteAtomic(const std::string& path, std::string_view bytes);
}
