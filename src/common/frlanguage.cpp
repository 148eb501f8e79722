/*
 * Builds the fixed-size language chooser: three buttons with drawn flags. Each button stores its
 * code in WPLanguage and closes with mrOk. ChooseLanguage runs the dialog modally, writes
 * WPLanguage into the settings root and reloads every text through PConfigLanguage.
 */
#include "common/frlanguage.h"

#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "common/xmlutil.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Small flags beside the captions, drawn rather than shipped as files.
QIcon flag(const QString& code)
{
    QPixmap pixmap(24, 16);
    // A new QPixmap's contents are undefined, so every branch first fills the whole rectangle.
    QPainter p(&pixmap);
    p.setPen(Qt::NoPen);
    if (code == QLatin1String("en")) {
        p.fillRect(pixmap.rect(), QColor(0x01, 0x21, 0x69));
        // Wide white diagonals with narrower coloured ones on top leave a white border along each
        // diagonal; the upright cross is drawn the same way.
        p.setPen(QPen(Qt::white, 4));
        p.drawLine(0, 0, 24, 16);
        p.drawLine(0, 16, 24, 0);
        p.setPen(QPen(QColor(0xC8, 0x10, 0x2E), 2));
        p.drawLine(0, 0, 24, 16);
        p.drawLine(0, 16, 24, 0);
        p.fillRect(9, 0, 6, 16, Qt::white);
        p.fillRect(0, 5, 24, 6, Qt::white);
        p.fillRect(10, 0, 4, 16, QColor(0xC8, 0x10, 0x2E));
        p.fillRect(0, 6, 24, 4, QColor(0xC8, 0x10, 0x2E));
    } else if (code == QLatin1String("br")) {
        p.fillRect(pixmap.rect(), QColor(0x00, 0x9C, 0x3B));
        p.setBrush(QColor(0xFF, 0xDF, 0x00));
        const QPoint diamond[4] = {{12, 2}, {22, 8}, {12, 14}, {2, 8}};
        p.drawPolygon(diamond, 4);
        p.setBrush(QColor(0x00, 0x27, 0x76));
        p.drawEllipse(QPoint(12, 8), 4, 4);
    } else {
        p.fillRect(pixmap.rect(), QColor(0xAA, 0x15, 0x1B));
        p.fillRect(0, 4, 24, 8, QColor(0xF1, 0xBF, 0x00));
    }
    return QIcon(pixmap);
}

TBitBtn* languageButton(QWidget* parent, const char* name, const QString& caption, int top, const QString& code)
{
    auto* b = new TBitBtn(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(16, top, 186, 27);
    b->setIcon(flag(code));
    // With auto-default off and no default button, Enter picks no language.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmLanguage::TfrmLanguage(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLanguage"));
    // CustomizeWindowHint limits the frame to the hints listed, so the window has a close box but
    // no minimize or maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The title is fixed in two languages, because no language may be chosen yet.
    setWindowTitle(QStringLiteral("Language / Idioma"));
    setFixedSize(218, 160);

    btEn = languageButton(this, "btEn", QStringLiteral("English"), 16, QStringLiteral("en"));
    btPt = languageButton(this, "btPt", QString::fromUtf8("Português (br)"), 64, QStringLiteral("br"));
    btSp = languageButton(this, "btSp", QString::fromUtf8("Español"), 112, QStringLiteral("sp"));
    connect(btEn, &QPushButton::clicked, this, &TfrmLanguage::btEnClick);
    connect(btPt, &QPushButton::clicked, this, &TfrmLanguage::btPtClick);
    connect(btSp, &QPushButton::clicked, this, &TfrmLanguage::btSpClick);

    PutAccelInForm(this);
    CenterOnScreen(this);
}

void TfrmLanguage::Setup() { ExecModal(*this); }

// Escape or the close box gives mrCancel and leaves WPLanguage as it was.
void TfrmLanguage::reject() { done(mrCancel); }

void TfrmLanguage::btEnClick()
{
    WPLanguage = QStringLiteral("en");
    done(mrOk);
}

void TfrmLanguage::btPtClick()
{
    WPLanguage = QStringLiteral("br");
    done(mrOk);
}

void TfrmLanguage::btSpClick()
{
    WPLanguage = QStringLiteral("sp");
    done(mrOk);
}

void ChooseLanguage(pugi::xml_node configRoot)
{
    {
        // The inner block destroys the dialog before the settings are written and the texts
        // reloaded.
        TfrmLanguage dialog;
        dialog.Setup();
    }
    // After a cancel, the earlier WPLanguage is written back unchanged; PConfigLanguage then turns
    // any unknown value into "en".
    SetAttributeString(configRoot, QStringLiteral("language"), WPLanguage);
    PConfigLanguage();
}
