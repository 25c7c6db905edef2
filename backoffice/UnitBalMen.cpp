#include "backoffice/UnitBalMen.h"

#include "backoffice/Avisos.h"

#include "foundation/Busca.h"
#include "foundation/CabecalhoRelatorio.h"
#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace plat::report;

namespace {
const QString kMascaraQuant3 = QStringLiteral("##,##0.000");

// Right edges of the columns the group footer sums, and of the label before them.
constexpr double xRotuloTotal = 90, xEntradas = 128, xSaidas = 146, xTotal = 196;
constexpr double kTamanhoRodape = 8;
// What keeps a sum clear of the one on its left, and the smallest size a sum may shrink to.
constexpr double kFolga = 1.5, kMenorTamanho = 5;

// A sum right-aligned at `direita` whose left neighbour ends at `esquerda`: one too wide for the
// room at the footer's size (a group of years of ledger) prints smaller, so that two never run
// together.
void CabeEntre(Elemento& e, double esquerda, double direita) {
    Fonte f = e.fonte();
    f.tamanho = kTamanhoRodape;
    while (f.tamanho > kMenorTamanho &&
           MedeTexto(e.texto(), f).width() > direita - esquerda - kFolga)
        f.tamanho -= 0.5;
    e.fonte(f);
}
}  // namespace

TFormBal::TFormBal()
    : linhas_({"Codigo", "Nome", "Classe", "fornecedor", "estoque", "Entrada", "Saida", "Custo"}) {
    double y = 0;
    CabecalhoEstoque(QuickRep1, "Controle de Estoque - Balanço", y, LinhaData | LinhaPagina);
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    Colunas(col, 1,
            {{"CODIGO", 0},
             {"PRODUTO", 24},
             {">FORNECEDOR", 90},
             {">ANTERIOR", 110},
             {">ENTRADAS", xEntradas},
             {">SAIDAS", xSaidas},
             {">ATUAL", 164},
             {">CUSTO", 180},
             {">TOTAL", xTotal}});
    col.moldura(false, true, false, false);

    auto& g = QuickRep1.grupo("Classe", 5, 6);
    g.cabecalho().rotulo("CENTRO DE CUSTO : ", 0, 0.5).negrito().tamanhoFonte(8);
    g.cabecalho().campo("Classe", 32, 0.5).nome("grupo").tamanhoFonte(8);
    g.cabecalho().antesImprimir(
        [this](Banda&) { grupoEntradas_ = grupoSaidas_ = grupoValor_ = 0; });
    g.rodape().rotulo("TOTAL ", xRotuloTotal, 1).negrito().tamanhoFonte(kTamanhoRodape).direita();
    const struct {
        const char* nome;
        double esquerda, direita;
    } somas[] = {{"grupoEntradas", xRotuloTotal, xEntradas},
                 {"grupoSaidas", xEntradas, xSaidas},
                 {"grupoTotal", xSaidas, xTotal}};
    for (const auto& s : somas)
        g.rodape()
            .rotulo(QString(), s.direita, 1)
            .nome(s.nome)
            .direita()
            .tamanhoFonte(kTamanhoRodape);
    g.rodape().antesImprimir([this, somas](Banda& b) {
        b.elemento("grupoEntradas").texto(Numero(kMascaraQuant3, grupoEntradas_));
        b.elemento("grupoSaidas").texto(Numero(kMascaraQuant3, grupoSaidas_));
        b.elemento("grupoTotal").texto(Numero(kMascaraValor, grupoValor_));
        for (const auto& s : somas) CabeEntre(b.elemento(s.nome), s.esquerda, s.direita);
        geralValor_ += grupoValor_;
    });

    auto& d = QuickRep1.detalhe(4);
    d.campo("Codigo", 20, 0).nome("codigo").direita().tamanhoFonte(7);
    d.campo("Nome", 24, 0).nome("nome").tamanhoFonte(7).formato([](const QVariant& v) {
        return v.toString().left(25).trimmed();
    });
    d.campo("fornecedor", 90, 0).nome("fornecedor").direita().tamanhoFonte(7);
    d.campo("estoque", 110, 0)
        .nome("anterior")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kMascaraQuant3));
    d.campo("Entrada", xEntradas, 0)
        .nome("entradas")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kMascaraQuant3));
    d.campo("Saida", xSaidas, 0)
        .nome("saidas")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kMascaraQuant3));
    d.rotulo(QString(), 164, 0).nome("atual").direita().tamanhoFonte(7);
    d.campo("Custo", 180, 0)
        .nome("custo")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kMascaraValor));
    d.rotulo(QString(), xTotal, 0).nome("total").direita().tamanhoFonte(7);
    d.antesImprimir([this](Banda& b) {
        const double entrada = b.valor("Entrada").toDouble();
        const double saida = b.valor("Saida").toDouble();
        const double atual = b.valor("estoque").toDouble() + entrada - saida;
        const double total = atual * b.valor("Custo").toDouble();
        b.elemento("atual").texto(Numero(kMascaraQuant3, atual));
        b.elemento("total").texto(Numero(kMascaraValor, total));
        grupoEntradas_ += entrada;
        grupoSaidas_ += saida;
        grupoValor_ += total;
    });

    ResumoTotal(QuickRep1, "TOTAL GERAL", xRotuloTotal, xTotal, kMascaraValor, geralValor_);
    QuickRep1.aoIniciar([this] { grupoEntradas_ = grupoSaidas_ = grupoValor_ = geralValor_ = 0; });
}

void TFormBal::Preenche(const std::vector<LinhaBalanco>& linhas) {
    for (const auto& l : linhas)
        linhas_.linha(
            {l.codigo, l.nome, l.classe, l.fornecedor, l.anterior, l.entrada, l.saida, l.custo});
}

TFormBalMen::TFormBalMen(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormBalMen");
    setWindowTitle("Balancete Mensal");
    MaskEdit1 = CampoPeriodo();
    MaskEdit2 = CampoPeriodo();
    ComboBox1 = new QComboBox;
    RadioGroup1 = OpcaoSaida();
    ProgressBar1 = BarraProgresso();
    BitBtn2 = BotaoImprimir();
    BitBtn3 = new QPushButton("&Retorna");
    MontaJanelaEstoque(
        this,
        {{"Periodo", LinhaPeriodo(MaskEdit1, MaskEdit2)},
         {"Grupo", ComboBox1},
         {QString(), RadioGroup1},
         {"Progresso", ProgressBar1},
         {QString(), new QLabel("Esse relatório pode demorar um pouco a sua emissão")}},
        {BitBtn2, BitBtn3});
    plat::ui::EnterVai(MaskEdit2, ComboBox1);
    plat::ui::EnterVai(ComboBox1, BitBtn2);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn3);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormBalMen::BitBtn2Click);
    plat::ui::Guarda([this] { EncheGrupos(ComboBox1, Logon(), FormaGrupo::Variante); });
}

void TFormBalMen::BitBtn2Click() {
    QDate de, ate;
    if (!Periodo(MaskEdit1, MaskEdit2, de, ate)) {
        plat::ui::Mensagem("      data informada errada...      ");
        return;
    }
    const auto linhas = Balancete(Logon(), de, ate, CodigoDaLista(ComboBox1));
    TFormBal form;
    form.Preenche(linhas);
    ProgressBar1->setValue(100);
    Emite(form.QuickRep1, RadioGroup1);
    accept();
}
