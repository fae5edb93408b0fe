#pragma once

#include <cstdio>
#include <string>

// What a shell command prints on its standard output; empty when it cannot be
// started. The tests use it to run the independent file checkers.
inline std::string CommandOutput(const std::string& command)
{
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    ::pclose(pipe);
    return output;
}
