#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

// "Abrir Gaveta": the cash drawer's model, port and command, and opening it. In automatic
// mode (Edit1 "S", Timer2 on) it opens the drawer at once and closes.
class TForm1 : public QDialog {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);

    QComboBox* cbxModelo;
    QComboBox* cbxPorta;
    QComboBox* ComboBox1;  // command strings
    QLineEdit* Edit1;      // "S": automatic mode
    QLineEdit* Edit2;      // the port in use
    QPushButton* btAbrir;
    QPushButton* btEstado;
    QPushButton* BitBtn1;
    QTimer* Timer2;

    void FormCreate();
    void FormClose();
    void cbxPortaChange();
    void btAbrirClick();
    void Timer2Timer();

    // The device a port text stands for: a listed or mapped name, or an existing character
    // device; empty for anything else (it would be created as a file).
    static QString DispositivoGaveta(const QString& porta);
};
