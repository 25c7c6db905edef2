/*
 * Prints the current account statement of one customer, in a one-row or a two-row layout.
 * RelatorioExtrato holds both layouts and is configured by a flag; the two small classes derived
 * from it only fix the title and that flag. The window takes a customer code, typed or picked,
 * reads the customer and the postings, has MontaExtrato turn them into statement lines, and fills
 * and issues the report. The same lines feed either layout.
 */
#include "finance/UnitRelEmi.h"

#include "finance/Formularios.h"
#include "finance/RelatorioFinanceiro.h"
#include "foundation/Busca.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace plat::report;

// The column names of the source do not describe their content: "Valor" carries the debit, "Custo"
// the credit and "Juros" the running balance. The tables below map them to their titles, and
// Preenche must supply the values in this same order.
RelatorioExtrato::RelatorioExtrato(const QString& titulo, bool duasLinhas)
    : linhas_(QStringList{"DATA", "Historico", "Vencimento", "Valor", "Custo", "Juros"}) {
    double y = 0;
    auto& cab = CabecalhoFinanceiro(QuickRep1, titulo, Papel::Carta, y);
    QuickRep1.dados(&linhas_);
    // Two rows of 4.5 fit in the height of 9; the single row takes 5.
    auto& det = QuickRep1.detalhe(duasLinhas ? 9 : 5);
    struct Coluna {
        const char* titulo;
        const char* campo;
        const char* nome;
        double x;
        int linha;
        bool direita;
        QString (*formato)(const QVariant&);
    };
    // 80 columns: one row; 40 columns: the date and the history, then the amounts below.
    const Coluna oitenta[] = {{"Data", "DATA", "data", 0, 0, false, DataConta},
                              {"Historico", "Historico", "historico", 20, 0, false, nullptr},
                              {"Vencimento", "Vencimento", "vencimento", 85, 0, false, DataConta},
                              {"Débito", "Valor", "debito", 130, 0, true, ValorConta},
                              {"Crédito", "Custo", "credito", 160, 0, true, ValorConta},
                              {"Saldo Devedor", "Juros", "saldo", 195, 0, true, ValorConta}};
    const Coluna quarenta[] = {{"Data", "DATA", "data", 0, 0, false, DataConta},
                               {"Historico", "Historico", "historico", 20, 0, false, nullptr},
                               {"Vencimento", "Vencimento", "vencimento", 0, 1, false, DataConta},
                               {"Débito", "Valor", "debito", 45, 1, true, ValorConta},
                               {"Crédito", "Custo", "credito", 70, 1, true, ValorConta},
                               {"S Devedor", "Juros", "saldo", 95, 1, true, ValorConta}};
    // Both tables must have the same number of entries, since the conditional yields one array
    // type; adding a column to just one does not compile. Titles and fields share x and row: in
    // the narrow layout "Vencimento" has row 1, so it sits 4.5 below the date.
    for (const Coluna& c : duasLinhas ? quarenta : oitenta) {
        auto& t = cab.rotulo(QString::fromUtf8(c.titulo), c.x, y + c.linha * 4.5).negrito();
        auto& e = det.campo(c.campo, c.x, c.linha * 4.5).nome(c.nome);
        if (c.direita) {
            t.direita();
            e.direita();
        }
        // The history has no formatter and prints as it is.
        if (c.formato) e.formato(c.formato);
    }
    // The rule goes below the last row of titles: y + 9.5 when there are two rows, y + 5 when
    // there is one.
    const double fim = y + (duasLinhas ? 9.5 : 5);
    cab.linha(0, fim, QuickRep1.pagina().larguraUtil());
    cab.altura(fim + 1);
    QuickRep1.resumo(3).linha(0, 1, QuickRep1.pagina().larguraUtil());
}

void RelatorioExtrato::Preenche(const ClienteConta& cliente, const std::vector<LinhaExtrato>& l) {
    DefineLinhaCabecalho(QuickRep1, QStringLiteral("CLIENTE"),
                         QString::number(cliente.codigo) + QStringLiteral(" - ") + cliente.nome);
    for (const LinhaExtrato& e : l) {
        // Just the side the line belongs to gets a value. The other is a null QVariant rather than
        // 0, so ValorConta can tell an absent amount from a zero one.
        const bool debito = e.lado == Lado::Debito;
        linhas_.linha({e.data, e.historico, DataOuNulo(e.vencimento),
                       debito ? QVariant(e.debito) : QVariant(),
                       debito ? QVariant() : QVariant(e.credito), e.saldo});
    }
}

TFormRelREmiQui::TFormRelREmiQui()
    : RelatorioExtrato("Contas a Receber - Relatório de Conta Corrente - Cliente", false) {}
TFormRelREmiQui40::TFormRelREmiQui40() : RelatorioExtrato("Relatório de C/C - Cliente", true) {}

TFormRelEmi::TFormRelEmi(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormRelEmi");
    setWindowTitle(".: Relatório por cliente :.");
    Edit1 = new QLineEdit("0");
    SpeedButton1 = new QToolButton;
    SpeedButton1->setText("...");
    plat::ui::SemFoco(SpeedButton1);
    Label2 = new QLabel;
    RadioGroup1 = OpcaoSaida();
    RadioGroup2 = new GrupoRadio("| Tipo Relatório |", {"40 colunas", "80 colunas"});
    // Index 1 is "80 colunas", the value BitBtn1Click compares against.
    RadioGroup2->DefineItemIndex(1);
    BitBtn1 = new QPushButton("&Imprimir");
    BitBtn2 = new QPushButton("&Retornar");
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(new QLabel("Codigo do Cliente"));
    codigo->addWidget(Edit1);
    codigo->addWidget(SpeedButton1);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(RadioGroup1);
    opcoes->addWidget(RadioGroup2);
    auto* campos = new QVBoxLayout;
    campos->addLayout(codigo);
    campos->addWidget(Label2);
    campos->addLayout(opcoes);
    MontaJanela(this, campos, {BitBtn1, BitBtn2});
    plat::ui::EnterVai(Edit1, BitBtn1);
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormRelEmi::SpeedButton1Click);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormRelEmi::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
}

// Shows the name belonging to the typed code. An unreadable code skips the lookup and ends in the
// same message as an unknown customer; in both cases Label2 keeps its previous text.
void TFormRelEmi::Edit1Exit() {
    const auto codigo = CodigoCliente(Edit1->text());
    if (const auto c = codigo ? LeCliente(Logon(), *codigo) : std::nullopt)
        Label2->setText(c->nome);
    else
        plat::ui::Mensagem("|      Não Localizado       |");
}

void TFormRelEmi::SpeedButton1Click() {
    // Leaving the search without a choice changes neither the code nor the name.
    if (const auto c = PedeCliente(this)) {
        Edit1->setText(QString::number(c->codigo));
        Label2->setText(c->nome);
    }
}

void TFormRelEmi::BitBtn1Click() {
    // A return inside the lambda leaves just the lambda, so this flag tells the code after it
    // whether a report was issued.
    bool impresso = false;
    Desabilitado(BitBtn1, [this, &impresso] {
        const auto codigo = CodigoCliente(Edit1->text());
        // An unreadable code becomes 0 on screen too, so the user sees the code that is actually
        // looked up.
        if (!codigo) Edit1->setText("0");
        const auto c = LeCliente(Logon(), codigo.value_or(0));
        if (!c) {
            plat::ui::Mensagem(ClienteNaoCadastrado);
            plat::ui::FocaDepois(Edit1);
            // The window stays open after this failure, so the button must be usable for another
            // attempt.
            BitBtn1->setEnabled(true);
            return;
        }
        // Refreshed from the record just read, as the code may have changed since the name was
        // last shown.
        Label2->setText(c->nome);
        const auto linhas =
            MontaExtrato(Extrato::Relatorio, LancamentosDoCliente(Logon(), c->codigo), c->nome);
        // Each branch keeps its form alive until Emite has finished with the report inside it.
        if (RadioGroup2->ItemIndex() == 1) {
            TFormRelREmiQui form;
            form.Preenche(*c, linhas);
            Emite(form.QuickRep1, RadioGroup1);
        } else {
            TFormRelREmiQui40 form;
            form.Preenche(*c, linhas);
            Emite(form.QuickRep1, RadioGroup1);
        }
        impresso = true;
    });
    // Closes after a report; with an unknown customer the window remains for correcting the code.
    if (impresso) accept();
}
