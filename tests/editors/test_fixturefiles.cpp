// Fixture files and the library without a window: export and import round trip, the
// library scan over good, broken and foreign files, import naming and placement,
// text imports that fail part-way, and duplicating a fixture.
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "common/language.h"
#include "common/xmlutil.h"
#include "editors/fixturefiles.h"
#include "show/showfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sstream>
#include <stdexcept>

#include <sys/stat.h>

namespace {

// Short form for turning UTF-8 literals into QString.
QString q(const char* s) { return QString::fromUtf8(s); }

// Saved raw, without indentation, so two devices with the same definition give the same bytes.
std::string deviceXml(const TDevice& d)
{
    pugi::xml_document doc;
    d.GetXML(doc);
    std::ostringstream os;
    doc.save(os, "", pugi::format_raw);
    return os.str();
}

// A small definition with ranges, macros and descriptions.
std::unique_ptr<TDevice> sampleDevice(const QString& name, int start, int count)
{
    // The description list gets one entry per channel, ch1 to chN, matching ChannelCount.
    auto d = std::make_unique<TDevice>();
    d->DeviceName = name;
    d->Manufacturer = q("Acme");
    d->Model = q("Spot 250");
    d->Image = QString(1024, QLatin1Char('E'));
    d->StartChannel = start;
    d->ChannelCount = count;
    d->FixtureType = ftMovehead;
    d->LEDFrameRows = 2;
    d->LEDFrameCols = 3;
    d->PanAvailable = true;
    d->PanChannel = 1;
    d->ColorIAvailable = true;
    d->ColorIChannel = 2;
    d->ColorI.AddParameterValue(q("Red"), 10, 19, 0x0000FF);
    d->ColorI.AddParameterValue(q("Blue"), 20, 29, 0xFF0000);
    d->GoboI.AddParameterValue(q("Dots"), 30, 39, 0);
    TMacro* m = d->Macros.Add(q("Reset"));
    m->Add(3, 255);
    for (int k = 1; k <= count; ++k)
        d->ChannelDesc << q("ch") + QString::number(k);
    return d;
}

class FixtureFiles : public KorvaneTest {
protected:
    // The reporter is installed after the base SetUp. Its recorded errors and questions, and its
    // queued file names for save dialogs, are what the tests read.
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PSetEnglish();
        reporter = &InstallTestReporter();
    }

    // A fixture file of the given parts; Root and Child name the elements.
    QString fixtureFile(const QString& path, const char* manufacturer, const char* model, int count,
                        const char* root = "devices", const char* child = "device", const char* icon = "A")
    {
        // Every file names StartChannel 77 and x 5, y 6, so tests can see that the import ignores
        // them. The root and child names can be swapped for wrong case or a foreign root, and the
        // icon goes into the image attribute.
        const QByteArray xml = QByteArray("<?xml version=\"1.0\"?><") + root + "><" + child +
                               " name=\"F\" manufacturer=\"" + manufacturer + "\" model=\"" + model + "\" image=\"" +
                               icon + "\" ChannelCount=\"" + QByteArray::number(count) +
                               "\" StartChannel=\"77\" x=\"5\" y=\"6\"/></" + root + ">";
        writeFile(path, xml);
        return path;
    }
    // The library folder under the test's base folder. SearchFolderForFixtures is handed
    // FixtureLibraryFolder, which the scan test expects to point at these files.
    QString lib() const { return baseDir() + q("fixtures/"); }

    static std::vector<int> starts(const TShow& show)
    {
        std::vector<int> out;
        for (const auto& d : show.Devices)
            out.push_back(d->StartChannel);
        return out;
    }
    static QStringList names(const TShow& show)
    {
        QStringList out;
        for (const auto& d : show.Devices)
            out << d->DeviceName;
        return out;
    }

    TTestReporter* reporter = nullptr;
};

// The sample is named Import1 at channel 1, which the test expects to be the name and start an
// import with default settings gives.
TEST_F(FixtureFiles, ExportThenImportGivesTheSameDevice)
{
    // Named, placed and positioned as the import will make it, so every byte must agree.
    auto d = sampleDevice(q("Import1"), 1, 12);
    const QString file = baseDir() + q("fixtures/spot");
    ASSERT_TRUE(ExportFixture(*d, FixtureExportFileName(file)));
    EXPECT_TRUE(reporter->Errors().isEmpty());
    ASSERT_TRUE(QFileInfo::exists(file + q(".korvfixture")));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((file + q(".korvfixture")).toUtf8().constData()));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(root.name(), "devices");
    EXPECT_EQ(std::distance(root.children().begin(), root.children().end()), 1);
    EXPECT_EQ(GetAttributeString(root.first_child(), q("model")), q("Spot 250"));

    TShow show;
    TImportSettings settings;
    // The import returns the number of fixtures made and marks the show modified.
    EXPECT_EQ(ImportFixtureFile(show, file + q(".korvfixture"), settings), 1);
    ASSERT_EQ(show.Devices.size(), 1u);
    EXPECT_TRUE(deviceXml(*show.Devices[0]) == deviceXml(*d));
    EXPECT_TRUE(show.Modified);
}

// The extension is added only when the last path part has none, so the dot in the folder "x.y"
// does not count. ".xml" is kept as chosen.
TEST_F(FixtureFiles, ExportNamesAndFailures)
{
    struct Case {
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        {"/x/lamp", "/x/lamp.korvfixture"},
        {"/x/lamp.xml", "/x/lamp.xml"},
        {"/x/lamp.korvfixture", "/x/lamp.korvfixture"},
        {"/x.y/lamp", "/x.y/lamp.korvfixture"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixtureExportFileName(q(c.chosen)), q(c.written)) << c.chosen;

    // Through the save dialog, which starts in the library folder.
    auto d = sampleDevice(q("Spot"), 1, 4);
    // The queued name answers the next save dialog. The later call has no name queued and so
    // counts as cancelled.
    reporter->QueueFileName(baseDir() + q("fixtures/mine"));
    EXPECT_TRUE(ExportFixture(*d));
    const auto asked = reporter->Questions(TRecordedQuestion::SaveFile);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].File.InitialDir, baseDir() + q("fixtures"));
    EXPECT_TRUE(asked[0].File.Filter.startsWith(q("korvFixture (*.korvfixture)|*.korvfixture")));
    EXPECT_TRUE(QFileInfo::exists(baseDir() + q("fixtures/mine.korvfixture")));
    EXPECT_FALSE(ExportFixture(*d)); // cancelled: nothing written, nothing reported
    EXPECT_TRUE(reporter->Errors().isEmpty());

    // A folder that does not exist: reported, nothing left behind.
    const QString bad = baseDir() + q("missing/lamp.korvfixture");
    // The error starts with the path and ": ", and no file is created.
    EXPECT_FALSE(ExportFixture(*d, bad));
    ASSERT_EQ(reporter->Errors().size(), 1);
    EXPECT_TRUE(reporter->Errors()[0].startsWith(bad + q(": ")));
    EXPECT_FALSE(QFileInfo::exists(bad));

    // Overwriting keeps no temporary file beside the new one.
    const QString again = baseDir() + q("fixtures/mine.korvfixture");
    // The old bytes are replaced by XML. Hidden files are listed too, so a leftover temporary file
    // would raise the count above one.
    writeFile(again, "old");
    EXPECT_TRUE(ExportFixture(*d, again));
    EXPECT_TRUE(readFile(again).startsWith("<?xml"));
    EXPECT_EQ(QDir(baseDir() + q("fixtures")).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Listed are the seven top-level files that end in lower-case ".korvfixture" (a6 is left out),
// then sub/b1 and sub/huge: nine in all. Files refused on reading still take a number: a2 is 1, a4
// is 3, a7 is 5, a8 is 6, and huge is 8.
TEST_F(FixtureFiles, LibraryScanNumbersGroupsAndIcons)
{
    const QString iconA(1024, QLatin1Char('B'));
    const QString iconB(1024, QLatin1Char('C'));
    fixtureFile(lib() + q("a1.korvfixture"), "M1", "X1", 4);
    writeFile(lib() + q("a2.korvfixture"), "<devices><device model='broken'");
    fixtureFile(lib() + q("a3.korvfixture"), "M2", "X2", 4);
    fixtureFile(lib() + q("a4.korvfixture"), "M2", "Other root case", 4, "Devices");
    fixtureFile(lib() + q("a5.korvfixture"), "M1", "X3", 4, "devices", "DEVICE", iconA.toLatin1().constData());
    fixtureFile(lib() + q("a6.KORVFIXTURE"), "M1", "Wrong extension", 4);
    fixtureFile(lib() + q("a7.korvfixture"), "M1", "Foreign", 4, "tamorin");
    writeFile(lib() + q("a8.korvfixture"), QByteArray());
    fixtureFile(lib() + q("sub/b1.korvfixture"), "M1", "X4", 4, "devices", "device", iconB.toLatin1().constData());
    // The link points back at the library. The count of nine shows the scan does not list files
    // again through it.
    ASSERT_TRUE(QFile::link(lib(), lib() + q("sub/loop")));
    // Never read to its end: a pipe that nobody writes and a file far too large.
    ASSERT_EQ(::mkfifo((lib() + q("sub/pipe.korvfixture")).toUtf8().constData(), 0600), 0);
    QFile huge(lib() + q("sub/huge.korvfixture"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(MAX_FIXTURE_FILE_SIZE + 1));
    huge.close();

    // The pipe is no regular file: it is not even listed.
    const TFixtureLibrary library = SearchFolderForFixtures(FixtureLibraryFolder());
    ASSERT_EQ(library.Files.size(), 9);
    EXPECT_EQ(library.Files[0], FixtureLibraryFolder() + q("/a1.korvfixture"));
    EXPECT_EQ(library.Files[7], FixtureLibraryFolder() + q("/sub/b1.korvfixture"));
    EXPECT_EQ(library.Files[8], FixtureLibraryFolder() + q("/sub/huge.korvfixture"));

    struct Group {
        const char* maker;
        QStringList entries;
    };
    // A new group starts whenever the manufacturer changes from the previous entry, so M1 appears
    // twice. Entries read "[file number] model".
    const std::vector<Group> expected = {
        {"M1", {q("[0] X1")}},
        {"M2", {q("[2] X2")}},
        {"M1", {q("[4] X3"), q("[7] X4")}},
    };
    ASSERT_EQ(library.Groups.size(), expected.size());
    for (std::size_t g = 0; g < expected.size(); ++g) {
        EXPECT_EQ(library.Groups[g].Manufacturer, q(expected[g].maker));
        QStringList texts;
        for (const TLibraryEntry& e : library.Groups[g].Entries)
            texts << e.Text();
        EXPECT_EQ(texts, expected[g].entries);
    }
    // Icons are kept by file number, so a skipped file shifts nothing.
    ASSERT_EQ(library.ImageArray.size(), 9);
    EXPECT_EQ(library.ImageArray[0], q("A"));
    EXPECT_TRUE(library.ImageArray[1].isEmpty());
    EXPECT_EQ(library.ImageArray[4], iconA);
    EXPECT_EQ(library.ImageArray[7], iconB);

    // A missing library folder is an empty library.
    EXPECT_TRUE(SearchFolderForFixtures(baseDir() + q("nowhere")).Groups.empty());
}

// The root must be "devices" exactly, while the device element may differ in letter case and
// follow other children. Seventy nested levels, or bytes over MAX_FIXTURE_FILE_SIZE, are refused.
// Ok and an empty Error must always agree.
TEST_F(FixtureFiles, ReadingRefusesWhatIsNoFixtureFile)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        bool ok;
    };
    QByteArray deep = "<devices><device>";
    for (int i = 0; i < 70; ++i)
        deep += "<a>";
    for (int i = 0; i < 70; ++i)
        deep += "</a>";
    deep += "</device></devices>";
    const Case cases[] = {
        {"good", "<devices><device model='m'/></devices>", true},
        {"element case", "<devices><Device model='m'/></devices>", true},
        {"device after another child", "<devices><x/><device model='m'/></devices>", true},
        {"root case", "<Devices><device/></Devices>", false},
        {"no device", "<devices><x/></devices>", false},
        {"not xml", "devices", false},
        {"empty", "", false},
        {"truncated", "<devices><device model='m'", false},
        {"nested too deep", deep, false},
    };
    for (const Case& c : cases) {
        TFixtureDocument file;
        ReadFixtureBytes(c.bytes, file);
        EXPECT_EQ(file.Ok(), c.ok) << c.what;
        EXPECT_EQ(file.Error.isEmpty(), c.ok) << c.what;
    }
    TFixtureDocument huge;
    ReadFixtureBytes(QByteArray(MAX_FIXTURE_FILE_SIZE + 1, ' '), huge);
    EXPECT_FALSE(huge.Ok());
}

// Starts advance by the channel count. A block that would pass 4096 starts at 4096 - count + 1
// instead: for 512 that is 3585, taken by the fifth and sixth copies. A count above 4096 becomes
// 4096, and a count below 1 becomes 1.
TEST_F(FixtureFiles, ImportPlacement)
{
    struct Case {
        const char* what;
        int qtd, count, channel;
        std::vector<int> starts;
        int countAfter;
    };
    const Case cases[] = {
        {"3 x 10 from 1", 3, 10, 1, {1, 11, 21}, 10},
        {"5 x 512 from 2048", 5, 512, 2048, {2048, 2560, 3072, 3584, 3585}, 512},
        {"6 x 512 from 2048", 6, 512, 2048, {2048, 2560, 3072, 3584, 3585, 3585}, 512},
        {"4 x 1024 from 1", 4, 1024, 1, {1, 1025, 2049, 3073}, 1024},
        {"a count of 5000", 2, 5000, 1, {1, 1}, 4096},
        {"a count of 0", 2, 0, 4096, {4096, 4096}, 1},
        {"a count of -3", 1, -3, 10, {10}, 1},
    };
    for (const Case& c : cases) {
        TShow show;
        const QString file = fixtureFile(lib() + q("f.korvfixture"), "M", "X", c.count);
        TImportSettings settings;
        settings.Qtd = c.qtd;
        settings.Channel = c.channel;
        EXPECT_EQ(ImportFixtureFile(show, file, settings), c.qtd) << c.what;
        EXPECT_EQ(starts(show), c.starts) << c.what;
        for (const auto& d : show.Devices) {
            EXPECT_EQ(d->ChannelCount, c.countAfter) << c.what;
            EXPECT_EQ(d->ChannelDesc.size(), c.countAfter) << c.what;
            // Widened to 64 bits so the sum cannot overflow before the comparison.
            EXPECT_LE(std::int64_t(d->StartChannel) + d->ChannelCount - 1, 4096) << c.what;
            // Named anew, at the default panel place, not the file's.
            EXPECT_EQ(d->X, 0) << c.what;
        }
    }
    EXPECT_TRUE(reporter->Errors().isEmpty());
}

// Each case starts with Import1 taken. An empty prefix falls back to Import, and "/" and "*"
// become "_". Trailing digits are dropped before numbering, as "Spot 12" gives "Spot 1". A prefix
// of digits only keeps its first one, so "123" gives 11, 12 and 13.
TEST_F(FixtureFiles, ImportNames)
{
    struct Case {
        const char* prefix;
        QStringList names;
    };
    const Case cases[] = {
        {"Import", {q("Import2"), q("Import3"), q("Import4")}}, // Import1 is taken
        {"", {q("Import2"), q("Import3"), q("Import4")}},
        {"/*", {q("__1"), q("__2"), q("__3")}},
        {"Spot 12", {q("Spot 1"), q("Spot 2"), q("Spot 3")}},
        {"a/b(2)", {q("a_b(2)1"), q("a_b(2)2"), q("a_b(2)3")}},
        {"123", {q("11"), q("12"), q("13")}},
    };
    for (const Case& c : cases) {
        TShow show;
        show.Devices.push_back(sampleDevice(q("Import1"), 1, 1));
        TImportSettings settings;
        settings.Qtd = 3;
        settings.Prefix = q(c.prefix);
        // The reader only sets one channel, so no file is needed for naming.
        ImportFixtures(show.Devices, settings, [](TDevice& d, const QString&) { d.ChannelCount = 1; });
        EXPECT_EQ(names(show).mid(1), c.names) << c.prefix;
    }

    TShow show;
    show.Devices.push_back(sampleDevice(q("Spot1"), 1, 1));
    // Numbering takes the first free number. Spot1 exists, so both "Spot12" and "Spot" give Spot2.
    EXPECT_EQ(NewDeviceName(show.Devices, q("Spot12")), q("Spot2"));
    EXPECT_EQ(NewDeviceName(show.Devices, q("newFixture")), q("newFixture1"));
    EXPECT_EQ(NewDeviceName(show.Devices, q("7")), q("71"));
    EXPECT_EQ(NewDeviceName(show.Devices, q("Spot")), q("Spot2"));
}

// Names are expected to stay within SHORT_TEXT_LENGTH, never end on the first half of a surrogate
// pair, and stay distinct after a save and reopen.
TEST_F(FixtureFiles, LongNamesStayUniqueAfterASaveAndReopen)
{
    // A prefix as long as a name may be, and one with a letter of two halves at the cut.
    const QString plain(SHORT_TEXT_LENGTH, QLatin1Char('a'));
    const QString pair = QString(SHORT_TEXT_LENGTH - 2, QLatin1Char('b')) + QString::fromUtf8("\xF0\x9F\x92\xA1");
    for (const QString& prefix : {plain, pair}) {
        TShow show;
        TImportSettings settings;
        settings.Qtd = 12;
        settings.Prefix = prefix;
        ASSERT_EQ(ImportFixtures(show.Devices, settings, [](TDevice& d, const QString&) { d.ChannelCount = 1; }), 12);
        show.Devices.push_back(sampleDevice(NewDeviceName(show.Devices, prefix), 100, 1));
        for (const auto& d : show.Devices) {
            EXPECT_LE(d->DeviceName.size(), SHORT_TEXT_LENGTH);
            EXPECT_FALSE(d->DeviceName.back().isHighSurrogate());
        }
        const QByteArray bytes = show.SaveToBytes();
        TShow reopened;
        reopened.OpenBytes(bytes, q("long.korvshow"));
        const QStringList before = names(show);
        EXPECT_EQ(names(reopened), before);
        EXPECT_EQ(QSet<QString>(before.cbegin(), before.cend()).size(), before.size());
    }
}

TEST_F(FixtureFiles, AFailingFixtureEndsTheImportKeepingTheEarlierOnes)
{
    TShow show;
    TImportSettings settings;
    settings.Qtd = 5;
    int built = 0;
    // The third fixture throws. The two before it stay, at starts 1 and 9 because each has 8
    // channels, and the exception text becomes the one reported error.
    const int imported = ImportFixtures(show.Devices, settings, [&built](TDevice& d, const QString&) {
        d.ChannelCount = 8;
        if (++built == 3)
            throw std::runtime_error("line 12: range beyond 255");
    });
    EXPECT_EQ(imported, 2);
    EXPECT_EQ(built, 3); // nothing after the failure is tried
    EXPECT_EQ(names(show), (QStringList{q("Import1"), q("Import2")}));
    EXPECT_EQ(starts(show), (std::vector<int>{1, 9}));
    EXPECT_EQ(reporter->Errors(), QStringList{q("line 12: range beyond 255")});

    // A reader that leaves its own text has that text shown.
    reporter->Clear();
    // When the device carries its own ErrorMessage, that text is reported instead of the
    // exception's. The failed first fixture adds nothing, so the show keeps its two devices.
    ImportFixtures(show.Devices, settings, [](TDevice& d, const QString&) {
        d.ErrorMessage = q("TYPE line missing");
        throw std::runtime_error("stopped");
    });
    EXPECT_EQ(reporter->Errors(), QStringList{q("TYPE line missing")});
    EXPECT_EQ(show.Devices.size(), 2u);
}

TEST_F(FixtureFiles, BadFixtureFilesImportNothing)
{
    struct Case {
        const char* what;
        QByteArray bytes; // empty: no file at all
    };
    const Case cases[] = {
        {"missing", {}},
        {"not xml", "this is not a fixture"},
        {"other root", "<tamorin><device ChannelCount='4'/></tamorin>"},
        {"no device", "<devices/>"},
        {"value out of range", "<devices><device ChannelCount='4' BlackOutValue='300'/></devices>"},
        {"range out of range", "<devices><device ChannelCount='4'><colori><parameter name='R' value='999'/>"
                               "</colori></device></devices>"},
    };
    // Each case must import nothing, leave Modified false, and report exactly one error starting
    // with the file path. A value of 300 or 999 does not fit a DMX byte.
    for (const Case& c : cases) {
        reporter->Clear();
        const QString file = lib() + q("bad.korvfixture");
        // Removed first, so each case sees only its own bytes or no file at all.
        QFile::remove(file);
        if (!c.bytes.isEmpty())
            writeFile(file, c.bytes);
        TShow show;
        TImportSettings settings;
        settings.Qtd = 3;
        EXPECT_EQ(ImportFixtureFile(show, file, settings), 0) << c.what;
        EXPECT_TRUE(show.Devices.empty()) << c.what;
        EXPECT_FALSE(show.Modified) << c.what;
        ASSERT_EQ(reporter->Errors().size(), 1) << c.what;
        EXPECT_TRUE(reporter->Errors()[0].startsWith(file)) << c.what;
    }
}

// Channel 4090 leaves no room for the 8-channel beam, so both copies start at 4096 - 8 + 1 = 4089.
// The wash starts at 100 with 16 channels. The prefixes give Beam1, Beam2 and Wash1.
TEST_F(FixtureFiles, TextImports)
{
    const QString r20 = QString::fromUtf8(readFile(dataFile(q("import/beam.R20"))));
    const QString fxt = QString::fromUtf8(readFile(dataFile(q("import/wash.FXT"))));
    TShow show;
    TImportSettings settings;
    settings.Qtd = 2;
    settings.Channel = 4090;
    settings.Prefix = q("Beam");
    EXPECT_EQ(ImportFixtureText(show, ftAvolites, r20, settings), 2);
    settings.Qtd = 1;
    settings.Channel = 100;
    settings.Prefix = q("Wash");
    EXPECT_EQ(ImportFixtureText(show, ftRegia, fxt, settings), 1);
    EXPECT_EQ(names(show), (QStringList{q("Beam1"), q("Beam2"), q("Wash1")}));
    EXPECT_EQ(starts(show), (std::vector<int>{4089, 4089, 100}));
    EXPECT_EQ(show.Devices[0]->Model, q("Beam 7"));
    EXPECT_EQ(show.Devices[0]->ChannelCount, 8);
    EXPECT_EQ(show.Devices[2]->ChannelCount, 16);
    EXPECT_TRUE(show.Modified);

    // A text without a channel count still gives a fixture of one channel.
    TShow other;
    // Default settings make one fixture at channel 1.
    EXPECT_EQ(ImportFixtureText(other, ftAvolites, q("NAME Acme Thing\nTYPE 0 5000\n"), {}), 1);
    EXPECT_EQ(other.Devices[0]->ChannelCount, 1);
    EXPECT_EQ(other.Devices[0]->StartChannel, 1);
}

// The copy is named Duplicated1, starts at channel 1, and sits at X 0. The original is untouched
// at 100 and 40.
TEST_F(FixtureFiles, DuplicateCopiesTheDefinitionToChannelOne)
{
    TShow show;
    show.Devices.push_back(sampleDevice(q("Spot"), 100, 12));
    show.Devices[0]->X = 40;
    TDevice* copy = DuplicateFixture(show, q("Spot"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->DeviceName, q("Duplicated1"));
    EXPECT_EQ(copy->StartChannel, 1);
    EXPECT_EQ(copy->X, 0);
    EXPECT_EQ(copy->ChannelCount, 12);
    EXPECT_TRUE(show.Modified);
    // Apart from name, place and start, the same definition.
    copy->DeviceName = q("Spot");
    copy->StartChannel = 100;
    copy->X = 40;
    EXPECT_TRUE(deviceXml(*copy) == deviceXml(*show.Devices[0]));
    copy->DeviceName = q("Duplicated1");

    // The next copy is Duplicated2. An unknown name gives null and adds nothing: three devices,
    // the original and two copies.
    EXPECT_EQ(DuplicateFixture(show, q("Spot"))->DeviceName, q("Duplicated2"));
    EXPECT_EQ(DuplicateFixture(show, q("Nobody")), nullptr);
    EXPECT_EQ(show.Devices.size(), 3u);
}

} // namespace
