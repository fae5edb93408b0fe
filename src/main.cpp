// The program's entry: everything else lives in the system's library.
#include "app/CPraxaApp.h"
#include "app/ProgramKinds.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0)
        {
            std::printf("Vistrab %s\n", VISTRAB_VERSION);
            return 0;
        }
    RegisterProgramKinds();
    return CPraxaApp::Run(argc, argv);
}
