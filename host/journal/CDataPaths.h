// Where the host finds its modules and keeps its journal and settings.
#pragma once

#include <QString>

namespace CDataPaths {

// The folder of the running executable, read from /proc/self/exe so that the installed bin/talvero link
// leads to the real lib/talvero folder.
QString ExecutableFolder();

// $XDG_DATA_HOME/Mendrel/Talvero, or ~/.local/share/Mendrel/Talvero when the variable is unset, empty or relative.
QString DataFolder();

// The journal database inside DataFolder().
QString JournalPath();

// The host's own settings (the last patient and exercise): $XDG_CONFIG_HOME (or ~/.config when the variable is
// unset, empty or relative)/Mendrel/Talvero/talvero.conf.
QString SettingsPath();

// The family's state folder in which modules keep their daily logs: $APPDATA/Mendrel/Talvero when APPDATA is set,
// else $XDG_STATE_HOME (or ~/.local/state)/Mendrel/Talvero. Modules create only their own folders below it, so
// the host makes sure it exists.
QString LogBaseFolder();

// $XDG_STATE_HOME (or ~/.local/state when the variable is unset, empty or relative)/Mendrel/Talvero: the second
// place for results waiting for the database, when the data folder cannot take them.
QString StateFolder();

// $XDG_CACHE_HOME (or ~/.cache when the variable is unset, empty or relative)/Mendrel/Talvero/modules: what each
// module said of itself at an earlier start, so the next one lists it without loading it.
QString ModuleCachePath();

}  // namespace CDataPaths
