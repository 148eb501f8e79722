// config.xml as the program reads it at start: the settings the window takes, then
// the interface list, then the document as the close writes it back.
#include "common/dmxpublic.h"
#include "common/xmlutil.h"
#include "interfaces/classinterfaceinfo.h"
#include "mainwindow/settings.h"

#include <QDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        WPBaseDir = QDir::tempPath() + QStringLiteral("/korvane-fuzz-config/");
        QDir().mkpath(WPBaseDir);
        return true;
    }();
    (void)ready;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TSettings settings;
    settings.LoadBytes(bytes, WPBaseDir + QStringLiteral("config.xml"), QString());
    if (!settings.Root() || XmlNestedDeeperThan(settings.Document()))
        __builtin_trap();

    // What the window reads of the root.
    for (const char* name : {"showhint", "showhintwarning", "showpercent", "drawgrid", "stagepanel", "lockdevices"})
        (void)settings.Bool(name, true);
    for (const char* name : {"MIDIInput", "MIDIOutput", "gridsize", "pnlRight", "pnlPad", "pnlSignal", "lstPrograms"})
        (void)PanelSize(settings.Int(name, 0), 1000, 3);
    (void)settings.String("language");

    TInterfacesInfo list;
    if (pugi::xml_node node = settings.InterfacesNode()) {
        try {
            list.Define(node);
        } catch (const std::exception&) {
            // The window reports such a list and starts without it.
        }
    }
    for (int i = 0; i < list.Count(); ++i) {
        const TInterfaceInfo& port = list[i];
        // Windows read from the file lie inside the channel space (0: a port left as created).
        if (port.StartChannel < 0 || port.StartChannel > CHANNEL_COUNT || port.ChannelCount < 0
            || port.ChannelCount > CHANNEL_COUNT)
            __builtin_trap();
        if (port.GetEndChannel() > 2 * CHANNEL_COUNT)
            __builtin_trap();
        (void)port.GetArtNetIP();
        (void)port.GetArtNetUniverse();
        (void)port.GetDescription();
    }
    settings.ReplaceInterfaces(list);
    (void)settings.Text();
    return 0;
}
