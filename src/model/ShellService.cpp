/*
 * Holds the registered shell pointer; while it is null, callers share one do-nothing shell made on
 * first need.
 */
#include "model/ShellService.h"

namespace
{

ShellService& NoShell()
{
    static ShellService none;
    return none;
}

ShellService* registeredShell = nullptr;

} // namespace

ShellService& Shell() { return registeredShell ? *registeredShell : NoShell(); }

void RegisterShell(ShellService* shell) { registeredShell = shell; }
