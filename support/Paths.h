// Where the running host executable lies (read from /proc/self/exe, so a symbolic link is resolved).
#pragma once

#include <string>

std::string HostExecutableFolder();  // no trailing slash; empty when it cannot be read
