/*
 * Prints address labels for all customers, for those born in a given month or for one code. The
 * dialog takes the label spacing, the top margin and the filter; confirming stores the two
 * measures in etiqueta3.INI, selects the customers with ClientesDaMala and previews them through
 * TFormMalaDirQui. The filter travels as the first two characters of the combo text, so the items
 * must keep their "00", "01" and "02" prefixes. The next opening of the dialog starts from the
 * stored measures.
 */
#include "backoffice/UnitMalaDir.h"

#include "backoffice/RelatorioEstoque.h"
#include "foundation/Config.h"
#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace plat::report;

namespace {

// Blanks around the number are accepted, so " 80 " gives 80; an empty text or "12.5" gives padrao.
int Inteiro(const QString& t, int padrao) {
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : padrao;
}

}  // namespace

QString CaminhoEtiqueta3() {
    return PastaTessmor() + "/Kimbra/etiqueta3.INI";
}

// Reads the whole table and filters row by row in memory. A filter other than "01" or "02" lets
// every named customer through and ignores valor.
std::vector<LinhaMala> ClientesDaMala(plat::db::Conexao& c, const QString& filtro, qint64 valor,
                                      const std::function<void(int, int)>& progresso) {
    const auto r = c.executa(
        "select CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, NASC from CLIENTES order by CODIGO");
    std::vector<LinhaMala> linhas;
    for (std::size_t i = 0; i < r.tamanho(); ++i) {
        // Progress is told before the filters run, so it counts the rows read, not those kept, and
        // still reaches the total when the last ones are skipped. An empty table makes no call.
        if (progresso) progresso(int(i) + 1, int(r.tamanho()));
        if (filtro == "02" && r.valor(i, "CODIGO").toLongLong() != valor) continue;
        if (filtro == "01") {
            // The year plays no part: valor 3 keeps anyone born in a March. A customer without a
            // valid birth date is skipped, and a value outside 1 to 12 keeps nobody.
            const QDate nasc = r.valor(i, "NASC").toDate();
            if (!nasc.isValid() || nasc.month() != valor) continue;
        }
        if (r.valor(i, "NOME").toString().trimmed().isEmpty()) continue;
        // Longer texts are cut, not refused: a name of 30 characters keeps its first 25.
        linhas.push_back(
            {r.valor(i, "NOME").toString().left(25), r.valor(i, "ENDERECO").toString().left(25),
             r.valor(i, "CIDADE").toString().left(15), r.valor(i, "ESTADO").toString().left(3),
             r.valor(i, "CEP").toString().left(14)});
    }
    return linhas;
}

// The source's column names do not describe what they carry: Historico holds the address, Classe
// the city, Unidade the state and Duplicata the postal code. The names here and in the campo calls
// below must stay the same.
TFormMalaDirQui::TFormMalaDirQui(const std::vector<LinhaMala>& linhas, int altura, int margemTopo)
    : linhas_({"Nome", "Historico", "Classe", "Unidade", "Duplicata"}) {
    for (const auto& l : linhas) linhas_.linha({l.nome, l.endereco, l.cidade, l.estado, l.cep});
    QuickRep1.legenda(".: Mala Direta - Etiquetas Endereços :.");
    auto& pg = QuickRep1.pagina();
    pg.papel = Papel::A4;
    pg.margemSuperior = margemTopo;
    pg.margemInferior = 7;
    pg.margemEsquerda = 10;
    pg.margemDireita = 10;
    QuickRep1.fontePadrao().tamanho = 9;
    QuickRep1.dados(&linhas_);
    auto& d = QuickRep1.detalhe(px(altura));
    // The text lines start 16 pixels apart, at 8, 24, 40 and 56, with city and state sharing the
    // third. The band height comes from the user, so it sets the distance from one label to the
    // next.
    d.campo("Nome", px(8), px(8)).nome("nome");
    d.campo("Historico", px(8), px(24)).nome("endereco");
    d.campo("Classe", px(8), px(40)).nome("cidade");
    d.campo("Unidade", px(184), px(40)).nome("estado");
    d.campo("Duplicata", px(8), px(56)).nome("cep");
}

TFormMalaDir::TFormMalaDir(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormMalaDir");
    setWindowTitle(".: Mala Direta - Etiquetas Endereços :.");
    Edit6 = new QLineEdit("7");
    Edit1 = new QLineEdit("95");
    ComboBox1 = new QComboBox;
    ComboBox1->addItems({"00 - Todos os Clientes", "01 - Filtrar por aniversario",
                         "02 - Filtrar por cliente (Cod)"});
    Label5 = new QLabel;
    Edit2 = new QLineEdit;
    Label5->hide();
    Edit2->hide();
    ProgressBar1 = BarraProgresso();
    BitBtn3 = new QPushButton(QStringLiteral("Restaurar Padrão"));
    BitBtn2 = new QPushButton("Retornar");
    BitBtn1 = new QPushButton("Confirmar");
    MontaJanelaEstoque(this,
                       {{"Alinhamento do top da Etiqueta (Vertical)", Edit6},
                        {QStringLiteral("Distância de uma etiqueta para outra (Vertical)"), Edit1},
                        {QString(), new QLabel("Coordenadas informadas em Pixels")},
                        {QString(), new QLabel("Somente informar numeros inteiros")},
                        {QStringLiteral("Filtro para impressão"), ComboBox1},
                        {QString(), Linha({Label5, Edit2})},
                        {"Progresso", ProgressBar1}},
                       {BitBtn3, BitBtn2, BitBtn1});
    if (QFile::exists(CaminhoEtiqueta3())) {
        Edit1->setText(LeLinhaConfig(CaminhoEtiqueta3(), 0));
        Edit6->setText(LeLinhaConfig(CaminhoEtiqueta3(), 1));
    }
    // Connected after the items are added, so filling the combo does not run Filtro; this is why
    // the label and value box are hidden by hand above.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormMalaDir::Filtro);
    plat::ui::EnterVai(Edit2, BitBtn1);
    // Only the boxes change here; the file keeps its old values until the user confirms.
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        Edit1->setText("95");
        Edit6->setText("7");
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormMalaDir::BitBtn1Click);
}

// Shows the value box for the two filters that need one and gives it a starting value, "01" for
// January or "0" for a code, replacing whatever was typed for the previous filter.
void TFormMalaDir::Filtro() {
    const QString f = ComboBox1->currentText().left(2);
    const bool valor = f == "01" || f == "02";
    Label5->setVisible(valor);
    Edit2->setVisible(valor);
    if (!valor) return;
    Label5->setText(f == "01" ? "Aniversariante do mes " : "Codigo do Cliente ");
    Edit2->setText(f == "01" ? "01" : "0");
    Edit2->setFocus();
}

void TFormMalaDir::BitBtn1Click() {
    bool ok = false;
    qint64 valor = Edit2->text().trimmed().toLongLong(&ok);
    // A value that is no number becomes 0 in the box as well, so the user sees what was searched.
    // With "00" the value is not used.
    if (!ok) {
        valor = 0;
        Edit2->setText("0");
    }
    // The folder is created first because it may not exist yet.
    QDir().mkpath(QFileInfo(CaminhoEtiqueta3()).absolutePath());
    GravaConfig(CaminhoEtiqueta3(), {Edit1->text().trimmed(), Edit6->text().trimmed()});
    const auto linhas = ClientesDaMala(Logon(), ComboBox1->currentText().left(2), valor,
                                       [this](int i, int n) { MoveProgresso(ProgressBar1, i, n); });
    // The boxes are saved as typed, but a measure that is not a whole number prints with its
    // default, 95 or 7.
    TFormMalaDirQui form(linhas, Inteiro(Edit1->text(), 95), Inteiro(Edit6->text(), 7));
    form.QuickRep1.visualiza();
    accept();
}
