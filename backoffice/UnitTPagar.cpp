/*
 * Edits the installments of an invoice in a table that belongs to the caller. Confirming checks
 * the title against the rows on screen and then against the database, parses the date and the
 * amount, and appends a row. The grid shows that same table, and the total is summed again after
 * each change. Closing the window undoes nothing, as the rows are already in the caller's table.
 */
#include "backoffice/UnitTPagar.h"
#include "backoffice/PadraoCadastro.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/NotaEntrada.h"
#include "foundation/UnitLogon.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaMemoria.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The table is kept by reference, so it must outlive this window.
TFormTPagar::TFormTPagar(plat::data::TabelaMemoria& parcelas, QWidget* parent)
    : QDialog(parent), parcelas_(parcelas) {
    setObjectName("TFormTPagar");
    setWindowTitle("Lançamento Contas a Pagar");

    Edit1 = new QLineEdit;
    Edit1->setMaxLength(14);
    MaskEdit1 = new QLineEdit;
    plat::ui::MascaraData(MaskEdit1);
    Edit2 = new QLineEdit;
    plat::ui::VirgulaDecimal(Edit2);
    LabelTotal = new QLabel;
    LabelTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    DBGrid1 = new QTableView;
    auto* modelo = new plat::data::ModeloGrade(parcelas_, this);
    modelo->defineColunas({{"Titulo", "Titulo", 120, {}},
                           {"VENCIMENTO", "Vencimento", 90,
                            [](const QVariant& v) {
                                return v.isNull() ? QString() : v.toDate().toString("dd/MM/yy");
                            }},
                           {"VALOR", "Valor", 90, FormatoDecimal("0.00")}});
    plat::data::LigaGrade(DBGrid1, modelo);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    BitBtn1 = new QPushButton("Confirmar");
    BitBtn2 = new QPushButton("Excluir");
    BitBtn3 = new QPushButton("Retornar");

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel("Titulo"), 0, 0);
    campos->addWidget(Edit1, 1, 0);
    campos->addWidget(new QLabel("Vencimento"), 0, 1);
    campos->addWidget(MaskEdit1, 1, 1);
    campos->addWidget(new QLabel("Valor"), 0, 2);
    campos->addWidget(Edit2, 1, 2);
    auto* total = new QHBoxLayout;
    total->addStretch();
    total->addWidget(new QLabel("Total"));
    total->addWidget(LabelTotal);
    auto* botoes = new QHBoxLayout;
    // Push buttons in a Qt dialog react to Enter by default. That is turned off because Enter here
    // moves from field to field and clicks Confirmar from the last one.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addWidget(DBGrid1);
    layout->addLayout(total);
    layout->addLayout(botoes);

    plat::ui::EnterVai(Edit1, MaskEdit1);
    plat::ui::EnterVai(MaskEdit1, Edit2);
    plat::ui::EnterClica(Edit2, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormTPagar::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormTPagar::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormTPagar::BitBtn3Click);
    // The table may arrive with rows in it, so the total is shown from the start.
    MostraTotal();
}

void TFormTPagar::MostraTotal() {
    LabelTotal->setText(plat::text::formataFloat("0.00", parcelas_.soma("VALOR")));
}

void TFormTPagar::BitBtn1Click() {
    const QString titulo = Edit1->text().trimmed();
    Edit1->setText(titulo);
    // An empty title ends the attempt silently, before the total and the focus are touched.
    if (titulo.isEmpty()) return;
    // Titles are compared trimmed and with case respected. The rows typed here are checked as well
    // as the database, and a match among them spares the lookup.
    bool naLista = false;
    for (int i = 0; i < parcelas_.linhasVisiveis(); ++i)
        naLista = naLista || parcelas_.registroNaLinha(i).texto("Titulo").trimmed() == titulo;
    if (naLista || TituloCadastrado(Logon(), titulo)) {
        plat::ui::Mensagem(kTituloRepetido);
    } else {
        const auto vencimento = plat::text::leData(MaskEdit1->text());
        const auto valor = plat::text::leDinheiro(Edit2->text(), plat::text::Sinal::NaoNegativo);
        if (!vencimento || !valor) {
            plat::ui::Mensagem("|      Erro no Preenchimento...       |");
        } else {
            // The row is begun after all the checks have passed, so a bad date or amount leaves no
            // half-filled installment behind.
            parcelas_.acrescenta();
            parcelas_.define("Titulo", titulo);
            parcelas_.define("VENCIMENTO", *vencimento);
            parcelas_.define("VALOR", *valor);
            parcelas_.grava();
        }
    }
    MostraTotal();
    // The fields keep their text after a confirmation, so pressing Confirmar again unchanged
    // reports a repeated title.
    plat::ui::Foca(Edit1);
}

void TFormTPagar::BitBtn2Click() {
    // The question comes first; with no current row, even a yes deletes nothing.
    if (ConfirmaExclusao() && parcelas_.linhaAtual() >= 0) parcelas_.exclui();
    MostraTotal();
}

void TFormTPagar::BitBtn3Click() {
    close();
}
