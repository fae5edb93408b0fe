#pragma once

// Planted: a lower folder reaching up, written from the tree's root.
#include "high/High.h"

#include <vector>
