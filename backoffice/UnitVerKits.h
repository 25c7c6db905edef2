#pragma once

#include <QDialog>

class QPushButton;
class QTableView;

// Every composition; the register stands on the one the grid was left on.
class TFormVerKits : public QDialog {
    Q_OBJECT
  public:
    explicit TFormVerKits(QWidget* parent = nullptr);

    QTableView* DBGrid1;
    QPushButton* BitBtn1;  // Retorna

    void DBGrid1DblClick();
    void DBGrid1KeyPress();
    void BitBtn1Click();
};
