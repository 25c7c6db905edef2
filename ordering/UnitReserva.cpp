/*
 * Keeps the table reservations: a grid over RESERVA with three fields that edit its current row.
 * mostra copies the row into the fields and remembers its ID in mostrado_; grava writes the fields
 * back to that ID when mudou_ says they changed. Moving to another row saves the old one before
 * showing the new one. Inserts, updates and deletes go straight to the database by SQL, and abre
 * then reads the rows again.
 */
#include "ordering/UnitReserva.h"

#include "foundation/Comanda.h"
#include "foundation/UnitLogon.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Datas.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// modelo_ is built over Reserva, so Reserva has to be constructed first. The connection is handed
// over as a function that returns Logon().
TFormReserva::TFormReserva(QWidget* parent)
    : QDialog(parent), Reserva([]() -> plat::db::Conexao& { return Logon(); }), modelo_(Reserva) {
    setObjectName(QStringLiteral("TFormReserva"));
    setWindowTitle(QStringLiteral(".; Reserva de Mesas :."));
    auto* g = new QGridLayout(this);
    DBEdit1 = new QLineEdit;
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    plat::ui::MascaraData(DBEdit1);
    DBEdit2 = new QLineEdit;
    DBEdit2->setObjectName(QStringLiteral("DBEdit2"));
    DBEdit2->setMaxLength(10);
    DBEdit3 = new QLineEdit;
    DBEdit3->setObjectName(QStringLiteral("DBEdit3"));
    plat::data::LimitaAColuna(DBEdit3, Logon(), "RESERVA", "CLIENTE");
    for (QLineEdit* e : {DBEdit2, DBEdit3}) plat::ui::Maiusculas(e);
    g->addWidget(new QLabel(QStringLiteral("Data")), 0, 0);
    g->addWidget(DBEdit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Mesa")), 1, 0);
    g->addWidget(DBEdit2, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Cliente")), 2, 0);
    g->addWidget(DBEdit3, 2, 1);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    modelo_.defineColunas({{QStringLiteral("DATA"), QString(), 0,
                            [](const QVariant& v) { return plat::text::formataData(v.toDate()); }},
                           {QStringLiteral("MESA"), QString(), 0, {}},
                           {QStringLiteral("CLIENTE"), QString(), 0, {}}});
    plat::data::LigaGrade(DBGrid1, &modelo_);
    g->addWidget(DBGrid1, 3, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    BtNova = new QPushButton(QStringLiteral("Nova Reserva"));
    BtAltera = new QPushButton(QStringLiteral("Alterar Reserva"));
    BtExclui = new QPushButton(QStringLiteral("Excluir Reserva"));
    BitBtn1 = new QPushButton(QStringLiteral("Confirmar"));
    BitBtn2 = new QPushButton(QStringLiteral("Retornar"));
    for (QPushButton* b : {BtNova, BtAltera, BtExclui, BitBtn1, BitBtn2}) botoes->addWidget(b);
    g->addLayout(botoes, 4, 0, 1, 2);
    resize(640, 480);

    plat::ui::EnterVai(DBEdit1, DBEdit2);
    plat::ui::EnterVai(DBEdit2, DBEdit3);
    plat::ui::EnterVai(DBEdit3, BitBtn1);
    plat::ui::AoSair(DBEdit2, [this] { DBEdit2Exit(); });
    // textEdited fires for typing but not for setText, so filling the fields in mostra does not
    // count as a change.
    for (QLineEdit* e : {DBEdit1, DBEdit2, DBEdit3})
        connect(e, &QLineEdit::textEdited, this, [this] { mudou_ = true; });
    plat::ui::Liga(BtNova, &QPushButton::clicked, this, &TFormReserva::NovaClick);
    plat::ui::Liga(BtAltera, &QPushButton::clicked, this, &TFormReserva::AlteraClick);
    plat::ui::Liga(BtExclui, &QPushButton::clicked, this, &TFormReserva::ExcluiClick);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormReserva::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
    // Edits are kept when another row becomes current.
    connect(&Reserva, &plat::data::Conjunto::rolou, this, [this] {
        plat::ui::Guarda([this] {
            // Comparing IDs ignores signals that leave the same row current, which would otherwise
            // overwrite a half-typed edit. grava must run before mostra, because mostrado_ and the
            // fields still belong to the previous row until mostra replaces them.
            if (Reserva.ativo() && Reserva.valor(QStringLiteral("ID")) != mostrado_) {
                grava();
                mostra();
            }
        });
    });
    abre();
}

// A null id loads every reservation; otherwise the grid holds that single row until the next full
// reload.
void TFormReserva::abre(const QVariant& id) {
    Reserva.fecha();
    if (id.isNull())
        Reserva.defineSql(QStringLiteral("select * from RESERVA order by ID"));
    else
        Reserva.defineSql(QStringLiteral("select * from RESERVA where ID = ?"), {id});
    Reserva.abre();
    mostra();
}

// With no rows the fields are emptied and mostrado_ becomes null, which is what stops grava and
// ExcluiClick from touching the database.
void TFormReserva::mostra() {
    const bool vazio = Reserva.vazio();
    mostrado_ = vazio ? QVariant() : Reserva.valor(QStringLiteral("ID"));
    DBEdit1->setText(vazio
                         ? QString()
                         : plat::text::formataData(Reserva.valor(QStringLiteral("DATA")).toDate()));
    DBEdit2->setText(vazio ? QString() : Reserva.texto(QStringLiteral("MESA")));
    DBEdit3->setText(vazio ? QString() : Reserva.texto(QStringLiteral("CLIENTE")));
    mudou_ = false;
}

// Writes to the row remembered in mostrado_, not to the dataset's current one, which may already
// be another.
void TFormReserva::grava() {
    if (!mudou_ || mostrado_.isNull()) return;
    // Saving can happen while the cursor is still in DBEdit2, before its exit step has normalised
    // the number.
    DBEdit2Exit();
    // A date that cannot be read is stored as null.
    const auto dia = plat::text::leData(DBEdit1->text());
    Logon().executa(
        QStringLiteral("update RESERVA set DATA = ?, MESA = ?, CLIENTE = ? where ID = ?"),
        {dia ? QVariant(*dia) : QVariant(), DBEdit2->text().left(10), DBEdit3->text().left(30),
         mostrado_});
    mudou_ = false;
}

// Pending edits are saved first, since abre replaces the fields. The row is inserted at once with
// today's date, and the user then fills it in as an ordinary edit.
void TFormReserva::NovaClick() {
    grava();
    // The ID is drawn first: reading the generator after the insert could give another
    // workstation's row.
    const int id = NovoId(QStringLiteral("RESERVA"));
    Logon().executa(QStringLiteral("insert into RESERVA (ID, DATA) values (?, ?)"),
                    {id, QDate::currentDate()});
    abre(id);
    plat::ui::Foca(DBEdit1);
}

void TFormReserva::AlteraClick() {
    plat::ui::Foca(DBEdit1);
}

void TFormReserva::DBEdit2Exit() {
    DBEdit2->setText(NormalizaComanda(DBEdit2->text()));
}

void TFormReserva::BitBtn1Click() {
    // Forces the write even if nothing was typed; grava still does nothing when no row is shown.
    mudou_ = true;
    grava();
    // Copied because abre shows the first row of the full list and so overwrites mostrado_.
    // Locating the ID afterwards returns the user to the reservation just saved.
    const QVariant id = mostrado_;
    abre();
    if (!id.isNull()) Reserva.localiza(QStringLiteral("ID"), id);
}

void TFormReserva::ExcluiClick() {
    if (!mostrado_.isNull())
        Logon().executa(QStringLiteral("delete from RESERVA where ID = ?"), {mostrado_});
    // Cleared before reopening, so that a row change during abre does not try to save edits of the
    // deleted reservation.
    mudou_ = false;
    abre();
}
