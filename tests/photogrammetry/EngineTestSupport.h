#pragma once

#include "project/ProjectData.h"

// A project record of defaults for a test's lifetime, for the settings the engine
// reads ("bVert", "zAngRot").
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
