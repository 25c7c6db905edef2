#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace plat::data {
class ModeloGrade;
}

// The order complements register, on the shared dataset of COMPLEMENTO, with the small
// picture of each complement.
class TFormComplemento : public QDialog {
    Q_OBJECT
  public:
    explicit TFormComplemento(QWidget* parent = nullptr);
    ~TFormComplemento() override;

    QTableView* DBGrid1;
    QGroupBox* GroupBox1;       // | Grupos / Famílias |
    QLineEdit* Edit1;           // Codigo
    QLineEdit* Edit2;           // Complemento
    QLineEdit* Edit3;           // Categoria
    QLineEdit* Edit4;           // Valor
    QToolButton* SpeedButton5;  // category picker
    QPushButton* BitBtn1;       // Confirme
    QGroupBox* Panel1;          // Icone do Produto
    QLabel* Image3;
    QPushButton* BitBtn2;       // &Alterar Imagem
    QToolButton* SpeedButton1;  // Novo
    QToolButton* SpeedButton3;  // Excluir
    QToolButton* SpeedButton7;  // Retornar
    QToolButton* SpeedButton9;  // first
    QToolButton* SpeedButton8;  // previous
    QToolButton* SpeedButton2;  // next
    QToolButton* SpeedButton4;  // last

    void FormCreate();
    void fotoClick();
    void SpeedButton9Click();
    void SpeedButton8Click();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void DBGrid1CellClick();
    void DBGrid1DblClick();
    void DBGrid1KeyUp();
    void SpeedButton1Click();
    void SpeedButton5Click();
    void BitBtn1Click();
    void SpeedButton3Click();
    void BitBtn2Click();
    void SpeedButton7Click();

    // The picture's name of a complement code ("CP" + the code as the box holds it).
    static QString NomeImagem(const QString& codigo);

  private:
    void MostraComplemento();

    plat::data::ModeloGrade* grade_;
};
