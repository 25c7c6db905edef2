/*
 * Opens, closes and reopens the cash register and holds the dialog that does so. The shared state
 * is CONTCAIXA: CAIXA is 0 or null while the register is closed and otherwise its number,
 * NUMEDADOR is the last number given out, and CONTDATA gets one row per opening. AbreCaixa,
 * FechaCaixa and ReabreCaixa each write their change and its history line in one transaction, run
 * through ComRetentativa, and report by their result when the register was not in the state they
 * need. The dialog turns those results into labels and messages.
 */
#include "foundation/UnitAbrFec.h"

#include "foundation/Globais.h"
#include "foundation/Historico.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/db/Apura.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using plat::db::Conexao;
using plat::db::Transacao;

const QString kJaAberto = QStringLiteral("|         Caixa ja aberto...          |");

// A workstation that lost the race for the control row gets an update conflict; run again,
// it sees the other one's committed row and answers as the register now stands.
using plat::db::ComRetentativa;

// Makes sure the control row exists, because the updates that open the register can only change a
// row already there. It starts with zeros, closed and with no number used, so the first opening
// gets number 1.
void GaranteControle(Transacao& tr) {
    if (tr.executa("select count(*) as N from CONTCAIXA").primeiro("N").toInt() > 0) return;
    // With the table empty nothing else can be locked; the one-row GERAID lets only one
    // workstation insert the control row.
    tr.executa("select LINHA from GERAID with lock");
    // The test is repeated inside the insert because the count above ran before the lock was held.
    // RDB$DATABASE has exactly one row, so the select yields one row or none.
    tr.executa(
        "insert into CONTCAIXA (CAIXA, NUMEDADOR) select 0, 0 from RDB$DATABASE "
        "where not exists (select 1 from CONTCAIXA)");
}

}  // namespace

// A null CAIXA reads as 0 and so counts as closed.
int CaixaAtual(Conexao& c) {
    return c.executa("select first 1 CAIXA from CONTCAIXA").primeiro("CAIXA").toInt();
}

std::optional<int> AbreCaixa(Conexao& c, const QDate& data, double abertura,
                             const QString& operador) {
    return ComRetentativa(
        [&]() -> std::optional<int> {
            auto tr = c.inicia();
            GaranteControle(*tr);
            // One statement both checks that the register is closed and takes the next number, so
            // two workstations cannot both open it. Both expressions read the old counter: with
            // NUMEDADOR at 41, CAIXA and NUMEDADOR both become 42.
            const auto r = tr->executa(
                "update CONTCAIXA set CAIXA = COALESCE(NUMEDADOR,0)+1, "
                "NUMEDADOR = COALESCE(NUMEDADOR,0)+1 where COALESCE(CAIXA,0) = 0 returning CAIXA");
            const QVariant numero = r.primeiro("CAIXA");
            // No row changed means the register is already open; this leaves before anything is
            // written to CONTDATA or the history.
            if (r.afetadas() == 0 || numero.isNull()) return std::nullopt;
            // The column is 20 characters wide.
            tr->executa(
                "insert into CONTDATA (CAIXA, DATA, ABERTURA, OPERADOR) values (?, ?, ?, ?)",
                {numero, data, abertura, operador.left(20)});
            RegistraHistorico(*tr, operador, QStringLiteral("Abriu Caixa"));
            // The query passed along looks for the CONTDATA row with the number just taken, which
            // identifies this very opening.
            plat::db::CommitApurado(c, *tr, "select 1 from CONTDATA where CAIXA = ?", {numero});
            return numero.toInt();
        },
        3, plat::db::Ocupado(CaixaEmUso));
}

bool FechaCaixa(Conexao& c, const QString& operador) {
    return ComRetentativa(
        [&] {
            auto tr = c.inicia();
            // NUMEDADOR is left alone, so after register 42 is closed the next opening gets 43. An
            // empty control table changes no row and gives the same answer as a closed register,
            // so GaranteControle is not needed here.
            const auto r =
                tr->executa("update CONTCAIXA set CAIXA = 0 where COALESCE(CAIXA,0) <> 0");
            if (r.afetadas() == 0) return false;
            RegistraHistorico(*tr, operador, QStringLiteral("Fechou Caixa"));
            plat::db::CommitApurado(c, *tr, "select 1 from CONTCAIXA where CAIXA = 0");
            return true;
        },
        3, plat::db::Ocupado(CaixaEmUso));
}

// Makes an earlier register current again, in the order of its answers: an open register is
// reported first, then a number without a CONTDATA row. The counter does not move: reopening 40
// with NUMEDADOR at 42 still makes the next new register 43. No new CONTDATA row is written.
Reabertura ReabreCaixa(Conexao& c, int numero, const QString& operador) {
    return ComRetentativa(
        [&] {
            auto tr = c.inicia();
            GaranteControle(*tr);
            if (tr->executa("select first 1 CAIXA from CONTCAIXA").primeiro("CAIXA").toInt() != 0)
                return Reabertura::JaAberto;
            if (tr->executa("select count(*) as N from CONTDATA where CAIXA = ?", {numero})
                    .primeiro("N")
                    .toInt() == 0)
                return Reabertura::Inexistente;
            // The condition repeats the first check at the moment of writing, so a register opened
            // in between is not replaced by this number.
            const auto r =
                tr->executa("update CONTCAIXA set CAIXA = ? where COALESCE(CAIXA,0) = 0", {numero});
            if (r.afetadas() == 0) return Reabertura::JaAberto;
            RegistraHistorico(*tr, operador, QStringLiteral("Reabriu Caixa"));
            plat::db::CommitApurado(c, *tr, "select 1 from CONTCAIXA where CAIXA = ?", {numero});
            return Reabertura::Reaberto;
        },
        3, plat::db::Ocupado(CaixaEmUso));
}

TFormAbrFec::TFormAbrFec(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormAbrFec");
    setWindowTitle("Abertura e Fechamento do Movimento do Caixa");

    Label1 = new QLabel;
    Label2 = new QLabel;
    Edit1 = new QLineEdit;
    Edit1->setReadOnly(true);
    // The operator is only shown here; the value comes from OperadorAtual, so the field takes
    // neither typing nor focus.
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit2 = new QLineEdit;
    plat::ui::MascaraData(Edit2);
    Edit3 = new QLineEdit("0");
    BitBtn1 = new QPushButton("&Confirme");
    Edit4 = new QLineEdit("0");
    BitBtn2 = new QPushButton("Confirmar");
    BitBtn3 = new QPushButton("&Fechar Caixa");
    BitBtn4 = new QPushButton("&Abrir Novo Movimento de Caixa");
    BitBtn5 = new QPushButton;
    BitBtn6 = new QPushButton("&Retornar");

    auto* v = new QVBoxLayout(this);
    auto* topo = new QGridLayout;
    topo->addWidget(Label1, 0, 0, 1, 2);
    topo->addWidget(new QLabel("Movimento de Caixa N."), 1, 0);
    topo->addWidget(Label2, 1, 1);
    topo->addWidget(new QLabel("Nome Operador"), 2, 0);
    topo->addWidget(Edit1, 2, 1);
    v->addLayout(topo);

    auto* abertura = new QGroupBox;
    auto* ga = new QGridLayout(abertura);
    ga->addWidget(new QLabel("Data"), 0, 0);
    ga->addWidget(Edit2, 1, 0);
    ga->addWidget(new QLabel("Valor abertura do caixa"), 0, 1);
    ga->addWidget(Edit3, 1, 1);
    ga->addWidget(BitBtn1, 1, 2);
    v->addWidget(abertura);

    auto* reabre = new QGroupBox;
    auto* gr = new QGridLayout(reabre);
    gr->addWidget(new QLabel("Reabrir Caixa de numero"), 0, 0);
    gr->addWidget(Edit4, 1, 0);
    gr->addWidget(BitBtn2, 1, 1);
    gr->addWidget(new QLabel("somente p/alterar lancamentos"), 2, 0, 1, 2);
    v->addWidget(reabre);

    auto* botoes = new QGridLayout;
    botoes->addWidget(BitBtn3, 0, 0);
    botoes->addWidget(BitBtn4, 0, 1);
    botoes->addWidget(BitBtn5, 1, 0);
    botoes->addWidget(BitBtn6, 1, 1);
    v->addLayout(botoes);

    plat::ui::EnterVai(Edit2, Edit3);
    plat::ui::EnterVai(Edit3, BitBtn1);
    plat::ui::AoTeclar(Edit3, [this](QKeyEvent& e) { return Edit3KeyPress(e); });
    plat::ui::EnterFaz(Edit4, [this] { BitBtn2Click(); });
    // Leaving the number field any way reopens, as "Confirmar" does; a leaving button does not.
    plat::ui::AoSair(Edit4, [this] { BitBtn2Click(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormAbrFec::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormAbrFec::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormAbrFec::BitBtn3Click);
    plat::ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormAbrFec::BitBtn4Click);
    plat::ui::Liga(BitBtn5, &QPushButton::clicked, this, &TFormAbrFec::BitBtn5Click);
    plat::ui::Liga(BitBtn6, &QPushButton::clicked, this, &TFormAbrFec::BitBtn6Click);
    // finished is emitted for accept and reject alike, so FormClose runs whichever way the dialog
    // ends.
    plat::ui::Liga(this, &QDialog::finished, this, &TFormAbrFec::FormClose);

    // Comes last because FormCreate fills and disables widgets that must already exist.
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormAbrFec::FormCreate() {
    BitBtn5->setText("Reabrir Movimento &Caixa\nJa fechado..");
    Edit1->setText(OperadorAtual);
    // Both input areas start disabled; BitBtn4 enables the opening fields and BitBtn5 the
    // reopening ones, so neither can be confirmed before it is chosen.
    HabilitaAbertura(false);
    Edit4->setEnabled(false);
    BitBtn2->setEnabled(false);
    MostraEstado();
}

void TFormAbrFec::FormClose() {
    // The opener reopens what it needs; what it had open may now be stale.
    TTabela& t = Tabela();
    t.TabCabMesa.fecha();
    t.Tabsenha.fecha();
    t.TabContData.fecha();
    t.TabContCaixa.fecha();
}

void TFormAbrFec::MostraEstado() {
    MostraCaixa(CaixaAtual(Logon()));
}

// Shows a number the caller already knows, without a query; 42 appears as "0000042" and 0 as
// closed with an empty number.
void TFormAbrFec::MostraCaixa(int caixa) {
    Label1->setText(caixa != 0 ? "Caixa Aberto" : "Caixa Fechado");
    Label2->setText(caixa != 0 ? FormataNumero("0000000", 7, caixa) : QString());
}

void TFormAbrFec::HabilitaAbertura(bool sim) {
    Edit2->setEnabled(sim);
    Edit3->setEnabled(sim);
    BitBtn1->setEnabled(sim);
}

void TFormAbrFec::BitBtn3Click() {
    // Open comandas do not block the closing; they only bring up a question, and any answer but
    // Sim leaves the register open.
    const int abertas = Logon().executa("select count(*) as N from CABMESA").primeiro("N").toInt();
    if (abertas > 0) {
        const int r = plat::ui::Mensagem("| Existe(m) " + QString::number(abertas) +
                                             " comanda(s) s/fechar!\n Fecha o caixa assim mesmo ?",
                                         "Mensagem", plat::ui::Icone::Pergunta,
                                         plat::ui::Sim | plat::ui::Nao, plat::ui::Nao);
        if (r != plat::ui::Sim) return;
    }
    // False means there was no open register left to close, for example because another
    // workstation closed it first.
    if (!FechaCaixa(Logon(), OperadorAtual)) {
        plat::ui::ShowMessage("|         Caixa ja Fechado...          |");
        return;
    }
    // Known from the write: a read after it that met a loss would tell a failure.
    MostraCaixa(0);
    plat::ui::ShowMessage("|             O Caixa foi Fechado             |");
}

// Only prepares the fields, with today as the date; whether a register is already open is checked
// on confirming, in BitBtn1Click.
void TFormAbrFec::BitBtn4Click() {
    HabilitaAbertura(true);
    Edit2->setText(plat::text::formataData(QDate::currentDate()));
    plat::ui::Foca(Edit2);
}

bool TFormAbrFec::Edit3KeyPress(QKeyEvent& tecla) {
    const QString t = tecla.text();
    // Keys without a printable character, such as Enter and Backspace, pass through without a
    // check.
    if (t.isEmpty() || t.at(0) < u' ') return false;
    if (Edit3->text().trimmed().isEmpty()) Edit3->setText("0");
    // This tests the text as it stood before the current key, so a wrong character is found at the
    // next key press; the last character is then removed and the new key is not added.
    if (!plat::text::leDinheiro(Edit3->text())) {
        plat::ui::ShowMessage("|    erro no preencimento    -> " + Edit3->text() + "  |");
        Edit3->setText(Edit3->text().chopped(1));
        return true;
    }
    if (t == u".") {
        // A typed point is entered as the decimal comma: "12" followed by a point becomes "12,".
        Edit3->insert(QStringLiteral(","));
        return true;
    }
    return false;
}

void TFormAbrFec::BitBtn1Click() {
    // Both fields are read before the database is touched; a negative amount is refused like an
    // unreadable one.
    const auto valor = plat::text::leDinheiro(Edit3->text(), plat::text::Sinal::NaoNegativo);
    const auto dia = plat::text::leData(Edit2->text());
    if (!valor || !dia) {
        plat::ui::ShowMessage("|        Preencha os Campos Data e Valor       |");
        plat::ui::Foca(Edit2);
        return;
    }
    // This early check only saves a needless attempt. AbreCaixa decides again in its own
    // transaction, and an empty `numero` below means another workstation opened the register in
    // between.
    if (CaixaAtual(Logon()) != 0) {
        plat::ui::ShowMessage(kJaAberto);
        return;
    }
    HabilitaAbertura(false);
    std::optional<int> numero;
    try {
        numero = AbreCaixa(Logon(), *dia, *valor, OperadorAtual);
    } catch (...) {
        // Nothing was written: the typed date and float stay for another try.
        HabilitaAbertura(true);
        throw;
    }
    if (!numero) {
        // Reads the register again, because the number now open was given out elsewhere and is not
        // known here.
        MostraEstado();
        plat::ui::ShowMessage(kJaAberto);
        return;
    }
    MostraCaixa(*numero);
    plat::ui::ShowMessage("|             Foi Aberto Novo Caixa             |");
    accept();
}

void TFormAbrFec::BitBtn5Click() {
    Edit4->setEnabled(true);
    BitBtn2->setEnabled(true);
    plat::ui::Foca(Edit4);
}

void TFormAbrFec::BitBtn2Click() {
    // Enter, the button and leaving the field all lead here. Once a run has disabled Edit4, a
    // later one of these events stops at this line and does not reopen again.
    if (!Edit4->isEnabled()) return;
    const auto lido = plat::text::leInteiro(Edit4->text());
    // Text that is not a whole number is tried as 0, and the field is set to show the same value.
    if (!lido) Edit4->setText("0");
    const Reabertura r = ReabreCaixa(Logon(), lido.value_or(0), OperadorAtual);
    if (r == Reabertura::JaAberto) plat::ui::ShowMessage(kJaAberto);
    if (r == Reabertura::Inexistente)
        plat::ui::ShowMessage("|       Caixa nao encontrado...        |");
    // After a reopening the number is known from the write; with the other two results the stored
    // state has to be read to show what is current.
    if (r == Reabertura::Reaberto)
        MostraCaixa(lido.value_or(0));
    else
        MostraEstado();
    Edit4->setEnabled(false);
    BitBtn2->setEnabled(false);
    plat::ui::FocaDepois(BitBtn6);
}

// Closes the dialog without undoing anything: a closing or reopening done before is already
// committed.
void TFormAbrFec::BitBtn6Click() {
    reject();
}
