/*
 * Tests channel arrays, their shared copy-on-write variant, the hex text form of channel values,
 * and the program's global state. TSharedDMXArray holders share one block until Edit is called on
 * a holder that is not the only one; that holder then gets a copy of its own. An array that was
 * never written reads as zeros. The hex helpers write two uppercase digits per channel up to the
 * last non-zero one and read such text back. ResetGlobals returns every global the test touches to
 * its start value.
 */
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "common/sharedchannels.h"

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Copies share one block until one of them writes; the others keep what they read.
TEST(SharedChannels, CopiesShareUntilOneWrites)
{
    TSharedDMXArray none;
    EXPECT_EQ(none[4096], 0) << "never written: zeros";
    TSharedDMXArray a;
    a.Edit()[1] = 10;
    a.Edit()[4096] = 20;
    TSharedDMXArray b = a;
    TSharedDMXArray c;
    c = b;
    EXPECT_TRUE(b.SharesWith(a));
    EXPECT_TRUE(c.SharesWith(a));

    b.Edit()[1] = 11; // b takes a block of its own
    EXPECT_FALSE(b.SharesWith(a));
    EXPECT_EQ(a[1], 10);
    EXPECT_EQ(c[1], 10);
    EXPECT_EQ(b[1], 11);
    EXPECT_EQ(b[4096], 20);

    TDMXArray values;
    values[2] = 7;
    c = values; // assigning values never writes into the shared block
    EXPECT_EQ(a[2], 0);
    EXPECT_EQ(c[2], 7);
    // c now holds only values, so the 10 it shared at channel 1 is gone.
    EXPECT_EQ(c[1], 0);

    // Filling with zero gives a a block of its own, apart from the never-written none, yet a still
    // compares equal to none.
    a.fill(0);
    EXPECT_FALSE(a.SharesWith(none));
    EXPECT_EQ(a, none);
    EXPECT_EQ(b[1], 11);
    b.fill(3);
    EXPECT_EQ(b[4096], 3);

    // Freeing the first holder leaves the others' values in place.
    auto first = std::make_unique<TSharedDMXArray>(values);
    TSharedDMXArray kept = *first;
    first.reset();
    EXPECT_EQ(kept[2], 7);
}

// The block counts its holders through moves, self-assignment and copies taken on
// several threads at once; the last holder writes in place instead of copying.
TEST(SharedChannels, HoldersAreCountedThroughMovesAndThreads)
{
    TSharedDMXArray a;
    a.Edit()[5] = 9;
    TSharedDMXArray b = std::move(a);
    EXPECT_EQ(a[5], 0) << "moved from: zeros";
    EXPECT_EQ(b[5], 9);
    TSharedDMXArray& same = b;
    // Copy and move self-assignment must leave the holder and its values intact.
    b = same;
    b = std::move(same);
    EXPECT_EQ(b[5], 9);

    std::vector<std::thread> threads;
    // Four threads each take 2000 copies and drop one of every three, so the holder count rises
    // and falls concurrently. Once they join, the checks on data() below fail if any count was
    // lost.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&b] {
            std::vector<TSharedDMXArray> copies;
            for (int i = 0; i < 2000; ++i) {
                copies.push_back(b);
                if (i % 3 == 0)
                    copies.erase(copies.begin());
            }
        });
    for (std::thread& t : threads)
        t.join();

    {
        TSharedDMXArray other = b;
        // The address before writing shows whether Edit moved b to a new block.
        const std::uint8_t* shared = b.data();
        b.Edit()[5] = 10;
        EXPECT_NE(b.data(), shared) << "another holder: a block of its own";
        EXPECT_EQ(other[5], 9);
    }
    // other has left scope, so b is now the only holder of its block.
    const std::uint8_t* own = b.data();
    b.Edit()[5] = 11;
    EXPECT_EQ(b.data(), own) << "the only holder writes in place";
    EXPECT_EQ(b[5], 11);
}


class ChannelArrayText : public KorvaneTest {};

TEST_F(ChannelArrayText, WritesUpToTheLastNonZeroChannel)
{
    TDMXArray a;
    EXPECT_EQ(DMXArrayToString(a), QString());
    a[3] = 10;
    // Channel 3 set to 10 writes channels 1 to 3 as 00 00 0A; nothing past the last non-zero
    // channel is written.
    EXPECT_EQ(DMXArrayToString(a), QStringLiteral("00000A"));
    a[1] = 1;
    a[4096] = 0xFF;
    const QString full = DMXArrayToString(a);
    // With channel 4096 set, every channel is written: 4096 channels at two digits each make 8192
    // characters.
    EXPECT_EQ(full.size(), 8192);
    EXPECT_TRUE(full.startsWith(QStringLiteral("01000A")));
    EXPECT_TRUE(full.endsWith(QStringLiteral("00FF")));
    TDMXArray back;
    StringToDMXArray(back, full);
    EXPECT_EQ(back, a);
}

TEST_F(ChannelArrayText, LastValueFoundAtEveryPosition)
{
    // Every position of the last value, in arrays whose length is and is not a
    // multiple of the 64-channel blocks, with and without earlier values.
    for (const int count : {4096, 100, 64, 7, 1}) {
        std::vector<std::uint8_t> values(static_cast<std::size_t>(count), 0);
        EXPECT_EQ(ChannelValuesUsed(values.data(), count), 0) << count;
        for (int last = 1; last <= count; ++last) {
            std::fill(values.begin(), values.end(), std::uint8_t{0});
            // The last value is 1 + last % 255, which runs from 1 to 255 and is never zero, so the
            // chosen channel always counts as used. Channel 1 gets 9 once last passes 3, giving an
            // earlier value as well.
            values[static_cast<std::size_t>(last - 1)] = static_cast<std::uint8_t>(1 + last % 255);
            if (last > 3)
                values[0] = 9;
            ASSERT_EQ(ChannelValuesUsed(values.data(), count), last) << count;
            QString expected;
            for (int k = 0; k < last; ++k)
                expected += QStringLiteral("%1").arg(values[static_cast<std::size_t>(k)], 2, 16, QLatin1Char('0')).toUpper();
            ASSERT_EQ(ChannelValuesToHex(values.data(), count), expected) << count << " " << last;
            // The ASCII writer needs room for two characters per channel and returns how many it
            // wrote.
            std::vector<char> ascii(static_cast<std::size_t>(2 * count));
            const int written = ChannelValuesToHexAscii(values.data(), count, ascii.data());
            ASSERT_EQ(QString::fromLatin1(ascii.data(), written), expected) << count << " " << last;
        }
    }
}

TEST_F(ChannelArrayText, SingleByteTextsReadAsTheirCharacters)
{
    // These texts cover odd lengths, letters that are not hex and bytes above 0x7F. The ASCII
    // reader must agree with the QString reader both on the result and on every channel.
    const char* texts[] = {"FF00", "ff1a", "zz", "0g\x80\xFF", "ABC", "", "00E0"};
    for (const char* text : texts) {
        TDMXArray expected;
        const bool wanted = HexToChannelValues(expected.data(), CHANNEL_COUNT, QString::fromLatin1(text));
        TDMXArray read;
        // Filling with 3 first makes any channel the reader fails to write show up as a
        // difference.
        read.fill(3);
        EXPECT_EQ(HexAsciiToChannelValues(read.data(), CHANNEL_COUNT, text, std::strlen(text)), wanted) << text;
        EXPECT_EQ(read, expected) << text;
    }
    // 8194 digits describe 4097 channels, one more than the array holds, so the text is rejected
    // and the array is left all zero.
    const std::string tooLong(8194, '1');
    TDMXArray read;
    read.fill(3);
    EXPECT_FALSE(HexAsciiToChannelValues(read.data(), CHANNEL_COUNT, tooLong.data(), tooLong.size()));
    EXPECT_EQ(read, TDMXArray());
}

TEST_F(ChannelArrayText, EveryValueWritesItsTwoDigits)
{
    TDMXArray a;
    for (int k = 1; k <= CHANNEL_COUNT; ++k)
        a[k] = static_cast<std::uint8_t>((k * 37) % 256);
    const QString text = DMXArrayToString(a);
    for (int k = 1000; k < 1256; ++k) // every value once, at every place in a block of 16
        EXPECT_EQ(text.mid(2 * (k - 1), 2), QStringLiteral("%1").arg(a[k], 2, 16, QLatin1Char('0')).toUpper()) << k;
}

TEST_F(ChannelArrayText, RoundTripsEveryValue)
{
    TDMXArray a;
    for (int k = 1; k <= CHANNEL_COUNT; ++k)
        a[k] = static_cast<std::uint8_t>((k * 37) % 256);
    TDMXArray b;
    StringToDMXArray(b, DMXArrayToString(a));
    EXPECT_EQ(a, b);
}

TEST_F(ChannelArrayText, RejectedTextsLeaveTheArrayAllZero)
{
    // An odd number of digits, as in ABC and 0, or too many digits rejects the text, and the array
    // is zeroed rather than left at 7.
    for (const QString& text : {QStringLiteral("ABC"), QString(8194, QLatin1Char('1')), QStringLiteral("0")}) {
        TDMXArray a;
        a.fill(7);
        StringToDMXArray(a, text);
        EXPECT_EQ(a, TDMXArray()) << text.left(10).toStdString();
    }
}

TEST_F(ChannelArrayText, DigitsReadAsTheirValuesAndAnythingElseAsFifteen)
{
    // Any character that is not a hex digit counts as 15, so zz and two blanks give 255 and 0g
    // gives 15. A two-digit text sets only channel 1.
    struct Case {
        const char* text;
        int channel1;
    } cases[] = {
        {"FF", 255}, {"ff", 255}, {"zz", 255}, {"0A", 10}, {"1a", 26}, {"0g", 15},
        {"  ", 255}, {"9E", 0x9E}, {"00", 0}, {"E0", 0xE0},
    };
    for (const Case& c : cases) {
        TDMXArray a;
        StringToDMXArray(a, QString::fromLatin1(c.text));
        EXPECT_EQ(a[1], c.channel1) << c.text;
        EXPECT_EQ(a[2], 0) << c.text;
    }
}

TEST_F(ChannelArrayText, ResetAndCopy)
{
    TDMXArray a;
    a[17] = 5;
    TDMXArray b;
    // CopyDMXArray copies the first argument into the second, so resetting a afterwards leaves 5
    // in b.
    CopyDMXArray(a, b);
    EXPECT_EQ(b[17], 5);
    ResetDMXArray(a);
    EXPECT_EQ(a, TDMXArray());
    EXPECT_EQ(b[17], 5);
}

class ProgramGlobals : public KorvaneTest {};

TEST_F(ProgramGlobals, StartValuesAndReset)
{
    EXPECT_EQ(WPMode, pmZezeDIR);
    ChannelOut[1] = 9;
    ChannelIn[512] = 3;
    WPInputDMX[7] = 1;
    ChannelReset[4096] = true;
    ChannelResetValue = 255;
    WPQuickMacroChannelOutputs[12].ChangeValue = true;
    WPMode = pmPlayback;
    WPProcessInput = WPRecordingDMX = true;
    WPRecordDMXCount = 512;
    // ResetGlobals must put each global back, with WPMode at pmZezeDIR and WPBaseDir empty.
    ResetGlobals();
    EXPECT_EQ(ChannelOut, TDMXArray());
    EXPECT_EQ(ChannelIn, TInputArray());
    EXPECT_EQ(WPInputDMX, TInputArray());
    EXPECT_EQ(ChannelReset, TChannelFlags());
    EXPECT_EQ(ChannelResetValue, 0);
    EXPECT_FALSE(WPQuickMacroChannelOutputs[12].ChangeValue);
    EXPECT_EQ(WPMode, pmZezeDIR);
    EXPECT_FALSE(WPProcessInput);
    EXPECT_FALSE(WPRecordingDMX);
    EXPECT_EQ(WPRecordDMXCount, 0);
    EXPECT_TRUE(WPBaseDir.isEmpty());
}

TEST(ShortText, CutsAt255CharactersWithoutSplittingASurrogatePair)
{
    EXPECT_EQ(ShortText(QString(300, QLatin1Char('x'))).size(), 255);
    EXPECT_EQ(ShortText(QStringLiteral("abc")), QStringLiteral("abc"));
    QString s(254, QLatin1Char('a'));
    s += QString::fromUtf8("\xF0\x9F\x8E\xAD"); // one character, two UTF-16 units at 255 and 256
    const QString cut = ShortText(s);
    // A cut at 255 units would split the pair, so the result stops at 254 units.
    EXPECT_EQ(cut, QString(254, QLatin1Char('a')));
}

} // namespace
