#pragma once

// One entry of the vertical-object search's ranking: the candidate pose chosen on
// the left and on the right photograph and the summed absolute node error they
// give, in metres. Filled and sorted by the search, read by its property page.
struct VertVariant
{
    int leftCandidate = 0;
    int rightCandidate = 0;
    double nodeErrorSum = 0.0;
};
