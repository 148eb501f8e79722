// The decision of the command dispatcher: which control an action code moves, in
// which mode, with which value.

#include "mainwindow/commanddispatch.h"

#include <gtest/gtest.h>

namespace {

using T = TCommandTarget;

// One decision to check: the code, value and channel sent, the mode, and the target, index and on
// flag expected back.
struct Case {
    const char* Code;
    int Value;
    int Channel;
    TProgramMode Mode;
    T Target;
    int Index;
    bool On;
};

TEST(CommandDecision, EachCodeMovesItsControlInItsModeOnly)
{
    const TProgramMode E = pmZezeDIR;
    const TProgramMode P = pmPlayback;
    // Where a code picks an index, the cases fit these rules. GC01 uses the channel, valid from 1
    // to 512. MS01 halves the value (255 → 127). MF03 gives value × 40 / 256 rounded down (128 →
    // 20, 255 → 39). MF04 gives value / 16 (255 → 15). Numbered codes count from 0 (MQ12 → 11). In
    // every case listed, On is value ≥ 127.
    const Case cases[] = {
        {"GC01", 77, 1, E, T::ManualValue, 1, false},
        {"GC01", 77, 512, E, T::ManualValue, 512, false},
        {"GC01", 77, 513, E, T::None, 0, false},
        {"GC01", 77, 1, P, T::None, 0, false},
        {"MB01", 126, 0, E, T::ProgramsRun, 0, false},
        {"MB01", 127, 0, E, T::ProgramsRun, 0, true},
        {"MB01", 200, 0, P, T::None, 0, false},
        {"MS01", 7, 0, E, T::SelectGroup, 3, false},
        {"MS01", 255, 0, E, T::SelectGroup, 127, true},
        {"MF01", 25, 0, E, T::TimeFactor, 0, false},
        {"MF01", 25, 0, P, T::TimeFactorPlayback, 0, false},
        {"MF03", 0, 0, E, T::OfferPage, 0, false},
        {"MF03", 128, 0, P, T::OfferPage, 20, true},
        {"MF03", 254, 0, E, T::OfferPage, 39, true},
        {"MF03", 255, 0, E, T::OfferPage, 39, true},
        {"MF04", 255, 0, P, T::ClickState, 15, true},
        {"MF04", 16, 0, E, T::ClickState, 1, false},
        {"MQ01", 127, 0, E, T::QuickMacro, 0, true},
        {"MQ12", 126, 0, P, T::QuickMacro, 11, false},
        {"FF01", 200, 0, P, T::PlaybackFader, 0, true},
        {"FF16", 10, 0, P, T::PlaybackFader, 15, false},
        {"FF17", 10, 0, P, T::PlaybackFader, 16, false},
        {"FF17", 10, 0, E, T::None, 0, false},
        {"FF18", 10, 0, P, T::None, 0, false},
        {"PF01", 10, 0, E, T::PadPan, 0, false},
        {"PF04", 10, 0, E, T::PadFineTilt, 0, false},
        {"PF05", 255, 0, E, T::PadInterval, 0, true},
        {"PF08", 3, 0, E, T::PadPoints, 0, false},
        {"PF01", 10, 0, P, T::None, 0, false},
        {"PB01", 126, 0, E, T::PadPlay, 0, false},
        {"PB01", 127, 0, E, T::PadPlay, 0, true},
        // Both read 127 and above as on, as their descriptions say.
        {"PB02", 126, 0, E, T::PadTrajectory, 0, false},
        {"PB02", 127, 0, E, T::PadTrajectory, 0, true},
        {"DB01", 126, 0, E, T::ChannelOrigin, 0, false},
        {"DB01", 127, 0, E, T::ChannelOrigin, 0, true},
        {"DB02", 126, 0, E, T::Blackout, 0, false},
        {"DB02", 127, 0, E, T::Blackout, 0, true},
        {"DF01", 50, 0, E, T::Delay, 0, false},
        {"DF04", 50, 0, E, T::Dimmer, 0, false},
        {"DF04", 50, 0, P, T::None, 0, false},
        {"XF01", 9, 0, E, T::Parameter, 0, false},
        {"XF16", 9, 0, E, T::Parameter, 15, false},
        {"XF17", 9, 0, E, T::None, 0, false},
        {"XF01", 9, 0, P, T::None, 0, false},
        // Exact codes only.
        {"mq01", 200, 0, E, T::None, 0, false},
        {"MF02", 200, 0, E, T::None, 0, false},
        {"MQ00", 200, 0, E, T::None, 0, false},
        {"MQ13", 200, 0, E, T::None, 0, false},
        {"MQ1", 200, 0, E, T::None, 0, false},
        {"MQ01 ", 200, 0, E, T::None, 0, false},
        {"", 200, 0, E, T::None, 0, false},
    };
    for (const Case& c : cases) {
        const TCommandAction a = DecideCommand(QString::fromLatin1(c.Code), c.Value, c.Channel, c.Mode);
        SCOPED_TRACE(std::string(c.Code) + " " + std::to_string(c.Value) + (c.Mode == pmPlayback ? " P" : " E"));
        EXPECT_EQ(a.Target, c.Target);
        // Index, On and Value are compared only when a target is chosen, and Value must come back
        // exactly as sent.
        if (c.Target != T::None) {
            EXPECT_EQ(a.Index, c.Index);
            EXPECT_EQ(a.On, c.On);
            EXPECT_EQ(a.Value, c.Value);
        }
    }
}

TEST(CommandDecision, TheFaderRuleScalesToTheMaximumAndFindsTheNormalSpeed)
{
    // Without the time-factor rule the position is Value × Max / 255 rounded down, so 254 × 100 /
    // 255 = 99.6 gives 99. With the rule, values near normal speed snap to 100: 24 gives 94 and 26
    // gives 101, and both become 100, while 23 stays 90 and 27 gives 105.
    const struct {
        int Max, Value;
        bool TimeFactor;
        int Position;
    } cases[] = {
        {255, 0, false, 0},    {255, 200, false, 200}, {100, 255, false, 100}, {100, 254, false, 99},
        {50, 128, false, 25},  {1000, 255, true, 1000}, {1000, 23, true, 90},   {1000, 24, true, 100},
        {1000, 25, true, 100}, {1000, 26, true, 100},   {1000, 27, true, 105},  {1000, 25, false, 98},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrackBarPosition(c.Max, c.Value, c.TimeFactor), c.Position) << c.Max << " " << c.Value;
}

} // namespace
