#pragma once

#include "foundation/Impressao.h"
#include "platform/data/TabelaMemoria.h"
#include "platform/db/Banco.h"

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableView;

// A sale's items reprinted as a text ticket on the conference printer.
struct ItemReimpressao {
    QString codigo;
    QString nome;  // the product's, the row's HISTORICO without a code, empty when deleted
    double saida = 0;
    double valor = 0;
};

struct Reimpressao {
    QString comanda;
    QString cupom;
    QString cnpj, inscricao;  // EMPRESA
    std::vector<ItemReimpressao> itens;
    QString rodape1, rodape2;  // setup.INI lines 10 and 11
};

// The sale of that number (the last written when several carry it): its comanda; none when
// FATURA has no such number.
std::optional<QString> ComandaDaVenda(plat::db::Conexao& c, int nota);
// The stock rows of the sale on that date, in the order written.
std::vector<ItemReimpressao> ItensReimpressao(plat::db::Conexao& c, int nota, const QDate& dia);
// The ticket without its feed lines.
QStringList LinhasReimpressao(const Reimpressao& r);

// The latest 200 sales with their received totals; reprints one of them.
class TFormVisComFec : public QDialog {
    Q_OBJECT
  public:
    explicit TFormVisComFec(QWidget* parent = nullptr);

    plat::data::TabelaMemoria TabRecarq;
    QTableView* DBGrid1;
    QLineEdit* Edit1;      // Entre com o Numero da Nota/Cupom
    QLineEdit* MaskEdit1;  // Data
    QPushButton* BitBtn2;  // &Confirmar
    QPushButton* BitBtn1;  // &Retornar
    BufferImpressao impdervo;

    void FormCreate();
    void DBGrid1CellClick();
    void BitBtn2Click();
    void BitBtn1Click();
};
