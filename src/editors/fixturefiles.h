#pragma once
// Fixture files (".korvfixture": root "devices" holding one "device") and the fixture
// library (every such file under the base folder's "fixtures"), apart from their
// windows: reading a fixture file, the library scan, export, import with its naming
// and placement, and duplicating a fixture. The show setup's buttons call these.

#include "show/classdevice.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <vector>

class TShow;

// The kind of source chosen in the library dialog.
enum TFileType : std::int32_t {
    ftKorvane = 0, // a fixture file
    ftAvolites = 1, // an Avolites ".R20" text
    ftRegia = 2,    // a Regia ".FXT" text
};

// The extension of fixture files, without its dot, as the library compares it (with case).
inline const QString FIXTURE_EXTENSION = QStringLiteral("korvfixture");
// The file filter of the fixture-file dialogs, without the "all files" part.
inline const QString FIXTURE_FILE_FILTER = QStringLiteral("korvFixture (*.korvfixture)|*.korvfixture");
// Fixture files larger than this are not read: no real definition comes near it.
constexpr qint64 MAX_FIXTURE_FILE_SIZE = 16 * 1024 * 1024;
// Fixture texts larger than this are not loaded into the text dialog.
constexpr qint64 MAX_FIXTURE_TEXT_SIZE = 4 * 1024 * 1024;
// The name prefix that stands in for an empty one.
inline const QString DEFAULT_IMPORT_PREFIX = QStringLiteral("Import");
// The import dialog's limits.
constexpr std::int32_t MAX_IMPORT_COUNT = 512;
constexpr std::int32_t MAX_IMPORT_START_CHANNEL = 2048;

// The library's summary of one fixture file.
struct TDeviceLite {
    QString Image;
    QString Manufacturer;
    QString Model;
    // From the "device" element's image, manufacturer and model (missing ones empty).
    void Define(const QString& FileName, pugi::xml_node Node);
};

// A fixture file read into Doc: Device is its first "device" child (name compared
// without case) under a root named exactly "devices". On failure Device is null and
// Error says why: the file could not be read, is too large, is not XML, is nested
// too deeply, or holds no fixture.
struct TFixtureDocument {
    pugi::xml_document Doc;
    pugi::xml_node Device;
    QString Error;
    bool Ok() const { return bool(Device); }
};
void ReadFixtureBytes(const QByteArray& Bytes, TFixtureDocument& Result);
void ReadFixtureFile(const QString& FileName, TFixtureDocument& Result);

// ---- The library

// One model entry of the library: its file's position in the full list of files
// found (unreadable and foreign files count too) and its summary.
struct TLibraryEntry {
    std::int32_t Number = 0;
    TDeviceLite Device;
    // "[n] model", the text the tree shows.
    QString Text() const;
};

// A manufacturer entry and the model entries under it.
struct TLibraryGroup {
    QString Manufacturer;
    std::vector<TLibraryEntry> Entries;
};

struct TFixtureLibrary {
    // Every fixture file found, in the order of the folder walk (L).
    QStringList Files;
    // The icon text of each file, by its position in Files; empty for a skipped file.
    QStringList ImageArray;
    // A new manufacturer entry each time the manufacturer changes from the previous
    // file taken, so one manufacturer can appear more than once.
    std::vector<TLibraryGroup> Groups;
};

// Scans Folder and its subfolders (in name order, no linked folders) for fixture
// files; files that cannot be read or hold no fixture are skipped silently.
TFixtureLibrary SearchFolderForFixtures(const QString& Folder);
// The library folder: the base folder's "fixtures".
QString FixtureLibraryFolder();

// ---- Names and placement

// A fixture name no fixture of Devices bears: trailing digits of Base removed (a
// base of one character keeps it), then Base + 1, Base + 2, ... (exact comparison),
// the base cut so that the name with its number fits 255 characters.
QString NewDeviceName(const TDeviceList& Devices, const QString& Base);
// The prefix an import names its fixtures from: cleaned with Clear, "Import" when
// that leaves nothing.
QString ImportPrefix(const QString& Prefix);
// An imported fixture's channel count kept to 1..4096, its descriptions filled up to it.
void CapImportedChannelCount(TDevice& Device);
// The start channel of a fixture of Count channels asked to start at Channel: moved
// back so that it ends on 4096 at the latest, and never below 1.
std::int32_t PlacedStartChannel(std::int64_t Channel, std::int32_t Count);

// ---- Export, import, duplicate

// The file an export writes: Chosen with ".korvfixture" added when it has no extension.
QString FixtureExportFileName(const QString& Chosen);
// Writes the fixture as a fixture file, through a temporary file renamed into place,
// so a failure never leaves a half-written file; a failure is reported with PErr.
bool ExportFixture(const TDevice& Device, const QString& FileName);
// Asks for the file (starting in the library folder) and exports; false when the
// operator cancels or the writing fails.
bool ExportFixture(const TDevice& Device);

struct TImportSettings {
    std::int32_t Qtd = 1;     // how many fixtures
    std::int32_t Channel = 1; // the first one's start channel
    QString Prefix = DEFAULT_IMPORT_PREFIX;
};

// Makes one fixture; Name is the name it is to have. An exception it throws ends the
// import at that fixture, which is dropped.
using TFixtureBuilder = std::function<void(TDevice& Device, const QString& Name)>;

// Appends Settings.Qtd fixtures (at most 512) built by Build to Devices, each named from the prefix,
// placed from the start channel on (ch grows by each fixture's channel count; a
// fixture that would pass 4096 ends on 4096, ch unchanged by that). A fixture whose
// building fails is reported with PErr (its error text, else the exception's) and ends
// the import; the fixtures made before it stay. Returns the number appended.
std::int32_t ImportFixtures(TDeviceList& Devices, const TImportSettings& Settings, const TFixtureBuilder& Build);
// From a fixture file: an unreadable or malformed file, or one whose fixture cannot
// be read, is reported with PErr and imports nothing.
std::int32_t ImportFixtureFile(TShow& Show, const QString& FileName, const TImportSettings& Settings);
// From an ".R20" or ".FXT" text.
std::int32_t ImportFixtureText(TShow& Show, TFileType Type, const QString& Text, const TImportSettings& Settings);

// A copy of the first fixture named Name, named NewName("Duplicated"), at start
// channel 1 and the default panel place, appended to the show; nullptr when there is
// no such fixture (or its copy cannot be read back, reported with PErr).
TDevice* DuplicateFixture(TShow& Show, const QString& Name);
