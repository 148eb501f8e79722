// The settings file and the start-up decisions that need no window.

#include "common/classlog.h"
#include "common/dmxpublic.h"
#include "interfaces/classinterfaceinfo.h"
#include "mainwindow/settings.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <sstream>
#include <vector>

namespace {

class SettingsTest : public KorvaneTest {
protected:
    // The config file and the log both live in the test's own base folder.
    QString configFile() const { return baseDir() + QStringLiteral("config.xml"); }
    QString logText() const { return QString::fromUtf8(readFile(baseDir() + QStringLiteral("korvane.log"))); }
};

TEST_F(SettingsTest, MissingFileGivesAnEmptyConfigWithDefaults)
{
    TSettings s;
    // A missing file does not count as unreadable. The root is an empty "config" element, and
    // every getter returns the default it is given.
    s.Load(configFile());
    EXPECT_FALSE(s.Unreadable());
    EXPECT_STREQ(s.Root().name(), "config");
    EXPECT_TRUE(s.Bool("showhint", true));
    EXPECT_EQ(s.Int("gridsize", 8), 8);
    EXPECT_EQ(s.Int("recorddmxcount", 512), 512);
    EXPECT_FALSE(s.Has("language"));
}

TEST_F(SettingsTest, PresentValuesAreReadAsTheXmlHelpersReadThem)
{
    writeFile(configFile(), R"(<config showhint="false" gridsize="16" recorddmxcount="300 " language="sp"/>)");
    TSettings s;
    s.Load(configFile());
    // The lowercase "false" reads as false.
    EXPECT_FALSE(s.Bool("showhint", true));
    EXPECT_EQ(s.Int("gridsize", 8), 16);
    // A trailing blank is no number: a hand edit reads 0, not the default.
    EXPECT_EQ(s.Int("recorddmxcount", 512), 0);
    EXPECT_EQ(s.String("language"), QStringLiteral("sp"));
}

TEST_F(SettingsTest, EverythingReadIsWrittenBackWithInterfacesLast)
{
    // foo and handmade are not the program's own. They must survive the save, while the old
    // interface list is replaced.
    writeFile(configFile(), R"(<config foo="bar" recorddmxcount="300"><interfaces><interface port="x"/></interfaces><handmade a="1"/></config>)");
    TSettings s;
    s.Load(configFile());
    s.SetBool("showpercent", true);
    TInterfacesInfo none;
    none.AddIP(QStringLiteral("127.0.0.1"));
    s.ReplaceInterfaces(none);
    ASSERT_TRUE(s.Save(configFile()));

    pugi::xml_document doc;
    const QByteArray bytes = readFile(configFile());
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size())));
    pugi::xml_node root = doc.child("config");
    EXPECT_STREQ(root.attribute("foo").value(), "bar");
    EXPECT_STREQ(root.attribute("recorddmxcount").value(), "300");
    EXPECT_STREQ(root.attribute("showpercent").value(), "True");
    EXPECT_TRUE(root.child("handmade"));
    // The interface list is written as the last child of config.
    EXPECT_STREQ(root.last_child().name(), "interfaces");
    int interfaces = 0;
    // Counts interface elements across every interfaces section, so a duplicate section left
    // behind would also show up.
    for (pugi::xml_node n : root.children("interfaces"))
        interfaces += static_cast<int>(std::distance(n.children().begin(), n.children().end()));
    EXPECT_EQ(interfaces, 1);
    // Save writes through the temporary file and leaves none behind once config.xml is replaced.
    EXPECT_FALSE(QFile::exists(TSettings::TempFileName(configFile())));
}

TEST_F(SettingsTest, AnUnreadableFileIsLoggedAndKeptBesideTheNewOne)
{
    LogStart();
    const QByteArray broken = "<config language=\"sp\"><interfaces></config";
    writeFile(configFile(), broken);
    // An older bad file already exists, and the save must overwrite it.
    writeFile(TSettings::BadFileName(configFile()), "older bad file");
    TSettings s;
    s.Load(configFile());
    // A broken file loads as unreadable with defaults only, and an ERROR line naming the file goes
    // to the log.
    EXPECT_TRUE(s.Unreadable());
    EXPECT_FALSE(s.Has("language"));
    EXPECT_TRUE(logText().contains(QStringLiteral(" ERROR: ")));
    EXPECT_TRUE(logText().contains(configFile()));
    // Nothing is touched until the close writes.
    EXPECT_EQ(readFile(configFile()), broken);

    s.SetString("language", QStringLiteral("en"));
    ASSERT_TRUE(s.Save(configFile()));
    // Save moves the broken bytes to the bad-file name, over the older one, and writes a readable
    // file in their place.
    EXPECT_EQ(readFile(TSettings::BadFileName(configFile())), broken);
    TSettings again;
    again.Load(configFile());
    EXPECT_FALSE(again.Unreadable());
    EXPECT_EQ(again.String("language"), QStringLiteral("en"));
    LogEnd();
}

// A settings file nested deeper than any of ours is unreadable: defaults, an error
// line, and the file kept aside; one at the limit is read and written back whole.
TEST_F(SettingsTest, ADeeplyNestedFileIsUnreadable)
{
    LogStart();
    // nested(depth) counts config as one level: config plus depth-1 keep elements.
    const auto nested = [](int depth) {
        return "<config language=\"sp\">" + QByteArray("<keep>").repeated(depth - 1)
            + QByteArray("</keep>").repeated(depth - 1) + "</config>";
    };
    // 65 levels is one past the limit. 20000 levels, far beyond it, must be read the same way.
    for (const int depth : {65, 20000}) {
        SCOPED_TRACE(depth);
        const QByteArray deep = nested(depth);
        writeFile(configFile(), deep);
        TSettings s;
        s.Load(configFile());
        EXPECT_TRUE(s.Unreadable());
        EXPECT_FALSE(s.Has("language"));
        EXPECT_TRUE(logText().contains(QStringLiteral("nested deeper than 64")));
        ASSERT_TRUE(s.Save(configFile()));
        EXPECT_EQ(readFile(TSettings::BadFileName(configFile())), deep);
        // Under 200 bytes: only the program's own values are written, with none of the deep nest.
        EXPECT_LT(readFile(configFile()).size(), 200);
    }
    // 64 levels is exactly at the limit and is read.
    writeFile(configFile(), nested(64));
    TSettings s;
    s.Load(configFile());
    EXPECT_FALSE(s.Unreadable());
    EXPECT_TRUE(s.Has("language"));
    LogEnd();
}

// What is kept only to be written back goes out as compact as it came: a nest at the
// limit, written without line breaks, is not blown up by indentation, and a second
// close writes the same bytes.
TEST_F(SettingsTest, KeptElementsNeverGrowTheFile)
{
    // keep plus the 62 deep elements inside config make 64 levels, the limit.
    const QByteArray kept = QByteArray("<keep a=\"1\">") + QByteArray("<deep>").repeated(62) + "text"
        + QByteArray("</deep>").repeated(62) + "</keep><other/>";
    const QByteArray read = "<config language=\"en\">" + kept + "</config>";
    writeFile(configFile(), read);
    TSettings s;
    s.Load(configFile());
    ASSERT_FALSE(s.Unreadable());
    TInterfacesInfo list;
    list.AddIP(QStringLiteral("10.0.0.5"));
    s.ReplaceInterfaces(list);
    ASSERT_TRUE(s.Save(configFile()));
    const QByteArray first = readFile(configFile());
    // The kept part must come out exactly as read, with no line breaks or indentation added inside
    // it.
    EXPECT_TRUE(first.contains(kept.left(kept.indexOf("<other/>")))) << first.constData();
    EXPECT_TRUE(first.contains("\n    <interface port=\"IP (10.0.0.5)\"")) << "the program's own part stays indented";
    pugi::xml_document interfaces;
    list.GetXML(interfaces.append_child("interfaces"));
    std::ostringstream own;
    interfaces.save(own, "  ", pugi::format_default);
    // The declaration, a line per kept element and the program's own part, nothing more.
    EXPECT_LE(first.size(), read.size() + 64 + static_cast<qsizetype>(own.str().size()));

    TSettings again;
    again.Load(configFile());
    ASSERT_TRUE(again.Save(configFile()));
    // A second load and save gives the same bytes, so the file does not grow from one close to the
    // next.
    EXPECT_EQ(readFile(configFile()), first);
}

// Many kept elements of every kind (attributes, children, text, CDATA, escapes, a name
// like the close's own placeholders) go out each exactly as read and in their order;
// the interface list, read in another letter case amid them, is replaced and goes last.
TEST_F(SettingsTest, EveryKeptElementIsWrittenBackAsReadAndInOrder)
{
    std::vector<QByteArray> kept;
    for (int i = 0; i < 3000; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Five kinds by i % 5: an attribute only, escaped text in a child, CDATA followed by text,
        // UTF-8 text three levels deep, and names starting "korvane-kept-".
        switch (i % 5) {
        case 0: kept.push_back("<plugin name=\"p" + n + "\"/>"); break;
        case 1: kept.push_back("<window id=\"" + n + "\" caption=\"A &amp; &quot;B&quot;\"><title>T &lt;" + n + "&gt;</title><s/></window>"); break;
        case 2: kept.push_back("<raw><![CDATA[<" + n + "> & ]]>tail</raw>"); break;
        case 3: kept.push_back("<deep><a><b><c x=\"" + n + "\">\xc3\xa4</c></b></a></deep>"); break;
        default: kept.push_back("<korvane-kept-" + n + ">?</korvane-kept-" + n + ">"); break;
        }
    }
    QByteArray read = "<config language=\"en\">";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        read += kept[i];
        // The interface section, spelled "Interfaces", sits in the middle of the kept elements.
        if (i == kept.size() / 2)
            read += "<Interfaces><interface port=\"IP (127.0.0.9)\"/></Interfaces>";
    }
    read += "</config>";
    writeFile(configFile(), read);
    TSettings s;
    s.Load(configFile());
    ASSERT_FALSE(s.Unreadable());
    TInterfacesInfo list;
    list.AddIP(QStringLiteral("127.0.0.1"));
    s.ReplaceInterfaces(list);
    ASSERT_TRUE(s.Save(configFile()));

    const QByteArray written = readFile(configFile());
    qsizetype from = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        // Each kept element must appear on its own line, indented by two spaces, after the
        // previous one. This checks both content and order.
        const qsizetype at = written.indexOf("  " + kept[i] + "\n", from);
        ASSERT_GE(at, from) << "element " << i << ": " << kept[i].constData();
        from = at + kept[i].size();
    }
    // The old interface list, read in another letter case, is replaced, not kept.
    EXPECT_FALSE(written.contains("127.0.0.9"));
    EXPECT_TRUE(written.contains("<interface port=\"IP (127.0.0.1)\""));
    EXPECT_LT(written.indexOf("127.0.0.1"), written.indexOf("</config>"));
    // The new list comes after the last kept element and before the end of config.
    EXPECT_GT(written.indexOf("127.0.0.1"), from);
}

TEST_F(SettingsTest, AFailedWriteKeepsThePreviousFileAndSaysSo)
{
    writeFile(configFile(), R"(<config language="br"/>)");
    TSettings s;
    s.Load(configFile());
    // The temporary file's place is taken by a folder: nothing can be written.
    ASSERT_TRUE(QDir().mkpath(TSettings::TempFileName(configFile())));
    EXPECT_FALSE(s.Save(configFile()));
    EXPECT_EQ(readFile(configFile()), QByteArray(R"(<config language="br"/>)"));
}

TEST_F(SettingsTest, VersionFromVerDat)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> file;
        QString version;
        QString label;
    } cases[] = {
        {"missing", std::nullopt, QStringLiteral("200?"), QStringLiteral("2.00?")},
        {"full", QByteArray("2104\r\nsecond line\n"), QStringLiteral("2104"), QStringLiteral("2.104")},
        {"long", QByteArray("31415926"), QStringLiteral("31415926"), QStringLiteral("3.141")},
        {"short", QByteArray("7\n"), QStringLiteral("7"), QStringLiteral("7.")},
        {"empty", QByteArray(""), QString(), QStringLiteral(".")},
        {"blank line", QByteArray("\nlater"), QString(), QStringLiteral(".")},
    };
    // ReadVersion takes the first line without its line ending, and a missing file gives "200?".
    // VersionLabel puts a dot after the first character and keeps up to three more: "2104" gives
    // "2.104", "31415926" gives "3.141", "7" gives "7." and an empty version gives ".".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(baseDir() + QStringLiteral("ver.dat"));
        if (c.file)
            writeFile(baseDir() + QStringLiteral("ver.dat"), *c.file);
        const QString v = ReadVersion(baseDir());
        EXPECT_EQ(v, c.version);
        EXPECT_EQ(VersionLabel(v), c.label);
    }
    writeFile(baseDir() + QStringLiteral("ver.dat"), QByteArray(400, 'x'));
    // A first line of 400 characters is cut to 255.
    EXPECT_EQ(ReadVersion(baseDir()).size(), 255);
}

TEST_F(SettingsTest, PanelSizesAndCaption)
{
    // With no saved size (0), the size comes from the total and the third argument: 1000 and 2
    // give 200, 749 and 3 give 224. A saved 250 is kept.
    EXPECT_EQ(PanelSize(0, 1000, 2), 200);
    EXPECT_EQ(PanelSize(0, 749, 3), 224);
    EXPECT_EQ(PanelSize(250, 1000, 2), 250);
    // With no file the caption is the name alone; otherwise it is "name | file".
    EXPECT_EQ(MainCaption(QStringLiteral("Korvane"), QString()), QStringLiteral("Korvane"));
    EXPECT_EQ(MainCaption(QStringLiteral("Korvane"), QStringLiteral("/a/b.korvshow")),
              QStringLiteral("Korvane | /a/b.korvshow"));
}

TEST_F(SettingsTest, FirstArgumentIsAFileOrANameInTheShowsFolder)
{
    const QString direct = baseDir() + QStringLiteral("direct.korvshow");
    writeFile(direct, "x");
    writeFile(baseDir() + QStringLiteral("shows/a.korvshow"), "x");
    ASSERT_TRUE(QDir().mkpath(baseDir() + QStringLiteral("shows/folder.korvshow")));
    // An existing path is returned as it is. A bare name is looked up in the base folder's shows
    // subfolder.
    EXPECT_EQ(FirstShowFile(direct, baseDir()), direct);
    EXPECT_EQ(FirstShowFile(QStringLiteral("a.korvshow"), baseDir()), baseDir() + QStringLiteral("shows/a.korvshow"));
    // A folder of that name is no show.
    EXPECT_EQ(FirstShowFile(QStringLiteral("folder.korvshow"), baseDir()), QString());
    EXPECT_EQ(FirstShowFile(QStringLiteral("nowhere.korvshow"), baseDir()), QString());
    EXPECT_EQ(FirstShowFile(QString(), baseDir()), QString());
    // A bare name is the show of that name; a name with another extension is taken as it is.
    EXPECT_EQ(FirstShowFile(QStringLiteral("a"), baseDir()), baseDir() + QStringLiteral("shows/a.korvshow"));
    EXPECT_EQ(FirstShowFile(baseDir() + QStringLiteral("direct"), baseDir()), direct);
    EXPECT_EQ(FirstShowFile(QStringLiteral("a.txt"), baseDir()), QString());
    EXPECT_EQ(FirstShowFile(QStringLiteral("folder"), baseDir()), QString());
}

} // namespace
