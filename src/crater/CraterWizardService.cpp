/*
 * Keeps the registered wizard in one file-local pointer that craters look up.
 */
#include "crater/CraterWizardService.h"

namespace
{
CraterWizardService* openWizard = nullptr;
} // namespace

CraterWizardService* CraterWizard() { return openWizard; }

void RegisterCraterWizard(CraterWizardService* wizard) { openWizard = wizard; }
