#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Whether a table must have its check bill printed before it is closed (fechasim.ini line 0):
// yes when the file is missing, otherwise only for "S".
bool ExigeConferenciaAntesDeFechar();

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
