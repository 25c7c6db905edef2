#pragma once

#include "platform/data/TabelaBanco.h"

#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// The selected ledger rows, corrected or deleted one at a time; a correction moves the
// product's running counter by the change of its quantities.
class TFormAltLan2 : public QDialog {
    Q_OBJECT
  public:
    TFormAltLan2(const QString& codigo, const QDate& inicio, const QDate& fim,
                 QWidget* parent = nullptr);

    plat::data::Consulta QFic;
    QTableView* DBGrid1;
    QLineEdit* DBEdit1;  // code, never editable
    QLineEdit* DBEdit2;  // date
    QLineEdit* DBEdit3;  // description
    QLineEdit* DBEdit4;  // entry
    QLineEdit* DBEdit5;  // exit
    QToolButton* Primeiro;
    QToolButton* Anterior;
    QToolButton* Proximo;
    QToolButton* Ultimo;
    QPushButton* BitBtn1;  // &Alterar Lanc.
    QPushButton* BitBtn2;  // &Confirma
    QPushButton* BitBtn3;  // &Excluir
    QPushButton* BitBtn4;  // &Retornar

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    // The grid or the navigator: the change not yet written is dropped.
    void Abandona();

  private:
    void MostraLinha();
    void Habilita(bool sim);

    bool alterando_ = false;
};
