/*
 * Prints the movements of one supplier in a period as an account sheet. The window takes the
 * supplier's code and two dates; its confirm handler reads the name and the PAGFIC rows and passes
 * them to TFormFicPQui, which puts each amount under debit or credit. The report object exists
 * only inside that handler, so it has to be filled and emitted there.
 */
#include "finance/UnitFicMovX.h"

#include "finance/Titulos.h"
#include "finance/UnitSelecX.h"
#include "foundation/CabecalhoRelatorio.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace plat::report;

plat::db::Resultado MovimentosDoFornecedor(plat::db::Conexao& c, int codigo, const QDate& inicio,
                                           const QDate& fim) {
    // The column order matters, because Preenche reads the row by position, 0 to 3. Both end dates
    // are included, and ID gives movements of the same day a fixed order.
    return c
        .prepara(
            "select DATA, DUPLICATA, VALOR, DC from PAGFIC "
            "where CODIGO = ? and DATA between ? and ? order by DATA, ID")
        .roda(nullptr, {codigo, inicio, fim});
}

TFormFicPQui::TFormFicPQui() : linhas_(QStringList{"DATA", "DUPLICATA", "DEBITO", "CREDITO"}) {
    double y = 0;
    auto& cab =
        CabecalhoFinanceiro(QuickRep1, "Contas a Pagar - Ficha de conta Corrente", Papel::A4, y);
    QuickRep1.dados(&linhas_);
    cab.rotulo("FORNECEDOR", 0, y).negrito();
    cab.rotulo(QString(), 25, y).nome("fornecedor");
    y += 6;
    cab.rotulo("DATA", 0, y).negrito();
    cab.rotulo("HISTORICO", 25, y).negrito();
    cab.rotulo("DEBITO", 140, y).negrito().direita();
    cab.rotulo("CREDITO", 175, y).negrito().direita();
    // The rule lies 5 below the top of the column titles and the band ends 1 below the rule, so
    // moving the titles through y moves both.
    cab.linha(0, y + 5, QuickRep1.pagina().larguraUtil());
    cab.altura(y + 6);

    auto& det = QuickRep1.detalhe(5);
    // A null date prints as a blank instead of being formatted.
    det.campo("DATA", 0, 0).nome("data").formato([](const QVariant& v) {
        return v.isNull() ? QString() : plat::text::formataData(v.toDate());
    });
    det.campo("DUPLICATA", 25, 0).nome("historico");
    det.campo("DEBITO", 140, 0).nome("debito").direita();
    det.campo("CREDITO", 175, 0).nome("credito").direita();
    QuickRep1.resumo(3).linha(0, 1, QuickRep1.pagina().larguraUtil());
}

void TFormFicPQui::Preenche(const QString& de, const QString& ate, int codigo, const QString& nome,
                            const plat::db::Resultado& movimentos) {
    DefinePeriodo(QuickRep1, de, ate);
    QuickRep1.cabecalhoPagina()
        .elemento("fornecedor")
        .texto(FormataNumero("#0", 7, codigo) + "  -  " + nome);
    const auto valor = [](double v) { return plat::text::formataFloat("#,##0.00", v); };
    for (const auto& m : movimentos.linhas()) {
        // Any DC other than PagarDebito counts as credit. A debit of 150 prints 150 in the first
        // column and zero in the second; a credit of 150 the other way round.
        const bool debito = m[3].toString() == PagarDebito;
        const QString v = valor(m[2].toDouble());
        linhas_.linha({m[0], m[1].toString(), debito ? v : valor(0), debito ? valor(0) : v});
    }
}

TFormFicMovX::TFormFicMovX(QWidget* parent)
    : JanelaListagem("TFormFicMovX", "Ficha de Movimento / Fornecedor", parent) {
    // Zero is the code that BitBtn1Click takes as a wish to leave without printing.
    Edit1 = new QLineEdit("0");
    SpeedButton1 = new QToolButton;
    SpeedButton1->setText("...");
    plat::ui::SemFoco(SpeedButton1);
    auto* codigo = new QWidget;
    auto* h = new QHBoxLayout(codigo);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel("Codigo do  Fornecedor"));
    h->addWidget(Edit1);
    h->addWidget(SpeedButton1);
    Monta(codigo, nullptr);
    plat::ui::EnterVai(Edit1, MaskEdit1);
    plat::ui::EnterVai(MaskEdit2, BitBtn1);
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormFicMovX::SpeedButton1Click);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormFicMovX::BitBtn1Click);
}

void TFormFicMovX::SpeedButton1Click() {
    const QString codigo = EscolheFornecedor(this);
    // An empty answer from the picker leaves the typed code untouched.
    if (!codigo.isEmpty()) Edit1->setText(codigo);
}

void TFormFicMovX::BitBtn1Click() {
    const int codigo = CodigoDaCaixa(Edit1->text());
    if (codigo == 0) {
        reject();
        return;
    }
    Desabilitado([this, codigo] {
        // Only the two dates of this filter are used. They are compared with PAGFIC.DATA, so
        // asking for the issue date here does not leave the settlements out.
        const FiltroTitulos periodo = Periodo(DataTitulo::Emissao);
        auto& c = Logon();
        const QString nome = c.prepara("select NOME from FORNECEDOR where CODIGO = ?")
                                 .roda(nullptr, {codigo})
                                 .primeiro("NOME")
                                 .toString();
        const auto movimentos = MovimentosDoFornecedor(c, codigo, periodo.inicio, periodo.fim);
        TFormFicPQui form;
        form.Preenche(MaskEdit1->text(), MaskEdit2->text(), codigo, nome, movimentos);
        Emite(form.QuickRep1, RadioGroup1);
    });
    // The window closes as accepted once the report has been emitted, while the zero code above
    // closes it as rejected.
    accept();
}
