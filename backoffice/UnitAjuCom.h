#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// How the compositions are used, as a read-only text.
class TFormAjuCom : public QDialog {
    Q_OBJECT
  public:
    explicit TFormAjuCom(QWidget* parent = nullptr);

    // The text, line by line.
    static const QStringList Texto;

    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;  // Retornar
};
