/*
 * Runs the confirmation dialog for importing GIF frames and returns its settings. Execute first
 * checks that the editor has LED frames and that at least one is active. It then fills the
 * read-only fields with the file's name, size, frame count and type, and shows the dialog modally.
 * edProgramNameChange, fired on each edit of the name, keeps OK enabled only while the name is
 * non-blank and not reported as in use among WPrograms. After the dialog closes, the frame time
 * and dimmer are handed back whatever the outcome, and on OK the host creates the program.
 */
#include "led/frledimportframes.h"

#include "common/dialogpartsgui.h"
#include "common/dmxutilsgui.h"
#include "common/language.h"
#include "common/reporter.h"
#include "led/classlededitgui.h"
#include "led/classledtext.h"
#include "led/lededithost.h"
#include "show/classledframe.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmLedImportFrames::TfrmLedImportFrames(QWidget* Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmLedImportFrames"));
    setWindowTitle(LFrLEDImportFramesCaption);
    resize(500, 260);
    setMinimumSize(492, 260);

    lbFilename = NewNamed<QLabel>(this, "lbFilename");
    edFileName = NewReadOnlyEdit(this, "edFileName");
    lbFileType = NewNamed<QLabel>(this, "lbFileType");
    edFileType = NewReadOnlyEdit(this, "edFileType");
    lbImageHeight = NewNamed<QLabel>(this, "lbImageHeight");
    edImageHeight = NewReadOnlyEdit(this, "edImageHeight");
    lbImageWidth = NewNamed<QLabel>(this, "lbImageWidth");
    edImageWidth = NewReadOnlyEdit(this, "edImageWidth");
    lbFrameCount = NewNamed<QLabel>(this, "lbFrameCount");
    edFrameCount = NewReadOnlyEdit(this, "edFrameCount");
    // Shows 0 until Execute writes the real frame count.
    edFrameCount->setText(QStringLiteral("0"));
    lbProgramName = NewNamed<QLabel>(this, "lbProgramName");
    edProgramName = NewNamed<QLineEdit>(this, "edProgramName");
    lbFrameTime = NewNamed<QLabel>(this, "lbFrameTime");
    edFrameTime = NewNamed<QSpinBox>(this, "edFrameTime");
    // The frame time in milliseconds, 10 to 10000 in steps of 10, starting at 200; it comes back
    // as SceneTime.
    edFrameTime->setRange(10, 10000);
    edFrameTime->setSingleStep(10);
    edFrameTime->setValue(200);
    edFrameTime->setSuffix(QStringLiteral(" ms"));
    lbDimmerChannel = NewNamed<QLabel>(this, "lbDimmerChannel");
    edDimmerChannel = NewNamed<QSpinBox>(this, "edDimmerChannel");
    // A DMX-sized dimmer value, 0 to 255, starting at full.
    edDimmerChannel->setRange(0, 255);
    edDimmerChannel->setSingleStep(10);
    edDimmerChannel->setValue(255);
    lbErrProgName = NewNamed<QLabel>(this, "lbErrProgName");
    lbErrProgName->setWordWrap(true);
    lbErrProgName->setStyleSheet(QStringLiteral("color: red"));
    // Shown only by edProgramNameChange, when the typed name is already used.
    lbErrProgName->hide();
    btOK = NewNamed<QPushButton>(this, "btOK");
    btOK->setDefault(true);
    // The name starts empty, and an empty initial text fires no textChanged, so OK must start
    // disabled or the dialog could be confirmed with no name.
    btOK->setEnabled(false);
    btCancel = NewNamed<QPushButton>(this, "btCancel");

    lbFilename->setText(LFrLEDImportFramesLbFilename);
    lbFileType->setText(LFrLEDImportFramesLbFileType);
    lbImageHeight->setText(LFrLEDImportFramesLbImageHeight);
    lbImageWidth->setText(LFrLEDImportFramesLbImageWidth);
    lbFrameCount->setText(LFrLEDImportFramesLbFrameCount);
    lbProgramName->setText(LFrLEDImportFramesLbProgramName);
    lbFrameTime->setText(LFrLEDImportFramesLbFrameTime);
    lbDimmerChannel->setText(LFrLEDDimmerChannel);
    lbErrProgName->setText(LFrLEDImportFramesLbErrProgName);
    btOK->setText(LOk);
    btCancel->setText(LCancel);

    auto* form = new QFormLayout;
    form->addRow(lbFilename, edFileName);
    form->addRow(lbFileType, edFileType);
    form->addRow(lbImageHeight, edImageHeight);
    form->addRow(lbImageWidth, edImageWidth);
    form->addRow(lbFrameCount, edFrameCount);
    form->addRow(lbProgramName, edProgramName);
    // A row with no label places the error text directly under the name field.
    form->addRow(QString(), lbErrProgName);
    form->addRow(lbFrameTime, edFrameTime);
    form->addRow(lbDimmerChannel, edDimmerChannel);
    auto* buttons = NewButtonRow({}, {btOK, btCancel}, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addStretch(1);
    main->addLayout(buttons);

    connect(edProgramName, &QLineEdit::textChanged, this, &TfrmLedImportFrames::edProgramNameChange);
    connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    PutAccelInForm(this);
}

// Starts from a clean state (OK on, error hidden) so each edit is judged afresh. A blank or
// whitespace-only name then disables OK without a message, while a name in use disables it and
// shows the error.
void TfrmLedImportFrames::edProgramNameChange()
{
    btOK->setEnabled(true);
    lbErrProgName->hide();
    const QString name = edProgramName->text();
    if (name.trimmed().isEmpty()) {
        btOK->setEnabled(false);
    } else if (LedProgramNameInUse(WPrograms, name)) {
        btOK->setEnabled(false);
        lbErrProgName->show();
    }
}

bool TfrmLedImportFrames::Execute(TLedEdit* Editor, TPrograms* Programs, const QString& FileName,
                                  std::int32_t Height, std::int32_t Width, std::int32_t FrameCount, TLedFileType Kind,
                                  std::int32_t& SceneTime, std::int32_t& Dimmer)
{
    // Without an editor or its frame list there is nothing to import into, and false is returned
    // without any message.
    if (!Editor || !Editor->LedFrames())
        return false;
    // The import needs at least one active frame, so the error is reported and no dialog opens.
    if (Editor->LedFrames()->GetActiveFramesCount() == 0) {
        PErr(LErrImportLEDFrameSelectOneFrame);
        return false;
    }
    TfrmLedImportFrames dialog(Editor->window());
    dialog.WLedEdit = Editor;
    dialog.WPrograms = Programs;
    dialog.edFileName->setText(FileName);
    dialog.edImageWidth->setText(QString::number(Width));
    dialog.edImageHeight->setText(QString::number(Height));
    dialog.edFrameCount->setText(QString::number(FrameCount));
    // Only GIF has a type text; any other kind leaves the field empty.
    if (Kind == ftGif)
        dialog.edFileType->setText(QStringLiteral("GIF"));
    const bool confirmed = ExecModal(dialog) == mrOk;
    // These are written before the outcome is checked, so the caller gets them even on Cancel; an
    // untouched dialog gives 200 and 255.
    SceneTime = dialog.edFrameTime->value();
    Dimmer = dialog.edDimmerChannel->value();
    // Without a host there is nowhere to create the program, so even a confirmed dialog returns
    // false.
    if (!confirmed || !Editor->Host)
        return false;
    // A name the main window refuses records nothing, rather than filling whatever
    // program happens to be current.
    return Editor->Host->AddProgram(dialog.edProgramName->text()) != nullptr;
}
