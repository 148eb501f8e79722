#pragma once
// The one rule for names that are matched without regard to letter case (tables,
// profiles, groups, channel names, programs, XML elements, command entries): two
// names are the same when they differ only in the case of the ASCII letters, a to z
// against A to Z. Every other character, a non-ASCII letter included, must be the
// same code unit: "Ä" is not "ä" and "ß" is not "SS". Names the operator types are
// cleaned to ASCII, so on them this agrees with any other rule; on names from a
// hand-edited file it gives the same answer on every machine and Qt version, and a
// name is never matched by a letter that the cleaning would not keep.

#include <QString>
#include <QStringView>

#include <string_view>

// Text with a to z made A to Z and every other character left as it is.
QString AsciiUpper(QString Text);

// Orders two names by their code units with a to z read as A to Z (a name before
// every longer name it begins); 0 exactly when they are the same name.
int CompareNames(QStringView A, QStringView B);
// The same on UTF-8 bytes, for names read straight from a document.
int CompareNames(std::string_view A, std::string_view B);

inline bool SameName(QStringView A, QStringView B) { return CompareNames(A, B) == 0; }
