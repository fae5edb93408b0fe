#pragma once

#include <functional>

// Runs a long job (the fit of every measuring triangle) so that it never nests:
// the job pumps window messages, and a handler reached that way may ask for the
// job again. Such a request is remembered and the job runs once more when the
// running one ends; several requests meanwhile give one more run, none is lost.
class DeferredRunner
{
public:
    void Request(const std::function<void()>& job);
    bool Running() const { return running_; }

private:
    bool running_ = false;
    bool pending_ = false;
};
