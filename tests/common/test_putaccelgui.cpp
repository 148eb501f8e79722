/*
 * Tests PutAccelInForm, which writes "&" accelerator marks into the captions of a form's controls.
 * Each test builds a QWidget with child controls through add<T>, runs the routine once and reads
 * the captions back. Between them the cases fix the serving order (push buttons first, then the
 * rest in creation order) and the controls that are left alone. They also check that letters taken
 * are compared without case, that blanks are passed over, and that the routine only inserts "&"
 * and never changes other text.
 */
#include "support/testsupport.h"

#include "common/dmxutilsgui.h"

#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>
#include <QToolButton>
#include <QWidget>

namespace {

class PutAccel : public KorvaneTest {};

// A button class of a window's own, made without Q_OBJECT.
struct TOwnButton : QPushButton {
    using QPushButton::QPushButton;
};

// The control is parented to the form, so Qt deletes it when the stack-held form goes out of scope
// at the end of the test.
template <typename T>
T* add(QWidget* parent, const QString& caption)
{
    auto* w = new T(parent);
    w->setText(caption);
    return w;
}

QChar acceleratorOf(const QString& caption)
{
    // Returns the character after the first "&", or a null QChar when there is no "&" or it ends
    // the caption.
    const qsizetype amp = caption.indexOf(QLatin1Char('&'));
    return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1) : QChar();
}

TEST_F(PutAccel, PushButtonsTakeTheFirstFreeLetter)
{
    QWidget form;
    auto* add1 = add<QPushButton>(&form, QStringLiteral("Add"));
    auto* remove = add<QPushButton>(&form, QStringLiteral("Remove"));
    // "A" is already taken by Add, so Apply moves on to its next letter, p.
    auto* apply = add<QPushButton>(&form, QStringLiteral("Apply"));
    PutAccelInForm(&form);
    EXPECT_EQ(add1->text(), QStringLiteral("&Add"));
    EXPECT_EQ(remove->text(), QStringLiteral("&Remove"));
    EXPECT_EQ(apply->text(), QStringLiteral("A&pply"));
}

TEST_F(PutAccel, AMenuItemsLetterIsTakenBeforeCheckBoxesAreServed)
{
    QWidget form;
    // The menu title's own "&O" is counted as taken before the check box is served, so Open gets
    // p; the menu item has no mark and is served, getting R.
    auto* open = add<QCheckBox>(&form, QStringLiteral("Open"));
    auto* bar = new QMenuBar(&form);
    QMenu* menu = bar->addMenu(QStringLiteral("&Options"));
    QAction* item = menu->addAction(QStringLiteral("Reload"));
    menu->addSeparator();
    PutAccelInForm(&form);
    EXPECT_EQ(open->text(), QStringLiteral("O&pen"));
    EXPECT_EQ(menu->title(), QStringLiteral("&Options"));
    EXPECT_EQ(item->text(), QStringLiteral("&Reload"));
}

// Push buttons are served first wherever they stand; then radio buttons, menu
// items and check boxes in the order they were made.
TEST_F(PutAccel, PushButtonsComeFirstThenTheRestInOrder)
{
    QWidget form;
    auto* save = add<QCheckBox>(&form, QStringLiteral("Save"));
    auto* inner = new QWidget(&form);
    auto* radio = add<QRadioButton>(inner, QStringLiteral("Send"));
    // Although this push button is made last and sits in a nested widget, it is served first and
    // takes S. The check box then gets a and the radio button gets e.
    auto* send = add<QPushButton>(inner, QStringLiteral("Send"));
    PutAccelInForm(&form);
    EXPECT_EQ(send->text(), QStringLiteral("&Send"));
    EXPECT_EQ(save->text(), QStringLiteral("S&ave"));
    EXPECT_EQ(radio->text(), QStringLiteral("S&end"));
}

TEST_F(PutAccel, PictureAndToolButtonsAndMarkedCaptionsStayAsTheyAre)
{
    QWidget form;
    // The picture button, the tool button and the own button class are all expected to keep their
    // captions without a mark.
    auto* picture = add<TBitBtn>(&form, QStringLiteral("English"));
    auto* tool = add<QToolButton>(&form, QStringLiteral("Tool"));
    auto* own = add<TOwnButton>(&form, QStringLiteral("Own"));
    // Its existing "&n" reserves n for everyone else.
    auto* marked = add<QPushButton>(&form, QStringLiteral("Ca&ncel"));
    auto* empty = add<QPushButton>(&form, QString());
    auto* next = add<QPushButton>(&form, QStringLiteral("Next"));
    PutAccelInForm(&form);
    EXPECT_EQ(picture->text(), QStringLiteral("English"));
    EXPECT_EQ(tool->text(), QStringLiteral("Tool"));
    EXPECT_EQ(own->text(), QStringLiteral("Own"));
    EXPECT_EQ(marked->text(), QStringLiteral("Ca&ncel"));
    EXPECT_EQ(empty->text(), QString());
    EXPECT_EQ(next->text(), QStringLiteral("N&ext")); // "n" is Cancel's, whatever the case
}

TEST_F(PutAccel, BlanksAreSkippedAndAFullyUsedCaptionStaysUnchanged)
{
    QWidget form;
    auto* a = add<QPushButton>(&form, QStringLiteral("a"));
    // "A" finds its only letter taken by "a", so it keeps its caption with no mark instead of
    // getting a duplicate.
    auto* upperA = add<QPushButton>(&form, QStringLiteral("A"));
    // Leading spaces, the inner space and the taken "a" are passed over, leaving b.
    auto* spaced = add<QPushButton>(&form, QStringLiteral("  a b"));
    // The newline is skipped like a blank, and A is taken, so c is marked.
    auto* twoLines = add<QPushButton>(&form, QStringLiteral("A\nc"));
    PutAccelInForm(&form);
    EXPECT_EQ(a->text(), QStringLiteral("&a"));
    EXPECT_EQ(upperA->text(), QStringLiteral("A"));
    EXPECT_EQ(spaced->text(), QStringLiteral("  a &b"));
    EXPECT_EQ(twoLines->text(), QStringLiteral("A\n&c"));
}

// A check box's own "&" is not read before the buttons are served, so only the
// letters the routine hands out are kept apart.
TEST_F(PutAccel, NoTwoControlsGetTheSameLetterWhateverTheCase)
{
    QWidget form;
    QList<QAbstractButton*> served;
    const QStringList captions{QStringLiteral("Edit"), QStringLiteral("edit"), QStringLiteral("EDIT"),
                               QString::fromUtf8("Éter"), QString::fromUtf8("éter"), QStringLiteral("Dimmer"),
                               QStringLiteral("dim"), QStringLiteral("Tilt"), QStringLiteral("tilt")};
    for (int k = 0; k < captions.size(); ++k) {
        // The captions go round as push button, check box and radio button, so each control kind
        // sees case variants of the same word.
        if (k % 3 == 0)
            served << add<QPushButton>(&form, captions[k]);
        else if (k % 3 == 1)
            served << add<QCheckBox>(&form, captions[k]);
        else
            served << add<QRadioButton>(&form, captions[k]);
    }
    PutAccelInForm(&form);
    QSet<QChar> letters;
    for (QAbstractButton* b : served) {
        const QChar c = acceleratorOf(b->text());
        if (c.isNull())
            continue;
        // Comparing case-folded letters makes "E" and "e" count as one accelerator.
        EXPECT_FALSE(letters.contains(c.toCaseFolded())) << b->text().toStdString();
        letters.insert(c.toCaseFolded());
        // Stripping "&" must give back the caption exactly, so the routine may only insert the
        // mark.
        EXPECT_EQ(QString(b->text()).remove(QLatin1Char('&')), captions[served.indexOf(b)]);
    }
    // At least eight of the nine controls must end up with a letter.
    EXPECT_GE(letters.size(), 8);
}

TEST_F(PutAccel, NoWindowIsNoFault)
{
    // A null form must simply return without crashing.
    PutAccelInForm(nullptr);
}

} // namespace
