#pragma once

// The three views' label switches as the project record sees them: each
// rebuilds the node labels of the manager its view shows, with 3D coordinates
// or without, and redraws. The frame implements it over the two photograph
// views and the plan view and registers it; with none registered the switches
// do nothing (tests and a start-up without views).
class CoordinateViews
{
public:
    virtual ~CoordinateViews() = default;

    virtual void ShowLeftCoordinates(bool on) = 0;
    virtual void ShowRightCoordinates(bool on) = 0;
    virtual void ShowPlanCoordinates(bool on) = 0;
};

CoordinateViews* GetCoordinateViews();
void SetCoordinateViews(CoordinateViews* views);
