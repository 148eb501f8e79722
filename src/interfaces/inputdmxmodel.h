#pragma once
// What the DMX-input windows compute, without a display: the input monitor's copy
// and geometry, the action table editor's rules and its ".dmxinputaction" files,
// and the recorder's states over the program-wide recording flags.

#include "common/dmxpublic.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class TActionsHandler;
class TActionsList;
class TActions;
class TAction;
class TTamorinProgram;

// ---- Input monitor ----------------------------------------------------------

namespace InputMonitor {
constexpr int Pitch = 24;       // pixels per channel column
constexpr int BarWidth = 23;    // a 1-pixel gap follows each column
constexpr int LabelHeight = 32; // the label field under the bars

// Takes Value into ChannelIn[Channel] when it differs, running Handler's actions
// for it when one is given. False when nothing changed.
bool SetChannelValue(TActionsHandler* Handler, int Channel, std::uint8_t Value);
// The monitor's periodic copy of WPInputDMX into ChannelIn. While a frame waits
// for the interface pump (WPProcessInput) nothing is copied: the pump compares
// that frame itself and fires the actions of its changes, so the monitor must not
// take them first.
void CopyInput(TActionsHandler* Handler);
// The last channel drawn for a scroll position and a width (at most 512).
int LastChannel(int ChPosition, int Width);
// The top of a channel's level bar: the empty part above it ends there.
int BarTop(std::uint8_t Value, int Height);
} // namespace InputMonitor

// ---- Action table editor ----------------------------------------------------

namespace InputActions {
// The editor's file format and its folder in the base folder.
inline constexpr const char* FileExtension = ".dmxinputaction";
inline constexpr const char* RootName = "dmxinputaction";
QString Folder();
// The file dialogs' filter, with the all-files entry.
QString FileFilter();
// The name written for a chosen name: ".dmxinputaction" is appended unless the
// name already ends in exactly that.
QString ExportFileName(const QString& Chosen);

// The channel list's row n: "n", or "n - [k]" when the table holds a set of k
// actions for channel n.
QString ChannelRowText(const TActionsList* List, int Channel);

// Adds the action whose description (or bare "[CODE]") is Text to the set of
// input channel Channel, creating that set when the table has none. A "GC01"
// always gets destination 0 and is always added; any other code gets
// Destination and is dropped when the set already holds it. The added action,
// or none.
TAction* AddActionString(TActionsList* List, int Channel, const QString& Text, int Destination);
// Channels 1..16 get the playback-fader codes FF01..FF16 with Destination.
void AddDefault16(TActionsList* List, int Destination);
// Every input channel gets a "GC01" with destination 0, which copies the input
// to the output channel of the same number. Step is told each channel.
void AddDefault512(TActionsList* List, const std::function<void(int)>& Step = {});

// A new table named from Typed (cleaned: anything but ASCII letters and digits
// becomes "_"). None, with Error set, when the name is empty or taken ignoring
// case; Error stays empty when nothing was typed.
TActionsList* AddTable(TActionsHandler& Handler, const QString& Typed, QString& Error);
// Removes List; refused with Error when it is the handler's only table.
bool RemoveTable(TActionsHandler& Handler, const TActionsList* List, QString& Error);

// Writes List's sets into FileName; false with Error when it cannot be written.
bool ExportFile(const TActionsList& List, const QString& FileName, QString& Error);
enum class TImportResult { Imported, OtherRoot, Failed };
// Replaces List's sets with the file's. All or nothing: a file that cannot be read,
// is no XML or holds a bad set leaves List as it was (Failed, with Error); a file
// whose root is not "dmxinputaction" changes nothing and reports nothing.
TImportResult ImportFile(TActionsList& List, const QString& FileName, QString& Error);
// The same for the file's bytes, already read; FileName only names it in Error.
TImportResult ImportBytes(TActionsList& List, const QByteArray& Bytes, const QString& FileName, QString& Error);
} // namespace InputActions

// ---- Recorder ---------------------------------------------------------------

// What the recorder needs of the window that owns the show.
class TInputDMXRecordHost {
public:
    virtual ~TInputDMXRecordHost() = default;
    // Whether a program of that name exists: Rec is offered only for a free name.
    virtual bool ProgramNameInUse(const QString& Name) = 0;
    // Adds a program of that name to the show and makes it the recording's target
    // (RecordDMXProgram). None, after the window's own error message, when the name
    // is refused; the previous target then stays.
    virtual TTamorinProgram* AddRecordProgram(const QString& Name) = 0;
};

// The recording's states over the program-wide flags; the interface pump records.
class TInputDMXRecorder {
public:
    enum TState { Idle, Recording, Paused };
    static constexpr int MaxChannelCount = INPUT_CHANNEL_COUNT;
    static constexpr int MaxStartChannel = CHANNEL_COUNT;

    explicit TInputDMXRecorder(TInputDMXRecordHost& Host) : host_(Host) {}

    TState State() const { return state_; }
    // Whether Rec can start with this name (non-empty and free).
    bool CanRecord(const QString& Name) const;
    bool NameInUse(const QString& Name) const;
    // Creates the program and starts recording Count input channels onto the
    // channels from StartChannel on (both kept in range). False when the program
    // could not be created: nothing else changes.
    bool Rec(const QString& Name, int Count, int StartChannel);
    // Recording <-> paused.
    void Pause();
    void Stop();
    // The stop timer: ends the recording when the pump asked for it. True when it did.
    bool StopTimerTick();
    // The window closes: a running recording stops, a paused one stays as it is.
    void Close();

private:
    TInputDMXRecordHost& host_;
    TState state_ = Idle;
};
