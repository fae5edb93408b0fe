// Its own folder, beside it: allowed.
#include "Low.h"
// Planted: upwards by a relative path and in angle brackets.
#include "../high/High.h"
#include <high/High.h>
// Not in the tree: a system header, none of the table's business.
#include <string>
