/*
 * Builds and runs the text-generator dialog. The static GenerateText checks the editor's active
 * frames and opens the dialog over their area, and SetArea sizes the preview image from that area.
 * A timer calls Preview, which advances the shared Scroller one step and paints the text into
 * PreviewImage. RecalcFrameCount recomputes the scene count and the OK button's state whenever the
 * text, direction, step, font or name changes. On OK the same Scroller is restarted and stepped
 * until it wraps; each step's image is copied into the editor's image at the area's offset and
 * recorded as a scene.
 */
#include "led/frledgeneratetext.h"

#include "common/dialogpartsgui.h"
#include "common/dmxpublic.h"
#include "common/dmxutils.h"
#include "common/dmxutilsgui.h"
#include "common/frprogress.h"
#include "common/language.h"
#include "common/reporter.h"
#include "led/classlededitgui.h"
#include "led/lededithost.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A red message label that stays hidden until RecalcFrameCount shows it.
QLabel* errorLabel(QWidget* parent, const char* name)
{
    auto* l = NewNamed<QLabel>(parent, name);
    l->setStyleSheet(QStringLiteral("color: red"));
    l->hide();
    return l;
}

// The longest run the generator records; the text always leaves the area long before.
constexpr int MaxGenerationSteps = 1 << 16;

} // namespace

TfrmLedGenerateText::TfrmLedGenerateText(QWidget* Parent)
    : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmLedGenerateText"));
    setWindowTitle(LFrLEDGenerateTextCaption);
    resize(529, 470);
    setMinimumSize(500, 440);

    // Small pixel text without antialiasing, so that every LED shows a pure colour.
    PreviewFont = QFont(QStringLiteral("DejaVu Sans"));
    PreviewFont.setPointSize(6);
    PreviewFont.setStyleStrategy(QFont::NoAntialias);

    lbProgramName = NewNamed<QLabel>(this, "lbProgramName");
    edProgramName = NewNamed<QLineEdit>(this, "edProgramName");
    lbErrProgName = errorLabel(this, "lbErrProgName");
    lbPanelsHeight = NewNamed<QLabel>(this, "lbPanelsHeight");
    edHeight = NewReadOnlyEdit(this, "edHeight");
    lbPanelWidth = NewNamed<QLabel>(this, "lbPanelWidth");
    edWidth = NewReadOnlyEdit(this, "edWidth");
    lbText = NewNamed<QLabel>(this, "lbText");
    edText = NewNamed<QLineEdit>(this, "edText");
    lbBackgroundColor = NewNamed<QLabel>(this, "lbBackgroundColor");
    edBackColor = NewNamed<QPushButton>(this, "edBackColor");
    edBackColor->setFlat(true);
    edBackColor->setAutoFillBackground(true);
    lbTextStyle = NewNamed<QLabel>(this, "lbTextStyle");
    edFont = NewNamed<QPushButton>(this, "edFont");
    edFont->setFlat(true);
    edFont->setAutoFillBackground(true);
    lbTextDirection = NewNamed<QLabel>(this, "lbTextDirection");
    btDirectionLeft = NewNamed<QToolButton>(this, "btDirectionLeft");
    btDirectionRight = NewNamed<QToolButton>(this, "btDirectionRight");
    btDirectionUp = NewNamed<QToolButton>(this, "btDirectionUp");
    btDirectionDown = NewNamed<QToolButton>(this, "btDirectionDown");
    // The group makes the four arrows exclusive. Left is checked so that Direction() starts as
    // tdLeft.
    auto* directions = new QButtonGroup(this);
    const std::pair<QToolButton*, Qt::ArrowType> arrows[] = {{btDirectionLeft, Qt::LeftArrow},
                                                              {btDirectionRight, Qt::RightArrow},
                                                              {btDirectionUp, Qt::UpArrow},
                                                              {btDirectionDown, Qt::DownArrow}};
    for (const auto& [button, arrow] : arrows) {
        button->setArrowType(arrow);
        button->setCheckable(true);
        directions->addButton(button);
    }
    btDirectionLeft->setChecked(true);
    lbPixelScroll = NewNamed<QLabel>(this, "lbPixelScroll");
    edPixelScroll = NewNamed<QSpinBox>(this, "edPixelScroll");
    // Pixels per step, from 1 to 10, which is the S passed to the scroller and to the frame count.
    edPixelScroll->setRange(1, 10);
    edPixelScroll->setValue(1);
    lbFrameTime = NewNamed<QLabel>(this, "lbFrameTime");
    edFrameTime = NewNamed<QSpinBox>(this, "edFrameTime");
    edFrameTime->setRange(10, 10000);
    edFrameTime->setSingleStep(10);
    // 200 ms matches the timer interval set below, so the preview plays at the recorded scene
    // speed from the start. The valueChanged connection further down keeps the two equal.
    edFrameTime->setValue(200);
    imgPreview = NewNamed<QLabel>(this, "imgPreview");
    tmrPreview = NewNamed<QTimer>(this, "tmrPreview");
    tmrPreview->setInterval(200);
    lbFrameCount = NewNamed<QLabel>(this, "lbFrameCount");
    edFrameCount = NewReadOnlyEdit(this, "edFrameCount");
    edFrameCount->setText(QStringLiteral("0"));
    lbErrMaxFrames = errorLabel(this, "lbErrMaxFrames");
    lbDimmerChannel = NewNamed<QLabel>(this, "lbDimmerChannel");
    edDimmerChannel = NewNamed<QSpinBox>(this, "edDimmerChannel");
    // The range 0..255 fits the uint8 cast in btOKClick.
    edDimmerChannel->setRange(0, 255);
    edDimmerChannel->setSingleStep(10);
    edDimmerChannel->setValue(255);
    btOK = NewNamed<QPushButton>(this, "btOK");
    btOK->setDefault(true);
    // OK stays disabled until RecalcFrameCount finds a valid count and a free name.
    btOK->setEnabled(false);
    QFont bold = btOK->font();
    bold.setBold(true);
    btOK->setFont(bold);
    btCancel = NewNamed<QPushButton>(this, "btCancel");

    lbErrProgName->setText(LFrLEDGenerateTextLbErrProgName);
    lbErrMaxFrames->setText(LFrLEDGenerateTextLbErrMaxFrames);
    lbProgramName->setText(LFrLEDGenerateTextLbProgramName);
    lbPanelsHeight->setText(LFrLEDGenerateTextLbPanelsHeight);
    lbPanelWidth->setText(LFrLEDGenerateTextLbPanelWidth);
    lbText->setText(LFrLEDGenerateTextLbText);
    lbBackgroundColor->setText(LFrLEDGenerateTextLbBackgroundColor);
    lbTextStyle->setText(LFrLEDGenerateTextLbTextStyle);
    lbTextDirection->setText(LFrLEDGenerateTextLbTextDirection);
    lbPixelScroll->setText(LFrLEDGenerateTextLbPixelScroll);
    lbFrameTime->setText(LFrLEDGenerateTextLbFrameTime);
    lbFrameCount->setText(LFrLEDGenerateTextLbFrameCount);
    lbDimmerChannel->setText(LFrLEDDimmerChannel);
    btOK->setText(LOk);
    btCancel->setText(LCancel);
    edFont->setText(QStringLiteral("Sample text"));
    // Paints both buttons with the initial colours and font.
    updateFontPanel();

    auto* form = new QFormLayout;
    form->addRow(lbProgramName, edProgramName);
    form->addRow(QString(), lbErrProgName);
    form->addRow(lbPanelsHeight, edHeight);
    form->addRow(lbPanelWidth, edWidth);
    form->addRow(lbText, edText);
    form->addRow(lbBackgroundColor, edBackColor);
    form->addRow(lbTextStyle, edFont);
    auto* dirRow = new QHBoxLayout;
    for (const auto& [button, arrow] : arrows)
        dirRow->addWidget(button);
    dirRow->addStretch(1);
    form->addRow(lbTextDirection, dirRow);
    form->addRow(lbPixelScroll, edPixelScroll);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(edFrameTime);
    auto* ms = new QLabel(QStringLiteral("ms"), this);
    timeRow->addWidget(ms);
    timeRow->addStretch(1);
    form->addRow(lbFrameTime, timeRow);
    auto* previewRow = new QHBoxLayout;
    previewRow->addStretch(1);
    previewRow->addWidget(imgPreview);
    previewRow->addStretch(1);
    auto* countForm = new QFormLayout;
    countForm->addRow(lbFrameCount, edFrameCount);
    countForm->addRow(QString(), lbErrMaxFrames);
    countForm->addRow(lbDimmerChannel, edDimmerChannel);
    auto* buttons = NewButtonRow({}, {btOK, btCancel}, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addStretch(1);
    main->addLayout(previewRow);
    main->addStretch(1);
    main->addLayout(countForm);
    main->addLayout(buttons);

    connect(edProgramName, &QLineEdit::textEdited, this, &TfrmLedGenerateText::edProgramNameChange);
    connect(edText, &QLineEdit::textChanged, this, &TfrmLedGenerateText::RecalcFrameCount);
    // buttonToggled fires once for the button turned off and once for the one turned on. Reacting
    // only to the latter recounts once per change.
    connect(directions, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (on)
            RecalcFrameCount();
    });
    connect(edPixelScroll, &QSpinBox::valueChanged, this, &TfrmLedGenerateText::RecalcFrameCount);
    // The timer is the context object, so this connection ends with the timer. The preview then
    // plays at the chosen scene time.
    connect(edFrameTime, &QSpinBox::valueChanged, tmrPreview, [this](int v) { tmrPreview->setInterval(v); });
    connect(edBackColor, &QPushButton::clicked, this, &TfrmLedGenerateText::edBackColorClick);
    connect(edFont, &QPushButton::clicked, this, &TfrmLedGenerateText::edFontClick);
    connect(tmrPreview, &QTimer::timeout, this, &TfrmLedGenerateText::Preview);
    connect(btOK, &QPushButton::clicked, this, &TfrmLedGenerateText::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    PutAccelInForm(this);
    // The preview animates from construction on; btOKClick stops it while recording.
    tmrPreview->start();
}

void TfrmLedGenerateText::GenerateText(TLedEdit* Editor, TPrograms* Programs)
{
    // With no editor or no frames, nothing is shown at all.
    if (!Editor || !Editor->LedFrames())
        return;
    TLedFrames* frames = Editor->LedFrames();
    if (frames->GetActiveFramesCount() == 0) {
        PErr(LErrImportLEDFrameSelectOneFrame);
        return;
    }
    const TLedFrames::TLedRect area = frames->GetActiveFramesPosition();
    // A zero width or height still opens the dialog; SetArea then builds an empty preview image.
    if (area.Width() < 0 || area.Height() < 0) {
        PErr(LErrGenerateTextLEDNoArea);
        return;
    }
    TfrmLedGenerateText dialog(Editor->window());
    dialog.WLedEdit = Editor;
    dialog.WPrograms = Programs;
    dialog.SetArea(area);
    ExecModal(dialog);
}

void TfrmLedGenerateText::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each show or resize advances the scroller one extra step, on top of the timer's steps.
    Preview();
}

void TfrmLedGenerateText::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Preview();
}

void TfrmLedGenerateText::SetTextMetrics(TTextMetrics Metrics)
{
    FMetrics = std::move(Metrics);
    // A new measure changes text sizes, so the scene count is redone.
    RecalcFrameCount();
}

void TfrmLedGenerateText::SetArea(const TLedFrames::TLedRect& Area)
{
    ImgArea = Area;
    // The area's top-left corner is where each recorded frame is copied into the editor's image.
    XOffset = Area.Left;
    YOffset = Area.Top;
    edHeight->setText(QString::number(Area.Height()));
    edWidth->setText(QString::number(Area.Width()));
    // Negative sizes clamp to 0. A QImage with a 0 side is null, and both Preview and btOKClick
    // skip drawing then.
    const int w = std::max(0, Area.Width());
    const int h = std::max(0, Area.Height());
    PreviewImage = QImage(w, h, QImage::Format_RGB32);
    imgPreview->setFixedSize(w, h);
    RecalcFrameCount();
    Preview();
}

TLedTextDirection TfrmLedGenerateText::Direction() const
{
    if (btDirectionRight->isChecked())
        return tdRight;
    if (btDirectionUp->isChecked())
        return tdUp;
    if (btDirectionDown->isChecked())
        return tdDown;
    // With no button checked, the direction falls back to left.
    return tdLeft;
}

QString TfrmLedGenerateText::PreviewText() const
{
    return edText->text().trimmed().left(SHORT_TEXT_LENGTH);
}

QSize TfrmLedGenerateText::TextSize(const QString& Text) const
{
    if (FMetrics)
        return FMetrics(Text, PreviewFont);
    // Sizes are measured against a 1 x 1 RGB32 image, so they follow image resolution like the
    // PreviewImage the text is drawn on, not the screen's.
    static const QImage device(1, 1, QImage::Format_RGB32);
    const QFontMetrics fm(PreviewFont, &device);
    return {fm.horizontalAdvance(Text), fm.height()};
}

void TfrmLedGenerateText::Preview()
{
    const int w = std::max(0, ImgArea.Width());
    const int h = std::max(0, ImgArea.Height());
    const QString text = PreviewText();
    const QSize size = TextSize(text);
    // The scroller moves even without an image, so timer ticks keep advancing the position.
    Scroller.Step(w, h, size.width(), size.height(), edPixelScroll->value(), Direction());
    if (PreviewImage.isNull())
        return;
    PreviewImage.fill(BackColor);
    QPainter p(&PreviewImage);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(PreviewFont);
    p.setPen(TextColor);
    const QFontMetrics fm(PreviewFont, &PreviewImage);
    // drawText takes the baseline, so the ascent is added to put the top of the text at DrawY. For
    // example, DrawY=3 with an ascent of 8 puts the baseline at 11.
    p.drawText(QPoint(Scroller.DrawX, Scroller.DrawY + fm.ascent()), text);
    p.end();
    imgPreview->setPixmap(QPixmap::fromImage(PreviewImage));
}

void TfrmLedGenerateText::RecalcFrameCount()
{
    const QString text = PreviewText();
    const QSize size = TextSize(text);
    FC = LedTextFrameCount(text.isEmpty(), ImgArea.Width(), ImgArea.Height(), size.width(), size.height(),
                           edPixelScroll->value(), Direction());
    // An empty text (-1) is shown as 0.
    if (FC < 0)
        FC = 0;
    edFrameCount->setText(QString::number(FC));
    // A count must be between 1 and 255. For example, W=50, TW=250 at step 1 gives 300, which is
    // rejected and shows the error label, while step 2 gives 150.
    btOK->setEnabled(FC > 0 && FC <= 255);
    lbErrMaxFrames->setVisible(FC > 255);
    // The name checks run after the count and can only disable OK further. A blank name disables
    // it without an error; a taken name shows one.
    lbErrProgName->hide();
    const QString name = edProgramName->text();
    if (name.trimmed().isEmpty()) {
        btOK->setEnabled(false);
    } else if (LedProgramNameInUse(WPrograms, name)) {
        lbErrProgName->show();
        btOK->setEnabled(false);
    }
}

void TfrmLedGenerateText::edProgramNameChange(const QString& Text)
{
    // Connected to textEdited, which fires only on user edits, so the setText below does not
    // re-enter.
    const int caret = edProgramName->cursorPosition();
    const qsizetype length = Text.size();
    const QString valid = ValidateComponentName(Text.left(SHORT_TEXT_LENGTH));
    edProgramName->setText(valid);
    // If validation changed the text's length, the caret jumps to the end; otherwise it stays
    // where the user left it.
    edProgramName->setCursorPosition(valid.size() != length ? int(valid.size()) : caret);
    RecalcFrameCount();
}

void TfrmLedGenerateText::edBackColorClick()
{
    QColor color = BackColor;
    // A cancelled colour dialog leaves everything unchanged.
    if (!AskColor(LFrLEDGenerateTextLbBackgroundColor, color))
        return;
    BackColor = color;
    updateFontPanel();
    Preview();
}

void TfrmLedGenerateText::edFontClick()
{
    QFont font = PreviewFont;
    if (!AskFont(LFrLEDGenerateTextLbTextStyle, font))
        return;
    // Any chosen font is forced to no antialiasing, like the initial font.
    font.setStyleStrategy(QFont::NoAntialias);
    PreviewFont = font;
    // Qt's font dialog has no colour: the text colour is asked for next.
    QColor color = TextColor;
    // The new font is kept even if this colour dialog is cancelled.
    if (AskColor(LFrLEDGenerateTextLbTextStyle, color))
        TextColor = color;
    updateFontPanel();
    // The font changes the text size and therefore the scene count.
    RecalcFrameCount();
    Preview();
}

void TfrmLedGenerateText::updateFontPanel()
{
    QPalette back = edBackColor->palette();
    back.setColor(QPalette::Button, BackColor);
    back.setColor(QPalette::Window, BackColor);
    edBackColor->setPalette(back);
    // The style button shows a sample in the chosen font and text colour on black.
    edFont->setFont(PreviewFont);
    QPalette text = edFont->palette();
    text.setColor(QPalette::ButtonText, TextColor);
    text.setColor(QPalette::Button, Qt::black);
    text.setColor(QPalette::Window, Qt::black);
    edFont->setPalette(text);
}

void TfrmLedGenerateText::btOKClick()
{
    if (!WLedEdit)
        return;
    // The timer is stopped so no tick moves the scroller during recording; it is restarted if the
    // program cannot be added.
    tmrPreview->stop();
    WLedEdit->hide();
    TLedEditHost* host = WLedEdit->Host;
    // A name the main window refuses records nothing; the dialog stays open.
    if (!host || !host->AddProgram(edProgramName->text())) {
        WLedEdit->show();
        tmrPreview->start();
        return;
    }
    TfrmProgress progress(this);
    progress.setWindowTitle(LFrLEDGenerateTextCaption);
    // The maximum is at least 1, so a zero count still gives a usable range.
    progress.progress->setMaximum(std::max(FC, 1));
    progress.show();

    const int w = std::max(0, ImgArea.Width());
    const int h = std::max(0, ImgArea.Height());
    const QSize size = TextSize(PreviewText());
    // Recording starts from the scroller's start position, wherever the preview had got to; Start
    // also clears EndTextCicle.
    Scroller.Start(w, h, size.width(), size.height(), Direction());
    if (TLedFrames* frames = WLedEdit->LedFrames())
        frames->SetDimmer(static_cast<std::uint8_t>(edDimmerChannel->value()));
    int step = 0;
    // Each pass is one Step and one scene. The run stops once the scroller has wrapped, or after
    // MaxGenerationSteps passes.
    while (!Scroller.EndTextCicle && step < MaxGenerationSteps) {
        Preview();
        ++step;
        if (!PreviewImage.isNull()) {
            QPainter p(&WLedEdit->Image());
            // Source mode copies the preview pixels as they are, replacing the editor's pixels in
            // the area instead of blending with them.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(XOffset, YOffset, PreviewImage);
        }
        WLedEdit->update();
        // The editor is repainted and processed before the scene is recorded with the chosen frame
        // time.
        WLedEdit->Process();
        WLedEdit->AddSceneWithTime(edFrameTime->value());
        progress.MoveNext(QStringLiteral("%1/%2").arg(step).arg(FC));
    }
    WLedEdit->SetImageFromString(QString());
    WLedEdit->show();
    progress.close();
    // The dialog closes as accepted only after a complete recording.
    accept();
}
