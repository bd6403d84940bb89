// The daily log file per source: folder preparation, purge of old files, appending lines. Every failure is silent.
#pragma once

#include <string>

std::string LogBaseFolder();
void PrepareLogFolder(const std::string& source);
void PurgeOldLogs(const std::string& source);
void WriteLog(const std::string& source, const std::string& message);  // message in Windows-1250
