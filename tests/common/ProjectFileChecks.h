#pragma once

// Project files as an outside reader and a tinkerer see them: the streams of a
// compound file read by the independent python3-olefile (each name with the
// MD5 of its bytes, and the order of the settings in "commonData"), the same
// digest of bytes held here, and a copy of a file with streams left out or
// replaced, written by the compound-file layer itself.
#include "common/CommandOutput.h"
#include "platform/CompoundFile.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace projectfiles
{
inline bool OlefileAvailable()
{
    return CommandOutput("/usr/bin/python3 -c 'import olefile; print(1)' 2>/dev/null") == "1\n";
}

inline std::string Md5(const char* data, std::size_t size)
{
    return QCryptographicHash::hash(QByteArray(data, static_cast<qsizetype>(size)), QCryptographicHash::Md5)
        .toHex()
        .toStdString();
}

inline std::string Md5(const std::string& bytes) { return Md5(bytes.data(), bytes.size()); }

struct OleView
{
    std::map<std::string, std::string> digests; // stream name -> MD5 of its bytes
    std::vector<std::string> commonDataKeys;    // the leaf tags of "Xml3Data", in order
};

inline OleView ReadWithOlefile(const std::string& path)
{
    // One script per process: the test programs run side by side.
    const std::filesystem::path script =
        std::filesystem::temp_directory_path() / ("vistrab_ole_view_" + std::to_string(::getpid()) + ".py");
    std::ofstream(script) << "import sys, re, hashlib, olefile\n"
                             "ole = olefile.OleFileIO(sys.argv[1])\n"
                             "for entry in sorted(ole.listdir(streams=True, storages=False)):\n"
                             "    data = ole.openstream(entry).read()\n"
                             "    sys.stdout.write('/'.join(entry) + '\\t' + hashlib.md5(data).hexdigest() + '\\n')\n"
                             "if ole.exists('commonData'):\n"
                             "    text = ole.openstream('commonData').read().decode('cp1251')\n"
                             "    body = text.split('<Xml3Data>')[1].split('</Xml3Data>')[0]\n"
                             "    keys = re.findall(r'^<(\\w+)>[^<]*</\\1>$', body, re.M)\n"
                             "    sys.stdout.write('#keys\\t' + ' '.join(keys) + '\\n')\n";
    std::istringstream lines(
        CommandOutput("PYTHONIOENCODING=utf-8 /usr/bin/python3 " + script.string() + " '" + path + "' 2>&1"));
    OleView view;
    for (std::string line; std::getline(lines, line);)
    {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        const std::string name = line.substr(0, tab), value = line.substr(tab + 1);
        if (name == "#keys")
        {
            std::istringstream keys(value);
            for (std::string key; keys >> key;)
                view.commonDataKeys.push_back(key);
        }
        else
        {
            view.digests[name] = value;
        }
    }
    return view;
}

inline std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A copy of the compound file at `from` in which each stream named in
// `changes` is left out (nothing) or holds the bytes given.
inline bool CopyCompound(const std::string& from, const std::string& to,
                         const std::map<std::string, std::optional<std::string>>& changes)
{
    std::vector<std::pair<std::string, std::string>> streams;
    {
        CompoundFile in;
        std::vector<CompoundFile::Element> elements;
        if (StgFailed(in.Open(from)) || StgFailed(in.EnumElements(elements)))
            return false;
        for (const auto& element : elements)
        {
            std::shared_ptr<CompoundStream> stream;
            std::vector<std::uint8_t> bytes;
            if (StgFailed(in.OpenStream(element.name, stream)) || StgFailed(stream->ReadAll(bytes)))
                return false;
            streams.emplace_back(element.name, std::string(bytes.begin(), bytes.end()));
        }
    }
    CompoundFile out;
    if (StgFailed(out.Create(to)))
        return false;
    for (const auto& [name, bytes] : streams)
    {
        const auto change = changes.find(name);
        if (change != changes.end() && !change->second)
            continue;
        const std::string& written = change != changes.end() ? *change->second : bytes;
        std::shared_ptr<CompoundStream> stream;
        if (StgFailed(out.CreateStream(name, stream)) || StgFailed(stream->Write(written.data(), written.size())))
            return false;
    }
    return !StgFailed(out.Commit());
}

// Makes a file or a folder unwritable for this user, the superuser included
// (through the immutable attribute), and back. False where it cannot be done.
inline bool Protect(const std::string& path, bool on)
{
    const bool root = ::geteuid() == 0;
    const std::string command =
        root ? std::string("chattr ") + (on ? "+i" : "-i") : std::string("chmod ") + (on ? "a-w" : "u+w");
    return std::system((command + " '" + path + "' 2>/dev/null").c_str()) == 0;
}
} // namespace projectfiles
