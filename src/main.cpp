// The program's entry: everything else lives in the system's library.
#include <cstdio>

int main(int /*argc*/, char** /*argv*/)
{
    std::printf("Vistrab %s\n", VISTRAB_VERSION);
    return 0;
}
