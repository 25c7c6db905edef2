#pragma once

#include "platform/db/Banco.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// The cash register's control row, read and changed each by one guarded statement inside a
// read-committed transaction with the rows that go with it, so that two workstations never
// take the same period.

// A period another workstation keeps (its control row locked past the wait) throws
// plat::db::Ocupado(CaixaEmUso) from the three writes below, with nothing written.
inline const QString CaixaEmUso =
    QStringLiteral("O caixa está em uso em outra estação. Nada foi gravado; tente de novo.");

// The open period's number; 0 when the register is closed or has no control row.
int CaixaAtual(plat::db::Conexao& c);
// Issues the next period with its CONTDATA and "Abriu Caixa" rows; nothing when the register
// is already open.
std::optional<int> AbreCaixa(plat::db::Conexao& c, const QDate& data, double abertura,
                             const QString& operador);
// Closes the open period with its "Fechou Caixa" row; false when it was already closed.
bool FechaCaixa(plat::db::Conexao& c, const QString& operador);

enum class Reabertura { Reaberto, JaAberto, Inexistente };
// Makes an earlier period the open one again with its "Reabriu Caixa" row. Only a period that
// was opened before (a CONTDATA row) is accepted: a number never issued would be issued again
// later and two periods would merge.
Reabertura ReabreCaixa(plat::db::Conexao& c, int numero, const QString& operador);

// Opening, closing and reopening the cash register.
class TFormAbrFec : public QDialog {
    Q_OBJECT
  public:
    explicit TFormAbrFec(QWidget* parent = nullptr);

    QLabel* Label1;        // state
    QLabel* Label2;        // period number
    QLineEdit* Edit1;      // operator
    QLineEdit* Edit2;      // date
    QLineEdit* Edit3;      // opening float
    QPushButton* BitBtn1;  // &Confirme
    QLineEdit* Edit4;      // period to reopen
    QPushButton* BitBtn2;  // Confirmar (reopen)
    QPushButton* BitBtn3;  // &Fechar Caixa
    QPushButton* BitBtn4;  // &Abrir Novo Movimento de Caixa
    QPushButton* BitBtn5;  // Reabrir Movimento &Caixa
    QPushButton* BitBtn6;  // &Retornar

    void FormCreate();
    void FormClose();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    bool Edit3KeyPress(QKeyEvent& tecla);

  private:
    void MostraEstado();
    // The register as a write just left it.
    void MostraCaixa(int caixa);
    void HabilitaAbertura(bool sim);
};
