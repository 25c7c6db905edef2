/*
 * Moves single units of a comanda's items to another comanda, and holds the steps shared with
 * TFormMudaMesa. Leaving the origin field loads its units into Origem, one line each, and leaving
 * the destination field checks that comanda or opens it. Enter, Space or a double click toggles
 * the mark of a line, and mostraOrigem redraws the grid from Origem. BitBtn1Click sends the marked
 * units to TransfereUnidades, and once that succeeds it offers a voucher. The reason typed in
 * Edit3 goes only to that voucher.
 */
#include "ordering/UnitMudMes.h"

#include "foundation/Comanda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "ordering/Comandas.h"
#include "ordering/Comprovantes.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTime>

#include <algorithm>

namespace ui = plat::ui;

namespace trocamesa {

// The normalised number is written back to the field before the lookup, so what the user sees is
// what is searched. An empty field answers false without a message, which lets the user pass
// through it. Both output arguments are left untouched whenever the answer is false.
bool Origem(QLineEdit* campo, QVector<UnidadeMesa>& unidades, QString& garcom) {
    const QString mesa = NormalizaComanda(campo->text());
    campo->setText(mesa);
    if (mesa.isEmpty()) return false;
    // The count is what tells an unknown comanda from an existing one that merely has no items,
    // since both would give an empty list of units.
    if (Logon()
            .executa(QStringLiteral("select count(*) as N from CABMESA where MESA = ?"), {mesa})
            .primeiro("N")
            .toInt() == 0) {
        ui::ShowMessage(kOrigemNaoLocalizada);
        ui::FocaDepois(campo);
        return false;
    }
    garcom = GarcomDaComanda(mesa);
    unidades = UnidadesDaComanda(Logon(), mesa);
    return true;
}

// The left join keeps a comanda whose waiter has no row in VENDEDOR. Code 7 with the name ANA
// gives "7 ANA", code 7 without a name gives "7" after trimming, and an unknown comanda gives an
// empty text.
QString GarcomDaComanda(const QString& mesa) {
    const auto r = Logon().executa(
        QStringLiteral("select first 1 c.VENDEDOR, v.NOME from CABMESA c left join VENDEDOR v on "
                       "v.CODIGO = c.VENDEDOR where c.MESA = ?"),
        {mesa});
    return (r.primeiro("VENDEDOR").toString() + u' ' + r.primeiro("NOME").toString()).trimmed();
}

// The checks run from cheapest to most lasting: equality with the origin, existence, the user's
// consent, the validity of the number, and only then the insertion. A comanda opened here exists
// from this moment, even if the user later leaves the window without moving anything.
bool Destino(QLineEdit* campo, const QString& origem) {
    const QString mesa = NormalizaComanda(campo->text());
    campo->setText(mesa);
    // Only the typed side is normalised here, so the caller has to pass an origin that already
    // went through NormalizaComanda. Both windows rewrite Edit1 that way when it is left.
    if (mesa == origem.trimmed()) {
        ui::ShowMessage(kNomesIguais);
        ui::FocaDepois(campo);
        return false;
    }
    if (Logon()
            .executa(QStringLiteral("select count(*) as N from CABMESA where MESA = ?"), {mesa})
            .primeiro("N")
            .toInt() > 0)
        return true;
    if (ui::Mensagem(QStringLiteral("Mesa não foi aberta, dejesa abrir?"), QStringLiteral("Aviso"),
                     ui::Icone::Pergunta, ui::Sim | ui::Nao, ui::Sim) != ui::Sim) {
        ui::ShowMessage(kDestinoNaoLocalizado);
        ui::FocaDepois(campo);
        return false;
    }
    // A form the opening purge deletes would take the moved items with it.
    if (!NumeroMovivel(mesa)) {
        ui::ShowMessage(kNumeroInvalido);
        ui::FocaDepois(campo);
        return false;
    }
    NovaComanda n;
    n.mesa = mesa;
    n.cliente = 1;
    const QTime agora = QTime::currentTime();
    // Rebuilt from its parts to drop the milliseconds: 14:05:09.730 is stored as 14:05:09.
    n.hora = QTime(agora.hour(), agora.minute(), agora.second());
    n.data = QDate::currentDate();
    AbreComanda(Logon(), n);
    return true;
}

void Imprime(Chamador chamador, const QStringList& linhas) {
    BufferImpressao b;
    PreparaBuffer(b, chamador);
    for (const QString& l : linhas) b.adiciona(l);
    // The :: picks the global Imprime, which takes the buffer. Guarda keeps a printing error from
    // reaching the caller, which still has to close its window after a move that is already done.
    ui::Guarda([&] { ::Imprime(b, chamador); });
}

bool QuerComprovante() {
    return ui::Mensagem(QStringLiteral("Deseja imprimir comprovante ?"), QStringLiteral("Confirme"),
                        ui::Icone::Pergunta, ui::Sim | ui::Nao, ui::Nao) == ui::Sim;
}

}  // namespace trocamesa

TFormMudMes::TFormMudMes(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormMudMes"));
    setWindowTitle(QStringLiteral("Modança de Mesa"));
    auto* g = new QGridLayout(this);
    Edit1 = new QLineEdit;
    Edit2 = new QLineEdit;
    Edit3 = new QLineEdit;
    const char* nomes[] = {"Edit1", "Edit2", "Edit3"};
    int i = 0;
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) {
        e->setObjectName(QString::fromLatin1(nomes[i++]));
        // The reason gets an empty function because it is free text. The two comanda fields accept
        // only what CabeNaComanda allows.
        ui::Maiusculas(e, e == Edit3 ? std::function<bool(const QString&)>() : CabeNaComanda);
    }
    Edit1->setMaxLength(16);
    Edit2->setMaxLength(16);
    g->addWidget(new QLabel(QStringLiteral("Mesa origem")), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Mesa destino")), 1, 0);
    g->addWidget(Edit2, 1, 1);
    DBGrid1 = new QTableWidget(0, 5);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Codigo"), QStringLiteral("quant"),
                                        QStringLiteral("Produto"), QStringLiteral("Valor"),
                                        QStringLiteral("Transf")});
    // The cells are read-only because they merely mirror Origem; a mark changes through
    // DBGrid1DblClick.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    g->addWidget(DBGrid1, 2, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Motivo")), 3, 0);
    g->addWidget(Edit3, 3, 1);
    BitBtn1 = new QPushButton(QStringLiteral("Confirmar"));
    BitBtn2 = new QPushButton(QStringLiteral("Retornar"));
    g->addWidget(BitBtn1, 4, 0);
    g->addWidget(BitBtn2, 4, 1);
    resize(620, 520);

    ui::EnterVai(Edit1, Edit2);
    ui::EnterVai(Edit2, DBGrid1);
    ui::EnterVai(Edit3, BitBtn1);
    ui::AoSair(Edit1, [this] { Edit1Exit(); });
    ui::AoSair(Edit2, [this] { Edit2Exit(); });
    connect(DBGrid1, &QTableWidget::cellDoubleClicked, this,
            [this] { ui::Guarda([this] { DBGrid1DblClick(); }); });
    // Returning false leaves other keys, such as the arrows, to the table. Returning true marks
    // the key as handled.
    ui::AoTeclar(DBGrid1, [this](QKeyEvent& k) {
        if (k.key() != Qt::Key_Return && k.key() != Qt::Key_Enter && k.key() != Qt::Key_Space)
            return false;
        DBGrid1DblClick();
        return true;
    });
    ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormMudMes::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
}

// Reloading the origin rebuilds the list from the database, so marks made before are lost.
void TFormMudMes::Edit1Exit() {
    QVector<UnidadeMesa> u;
    if (!trocamesa::Origem(Edit1, u, garcom_)) return;
    Origem.clear();
    for (const UnidadeMesa& x : u) Origem.push_back({x, false});
    mostraOrigem();
}

void TFormMudMes::Edit2Exit() {
    trocamesa::Destino(Edit2, Edit1->text());
}

// Redraws every line from Origem while keeping the user's place. setItem takes ownership of the
// new item and deletes the one it replaces.
void TFormMudMes::mostraOrigem() {
    // With no current cell currentRow is -1, which becomes row 0.
    const int atual = std::max(0, DBGrid1->currentRow());
    DBGrid1->setRowCount(int(Origem.size()));
    for (int i = 0; i < Origem.size(); ++i) {
        const UnidadeMesa& u = Origem[i].unidade;
        const QStringList c = {u.codigo, QStringLiteral("1"), u.nome,
                               FormataNumero(QStringLiteral("0.00"), 0, u.valor).trimmed(),
                               Origem[i].transf ? QStringLiteral("OK") : QString()};
        for (int j = 0; j < c.size(); ++j) DBGrid1->setItem(i, j, new QTableWidgetItem(c[j]));
    }
    // The list may have shrunk since the last drawing: with row 4 current and 3 lines left, min(4,
    // 2) selects row 2.
    if (!Origem.isEmpty()) DBGrid1->setCurrentCell(std::min(atual, int(Origem.size()) - 1), 0);
}

// The grid row is used directly as the index into Origem, so the grid must keep the order of the
// list and must not be sorted on its own.
void TFormMudMes::DBGrid1DblClick() {
    const int i = DBGrid1->currentRow();
    if (i < 0 || i >= Origem.size()) return;
    Origem[i].transf = !Origem[i].transf;
    mostraOrigem();
}

// The button is disabled first so that a second click cannot start the same transfer again; both
// catch branches enable it for another try.
void TFormMudMes::BitBtn1Click() {
    BitBtn1->setEnabled(false);
    const QString origem = NormalizaComanda(Edit1->text());
    const QString destino = NormalizaComanda(Edit2->text());
    QVector<UnidadeMesa> marcadas;
    QVector<UnidadeComprovante> linhas;
    for (const LinhaOrigem& l : Origem)
        if (l.transf) {
            // The same units are gathered twice: marcadas drives the transfer, while linhas holds
            // just the name and price the voucher prints.
            marcadas << l.unidade;
            linhas.push_back({l.unidade.nome, l.unidade.valor});
        }
    // With nothing marked the window simply closes, without a transfer or a voucher.
    if (marcadas.isEmpty()) {
        accept();
        return;
    }
    try {
        TransfereUnidades(Logon(), origem, destino, marcadas);
    } catch (const RecusaMesa& r) {
        BitBtn1->setEnabled(true);
        ui::ShowMessage(r.texto());
        // This refusal means the list on screen is out of date, so it is read again and the user
        // has to mark the units anew. Other refusals keep the marks.
        if (r.texto() == kItemJaMovido) Edit1Exit();
        return;
    } catch (...) {
        BitBtn1->setEnabled(true);
        throw;
    }
    // Asked only after the transfer succeeded, so no voucher is printed for a refused move.
    if (trocamesa::QuerComprovante())
        trocamesa::Imprime(Chamador::TransferenciaItens,
                           ComprovanteTrocaMesa(origem, garcom_, Edit3->text(), destino, linhas));
    accept();
}
