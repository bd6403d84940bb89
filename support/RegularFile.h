// Opening a path that must be a regular file, without ever blocking on a named pipe, a device or a socket.
#pragma once

#include <string>

// Opens the path with the given open(2) flags, adding O_NONBLOCK (a pipe without a partner would hold the caller)
// and O_CLOEXEC, and keeps the descriptor only when fstat shows a regular file; O_NONBLOCK is then cleared again.
// Returns the descriptor, or -1; then `why`, when given, receives a short reason for a message.
int OpenRegularFile(const std::string& path, int flags, unsigned mode = 0, std::string* why = nullptr);
