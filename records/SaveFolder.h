#pragma once
// The one folder the program suggests for everything the teacher saves (the exported tables, the PDFs, the families'
// reports, a pupil's data, the copies of the data): KEVRA1 in the user's documents folder, made owner-only the first
// time it is suggested, since what goes there is about pupils.

#include <QString>

namespace SaveFolder {

// The folder's name inside the documents folder.
inline constexpr const char* Name = "KEVRA1";

// The folder, made when missing. Where it cannot be made, the documents folder itself (or the home folder), so
// that a save dialog still opens somewhere the teacher knows.
QString path();
// A file of that name in the folder.
QString filePath(const QString& fileName);

} // namespace SaveFolder
