// Keeping the program's folders and files to their owner: patients' results are health data.
#pragma once

#include <QString>

namespace CPrivateFiles {

// Makes the folder and every missing folder above it, each new one 0700; true when the folder exists afterwards.
bool MakeFolder(const QString& folder);

// Takes the group's and others' rights off the folder, everything below it and the files in it (0755 becomes 0700,
// 0644 becomes 0600). Symbolic links and what they lead to are left alone; what cannot be changed stays as it is.
void Tighten(const QString& folder);

// Creates an empty file 0600 when there is none, so that what writes it later keeps that mode (SQLite gives its WAL
// and shared-memory files the mode of the database); false when it cannot be created.
bool CreateFile(const QString& path);

// Takes the group's and others' rights off one file (a symbolic link is left alone).
void Restrict(const QString& path);

// The program's own folders: data (journal, recovery files, material), state (logs) and settings.
QStringList ProgramFolders();
// True when the path lies in one of them.
bool IsInProgramFolder(const QString& path);
// Restrict, for a file the program wrote where the user chose: only inside its own folders.
void RestrictIfInProgramFolder(const QString& path);

// At every start, the window's and the command line's: the three folders made or tightened, the settings file
// created 0600 so that later writes keep it so.
void PrepareProgramFolders();

}  // namespace CPrivateFiles
