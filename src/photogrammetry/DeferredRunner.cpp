#include "photogrammetry/DeferredRunner.h"

void DeferredRunner::Request(const std::function<void()>& job)
{
    if (running_)
    {
        pending_ = true;
        return;
    }
    running_ = true;
    struct Reset
    {
        DeferredRunner& runner;
        // An error leaves the job to the command that caught it; a rerun would
        // only raise it again.
        ~Reset() { runner.running_ = runner.pending_ = false; }
    } reset{*this};
    do
    {
        pending_ = false;
        job();
    } while (pending_);
}
