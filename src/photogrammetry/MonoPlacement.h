#pragma once

class Manag;

// After a mono node of number n was placed on photograph p: its ground point
// joins the current plan.
void PlaceMonoNode(int n, Manag& p);
