/*
 * Collects the fixture text of an Avolites or Regia import, pasted into the memo or loaded from a
 * file. FileType, set before showing, picks the caption, instruction and file filter through
 * Activate. OK is enabled only while the memo holds text, and Text hands the memo's contents back
 * to the caller.
 */
#include "editors/frimporttextfile.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "show/classdeviceimport.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImportTextFile::TfrmImportTextFile(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportTextFile"));
    lbAvolites = NewNamed<QLabel>(this, "lbAvolites");
    lbAvolites->setTextFormat(Qt::PlainText);
    lbAvolites->setWordWrap(true);
    memo = NewNamed<QPlainTextEdit>(this, "memo");
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    btFile = NewDialogButton(this, "btFile");
    btOk = NewDialogButton(this, "btOk");
    btOk->setDefault(true);
    btCancel = NewDialogButton(this, "btCancel");

    auto* buttons = NewButtonRow({btFile}, {btOk, btCancel});
    auto* main = new QVBoxLayout(this);
    main->addWidget(lbAvolites);
    main->addWidget(memo, 1);
    main->addLayout(buttons);
    setMinimumSize(804, 518);

    setWindowTitle(LImportAvolites);
    btFile->setText(LFile);
    btOk->setText(LOk);
    btCancel->setText(LCancel);
    memo->clear();
    btOk->setEnabled(false);
    PutAccelInForm(this);
    CenterOnScreen(this);

    connect(memo, &QPlainTextEdit::textChanged, this, &TfrmImportTextFile::memoChange);
    connect(btFile, &QPushButton::clicked, this, &TfrmImportTextFile::btFileClick);
    CloseWithOkCancel(this, btOk, btCancel);
}

void TfrmImportTextFile::showEvent(QShowEvent* event)
{
    Activate();
    QDialog::showEvent(event);
}

void TfrmImportTextFile::Activate()
{
    // Any type other than Regia is treated as Avolites.
    if (FileType == ftRegia) {
        setWindowTitle(LImportRegia);
        lbAvolites->setText(LRegia);
        filter_ = QStringLiteral("Regia fixture (*.fxt)|*.fxt") + LAllFiles;
    } else {
        setWindowTitle(LImportAvolites);
        lbAvolites->setText(LAvolites);
        filter_ = QStringLiteral("Avolites fixture (*.R20)|*.r20") + LAllFiles;
    }
}

QString TfrmImportTextFile::Text() const { return memo->toPlainText(); }

// Any text enables OK, whitespace included; an emptied memo disables it again.
void TfrmImportTextFile::memoChange() { btOk->setEnabled(!memo->toPlainText().isEmpty()); }

void TfrmImportTextFile::btFileClick()
{
    // Rerun so the filter matches FileType even if it changed after the window was shown.
    Activate();
    TFileQuestion question;
    question.Caption = windowTitle();
    question.InitialDir = FixtureLibraryFolder() + QLatin1Char('/');
    question.Filter = filter_;
    const QString chosen = AskOpenFileName(question);
    if (chosen.isEmpty())
        return;
    // A text this large is no fixture description; the memo would only choke on it.
    if (QFileInfo(chosen).size() > MAX_FIXTURE_TEXT_SIZE) {
        PErr(chosen + QStringLiteral(": ") + LErrInvalidFile);
        return;
    }
    // An empty optional means the file could not be read as a fixture text, and the memo is left
    // as it was.
    const std::optional<QString> text = ReadFixtureTextFile(chosen);
    if (!text) {
        PErr(chosen + QStringLiteral(": ") + LErrInvalidFile);
        return;
    }
    // Replacing the text fires textChanged, which enables OK through memoChange when the file was
    // not empty.
    memo->setPlainText(*text);
}
