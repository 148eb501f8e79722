/*
 * Starts, reads and writes the show document. GetXML builds the whole XML tree section by section,
 * Define reads one back, and Save and Open wrap them with file handling, a progress sink and the
 * busy flag. Save writes and syncs a temporary file, links or copies the old file to the backup
 * name, then renames the temporary file over the show. Open parses the bytes in place and turns
 * away too-deep, foreign or declined files before it touches the show; it then empties the show
 * with PNewShow and defines it, and any exception leaves a new empty show. Sections with an
 * outside owner go to that owner, the others are held as raw copies, and root elements no section
 * claims are carried through unchanged.
 */
#include "show/showfile.h"

#include "common/classlog.h"
#include "common/dmxpublic.h"
#include "common/language.h"
#include "common/reporter.h"
#include "common/xmlutil.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

// Global mirror of TShow's busy count; the reset hook registered below clears it, so a globals
// reset never leaves the tick held.
bool WPShowFileBusy = false;

namespace {
// Runs once during static initialisation, adding a hook that sets WPShowFileBusy back to false.
const bool registered = [] {
    RegisterGlobalsReset([] { WPShowFileBusy = false; });
    return true;
}();

// The maximum given to the progress sink for a save.
constexpr int SAVE_STEPS = 15;

// Every name the root may hold as a section; a root child matching none of them is kept in
// unknown_ and written back after the sections, so a section added to GetXML and Define must be
// added here too or it is written twice.
const char* const kSectionNames[] = {"devices",       "programs",       "devicegroups",    "pad",
                                     "channelgroups", "states",         "quickMacros",     "locations",
                                     "minmaxtables",  "patchprofiles",  "dmxinputaction",  "midiinputaction",
                                     "sainterface",   "playback",       "presets"};

// Compared as the sections are looked up: ASCII letters without case.
bool isSectionName(const char* name)
{
    // Only A to Z are folded, so "DEVICES" matches "devices", while "device" does not, because
    // both strings must end at the same step.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (const char* section : kSectionNames) {
        const char* a = name;
        const char* b = section;
        while (*a && *b && lower(*a) == lower(*b)) {
            ++a;
            ++b;
        }
        // Both strings exhausted together; a prefix such as "pad" never claims an element named
        // "padding".
        if (!*a && !*b)
            return true;
    }
    return false;
}
// The maximum given to the progress sink while a show is read.
constexpr int OPEN_STEPS = 19;

// Comments are kept so that sections carried as read (the 3D locations) are
// written back as they came; readers take element children only, so neither a
// comment nor whitespace is ever an item.
constexpr unsigned PARSE_OPTIONS = pugi::parse_default | pugi::parse_comments;

// Straight into the file, without holding the whole text in memory a second time.
class TFileWriter : public pugi::xml_writer {
public:
    explicit TFileWriter(QFile& file) : file_(file) {}
    // After the first short write, ok stays false and later chunks are dropped, so the caller sees
    // one failure rather than a file with a gap in it.
    void write(const void* data, size_t size) override
    {
        if (ok && file_.write(static_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
            ok = false;
    }
    bool ok = true;

private:
    QFile& file_;
};

void saveDocument(const pugi::xml_document& Doc, pugi::xml_writer& Writer)
{
    // Two-space indentation and UTF-8; the file save and SaveToBytes both pass through here, so
    // they produce the same text.
    Doc.save(Writer, "  ", pugi::format_default, pugi::encoding_utf8);
}

// Replaces Dest's attributes and children by copies of Source's.
void copyContent(pugi::xml_node Dest, pugi::xml_node Source)
{
    // Appends after whatever Dest holds; writeSection always passes an element it has just added,
    // so the result is a copy of Source's content.
    for (pugi::xml_attribute a : Source.attributes())
        Dest.append_copy(a);
    for (pugi::xml_node child : Source.children())
        Dest.append_copy(child);
}

// A held deep copy of Node in a document of its own (nothing when Node is null).
void holdCopy(pugi::xml_document& Held, pugi::xml_node Node)
{
    // Reset first, so a null Node leaves Held empty rather than still holding the previous copy.
    Held.reset();
    if (Node)
        Held.append_copy(Node);
}

std::filesystem::path toPath(const QString& name)
{
    // Uses Qt's file-name encoding, so std::filesystem gets the same bytes that QFile would open.
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

// Writes Doc to Path and forces it to the disk before the file is renamed into place.
QString writeWholeFile(const QString& Path, const pugi::xml_document& Doc)
{
    QFile f(Path);
    // Truncate overwrites a temporary file left behind by an earlier failed save.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return f.errorString();
    TFileWriter writer(f);
    saveDocument(Doc, writer);
    // flush moves Qt's buffer to the descriptor; a failed chunk or flush returns Qt's error text.
    if (!writer.ok || !f.flush()) {
        const QString error = f.errorString();
        f.close();
        return error;
    }
    // The data must be durable before Save renames this file over the show, or a power cut could
    // leave the show's name on an empty file.
    if (::fsync(f.handle()) != 0) {
        f.close();
        return QStringLiteral("fsync failed");
    }
    f.close();
    // Closing can still fail while flushing, so its error is checked as well.
    if (f.error() != QFileDevice::NoError)
        return f.errorString();
    // An empty string means success; callers test isEmpty.
    return {};
}
// Makes Backup a hard link to File, or else a synced copy of it; the previous backup
// goes first. File itself is never moved.
bool keepBackup(const QString& File, const QString& Backup)
{
    const QByteArray from = QFile::encodeName(File);
    const QByteArray to = QFile::encodeName(Backup);
    ::unlink(to.constData());
    // The old backup is unlinked first, because link fails when the target exists. The link shares
    // the old file's data, which survives the later rename, since the rename only replaces the
    // show's name.
    if (::link(from.constData(), to.constData()) == 0)
        return true;
    // When linking fails, a full copy is made instead; false only when the copy fails too.
    if (!QFile::copy(File, Backup))
        return false;
    QFile copy(Backup);
    // The copy is synced so the backup is on disk before the show is replaced; a failed open or
    // fsync is ignored.
    if (copy.open(QIODevice::ReadWrite))
        ::fsync(copy.handle());
    return true;
}

// Makes a rename in File's folder last through a power cut.
void syncFolder(const QString& File)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(File).absolutePath());
    // Syncing the folder itself makes the rename's directory change durable; a folder that cannot
    // be opened is skipped.
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
} // namespace

// Holds the busy flag for the length of one operation, on every way out.
class TShow::TBusy {
public:
    explicit TBusy(TShow& show) : show_(show)
    {
        // Only the outermost holder sets the flag and notifies; a nested one, such as PNewShow
        // inside Open, only raises the count.
        if (show_.busy_++ == 0) {
            WPShowFileBusy = true;
            if (show_.OnBusyChanged)
                show_.OnBusyChanged(true);
        }
    }
    ~TBusy()
    {
        // Only the last holder to leave clears the flag. For example, openBuffer holds one and
        // PNewShow a second, so the count goes 2, 1, 0 and OnBusyChanged(false) fires once.
        if (--show_.busy_ == 0) {
            WPShowFileBusy = false;
            if (show_.OnBusyChanged)
                show_.OnBusyChanged(false);
        }
    }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    TShow& show_;
};

TShow::TShow(TActionDispatcher* Dispatcher) : DMXInAction(Dispatcher), MIDIInAction(Dispatcher)
{
    (void)registered;
    // -1 marks every fader unlocked, the same state PNewShow leaves.
    PlaybackLock.fill(-1);
    DMXInAction.Clear();
    MIDIInAction.Clear();
}

TShow::~TShow() = default;

// True when a "locations" element was held from the last file read.
bool TShow::HasLocationNo3D() const { return static_cast<bool>(locations_.first_child()); }

void TShow::moveNext(const QString& Text) const
{
    // Without a progress sink, steps are skipped.
    if (progress_)
        progress_->MoveNext(Text);
}

void TShow::PNewShow()
{
    // Busy on its own when called directly; inside Open and Save it nests within the caller's
    // hold.
    TBusy busy(*this);
    LogInfo(QStringLiteral("NEW SHOW"));
    // The tables and profiles go with the old show, so the selectors and the output agree.
    ChannelPatchProfiles.Clear();
    MinMaxTables.Clear();
    ResetChannelPatchList();
    ResetChannelMinMax();

    QuickMacros.Macros.clear();
    // Programs are stopped (continuous and active both off) before they are cleared.
    Programs.SetCont(false);
    Programs.SetActive(false);
    Programs.Clear();
    Programs.ProgramSequence.clear();
    Programs.ProgramFilter.Clear();
    Devices.clear();
    ParameterLibrary().Clear();
    Groups.Clear();
    States.Clear();
    GroupNames.clear();
    GroupDevices.clear();
    ActiveStage = 0;
    ActiveState = 0;

    // An outside owner resets the pad itself; the raw copy is dropped either way, so an owner-less
    // save does not write the old pad.
    if (pad_)
        pad_->NewShow();
    rawPad_.reset();

    MIDIInAction.Clear();
    DMXInAction.Clear();
    AmbientLightNo3D = DEFAULT_AMBIENT_LIGHT;
    locations_.reset();

    if (presets_)
        presets_->NewShow();
    rawPresets_.reset();
    PlaybackLock.fill(-1);
    // Root elements carried over from the previous file must not pass into the new show.
    unknown_.reset();

    ActiveLocationNo3D.clear();
    SAInterface.Clear();
    ShowSceneNames = false;
    Modified = false;
}

bool TShow::VerifyFileVersion(const QString& Version) const
{
    // Compared as text, character by character, so "1.10" sorts before "1.9"; an equal or smaller
    // version passes without a question.
    if (QString::compare(Version, WPVersion, Qt::CaseSensitive) <= 0)
        return true;
    TQuestion q;
    q.Caption = QuestionCaption;
    q.PromptText = LErrInvalidVersion;
    q.ButtonCount = 2;
    q.ButtonCaption[0] = LYes;
    q.ButtonModalResult[0] = mrYes;
    q.ButtonCaption[1] = LNo;
    q.ButtonModalResult[1] = mrNo;
    // Only Yes opens the file; any other answer counts as declining.
    return AskQuestion(q) == mrYes;
}

// --- writing -----------------------------------------------------------------

void TShow::writeSection(pugi::xml_node Root, const char* Name, const pugi::xml_document& Raw,
                         const TShowSection* Owner) const
{
    // The element is always created; with no owner and nothing held, it stays empty, since a null
    // node has no attributes or children to copy.
    pugi::xml_node node = AddChild(Root, QString::fromLatin1(Name));
    if (Owner)
        Owner->GetXML(node);
    else
        copyContent(node, Raw.first_child());
}

void TShow::GetXML(pugi::xml_document& Doc) const
{
    // Reset first, so a document used again starts empty.
    Doc.reset();
    pugi::xml_node root = AddChild(Doc, QStringLiteral("tamorin"));
    // The version written here is what VerifyFileVersion compares when the file is opened.
    SetAttributeString(root, QStringLiteral("version"), WPVersion);
    SetAttributeBoolean(root, QStringLiteral("showscenenames"), ShowSceneNames);

    moveNext(QStringLiteral("Fixtures/devices"));
    pugi::xml_node devices = AddChild(root, QStringLiteral("devices"));
    for (const auto& device : Devices)
        device->GetXML(devices);

    moveNext(QStringLiteral("Programs/scenes"));
    Programs.GetXML(AddChild(root, QStringLiteral("programs")));

    moveNext(QStringLiteral("Fixtures/devices groups"));
    pugi::xml_node groups = AddChild(root, QStringLiteral("devicegroups"));
    for (qsizetype i = 0; i < GroupNames.size(); ++i) {
        pugi::xml_node group = AddChild(groups, QStringLiteral("group"));
        SetAttributeString(group, QStringLiteral("groupname"), GroupNames[i]);
        // value(i) gives an empty string when the device list is shorter than the name list, so a
        // mismatch writes empty devices rather than reading past the end.
        SetAttributeString(group, QStringLiteral("devices"), GroupDevices.value(i));
    }

    moveNext(QStringLiteral("PAD"));
    writeSection(root, "pad", rawPad_, pad_);

    moveNext(QStringLiteral("Channel groups"));
    Groups.GetXML(AddChild(root, QStringLiteral("channelgroups")));

    moveNext(QStringLiteral("States"));
    States.GetXML(AddChild(root, QStringLiteral("states")));

    moveNext(QStringLiteral("Quick macros"));
    QuickMacros.GetXML(AddChild(root, QStringLiteral("quickMacros")));

    moveNext(QStringLiteral("3D locations"));
    // The held element is copied whole, comments included (PARSE_OPTIONS keeps them), so the 3D
    // section goes back out as it came in.
    if (HasLocationNo3D())
        root.append_copy(locations_.first_child());
    // These attributes are set on the root element itself, next to the version, not under
    // "locations".
    SetAttributeString(root, QStringLiteral("activeLocation"), ActiveLocationNo3D);
    SetAttributeInteger(root, QStringLiteral("ambientLight"), AmbientLightNo3D);

    moveNext(QStringLiteral("Min/Max tables"));
    MinMaxTables.GetXML(AddChild(root, QStringLiteral("minmaxtables")));

    moveNext(QStringLiteral("Channel patches"));
    ChannelPatchProfiles.GetXML(AddChild(root, QStringLiteral("patchprofiles")));

    moveNext(QStringLiteral("DMX input actions"));
    DMXInAction.GetXML(AddChild(root, QStringLiteral("dmxinputaction")));

    moveNext(QStringLiteral("MIDI input actions"));
    MIDIInAction.GetXML(AddChild(root, QStringLiteral("midiinputaction")));

    moveNext(QStringLiteral("SA interface"));
    SAInterface.GetXML(AddChild(root, QStringLiteral("sainterface")));
    SetAttributeInteger(root, QStringLiteral("activeStage"), ActiveStage);
    SetAttributeInteger(root, QStringLiteral("activeState"), ActiveState);

    moveNext(QStringLiteral("Playback"));
    pugi::xml_node playback = AddChild(root, QStringLiteral("playback"));
    // Only locked faders get a "lock" element, whose "state" is the fader index; Define leaves
    // faders without one at the -1 that PNewShow set.
    for (int i = 0; i < static_cast<int>(PlaybackLock.size()); ++i) {
        if (PlaybackLock[i] == -1)
            continue;
        pugi::xml_node lock = AddChild(playback, QStringLiteral("lock"));
        SetAttributeInteger(lock, QStringLiteral("state"), i);
        SetAttributeInteger(lock, QStringLiteral("stage"), PlaybackLock[i]);
    }

    moveNext(QStringLiteral("Fader presets"));
    writeSection(root, "presets", rawPresets_, presets_);

    // Unclaimed elements go last, in file order, so an open followed by a save loses nothing a
    // later program wrote.
    for (pugi::xml_node node : unknown_.children())
        root.append_copy(node);
}

QByteArray TShow::SaveToBytes() const
{
    pugi::xml_document doc;
    GetXML(doc);
    std::string text;
    TXmlStringWriter writer(text);
    // The same text a file save writes, built in memory.
    saveDocument(doc, writer);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QString TShow::SaveFileName(const QString& FileName)
{
    // suffix is the text after the last dot of the file name, so "show.v2" counts as having an
    // extension and is kept, while "show" gets the show extension.
    if (QFileInfo(FileName).suffix().isEmpty())
        return FileName + QStringLiteral(".korvshow");
    return FileName;
}

QString TShow::SaveAsFileName(const QString& FileName)
{
    // Unlike SaveFileName, a name with another extension, or with this one in different case,
    // still gets the extension appended.
    if (!FileName.endsWith(QStringLiteral(".korvshow"), Qt::CaseSensitive))
        return FileName + QStringLiteral(".korvshow");
    return FileName;
}

bool TShow::Save(const QString& FileName)
{
    // Held until the files are in place; released before an error is reported.
    std::optional<TBusy> busy(std::in_place, *this);
    const QString name = SaveFileName(FileName);
    const QString temp = TempFileName(name);
    const QString backup = BackupFileName(name);
    if (progress_)
        progress_->Start(LMnuSave + QStringLiteral(" ") + name, SAVE_STEPS);

    QString error;
    try {
        pugi::xml_document doc;
        // The whole document is built before any file is touched, so an exception here leaves the
        // disk as it was.
        GetXML(doc);
        moveNext(QStringLiteral("Creating backup file"));
        // The new show goes to disk beside the old one first, so a failure on the
        // way never leaves the file half written or missing.
        error = writeWholeFile(temp, doc);
        if (error.isEmpty()) {
            if (QFileInfo::exists(name)) {
                // The new file keeps who may read and write the old one.
                QFile::setPermissions(temp, QFileInfo(name).permissions());
                // The backup is a second name for the old file (or a copy of it), so the
                // show file itself never goes away; one that cannot be made does not stop the save.
                keepBackup(name, backup);
            }
            moveNext(QStringLiteral("Writing file"));
            std::error_code ec;
            // A rename within one folder swaps the name in a single step: a reader sees either the
            // old show or the new one.
            std::filesystem::rename(toPath(temp), toPath(name), ec);
            if (ec)
                error = QString::fromStdString(ec.message());
            else
                syncFolder(name);
        }
    } catch (const std::exception& e) {
        // Exceptions from GetXML or from the file steps become the reported error text.
        error = QString::fromUtf8(e.what());
    }
    // The progress window closes before any error box appears.
    if (progress_)
        progress_->Finish();
    if (!error.isEmpty()) {
        // On any failure the temporary file is removed and the show's name still refers to the
        // earlier file.
        QFile::remove(temp);
        // Reported once the show is no longer busy, so output goes on while it waits.
        busy.reset();
        PErr(name + QStringLiteral(": ") + error);
        return false;
    }
    // Only a complete save clears Modified; FileName is left as it is.
    Modified = false;
    return true;
}

// --- reading -----------------------------------------------------------------

void TShow::readSection(pugi::xml_node Root, const char* Name, pugi::xml_document& Raw, TShowSection* Owner)
{
    // An owner is called even when the file lacks the section, with a null node. Without an owner,
    // Raw is left untouched in that case; PNewShow emptied it before Define.
    pugi::xml_node node = FindNode(Root, QString::fromLatin1(Name));
    if (Owner)
        Owner->Define(node);
    else if (node)
        holdCopy(Raw, node);
}

void TShow::Define(pugi::xml_node Root)
{
    ShowSceneNames = GetAttributeBoolean(Root, QStringLiteral("showscenenames"));
    Devices.clear();
    Programs.Clear();

    moveNext(QStringLiteral("Fixtures / devices"));
    if (pugi::xml_node devices = FindNode(Root, QStringLiteral("devices"))) {
        for (pugi::xml_node child : ElementChildren(devices)) {
            auto device = std::make_unique<TDevice>();
            device->Define(QString(), child);
            Devices.push_back(std::move(device));
        }
    }

    // Sections are read in their own order, not the order they are written: tables, patches and
    // input actions before programs, groups and the pad.
    moveNext(QStringLiteral("Min/max tables"));
    if (pugi::xml_node node = FindNode(Root, QStringLiteral("minmaxtables")))
        MinMaxTables.Define(node);

    moveNext(QStringLiteral("Channel patches"));
    if (pugi::xml_node node = FindNode(Root, QStringLiteral("patchprofiles")))
        ChannelPatchProfiles.Define(node);

    moveNext(QStringLiteral("DMX input actions"));
    if (pugi::xml_node node = FindNode(Root, QStringLiteral("dmxinputaction")))
        DMXInAction.Define(node);

    moveNext(QStringLiteral("MIDI input actions"));
    if (pugi::xml_node node = FindNode(Root, QStringLiteral("midiinputaction")))
        MIDIInAction.Define(node);

    moveNext(QStringLiteral("Programs / scenes"));
    if (pugi::xml_node node = FindNode(Root, QStringLiteral("programs")))
        Programs.Define(node);
    GroupNames.clear();
    GroupDevices.clear();

    moveNext(QStringLiteral("Fixtures/devices groups"));
    if (pugi::xml_node node = FindNode(Root, QStringLiteral("devicegroups"))) {
        for (pugi::xml_node child : ElementChildren(node)) {
            // Names and device texts are appended in pairs, one of each per element, so the two
            // lists stay the same length.
            GroupNames.append(GetAttributeString(child, QStringLiteral("groupname")));
            GroupDevices.append(GetAttributeString(child, QStringLiteral("devices")));
        }
    }

    moveNext(QStringLiteral("PAD"));
    readSection(Root, "pad", rawPad_, pad_);

    moveNext(QStringLiteral("Channel groups"));
    if (pugi::xml_node node = FindNode(Root, QStringLiteral("channelgroups")))
        Groups.Define(node);

    moveNext(QStringLiteral("States"));
    if (pugi::xml_node node = FindNode(Root, QStringLiteral("states")))
        States.Define(node);

    moveNext(QStringLiteral("Quick macros"));
    if (pugi::xml_node node = FindNode(Root, QStringLiteral("quickMacros"))) {
        TElementRange children = ElementChildren(node);
        // Only the first element child of "quickMacros" is read. Any further ones are ignored, and
        // an empty section leaves QuickMacros as PNewShow left it.
        if (children.begin() != children.end())
            QuickMacros.Define(*children.begin());
    }

    moveNext(QStringLiteral("3D locations"));
    // Without a "locations" element, locations_ stays empty, which HasLocationNo3D reports as
    // none.
    holdCopy(locations_, FindNode(Root, QStringLiteral("locations")));
    ActiveLocationNo3D = GetAttributeString(Root, QStringLiteral("activeLocation"));
    // A value StrToIntStrict cannot convert, or a missing one, falls back to
    // DEFAULT_AMBIENT_LIGHT.
    AmbientLightNo3D = StrToIntStrict(GetAttributeString(Root, QStringLiteral("ambientLight")))
                           .value_or(DEFAULT_AMBIENT_LIGHT);

    moveNext(QStringLiteral("SA interface"));
    if (pugi::xml_node node = FindNode(Root, QStringLiteral("sainterface")))
        SAInterface.Define(node);

    moveNext(QStringLiteral("Playback"));
    if (pugi::xml_node node = FindNode(Root, QStringLiteral("playback"))) {
        for (pugi::xml_node child : ElementChildren(node)) {
            // A lock missing either attribute is skipped without a message.
            if (!HasAttribute(child, QStringLiteral("state")) || !HasAttribute(child, QStringLiteral("stage")))
                continue;
            const std::int32_t fader = GetAttributeInteger(child, QStringLiteral("state"));
            // Fader indexes outside the 16 faders are skipped, for example state "16" or "-1".
            if (fader < 0 || fader >= static_cast<std::int32_t>(PlaybackLock.size()))
                continue;
            const std::int32_t stage = GetAttributeInteger(child, QStringLiteral("stage"));
            // A stage that does not fit int16, for example 40000, throws instead; openBuffer then
            // discards the whole show.
            if (stage < std::numeric_limits<std::int16_t>::min() || stage > std::numeric_limits<std::int16_t>::max())
                throw std::out_of_range("playback lock stage out of range: " + std::to_string(stage));
            PlaybackLock[static_cast<std::size_t>(fader)] = static_cast<std::int16_t>(stage);
        }
    }

    moveNext(QStringLiteral("Fader presets"));
    readSection(Root, "presets", rawPresets_, presets_);

    // Reset before collecting, so a second direct Define does not add the same elements twice.
    unknown_.reset();
    for (pugi::xml_node child : ElementChildren(Root))
        if (!isSectionName(child.name()))
            unknown_.append_copy(child);

    // These steps only advance the progress bar; between them the active stage and state are read
    // as stored, with no check against the states just read.
    moveNext(QStringLiteral("Refreshing fixtures/devices"));
    moveNext(QStringLiteral("Refreshing PAD"));
    ActiveStage = GetAttributeInteger(Root, QStringLiteral("activeStage"));
    ActiveState = GetAttributeInteger(Root, QStringLiteral("activeState"));
    moveNext(QStringLiteral("Refreshing programs/scenes"));
}

TOpenResult TShow::Open(const QString& FileName)
{
    QString name = FileName;
    // A name that is not an existing regular file is tried again under the base folder's shows
    // directory, e.g. "gig" becomes WPBaseDir + "shows/gig"; no extension is added.
    if (!QFileInfo(name).isFile()) {
        name = WPBaseDir + QStringLiteral("shows/") + FileName;
        if (!QFileInfo(name).isFile())
            return TOpenResult::NotFound;
    }
    QFile f(name);
    // A file that exists but cannot be read still leaves an empty show without a file name, as a
    // broken file does.
    if (!f.open(QIODevice::ReadOnly)) {
        const QString error = f.errorString();
        {
            TBusy busy(*this);
            LogInfo(QStringLiteral("OPEN FILE: ") + name);
            Modified = false;
            LastShowFile = name;
            PNewShow();
            // this-> reaches the member, which the parameter of the same name hides.
            this->FileName.clear();
        }
        // Reported once the show is no longer busy, so output goes on while it waits.
        PErr(name + QStringLiteral(": ") + error);
        return TOpenResult::Failed;
    }
    QByteArray data = f.readAll();
    // readAll gives a buffer owned here, which openBuffer may parse in place.
    return openBuffer(data, name);
}

TOpenResult TShow::OpenBytes(const QByteArray& Data, const QString& FileName)
{
    // A deep copy, because parsing in place writes into the buffer and must not write into the
    // caller's bytes.
    QByteArray own(Data.constData(), Data.size());
    return openBuffer(own, FileName);
}

TOpenResult TShow::openBuffer(QByteArray& Data, const QString& FileName)
{
    // Only the change of show holds the engine and the pump; questions and error
    // boxes come outside it, so no window stops the output while it waits.
    LogInfo(QStringLiteral("OPEN FILE: ") + FileName);
    Modified = false;

    // Parsed in place: a large show is not copied once more before it is read.
    pugi::xml_document doc;
    // The parsed document points into Data, so Data must outlive doc; both live through the whole
    // call.
    const pugi::xml_parse_result parsed =
        doc.load_buffer_inplace(Data.data(), static_cast<size_t>(Data.size()), PARSE_OPTIONS, pugi::encoding_auto);
    // Set even when the file is then refused or fails.
    LastShowFile = FileName;

    QString error;
    // A file without any element is not a show file, like one with a foreign root.
    if (!parsed && parsed.status != pugi::status_no_document_element) {
        error = QStringLiteral("%1 (offset %2)").arg(QString::fromUtf8(parsed.description())).arg(parsed.offset);
    } else {
        const pugi::xml_node root = doc.document_element();
        // Checked before anything is read, so a refused file leaves the current show as it was.
        if (root && XmlNestedDeeperThan(doc)) {
            // No show nests that deep; reading it would only let it grow at each save.
            LogError(QStringLiteral("OPEN FILE: ") + FileName + QStringLiteral(": ") + XmlTooDeepText());
            PErr(FileName + QStringLiteral(": ") + XmlTooDeepText());
            return TOpenResult::Refused;
        }
        if (!root || std::string(root.name()) != "tamorin") {
            LogError(QStringLiteral("OPEN FILE: ") + FileName + QStringLiteral(": ") + LErrInvalidFile);
            PErr(LErrInvalidFile);
            return TOpenResult::Refused;
        }
        if (!VerifyFileVersion(GetAttributeString(root, QStringLiteral("version"))))
            return TOpenResult::Declined;

        // The hold covers emptying, reading and closing the progress window; the PNewShow call
        // nests inside it.
        TBusy busy(*this);
        PNewShow();
        if (progress_)
            progress_->Start(LMnuOpenShowFile + QStringLiteral(" ") + FileName, OPEN_STEPS);
        try {
            // Any std::exception from a section, such as an out-of-range lock stage, becomes
            // Failed here.
            Define(root);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (progress_)
            progress_->Finish();
    }

    if (!error.isEmpty()) {
        // Never a half-read show, and never one that a later Save would write over
        // the previous show's file.
        {
            TBusy busy(*this);
            PNewShow();
            this->FileName.clear();
        }
        PErr(FileName + QStringLiteral(": ") + error);
        return TOpenResult::Failed;
    }
    // Only a fully read show takes the file's name.
    this->FileName = FileName;
    Modified = false;
    return TOpenResult::Opened;
}
