#pragma once

#include "geometry/PointD.h"

#include <array>
#include <string>

class Voronka;

// What a crater asks of the crater wizard while the user places or picks it:
// the prompt of the wizard's first page, the end of a placement, and the
// crater the wizard is to work on from now. The wizard implements it and
// registers itself for as long as it is open; while it is closed nothing is
// registered and a crater asks nothing (CraterWizard() is null).
class CraterWizardService
{
public:
    virtual ~CraterWizardService() = default;

    // The prompt of the first page ("Укажите нижнюю точку воронки").
    virtual void SetPrompt(const std::string& text) = 0;
    // The fifth node was clicked: the prompt is cleared and the first page's
    // buttons come back.
    virtual void OnCraterCreated() = 0;
    // The wizard works on this crater from now; points are the world points of
    // its nodes n1..n5 (Voronka::CollectNodePoints).
    virtual void SetCrater(const std::array<Point3D, 5>& points, Voronka* crater) = 0;
};

// The open wizard, or null while it is closed.
CraterWizardService* CraterWizard();
// The wizard registers itself when it opens and passes null when it closes;
// it keeps ownership.
void RegisterCraterWizard(CraterWizardService* wizard);
