// Reading the process's environment.
#pragma once

#include <cstdlib>
#include <string>

namespace pibo::win {

// The value of environment variable `name`, empty when it is unset.
inline std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace pibo::win
