/*
 * Takes an advance payment on an open slip and prints a receipt for it. The slip number typed in
 * Edit1 is normalised and looked up in CABMESA, and what was already paid is shown beside the new
 * amount. Confirming checks that a register is open, reads the amount, adds it to the slip in the
 * database and only then fills impdervo with the receipt and prints it. The order matters: a
 * refused amount or an unknown slip leaves the window open with nothing printed, while a recorded
 * advance closes it whatever the printer does.
 */
#include "checkout/UnitPagaantes.h"

#include "checkout/UnitSangria.h"
#include "checkout/Venda.h"
#include "foundation/Comanda.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shared by two refusals in BitBtn1Click: an amount that cannot be read and a slip number that
// matches no row.
const QString kErro = QStringLiteral("|      Erro no Preenchimento     |");

}  // namespace

// Company lines come from the program's globals and the rest from the structure, so the caller
// must pass the amount already parsed. The empty strings are blank printed lines: they space the
// fields and leave paper after the signature line.
QStringList LinhasReciboParcial(const ReciboParcial& r) {
    return {
        QStringLiteral("RECIBO PAGTO PACIAL"),
        NomeEmpresa,
        EnderecoEmpresa,
        CidadeEmpresa + QStringLiteral("  -  ") + EstadoEmpresa,
        QStringLiteral("========================================="),
        QString(),
        QStringLiteral("Mesa       ") + r.mesa,
        QString(),
        QStringLiteral("Data       ") + plat::text::formataData(r.data),
        QString(),
        QStringLiteral("Pagamento  ") + r.forma,
        QString(),
        QStringLiteral("Valor      ") + plat::text::formataFloat(QStringLiteral("0.00"), r.valor),
        QString(),
        QString(),
        QStringLiteral("Caixa __________________________"),
        QString(),
        QString(),
        QString(),
        QString()};
}

// Coalesce lets a slip with no advance yet start from zero: 15 added to NULL gives 15, and 15
// added to 20 gives 35. COMPLEMENTO is replaced, not accumulated, so it names just the latest form
// of payment, cut to 30 characters. The affected row count is the only sign that the slip exists.
bool SomaAntecipado(plat::db::Conexao& c, const QString& mesa, double valor, const QString& forma) {
    return c.executa(QStringLiteral("update CABMESA set VALOR = coalesce(VALOR, 0) + ?, "
                                    "COMPLEMENTO = ? where MESA = ?"),
                     {NumeroSQL(valor).toDouble(), forma.left(30), mesa})
               .afetadas() > 0;
}

TFormPagaantes::TFormPagaantes(QWidget* parent)
    : QDialog(parent), teclas_(*this, [](QKeyEvent&) {}) {
    setObjectName("TFormPagaantes");
    setWindowTitle(".: Pagamento Parcial :. ");
    Edit1 = new QLineEdit;
    Edit1->setObjectName("Edit1");
    plat::ui::Maiusculas(Edit1);
    plat::data::LimitaAColuna(Edit1, Logon(), "CABMESA", "MESA");
    Label4 = new QLabel("0,00");
    Label4->setObjectName("Label4");
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit2 = new QLineEdit("0");
    Edit2->setObjectName("Edit2");
    plat::ui::VirgulaDecimal(Edit2);
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName("ComboBox1");
    BitBtn1 = new QPushButton("&Confirmar");
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("&Retornar");
    BitBtn2->setObjectName("BitBtn2");

    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Mesa/Comanda"), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(new QLabel("Valor ja pago"), 1, 0);
    g->addWidget(Label4, 1, 1);
    g->addWidget(new QLabel("Valor"), 2, 0);
    g->addWidget(Edit2, 2, 1);
    g->addWidget(new QLabel("Forma de Pagamento"), 3, 0);
    g->addWidget(ComboBox1, 3, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(LinhaDeBotoes({BitBtn1, BitBtn2}));
    v->setSizeConstraint(QLayout::SetFixedSize);

    plat::ui::EnterVai(Edit1, Edit2);
    // Enter goes from the amount straight to the button, passing over the payment form, which
    // keeps its first entry unless the user picks another.
    plat::ui::EnterVai(Edit2, BitBtn1);
    // Leaving the slip field runs the lookup, which refreshes the amount already paid and resets
    // the new one.
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormPagaantes::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
    // Comes last because FormCreate fills ComboBox1, which must exist by then.
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormPagaantes::FormCreate() {
    const auto formas =
        Logon().executa(QStringLiteral("select CD, NOME from FORMAPAGA order by ID"));
    // Each entry is the two-digit code, a space and the name, so code 1 with DINHEIRO becomes "01
    // DINHEIRO". This whole text is what the slip stores and the receipt prints.
    for (const auto& l : formas.linhas())
        ComboBox1->addItem(FormataNumero(QStringLiteral("00"), 0, l.at(0).toDouble()).trimmed() +
                           u' ' + l.at(1).toString());
    if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
}

void TFormPagaantes::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt can send a show event more than once for the same window; without the flag a later one
    // would run the lookup again and wipe a typed amount.
    if (mostrada_) return;
    mostrada_ = true;
    plat::ui::Guarda([this] { FormShow(); });
}

// Looks up whatever Edit1 holds at the first showing, so an opener may fill it beforehand. The
// result is ignored here: a missing slip is announced when the field is left, not on opening.
void TFormPagaantes::FormShow() {
    mostraComanda();
}

// Answers whether the slip exists, and leaves the normalised number in Edit1 so that the query and
// the screen agree.
bool TFormPagaantes::mostraComanda() {
    Edit1->setText(NormalizaComanda(Edit1->text()));
    const auto r = Logon().executa(QStringLiteral("select VALOR from CABMESA where MESA = ?"),
                                   {Edit1->text()});
    // Reset at each lookup, found or not, so that an amount typed for one slip is not carried over
    // to another.
    Edit2->setText(QStringLiteral("0"));
    Label4->setText(r.vazio() ? QStringLiteral("0,00")
                              : plat::text::formataFloat(QStringLiteral("0.00"),
                                                         r.primeiro("VALOR").toDouble()));
    return !r.vazio();
}

void TFormPagaantes::Edit1Exit() {
    if (mostraComanda()) return;
    plat::ui::ShowMessage(QStringLiteral("   Comanda não Localizada ...     |"));
    // The focus is already moving on while the exit handler runs, so the return to the field is
    // requested for afterwards.
    plat::ui::FocaDepois(Edit1);
}

void TFormPagaantes::BitBtn1Click() {
    // Register number 0 means that none is open, and no advance is taken then.
    if (CaixaAtual(Logon()) == 0) {
        plat::ui::ShowMessage(MsgCaixaFechado);
        return;
    }
    // Normalised again because the click may arrive before Edit1 has been left.
    const QString mesa = NormalizaComanda(Edit1->text());
    const auto valor = plat::text::leDinheiro(Edit2->text(), plat::text::Sinal::NaoNegativo);
    const QString forma = ComboBox1->currentText();
    // The short circuit keeps an unreadable or negative amount from reaching the update; past this
    // test the amount can be dereferenced.
    if (!valor || !SomaAntecipado(Logon(), mesa, *valor, forma)) {
        plat::ui::ShowMessage(kErro);
        plat::ui::Foca(Edit1);
        return;
    }
    PreparaBuffer(impdervo, Chamador::RecebimentoParcial);
    // Set after PreparaBuffer so that this size is the one that stands.
    impdervo.tamanhoFonte = 7;
    for (const QString& l : LinhasReciboParcial({mesa, QDate::currentDate(), forma, *valor}))
        impdervo.adiciona(l);
    // The advance is recorded: a failed receipt is told, and the window closes so that it is
    // not paid twice.
    plat::ui::Guarda([this] { Imprime(impdervo, Chamador::RecebimentoParcial); });
    accept();
}
