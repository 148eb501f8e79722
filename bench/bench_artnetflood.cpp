// An Art-Net flood on loopback: a sender thread fires ArtDmx datagrams at port 6454
// as fast as it can while the pump runs on its 50 ms schedule with an Art-Net server
// (the output, every second run) and an input node. Reports the pump's run time
// (mean and worst), the worst gap between two output frames, the flood's rate and
// how much the resident memory grew. The output must keep its 100 ms cadence.

#include "benchmain.h"
#include "common/basedir.h"
#include "common/dmxpublic.h"
#include "common/reporter.h"
#include "interfaces/classinterfaceinfo.h"
#include "interfaces/interfacepump.h"
#include "interfaces/udpsocket.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double residentMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_PumpUnderArtNetFlood(benchmark::State& state)
{
    SetReporter(nullptr);
    // The ports' logs go to a folder of their own, removed at the end.
    QTemporaryDir base;
    if (!base.isValid() || !InitBaseDir(base.path() + QStringLiteral("/"))) {
        state.SkipWithError("no temporary base folder");
        return;
    }
    // Real sockets; everything the server sends goes to this machine only.
    qputenv("KORVANE_BROADCAST_ADDRESS", "127.0.0.1");
    TInterfacesInfo list(TInterfaceIO{CreateQtUdpSocket, nullptr});
    // The server binds first, so unicast datagrams to the port reach the node.
    pugi::xml_document doc;
    doc.load_string(R"~(<interfaces>
        <interface port="ANServer (0.0.0.0 1)" interfacetype="7" startchannel="1" channelcount="512"/>
        <interface port="ANNode (0.0.0.0 2)" interfacetype="6" isinput="True" startchannel="1" channelcount="0"/>
      </interfaces>)~");
    list.Define(doc.first_child());
    list.ConnectAllInterfaces();
    if (list[0].GetError() || list[1].GetError()) {
        state.SkipWithError("the Art-Net ports did not open");
        return;
    }
    TInterfacePump pump(list);

    std::atomic<bool> stop{false};
    std::atomic<long> sent{0};
    std::thread flooder([&] {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(6454);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        unsigned char d[530] = {'A', 'r', 't', '-', 'N', 'e', 't', 0, 0x00, 0x50, 0, 14, 0, 0, 2, 0, 2, 0};
        // The flood ends by itself, so a pump that never returns under it still ends.
        const Clock::time_point end = Clock::now() + std::chrono::seconds(3);
        for (long n = 0; !stop.load(std::memory_order_relaxed) && ((n & 1023) != 0 || Clock::now() < end); ++n) {
            d[18] = static_cast<unsigned char>(n);
            if (::sendto(fd, d, sizeof d, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0)
                sent.fetch_add(1, std::memory_order_relaxed);
        }
        ::close(fd);
    });

    const double rssBefore = residentMB();
    std::vector<double> runs;
    std::vector<double> outputGaps;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        Clock::time_point next = start;
        Clock::time_point lastOutput{};
        int run = 0;
        while (Clock::now() - start < std::chrono::milliseconds(2900)) {
            std::this_thread::sleep_until(next);
            const Clock::time_point begin = Clock::now();
            pump.Run();
            runs.push_back(ms(Clock::now() - begin));
            // The server writes on every second run.
            if (run++ % 2 == 0) {
                if (lastOutput != Clock::time_point{})
                    outputGaps.push_back(ms(begin - lastOutput));
                lastOutput = begin;
            }
            next = std::max(next + std::chrono::milliseconds(INTERFACE_INTERVAL), Clock::now());
        }
    }
    stop = true;
    flooder.join();
    list.DisconnectAllInterfaces();

    double sum = 0;
    for (double r : runs)
        sum += r;
    state.counters["runs"] = static_cast<double>(runs.size());
    state.counters["run_mean_ms"] = runs.empty() ? 0 : sum / static_cast<double>(runs.size());
    state.counters["run_max_ms"] = runs.empty() ? 0 : *std::max_element(runs.begin(), runs.end());
    state.counters["output_gap_max_ms"] =
        outputGaps.empty() ? 0 : *std::max_element(outputGaps.begin(), outputGaps.end());
    state.counters["flood_per_s"] = static_cast<double>(sent.load()) / 3.0;
    state.counters["rss_growth_MB"] = residentMB() - rssBefore;
}
BENCHMARK(BM_PumpUnderArtNetFlood)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
