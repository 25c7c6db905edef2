/*
 * Runs the dialog that settles all open titles of one customer on a given date. Opening it checks
 * for an open cash register, and without one the inputs are disabled. Leaving the code box or
 * using the search button shows the customer's name, but confirming reads the code again from the
 * box and not from that label. Confirmation validates the input, asks the user, and hands the work
 * to BaixaAutomatica, whose result tells how many titles were settled or that no register was
 * open.
 */
#include "finance/UnitBaiTodos.h"

#include "finance/ContaCorrente.h"
#include "finance/Formularios.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TFormBaiTodos::TFormBaiTodos(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormBaiTodos");
    setWindowTitle("Baixa todas as Dup. de um cliente");
    Edit2 = new QLineEdit("0");
    SpeedButton1 = new QToolButton;
    SpeedButton1->setText("...");
    plat::ui::SemFoco(SpeedButton1);
    Label3 = new QLabel;
    MaskEdit3 = new QLineEdit;
    plat::ui::MascaraData(MaskEdit3);
    Label13 = new QLabel;
    BitBtn3 = new QPushButton("F7/Con&firmar");
    BitBtn4 = new QPushButton("F8/&Retornar");
    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Codigo do cliente"), 0, 0);
    g->addWidget(Edit2, 0, 1);
    g->addWidget(SpeedButton1, 0, 2);
    g->addWidget(new QLabel("Nome do Cliente"), 1, 0);
    g->addWidget(Label3, 1, 1, 1, 2);
    g->addWidget(new QLabel("Data da baixa"), 2, 0);
    g->addWidget(MaskEdit3, 2, 1);
    g->addWidget(new QLabel("Status do Caixa"), 3, 0);
    g->addWidget(Label13, 3, 1, 1, 2);
    MontaJanela(this, g, {BitBtn3, BitBtn4});
    plat::ui::EnterVai(Edit2, MaskEdit3);
    plat::ui::EnterVai(MaskEdit3, BitBtn3);
    plat::ui::AoEntrar(Edit2, [this] { Edit2Enter(); });
    plat::ui::AoSair(Edit2, [this] { Edit2Exit(); });
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormBaiTodos::SpeedButton1Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormBaiTodos::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn4);
    // Comes last because it writes to the label and may disable widgets that must already exist.
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormBaiTodos::FormCreate() {
    if (CaixaAtual(Logon()) != 0)
        Label13->setText(CaixaAbertoTexto);
    else
        CaixaFechou();
}

// Leaves only the return button usable. It serves both a register found closed on opening and one
// found closed when confirming.
void TFormBaiTodos::CaixaFechou() {
    Label13->setText(CaixaFechado);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit2, MaskEdit3, SpeedButton1, BitBtn3})
        w->setEnabled(false);
}

void TFormBaiTodos::Edit2Enter() {
    Label3->clear();
}

void TFormBaiTodos::Edit2Exit() {
    // A code of no customer shows no name.
    const auto codigo = CodigoCliente(Edit2->text());
    // Text that gives no code skips the read and ends, like an unknown customer, in an empty name.
    const auto c = codigo ? LeCliente(Logon(), *codigo) : std::nullopt;
    Label3->setText(c ? c->nome : QString());
}

void TFormBaiTodos::SpeedButton1Click() {
    if (const auto c = PedeCliente(this)) {
        Edit2->setText(QString::number(c->codigo));
        Label3->setText(c->nome);
    }
}

void TFormBaiTodos::BitBtn3Click() {
    const auto codigo = CodigoCliente(Edit2->text());
    const auto dia = plat::text::leData(MaskEdit3->text());
    if (!codigo || !dia) {
        plat::ui::Mensagem("    Codigo ou Data da Baixa invalida...   ");
        return;
    }
    // The customer is read again here, because the name shown may be missing or belong to an
    // earlier read.
    if (!LeCliente(Logon(), *codigo)) {
        Label3->clear();
        plat::ui::Mensagem(ClienteNaoCadastrado);
        return;
    }
    // Kept disabled while the question and the settlement run, so a second click cannot start
    // another one. The local object enables it again on every return path, exceptions included.
    BitBtn3->setEnabled(false);
    struct Reabre {
        QPushButton* b;
        ~Reabre() {
            if (b) b->setEnabled(true);
        }
    } reabre{BitBtn3};
    if (plat::ui::Mensagem("Confirma a Baixa de todos os titulos do Cliente ?", "Confirma",
                           plat::ui::Icone::Pergunta, plat::ui::Sim | plat::ui::Nao,
                           plat::ui::Nao) != plat::ui::Sim)
        return;
    Baixa b;
    // On a false answer the result is not used and the dialog stays open for another try.
    if (!plat::ui::GravaOuAvisa([&] { b = BaixaAutomatica(Logon(), *codigo, *dia); })) return;
    if (b.caixa == 0) {
        plat::ui::Mensagem(CaixaPrecisaAbrir);
        CaixaFechou();
        // Without this the destructor would enable the button that CaixaFechou has just disabled.
        reabre.b = nullptr;
        return;
    }
    plat::ui::Mensagem(QStringLiteral("      Baixa Efetuada com sucesso....      ") + QChar(13) +
                       QStringLiteral("      Total de Baixa -> ") +
                       FormataNumero(QStringLiteral("#00"), 4, b.baixados));
}
