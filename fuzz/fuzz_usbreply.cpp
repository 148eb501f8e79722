// The bytes the USB output and stand-alone interfaces send back: status replies after
// frames, and the answers of the stand-alone programming protocol, cut into reads of
// any size.
#include "common/dmxpublic.h"
#include "interfaces/classinterfaceusbclassic.h"
#include "interfaces/classinterfaceusbsa.h"
#include "support/ftdisimulator.h"

#include <QDir>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {
// Accepts only the statuses an interface may show after any reply: no status at all, or one of
// these two texts; any other status stops the run.
bool knownStatus(const QString& status)
{
    return status.isEmpty() || status == QLatin1String("Communication error")
        || status == QLatin1String("Stand Alone mode");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The setup runs once per process: a scratch base folder under the temporary path, created
    // before any interface needs it, and a read timeout of 5 passed to SetFtdiReadTimeout.
    static const bool ready = [] {
        WPBaseDir = QDir::tempPath() + QStringLiteral("/korvane-fuzz-usbreply/");
        QDir().mkpath(WPBaseDir);
        SetFtdiReadTimeout(5);
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    // For example, a first byte of 20 gives reads of 20 % 9 = 2 bytes.
    const std::uint32_t chunk = data[0] % 9; // 0: everything at once
    const TBytes reply(data + 1, data + size);

    auto sim = std::make_shared<TFtdiSimulator>();
    auto out = sim->AddOutputInterface();
    auto sa = sim->AddOutputInterface("Korvane SA USB interface");
    out->SetChunk(chunk);
    sa->SetChunk(chunk);
    {
        // The classic interface must reach isWriting on Connect before the reply is queued; its
        // status is then checked after each of six Process calls.
        auto classic = TInterfaceBase::CreateWithPort<TInterfaceUSBClassic>(QStringLiteral("USB (0)"), sim);
        classic->Connect();
        if (classic->State != isWriting)
            __builtin_trap();
        out->Send(reply);
        for (int i = 0; i < 6; ++i) {
            classic->Process();
            if (!knownStatus(classic->Status))
                __builtin_trap();
        }
        classic->Disconnect();

        auto standAlone = TInterfaceBase::CreateWithPort<TInterfaceUSBSA>(QStringLiteral("USB (1)"), sim);
        // The stand-alone interface takes the simulator's sleeper before it connects.
        standAlone->SetSleeper(sim->Sleeper());
        standAlone->Connect();
        if (standAlone->State != isWriting)
            __builtin_trap();
        sa->Send(reply);
        standAlone->Process();
        if (!knownStatus(standAlone->Status))
            __builtin_trap();
        // The programming run takes whatever comes back as its answers.
        std::array<std::uint8_t, TInterfaceUSBSA::PAGE_SIZE> page{};
        // A page is sent only when the reply left the interface in program mode; leaving program
        // mode and one more Process run either way.
        if (standAlone->SAIsInProgramMode())
            standAlone->SASendPage(0, page.data());
        standAlone->SAExitProgramMode();
        standAlone->Process();
        if (!knownStatus(standAlone->Status))
            __builtin_trap();
        // Both interfaces are disconnected inside the block, before their objects go out of scope.
        standAlone->Disconnect();
    }
    return 0;
}
