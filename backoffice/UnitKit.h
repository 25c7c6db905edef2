#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace plat::data {
class ModeloGrade;
class Vinculo;
}  // namespace plat::data

// The compositions register: KITMASTER rows and, through TFormKitItens, their ingredients.
// TabKitProd stays filtered to the current kit while the window is open.
class TFormKit : public QDialog {
    Q_OBJECT
  public:
    explicit TFormKit(QWidget* parent = nullptr);
    ~TFormKit() override;

    QTableView* DBGrid2;
    QLineEdit* DBEdit1;            // Codigo
    QLineEdit* DBEdit2;            // Nome
    QLineEdit* DBEdit6;            // Valor
    QComboBox* DBLookupComboBox1;  // Grupo
    QLineEdit* DBEdit3;            // Imp Coz (1..4)
    QLineEdit* Edit1;              // new code
    QPushButton* BitBtn1;          // Novo Kit
    QPushButton* BitBtn6;          // Confirma
    QPushButton* BitBtn2;          // Excluir
    QPushButton* BitBtn3;          // Visualizar / Alterar / Composição
    QToolButton* SpeedButton11;    // first
    QToolButton* SpeedButton10;    // previous
    QToolButton* SpeedButton2;     // next
    QToolButton* SpeedButton8;     // last

    void FormCreate();
    void BitBtn1Click();
    void Edit1Exit();
    void BitBtn6Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void DBGrid2DblClick();
    void SpeedButton11Click();
    void SpeedButton10Click();
    void SpeedButton2Click();
    void SpeedButton8Click();
    void Sair1Click();
    void VisualizarArquivos1Click();
    void RelatoriosKits1Click();
    void ImprimirComposicao1Click();
    void ComoUtilizar1Click();

  private:
    // TabKitProd narrowed to the kit now current.
    void FiltraIngredientes();
    void MostraGrupo();
    void DefineGrupo();

    plat::data::ModeloGrade* grade_;
    plat::data::Vinculo* preco_;
    plat::data::Vinculo* cozinha_;
};
