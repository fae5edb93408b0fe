/*
 * Holds the one registered engine pointer and the base class's do-nothing answers, so callers of
 * Engine() need no null check.
 */
#include "model/EngineService.h"

namespace
{

EngineService* registeredEngine = nullptr;

} // namespace

bool EngineService::StereoPoint(Point3D&, const PhotoOrientation&, const PhotoOrientation&, Point3D, Point3D,
                                const CameraPose&, const CameraPose&, double& error, double& base)
{
    error = -1.0;
    base = 0.0;
    return false;
}

bool EngineService::MonoPoint(Point3D&, const PhotoOrientation&, const CameraPose&, Point3D) { return false; }

void EngineService::StereoNodeDropped(MapNode&, ShapeList*) {}

void EngineService::MonoNodeDropped(MapNodeMono&, ShapeList*) {}

void EngineService::Recompute(bool) {}

EngineService& Engine()
{
    // Built on the first call. The pointer is tested on every call, so a registration takes effect
    // from the next one.
    static EngineService none;
    return registeredEngine ? *registeredEngine : none;
}

void RegisterEngine(EngineService* engine) { registeredEngine = engine; }
