/*
 * Turns a centre, a vertical radius and an aspect into the bounding box that DrawEllipse takes;
 * the shorter overload reads both sizes from the project settings on each call.
 */
#include "model/DrawHelpers.h"

#include "platform/Graphics.h"
#include "settings/ProjectSettings.h"

void DrawNodeMarker(Graphics& graphics, const Pen& pen, PointD centre)
{
    DrawNodeMarker(graphics, pen, centre, Project().markerRadius, Project().markerAspect);
}

void DrawNodeMarker(Graphics& graphics, const Pen& pen, PointD centre, float radius, float aspect)
{
    // Both settings are floats and are multiplied as floats.
    const float halfWidth = radius * aspect;
    graphics.DrawEllipse(pen, float(centre.x - halfWidth), float(centre.y - radius), 2.0f * halfWidth, 2.0f * radius);
}
