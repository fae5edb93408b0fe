#pragma once

#include "project/ProjectData.h"

// A project record of defaults for the test's lifetime: the settings the nodes
// and the engine read ("bShowNode", "bVert", "zAngRot", ...).
class ScopedProject
{
public:
    ScopedProject() { SetProject(&record); }
    ~ScopedProject() { SetProject(nullptr); }
    ScopedProject(const ScopedProject&) = delete;
    ScopedProject& operator=(const ScopedProject&) = delete;

    ProjectData* operator->() { return &record; }

private:
    ProjectData record;
};
