#include "common/dmxutilsgui.h"

#include "common/xmlutil.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QWidget>

namespace {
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
    QRect g = pForm->geometry();
    if (HasAttribute(el, QStringLiteral("top")))
        g.moveTop(GetAttributeInteger(el, QStringLiteral("top")));
    if (HasAttribute(el, QStringLiteral("width")))
        g.setWidth(GetAttributeInteger(el, QStringLiteral("width")));
    if (HasAttribute(el, QStringLiteral("height")))
        g.setHeight(GetAttributeInteger(el, QStringLiteral("height")));
    if (HasAttribute(el, QStringLiteral("left")))
        g.moveLeft(GetAttributeInteger(el, QStringLiteral("left")));
    pForm->setGeometry(g);
}

void GetFormPosition(pugi::xml_document& pDocument, QWidget* pForm, pugi::xml_node pNode)
{
    if (!pForm)
        return;
    pugi::xml_node el = FindNode(pNode, formElementName(pForm));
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
    for (QCheckBox* box : F->findChildren<QCheckBox*>()) {
        if (box->metaObject() != &QCheckBox::staticMetaObject)
            continue; // only the plain check box class, never a subclass
        box->resize(metrics.horizontalAdvance(box->text()) + 25, box->height());
    }
}
