// What the main window's panels compute without a display, and the guard that
// keeps a handler's failure from reaching the event loop.

#include "common/language.h"
#include "mainwindow/guard.h"
#include "mainwindow/panellabels.h"
#include "support/testreporter.h"
#include "support/testsupport.h"

#include <stdexcept>

namespace {

class PanelLabelsTest : public KorvaneTest {};

// State keys 0..8 end on L, 9..15 run from Z to M, 16 is P and any other index is empty.
// StateFixedName gives INPUT for 16 and nothing for 0. Preset keys 0..8 run from Q to O, and
// quick-macro keys 0..11 are F1..F12.
TEST_F(PanelLabelsTest, RowKeysFollowTheKeyboard)
{
    struct Case {
        QString (*label)(int);
        int index;
        const char* text;
    } cases[] = {
        {StateKeyLabel, 0, "A"},        {StateKeyLabel, 8, "L"},      {StateKeyLabel, 9, "Z"},
        {StateKeyLabel, 15, "M"},       {StateKeyLabel, 16, "P"},     {StateKeyLabel, 17, ""},
        {StateKeyLabel, -1, ""},        {StateFixedName, 16, "INPUT"}, {StateFixedName, 0, ""},
        {PresetKeyLabel, 0, "Q"},       {PresetKeyLabel, 4, "T"},     {PresetKeyLabel, 8, "O"},
        {PresetKeyLabel, 9, ""},        {QuickMacroKeyLabel, 0, "F1"}, {QuickMacroKeyLabel, 11, "F12"},
        {QuickMacroKeyLabel, 12, ""},   {QuickMacroKeyLabel, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.label(c.index), QString::fromLatin1(c.text)) << c.index;
}

TEST_F(PanelLabelsTest, FilterAndPageCaptionsFollowTheLanguage)
{
    // Each caption joins the loaded language's menu word and filter word. Switching to "sp"
    // changes them, and the test restores "en" for the tests after it.
    WPLanguage = QStringLiteral("en");
    PConfigLanguage();
    EXPECT_EQ(FilterAllCaption(), LMnuFilter + QStringLiteral(": ") + LAllChannels);
    EXPECT_EQ(FilterGreaterThan0Caption(), LMnuFilter + QStringLiteral(": ") + LGreaterThan0);
    EXPECT_TRUE(FilterAllCaption().startsWith(QStringLiteral("Program filter: ")));
    // Only the output page's caption is shortened; any other text is returned as given.
    EXPECT_EQ(SignalPageCaption(LOutput), QStringLiteral("Out"));
    EXPECT_EQ(SignalPageCaption(QStringLiteral("In")), QStringLiteral("In"));
    WPLanguage = QStringLiteral("sp");
    PConfigLanguage();
    EXPECT_TRUE(FilterAllCaption().startsWith(QStringLiteral("Filtro del programa: ")));
    WPLanguage = QStringLiteral("en");
    PConfigLanguage();
}

TEST_F(PanelLabelsTest, TheStatusLightIsGreenWhileAllWorkAndBlinksWhileOneFails)
{
    // Without a failure the light turns green from any colour. With one it alternates, red after
    // green and green after red, and any other colour, gray or invalid, turns green first.
    const QColor green = StatusLightGreen();
    const QColor red = StatusLightRed();
    EXPECT_EQ(NextStatusLightColour(QColor(), false), green);
    EXPECT_EQ(NextStatusLightColour(red, false), green);
    EXPECT_EQ(NextStatusLightColour(green, true), red);
    EXPECT_EQ(NextStatusLightColour(red, true), green);
    // A light that never showed a colour turns green first.
    EXPECT_EQ(NextStatusLightColour(QColor(Qt::gray), true), green);
}

TEST_F(PanelLabelsTest, AGuardedSlotTakesTheSignalsArgumentsAndReportsAFailure)
{
    // The reporter collects reported errors so the test can read them.
    TTestReporter& reporter = InstallTestReporter();
    int seen = 0;
    // Guard wraps a named handler. Arguments the handler takes are passed on, and extra ones, like
    // the true given to btNew's handler, are dropped.
    auto withValue = Guard("fadeDimmer", [&](int value) { seen = value; });
    withValue(42);
    EXPECT_EQ(seen, 42);
    // A handler without parameters takes a signal that has some.
    auto without = Guard("btNew", [&] { ++seen; });
    without(true);
    EXPECT_EQ(seen, 43);
    EXPECT_TRUE(reporter.Errors().isEmpty());

    // A thrown exception stops at the guard and is reported as the name followed by its message. A
    // thrown int gives "unknown error".
    auto failing = Guard("btOpen", [](int) { throw std::runtime_error("no disk"); });
    EXPECT_NO_THROW(failing(1));
    auto odd = Guard("tmrKey", [] { throw 7; });
    EXPECT_NO_THROW(odd());
    ASSERT_EQ(reporter.Errors().size(), 2);
    EXPECT_EQ(reporter.Errors()[0], QStringLiteral("btOpen: no disk"));
    EXPECT_EQ(reporter.Errors()[1], QStringLiteral("tmrKey: unknown error"));
}

} // namespace
