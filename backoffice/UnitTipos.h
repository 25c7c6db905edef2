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

// The product categories register, on the shared dataset of TIPOS, with each category's
// picture (the order screen's category buttons show it).
class TFormTipos : public QDialog {
    Q_OBJECT
  public:
    explicit TFormTipos(QWidget* parent = nullptr);
    ~TFormTipos() override;

    QLineEdit* Edit1;  // Codigo
    QLineEdit* Edit2;  // SubIten
    QTableView* DBGrid1;
    QGroupBox* GroupBox1;  // Icone do Produto
    QLabel* foto;
    QPushButton* BitBtn2;       // &Alterar Imagem
    QPushButton* BitBtn1;       // Confirme
    QToolButton* SpeedButton1;  // Novo
    QToolButton* SpeedButton3;  // Excluir
    QToolButton* SpeedButton7;  // Retornar
    QToolButton* SpeedButton9;  // first
    QToolButton* SpeedButton8;  // previous
    QToolButton* SpeedButton2;  // next
    QToolButton* SpeedButton4;  // last

    void FormCreate();
    void SpeedButton9Click();
    void SpeedButton8Click();
    void SpeedButton2Click();
    void SpeedButton4Click();
    void DBGrid1CellClick();
    void DBGrid1DblClick();
    void DBGrid1KeyPress();
    void DBGrid1KeyDown();
    void DBGrid1KeyUp();
    void Edit1Exit();
    void fotoClick();
    void SpeedButton1Click();
    void BitBtn1Click();
    void SpeedButton3Click();
    void BitBtn2Click();
    void SpeedButton7Click();

    // The picture's name of a category code ("G" + six digits, as the order screen loads it);
    // empty for a code that is not a whole number.
    static QString NomeImagem(const QString& codigo);

  private:
    // The current category in the fields, its code with six digits or as a plain number.
    void MostraCategoria(bool seisDigitos);

    plat::data::ModeloGrade* grade_;
};
