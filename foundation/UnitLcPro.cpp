/*
 * Searches products or kits as the user types and hands the code of the current row to two globals
 * when the dialog finishes. Edit1Change chooses one of three statements by the radio and remembers
 * the last one that opened, so that a failing search can be undone. Signals from Query1 keep the
 * two labels in step with the current row.
 */
#include "foundation/UnitLcPro.h"

#include "foundation/Busca.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Index of the "Pratos (kits)" option. It is also the last valid index of the statement table in
// Edit1Change, so a new option has to keep both uses right.
constexpr int kKits = 2;
}

TFormLcPro::TFormLcPro(QWidget* parent) : QDialog(parent), Query1(Logon), modelo_(Query1) {
    setObjectName("TFormLcPro");
    setWindowTitle("Localiza Produto");
    Edit1 = new QLineEdit;
    RadioGroup1 = new GrupoRadio("| Localiza Produto |", {"Nome", "Codigo", "Pratos (kits)"});
    Label1 = new QLabel;
    Label2 = new QLabel;
    // A null price shows as an empty cell rather than as 0,00.
    const plat::data::Formato valor = [](const QVariant& v) {
        return v.isNull() ? QString() : plat::text::formataFloat("#,##0.00", v.toDouble());
    };
    DBGrid1 = GradeBusca(&modelo_, {Coluna("CODIGO"), Coluna("NOME"), Coluna("CLASSE", "GRUPO"),
                                    Coluna("VALOR", QString(), valor)});
    auto* v = new QVBoxLayout(this);
    v->addWidget(RadioGroup1);
    v->addWidget(Edit1);
    v->addWidget(Label1);
    v->addWidget(Label2);
    v->addWidget(DBGrid1);

    plat::ui::EnterVai(Edit1, DBGrid1);
    plat::ui::EnterFaz(DBGrid1, [this] { accept(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
    // Both signals are needed: one for a move to another row, the other for new data under the
    // grid.
    connect(&Query1, &plat::data::Conjunto::rolou, this, &TFormLcPro::MostraAtual);
    connect(&Query1, &plat::data::Conjunto::dadosMudaram, this, &TFormLcPro::MostraAtual);
    plat::ui::Liga(Edit1, &QLineEdit::textChanged, this, &TFormLcPro::Edit1Change);
    plat::ui::Liga(this, &QDialog::finished, this, &TFormLcPro::FormClose);
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormLcPro::FormCreate() {
    // Callers reopen the shared product table when they need it.
    Tabela().TabProd.fecha();
    // Remembered as the first statement to fall back on, in case the very first search fails.
    sqlAtual_ = "Select  first 10 * from Produtos where id = ? order by nome";
    parametrosAtuais_ = {0};
    Query1.defineSql(sqlAtual_, parametrosAtuais_);
    Query1.abre();
}

void TFormLcPro::Edit1Change() {
    // The kit statement renames VALOT to VALOR, because the grid and its price format look for
    // that column name in all three results.
    static const char* const sql[] = {
        "SELECT first 25 NOME,CODIGO,CLASSE,VALOR FROM PRODUTOS WHERE NOME LIKE ?",
        "SELECT first 25 NOME,CODIGO,CLASSE,VALOR FROM PRODUTOS WHERE Codigo LIKE ?",
        "SELECT first 25 NOME,CODIGO,CLASSE,VALOT as VALOR FROM KITMASTER WHERE Nome LIKE ?",
    };
    // With no option selected the index of -1 becomes 0, a search by name, so the table is not
    // read out of bounds.
    const int tipo = qBound(0, RadioGroup1->ItemIndex(), kKits);
    const plat::db::Parametros p{PadraoBusca(Edit1->text())};
    Query1.fecha();
    try {
        Query1.defineSql(sql[tipo], p);
        Query1.abre();
        // Stored only after the query has opened; saving it earlier would make the fallback repeat
        // the failing statement.
        sqlAtual_ = sql[tipo];
        parametrosAtuais_ = p;
    } catch (const std::exception&) {
        // A failing search leaves the grid as it was.
        Query1.defineSql(sqlAtual_, parametrosAtuais_);
        Query1.abre();
    }
}

void TFormLcPro::MostraAtual() {
    // Without an open query or a row, both labels are emptied.
    const bool linha = Query1.ativo() && !Query1.vazio();
    Label1->setText(linha ? Query1.valor("CODIGO").toString() : QString());
    Label2->setText(linha ? Query1.valor("NOME").toString() : QString());
}

void TFormLcPro::FormClose() {
    QString codigo = CodigoAtual(Query1);
    // A kit with code 12 is handed back as "*12", which tells it from product 12.
    if (RadioGroup1->ItemIndex() == kKits) codigo.prepend(u'*');
    CodigoEscolhido = codigo;
    ProdutoEscolhido = codigo;
    Query1.fecha();
}
