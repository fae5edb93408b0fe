#pragma once

// One soil layer of a crater as the calculation accepted it and the "Plan"
// stream stores it ("vsloi").
struct CraterLayer
{
    int icomb = 0;      // soil kind 0..16 (SoilName); a file may hold any number
    double z = 0.0;     // layer height as entered on its page, m
    double k = 0.0;     // accepted specific charge, kg/m^3, without the frozen factor
    bool bMerz = false; // frozen soil

    bool operator==(const CraterLayer&) const = default;
};
