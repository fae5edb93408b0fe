#pragma once

#include <string>
#include <vector>

// The folder roots under which the program keeps and finds its data files, and
// the small path helpers that the views, the dialogs and the project share.
// Every folder text is UTF-8, uses "/" and ends with "/"; names may be Cyrillic.
//
//   common data folder   fragment library "библиотека/", car templates "шаблоны/",
//                        "source/report.txt", "HowToCalibrate/"
//                        $VISTRAB_COMMON_DATA_DIR, else <XDG data folder>/Vistrab/
//   local data folder    camera database "source/calibration.xml" and its copies
//                        $VISTRAB_LOCAL_DATA_DIR, else <XDG data folder>/Vistrab/
//   program folder       the shipped data/ tree (help file, "source/" pictures, and
//                        the originals that a fresh data folder is given)
//                        $VISTRAB_PROGRAM_DIR, else <executable>/../share/vistrab/
//                        when installed, else the source tree's data/ folder
//   Documents folder     $VISTRAB_DOCUMENTS_DIR, else the desktop's Documents folder
//   profile folder       $VISTRAB_PROFILE_DIR, else the home folder
//
// The common folder is per-user on purpose: the fragment library in it is
// written by the user, and a Linux machine has no folder every user may write.
class DataFolders
{
public:
    // Computed once per run and cached (a changed environment is seen only after
    // ForgetCachedRoots).
    static std::string CommonDataFolder();
    static std::string LocalDataFolder();
    static void ForgetCachedRoots();

    static std::string ProgramFolder();
    static std::string ProgramSourceFolder();
    // Created when missing.
    static std::string DocumentsFolder();
    static std::string ProfileFolder();

    // Gives the data folders a copy of every shipped file they lack: the camera
    // database to the local folder, the fragment library, the car templates and
    // the calibration how-to page to the common one. A file already there is
    // never overwritten. Returns the files that could not be copied (the callers
    // go on without them).
    static std::vector<std::string> InstallShippedData();

    // Where the shipped camera database lies (read when the user's copy cannot be).
    static std::string ShippedCameraDatabasePath();
    static std::string CameraDatabasePath();
};

std::string GetCommonDataFolder();
std::string GetLocalDataFolder();
std::string GetProgramSourceFolder();

// True when a file or folder exists at the path.
bool FileExists(const std::string& path);

// True when something exists at the path (a symbolic link is followed) that
// this user may not write. A save that writes aside and renames would replace
// such a file all the same, since the rename asks only the folder: the savers
// ask here first, so that a file the user protected stays as it is.
bool FileIsReadOnly(const std::string& path);

// The short name of a photograph path for captions and photo titles: at most the
// last 42 characters after the last "/" or "\"; the path's first character is
// never taken (so "abc" gives "bc"); empty for an empty path or the placeholder
// "Укажите путь". Characters, not bytes, are counted.
std::string FileNameOfPath(const std::string& path);
