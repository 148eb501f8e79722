#pragma once
// The programs sequence editor: reorders the sequence with Up, Down and drag and
// drop inside its list. Only OK writes the order back.

#include <QDialog>
#include <QListWidget>
#include <QPoint>
#include <QStringList>

#include <functional>

class QPushButton;
class TPrograms;

// The list of entries: a drag started here and dropped here moves the entry under
// the start point to the index of the entry under the drop point; Qt's own drop
// placement is not used and drags from elsewhere are refused.
class TSequenceList : public QListWidget {
    Q_OBJECT
public:
    explicit TSequenceList(QWidget* parent = nullptr);

    // Called on a drop from this list, with the drop point in viewport coordinates.
    std::function<void(const QPoint&)> OnDragDrop;
    // Called when a mouse button goes down, with the point in viewport coordinates.
    std::function<void(const QPoint&)> OnMouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

class TfrmProgramsSequence : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgramsSequence(QWidget* parent = nullptr);

    // Edits the sequence of Programs modally; true when OK wrote it back. Modified
    // (may be none) is set when the written order differs.
    bool EditSequence(TPrograms& Programs, bool* Modified = nullptr);
    // What EditSequence does before the window is shown.
    void Load(TPrograms& Programs, bool* Modified = nullptr);

    TSequenceList* lst;
    QPushButton* btUp;
    QPushButton* btDown;
    QPushButton* btOk;

    // The entries as the list shows them now.
    QStringList Entries() const;

    void btUpClick();
    void btDownClick();
    void lstMouseDown(const QPoint& Point);
    void lstDragDrop(const QPoint& Point);
    void btOkClick();

private:
    void showEntries(const QStringList& Entries, int Selected);

    TPrograms* ProgramSequenceOwner = nullptr;
    QPoint StartingPoint;
    bool* modified_ = nullptr;
};
