// Window helpers and the base folder, on the offscreen platform.
#include "support/testsupport.h"

#include "common/basedir.h"
#include "common/dmxpublic.h"
#include "common/dmxutilsgui.h"
#include "common/xmlutil.h"

#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QWidget>

namespace {

class BaseFolder : public KorvaneTest {};

TEST_F(BaseFolder, IsCreatedWithItsFolders)
{
    // InitBaseDir must create this folder and each listed subfolder, and store the path in
    // WPBaseDir with a trailing slash added.
    const QString dir = baseDir() + QStringLiteral("fresh");
    ASSERT_TRUE(InitBaseDir(dir));
    EXPECT_EQ(WPBaseDir, dir + QLatin1Char('/'));
    for (const char* sub : kBaseSubFolders)
        EXPECT_TRUE(QDir(WPBaseDir + QString::fromLatin1(sub)).exists()) << sub;
}

TEST_F(BaseFolder, EnvironmentOverridesTheDefault)
{
    // The variable is saved and put back at the end so the process environment is left as it was.
    // The set value gains a trailing slash, and with the variable unset the default ends in
    // /Korvane/.
    const QByteArray saved = qgetenv("KORVANE_BASE_DIR");
    qputenv("KORVANE_BASE_DIR", "/tmp/some/where");
    EXPECT_EQ(DefaultBaseDir(), QStringLiteral("/tmp/some/where/"));
    qunsetenv("KORVANE_BASE_DIR");
    EXPECT_TRUE(DefaultBaseDir().endsWith(QStringLiteral("/Korvane/")));
    qputenv("KORVANE_BASE_DIR", saved);
}

class FormPosition : public KorvaneTest {};

TEST_F(FormPosition, AppliesOnlyThePresentAttributes)
{
    QWidget w;
    w.setObjectName(QStringLiteral("frmX"));
    w.setGeometry(100, 120, 300, 200);
    pugi::xml_document doc;
    // The element is named form_frmx while the widget is frmX, so the lookup ignores case. Only
    // left is given, so top, width and height keep 120, 300 and 200.
    ASSERT_TRUE(doc.load_string("<config><form_frmx left='10'/></config>"));
    SetFormPosition(&w, doc.first_child());
    EXPECT_EQ(w.geometry(), QRect(10, 120, 300, 200));
    // A null node leaves the geometry as it was.
    SetFormPosition(&w, pugi::xml_node());
    EXPECT_EQ(w.geometry(), QRect(10, 120, 300, 200));
}

TEST_F(FormPosition, WrittenPositionReadsBackUnchanged)
{
    QWidget w;
    w.setObjectName(QStringLiteral("frmMain"));
    w.setGeometry(30, 40, 500, 400);
    pugi::xml_document doc;
    pugi::xml_node root = AddChild(doc, pugi::xml_node(), QStringLiteral("config"));
    GetFormPosition(doc, &w, root);
    GetFormPosition(doc, &w, root); // the element is reused, not added twice
    // Counting the element children proves the second call reused Form_frmMain rather than adding
    // a second element.
    int count = 0;
    for (pugi::xml_node n : ElementChildren(root)) {
        (void)n;
        ++count;
    }
    EXPECT_EQ(count, 1);
    const pugi::xml_node el = FindNode(root, QStringLiteral("Form_frmMain"));
    EXPECT_EQ(GetAttributeInteger(el, QStringLiteral("left")), 30);
    EXPECT_EQ(GetAttributeInteger(el, QStringLiteral("height")), 400);
    // A fresh widget with the same object name takes all four values from the written element.
    QWidget other;
    other.setObjectName(QStringLiteral("frmMain"));
    SetFormPosition(&other, root);
    EXPECT_EQ(other.geometry(), w.geometry());
}

// A subclass of QCheckBox, used to show that AutoSizeCheckBox resizes only plain QCheckBox
// children: this one keeps its width of 7.
class WideCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
};

TEST_F(FormPosition, CheckBoxesTakeTheirCaptionsWidth)
{
    QWidget w;
    auto* plain = new QCheckBox(QStringLiteral("Show all DMX channels"), &w);
    auto* derived = new WideCheckBox(QStringLiteral("Derived"), &w);
    derived->resize(7, 20);
    AutoSizeCheckBox(&w);
    // The expected width is the caption's advance in the parent's font plus 25 pixels.
    EXPECT_EQ(plain->width(), QFontMetrics(w.font()).horizontalAdvance(plain->text()) + 25);
    EXPECT_EQ(derived->width(), 7);
}

} // namespace
