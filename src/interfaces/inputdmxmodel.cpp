/*
 * Supplies the display-free logic behind the DMX-input windows. The monitor mirrors WPInputDMX
 * into ChannelIn and works out how many channel columns fit and how tall each level bar is. The
 * action editor builds per-channel action sets and reads and writes them as XML. The recorder
 * moves between idle, recording and paused by setting the program-wide WPRecord… flags, which the
 * interface pump reads on its next run. Import parses and depth-checks the whole document before
 * ImportXML touches the list.
 */
#include "interfaces/inputdmxmodel.h"

#include "common/dmxutils.h"
#include "common/language.h"
#include "common/xmlutil.h"
#include "show/classaction.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <pugixml.hpp>

#include <algorithm>
#include <exception>
#include <memory>
#include <sstream>

// ---- Input monitor ----------------------------------------------------------

bool InputMonitor::SetChannelValue(TActionsHandler* Handler, int Channel, std::uint8_t Value)
{
    // A channel outside TInputArray's range, or an unchanged value, returns false before any
    // action runs, so actions fire only on a real change.
    if (!TInputArray::IsChannel(Channel) || ChannelIn[Channel] == Value)
        return false;
    // Stored before the handler runs, so a repeat call with the same value is a no-op.
    ChannelIn[Channel] = Value;
    if (Handler)
        Handler->DoAction(static_cast<std::uint16_t>(Channel), Value);
    return true;
}

void InputMonitor::CopyInput(TActionsHandler* Handler)
{
    if (WPProcessInput)
        return;
    // Channels are 1-based up to and including INPUT_CHANNEL_COUNT; index 0 is never touched.
    for (int c = 1; c <= INPUT_CHANNEL_COUNT; ++c)
        SetChannelValue(Handler, c, WPInputDMX[c]);
}

int InputMonitor::LastChannel(int ChPosition, int Width)
{
    const int first = ChPosition + 1;
    // Whole columns that fit plus one, capped at INPUT_CHANNEL_COUNT; a negative width counts as
    // 0. Example: ChPosition 10 and Width 100 give first 11, 100 / 24 = 4, so 11 + 4 + 1 = 16.
    return std::min(first + std::max(Width, 0) / Pitch + 1, INPUT_CHANNEL_COUNT);
}

int InputMonitor::BarTop(std::uint8_t Value, int Height)
{
    // The label field is taken off so bars only use the space above it.
    const int room = Height - LabelHeight;
    // The product is formed in int, then truncated toward zero. With room 255: Value 255 gives 0
    // (full bar), Value 0 gives 255 (empty), and Value 128 gives 127.
    return static_cast<int>(static_cast<double>((255 - Value) * room) / 255.0);
}

// ---- Action table editor ----------------------------------------------------

namespace {
// Compared with GetAction's result to tell the copy action from every other code.
const QString GC01 = QStringLiteral("GC01");
}

QString InputActions::Folder()
{
    return ShortText(WPBaseDir + QLatin1String(RootName));
}

QString InputActions::FileFilter()
{
    return QStringLiteral("DMXInputAction (*.dmxinputaction)|*.dmxinputaction") + LAllFiles;
}

QString InputActions::ExportFileName(const QString& Chosen)
{
    // The test is case-sensitive, so "show.DMXINPUTACTION" still gets ".dmxinputaction" appended.
    if (Chosen.endsWith(QLatin1String(FileExtension), Qt::CaseSensitive))
        return Chosen;
    return Chosen + QLatin1String(FileExtension);
}

QString InputActions::ChannelRowText(const TActionsList* List, int Channel)
{
    // A null list, or a channel without a set, shows only the bare number.
    const TActions* set = List ? List->GetActionsByChannel(static_cast<std::uint16_t>(Channel)) : nullptr;
    if (!set)
        return QString::number(Channel);
    return QStringLiteral("%1 - [%2]").arg(Channel).arg(set->Count());
}

TAction* InputActions::AddActionString(TActionsList* List, int Channel, const QString& Text, int Destination)
{
    if (!List)
        return nullptr;
    // Out-of-range channels are pinned rather than refused: -3 becomes 0, and anything above
    // INPUT_CHANNEL_COUNT becomes INPUT_CHANNEL_COUNT.
    const auto channel = static_cast<std::uint16_t>(std::clamp(Channel, 0, INPUT_CHANNEL_COUNT));
    TActions* set = List->GetActionsByChannel(channel);
    if (!set)
        set = List->AddActions(channel);
    TAction action;
    action.Action = GetAction(Text);
    const bool copy = action.Action == GC01;
    // Other codes get their destination clamped to fit std::uint16_t, e.g. 70000 becomes 65535.
    action.DestinationChannel = copy ? 0 : static_cast<std::uint16_t>(std::clamp(Destination, 0, 65535));
    // GC01 skips the duplicate test, so every call appends another one.
    if (!copy && set->HasAction(action))
        return nullptr;
    return set->Add(action);
}

void InputActions::AddDefault16(TActionsList* List, int Destination)
{
    if (!List)
        return;
    for (int c = 1; c <= 16; ++c)
        AddActionString(List, c, QStringLiteral("[FF%1]").arg(c, 2, 10, QLatin1Char('0')), Destination);
}

void InputActions::AddDefault512(TActionsList* List, const std::function<void(int)>& Step)
{
    if (!List)
        return;
    for (int c = 1; c <= INPUT_CHANNEL_COUNT; ++c) {
        // The c passed as destination is discarded, because AddActionString forces 0 for GC01.
        AddActionString(List, c, QStringLiteral("[GC01]"), c);
        if (Step)
            Step(c);
    }
}

TActionsList* InputActions::AddTable(TActionsHandler& Handler, const QString& Typed, QString& Error)
{
    Error.clear();
    // Nothing typed returns null with Error left empty, which callers can tell apart from a
    // refused name.
    if (Typed.isEmpty())
        return nullptr;
    // The name is cleaned and shortened before the lookup, so the check sees the same name that
    // Add stores.
    const QString name = ShortText(ClearSpaces(Typed));
    if (Handler.GetListByName(name)) {
        Error = LErrTableNameAllreadyInUse;
        return nullptr;
    }
    return Handler.Add(name);
}

bool InputActions::RemoveTable(TActionsHandler& Handler, const TActionsList* List, QString& Error)
{
    Error.clear();
    // Checked before the null test, so asking to remove from a one-table handler reports
    // LErrLastTable even for a null List.
    if (Handler.Count() == 1) {
        Error = LErrLastTable;
        return false;
    }
    if (!List)
        return false;
    Handler.Remove(List);
    return true;
}

bool InputActions::ExportFile(const TActionsList& List, const QString& FileName, QString& Error)
{
    pugi::xml_document doc;
    // The root gets the name that ImportBytes demands, so an exported file imports again.
    pugi::xml_node root = doc.append_child(RootName);
    List.ExportXML(root);
    std::string text;
    TXmlStringWriter writer(text);
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile file(FileName);
    // A short write counts as failure just like a failed open or commit.
    if (!file.open(QIODevice::WriteOnly)
        || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())
        || !file.commit()) {
        Error = file.errorString() + QStringLiteral(": ") + FileName;
        return false;
    }
    return true;
}

InputActions::TImportResult InputActions::ImportFile(TActionsList& List, const QString& FileName, QString& Error)
{
    Error.clear();
    // Only a plain file: a pipe or a device would never end.
    const QFileInfo info(FileName);
    // A missing file passes this test and fails at open instead, with Qt's error text.
    if (info.exists() && !info.isFile()) {
        Error = LErrInvalidFile + QStringLiteral(": ") + FileName;
        return TImportResult::Failed;
    }
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly)) {
        Error = file.errorString() + QStringLiteral(": ") + FileName;
        return TImportResult::Failed;
    }
    return ImportBytes(List, file.readAll(), FileName, Error);
}

InputActions::TImportResult InputActions::ImportBytes(TActionsList& List, const QByteArray& Bytes,
                                                      const QString& FileName, QString& Error)
{
    Error.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(Bytes.constData(), static_cast<size_t>(Bytes.size()));
    // A document that fails XmlNestedDeeperThan is refused exactly like unparsable bytes.
    if (!parsed || XmlNestedDeeperThan(doc)) {
        Error = LErrInvalidFile + QStringLiteral(": ") + FileName;
        return TImportResult::Failed;
    }
    const pugi::xml_node root = doc.document_element();
    // OtherRoot leaves Error empty and List unchanged; the caller decides what to do with it.
    if (!root || std::string(root.name()) != RootName)
        return TImportResult::OtherRoot;
    try {
        // ImportXML reads every set before it replaces the old ones.
        List.ImportXML(root);
    } catch (const std::exception& e) {
        // Here Error carries the exception's text instead of the file name.
        Error = LErrInvalidFile + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
        return TImportResult::Failed;
    }
    return TImportResult::Imported;
}

// ---- Recorder ---------------------------------------------------------------

bool TInputDMXRecorder::NameInUse(const QString& Name) const
{
    // The name is shortened as AddTable-style names are before the host is asked; an empty name is
    // never in use.
    return !Name.isEmpty() && host_.ProgramNameInUse(ShortText(Name));
}

bool TInputDMXRecorder::CanRecord(const QString& Name) const
{
    return !Name.isEmpty() && !NameInUse(Name);
}

bool TInputDMXRecorder::Rec(const QString& Name, int Count, int StartChannel)
{
    // Only an idle recorder starts; a paused recording must be stopped first.
    if (state_ != Idle)
        return false;
    WPRecordDMXTime = 0;
    if (!host_.AddRecordProgram(Name))
        return false;
    // Both values are pinned, not refused: Count 0 records 1 channel, and a start above
    // MaxStartChannel becomes MaxStartChannel.
    WPRecordDMXCount = std::clamp(Count, 1, MaxChannelCount);
    WPRecordDMXStartChannel = std::clamp(StartChannel, 1, MaxStartChannel);
    WPRecordingDMXStop = false;
    // Makes the pump record one scene on its next run even if no input changed.
    WPRecordingDMXFirstScene = true;
    WPRecordingDMX = true;
    state_ = Recording;
    return true;
}

void TInputDMXRecorder::Pause()
{
    if (state_ == Idle)
        return;
    // Toggles the flag the pump reads. While the flag is off, the pump hands new input to
    // takeInput, which runs actions, instead of recording it.
    WPRecordingDMX = !WPRecordingDMX;
    state_ = WPRecordingDMX ? Recording : Paused;
}

void TInputDMXRecorder::Stop()
{
    // Cleared too, so a pending first scene is not recorded after the stop.
    WPRecordingDMXFirstScene = false;
    WPRecordingDMX = false;
    state_ = Idle;
}

bool TInputDMXRecorder::StopTimerTick()
{
    // The pump sets WPRecordingDMXStop once the program holds more than MAX_RECORDED_SCENES
    // scenes.
    if (!WPRecordingDMXStop)
        return false;
    // Cleared before Stop, so the next tick returns false.
    WPRecordingDMXStop = false;
    Stop();
    return true;
}

void TInputDMXRecorder::Close()
{
    // Only WPRecordingDMX is tested, so a paused recording keeps its Paused state.
    if (WPRecordingDMX)
        Stop();
}
