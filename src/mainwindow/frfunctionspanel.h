#pragma once
// The functions panel at the top of the right column: its two pages (the role
// sections, value-range and macro buttons and colour picker of the selected
// fixtures; one fader per channel description), the page buttons, the scroll
// bars, the status of every role and description, and what its controls write
// into the main output processor. What it computes is in functionspanel.h.

#include "common/dmxcolor.h"
#include "mainwindow/fixtureselection.h"
#include "mainwindow/functionspanel.h"

#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QScrollBar;
class QSlider;
class TDevice;
class TProcessOutput;
class TSpeedButton;

// A label that reports a left click: the role labels and description captions.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(QWidget* parent = nullptr);
signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The colour picker: a picture whose pixel under the mouse is the colour picked.
class TColorPickerImage : public QLabel {
    Q_OBJECT
public:
    explicit TColorPickerImage(QWidget* parent = nullptr);
    QImage Picture;
    // Any button picks on a press; moving picks again while the left one is held.
    std::function<void(int X, int Y)> OnPick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

// One fader of the descriptions page for one channel description.
class TParameterInterface : public QWidget {
    Q_OBJECT
public:
    explicit TParameterInterface(QWidget* parent = nullptr);

    TLinkLabel* FURLLabel;
    QLabel* FValueLabel;
    QSlider* FSlider;
    QString FDescription;
    bool FManual = false;
    bool FScene = false;
    std::function<void(TParameterInterface* Sender, std::uint8_t Value)> FOnChangeValue;
    std::function<void(TParameterInterface* Sender)> FOnOriginClick;
    // The description's number.
    int Tag = 0;

    void SetDescription(const QString& S);
    void SetManual(bool B);
    void SetScene(bool B);
    void RefreshCaption();
    void RefreshValue();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// A value-range button: its wheel's code, the range name and the library picture.
class TParameterButton : public QToolButton {
    Q_OBJECT
public:
    explicit TParameterButton(QWidget* parent = nullptr);
    QString Parameter;
    QString Value;
    QImage Glyph;
    // The glyph's colour at (15, 15) and its bytes 2 (blue), 1 (green) and 0 (red).
    TColor GlyphColor() const;
    std::uint8_t GetR() const { return static_cast<std::uint8_t>(TColorBlue(GlyphColor())); }
    std::uint8_t GetG() const { return static_cast<std::uint8_t>(TColorGreen(GlyphColor())); }
    std::uint8_t GetB() const { return static_cast<std::uint8_t>(TColorRed(GlyphColor())); }
};

// The functions panel's fixed controls.
struct TFunctionsPanelWidgets {
    // The last rebuild's macro and value-range buttons.
    std::vector<QToolButton*> MacroButtons;
    std::vector<TParameterButton*> ValueButtons;
    QWidget* pnlButtonsParameter;
    TSpeedButton* btFunction;
    TSpeedButton* btDescription;
    // The functions page.
    QWidget* pnlFunctions;
    QWidget* pnlF;
    QScrollBar* vFunctions;
    // The role labels, faders and value labels in role order (functionspanel.h):
    // lbColorI .. lbSpeedGoboChange, lbCMY; vlColorI .. vlSpeedGoboChange, vlC, vlM, vlY.
    std::array<TLinkLabel*, ROLE_COUNT> RoleLabels{};
    std::array<QSlider*, FADER_COUNT> Faders{};
    std::array<QLabel*, FADER_COUNT> ValueLabels{};
    TColorPickerImage* imgColor;
    QLabel* lbDimmer;
    QLabel* lbCMY;
    QSlider* vlDimmer;
    // The descriptions page.
    QWidget* pnlDescriptions;
    QWidget* pnlD;
    QScrollBar* vDescriptions;
};

class TFunctionsPanel : public QWidget, private TFunctionsPanelWidgets {
    Q_OBJECT
    // Tests drive the widgets as the operator does.
    friend struct TMainWindowTestAccess;
    using TWidgets = TFunctionsPanelWidgets;

public:
    // Selection: the fixtures the panel shows and acts on.
    TFunctionsPanel(QWidget* parent, const TFixtureSelection& Selection);

    // The processor the panel writes into; set once, before the first rebuild.
    TProcessOutput* Output = nullptr;

    // The last rebuild's sections, lists and places.
    TFunctionsContent Content;
    TFunctionsLayout Layout;
    // The descriptions page's faders, in description order, made first when asked for.
    // A rig of LED panels describes thousands of channels, and making a fader for each
    // at every selection change would hold the output up: faders stand only for the
    // descriptions around the page's view, and are filled with others as it scrolls.
    const std::vector<TParameterInterface*>& DescriptionFaders();
    std::int32_t WPositionF = 0;
    std::int32_t WPositionD = 0;
    bool WRefreshing = false;
    // False only while a value-range button moves the wheel faders.
    bool WCanChange = true;
    // The next-value counters of the six wheel codes.
    std::array<std::int32_t, WHEEL_COUNT> FParam{};

    // The selected fixtures that exist, in panel order.
    std::vector<const TDevice*> SelectedDevices() const;

    void ProcessList();
    void RefreshLabels();
    void RefreshValues();
    // Moves the shown faders to what their channels hold (the first selected fixture's),
    // writing nothing: after a rebuild, after anything else changed the channels and
    // every second. C, M and Y show the colour picked, which a CMY fixture holds
    // inverted: WithMixing false leaves them as they are.
    void RefreshPositions(bool WithMixing = true);
    void btFunctionClick();
    void btDescriptionClick();
    void vFunctionsChange(int Position);
    void vDescriptionsChange(int Position);

    void FaderChange(int Fader);
    void RoleLabelClick(int Role);
    // Fader Index (XF01 to XF16 are the first sixteen) by the fader rule.
    void SetFader(int Index, std::int32_t Value);
    // The label of Role clicked as by the mouse, while it is on screen.
    void ClickRoleLabel(int Role);

signals:
    // The pad channels' status at each refresh of the labels; Visible when the
    // selection has pad channels at all.
    void PadStatusChanged(TChannelStatus Status, bool Visible);

public:
    void ClickParameter(TParameterButton* Sender);
    void macroClick(int Index);
    void PNextValue(const QString& pParameter);
    void imgColorMouseDown(int X, int Y);
    void ChangeParameter(TParameterInterface* Sender, std::uint8_t Value);
    void OriginClick(TParameterInterface* Sender);

    void RefreshTexts();

    // The size of either page.
    int PageWidth() const;
    int PageHeight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void placeStatic();
    void clearDynamic();
    void makeDescriptionFaders();
    // The first description of the faders for the page scrolled to Position.
    std::size_t descriptionWindowStart(int Position) const;
    // Shows description Index on fader P, where the page is scrolled to now.
    void fillDescriptionFader(TParameterInterface* P, std::size_t Index);
    void refreshLabels(const std::vector<const TDevice*>& devices);
    void refreshPositions(const std::vector<const TDevice*>& devices, bool WithMixing);
    bool rebuildAsked_ = false;
    // Never null; a test may put its own selection in.
    const TFixtureSelection* selection_;
    bool rebuildOnShow_ = false;
    // The panel's size when the pages were last laid out.
    QSize builtSize_;
    // What each description's fader shows, whether a fader stands for it now or not.
    struct TDescriptionShown {
        std::uint8_t Position = 0;
        bool Manual = false;
        bool Scene = false;
        // The value label shows the position (else its first "0").
        bool ValueShown = false;
    };
    std::vector<TDescriptionShown> descriptionShown_;
    bool descriptionFadersMade_ = false;
    std::vector<TParameterInterface*> descriptionFaders_;
    // The description of descriptionFaders_[0].
    std::size_t descriptionFirst_ = 0;
};
