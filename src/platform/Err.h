#pragma once

#include <string>

// The system's own exception type: one message text, given when it is made and
// never changed. Thrown by value, caught by reference; the command that catches
// it shows the text unchanged.
class Err
{
public:
    explicit Err(std::string message) : message_(std::move(message)) {}

    const std::string& Message() const { return message_; }

private:
    std::string message_;
};
