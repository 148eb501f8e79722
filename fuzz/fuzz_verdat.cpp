// "ver.dat": its first line is the version the show files are checked against and
// the splash shows; any bytes may be there.
#include "mainwindow/settings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString version = VersionFromText(text);
    if (version.size() > 255 || version.contains(QLatin1Char('\n')))
        __builtin_trap();
    const QString label = VersionLabel(version);
    if (label.size() > 5 || !label.contains(QLatin1Char('.')))
        __builtin_trap();
    return 0;
}
