#pragma once
// The show as one document: every object the operator builds, the ".korvshow"
// file that holds them (root "tamorin"), and starting, opening and saving a show.
// The main window owns one TShow and asks its own questions (save changes?, which
// file?) before calling New, Open and Save; the caption is its business too.

#include "show/classaction.h"
#include "show/classchannelgroup.h"
#include "show/classchannelpatches.h"
#include "show/classcontrols.h"
#include "show/classdevice.h"
#include "show/classminmax.h"
#include "show/classprogramscene.h"
#include "show/classsainterface.h"
#include "show/classstate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include <array>
#include <cstdint>
#include <functional>

// Set while a show is started, opened or saved: the engine tick and the interface
// pump do nothing meanwhile and no input action runs, since the progress window
// lets timers fire between sections of a half-built show.
extern bool WPShowFileBusy;

// A section whose owner lives outside the document object (the main window's pad
// and preset buttons). Without an owner the section is kept as it was read.
class TShowSection {
public:
    virtual ~TShowSection() = default;
    // The new show's contents.
    virtual void NewShow() = 0;
    // Reads the section; Node is null when the file has none (after NewShow).
    virtual void Define(pugi::xml_node Node) = 0;
    // Fills the section element that the show created under its root.
    virtual void GetXML(pugi::xml_node Node) const = 0;
};

// How an Open ended.
enum class TOpenResult {
    NotFound, // no such file, here or in the shows folder: nothing happened, nothing shown
    Refused,  // not a show file (root other than "tamorin"): reported, the show stays
    Declined, // a newer version the operator chose not to open: the show stays
    Failed,   // unreadable or broken: reported, a new empty show with no file name
    Opened,
};

class TShow {
public:
    // Dispatcher runs the commands of both action handlers; not owned.
    explicit TShow(TActionDispatcher* Dispatcher = nullptr);
    ~TShow();
    TShow(const TShow&) = delete;
    TShow& operator=(const TShow&) = delete;

    // The show's objects. Programs and states refer to fixtures and groups by name.
    TDeviceList Devices;
    TGroups Groups;
    TPrograms Programs{&Devices, &Groups};
    TStates States;
    TMacros QuickMacros;
    TMinMaxTables MinMaxTables;
    TchannelPatchProfiles ChannelPatchProfiles;
    TActionsHandler DMXInAction;
    TActionsHandler MIDIInAction;
    TSAinterface SAInterface;

    // Show-level settings stored on the root or in sections of their own.
    bool ShowSceneNames = false;
    // Fixture groups: parallel lists of names and comma texts of fixture names.
    QStringList GroupNames;
    QStringList GroupDevices;
    // The locked stage of each playback fader; -1 for an unlocked fader.
    std::array<std::int16_t, 16> PlaybackLock{};
    // The selected state, stored as "activeStage" and "activeState".
    std::int32_t ActiveStage = 0;
    std::int32_t ActiveState = 0;
    // The 3D section is only carried from file to file.
    QString ActiveLocationNo3D;
    std::int32_t AmbientLightNo3D = DEFAULT_AMBIENT_LIGHT;
    bool HasLocationNo3D() const;

    static constexpr std::int32_t DEFAULT_AMBIENT_LIGHT = 0x5A5A5A;

    // The open file's path; empty for an unnamed show. Open sets it; Save does not.
    QString FileName;
    // Unsaved changes; the owner sets it when the show changes.
    bool Modified = false;
    // The file of the last Open that found its file, valid or not (the "last show" setting).
    QString LastShowFile;
    // The caption of the version question (the main window's caption).
    QString QuestionCaption;

    // New, Open or Save under way (WPShowFileBusy mirrors it).
    bool Busy() const { return busy_ > 0; }
    // Told when New, Open or Save begins (true) and ends (false), on every way out,
    // so the owner can hold the engine tick and the interface pump meanwhile.
    std::function<void(bool)> OnBusyChanged;

    // Owners of sections kept elsewhere; nullptr keeps the section as read. Not owned.
    // The pad's Define gives the pad one empty point program when it has none after
    // reading, also when the file has no "pad".
    void SetPadSection(TShowSection* Owner) { pad_ = Owner; }
    // The presets' Define reads "presets" by element position: the i-th element
    // child is preset i when named exactly "preset"; comments count for nothing.
    void SetPresetsSection(TShowSection* Owner) { presets_ = Owner; }
    // The progress window of New, Open and Save; nullptr for none. Not owned.
    void SetProgress(TProgressSink* Progress) { progress_ = Progress; }

    // Empties the show: no fixtures, programs, groups, states, quick macros, tables
    // or profiles; one empty active action table per handler; no locks. Does not ask
    // about unsaved changes (the caller has) and keeps FileName.
    void PNewShow();
    // Reads a show file into the show. A name not found as it is is looked for in
    // the base folder's "shows". A failure after the file was found is reported with
    // PErr and leaves a new empty show without a file name, never a partial one.
    TOpenResult Open(const QString& FileName);
    // The same from the file's bytes, as if read from FileName.
    TOpenResult OpenBytes(const QByteArray& Data, const QString& FileName);
    // Writes the show to FileName (".korvshow" added when it has no extension) through
    // a temporary file beside it; the previous file becomes FileName + "_backup".
    // True on success, which clears Modified. A failure is reported with PErr, keeps
    // the previous file in place and leaves Modified as it was.
    bool Save(const QString& FileName);
    // The show as the bytes of a show file.
    QByteArray SaveToBytes() const;

    // False only when Version is newer than the program's (compared as text) and
    // the operator declines to open the file.
    bool VerifyFileVersion(const QString& Version) const;

    // The name Save writes to: FileName + ".korvshow" when it has no extension.
    static QString SaveFileName(const QString& FileName);
    // The name Save As takes from its dialog: ".korvshow" appended unless it ends so exactly.
    static QString SaveAsFileName(const QString& FileName);
    static QString BackupFileName(const QString& FileName) { return FileName + QStringLiteral("_backup"); }
    static QString TempFileName(const QString& FileName) { return FileName + QStringLiteral(".tmp"); }

    // The document core: the whole "tamorin" document from the show, and the show
    // from a root element (after PNewShow). Reading throws std::exception on a
    // section that cannot be read.
    void GetXML(pugi::xml_document& Doc) const;
    void Define(pugi::xml_node Root);

private:
    class TBusy;
    // OpenBytes on bytes of its own, which the reading parses where they lie.
    TOpenResult openBuffer(QByteArray& Data, const QString& FileName);
    void moveNext(const QString& Text) const;
    void writeSection(pugi::xml_node Root, const char* Name, const pugi::xml_document& Raw,
                      const TShowSection* Owner) const;
    void readSection(pugi::xml_node Root, const char* Name, pugi::xml_document& Raw, TShowSection* Owner);

    int busy_ = 0;
    TShowSection* pad_ = nullptr;
    TShowSection* presets_ = nullptr;
    TProgressSink* progress_ = nullptr;
    // Sections without an owner here, as they were read (empty document: none read).
    pugi::xml_document rawPad_;
    pugi::xml_document rawPresets_;
    // The held copy of the file's "locations" element (empty document: none).
    pugi::xml_document locations_;
    // Elements of the root that no section claims (from a later program), in file
    // order; written after the sections so that an open and save loses nothing.
    pugi::xml_document unknown_;
};
