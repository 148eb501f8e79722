// The ".points" reader: any bytes load or are refused, never a crash; what loads
// writes back to a file that reads as the same points.
#include "show/classtamorinpad.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TTamorinPad pad;
    pad.OnChangePosition = [](std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t) {};
    try {
        pad.LoadPointsBytes(bytes);
    } catch (const TPadReadError&) {
        return 0;
    }
    // A loaded program plays a few steps both ways without leaving the program.
    bool zeroCross = false;
    for (bool trajectory : {true, false}) {
        pad.SetTrajectory(trajectory);
        pad.SetPrecision(0);
        for (int i = 0; i < 64; ++i)
            pad.GoNextPoint(zeroCross);
    }
    const TTamorinPoints* read = pad.ActiveProgram();
    const TPointsFile again = ReadPointsFile(WritePointsFile(read, true));
    if (!again.AutoLoad || again.Points.Count() != read->Count())
        __builtin_trap();
    for (int i = 0; i < read->Count(); ++i) {
        const TTamorinPoint& a = *read->Points[static_cast<std::size_t>(i)];
        const TTamorinPoint& b = *again.Points.Points[static_cast<std::size_t>(i)];
        if (a.RealX != b.RealX || a.RealY != b.RealY || a.X != b.X || a.Y != b.Y)
            __builtin_trap();
    }
    return 0;
}
