/*
 * Widget tests for TLedEdit and its colour panel, driven by synthetic mouse events and a test
 * reporter that answers file, colour and dialog questions. The fixture binds the editor to a
 * TTestLedHost, which supplies programs, output and fader ticks. It also gives the editor a frame
 * list and a colour panel, and makes the seven tool buttons members of one exclusive button group,
 * so checking a button selects its tool. Tests cover the zoom limits, drawing and frame moving
 * through screen points, and loading still and animated pictures from files. They also cover
 * pasting from the clipboard and the import dialog that turns a multi-frame GIF into a program
 * with one scene per frame.
 */
#include "support/testreporter.h"
#include "support/testsupport.h"

#include "common/dmxpublic.h"
#include "common/language.h"
#include "led/frledimportframes.h"
#include "led/ledcolorsgui.h"
#include "ledtestsupport.h"
#include "show/classledframe.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <memory>

#include <sys/stat.h>

namespace {

// The signature and header of a PNG of the given size, with no picture data.
QByteArray HugePng(quint32 width, quint32 height)
{
    // Bitwise CRC over a chunk's type and data: the check value the PNG format stores after every
    // chunk.
    auto crc = [](const QByteArray& bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (char ch : bytes) {
            c ^= quint8(ch);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xFFFFFFFFu;
    };
    // Writes a 32-bit value most significant byte first, the byte order PNG uses for lengths and
    // sizes.
    auto be32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = char(v >> (24 - 8 * i));
        return b;
    };
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // Only IHDR and IEND are written, so a reader finds a valid header claiming the size but no
    // picture data.
    for (const QByteArray& chunk : {QByteArray("IHDR") + be32(width) + be32(height) + QByteArray("\x08\x02\x00\x00\x00", 5),
                                    QByteArray("IEND")}) {
        // Each chunk is its data length (the chunk minus its four-byte type), then the type and
        // data, then the CRC.
        png += be32(quint32(chunk.size() - 4)) + chunk + be32(crc(chunk));
    }
    return png;
}

class LedEditGui : public KorvaneTest {
protected:
    void SetUp() override
    {
        KorvaneTest::SetUp();
        PSetEnglish();
        editor = std::make_unique<TLedEdit>(nullptr, &host.Programs);
        host.Bind(*editor);
        editor->SetLedFrames(&frames);
        colors = std::make_unique<TLedColorPanel>();
        colors->LedEdit = editor.get();
        // Editor and panel share one colour swatch, so colours set through the panel are what the
        // tools draw with.
        editor->shLedColor = colors->shLedColor;
        group = new QButtonGroup(&buttonParent);
        // The editor reaches its tool buttons only through these pointers. Each gets a checkable
        // button in the exclusive group, owned by buttonParent.
        QAbstractButton** toolSlots[] = {&editor->btLedMousePointer, &editor->btLedPencil, &editor->btLedLine,
                                     &editor->btLedFill, &editor->btLedRectangle, &editor->btLedCircle,
                                     &editor->btLedMoveCreateScene};
        for (QAbstractButton** slot : toolSlots) {
            auto* b = new QToolButton(&buttonParent);
            b->setCheckable(true);
            group->addButton(b);
            *slot = b;
        }
        // The pointer tool is selected at the start of each test.
        editor->btLedMousePointer->setChecked(true);
        editor->show();
    }
    void TearDown() override
    {
        // Destroys the editor before the base TearDown runs, while host, frames and the buttons it
        // points to still exist.
        editor.reset();
        KorvaneTest::TearDown();
    }
    // An active RGB frame, rows left to right.
    TLedFrame* addFrame(int rows, int cols, int start, int x = 0, int y = 0)
    {
        auto f = std::make_unique<TLedFrame>();
        // Frames are named F0, F1 and so on by their position in the list.
        f->LedFrameName = QStringLiteral("F%1").arg(frames.Count());
        f->Rows = rows;
        f->Cols = cols;
        f->ColorMode = 2;
        f->StartChannel = start;
        f->PosX = x;
        f->PosY = y;
        f->Active = true;
        frames.LedFrames.push_back(std::move(f));
        return frames.LedFrames.back().get();
    }
    // The middle of an image pixel on screen.
    QPoint at(int x, int y) const { return {x * editor->Zoom() + 3, y * editor->Zoom() + 3}; }
    QRgb pixel(int x, int y) const { return editor->Image().pixel(x, y) & 0xFFFFFF; }
    QString write(const QString& name, const QByteArray& bytes)
    {
        // Writes the bytes under baseDir() and returns the path, ready for LoadImageFile.
        const QString path = baseDir() + name;
        writeFile(path, bytes);
        return path;
    }

    TTestLedHost host;
    TLedFrames frames;
    QWidget buttonParent;
    QButtonGroup* group = nullptr;
    std::unique_ptr<TLedEdit> editor;
    std::unique_ptr<TLedColorPanel> colors;
};

TEST_F(LedEditGui, ZoomStaysBetweenTwoAndFifteen)
{
    // 400x400 is 50 pixels at zoom 8. Zoom 1 and 16 lie outside 2 to 15 and are ignored rather
    // than clamped, so the size stays the same.
    EXPECT_EQ(editor->size(), QSize(400, 400));
    editor->SetZoom(1);
    editor->SetZoom(16);
    EXPECT_EQ(editor->size(), QSize(400, 400));
    // 15 x 50 = 750, and after this 2 x 50 = 100.
    editor->SetZoom(15);
    EXPECT_EQ(editor->size(), QSize(750, 750));
    editor->SetZoom(2);
    EXPECT_EQ(editor->size(), QSize(100, 100));
}

TEST_F(LedEditGui, ToolsDrawOnThePixelsUnderTheMouseAndReachTheOutput)
{
    // One row at image row 2, so image x is sent on channels 1 + 3x to 3 + 3x.
    addFrame(1, 50, 1, 0, 2); // image row 2
    colors->shLedColor->SetColor(Qt::red);

    // Checking a button selects the tool used on the next press.
    editor->btLedPencil->setChecked(true);
    Press(editor.get(), at(3, 2));
    Move(editor.get(), at(4, 2));
    Release(editor.get(), at(4, 2));
    EXPECT_EQ(pixel(3, 2), 0xFF0000u);
    EXPECT_EQ(pixel(4, 2), 0xFF0000u);
    // Pixel 3's red is channel 1 + 3 * 3 = 10.
    EXPECT_EQ(host.Output.ValuesManual[1 + 3 * 3], 255);
    EXPECT_EQ(host.Output.ValuesManual[1 + 4 * 3], 255);

    editor->btLedRectangle->setChecked(true);
    colors->shLedColor->SetColor(Qt::white);
    Press(editor.get(), at(10, 1));
    Move(editor.get(), at(20, 3));
    // The rectangle's top edge is on row 1, above the frame, but its left side crosses row 2 at x
    // 10. So LED 10's green, channel 32, is already white.
    EXPECT_EQ(host.Output.ValuesManual[1 + 10 * 3 + 1], 255); // sent while dragged
    // The image itself changes only on release.
    EXPECT_EQ(pixel(10, 1), 0u);
    Release(editor.get(), at(20, 3));
    EXPECT_EQ(pixel(10, 1), 0xFFFFFFu);
    EXPECT_EQ(pixel(20, 3), 0xFFFFFFu);

    editor->btLedFill->setChecked(true);
    colors->shLedColor->SetColor(Qt::blue);
    // The fill starts inside the outline on row 2, between x 11 and 19. (9,2) lies outside it.
    Press(editor.get(), at(15, 2));
    Release(editor.get(), at(15, 2));
    EXPECT_EQ(pixel(15, 2), 0x0000FFu);
    EXPECT_EQ(pixel(9, 2), 0u); // outside the outline
    // LED 15's blue is channel 1 + 45 + 2 = 48.
    EXPECT_EQ(host.Output.ValuesManual[1 + 15 * 3 + 2], 255);

    // The swatches: a click picks the colour, Ctrl fills the image with it.
    SendMouse(colors->shLedColorYellow, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(colors->shLedColor->Color(), QColor(Qt::yellow));
    EXPECT_EQ(pixel(0, 0), 0u);
    // Ctrl fills the whole image with lime, so channel 2, the green of LED 0 on row 2, reads 255.
    SendMouse(colors->shLedColorLime, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton,
              Qt::ControlModifier);
    EXPECT_EQ(pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(pixel(49, 49), 0x00FF00u);
    EXPECT_EQ(host.Output.ValuesManual[2], 255);

    // The reporter answers the colour question raised by a click on the main swatch with (1,2,3).
    TTestReporter& r = InstallTestReporter();
    r.QueueColor(QColor(1, 2, 3));
    SendMouse(colors->shLedColor, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(colors->shLedColor->Color(), QColor(1, 2, 3));
    // Ctrl on the main swatch fills the image with the colour just picked.
    SendMouse(colors->shLedColor, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton,
              Qt::ControlModifier);
    EXPECT_EQ(pixel(7, 7), 0x010203u);
}

TEST_F(LedEditGui, DraggedFrameWithMoveAndRecordAddsAScenePerStep)
{
    TLedFrame* f = addFrame(2, 2, 1);
    // A current program is needed for dragged steps to be recorded as scenes.
    ASSERT_NE(host.AddProgram(QStringLiteral("Rec")), nullptr);
    editor->FillColor(Qt::white);
    editor->btLedMoveCreateScene->setChecked(true);
    Press(editor.get(), at(0, 0));
    for (int x = 1; x <= 5; ++x)
        Move(editor.get(), at(x, 0));
    // Each one-pixel step adds a scene whose time is the host's FaderTicks and whose channel 1
    // carries the white pixel.
    Release(editor.get(), at(5, 0));
    EXPECT_EQ(f->PosX, 5);
    ASSERT_EQ(host.Current->SceneCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(host.Current->GetScene(i)->SceneTime(), host.FaderTicks);
        EXPECT_EQ(host.Current->GetScene(i)->Channel[1], 255);
    }

    // The pointer moves frames without recording, and with Ctrl the others follow.
    TLedFrame* g = addFrame(3, 3, 100, 40, 40);
    editor->btLedMousePointer->setChecked(true);
    // f now sits at x 5, so this press grabs it. Ctrl on the move drags g by the same 4 pixels,
    // from 40 to 44, and the pointer records no scene.
    Press(editor.get(), at(5, 0));
    Move(editor.get(), at(9, 0), Qt::ControlModifier);
    Release(editor.get(), at(9, 0));
    EXPECT_EQ(f->PosX, 9);
    EXPECT_EQ(g->PosX, 44);
    EXPECT_EQ(host.Current->SceneCount(), 5);

    // No current program: nothing is recorded.
    host.Current = nullptr;
    editor->btLedMoveCreateScene->setChecked(true);
    // The frame still moves to 12, but Programs[0] keeps its 5 scenes.
    Press(editor.get(), at(9, 0));
    Move(editor.get(), at(12, 0));
    Release(editor.get(), at(12, 0));
    EXPECT_EQ(f->PosX, 12);
    EXPECT_EQ(host.Programs.Programs[0]->SceneCount(), 5);
}

TEST_F(LedEditGui, StillPictureShowsItsTopLeftCorner)
{
    // A row at image row 49 sends the bottom row of the picture's top-left 50 by 50 on channels 1
    // + 3x.
    addFrame(1, 50, 1, 0, 49);
    QImage big(100, 100, QImage::Format_RGB32);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            big.setPixel(x, y, qRgb(x, y, 7));
    const QString path = baseDir() + "big.png";
    ASSERT_TRUE(QImageWriter(path).write(big));

    TTestReporter& r = InstallTestReporter();
    // The reporter answers the open-file dialog with this path once. The second LoadImage gets no
    // path.
    r.QueueFileName(path);
    editor->LoadImage();
    const auto files = r.Questions(TRecordedQuestion::OpenFile);
    ASSERT_EQ(files.size(), 1);
    // The dialog opens in the leds folder under WPBaseDir and offers PNG but none of the three
    // listed formats.
    EXPECT_EQ(files[0].File.InitialDir, WPBaseDir + "leds");
    EXPECT_TRUE(files[0].File.Filter.contains("*.png"));
    for (const char* gone : {"*.emf", "*.wmf", "*.ani"})
        EXPECT_FALSE(files[0].File.Filter.contains(gone)) << gone;
    EXPECT_EQ(pixel(49, 49), qRgb(49, 49, 7) & 0xFFFFFFu);
    EXPECT_EQ(pixel(0, 0), qRgb(0, 0, 7) & 0xFFFFFFu);
    // Pixel (49,49) has red 49 and green 49, sent by LED 49 of the frame on row 49.
    EXPECT_EQ(host.Output.ValuesManual[1 + 49 * 3], 49); // row 49, pixel 49: red
    EXPECT_EQ(host.Output.ValuesManual[1 + 49 * 3 + 1], 49);
    EXPECT_TRUE(r.Errors().isEmpty());

    // A cancelled dialog changes nothing.
    editor->LoadImage();
    EXPECT_EQ(pixel(49, 49), qRgb(49, 49, 7) & 0xFFFFFFu);
}

TEST_F(LedEditGui, UnreadablePictureIsReportedAndTheImageKept)
{
    editor->FillColor(Qt::red);
    TTestReporter& r = InstallTestReporter();
    const QByteArray junk("this is no picture at all");
    for (const char* name : {"bad.png", "bad.gif", "bad.jpg", "missing.bmp"}) {
        // Three files hold text instead of picture data, and the .bmp path does not exist. Each
        // must keep the red image and report exactly one error.
        const QString path = QByteArray(name).startsWith("missing") ? baseDir() + name : write(name, junk);
        editor->LoadImageFile(path);
        EXPECT_EQ(pixel(10, 10), 0xFF0000u) << name;
    }
    EXPECT_EQ(r.Errors().size(), 4);
    // A pipe is refused without being opened: nobody ever writes into it.
    const QString pipe = baseDir() + "pipe.png";
    // If the loader opened this named pipe for reading, the test would hang, since no process
    // writes to it.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    r.Clear();
    editor->LoadImageFile(pipe);
    EXPECT_EQ(pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(r.Errors().size(), 1);
    // A GIF cut short after its header, and pictures claiming a vast canvas.
    const QByteArray gif = MakeGif(4, 4, {std::vector<std::uint8_t>(16, 1)}, {0, qRgb(255, 0, 0)});
    QByteArray hugeGif = MakeGif(4, 4, {std::vector<std::uint8_t>(16, 1), std::vector<std::uint8_t>(16, 2)},
                                 {0, qRgb(255, 0, 0)});
    hugeGif[6] = hugeGif[7] = hugeGif[8] = hugeGif[9] = char(0xFF);
    // Each of these must give exactly one error and no import dialog, including the two-frame GIF
    // that would otherwise open the dialog.
    for (const auto& [name, bytes] : {std::pair{"short.gif", gif.left(20)}, std::pair{"huge.gif", hugeGif},
                                      std::pair{"huge.png", HugePng(60000, 60000)}}) {
        r.Clear();
        editor->LoadImageFile(write(name, bytes));
        EXPECT_EQ(pixel(10, 10), 0xFF0000u) << name;
        EXPECT_EQ(r.Errors().size(), 1) << name;
        EXPECT_TRUE(r.Questions(TRecordedQuestion::Dialog).isEmpty()) << name;
    }
}

TEST_F(LedEditGui, AnimatedGifBecomesOneScenePerFrame)
{
    addFrame(1, 10, 1);
    std::vector<std::vector<std::uint8_t>> gifFrames;
    // Twelve 10x10 frames of index 2 with index 1 at x = i % 10 in the top row, so frames 10 and
    // 11 repeat the patterns of frames 0 and 1.
    for (int i = 0; i < 12; ++i) {
        std::vector<std::uint8_t> px(100, 2);
        px[i % 10] = 1;
        gifFrames.push_back(px);
    }
    // With this palette, index 1 is red and index 2 is blue.
    const QString path = write("anim.gif", MakeGif(10, 10, gifFrames, {0, qRgb(255, 0, 0), qRgb(0, 0, 255)}));

    TTestReporter& r = InstallTestReporter();
    QStringList shown;
    // The handler keeps OK disabled until a name is typed, then sets a frame time of 200 and
    // dimmer channel 90 and confirms.
    r.QueueDialog([&shown](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmLedImportFrames&>(d);
        shown << dialog.edFileType->text() << dialog.edImageWidth->text() << dialog.edImageHeight->text()
              << dialog.edFrameCount->text();
        EXPECT_FALSE(dialog.btOK->isEnabled());
        QTest::keyClicks(dialog.edProgramName, "Anim");
        dialog.edFrameTime->setValue(200);
        dialog.edDimmerChannel->setValue(90);
        EXPECT_TRUE(dialog.btOK->isEnabled());
        QTest::mouseClick(dialog.btOK, Qt::LeftButton);
        return d.result();
    });
    editor->LoadImageFile(path);
    // The dialog shows the type, width, height and frame count read from the file.
    EXPECT_EQ(shown, (QStringList{"GIF", "10", "10", "12"}));
    EXPECT_TRUE(r.Errors().isEmpty());
    TTamorinProgram* anim = host.Programs.GetProgram("Anim");
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->SceneCount(), 12);
    // Each scene holds its frame's top row: LED i % 10 red and the others blue. The frame time of
    // 200 gives 10 ticks per scene.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const TTamorinScene* s = anim->GetScene(i);
        EXPECT_EQ(s->SceneTime(), 10);
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(s->Channel[1 + x * 3], x == i % 10 ? 255 : 0);
            EXPECT_EQ(s->Channel[1 + x * 3 + 2], x == i % 10 ? 0 : 255);
        }
    }
    // The dialog's dimmer channel is stored on the frame list, and the editor image is left black.
    EXPECT_EQ(frames.Dimmer(), 90);
    EXPECT_EQ(editor->GetImageAsString(), QString(15000, QLatin1Char('0')));

    // Cancelled: no program, black image.
    editor->FillColor(Qt::red);
    // With no queued answer the dialog ends cancelled: no second program is added, and the red
    // image turns black.
    editor->LoadImageFile(path);
    EXPECT_EQ(host.Programs.Count(), 1);
    EXPECT_EQ(pixel(0, 0), 0u);

    // A name the main window refuses records nothing anywhere.
    host.Refuse = true;
    r.QueueDialog([](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmLedImportFrames&>(d);
        dialog.edProgramName->setText("Other");
        QTest::mouseClick(dialog.btOK, Qt::LeftButton);
        return d.result();
    });
    editor->LoadImageFile(path);
    EXPECT_EQ(host.Asked.last(), "Other");
    EXPECT_EQ(anim->SceneCount(), 12);
}

TEST_F(LedEditGui, OneFrameGifLoadsLikeAStillPicture)
{
    // A 60x60 GIF is cut to its top-left 50 by 50. Index 1 at (0,0) shows green, while index 2 at
    // x 59 falls outside.
    std::vector<std::uint8_t> px(60 * 60, 0);
    px[0] = 1;
    px[59] = 2; // cut off
    const QString path = write("one.gif", MakeGif(60, 60, {px}, {qRgb(0, 0, 0), qRgb(0, 255, 0), qRgb(9, 9, 9)}));
    editor->FillColor(Qt::red);
    TTestReporter& r = InstallTestReporter();
    editor->LoadImageFile(path);
    // A single frame opens no import dialog.
    EXPECT_TRUE(r.Questions(TRecordedQuestion::Dialog).isEmpty());
    EXPECT_EQ(pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(pixel(1, 0), 0u);
    EXPECT_EQ(pixel(49, 0), 0u);
}

TEST_F(LedEditGui, PasteTakesTheClipboardPictureAtTheTopLeft)
{
    addFrame(1, 1, 1);
    editor->FillColor(Qt::red);
    // Text on the clipboard is not a picture, so Paste leaves the image unchanged.
    QGuiApplication::clipboard()->setText("no picture");
    editor->Paste();
    EXPECT_EQ(pixel(20, 20), 0xFF0000u);

    QImage small(10, 5, QImage::Format_RGB32);
    small.fill(qRgb(0, 0, 200));
    QGuiApplication::clipboard()->setImage(small);
    // The picture lands at the top left and the rest of the image turns black. The 1x1 frame at
    // (0,0) sends the blue 200 on channel 3.
    editor->Paste();
    EXPECT_EQ(pixel(9, 4), 0x0000C8u);
    EXPECT_EQ(pixel(10, 4), 0u);
    EXPECT_EQ(pixel(20, 20), 0u);
    EXPECT_EQ(host.Output.ValuesManual[3], 200);
}

TEST_F(LedEditGui, ImportDialogChecksTheNameAndReturnsItsValuesEvenWhenCancelled)
{
    host.AddProgram("ANIM");
    host.Asked.clear();
    TTestReporter& r = InstallTestReporter();
    std::int32_t sceneTime = 0;
    std::int32_t dimmer = 0;

    // No frame switched on: an error, no dialog.
    EXPECT_FALSE(TfrmLedImportFrames::Execute(editor.get(), &host.Programs, "a.gif", 5, 5, 3, ftGif, sceneTime, dimmer));
    EXPECT_EQ(r.Errors(), QStringList{LErrImportLEDFrameSelectOneFrame});
    EXPECT_TRUE(r.Questions(TRecordedQuestion::Dialog).isEmpty());

    addFrame(1, 1, 1);
    // Whitespace alone keeps OK disabled without the error label. "anim" matches ANIM regardless
    // of case and shows the error. A new name enables OK.
    r.QueueDialog([](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmLedImportFrames&>(d);
        EXPECT_EQ(dialog.windowTitle(), LFrLEDImportFramesCaption);
        dialog.edProgramName->setText("   ");
        EXPECT_FALSE(dialog.btOK->isEnabled());
        EXPECT_TRUE(dialog.lbErrProgName->isHidden());
        dialog.edProgramName->setText("anim");
        EXPECT_FALSE(dialog.btOK->isEnabled());
        EXPECT_FALSE(dialog.lbErrProgName->isHidden());
        dialog.edProgramName->setText("anim2");
        EXPECT_TRUE(dialog.btOK->isEnabled());
        EXPECT_TRUE(dialog.lbErrProgName->isHidden());
        dialog.edFrameTime->setValue(500);
        dialog.edDimmerChannel->setValue(100);
        QTest::mouseClick(dialog.btCancel, Qt::LeftButton);
        return d.result();
    });
    // Cancel returns false, yet sceneTime and dimmer carry the typed values. The host is never
    // asked about a name, and no program is added.
    EXPECT_FALSE(TfrmLedImportFrames::Execute(editor.get(), &host.Programs, "a.gif", 5, 5, 3, ftGif, sceneTime, dimmer));
    EXPECT_EQ(sceneTime, 500);
    EXPECT_EQ(dimmer, 100);
    EXPECT_TRUE(host.Asked.isEmpty());
    EXPECT_EQ(host.Programs.Count(), 1);
}

} // namespace
