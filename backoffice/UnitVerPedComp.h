#pragma once

#include <QDialog>

class QPushButton;
class QTableView;

// The pending purchase orders. The caller takes the order the grid was left on: the shared
// orders dataset stays on it.
class TFormVerPedComp : public QDialog {
    Q_OBJECT
  public:
    explicit TFormVerPedComp(QWidget* parent = nullptr);

    QTableView* DBGrid1;
    QPushButton* BitBtn1;  // Retornar

    void DBGrid1DblClick();
    void DBGrid1KeyPress();
    void BitBtn1Click();
};
