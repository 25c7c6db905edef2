#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace plat::data {
class ModeloGrade;
}

// The payment-forms register, on the shared dataset of FORMAPAGA. One button both adds a form
// (a new code) and changes one (a code that exists).
class TFormFPaga : public QDialog {
    Q_OBJECT
  public:
    explicit TFormFPaga(QWidget* parent = nullptr);
    ~TFormFPaga() override;

    QTableView* DBGrid1;
    QLineEdit* Edit1;           // Codigo
    QLineEdit* Edit2;           // Nome
    QLineEdit* Edit3;           // BX
    QPushButton* BitBtn1;       // Confirme
    QToolButton* SpeedButton1;  // Novo
    QToolButton* SpeedButton3;  // Excluir
    QToolButton* SpeedButton7;  // Retornar
    QToolButton* SpeedButton9;  // first
    QToolButton* SpeedButton8;  // previous
    QToolButton* SpeedButton2;  // next
    QToolButton* SpeedButton4;  // last
    QPlainTextEdit* Memo1;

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
    void SpeedButton1Click();
    void BitBtn1Click();
    void SpeedButton3Click();
    void SpeedButton7Click();

  private:
    // The current row in the boxes, its code with two digits or as a plain number.
    void MostraLinha(bool doisDigitos);

    plat::data::ModeloGrade* grade_;
};
