/*
 * Implements the typed-command window. Each edit runs FindControl, which lists the main window's
 * buttons whose code matches, one label per entry, then resizes the window and centres it. Up and
 * Down move the selection; the selected entry is highlighted in the list, and its button in the
 * main window is marked bold and red. Enter either moves the fader that belongs to a btFade button
 * to the typed number or clicks the button. marked_ keeps each marked button's own font and
 * palette, so UnmarkButtons can restore them on reselection, on hide and on destruction.
 */
#include "mainwindow/frkeycommand.h"

#include "common/dmxutils.h"
#include "mainwindow/frmainwidgets.h"
#include "mainwindow/guard.h"
#include "mainwindow/keycommand.h"

#include "common/dmxpublic.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSet>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace {
// The first list label starts below the edit line, which spans y 10 to 36.
constexpr int EntryTop = 45;
constexpr int EntryHeight = 14;
constexpr int WindowWidth = 360;

// A button's code is GetCommand of its caption; candidates and typed text are compared through it.
QString ButtonCode(const TSpeedButton* Button) { return GetCommand(Button->text()); }
} // namespace

TfrmKeyCommand::TfrmKeyCommand(QWidget* Main) : QDialog(Main), main_(Main)
{
    setObjectName(QStringLiteral("frmKeyCommand"));
    setWindowModality(Qt::ApplicationModal);
    setFixedWidth(WindowWidth);
    pnlKC = NewPanel(this, "pnlKC");
    edCommand = NewNamed<QLineEdit>(pnlKC, "edCommand");
    edCommand->setGeometry(10, 10, WindowWidth - 90, 26);
    lbUnit = NewNamed<QLabel>(pnlKC, "lbUnit");
    lbUnit->setGeometry(WindowWidth - 75, 10, 60, 26);
    edCommand->installEventFilter(this);
    // Every edit rebuilds the list, so the selection goes back to the first entry at each
    // keystroke.
    connect(edCommand, &QLineEdit::textChanged, this, Guard("edCommand", [this] { FindControl(); }));
    FindControl();
}

// The destructor unmarks the buttons so that none stays bold and red once the window is gone.
TfrmKeyCommand::~TfrmKeyCommand() { UnmarkButtons(); }

void TfrmKeyCommand::Command(const QString& Text)
{
    // The line opens on the text with the caret after it, so a value typed next
    // completes the code rather than replacing it.
    edCommand->setText(Text);
    // The list is rebuilt here whether or not setText changed the text.
    FindControl();
    show();
    raise();
    activateWindow();
    edCommand->setFocus();
    caretToEnd();
}

void TfrmKeyCommand::caretToEnd()
{
    edCommand->deselect();
    edCommand->setCursorPosition(static_cast<int>(edCommand->text().size()));
}

void TfrmKeyCommand::Command(TSpeedButton* Button)
{
    if (Button)
        Command(ButtonCode(Button));
}

void TfrmKeyCommand::ConnectFaderButtons(const QList<TSpeedButton*>& Except)
{
    // Clicking any btFade button outside Except opens the line on that button's code.
    for (TSpeedButton* b : main_->findChildren<TSpeedButton*>())
        if (b->objectName().startsWith(QLatin1String("btFade")) && !Except.contains(b))
            connect(b, &QToolButton::clicked, this, Guard("btFade", [this, b] { Command(b); }));
}

std::vector<TSpeedButton*> TfrmKeyCommand::Candidates() const
{
    // The window's order: area by area as the window lists them, then the rest.
    QList<TSpeedButton*> ordered;
    // seen keeps a button found under two areas, or again under main_, at its first place only.
    QSet<TSpeedButton*> seen;
    const auto gather = [&](const QWidget* Parent) {
        for (TSpeedButton* b : Parent->findChildren<TSpeedButton*>())
            if (!seen.contains(b)) {
                seen.insert(b);
                ordered.append(b);
            }
    };
    for (const QPointer<QWidget>& area : Areas)
        if (area)
            gather(area);
    // main_ comes last, so buttons outside every area follow in the main window's own child order.
    gather(main_);
    std::vector<TSpeedButton*> found;
    for (TSpeedButton* b : ordered) {
        // The button's own flags: one on a hidden panel is still offered.
        // Only the window's own buttons, which all carry a name: those made at run
        // time for a row of controls (the fader desk's T, L and B) belong to their panel.
        if (b->metaObject() != &TSpeedButton::staticMetaObject || b->objectName().isEmpty() || b->isHidden() ||
            b->testAttribute(Qt::WA_ForceDisabled))
            continue;
        const int tag = b->property("Tag").toInt();
        // A Tag of 10 or more is never offered; in playback mode only buttons with Tag 0 are
        // offered.
        if (tag >= 10 || (WPMode == pmPlayback && tag != 0))
            continue;
        // A button whose caption yields no code cannot be typed, so it is dropped.
        if (!ButtonCode(b).isEmpty())
            found.push_back(b);
    }
    return found;
}

QString TfrmKeyCommand::GetSelectedMenuCommand() const
{
    // An index outside the list gives an empty code, which pressEnter and GetButton treat as
    // nothing picked.
    if (SelectedIndex < 0 || SelectedIndex >= static_cast<std::int32_t>(entries_.size()))
        return {};
    return entries_[static_cast<std::size_t>(SelectedIndex)].Code;
}

TSpeedButton* TfrmKeyCommand::GetButton(const QString& Code) const
{
    if (Code.isEmpty())
        return nullptr;
    // When two buttons share a code, the first one in window order wins.
    for (TSpeedButton* b : Candidates())
        if (ButtonCode(b) == Code)
            return b;
    return nullptr;
}

QSlider* TfrmKeyCommand::GetFader(const TSpeedButton* Button) const
{
    if (!Button)
        return nullptr;
    // The fader's name is the button's name without its first two characters, compared ignoring
    // case: a button "btFadeTime" finds a slider named "FadeTime" or "fadetime".
    const QString name = Button->objectName().mid(2);
    for (QSlider* f : main_->findChildren<QSlider*>())
        if (f->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TSpeedButton* TfrmKeyCommand::faderButton(const QString& Code) const
{
    if (Code.isEmpty())
        return nullptr;
    for (TSpeedButton* b : Candidates()) {
        if (!b->objectName().startsWith(QLatin1String("btFade")))
            continue;
        const QString code = ButtonCode(b);
        // Typing "TF-" also finds the button whose code is "TF".
        if (code == Code || (Code == QLatin1String("TF-") && code == QLatin1String("TF")))
            return b;
    }
    return nullptr;
}

void TfrmKeyCommand::FindControl()
{
    SelectedIndex = 0;
    // The text is trimmed and uppercased before GetCommand, so " st" is matched as "ST".
    const QString typed = GetCommand(edCommand->text().trimmed().toUpper());
    for (QLabel* l : LabelList)
        delete l;
    LabelList.clear();
    entries_.clear();
    // An empty line gives no entries, and the window shrinks to its base height.
    if (!typed.isEmpty())
        for (TSpeedButton* b : Candidates())
            if (KeyCommandMatches(ButtonCode(b), typed))
                entries_.push_back({ButtonCode(b), ClearHint(b->toolTip())});
    // stable_sort keeps window order among entries that KeyCommandEntryLess ranks equal.
    std::stable_sort(entries_.begin(), entries_.end(), [](const TEntry& a, const TEntry& b) {
        return KeyCommandEntryLess(a.Code, a.Hint, b.Code, b.Hint);
    });
    int top = EntryTop;
    for (const TEntry& e : entries_) {
        auto* l = new QLabel(e.Code + QStringLiteral(":") + e.Hint, pnlKC);
        l->setGeometry(edCommand->x(), top, edCommand->width(), EntryHeight);
        l->setAutoFillBackground(true);
        l->show();
        LabelList.push_back(l);
        top += EntryHeight;
    }
    // For example, three entries give 14 * 3 + 59 = 101 pixels.
    const int height = EntryHeight * static_cast<int>(entries_.size()) + 59;
    setFixedHeight(height);
    pnlKC->setGeometry(0, 0, WindowWidth, height);
    // The window is centred again at each rebuild because its height changes. Without a primary
    // screen it stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - WindowWidth) / 2, area.y() + (area.height() - height) / 2);
    }
    RefreshSelected();
    lbUnit->clear();
    // A unit is shown only when the typed code is exactly a fader button's own code, so "TF-"
    // shows none. The unit comes from the slider's Tag.
    if (const TSpeedButton* fb = faderButton(typed); fb && ButtonCode(fb) == typed)
        if (const QSlider* f = GetFader(fb))
            lbUnit->setText(KeyCommandUnit(f->property("Tag").toInt()));
}

void TfrmKeyCommand::UnmarkButtons()
{
    // Each button gets back its own font and colour (a bold one stays bold).
    for (TMark& m : marked_)
        if (m.Button) {
            m.Button->setFont(m.Font);
            m.Button->setPalette(m.Palette);
        }
    marked_.clear();
}

void TfrmKeyCommand::RefreshSelected()
{
    // Unmarking first leaves at most one button marked, and the font and palette saved next are
    // the button's own rather than an earlier mark's.
    UnmarkButtons();
    for (std::size_t i = 0; i < LabelList.size(); ++i) {
        QPalette p = LabelList[i]->palette();
        const bool selected = static_cast<std::int32_t>(i) == SelectedIndex;
        p.setColor(QPalette::Window, p.color(selected ? QPalette::Highlight : QPalette::Button));
        p.setColor(QPalette::WindowText, p.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
        LabelList[i]->setPalette(p);
    }
    if (TSpeedButton* b = GetButton(GetSelectedMenuCommand())) {
        // The button's font and palette are saved before they change, so UnmarkButtons restores
        // exactly what it had.
        marked_.push_back({b, b->font(), b->palette()});
        QFont f = b->font();
        f.setBold(true);
        QPalette p = b->palette();
        p.setColor(QPalette::ButtonText, Qt::red);
        b->setFont(f);
        b->setPalette(p);
    }
}

void TfrmKeyCommand::moveSelection(int Step)
{
    const int n = static_cast<int>(entries_.size());
    if (n == 0)
        return;
    // The index wraps: with three entries, Up from 0 gives (0 - 1 + 3) % 3 = 2, and Down from 2
    // gives 0.
    SelectedIndex = (SelectedIndex + Step + n) % n;
    RefreshSelected();
}

bool TfrmKeyCommand::eventFilter(QObject* watched, QEvent* event)
{
    // The toolkit selects the whole line when it gets the focus of a new window;
    // the caret goes back to the end once that has happened.
    if (watched == edCommand && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, this, [this] { caretToEnd(); });
    if (watched == edCommand && event->type() == QEvent::KeyPress) {
        bool consumed = false;
        // Consumed keys never reach the line edit, so the arrows do not move the caret. Every
        // other key is still typed.
        Guarded(QStringLiteral("edCommand"), [&] { edCommandKeyPress(static_cast<QKeyEvent*>(event), consumed); });
        if (consumed)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmKeyCommand::edCommandKeyPress(QKeyEvent* Event, bool& Consumed)
{
    switch (Event->key()) {
    case Qt::Key_Down:
        moveSelection(1);
        Consumed = true;
        return;
    case Qt::Key_Up:
        moveSelection(-1);
        Consumed = true;
        return;
    case Qt::Key_Escape:
        hide();
        Consumed = true;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pressEnter();
        Consumed = true;
        return;
    default:
        break;
    }
    const QString text = Event->text();
    // On the first entry a digit is typed as it is. Otherwise the selected code replaces what
    // stands before the value. Because the key is not consumed, the line edit then inserts the
    // digit itself after the rewritten text.
    if (text.size() == 1 && text[0] >= u'0' && text[0] <= u'9' && SelectedIndex > 0 &&
        SelectedIndex < static_cast<std::int32_t>(entries_.size())) {
        // A value always completes the code of the entry picked.
        const QString code = entries_[static_cast<std::size_t>(SelectedIndex)].Code;
        edCommand->setText(code + KeyCommandValueText(edCommand->text()));
        edCommand->setCursorPosition(static_cast<int>(edCommand->text().size()));
    }
}

void TfrmKeyCommand::pressEnter()
{
    const QString code = GetSelectedMenuCommand();
    // With nothing in the list, Enter only clears the line.
    if (code.isEmpty()) {
        edCommand->clear();
        return;
    }
    const QString value = KeyCommandValueText(edCommand->text());
    // A fader button whose code is the selected code followed by the value is tried first; only
    // then is one with the selected code alone tried.
    TSpeedButton* withValue = faderButton(GetCommand(code + value));
    TSpeedButton* fader = withValue ? withValue : faderButton(code);
    // The line shows whichever of the two codes found the fader button.
    edCommand->setText(withValue ? code + value : code);
    edCommand->setCursorPosition(static_cast<int>(edCommand->text().size()));
    if (fader) {
        const std::optional<std::int32_t> v = KeyCommandValue(value);
        if (!v)
            return; // no number yet: the line waits for one
        if (QSlider* f = GetFader(fader)) {
            // The typed value acts even where the fader already stands ("ST2000" sets
            // the selected scenes' time while the fader shows 2000 ms).
            const int before = f->value();
            // KeyCommandPosition turns the typed number into a slider position by the slider's
            // Tag.
            f->setValue(KeyCommandPosition(f->property("Tag").toInt(), *v));
            if (f->value() == before)
                emit f->valueChanged(before);
        }
        hide();
        return;
    }
    // The window hides before the click, so its hideEvent has unmarked the buttons when the action
    // runs.
    hide();
    // The button's click runs without changing its down state.
    if (TSpeedButton* b = GetButton(code))
        emit b->clicked(b->isChecked());
}

void TfrmKeyCommand::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The line takes the focus at every show, not only when it is opened through Command.
    edCommand->setFocus();
}

void TfrmKeyCommand::hideEvent(QHideEvent* event)
{
    // Hiding removes the mark, so no button stays bold and red while the window is closed.
    UnmarkButtons();
    QDialog::hideEvent(event);
}
