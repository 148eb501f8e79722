/*
 * Tests the text and file helpers: the name cleaners, action-code extraction, hint breaking, value
 * and time formatting, port and number parsing, and GetFiles, which walks a folder tree collecting
 * files by extension. Most tests are table-driven. The GetFiles tests build real trees under the
 * test's base folder, including links, a named pipe and a Unix socket, and check which paths come
 * back and in what order.
 */
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "common/dmxutils.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

TEST(NameCleaners, KeepTheirCharactersAndReplaceEachOtherByteByUnderscore)
{
    // Clear keeps letters, digits, blanks, parentheses and underscores and turns every other byte
    // into an underscore, so the two-byte ç gives two underscores. ClearSpaces also replaces
    // blanks and parentheses. ValidateComponentName does the same and prefixes fix to a name that
    // starts with a digit.
    struct Case {
        const char* in;
        const char* clear;
        const char* clearSpaces;
        const char* component;
    } cases[] = {
        {"Par 56 (1)", "Par 56 (1)", "Par_56__1_", "Par_56__1_"},
        {"Spot-2/B", "Spot_2_B", "Spot_2_B", "Spot_2_B"},
        {"Açai", "A__ai", "A__ai", "A__ai"},
        {"2nd spot", "2nd spot", "2nd_spot", "fix2nd_spot"},
        {"spot", "spot", "spot", "spot"},
        {"", "", "", ""},
        {"_x", "_x", "_x", "_x"},
        {"(a)", "(a)", "_a_", "_a_"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clear(q(c.in)), q(c.clear)) << c.in;
        EXPECT_EQ(ClearSpaces(q(c.in)), q(c.clearSpaces)) << c.in;
        EXPECT_EQ(ValidateComponentName(q(c.in)), q(c.component)) << c.in;
    }
    // The output is capped at 255 characters.
    EXPECT_EQ(Clear(QString(300, QLatin1Char('a'))).size(), 255);
}

TEST(ActionCodes, ComeFromBetweenTheBrackets)
{
    EXPECT_EQ(GetAction(q("ZEZEDIR - DMX SIGNALS - Blackout {<127=off >126=on} [DB02]")), q("DB02"));
    EXPECT_EQ(GetAction(q("ZEZEDIR - MAIN WINDOW - Program execution {<127=off >126=on} [MB01]")), q("MB01"));
    // An ampersand is dropped and the first bracketed text is taken, so &Pl[a]y [MB01] gives a and
    // [M&B01] gives MB01.
    EXPECT_EQ(GetAction(q("&Pl[a]y [MB01]")), q("a"));
    EXPECT_EQ(GetAction(q("[M&B01]")), q("MB01"));
    EXPECT_EQ(GetAction(q("no code")), QString());
    // A ] before the [ with no closing bracket after it gives nothing.
    EXPECT_EQ(GetAction(q("x ] [unclosed")), QString());
    const QString list = q("One [AA01],Two [BB02],Three [CC03]");
    // The whole comma-separated entry that holds the code is returned.
    EXPECT_EQ(GetActionDescription(list, q("BB02")), q("Two [BB02]"));
    EXPECT_EQ(GetActionDescription(list, q("ZZ99")), QString());
}

TEST(BreakHint, BreaksAtBlanksIntoLinesOfAtMost49)
{
    QStringList words;
    // Twelve nine-letter words. Five of them joined make 49 characters, and the expected lines
    // take 5, 4 and 3 words.
    for (int i = 0; i < 12; ++i)
        words << q("abcdefghi");
    const QString hint = FBreakHint(words.join(QLatin1Char(' ')));
    const QStringList lines = hint.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringList(words.mid(0, 5)).join(QLatin1Char(' ')));
    EXPECT_EQ(lines[1], QStringList(words.mid(0, 4)).join(QLatin1Char(' ')));
    EXPECT_EQ(lines[2], QStringList(words.mid(0, 3)).join(QLatin1Char(' ')));
    // Blanks and tabs around the hint are trimmed.
    EXPECT_EQ(FBreakHint(q("  short hint\t")), q("short hint"));
}

TEST(BreakHint, LongWordsStillEnd)
{
    // A 70-letter word has no blank to break at, so it is cut into lines of at most 50 characters
    // with nothing lost.
    const QString word(70, QLatin1Char('w'));
    const QString broken = FBreakHint(word);
    EXPECT_EQ(QString(broken).remove(QLatin1Char('\n')), word);
    for (const QString& line : broken.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), 50);
    // Only blanks and line breaks may be removed; every letter survives, in order.
    const QString mixed = FBreakHint(q("a ") + QString(120, QLatin1Char('x')) + q(" end"));
    EXPECT_TRUE(mixed.endsWith(q("end")));
    EXPECT_EQ(QString(mixed).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
              q("a") + QString(120, QLatin1Char('x')) + q("end"));
}

class ShowDMXValue : public KorvaneTest {};

TEST_F(ShowDMXValue, PlainOrPercent)
{
    EXPECT_EQ(FShowDMXValue(0), q("0"));
    EXPECT_EQ(FShowDMXValue(128), q("128"));
    EXPECT_EQ(FShowDMXValue(255), q("255"));
    WPShowDMXAsPercent = true;
    EXPECT_EQ(FShowDMXValue(0), q("0"));
    // 128/255 is 50.196..., shown with one decimal as 50.2, and 1 gives 0.39..., shown as 0.4.
    // Whole percentages drop the decimal.
    EXPECT_EQ(FShowDMXValue(128), q("50.2"));
    EXPECT_EQ(FShowDMXValue(1), q("0.4"));
    EXPECT_EQ(FShowDMXValue(255), q("100"));
    // The decimal separator follows the default locale, which is set back to C so that later tests
    // see a point.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    EXPECT_EQ(FShowDMXValue(128), q("50,2"));
    QLocale::setDefault(QLocale::c());
}

TEST(FormatTime, Ranges)
{
    // Below a second the time is plain milliseconds, and below a minute it is seconds then
    // milliseconds. Below an hour it is minutes and seconds, dropping the milliseconds, and above
    // that hours, minutes and seconds. No part is zero-padded: 2005 gives 2s 5.
    struct Case {
        int ms;
        const char* text;
    } cases[] = {
        {999, "999"}, {850, "850"}, {0, "0"}, {-5, "-5"}, {1000, "1s 0"}, {1500, "1s 500"}, {2005, "2s 5"},
        {59999, "59s 999"}, {60000, "1m 0s"}, {90000, "1m 30s"}, {3599999, "59m 59s"},
        {3600000, "1h 0m 0s"}, {3723000, "1h 2m 3s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatTime(c.ms), q(c.text)) << c.ms;
}

TEST(PortTexts, NumbersAndAddresses)
{
    // GetIntPort reads the number between parentheses and ignores the COM prefix in either case.
    // No number or no closing parenthesis gives 0, while text that is not a number or a number
    // beyond int gives no value.
    struct Case {
        const char* port;
        std::optional<int> number;
    } cases[] = {
        {"USB (3)", 3}, {"(COM5)", 5}, {"(com7)", 7}, {"USB ()", 0}, {"COM5", 0}, {"USB (x)", std::nullopt},
        {"USB (-1)", -1}, {"USB (3", 0}, {"USB (99999999999)", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetIntPort(q(c.port)), c.number) << c.port;
    EXPECT_EQ(GetIPPort(q("IP (192.168.0.10)")), q("192.168.0.10"));
    // Without parentheses there is no address.
    EXPECT_EQ(GetIPPort(q("IP 192.168.0.10")), QString());
}

TEST(NumberHelpers, LocationsAndFloats)
{
    EXPECT_EQ(GetDeviceLocation(q("Spot [12]")), 12);
    // An unclosed or missing bracket gives location 0.
    EXPECT_EQ(GetDeviceLocation(q("Spot [12")), 0);
    EXPECT_EQ(GetDeviceLocation(q("Spot")), 0);
    // XMLToFloat accepts a comma as the decimal separator and gives 0 for text that is not a
    // number; FormatFloatTo3D writes four decimals.
    EXPECT_DOUBLE_EQ(XMLToFloat(q("1,25")), 1.25);
    EXPECT_DOUBLE_EQ(XMLToFloat(q("x")), 0.0);
    EXPECT_EQ(FloatToXML(0.5), q("0.5"));
    EXPECT_EQ(FormatFloatTo3D(1.5), q("1.5000"));
    EXPECT_EQ(FormatStrFloatTo3D(q("2,25")), q("2.2500"));
}

class FileListing : public KorvaneTest {};

TEST_F(FileListing, ListsMatchingFilesOfTheWholeTree)
{
    const QString root = baseDir() + q("fixtures");
    writeFile(root + q("/a.korvfixture"), "x");
    writeFile(root + q("/b.KORVFIXTURE"), "x");
    writeFile(root + q("/sub/deeper/c.korvfixture"), "x");
    writeFile(root + q("/sub/d.txt"), "x");
    writeFile(root + q("/noext"), "x");
    // The mask is the extension without its dot, and matching is case-sensitive, so b.KORVFIXTURE
    // is left out. The mask * takes every file, including the one without an extension, giving 5
    // files.
    QStringList found;
    GetFiles(root, q("korvfixture"), found);
    found.sort();
    EXPECT_EQ(found, (QStringList{root + q("/a.korvfixture"), root + q("/sub/deeper/c.korvfixture")}));
    QStringList all;
    GetFiles(root, q("*"), all);
    EXPECT_EQ(all.size(), 5);
    QStringList none;
    GetFiles(root, q("zzz"), none);
    // Neither an unmatched mask nor a missing folder adds anything or fails.
    GetFiles(root + q("/missing"), q("*"), none);
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(FileListing, TakesEachFolderInNameOrder)
{
    // Created out of order; a subfolder's files come where the subfolder's name sorts,
    // capitals before small letters (byte order, not the locale's).
    const QString root = baseDir() + q("fixtures");
    for (const char* name : {"/m.korvfixture", "/B.korvfixture", "/k/z.korvfixture", "/k/a.korvfixture",
                             "/a.korvfixture", "/l.korvfixture", "/a b.korvfixture", "/\xc3\xa9.korvfixture"})
        writeFile(root + QString::fromUtf8(name), "x");
    QStringList found;
    GetFiles(root, q("korvfixture"), found);
    QStringList expected;
    // B sorts before a, and a b comes before a. because a blank is below a dot. The files in k sit
    // between a and l, and the name starting with a non-ASCII byte comes last.
    for (const char* name : {"/B.korvfixture", "/a b.korvfixture", "/a.korvfixture", "/k/a.korvfixture",
                             "/k/z.korvfixture", "/l.korvfixture", "/m.korvfixture", "/\xc3\xa9.korvfixture"})
        expected << root + QString::fromUtf8(name);
    EXPECT_EQ(found, expected);
}

TEST_F(FileListing, TakesRegularFilesOnly)
{
    // A pipe, a socket and a link to the pipe would block or fail whoever opens them.
    const QString root = baseDir() + q("points");
    writeFile(root + q("/a.points"), "x");
    ASSERT_TRUE(QFile::link(root + q("/a.points"), root + q("/linked.points")));
    // A named pipe, with a link to it made next.
    ASSERT_EQ(mkfifo(QFile::encodeName(root + q("/pipe.points")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(root + q("/pipe.points"), root + q("/pipelink.points")));
    const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(root + q("/socket.points"));
    // The socket path must fit in sun_path with room for its terminating zero, which the
    // zero-initialised address already supplies.
    ASSERT_LT(static_cast<std::size_t>(socketPath.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), static_cast<std::size_t>(socketPath.size()));
    const int bound = bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    // Closing the socket leaves the bound path in the folder as a socket file.
    close(sock);
    ASSERT_EQ(bound, 0);
    for (const char* mask : {"points", "*"}) {
        QStringList found;
        GetFiles(root, q(mask), found);
        // A link to a regular file counts. The pipe, the link to it and the socket do not, under
        // either mask.
        EXPECT_EQ(found, (QStringList{root + q("/a.points"), root + q("/linked.points")})) << mask;
    }
}

TEST_F(FileListing, DoesNotFollowLinkedFolders)
{
    const QString root = baseDir() + q("fixtures");
    writeFile(root + q("/sub/a.korvfixture"), "x");
    // sub/loop links back to root. Following it would walk the tree without end, so only the real
    // file appears.
    ASSERT_TRUE(QFile::link(root, root + q("/sub/loop")));
    QStringList found;
    GetFiles(root, q("korvfixture"), found);
    EXPECT_EQ(found, QStringList{root + q("/sub/a.korvfixture")});
}

} // namespace
