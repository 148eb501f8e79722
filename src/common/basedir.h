#pragma once
#include <QString>

// The base folder: KORVANE_BASE_DIR when set; "/Library/Korvane/" on macOS;
// elsewhere the per-user application data folder of "Korvane". Always ends in "/".
QString DefaultBaseDir();

// Sets WPBaseDir (to DefaultBaseDir() when dir is empty) and creates the folder
// with its "shows", "fixtures", "points", "leds" and "dmxinputaction" folders.
// False when the base folder could not be created.
bool InitBaseDir(const QString& dir = QString());

// The base folder's own folders, created by InitBaseDir.
inline const char* const kBaseSubFolders[] = {"shows", "fixtures", "points", "leds", "dmxinputaction"};
