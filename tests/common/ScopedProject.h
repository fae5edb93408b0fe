#pragma once

#include "settings/ProjectSettings.h"

// A project record of defaults for the test's lifetime: the settings the nodes
// and the engine read ("bShowNode", "bVert", "zAngRot", ...).
class ScopedProject
{
public:
    ScopedProject() { SetProject(&record); }
    ~ScopedProject() { SetProject(nullptr); }
    ScopedProject(const ScopedProject&) = delete;
    ScopedProject& operator=(const ScopedProject&) = delete;

    ProjectSettings* operator->() { return &record; }

private:
    ProjectSettings record;
};
