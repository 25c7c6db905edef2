#pragma once

#include <QDialog>
#include <QVector>

#include <array>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTimer;

// The workstation's print and comanda set-up: setup.INI, portas.INI, fonte.INI and junta.INI.
class TFormSetCom : public QDialog {
    Q_OBJECT
  public:
    explicit TFormSetCom(QWidget* parent = nullptr);

    // Charges.
    QLineEdit* Edit1;  // service label (setup 0)
    QLineEdit* Edit2;  // service percentage (setup 1)
    QLineEdit* Edit3;  // couvert label (setup 22)
    QLineEdit* Edit4;  // couvert per person (setup 2)
    // Conference.
    QLineEdit* Edit5;      // print the pre-bill (setup 3)
    QComboBox* ComboBox1;  // pre-bill destination
    // Kitchen printers N.1 to N.4.
    QComboBox* ComboBox2;
    QComboBox* ComboBox3;
    QComboBox* ComboBox4;
    QComboBox* ComboBox5;
    // Ports: conference, payment, kitchen 1 to 4 (portas 0 to 5).
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QLineEdit* Edit10;
    QLineEdit* Edit11;
    // Kitchen switches and the bill.
    QLineEdit* Edit12;     // kitchen ticket (setup 4)
    QLineEdit* Edit13;     // send each (setup 5)
    QLineEdit* Edit14;     // print the bill (setup 6)
    QLineEdit* Edit15;     // setup 7, kept out of sight
    QComboBox* ComboBox6;  // matrix command (setup 8)
    QLineEdit* Edit16;     // paper feed (setup 9)
    QComboBox* ComboBox7;  // payment destination
    // Font sizes.
    QComboBox* ComboBox8;  // receipt (fonte 0)
    QComboBox* ComboBox9;  // kitchen (fonte 1)
    // Footer messages, drawer, delivery.
    QLineEdit* Edit17;     // setup 10
    QLineEdit* Edit18;     // setup 11
    QLineEdit* Edit19;     // drawer switch (setup 16)
    QLineEdit* Edit20;     // drawer command, hidden (setup 17)
    QLineEdit* Edit21;     // delivery lock (setup 20)
    QLineEdit* Edit22;     // "Força pular linha" (setup 21)
    QLabel* Label1;        // caption of the hidden junta field
    QLineEdit* Edit23;     // junta 0, hidden
    QPushButton* BitBtn1;  // Confirmar
    QTimer* Timer1;

    void FormCreate();
    void Timer1Timer();
    void BitBtn1Click();
    void Edit2Exit();
    void Edit4Exit();
    void Edit21Exit();

    // The destination lists and port fields in slot order (SlotImpressora).
    std::array<QComboBox*, 6> Destinos() const;
    std::array<QLineEdit*, 6> Portas() const;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QScrollArea* rolagem_;
    // The text field of each setup.INI line; null for the lists.
    QVector<QLineEdit*> linhas_;
};
