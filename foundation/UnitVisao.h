#pragma once

#include <QDialog>

class QComboBox;
class QFileDialog;
class QPushButton;
class QTextEdit;

// The on-screen preview of printed text: read it, print it on any queue, save it, close it.
// The caller gives the text (DefineTexto) and shows the window through plat::ui::ExecutaModal.
class TFormVisao : public QDialog {
    Q_OBJECT

  public:
    explicit TFormVisao(QWidget* parent = nullptr);

    QPushButton* BitBtn1;  // "Sair"
    QComboBox* ComboBox1;  // installed printers
    QPushButton* BitBtn2;  // "Imprimir"
    QPushButton* BitBtn3;  // "Salvar"
    QTextEdit* impdervo;
    QFileDialog* SaveDialog1;

    // Shown without the printer's control bytes (the pitch byte would show as a box); printed
    // from here as given.
    void DefineTexto(const QString& texto);

    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

  private:
    int tamanhoFonte_ = 7;
    QString texto_;
};
