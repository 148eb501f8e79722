/*
 * Maps an action code, an input value and a channel to a TCommandAction without touching any
 * widget. DecideCommand handles the codes of both modes first, then the playback faders, and
 * passes everything else to EditOnly in edit mode. An unknown or out-of-range code gives a default
 * action whose target is None. Numbered families such as MQnn, FFnn and XFnn are parsed by
 * CodeNumber into zero-based indexes.
 */
#include "mainwindow/commanddispatch.h"

namespace {

// The number nn of a code "XYnn" when it lies in First..Last, else 0.
std::int32_t CodeNumber(const QString& Code, const char* Family, std::int32_t First, std::int32_t Last)
{
    // Only four-character codes with the family prefix match: for XF in 1..16, "XF07" gives 7,
    // while "XF7" and "XF17" give 0. Since 0 means no match, every range starts at 1.
    if (Code.size() != 4 || !Code.startsWith(QLatin1String(Family)))
        return 0;
    const QChar a = Code[2];
    const QChar b = Code[3];
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return 0;
    const std::int32_t n = (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
    return n >= First && n <= Last ? n : 0;
}

TCommandAction Act(TCommandTarget Target, std::int32_t Value, std::int32_t Index = 0)
{
    TCommandAction a;
    a.Target = Target;
    a.Value = Value;
    a.Index = Index;
    // On is derived for every action but read only by the switch targets.
    a.On = SwitchOn(Value);
    return a;
}

TCommandAction EditOnly(const QString& Code, std::int32_t Value, std::int32_t Channel)
{
    if (Code == QLatin1String("GC01")) {
        // Channels outside 1..512 make the code ask nothing.
        if (Channel < 1 || Channel > 512)
            return {};
        return Act(TCommandTarget::ManualValue, Value, Channel);
    }
    if (Code == QLatin1String("MB01"))
        return Act(TCommandTarget::ProgramsRun, Value);
    // The value is halved into a group index: 200 selects group 100.
    if (Code == QLatin1String("MS01"))
        return Act(TCommandTarget::SelectGroup, Value, Value / 2);
    static const struct {
        const char* Code;
        TCommandTarget Target;
    } plain[] = {
        {"PF01", TCommandTarget::PadPan},       {"PF02", TCommandTarget::PadFinePan},
        {"PF03", TCommandTarget::PadTilt},      {"PF04", TCommandTarget::PadFineTilt},
        {"PF05", TCommandTarget::PadInterval},  {"PF06", TCommandTarget::PadPrecision},
        {"PF07", TCommandTarget::PadBuffer},    {"PF08", TCommandTarget::PadPoints},
        {"PB01", TCommandTarget::PadPlay},      {"PB02", TCommandTarget::PadTrajectory},
        {"DF01", TCommandTarget::Delay},        {"DF02", TCommandTarget::DelayPT},
        {"DF03", TCommandTarget::DimmerD},      {"DF04", TCommandTarget::Dimmer},
        {"DB01", TCommandTarget::ChannelOrigin}, {"DB02", TCommandTarget::Blackout},
    };
    for (const auto& p : plain)
        if (Code == QLatin1String(p.Code))
            return Act(p.Target, Value);
    // XF01..XF16 become Parameter indexes 0..15.
    if (const std::int32_t n = CodeNumber(Code, "XF", 1, 16))
        return Act(TCommandTarget::Parameter, Value, n - 1);
    return {};
}

} // namespace

TCommandAction DecideCommand(const QString& Code, std::int32_t Value, std::int32_t Channel, TProgramMode Mode)
{
    const bool playback = Mode == pmPlayback;
    // Codes of both modes.
    if (Code == QLatin1String("MF01"))
        return Act(playback ? TCommandTarget::TimeFactorPlayback : TCommandTarget::TimeFactor, Value);
    if (Code == QLatin1String("MF03"))
        return Act(TCommandTarget::OfferPage, Value, Value >= 255 ? 39 : Value * 40 / 255);
    // Same scaling to 16 states; 255 and above give 15 instead of 16.
    if (Code == QLatin1String("MF04"))
        return Act(TCommandTarget::ClickState, Value, Value >= 255 ? 15 : Value * 16 / 255);
    if (const std::int32_t n = CodeNumber(Code, "MQ", 1, 12))
        return Act(TCommandTarget::QuickMacro, Value, n - 1);
    // In playback, only FF01..FF17 remain beyond the shared codes; every edit-mode code gives
    // None.
    if (playback) {
        if (const std::int32_t n = CodeNumber(Code, "FF", 1, 17))
            return Act(TCommandTarget::PlaybackFader, Value, n - 1);
        return {};
    }
    return EditOnly(Code, Value, Channel);
}

std::int32_t TrackBarPosition(std::int32_t Max, std::int32_t Value, bool TimeFactor)
{
    // 24 to 26 snap to the neutral 100 whatever Max is.
    if (TimeFactor && Value >= 24 && Value <= 26)
        return 100;
    // The 64-bit product cannot overflow; Max 200 and Value 128 give 25600 / 255 = 100.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(Max) * Value / 255);
}
