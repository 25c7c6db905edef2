#pragma once

#include "platform/data/TabelaBanco.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

namespace plat::data {
class ModeloGrade;
}

// The products register: one product at a time, found by its code, with its ingredients, its
// picture, the pizza size names and prices and its initial stock. The record shown is only a
// typing surface; every change reaches the database through the window's own statements.
class TFormProd : public QDialog {
    Q_OBJECT
  public:
    explicit TFormProd(QWidget* parent = nullptr);
    ~TFormProd() override;

    // In the order Enter follows.
    QLineEdit* Edit1;              // code
    QComboBox* DBLookupComboBox1;  // category (TIPOS)
    QLineEdit* DBEdit2;            // name
    QLineEdit* DBEdit4;            // unit
    QComboBox* DBLookupComboBox2;  // supplier (FORNECEDOR)
    QLineEdit* DBEdit11;           // minimum
    QLineEdit* DBEdit14;           // location
    QLineEdit* DBEdit15;           // validity
    QLineEdit* DBEdit9;            // cost
    QLineEdit* DBEdit8;            // sale price
    QLineEdit* DBEdit17;           // promotional price
    QLineEdit* DBEdit3;            // kitchen printer
    QLineEdit* EditClasse;         // hidden: the category code the save writes
    QLineEdit* EditFornecedor;     // hidden: the supplier code the save writes
    QCheckBox* CheckBox2;          // shown separately on the slip (JUNTAR)
    QLabel* LabelPromocao;         // "Promoção"; a double click chooses the picture

    // Pizza sizes "1" to "5": names (MOEDA) and prices (VFAMILIA, VALOR, VGRANDE, VPEQUENA,
    // PESO). The price of size "2" is the sale price.
    std::array<QLineEdit*, 5> EditTamanho;
    std::array<QLineEdit*, 5> EditPizza;
    QGroupBox* GroupPizza;  // "| Tabela de preços pizza |"
    QCheckBox* CheckBox1;   // pizza option of the company
    QTimer* Timer2;

    QToolButton* SpeedButton2;   // first
    QToolButton* SpeedButton8;   // previous
    QToolButton* SpeedButton10;  // next
    QToolButton* SpeedButton11;  // last
    QPushButton* BitBtn6;        // &Novo
    QPushButton* BitBtn5;        // &Excluir
    QPushButton* BitBtn4;        // &Localizar
    QPushButton* BitBtn2;        // &Retornar
    QPushButton* BitBtn7;        // &Confirmar Cadastro Alteração

    QGroupBox* PanelEstoque;  // "Informe o Estoque Inicial"
    QLineEdit* EditEstoqueInicial;
    QPushButton* BitBtn3;  // Confirme
    QLabel* LabelEstoque;  // under "Estoque do Produto"

    QGroupBox* PanelIcone;  // "Icone do Produto"
    QLabel* Image1;
    QPushButton* BitBtn1;  // &Alterar Imagem

    QTableView* DBGrid1;  // product list
    QTableView* DBGrid2;  // ingredients
    QLineEdit* EditIngrediente;
    QToolButton* SpeedButton6;   // add the ingredient
    QToolButton* SpeedButton12;  // remove the ingredient

    QPushButton* LocProd;  // hidden: shows the list's current product
    QPushButton* foto;     // hidden: shows its picture

    plat::data::Consulta TProduto;     // id, codigo, nome of every product, in code order
    plat::data::Consulta QProd;        // the product shown
    plat::data::Consulta Ingrediente;  // its ACOMPANHA rows

    void FormCreate();
    void FormClose();
    void LocProdClick();
    void fotoClick();
    void Edit1Enter();
    void Edit1Exit();
    void DBEdit2KeyPress();  // Enter in the name
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void SpeedButton2Click();
    void SpeedButton8Click();
    void SpeedButton10Click();
    void SpeedButton11Click();
    void SpeedButton6Click();
    void SpeedButton12Click();
    void CheckBox1Click();
    void Timer2Timer();

  private:
    void CarregaRegistro(const QString& codigo);
    void MostraRegistro();
    void CarregaIngredientes();
    void Mostra();  // the list's current product and its picture
    QString CodigoRegistro() const;

    plat::data::ModeloGrade* grade_;
    plat::data::ModeloGrade* gradeIngredientes_;
    QString codigoEstoque_;  // the product the initial-stock panel was opened for
};
