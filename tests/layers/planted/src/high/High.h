#pragma once

// Downwards: allowed.
#include "low/Low.h"
#include "../low/Low.h"
