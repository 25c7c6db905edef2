/*
 * Previews a listing of the customers or of the suppliers, with one layout for both.
 * ListagemCadastro does all its work in the constructor, from the query to the bands, so a
 * finished report only needs visualiza. The two dialogs share JanelaDoCadastro, which builds the
 * window and wires the return button, while each dialog connects the print button to its own
 * handler.
 */
#include "backoffice/UnitRelCli.h"

#include "backoffice/RelatorioEstoque.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

using namespace plat::report;

// Anything but Clientes is treated as suppliers. The choice changes the table, the title and some
// headings; the columns read are the same, so one set of fields serves both.
ListagemCadastro::ListagemCadastro(Cadastro qual) {
    const bool cli = qual == Cadastro::Clientes;
    // The table name comes from the two fixed ones.
    linhas_ = Logon().executa(
        QStringLiteral("select CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, CNPJ, ESTADUAL, "
                       "FONE, FAX from ") +
        (cli ? QStringLiteral("CLIENTES") : QStringLiteral("FORNECEDOR")) +
        QStringLiteral(" order by CODIGO"));
    // Built on the result just fetched, so the query must come first. The report gets a bare
    // pointer; fonte_ keeps the ownership.
    fonte_ = std::make_unique<FonteResultado>(linhas_);
    QuickRep1.dados(fonte_.get());
    QuickRep1.legenda(cli ? "Listegem de Clientes" : "Listegem de Fornecedores");
    QuickRep1.pagina().papel = Papel::A4;
    QuickRep1.exportacoes(Exporta::Texto | Exporta::Html | Exporta::Planilha);
    QuickRep1.fontePadrao().tamanho = 8;

    auto& cab = QuickRep1.cabecalhoPagina(px(43));
    cab.rotulo(QuickRep1.legenda(), px(248), px(5)).nome("titulo").negrito().tamanhoFonte(13);
    cab.rotulo("EMPRESA", px(8), px(24));
    cab.calculado(
           [] {
               auto& emp = Tabela().TabEmpresa;
               // Tested before primeiro, which moves the shared company table to its first record;
               // without a record the name stays blank.
               if (!emp.ativo() || emp.vazio()) return QString();
               emp.primeiro();
               return emp.texto("EMPRESA");
           },
           px(72), px(24))
        .nome("empresa");
    cab.rotulo("DATA", px(488), px(24));
    cab.data(px(536), px(24)).nome("data").mascara("dd/MM/yyyy");

    auto& col = QuickRep1.cabecalhoColunas(px(56));
    // Each record takes three lines, at y 4, 17 and 33. Headings and fields are placed by separate
    // tables, so moving a heading such as ESTADO at 216, 17 means moving its entry in `campos`
    // too.
    const struct {
        const char* texto;
        double x, y;
    } colunas[] = {
        {"CODIGO", 8, 4},
        {cli ? "NOME DO CLIENTE" : "NOME DO FORNECEDOR", 72, 4},
        {"ENDEREÇO", 384, 4},
        {"CIDADE", 8, 17},
        {"ESTADO", 216, 17},
        {"CEP", 280, 17},
        {cli ? "CPF/CNPJ" : "CNPJ", 416, 17},
        {cli ? "RG/I.ESTADUAL" : "I.ESTADUAL", 560, 17},
        {"TELEFONE", 8, 33},
        {"FAX", 216, 33},
    };
    for (const auto& c : colunas) col.rotulo(QString::fromUtf8(c.texto), px(c.x), px(c.y));

    auto& d = QuickRep1.detalhe(px(56));
    d.campo("CODIGO", px(57), px(4)).nome("codigo").direita();
    const struct {
        const char* campo;
        double x, y;
    } campos[] = {{"NOME", 72, 4},       {"ENDERECO", 384, 4}, {"CIDADE", 16, 17},
                  {"ESTADO", 216, 17},   {"CEP", 280, 17},     {"CNPJ", 416, 17},
                  {"ESTADUAL", 560, 17}, {"FONE", 16, 33},     {"FAX", 216, 33}};
    // Each element is named after its column in lower case, so "ENDERECO" becomes "endereco".
    for (const auto& c : campos)
        d.campo(QString::fromUtf8(c.campo), px(c.x), px(c.y))
            .nome(QString::fromUtf8(c.campo).toLower());
}

// BitBtn2 is created here but left unconnected; a derived dialog has to connect it.
JanelaDoCadastro::JanelaDoCadastro(const QString& classe, const QString& titulo,
                                   const QString& texto, QWidget* parent)
    : QDialog(parent) {
    setObjectName(classe);
    setWindowTitle(titulo);
    ProgressBar1 = BarraProgresso();
    BitBtn1 = new QPushButton("&Retornar");
    BitBtn2 = new QPushButton("&Imprimir");
    MontaJanelaEstoque(this, {{QString(), new QLabel(texto)}, {QString(), ProgressBar1}},
                       {BitBtn1, BitBtn2});
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
}

TFormRelCli::TFormRelCli(QWidget* parent)
    : JanelaDoCadastro("TFormRelCli", "Relação de Clientes", "Listagem de Clientes", parent) {
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormRelCli::BitBtn2Click);
}

void TFormRelCli::BitBtn2Click() {
    // Blocks a second click while the preview is open. It is not enabled again because accept ends
    // the dialog.
    BitBtn2->setEnabled(false);
    {
        // The inner block destroys the report before the dialog closes.
        TFormListCliQui form;
        form.QuickRep1.visualiza();
    }
    accept();
}

TFormRelFor::TFormRelFor(QWidget* parent)
    : JanelaDoCadastro("TFormRelFor", "Relacao de Fornecedor", "Listagem de Fornecedor", parent) {
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormRelFor::BitBtn2Click);
}

// Here the dialog stays open after the preview, and each click builds a new report.
void TFormRelFor::BitBtn2Click() {
    TFormForQui form;
    form.QuickRep1.visualiza();
}
