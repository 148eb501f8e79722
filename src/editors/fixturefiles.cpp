/*
 * Reads fixture definition files into pugixml documents with size and depth limits, scans a folder
 * into a library grouped by manufacturer, and exports, imports and duplicates fixtures for a show.
 * ReadFixtureFile checks the file itself and passes its bytes to ReadFixtureBytes, which leaves
 * either a parsed document with its device node or an error text; the library scan and
 * ImportFixtureFile both start there. ImportFixtureFile and ImportFixtureText give ImportFixtures
 * a builder, and ImportFixtures names each new fixture with NewDeviceName, caps its channels and
 * places it with PlacedStartChannel. Export and duplication both write a device through GetXML
 * under a "devices" root, the shape the reader expects.
 */
#include "editors/fixturefiles.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/language.h"
#include "common/reporter.h"
#include "common/xmlutil.h"
#include "show/showfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <sstream>

namespace {

// Our files never nest deeper than a handful of elements.
constexpr int MAX_XML_DEPTH = 64;

// Walks the whole tree once after parsing and stops at the first node whose depth reaches
// MAX_XML_DEPTH, reporting it; a shallow document is walked to its end.
bool tooDeep(const pugi::xml_document& doc)
{
    struct TDepth : pugi::xml_tree_walker {
        bool deep = false;
        bool for_each(pugi::xml_node&) override
        {
            if (depth() >= MAX_XML_DEPTH) {
                deep = true;
                return false;
            }
            return true;
        }
    } walker;
    // traverse is not a const member in pugixml, so the document is cast; the walker only reads
    // nodes.
    const_cast<pugi::xml_document&>(doc).traverse(walker);
    return walker.deep;
}

// Puts the file name in front of the generic invalid-file text, the form the file-level errors
// here take.
QString invalidFile(const QString& FileName) { return FileName + QStringLiteral(": ") + LErrInvalidFile; }

} // namespace

void TDeviceLite::Define(const QString& FileName, pugi::xml_node Node)
{
    (void)FileName;
    // FileName plays no part; manufacturer and model pass through ShortText, while the image text
    // is kept whole.
    Image = GetAttributeString(Node, QStringLiteral("image"));
    Manufacturer = ShortText(GetAttributeString(Node, QStringLiteral("manufacturer")));
    Model = ShortText(GetAttributeString(Node, QStringLiteral("model")));
}

void ReadFixtureBytes(const QByteArray& Bytes, TFixtureDocument& Result)
{
    // Reset first so a reused TFixtureDocument never keeps a device node from an earlier read; on
    // every failure below Device stays null, which is what Ok() tests.
    Result.Doc.reset();
    Result.Device = pugi::xml_node();
    Result.Error.clear();
    // Checked before parsing, so an oversized buffer never reaches the parser.
    if (Bytes.size() > MAX_FIXTURE_FILE_SIZE) {
        Result.Error = LErrInvalidFile;
        return;
    }
    // load_buffer parses its own copy of the bytes, so the QByteArray need not outlive the
    // document.
    const pugi::xml_parse_result parsed =
        Result.Doc.load_buffer(Bytes.constData(), static_cast<size_t>(Bytes.size()));
    if (!parsed) {
        Result.Error = LErrInvalidFile + QStringLiteral(" (") + QString::fromUtf8(parsed.description()) +
                       QStringLiteral(")");
        // The tree is dropped on failure so no half-parsed content stays in Doc.
        Result.Doc.reset();
        return;
    }
    if (tooDeep(Result.Doc)) {
        Result.Error = LErrInvalidFile;
        Result.Doc.reset();
        return;
    }
    // The root must be named exactly "devices"; any other root leaves Device null and gives the
    // invalid-file error.
    const pugi::xml_node root = Result.Doc.document_element();
    if (root && std::strcmp(root.name(), "devices") == 0)
        Result.Device = FindNode(root, QStringLiteral("device"));
    if (!Result.Device)
        Result.Error = LErrInvalidFile;
}

void ReadFixtureFile(const QString& FileName, TFixtureDocument& Result)
{
    Result.Doc.reset();
    Result.Device = pugi::xml_node();
    // Only a plain file: a pipe or a device under the folder would never end.
    const QFileInfo info(FileName);
    // A name that does not exist falls through to open, which fails and reports the system's
    // reason.
    if (info.exists() && !info.isFile()) {
        Result.Error = invalidFile(FileName);
        return;
    }
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // Open failures carry QFile's own text rather than the invalid-file text.
        Result.Error = FileName + QStringLiteral(": ") + file.errorString();
        return;
    }
    if (file.size() > MAX_FIXTURE_FILE_SIZE) {
        Result.Error = invalidFile(FileName);
        return;
    }
    // A file that grows while it is read still stops at the limit.
    ReadFixtureBytes(file.read(MAX_FIXTURE_FILE_SIZE + 1), Result);
    // ReadFixtureBytes errors carry no file name; it is put in front here so library and import
    // messages say which file failed.
    if (!Result.Ok())
        Result.Error = FileName + QStringLiteral(": ") + Result.Error;
}

// ---- The library

QString TLibraryEntry::Text() const
{
    // Example: Number 7 and model "Spot" give "[7] Spot".
    return QStringLiteral("[") + QString::number(Number) + QStringLiteral("] ") + Device.Model;
}

QString FixtureLibraryFolder() { return WPBaseDir + QStringLiteral("fixtures"); }

TFixtureLibrary SearchFolderForFixtures(const QString& Folder)
{
    TFixtureLibrary library;
    // ImageArray is sized to Files up front so a file's icon sits at the same index as its path
    // even when earlier files were skipped.
    GetFiles(Folder, FIXTURE_EXTENSION, library.Files);
    library.ImageArray = QStringList(library.Files.size(), QString());
    bool first = true;
    QString manufacturer;
    for (qsizetype n = 0; n < library.Files.size(); ++n) {
        TFixtureDocument file;
        ReadFixtureFile(library.Files.at(n), file);
        if (!file.Ok())
            continue;
        TLibraryEntry entry;
        // Number is the index in Files, not among readable fixtures: with files A (unreadable) and
        // B, B's entry shows as [1].
        entry.Number = static_cast<std::int32_t>(n);
        entry.Device.Define(library.Files.at(n), file.Device);
        library.ImageArray[n] = entry.Device.Image;
        // A group starts at each change of manufacturer between consecutive readable files:
        // manufacturers X, X, Y, X give three groups X, Y, X. first forces a group for the first
        // file even when its manufacturer is empty and so equal to the initial empty text.
        if (first || entry.Device.Manufacturer != manufacturer) {
            library.Groups.push_back({entry.Device.Manufacturer, {}});
            manufacturer = entry.Device.Manufacturer;
            first = false;
        }
        library.Groups.back().Entries.push_back(std::move(entry));
    }
    return library;
}

// ---- Names and placement

QString NewDeviceName(const TDeviceList& Devices, const QString& Base)
{
    // Trailing ASCII digits are stripped while more than one character is left: "Spot12" becomes
    // "Spot", "7" stays "7"; non-ASCII digits are kept.
    QString base = Base;
    while (base.size() > 1 && base.back().isDigit() && base.back().unicode() < 128)
        base.chop(1);
    // A long base is cut before the number, so the name survives a save and reopen.
    for (std::int64_t i = 1;; ++i) {
        // Numbers are tried from 1 upward and the first name no fixture bears is returned; with
        // the names for 1 and 2 taken, the one for 3 comes back. The loop ends because Devices is
        // finite.
        const QString candidate = NumberedName(base, i);
        if (!GetDevice(Devices, candidate))
            return candidate;
    }
}

QString ImportPrefix(const QString& Prefix)
{
    // Clear runs first, so a prefix that cleans down to nothing falls back to
    // DEFAULT_IMPORT_PREFIX.
    const QString cleaned = Clear(Prefix);
    return cleaned.isEmpty() ? DEFAULT_IMPORT_PREFIX : cleaned;
}

void CapImportedChannelCount(TDevice& Device)
{
    // A zero or negative count from a reader becomes 1; one above MAX_DEVICE_CHANNELS is cut to
    // it.
    const std::int32_t count = std::clamp(Device.ChannelCount, 1, MAX_DEVICE_CHANNELS);
    const bool capped = count != Device.ChannelCount;
    Device.ChannelCount = count;
    // Descriptions are only padded up to the count, never trimmed here.
    while (Device.ChannelDesc.size() < Device.ChannelCount)
        Device.ChannelDesc.append(QString());
    // As reading a definition does: a fixture without descriptions gets its own.
    if (capped && std::all_of(Device.ChannelDesc.cbegin(), Device.ChannelDesc.cend(),
                    [](const QString& d) { return d.trimmed().isEmpty(); }))
        Device.PAutoChannelName();
}

std::int32_t PlacedStartChannel(std::int64_t Channel, std::int32_t Count)
{
    // Clamped as in CapImportedChannelCount and widened to 64 bits, so start + count cannot
    // overflow for a large Channel.
    const std::int64_t count = std::clamp(Count, 1, MAX_DEVICE_CHANNELS);
    std::int64_t start = std::max<std::int64_t>(Channel, 1);
    // Example: a 16-channel fixture asked for at CHANNEL_COUNT - 5 would end 10 past the last
    // channel, so it starts at CHANNEL_COUNT - 15 and ends exactly on CHANNEL_COUNT.
    if (start + count - 1 > CHANNEL_COUNT)
        start = CHANNEL_COUNT + 1 - count;
    return static_cast<std::int32_t>(start);
}

// ---- Export, import, duplicate

QString FixtureExportFileName(const QString& Chosen)
{
    // Only a missing suffix adds the extension: "spot" gets FIXTURE_EXTENSION, "spot.xml" is kept
    // as chosen.
    if (QFileInfo(Chosen).suffix().isEmpty())
        return Chosen + QLatin1Char('.') + FIXTURE_EXTENSION;
    return Chosen;
}

bool ExportFixture(const TDevice& Device, const QString& FileName)
{
    pugi::xml_document doc;
    // The same "devices" root holding one "device" that ReadFixtureBytes looks for, so an exported
    // file reads back.
    Device.GetXML(AddChild(doc, QStringLiteral("devices")));
    std::ostringstream text;
    doc.save(text);
    const std::string bytes = text.str();

    // QSaveFile writes to a temporary file that commit renames into place; the condition stops at
    // the first failing step.
    QSaveFile file(FileName);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
        !file.commit()) {
        // The error text is taken before cancelWriting ends the save.
        const QString error = file.errorString();
        file.cancelWriting();
        PErr(FileName + QStringLiteral(": ") + error);
        return false;
    }
    return true;
}

bool ExportFixture(const TDevice& Device)
{
    TFileQuestion question;
    question.Caption = LExportFixture;
    question.InitialDir = FixtureLibraryFolder();
    question.Filter = FIXTURE_FILE_FILTER + LAllFiles;
    // An empty answer means the dialog was cancelled.
    const QString chosen = AskSaveFileName(question);
    if (chosen.isEmpty())
        return false;
    return ExportFixture(Device, FixtureExportFileName(chosen));
}

std::int32_t ImportFixtures(TDeviceList& Devices, const TImportSettings& Settings, const TFixtureBuilder& Build)
{
    const QString prefix = ImportPrefix(Settings.Prefix);
    // qtd is kept to 0..MAX_IMPORT_COUNT, so a zero or negative quantity imports nothing; ch is
    // 64-bit because it grows by every fixture's channel count.
    const std::int32_t qtd = std::clamp(Settings.Qtd, 0, MAX_IMPORT_COUNT);
    std::int64_t ch = std::max(Settings.Channel, 1);
    std::int32_t imported = 0;
    for (std::int32_t i = 0; i < qtd; ++i) {
        // NewDeviceName sees the fixtures appended in earlier rounds, so one batch never repeats a
        // name.
        const QString name = NewDeviceName(Devices, prefix);
        auto device = std::make_unique<TDevice>();
        try {
            // The name is handed to the builder and also set after it, since a builder may ignore
            // it.
            Build(*device, name);
        } catch (const std::exception& e) {
            // The readers leave their own text when they have one.
            PErr(device->ErrorMessage.isEmpty() ? QString::fromUtf8(e.what()) : device->ErrorMessage);
            // The half-built device is dropped with its unique_ptr; fixtures already appended stay
            // in Devices.
            break;
        }
        device->DeviceName = name;
        CapImportedChannelCount(*device);
        // ch itself is never clamped: once a fixture is pulled back to end on the last channel,
        // the next is still asked for at ch and pulled back as well. Example: Channel 10 with
        // 16-channel fixtures asks for 10, 26, 42.
        device->StartChannel = PlacedStartChannel(ch, device->ChannelCount);
        ch += device->ChannelCount;
        Devices.push_back(std::move(device));
        ++imported;
    }
    return imported;
}

std::int32_t ImportFixtureFile(TShow& Show, const QString& FileName, const TImportSettings& Settings)
{
    TFixtureDocument file;
    ReadFixtureFile(FileName, file);
    if (!file.Ok()) {
        PErr(file.Error);
        return 0;
    }
    // A fixture that cannot be read once cannot be read the next time either: try it
    // before anything enters the show.
    try {
        // probe is a throwaway device built from the element before anything is appended to the
        // show.
        TDevice probe;
        probe.Define(QStringLiteral("probe"), file.Device);
    } catch (const std::exception& e) {
        PErr(invalidFile(FileName) + QStringLiteral(" (") + QString::fromUtf8(e.what()) + QStringLiteral(")"));
        return 0;
    }
    // element is a node handle into file.Doc, which lives until this function returns, after
    // ImportFixtures has run every builder.
    const pugi::xml_node element = file.Device;
    const std::int32_t imported = ImportFixtures(
        Show.Devices, Settings, [element](TDevice& device, const QString& name) { device.Define(name, element); });
    // The show is marked modified only when at least one fixture was appended.
    if (imported > 0)
        Show.Modified = true;
    return imported;
}

std::int32_t ImportFixtureText(TShow& Show, TFileType Type, const QString& Text, const TImportSettings& Settings)
{
    // Text is captured by reference and outlives the synchronous ImportFixtures call; ftRegia
    // picks its own reader and every other Type the second one.
    const std::int32_t imported =
        ImportFixtures(Show.Devices, Settings, [Type, &Text](TDevice& device, const QString&) {
            if (Type == ftRegia)
                device.LoadFromRegia(Text);
            else
                device.LoadFromAvolites(Text);
        });
    if (imported > 0)
        Show.Modified = true;
    return imported;
}

TDevice* DuplicateFixture(TShow& Show, const QString& Name)
{
    // GetDevice finds the first fixture of that name; with none, the show is left untouched.
    const TDevice* source = GetDevice(Show.Devices, Name);
    if (!source)
        return nullptr;
    // The copy is made by writing the source to XML and defining a new device from it, so it holds
    // what GetXML writes and Define reads.
    pugi::xml_document doc;
    source->GetXML(AddChild(doc, QStringLiteral("devices")));
    auto copy = std::make_unique<TDevice>();
    try {
        // The new name is found before the copy joins the list, so it differs from every existing
        // name.
        copy->Define(NewDeviceName(Show.Devices, QStringLiteral("Duplicated")),
                     FindNode(doc.document_element(), QStringLiteral("device")));
    } catch (const std::exception& e) {
        PErr(QString::fromUtf8(e.what()));
        return nullptr;
    }
    // The start channel is reset to 1 whatever the source's was.
    copy->StartChannel = 1;
    Show.Devices.push_back(std::move(copy));
    Show.Modified = true;
    // The returned pointer stays owned by Show.Devices.
    return Show.Devices.back().get();
}
