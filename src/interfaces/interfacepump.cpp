#include "interfaces/interfacepump.h"

#include "common/reporter.h"
#include "interfaces/classinterfaceinfo.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace {

// Clears the re-entry flag however a run ends.
class TFlagHold {
public:
    explicit TFlagHold(bool& flag) : flag_(flag) { flag_ = true; }
    ~TFlagHold() { flag_ = false; }
    TFlagHold(const TFlagHold&) = delete;
    TFlagHold& operator=(const TFlagHold&) = delete;

private:
    bool& flag_;
};

} // namespace

TInterfacePump::TInterfacePump(TInterfacesInfo& Interfaces, TInterfacePumpHost* Host)
    : interfaces_(Interfaces), host_(Host)
{
}

void TInterfacePump::Run()
{
    // Counted on every run, busy or not: it times the recorded scenes.
    if (WPRecordDMXTime < std::numeric_limits<std::int32_t>::max())
        ++WPRecordDMXTime;
    if (ProcessingInterfaces)
        return;
    TFlagHold hold(ProcessingInterfaces);
    if (ProgramEnded)
        return;
    try {
        interfaces_.ProcessExternalInterfaces();
        if (!WPProcessInput && !(WPRecordingDMXFirstScene && WPRecordingDMX))
            return;
        WPProcessInput = false;
        if (WPRecordingDMX)
            recordInput();
        else
            takeInput();
    } catch (const std::exception& e) {
        PErr(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        PErr(QStringLiteral("Interface pump: unknown error"));
    }
}

void TInterfacePump::takeInput()
{
    // A failing action must not leave the later changed channels behind: they are
    // taken over and their actions run, and the first failure is reported once.
    std::exception_ptr failure;
    for (int c = 1; c <= INPUT_CHANNEL_COUNT; ++c) {
        if (ChannelIn[c] == WPInputDMX[c])
            continue;
        ChannelIn[c] = WPInputDMX[c];
        if (!host_)
            continue;
        try {
            host_->DoInputAction(c, ChannelIn[c]);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TInterfacePump::recordInput()
{
    bool changed = false;
    for (int c = 1; c <= INPUT_CHANNEL_COUNT; ++c)
        if (ChannelIn[c] != WPInputDMX[c]) {
            ChannelIn[c] = WPInputDMX[c];
            changed = true;
        }
    if (!host_ || !host_->HasRecordDMXProgram())
        return;
    if (!changed && !WPRecordingDMXFirstScene)
        return;
    WPRecordingDMXFirstScene = false;
    if (WPRecordDMXCount > INPUT_CHANNEL_COUNT)
        WPRecordDMXCount = INPUT_CHANNEL_COUNT;
    TDMXArray values;
    for (int k = 1; k <= WPRecordDMXCount; ++k) {
        // Destinations outside the channel space (a start channel from an edited
        // settings file) are skipped; channel 4096 itself is recorded.
        const std::int64_t d = std::int64_t(WPRecordDMXStartChannel) + k - 1;
        if (d >= 1 && d <= CHANNEL_COUNT)
            values[static_cast<int>(d)] = ChannelIn[k];
    }
    const std::int64_t time = std::int64_t(WPRecordDMXTime) * INTERFACE_INTERVAL / CLOCK_TIME;
    const auto sceneTime = static_cast<std::int32_t>(std::min<std::int64_t>(time, std::numeric_limits<std::int32_t>::max()));
    if (host_->AppendRecordedScene(values, sceneTime) > MAX_RECORDED_SCENES)
        WPRecordingDMXStop = true;
    WPRecordDMXTime = 0;
}

void TInterfacePump::RunHeld(const std::function<void()>& Work, const std::function<void()>& Wait)
{
    for (int i = 0; ProcessingInterfaces && Wait && i < 2000; ++i)
        Wait();
    TFlagHold hold(ProcessingInterfaces);
    interfaces_.DisconnectAllInterfaces();
    try {
        if (Work)
            Work();
    } catch (const std::exception& e) {
        PErr(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // Whatever was thrown, the ports are connected again below.
        PErr(QStringLiteral("Interface pump: unknown error"));
    }
    interfaces_.DisconnectAllInterfaces();
    interfaces_.ConnectAllInterfaces();
}
