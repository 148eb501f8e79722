/*
 * Tests the LED editor's text generator dialog: when it may open, its defaults, the frame count it
 * derives, program-name checks and the scenes it records. The fixture shows an editor bound to a
 * test host and a frame list; generate() queues a callback with the test reporter and then calls
 * GenerateText, so the callback fills and closes the modal dialog while it runs.
 * SetTextMetrics(fixed(w, h)) replaces text measuring with a fixed size, so frame counts follow
 * only from the given numbers. Accepting records scenes through the editor's scene hook into the
 * program the host adds.
 */
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/language.h"
#include "led/frledgeneratetext.h"
#include "ledtestsupport.h"
#include "show/classledframe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

class LedGenerateText : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PSetEnglish();
        // The editor is shown so tests can check it hides while scenes are recorded and shows
        // again afterwards.
        editor = std::make_unique<TLedEdit>(nullptr, &host.Programs);
        host.Bind(*editor);
        editor->SetLedFrames(&frames);
        editor->show();
    }
    void TearDown() override
    {
        // The editor is released before the base tear-down.
        editor.reset();
        KorvaneTest::TearDown();
    }
    // Appends a frame named F0, F1 and so on by count; the returned pointer is owned by frames.
    TLedFrame* addFrame(int rows, int cols, int start, int x = 0, int y = 0, bool active = true)
    {
        auto f = std::make_unique<TLedFrame>();
        f->LedFrameName = QStringLiteral("F%1").arg(frames.Count());
        f->Rows = rows;
        f->Cols = cols;
        f->ColorMode = 2;
        f->StartChannel = start;
        f->PosX = x;
        f->PosY = y;
        f->Active = active;
        frames.LedFrames.push_back(std::move(f));
        return frames.LedFrames.back().get();
    }
    // Opens the generator and hands the dialog to fill, which returns after pressing
    // its buttons.
    void generate(std::function<void(TfrmLedGenerateText&)> fill)
    {
        TTestReporter& r = InstallTestReporter();
        r.QueueDialog([fill](QDialog& d) {
            // The dialog's result is handed back so GenerateText sees the outcome of the buttons
            // pressed.
            fill(dynamic_cast<TfrmLedGenerateText&>(d));
            return d.result();
        });
        editor->GenerateText();
    }
    // Every text measures w x h, whatever its content or font.
    static TfrmLedGenerateText::TTextMetrics fixed(int w, int h)
    {
        return [w, h](const QString&, const QFont&) { return QSize(w, h); };
    }

    TTestLedHost host;
    TLedFrames frames;
    std::unique_ptr<TLedEdit> editor;
};

TEST_F(LedGenerateText, OpensOnlyOverActiveFrames)
{
    TTestReporter& r = InstallTestReporter();
    TLedEdit lonely(nullptr, &host.Programs);
    // This editor has no frame list set and reports nothing; the bound editor reports "select one
    // frame" with no frames and again with only an inactive one.
    lonely.GenerateText(); // no frames at all: nothing
    editor->GenerateText();
    addFrame(2, 2, 1, 0, 0, false);
    editor->GenerateText();
    // A frame left of the image (a state from a file can put it there) leaves no room.
    addFrame(2, 10, 1, -5, 0);
    // A frame at x -5 leaves no area, giving the third error.
    editor->GenerateText();
    EXPECT_EQ(r.Errors(), (QStringList{LErrImportLEDFrameSelectOneFrame, LErrImportLEDFrameSelectOneFrame,
                                       LErrGenerateTextLEDNoArea}));
    EXPECT_TRUE(r.Questions(TRecordedQuestion::Dialog).isEmpty());
}

TEST_F(LedGenerateText, AreaAndDefaults)
{
    addFrame(8, 16, 1);
    bool ran = false;
    generate([&ran](TfrmLedGenerateText& d) {
        ran = true;
        EXPECT_EQ(d.windowTitle(), LFrLEDGenerateTextCaption);
        // The area is the frame's 8 rows by 16 columns, and the preview widget and image take that
        // size.
        EXPECT_EQ(d.edHeight->text(), "8");
        EXPECT_EQ(d.edWidth->text(), "16");
        EXPECT_EQ(d.imgPreview->size(), QSize(16, 8));
        EXPECT_EQ(d.PreviewImage.size(), QSize(16, 8));
        EXPECT_EQ(d.edPixelScroll->value(), 1);
        EXPECT_EQ(d.edFrameTime->value(), 200);
        EXPECT_EQ(d.edDimmerChannel->value(), 255);
        EXPECT_EQ(d.edFrameCount->text(), "0");
        EXPECT_TRUE(d.btDirectionLeft->isChecked());
        EXPECT_FALSE(d.btOK->isEnabled());
        EXPECT_TRUE(d.tmrPreview->isActive());
        EXPECT_EQ(d.PreviewFont.family(), "DejaVu Sans");
        EXPECT_EQ(d.PreviewFont.pointSize(), 6);
        EXPECT_EQ(d.PreviewFont.styleStrategy() & QFont::NoAntialias, QFont::NoAntialias);
        QTest::mouseClick(d.btCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(host.Programs.Count(), 0);
}

TEST_F(LedGenerateText, CountLimitsAndNames)
{
    addFrame(5, 10, 1);
    host.AddProgram("ABC");
    generate([](TfrmLedGenerateText& d) {
        d.SetTextMetrics(fixed(245, 5));
        // A name starting with a digit gets a prefix, and the cursor stays at the end, position 7.
        QTest::keyClicks(d.edProgramName, "1abc");
        EXPECT_EQ(d.edProgramName->text(), "fix1abc");
        EXPECT_EQ(d.edProgramName->cursorPosition(), 7);

        d.edText->setText("   ");
        EXPECT_EQ(d.edFrameCount->text(), "0");
        EXPECT_FALSE(d.btOK->isEnabled());
        EXPECT_TRUE(d.lbErrMaxFrames->isHidden());

        d.edText->setText("x");
        // The count is (text extent + area extent) div shift: 245 + 10 = 255 with shift 1, still
        // allowed; 246 + 10 = 256 shows the limit error, and shift 2 brings it to 256 div 2 = 128.
        EXPECT_EQ(d.FC, 255);
        EXPECT_TRUE(d.btOK->isEnabled());
        d.SetTextMetrics(fixed(246, 5));
        EXPECT_EQ(d.edFrameCount->text(), "256");
        EXPECT_FALSE(d.btOK->isEnabled());
        EXPECT_FALSE(d.lbErrMaxFrames->isHidden());
        d.edPixelScroll->setValue(2);
        EXPECT_EQ(d.FC, 128);
        EXPECT_TRUE(d.btOK->isEnabled());
        // Scrolling down uses heights: 5 of text plus 5 of area.
        QTest::mouseClick(d.btDirectionDown, Qt::LeftButton);
        EXPECT_EQ(d.FC, 5); // (5 + 5) div 2

        // A name that differs from a program's only in letter case is refused, as the
        // main window would refuse it.
        d.edProgramName->clear();
        QTest::keyClicks(d.edProgramName, "abc");
        EXPECT_FALSE(d.lbErrProgName->isHidden());
        EXPECT_FALSE(d.btOK->isEnabled());
        // A blank becomes an underscore where it was typed.
        d.edProgramName->clear();
        QTest::keyClicks(d.edProgramName, "ab");
        QTest::keyClick(d.edProgramName, Qt::Key_Space);
        EXPECT_EQ(d.edProgramName->text(), "ab_");
        EXPECT_EQ(d.edProgramName->cursorPosition(), 3);
        QTest::keyClick(d.edProgramName, Qt::Key_Home);
        QTest::keyClick(d.edProgramName, Qt::Key_Right);
        QTest::keyClick(d.edProgramName, Qt::Key_Space);
        EXPECT_EQ(d.edProgramName->text(), "a_b_");
        EXPECT_EQ(d.edProgramName->cursorPosition(), 2);
        EXPECT_TRUE(d.lbErrProgName->isHidden());
        EXPECT_TRUE(d.btOK->isEnabled());
        QTest::mouseClick(d.btCancel, Qt::LeftButton);
    });
    EXPECT_EQ(host.Programs.Count(), 1);
}

TEST_F(LedGenerateText, RecordsOneScenePerStepAndOneMore)
{
    // One frame 5 rows x 10 columns with a wider one off: the area is 10 wide.
    addFrame(5, 10, 1);
    addFrame(3, 30, 400, 10, 20, false);
    editor->FillColor(Qt::red);
    struct Case {
        int shift;
        int scenes;
    };
    int n = 0;
    // With text 20 wide over the 10-wide area, shift 1 gives 30 frames and shift 3 gives 30 div 3
    // = 10; one more scene than frames is recorded.
    for (const Case& c : {Case{1, 31}, Case{3, 11}}) {
        SCOPED_TRACE(c.shift);
        const QString name = QStringLiteral("Text%1").arg(++n);
        std::vector<bool> hidden;
        // Notes whether the editor was hidden at each scene, then records it as the host's own
        // hook does.
        editor->SetOnAddScene([this, &hidden](std::int32_t t) {
            hidden.push_back(!editor->isVisible());
            RecordLedScene(host.Programs, host.Current, host.Output, t, host.FaderTicks);
        });
        generate([&](TfrmLedGenerateText& d) {
            d.SetTextMetrics(fixed(20, 5));
            d.edText->setText("HI");
            d.edProgramName->setText(name);
            d.RecalcFrameCount();
            d.edPixelScroll->setValue(c.shift);
            d.edDimmerChannel->setValue(77);
            EXPECT_EQ(d.FC, c.scenes - 1);
            QTest::mouseClick(d.btOK, Qt::LeftButton);
            EXPECT_EQ(d.result(), int(QDialog::Accepted));
        });
        TTamorinProgram* p = host.Programs.GetProgram(name);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->SceneCount(), c.scenes);
        EXPECT_EQ(p->GetScene(0)->SceneTime(), 10);
        // The text (drawn in white) shows in the scenes recorded with the editor
        // hidden; the last one holds only the background.
        bool sawText = false;
        for (int i = 0; i < p->SceneCount() - 1; ++i)
            for (int ch = 1; ch <= 150; ++ch)
                sawText |= p->GetScene(i)->Channel[ch] != 0;
        EXPECT_TRUE(sawText);
        for (int ch = 1; ch <= 150; ++ch)
            EXPECT_EQ(p->GetScene(p->SceneCount() - 1)->Channel[ch], 0) << ch;
        EXPECT_EQ(hidden, std::vector<bool>(c.scenes, true));
        EXPECT_TRUE(editor->isVisible());
        // After recording, the editor's image is expected back to all zeros and the dialog's
        // dimmer value 77 on the frame list.
        EXPECT_EQ(editor->GetImageAsString(), QString(15000, QLatin1Char('0')));
        EXPECT_EQ(frames.Dimmer(), 77);
    }
}

TEST_F(LedGenerateText, RefusedProgramRecordsNothingAndKeepsTheDialogOpen)
{
    addFrame(5, 10, 1);
    TTamorinProgram* other = host.AddProgram("Other");
    host.Refuse = true;
    generate([](TfrmLedGenerateText& d) {
        d.SetTextMetrics(fixed(20, 5));
        d.edText->setText("HI");
        d.edProgramName->setText("New");
        d.RecalcFrameCount();
        QTest::mouseClick(d.btOK, Qt::LeftButton);
        // A refused program leaves the dialog Rejected, open and previewing, so another name can
        // be tried.
        EXPECT_EQ(d.result(), int(QDialog::Rejected));
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.tmrPreview->isActive());
        QTest::mouseClick(d.btCancel, Qt::LeftButton);
    });
    // The host still received the requested name, and the existing program gained no scenes.
    EXPECT_EQ(host.Asked.last(), "New");
    EXPECT_EQ(other->SceneCount(), 0);
    EXPECT_TRUE(editor->isVisible());
}

} // namespace
