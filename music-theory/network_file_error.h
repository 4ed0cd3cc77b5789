#pragma once
// The failure raised when a network definition or weight file cannot be used.

#include <stdexcept>
#include <string>

class NetworkFileError : public std::runtime_error {
public:
    explicit NetworkFileError(const std::string& message) : std::runtime_error(message) {}
};
