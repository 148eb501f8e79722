#pragma once
// The min/max table editor: adds and removes the show's min/max tables and edits
// the minimum and maximum of one channel at a time. Every change goes straight
// into the tables given; there is no cancel.

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTreeView;
class TMinMaxTable;
class TMinMaxTableModel;
class TMinMaxTables;

class TfrmMinMax : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMinMax(QWidget* parent = nullptr);

    // Fills the selector from Tables (not owned), with no table selected, and shows
    // the editor modally.
    void EditMinMaxTables(TMinMaxTables& Tables);
    // EditMinMaxTables without showing the window.
    void Load(TMinMaxTables& Tables);
    // The table of the selector's entry, or none when nothing is selected.
    TMinMaxTable* GetSelectedTable() const;

    QLabel* lbMinMax;
    QComboBox* cbMinMax;
    QPushButton* btAddMinMax;
    QPushButton* btRemoveMinMax;
    QTreeView* lstMinmax;
    QLabel* lbMin;
    QSpinBox* edMin;
    QLabel* lbMax;
    QSpinBox* edMax;
    QPushButton* btOk;

    void btAddMinMaxClick();
    void btRemoveMinMaxClick();

private:
    void RefreshMinMaxList();
    void RefreshTable();
    void lstMinmaxChange();
    void edMinChange(int Value);
    void edMaxChange(int Value);
    // Writes Value as the selected channel's maximum (or minimum) in the table shown.
    void storeLimit(bool Max, int Value);
    // The channel of the selected row, 0 for none.
    int selectedChannel() const;

    TMinMaxTables* WTables = nullptr;
    TMinMaxTableModel* model_;
    // False while the dialog itself loads the spin edits, so they write nothing back.
    bool WCanChange = true;
};
