// A fixture file read as the library and the import read it: the library's summary,
// the fixture defined from it, its count kept to the channel space and its placement.
// No crash, no hang; an imported fixture always lies inside channels 1..4096, and a
// fixture written and read again writes the same bytes.
#include "common/dmxpublic.h"
#include "common/language.h"
#include "common/xmlutil.h"
#include "editors/fixturefiles.h"
#include "show/classcontrols.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace {

std::string written(const TDevice& device, const TParameterLibraries& library)
{
    pugi::xml_document doc;
    device.GetXML(AddChild(doc, QStringLiteral("devices")), library);
    std::ostringstream os;
    doc.save(os, "", pugi::format_raw);
    return os.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        PSetEnglish();
        return true;
    }();
    (void)ready;

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TFixtureDocument file;
    ReadFixtureBytes(bytes, file);
    if (!file.Ok())
        return 0;

    TDeviceLite lite;
    lite.Define(QStringLiteral("fuzz.korvfixture"), file.Device);

    // A library of its own, so nothing builds up from one input to the next.
    TParameterLibraries library;
    TDevice device;
    try {
        device.Define(QStringLiteral("Import1"), file.Device, library);
    } catch (const std::exception&) {
        return 0; // the import refuses such a file
    }
    CapImportedChannelCount(device);
    for (const std::int64_t ch : {std::int64_t(1), std::int64_t(2048), std::int64_t(4096), std::int64_t(1) << 40}) {
        const std::int32_t start = PlacedStartChannel(ch, device.ChannelCount);
        if (start < 1 || std::int64_t(start) + device.ChannelCount - 1 > CHANNEL_COUNT)
            __builtin_trap();
    }

    // What the import wrote reads back to itself (export, duplicate, copy properties).
    const std::string first = written(device, library);
    TFixtureDocument again;
    ReadFixtureBytes(QByteArray::fromStdString(first), again);
    if (!again.Ok())
        __builtin_trap();
    TDevice second;
    try {
        second.Define(QStringLiteral("Import1"), again.Device, library);
    } catch (const std::exception&) {
        __builtin_trap();
    }
    if (written(second, library) != first)
        __builtin_trap();
    return 0;
}
