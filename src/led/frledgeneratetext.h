#pragma once
// The LED text generator: a line of text scrolling across the area of the active LED
// frames, previewed live; on OK one scene per scroll step is recorded into a new
// program through the LED editor.

#include "led/classledtext.h"
#include "show/classledframe.h"

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;
class TLedEdit;
class TPrograms;

class TfrmLedGenerateText : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLedGenerateText(QWidget* Parent = nullptr);

    // Opens the dialog over the active frames' area. Without LED frames nothing
    // happens; with no active frame or no room an error is shown instead.
    static void GenerateText(TLedEdit* Editor, TPrograms* Programs);

    // The width and height of a text in a font; tests give fixed sizes.
    using TTextMetrics = std::function<QSize(const QString& Text, const QFont& Font)>;
    void SetTextMetrics(TTextMetrics Metrics);

    TLedEdit* WLedEdit = nullptr;
    TPrograms* WPrograms = nullptr;
    TLedFrames::TLedRect ImgArea;
    std::int32_t XOffset = 0;
    std::int32_t YOffset = 0;
    TLedTextScroller Scroller;
    std::int32_t FC = 0;
    QColor BackColor = Qt::black;
    QColor TextColor = Qt::white;
    QFont PreviewFont;
    QImage PreviewImage;

    QLabel* lbProgramName;
    QLineEdit* edProgramName;
    QLabel* lbErrProgName;
    QLabel* lbPanelsHeight;
    QLineEdit* edHeight;
    QLabel* lbPanelWidth;
    QLineEdit* edWidth;
    QLabel* lbText;
    QLineEdit* edText;
    QLabel* lbBackgroundColor;
    QPushButton* edBackColor;
    QLabel* lbTextStyle;
    QPushButton* edFont;
    QLabel* lbTextDirection;
    QToolButton* btDirectionLeft;
    QToolButton* btDirectionRight;
    QToolButton* btDirectionUp;
    QToolButton* btDirectionDown;
    QLabel* lbPixelScroll;
    QSpinBox* edPixelScroll;
    QLabel* lbFrameTime;
    QSpinBox* edFrameTime;
    QLabel* imgPreview;
    QTimer* tmrPreview;
    QLabel* lbFrameCount;
    QLineEdit* edFrameCount;
    QLabel* lbErrMaxFrames;
    QLabel* lbDimmerChannel;
    QSpinBox* edDimmerChannel;
    QPushButton* btOK;
    QPushButton* btCancel;

    TLedTextDirection Direction() const;
    // The text as shown and recorded: trimmed, at most 255 characters.
    QString PreviewText() const;
    QSize TextSize(const QString& Text) const;
    void SetArea(const TLedFrames::TLedRect& Area);
    void Preview();
    void RecalcFrameCount();
    void edProgramNameChange(const QString& Text);
    void edBackColorClick();
    void edFontClick();
    void btOKClick();

protected:
    // The preview takes a step whenever the window is shown or resized.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateFontPanel();
    TTextMetrics FMetrics;
};
