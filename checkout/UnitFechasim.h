#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Sets whether the check bill is required before closing.
class TFormFechasim : public QDialog {
    Q_OBJECT
  public:
    explicit TFormFechasim(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // S/N
    QPushButton* Button1;  // Confirmar

    void FormCreate();
    void Button1Click();
};
