/*
 * Empties chosen areas of the database and then closes the shared tables, so that no window goes
 * on with rows that are gone. The user marks up to five areas; BitBtn1Click runs the statements of
 * each marked one in a single transaction. Fields, captions and statement lists are matched by
 * position alone, so a new area must take the same place in all of them.
 */
#include "foundation/UnitLimpa.h"

#include "foundation/CamposSimNao.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace {

// The statements of each area, in the order of the fields.
const std::vector<std::vector<const char*>>& Comandos() {
    // Areas may overlap: estfic is emptied by the first and second, Servico by the second and
    // fifth. With both marked, the later delete simply finds no rows. The fifth area keeps the
    // rows of RecArq and estfic but sets their register number to '0', since the period tables
    // ContData and ContCaixa are emptied with it.
    static const std::vector<std::vector<const char*>> c = {
        {"delete from produtos ", "delete from estfic ", "delete from TIPBAIXA ",
         "delete from KitMaster ", "delete from KITPROD "},
        {"delete from estfic ", "update produtos set estgeral = '0'", "delete from Servico "},
        {"delete from RecFic", "delete from RecArq"},
        {"delete from PagFic", "delete from PagArq"},
        {"delete from DespLoja", "delete from Servico", "delete from Fatura", "delete from CabMesa",
         "delete from Mesa", "delete from Couver", "delete from Sangria",
         "update RecArq set caixa = '0',caixaBaixa = '0'", "update estfic set caixa = '0'",
         "delete from ContData", "delete from ContCaixa"},
    };
    return c;
}

}  // namespace

TFormLimpa::TFormLimpa(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormLimpa");
    setWindowTitle("Reorganiza todos os Arquivos");
    const char* const rotulos[] = {"Arquivo de Produtos", "Ficha de Movimento do estoque",
                                   "Contas a Receber", "Contas a Pagar",
                                   "Controle de Caixa/Faturamento"};
    QLineEdit** campos[] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Marque  S para os arquivos que deseja zerar"), 0, 0, 1, 2);
    // Each field starts with "N", so confirming an untouched window deletes nothing.
    for (int i = 0; i < 5; ++i) {
        *campos[i] = new QLineEdit("N");
        plat::ui::Maiusculas(*campos[i]);
        g->addWidget(new QLabel(rotulos[i]), i + 1, 0);
        g->addWidget(*campos[i], i + 1, 1);
    }
    BitBtn1 = new QPushButton("Confirmar");
    BitBtn2 = new QPushButton("Retornar");
    g->addWidget(BitBtn1, 6, 0);
    g->addWidget(BitBtn2, 6, 1);

    const auto areas = Areas();
    // Links each field to the next one and the last to the confirm button; the order comes from
    // Areas().
    for (std::size_t i = 0; i < areas.size(); ++i) {
        QLineEdit* e = areas[i];
        SaidaSimNao(e, QStringLiteral("N"));
        if (i + 1 < areas.size())
            plat::ui::EnterVai(e, areas[i + 1]);
        else
            plat::ui::EnterVai(e, BitBtn1);
    }
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormLimpa::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormLimpa::BitBtn2Click);
    plat::ui::Liga(this, &QDialog::finished, this, &TFormLimpa::FormClose);
}

// The index in this array selects the list in Comandos(), so reordering it would empty the wrong
// tables.
std::array<QLineEdit*, 5> TFormLimpa::Areas() const {
    return {Edit1, Edit2, Edit3, Edit4, Edit5};
}

void TFormLimpa::BitBtn1Click() {
    // Keeps a second press from starting the deletion again while the first is running.
    BitBtn1->setEnabled(false);
    // All the marked areas or none: a failure rolls every one of them back.
    const auto areas = Areas();
    plat::db::EmTransacao(
        Logon(),
        [&](plat::db::Transacao& tr) {
            // Only a capital "S", spaces around it aside, marks an area; "N", a blank or any other
            // text skips it. With "S" in Edit1 and Edit3, lists 0 and 2 run, in that order.
            for (std::size_t i = 0; i < areas.size(); ++i)
                if (areas[i]->text().trimmed() == u"S")
                    for (const char* sql : Comandos()[i]) tr.executa(QString::fromLatin1(sql));
        },
        3, plat::db::Ocupado(kLimpezaEmUso));
    // Reached only when the transaction has gone through; an exception skips both the message and
    // accept().
    plat::ui::ShowMessage("|       Processo Concluindo       |");
    accept();
}

void TFormLimpa::BitBtn2Click() {
    reject();
}

// Connected to finished, so the tables are closed after a cancel as well as after a deletion.
void TFormLimpa::FormClose() {
    // Every window reads these again with their new content.
    TTabela& t = Tabela();
    for (plat::data::Conjunto* c : std::initializer_list<plat::data::Conjunto*>{
             &t.Tabsenha,  &t.TabEmpresa, &t.TabCliente,  &t.TabProd,      &t.TabForne,
             &t.TabEstFic, &t.TabTipos,   &t.TabDespesas, &t.TabVendedor,  &t.TabRecArq,
             &t.TabRecFic, &t.Tabservico, &t.TabTipBaixa, &t.TabkitMaster, &t.TabKitProd,
             &t.TabFatura, &t.TabCabMesa, &t.TabMesa,     &t.TabCouver,    &t.TabPagArq,
             &t.TabPagFic, &t.TabSangra,  &t.TabContData, &t.TabContCaixa, &t.TabBalancete})
        c->fecha();
}
