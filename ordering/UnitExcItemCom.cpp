/*
 * Deletes a single item of a slip, picked in a grid of that slip's MESA rows. The caller puts the
 * slip into Label5 before the dialog is shown, and FormShow loads the rows from it. Signals of the
 * dataset keep the product and quantity in step with the grid's cursor. Confirming deletes the
 * current row by its ID, copies the result into the hidden labels and prints a voucher if one is
 * wanted.
 */
#include "ordering/UnitExcItemCom.h"

#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "ordering/Comprovantes.h"
#include "ordering/OperacoesMesa.h"
#include "ordering/UnitMudMes.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

TFormExcItemCom::TFormExcItemCom(QWidget* parent)
    : QDialog(parent), Mesa([]() -> plat::db::Conexao& { return Logon(); }), modelo_(Mesa) {
    setObjectName(QStringLiteral("TFormExcItemCom"));
    setWindowTitle(QStringLiteral("Exclui Lançamento Comanda"));
    auto* g = new QGridLayout(this);
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    modelo_.defineColunas({{QStringLiteral("CODIGO"), QString(), 0, {}},
                           {QStringLiteral("NOMEP"), QString(), 0, {}},
                           {QStringLiteral("QUANT"), QString(), 0, {}},
                           {QStringLiteral("VALOR"), QString(), 0, {}}});
    plat::data::LigaGrade(DBGrid1, &modelo_);
    DBText1 = new QLabel;
    DBText1->setObjectName(QStringLiteral("DBText1"));
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // For display only: the deletion is given the row's ID and no quantity, so part of a row
    // cannot be chosen here.
    Edit2->setReadOnly(true);
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    plat::ui::Maiusculas(Edit1);
    // These four are never added to the layout, so they need the dialog as parent to be deleted
    // with it.
    Label5 = new QLabel(this);
    Label6 = new QLabel(this);
    Label7 = new QLabel(this);
    Label8 = new QLabel(this);
    const char* nomes[] = {"Label5", "Label6", "Label7", "Label8"};
    int i = 0;
    // The names are taken by position, so this list and the array above must keep the same order.
    for (QLabel* l : {Label5, Label6, Label7, Label8}) {
        l->setObjectName(QString::fromLatin1(nomes[i++]));
        l->hide();
    }
    BitBtn2 = new QPushButton(QStringLiteral("Confirmar"));
    BitBtn1 = new QPushButton(QStringLiteral("Retornar"));
    g->addWidget(DBGrid1, 0, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Produto")), 1, 0);
    g->addWidget(DBText1, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Quantidade")), 2, 0);
    g->addWidget(Edit2, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Motivo")), 3, 0);
    g->addWidget(Edit1, 3, 1);
    g->addWidget(BitBtn2, 4, 0);
    g->addWidget(BitBtn1, 4, 1);
    resize(560, 440);
    plat::ui::EnterVai(Edit1, BitBtn2);
    // One signal reports a move of the cursor and the other a change of the data; the product and
    // quantity shown depend on both.
    connect(&Mesa, &plat::data::Conjunto::rolou, this,
            [this] { plat::ui::Guarda([this] { mostraAtual(); }); });
    connect(&Mesa, &plat::data::Conjunto::dadosMudaram, this,
            [this] { plat::ui::Guarda([this] { mostraAtual(); }); });
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormExcItemCom::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
}

// Loading at show time and not in the constructor leaves the caller room to set Label5 and the
// operator first. Each further show loads the rows again.
void TFormExcItemCom::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    plat::ui::Guarda([this] { FormShow(); });
}

void TFormExcItemCom::FormShow() {
    // An operator set directly wins; the dynamic property is only the fallback.
    if (Operador.isEmpty()) Operador = property("Operador").toString();
    Mesa.fecha();
    Mesa.defineSql(QStringLiteral("select * from MESA where MESA = ? order by ID"),
                   {Label5->text()});
    Mesa.abre();
    mostraAtual();
}

// Tests for an open dataset before asking whether it is empty, and blanks both fields in either
// case, for instance on a slip without items.
void TFormExcItemCom::mostraAtual() {
    const bool vazio = !Mesa.ativo() || Mesa.vazio();
    DBText1->setText(vazio ? QString() : Mesa.texto(QStringLiteral("NOMEP")));
    Edit2->setText(vazio ? QString() : plat::text::textoFloat(Mesa.real(QStringLiteral("QUANT"))));
}

void TFormExcItemCom::BitBtn2Click() {
    if (!Mesa.ativo() || Mesa.vazio()) {
        plat::ui::ShowMessage(kItemNaoLocalizado);
        return;
    }
    // The ID identifies the row even when the same product was entered on the slip more than once.
    const int id = int(Mesa.inteiro(QStringLiteral("ID")));
    ItemExcluido item;
    try {
        item = ExcluiItem(Logon(), id, {Operador, Edit1->text(), QDateTime::currentDateTime()});
    } catch (const RecusaMesa& r) {
        plat::ui::ShowMessage(r.texto());
        // Loads the rows again after a refusal, so the next attempt starts from what the table
        // holds now.
        FormShow();
        return;
    }
    // From here on the values come from what ExcluiItem returned, not from the grid, so the labels
    // and the voucher describe the row that was deleted.
    Label5->setText(item.mesa);
    Label8->setText(item.nome);
    Label7->setText(FormataNumero(QStringLiteral("#0.00"), 12, item.valor));
    // Declining the voucher does not undo anything: the item is already deleted, and the dialog is
    // accepted either way.
    if (trocamesa::QuerComprovante())
        trocamesa::Imprime(Chamador::ExclusaoItem,
                           ComprovanteExclusaoItem(item.mesa, Label6->text(), item.nome,
                                                   plat::text::textoFloat(item.quant),
                                                   Label7->text().trimmed(), Edit1->text()));
    accept();
}
