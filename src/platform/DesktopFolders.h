#pragma once

#include <string>

// The desktop's standard places, as the desktop reports them. Every folder text
// is UTF-8 and ends with "/"; an answer the desktop cannot give is an empty text.
class DesktopFolders
{
public:
    // The per-user XDG data folder (~/.local/share/ unless XDG_DATA_HOME says otherwise).
    static std::string UserDataFolder();
    // The user's Documents folder as the desktop names it (xdg-user-dirs).
    static std::string DocumentsFolder();
    // The user's home (profile) folder.
    static std::string HomeFolder();
    // The folder that holds the running executable.
    static std::string ExecutableFolder();
    // The value of an environment variable; empty when it is unset.
    static std::string EnvironmentValue(const char* name);
};
