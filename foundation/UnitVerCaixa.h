#pragma once

#include <QDialog>

class QLabel;
class QListWidget;

// Cash registers (CONTDATA) that hold stock rows, with their opening date, newest first. The
// caller reads Label1 (the chosen line; empty when closed without a choice) before freeing the
// window and takes its first five characters.
class TFormVerCaixa : public QDialog {
    Q_OBJECT
  public:
    explicit TFormVerCaixa(QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QLabel* Label1;

    void FormCreate();
    void ListBox1Escolhe();
};
