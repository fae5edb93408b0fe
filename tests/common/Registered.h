#pragma once

// The document registers its camera model and photo set as the process-wide
// ones the lower folders reach; a test (or benchmark) that makes its own
// registers it the same way for the object's lifetime. The object forgets its
// registration as it goes.
template <class Registrable>
class Registered : public Registrable
{
public:
    Registered() { Registrable::Register(this); }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;
};
