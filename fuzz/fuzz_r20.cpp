// The Avolites personality reader, fed any file a user might pick.
#include "show/classdevice.h"
#include "show/classdeviceimport.h"

#include <cstddef>
#include <cstdint>

namespace {

bool inChannelSpace(bool available, std::int32_t channel)
{
    return available ? channel >= 1 && channel <= 4096 : channel == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = DecodeFixtureText(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TParameterLibraries library; // a fresh one, so runs do not pile up names
    TDevice d;
    d.LoadFromAvolites(text, library);

    // Counts and descriptions only change together, within the channel space.
    if (d.ChannelCount < 0 || d.ChannelCount > 4096 || d.ChannelDesc.size() != d.ChannelCount)
        __builtin_trap();
    if (d.Image.size() != 1024 || d.Manufacturer.size() > 255 || d.Model.size() > 255)
        __builtin_trap();
    // Every role the text set lies in the channel space.
    const bool ok = inChannelSpace(d.PanAvailable, d.PanChannel) && inChannelSpace(d.TiltAvailable, d.TiltChannel) &&
                    inChannelSpace(d.ColorIAvailable, d.ColorIChannel) &&
                    inChannelSpace(d.ColorIIAvailable, d.ColorIIChannel) &&
                    inChannelSpace(d.GoboIAvailable, d.GoboIChannel) &&
                    inChannelSpace(d.GoboIIAvailable, d.GoboIIChannel) &&
                    inChannelSpace(d.PrismaAvailable, d.PrismaChannel) &&
                    inChannelSpace(d.DimmerAvailable, d.DimmerChannel) &&
                    inChannelSpace(d.StrobeAvailable, d.StrobeChannel) &&
                    inChannelSpace(d.IrisAvailable, d.IrisChannel) && inChannelSpace(d.FocusAvailable, d.FocusChannel) &&
                    inChannelSpace(d.ZoomAvailable, d.ZoomChannel) && inChannelSpace(d.FrostAvailable, d.FrostChannel) &&
                    inChannelSpace(d.GoboRotAvailable, d.GoboRotChannel);
    if (!ok)
        __builtin_trap();
    // Every range name is in its library, with a whole icon and its picture.
    const std::pair<const TDeviceParametersValues*, const TParameterLibrary*> lists[] = {
        {&d.ColorI, &library.Color}, {&d.ColorII, &library.Color}, {&d.GoboI, &library.Gobo},
        {&d.GoboII, &library.Gobo},  {&d.Prisma, &library.Prisma},
    };
    for (const auto& [list, lib] : lists) {
        if (lib->Images().size() != lib->Count())
            __builtin_trap();
        for (const auto& v : list->ParametersValues) {
            const TDeviceParameter* entry = lib->Find(v.ParameterName);
            if (!entry || entry->Image.size() != 1024 || v.ColorI != 0)
                __builtin_trap();
        }
    }
    return 0;
}
