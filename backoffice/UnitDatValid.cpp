/*
 * Prints the products whose validity has run out by a chosen day, grouped by cost centre. The
 * dialog reads the day, has ProdutosVencidos collect the rows while the progress bar moves, passes
 * them to the report's Preenche and sends the report to the chosen output. The report must be
 * filled before it is emitted, because it reads its rows from its own line source.
 */
#include "backoffice/UnitDatValid.h"

#include "foundation/Busca.h"
#include "foundation/CabecalhoRelatorio.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace plat::report;

// The source's column names do not all say what they carry: Duplicata holds the product code, DATA
// the expiry date and anterior the stock. The fields below must use these names.
TFormDatValidQ::TFormDatValidQ()
    : linhas_({"Duplicata", "Classe", "Nome", "fornecedor", "DATA", "anterior"}) {
    double y = 0;
    CabecalhoEstoque(QuickRep1, "Controle de Estoque - Relatório produtos com validade vencida", y,
                     LinhaData);
    // The report keeps pointing at linhas_, so rows added later by Preenche are the ones printed.
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    Colunas(col, 1,
            {{">CODIGO", 18},
             {"PRODUTO", 22},
             {">FORNECEDOR", 110},
             {"Validade", 120},
             {">Estoque", 170}});
    col.moldura(false, true, false, false);
    auto& g = QuickRep1.grupo("Classe", 5, 0);
    g.cabecalho().rotulo("CENTRO DE CUSTO : ", 0, 0.5).negrito().tamanhoFonte(8);
    g.cabecalho().campo("Classe", 32, 0.5).nome("grupo").tamanhoFonte(8);
    auto& d = QuickRep1.detalhe(4);
    d.campo("Duplicata", 18, 0).nome("codigo").direita().tamanhoFonte(7);
    d.campo("Nome", 22, 0).nome("nome").tamanhoFonte(7);
    d.campo("fornecedor", 110, 0).nome("fornecedor").direita().tamanhoFonte(7);
    d.campo("DATA", 120, 0).nome("validade").tamanhoFonte(7).formato(TextoData);
    d.campo("anterior", 170, 0)
        .nome("estoque")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero("##,##0.0##"));
}

// Values go in by position, in the order of the column names given to linhas_ in the constructor.
void TFormDatValidQ::Preenche(const std::vector<LinhaValidade>& linhas) {
    for (const auto& l : linhas)
        linhas_.linha({l.codigo, l.classe, l.nome, l.fornecedor, l.validade, l.estoque});
}

TFormDatValid::TFormDatValid(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormDatValid");
    setWindowTitle("Relatório de Produto por data de validade");
    MaskEdit1 = CampoPeriodo();
    // Starts with today, so printing at once lists what has expired by now.
    MaskEdit1->setText(plat::text::formataData(QDate::currentDate()));
    RadioGroup1 = OpcaoSaida();
    ProgressBar1 = BarraProgresso();
    BitBtn1 = BotaoImprimir();
    BitBtn2 = new QPushButton("&Retornar");
    MontaJanelaEstoque(this,
                       {{"Data para verificação", MaskEdit1},
                        {QString(), RadioGroup1},
                        {"Progresso", ProgressBar1}},
                       {BitBtn1, BitBtn2});
    plat::ui::EnterVai(MaskEdit1, BitBtn1);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormDatValid::BitBtn1Click);
}

// BitBtn2 stays disabled for as long as the local guard lives, that is, until the handler ends.
// The dialog closes itself only after the report has been emitted.
void TFormDatValid::BitBtn1Click() {
    const QDate dia = plat::text::converteData(MaskEdit1->text());
    Desabilitado desabilitado(BitBtn2);
    TFormDatValidQ form;
    form.Preenche(ProdutosVencidos(Logon(), dia,
                                   [this](int i, int n) { MoveProgresso(ProgressBar1, i, n); }));
    Emite(form.QuickRep1, RadioGroup1);
    accept();
}
