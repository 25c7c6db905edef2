#include "checkout/UnitDesp.h"

#include "checkout/UnitRecQui.h"
#include "checkout/UnitSangria.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace {

plat::data::Tabela& Despesas() {
    return Tabela().TabDespesas;
}

QString DuasCasas(double valor) {
    return plat::text::formataFloat(QStringLiteral("0.00"), valor);
}

// An amount paid out: below zero or beyond an amount it is refused as a text that is no number;
// an expense without an amount is none.
void ConfereValor(const QString& texto) {
    if (texto.trimmed().isEmpty())
        throw plat::text::ErroConversao(plat::text::textoErroConversao(texto).toStdString());
    plat::text::confereDigitado(plat::text::TipoNumero::Dinheiro, texto,
                                plat::text::Sinal::NaoNegativo);
}

}  // namespace

std::int64_t ExcluiDespesasSemValor(plat::db::Conexao& c, int caixa) {
    return c
        .executa("delete from DESPLOJA where CAIXA = ? and (VALOR = 0 or VALOR is null)", {caixa})
        .afetadas();
}

TFormDesp::TFormDesp(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormDesp");
    setWindowTitle("Despesas Diarias");
    auto& despesas = Despesas();

    DBGrid1 = new QTableView;
    DBGrid1->setToolTip("Tabela demonstrado as despesas do dia");
    grade_ = new plat::data::ModeloGrade(despesas, this);
    grade_->defineColunas({
        {"DATA", "DATA", 80,
         [](const QVariant& v) {
             return v.isNull() ? QString() : plat::text::formataData(v.toDate());
         }},
        {"HISTORICO", "HISTORICO", 300, {}},
        {"VALOR", "VALOR", 90,
         [](const QVariant& v) { return v.isNull() ? QString() : DuasCasas(v.toDouble()); }},
    });
    DBGrid1->verticalHeader()->hide();

    DBEdit1 = new QLineEdit;
    DBEdit1->setToolTip("Expecifique o tipo de despesas");
    plat::ui::Maiusculas(DBEdit1);
    DBEdit2 = new QLineEdit;
    DBEdit2->setToolTip("O Valor da despesa");
    plat::ui::VirgulaDecimal(DBEdit2);

    BitBtn1 = new QPushButton("&Novo");
    BitBtn1->setToolTip("Inserir nava despesa");
    BitBtn4 = new QPushButton("&Alterar");
    BitBtn2 = new QPushButton("&Excluir");
    BitBtn2->setToolTip("marque na tabela a baixo a despesas e esclua");
    BitBtn5 = new QPushButton("Confirme");
    BitBtn6 = new QPushButton("Imprimir");
    BitBtn3 = new QPushButton("&Retornar");
    BitBtn3->setToolTip("Retornar ao menu principal");

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel("Historico"), 0, 0);
    campos->addWidget(DBEdit1, 1, 0);
    campos->addWidget(new QLabel("Valor"), 0, 1);
    campos->addWidget(DBEdit2, 1, 1);
    campos->setColumnStretch(0, 3);
    campos->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(LinhaDeBotoes({BitBtn1, BitBtn4, BitBtn2, BitBtn5, BitBtn6, BitBtn3}));
    layout->addWidget(DBGrid1);
    resize(620, 420);

    plat::ui::EnterVai(DBEdit1, DBEdit2);
    plat::ui::EnterFaz(DBEdit2, [this] { DBEdit2Enter(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormDesp::BitBtn1Click);
    plat::ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormDesp::BitBtn4Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormDesp::BitBtn2Click);
    plat::ui::Liga(BitBtn5, &QPushButton::clicked, this, &TFormDesp::BitBtn5Click);
    plat::ui::Liga(BitBtn6, &QPushButton::clicked, this, &TFormDesp::BitBtn6Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormDesp::BitBtn3Click);
    plat::ui::Liga(this, &QDialog::finished, this, &TFormDesp::FormClose);

    aberta_ = plat::ui::Guarda([this] { FormCreate(); });
    // Bound after the dataset is open, so the fields take the columns' widths.
    plat::data::LigaEdit(DBEdit1, despesas, "HISTORICO");
    plat::data::LigaEdit(DBEdit2, despesas, "VALOR");
    plat::data::LigaGrade(DBGrid1, grade_);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    HabilitaCampos(false);
}

TFormDesp::~TFormDesp() {
    plat::ui::Guarda([this] { FormClose(); });
}

void TFormDesp::FormCreate() {
    data_ = QDate::currentDate();
    try {
        caixa_ = CaixaAtual(Logon());
    } catch (const std::exception&) {
        caixa_ = 0;
    }
    auto& despesas = Despesas();
    despesas.fecha();
    despesas.defineFiltro(plat::data::Filtro("CAIXA", plat::data::Op::Igual, caixa_));
    despesas.filtra(true);
    despesas.defineOrdem("CAIXA");
    despesas.abre();
}

void TFormDesp::FormClose() {
    if (fechou_) return;
    fechou_ = true;
    auto& despesas = Despesas();
    // An expense being typed is kept when it can be written; one without an amount goes with
    // the others below. One that cannot be written is told, then goes with the window.
    std::exception_ptr erro;
    try {
        GravaOuDescarta();
    } catch (...) {
        erro = std::current_exception();
        despesas.cancela();
    }
    // Closing by the window's frame or Escape leaves no empty expense behind either; a window
    // that could not read its period wrote nothing.
    try {
        if (aberta_) ExcluiDespesasSemValor(Logon(), caixa_);
    } catch (...) {
        if (!erro) erro = std::current_exception();
    }
    despesas.fecha();
    despesas.filtra(false);
    despesas.defineOrdem(QString());
    if (erro) std::rethrow_exception(erro);
}

void TFormDesp::GravaOuDescarta() {
    auto& despesas = Despesas();
    if (!despesas.editando()) return;
    try {
        ConfereValor(DBEdit2->text());
        despesas.grava();
    } catch (const plat::db::Erro&) {
        throw;
    } catch (const std::exception&) {
        // No amount paid out: no expense.
        despesas.cancela();
    }
}

void TFormDesp::HabilitaCampos(bool sim) {
    DBEdit1->setEnabled(sim);
    DBEdit2->setEnabled(sim);
}

void TFormDesp::BitBtn1Click() {
    const int terminal = NumeroTerminal();
    // Drawn before the write, the key tells whether a write whose answer was lost stands.
    const int id = NovoId("DESPLOJA");
    auto& despesas = Despesas();
    despesas.acrescenta();
    despesas.define("ID", id);
    despesas.define("DATA", data_);
    despesas.define("CAIXA", caixa_);
    despesas.define("TERMINAL", terminal);
    HabilitaCampos(true);
    plat::ui::Foca(DBEdit1);
}

void TFormDesp::BitBtn4Click() {
    // With no expense listed there is nothing to change; typing would start a row that
    // belongs to no period.
    if (Despesas().linhaAtual() < 0) return;
    HabilitaCampos(true);
    plat::ui::Foca(DBEdit1);
}

void TFormDesp::DBEdit2Enter() {
    auto& despesas = Despesas();
    if (despesas.editando()) {
        ConfereValor(DBEdit2->text());
        despesas.grava();
    }
    HabilitaCampos(false);
    plat::ui::Foca(BitBtn5);
}

void TFormDesp::BitBtn5Click() {
    // A failed write is told by the guard, with the fields open on what was typed.
    GravaOuDescarta();
    HabilitaCampos(false);
    plat::ui::Foca(BitBtn1);
}

void TFormDesp::BitBtn2Click() {
    Despesas().exclui();
    HabilitaCampos(false);
}

void TFormDesp::BitBtn6Click() {
    auto& despesas = Despesas();
    QString historico;
    double valor = 0;
    if (despesas.linhaAtual() >= 0) {
        historico = despesas.texto("HISTORICO");
        valor = despesas.real("VALOR");
    }
    TFormRecQui form;
    form.Preenche(caixa_, data_, historico, DuasCasas(valor));
    form.QuickRep1.visualiza();
}

void TFormDesp::BitBtn3Click() {
    accept();
}
