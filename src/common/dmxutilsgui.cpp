/*
 * Stores a window's geometry in a settings element named after the window, sizes check boxes to
 * their captions, centres windows and adds keyboard accelerators. PutAccelInForm walks the
 * window's object tree once into a list of targets. It records the letters that existing "&" marks
 * already take. It then lets plain push buttons pick free letters before every other target, so a
 * button never loses a letter to a menu item or radio button. The geometry pair reads and writes
 * the same four attributes, so saving and restoring a window returns the same rectangle.
 */
#include "common/dmxutilsgui.h"

#include "common/dmxpublic.h"
#include "common/xmlutil.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <typeinfo>

namespace {
// A window named "frmLanguage" gets the element "Form_frmLanguage"; windows sharing an object name
// share one element.
QString formElementName(const QWidget* form) { return QStringLiteral("Form_") + form->objectName(); }
} // namespace

void SetFormPosition(QWidget* pForm, pugi::xml_node pNode)
{
    if (!pForm)
        return;
    const pugi::xml_node el = FindNode(pNode, formElementName(pForm));
    if (!el)
        return;
    // The client-area geometry is read and written alike, so the window never creeps.
    // Hand-edited numbers are kept within a million, so no edge of the window overflows.
    QRect g = pForm->geometry();
    // Each attribute changes only its own edge or size (moveTop keeps the height, setWidth keeps
    // the left edge), so a missing attribute leaves that part of the current geometry as it is.
    if (HasAttribute(el, QStringLiteral("top")))
        g.moveTop(GeometryPosition(GetAttributeInteger(el, QStringLiteral("top"))));
    if (HasAttribute(el, QStringLiteral("width")))
        g.setWidth(GeometrySize(GetAttributeInteger(el, QStringLiteral("width"))));
    if (HasAttribute(el, QStringLiteral("height")))
        g.setHeight(GeometrySize(GetAttributeInteger(el, QStringLiteral("height"))));
    if (HasAttribute(el, QStringLiteral("left")))
        g.moveLeft(GeometryPosition(GetAttributeInteger(el, QStringLiteral("left"))));
    pForm->setGeometry(g);
}

void GetFormPosition(pugi::xml_document& pDocument, QWidget* pForm, pugi::xml_node pNode)
{
    if (!pForm)
        return;
    pugi::xml_node el = FindNode(pNode, formElementName(pForm));
    // Creating the element only when it is missing means repeated saves update one element instead
    // of adding copies.
    if (!el)
        el = AddChild(pDocument, pNode, formElementName(pForm));
    const QRect g = pForm->geometry();
    SetAttributeInteger(el, QStringLiteral("top"), g.top());
    SetAttributeInteger(el, QStringLiteral("width"), g.width());
    SetAttributeInteger(el, QStringLiteral("height"), g.height());
    SetAttributeInteger(el, QStringLiteral("left"), g.left());
}

void AutoSizeCheckBox(QWidget* F)
{
    if (!F)
        return;
    const QFontMetrics metrics(F->font());
    // findChildren searches every descendant, not just direct children.
    for (QCheckBox* box : F->findChildren<QCheckBox*>()) {
        if (typeid(*box) != typeid(QCheckBox))
            continue; // only the plain check box class, never a subclass
        // Only the width changes: a caption 80 pixels wide gives a box 105 pixels wide, at its old
        // height.
        box->resize(metrics.horizontalAdvance(box->text()) + 25, box->height());
    }
}

namespace {

// The controls PutAccelInForm reads, in the window's creation order (depth first).
struct TAccelTarget {
    // Kind decides the cast in captionOf and setCaption: menu items are QAction, every other kind
    // is a QAbstractButton.
    enum TKind { PushButton, RadioButton, MenuItem, CheckBox } Kind;
    QObject* Object;
};

// Separators and empty captions never count; an action counts only when a QMenu or QMenuBar holds
// it.
bool isMenuItem(const QAction* action)
{
    if (action->isSeparator() || action->text().isEmpty())
        return false;
    for (const QObject* owner : action->associatedObjects()) {
        if (qobject_cast<const QMenu*>(owner) || qobject_cast<const QMenuBar*>(owner))
            return true;
    }
    return false;
}

// Each child is appended before its own descendants, so the list follows children() order depth
// first.
void collectAccelTargets(QObject* parent, QList<TAccelTarget>& targets)
{
    for (QObject* child : parent->children()) {
        if (auto* button = qobject_cast<QPushButton*>(child)) {
            if (typeid(*button) == typeid(QPushButton)) // picture buttons and other subclasses are never plain
                targets.append({TAccelTarget::PushButton, child});
        } else if (qobject_cast<QRadioButton*>(child)) {
            targets.append({TAccelTarget::RadioButton, child});
        } else if (qobject_cast<QCheckBox*>(child)) {
            targets.append({TAccelTarget::CheckBox, child});
        } else if (auto* action = qobject_cast<QAction*>(child)) {
            if (isMenuItem(action))
                targets.append({TAccelTarget::MenuItem, child});
        }
        collectAccelTargets(child, targets);
    }
}

QString captionOf(const TAccelTarget& t)
{
    if (t.Kind == TAccelTarget::MenuItem)
        return static_cast<QAction*>(t.Object)->text();
    return static_cast<QAbstractButton*>(t.Object)->text();
}

void setCaption(const TAccelTarget& t, const QString& caption)
{
    // An unchanged caption is not set again, so the control gets no needless setText call.
    if (caption == captionOf(t))
        return;
    if (t.Kind == TAccelTarget::MenuItem)
        static_cast<QAction*>(t.Object)->setText(caption);
    else
        static_cast<QAbstractButton*>(t.Object)->setText(caption);
}

// Letters are compared case-folded, so an "a" already taken also blocks "A".
bool isUsed(const QList<QChar>& used, QChar c)
{
    const QChar folded = c.toCaseFolded();
    for (const QChar u : used) {
        if (u.toCaseFolded() == folded)
            return true;
    }
    return false;
}

// A caption with "&" anywhere is returned unchanged. Otherwise the first free character gets "&"
// before it and joins used. For example, with "O" taken, "Open" becomes "O&pen" and "p" is
// recorded. When every character is taken, the caption is returned unchanged.
QString withAccelerator(const QString& caption, QList<QChar>& used)
{
    if (caption.isEmpty() || caption.contains(QLatin1Char('&')))
        return caption;
    for (qsizetype k = 0; k < caption.size(); ++k) {
        const QChar c = caption.at(k);
        // Line breaks and tabs are blanks too: an accelerator on them would not show.
        if (c.isSpace() || c.isSurrogate() || isUsed(used, c))
            continue;
        used.append(c);
        QString result = caption;
        result.insert(k, QLatin1Char('&'));
        return result;
    }
    return caption;
}

} // namespace

void PutAccelInForm(QWidget* Fr)
{
    if (!Fr)
        return;
    QList<TAccelTarget> targets;
    collectAccelTargets(Fr, targets);
    QList<QChar> used;
    // This first pass only records letters. The check "amp + 1 < size" ignores a "&" at the very
    // end, which marks no letter.
    for (const TAccelTarget& t : targets) {
        if (t.Kind == TAccelTarget::CheckBox)
            continue;
        const QString caption = captionOf(t);
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < caption.size())
            used.append(caption.at(amp + 1));
    }
    // Push buttons get their pick first; radio buttons, menu items and check boxes take what is
    // left in the next pass.
    for (const TAccelTarget& t : targets) {
        if (t.Kind == TAccelTarget::PushButton)
            setCaption(t, withAccelerator(captionOf(t), used));
    }
    for (const TAccelTarget& t : targets) {
        if (t.Kind != TAccelTarget::PushButton)
            setCaption(t, withAccelerator(captionOf(t), used));
    }
}

void CenterOnScreen(QWidget* form)
{
    if (!form)
        return;
    // A window not yet on a screen falls back to the primary one; with no screen at all, the
    // window stays where it is.
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame geometry includes the title bar, so the whole window, not just its client area, is
    // centred in the screen's available area.
    QRect frame = form->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form->move(frame.topLeft());
}
