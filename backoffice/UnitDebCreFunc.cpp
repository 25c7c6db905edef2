/*
 * Lets an operator post a debit or credit voucher against an employee and print a receipt for it.
 * The base window turns a typed or picked code into a name and an owed balance when the code box
 * is left; the derived window adds date, description, amount and D/C. Confirming parses the boxes
 * again and looks the employee up again, so the two labels are for display and never feed the
 * save. The picker hands its choice back through the global CodigoEscolhido, and the receipt is
 * built from copies taken before the boxes are emptied.
 */
#include "backoffice/UnitDebCreFunc.h"

#include "backoffice/RelatoriosFuncionarios.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui = plat::ui;

namespace {

const QString kNaoLocalizado = QStringLiteral("|      Funcionario Não Localizado...        |");

}  // namespace

// BitBtn6 is created and wired here but put in no layout: the derived window has to place it, as
// TFormDebCreFunc does in its button row. Derived fields go into the grid from row 3 down.
JanelaVales::JanelaVales(const QString& titulo, QWidget* parent) : QDialog(parent) {
    setWindowTitle(titulo);
    Edit1 = new QLineEdit;
    Edit1->setMaxLength(9);
    SpeedButton2 = new QToolButton;
    SpeedButton2->setText("Pes&q Func");
    SpeedButton2->setToolTip("Localizar Garçon / Cadastro");
    Label4 = new QLabel;
    Label9 = new QLabel;
    Label9->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BitBtn6 = new QPushButton("&Retornar");
    BitBtn6->setAutoDefault(false);
    grade_ = new QGridLayout;
    grade_->addWidget(new QLabel("Codigo do Funcionario"), 0, 0);
    grade_->addWidget(Edit1, 0, 1);
    grade_->addWidget(SpeedButton2, 0, 2);
    grade_->addWidget(new QLabel("Nome do Funcionario"), 1, 0);
    grade_->addWidget(Label4, 1, 1, 1, 3);
    grade_->addWidget(new QLabel("Saldo Devedor"), 2, 0);
    grade_->addWidget(Label9, 2, 1);
    grade_->setColumnStretch(3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grade_);
    // Digits and the punctuation below them only.
    ui::AoTeclar(Edit1, [](QKeyEvent& e) {
        // Typing 'A' (65) matches because it lies above '9' (57). A control character such as DEL
        // (127) lies above it too, and isPrint keeps that one from matching.
        const QString t = e.text();
        return t.size() == 1 && t.at(0) > u'9' && t.at(0).isPrint();
    });
    // Leaving an empty code box closes the window, so a picker button that took the focus on a
    // click could end the dialog instead of opening the list.
    ui::SemFoco(SpeedButton2);
    ui::AoSair(Edit1, [this] { Edit1Exit(); });
    ui::Liga(SpeedButton2, &QToolButton::clicked, this, &JanelaVales::SpeedButton2Click);
    connect(BitBtn6, &QPushButton::clicked, this, &QDialog::close);
    plat::ui::SaiDaJanela(BitBtn6);
}

std::optional<int> JanelaVales::codigo() const {
    return plat::text::leInteiro(Edit1->text().trimmed());
}

void JanelaVales::limpaFuncionario() {
    Label4->clear();
    Label9->clear();
}

// An empty box means the user is done and closes the window. Text that is no integer and a code
// with no employee take the same path: labels cleared, message, focus back to the box.
void JanelaVales::Edit1Exit() {
    if (Edit1->text().trimmed().isEmpty()) {
        close();
        return;
    }
    const auto n = codigo();
    // The lookup runs only for a parsed code, so a name found below also proves that n holds a
    // value and *n may be read.
    const auto nome = n ? NomeFuncionario(Logon(), *n) : std::nullopt;
    if (!nome) {
        limpaFuncionario();
        ui::ShowMessage(kNaoLocalizado);
        // The focus is just leaving this box, so its return is requested for later instead of
        // being forced during the move.
        ui::FocaDepois(Edit1);
        return;
    }
    Label4->setText(*nome);
    Label9->setText(FormataNumero("0.00", 12, SaldoVales(Logon(), *n)));
}

void JanelaVales::SpeedButton2Click() {
    // Without this, a choice left from an earlier use of the picker would be taken as a new one
    // when the list is closed with nothing chosen.
    CodigoEscolhido.clear();
    Janelas::Abre(QStringLiteral("TFormVerVend"));
    // Closed without a choice: the box stays as it was.
    if (!CodigoEscolhido.isEmpty()) Edit1->setText(CodigoEscolhido);
    // Setting the text does not look the employee up; that happens in Edit1Exit when the user
    // leaves the box again.
    ui::Foca(Edit1);
}

TFormDebCreFunc::TFormDebCreFunc(QWidget* parent)
    : JanelaVales(".: Controle de débito de funcionário :.", parent) {
    setObjectName("TFormDebCreFunc");
    MaskEdit1 = new QLineEdit;
    ui::MascaraData(MaskEdit1);
    Edit2 = new QLineEdit;
    plat::data::LimitaAColuna(Edit2, Logon(), "VALES", "HISTORICO");
    ui::Maiusculas(Edit2);
    Edit3 = new QLineEdit;
    Edit3->setMaxLength(14);
    ui::VirgulaDecimal(Edit3);
    Edit4 = new QLineEdit("D");
    Edit4->setMaxLength(1);
    // Empty is accepted so that the letter can be deleted before the other one is typed; Edit4Exit
    // later turns a blank into D.
    ui::Maiusculas(Edit4, [](const QString& t) {
        const QString m = t.toUpper();
        return m.isEmpty() || m == "D" || m == "C";
    });
    Label11 = new QLabel("Debito");
    BitBtn1 = new QPushButton("Confirme");
    BitBtn1->setAutoDefault(false);
    grade()->addWidget(new QLabel("Data"), 3, 0);
    grade()->addWidget(MaskEdit1, 3, 1);
    grade()->addWidget(new QLabel("Histórico"), 4, 0);
    grade()->addWidget(Edit2, 4, 1, 1, 3);
    grade()->addWidget(new QLabel("Valor"), 5, 0);
    grade()->addWidget(Edit3, 5, 1);
    grade()->addWidget(new QLabel("Movimento (D/C)"), 6, 0);
    grade()->addWidget(Edit4, 6, 1);
    grade()->addWidget(Label11, 6, 2);
    // The cast holds because the JanelaVales constructor installs a QVBoxLayout on the dialog.
    // Changing the layout type there would make it undefined behaviour here.
    static_cast<QVBoxLayout*>(layout())->addLayout(ui::LinhaDeBotoes({BitBtn1, BitBtn6}));

    ui::EnterVai(Edit1, MaskEdit1);
    ui::EnterVai(MaskEdit1, Edit2);
    ui::EnterVai(Edit2, Edit3);
    ui::EnterVai(Edit3, Edit4);
    ui::EnterVai(Edit4, BitBtn1);
    ui::AoSair(Edit4, [this] { Edit4Exit(); });
    ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormDebCreFunc::BitBtn1Click);
    limpaFuncionario();
}

// Whatever is not exactly "C" becomes "D", so a blank box ends as a debit and the label beside it
// always agrees with the letter.
void TFormDebCreFunc::Edit4Exit() {
    if (Edit4->text() != "C") Edit4->setText("D");
    Label11->setText(Edit4->text() == "C" ? "Credito" : "Debito");
}

void TFormDebCreFunc::BitBtn1Click() {
    // Settles the letter to C or D before the posting below reads it, whether or not the box has
    // been left.
    Edit4Exit();
    const auto n = codigo();
    if (!n) Edit1->clear();
    const auto valor = plat::text::leReal(Edit3->text());
    if (!valor) Edit3->setText("0");
    // Edit4 is not in the list, so the chosen D or C stays for the next posting.
    const auto limpa = [this] {
        limpaFuncionario();
        for (QLineEdit* e : {Edit1, Edit2, Edit3, MaskEdit1}) e->clear();
    };
    if (!n) {
        limpa();
        return;
    }
    // Copied now because limpa() empties both boxes before the receipt needs them.
    const QString historico = Edit2->text(), dataTexto = MaskEdit1->text();
    // An amount advanced or paid back: below zero or beyond an amount it is refused.
    const auto conferido = plat::text::confereNumero(
        plat::text::TipoNumero::Dinheiro, valor.value_or(0), plat::text::Sinal::NaoNegativo);
    const double quanto = conferido.value_or(0);
    const auto dia = plat::text::leData(dataTexto);
    // The employee is read as part of the save: a loss there is told as nothing written.
    std::optional<QString> nome;
    // The lambda can end normally without posting, when the employee is unknown or the amount or
    // date is refused. Such a case is not a failed save, so the checks after this block find out
    // which it was from nome, conferido and dia.
    if (!ui::GravaOuAvisa([&] {
            nome = NomeFuncionario(Logon(), *n);
            if (nome && conferido && dia)
                LancaVale(Logon(), *n, *dia, historico, quanto, Edit4->text() == "C");
        })) {
        limpa();
        return;
    }
    // A code nobody has would store a voucher nobody owes.
    if (!nome) {
        ui::ShowMessage(kNaoLocalizado);
        // The other boxes keep their text, so only the code has to be corrected. This check comes
        // before the one on amount and date, so with both wrong the employee is reported first.
        ui::Foca(Edit1);
        return;
    }
    if (!conferido || !dia) {
        ui::ShowMessage(QStringLiteral("|   Erro no preenchimento...    |"));
        limpa();
        return;
    }
    // Only a completed posting gets this far, and from here on the local copies are the only
    // source for the receipt.
    limpa();
    if (ui::Mensagem("Deseja Imprimir recibo?", "Confirme", ui::Icone::Pergunta, ui::Sim | ui::Nao,
                     ui::Nao) != ui::Sim)
        return;
    // The posting is kept whatever the receipt does; its own error is shown.
    ui::Guarda([&] {
        TFormImpRec recibo(quanto, historico, dataTexto, *nome);
        recibo.QuickRep1.visualiza();
    });
}

// The whole receipt sits in one title band, with no row source behind it. The company name is
// queried from the database, while city and state come from the globals that the company window
// refreshes.
TFormImpRec::TFormImpRec(double valor, const QString& historico, const QString& data,
                         const QString& funcionario) {
    using namespace plat::report;
    QuickRep1.legenda("Recibo");
    QuickRep1.pagina().papel = Papel::Carta;
    const QString empresa =
        Logon().executa("select first 1 EMPRESA from EMPRESA").primeiro("EMPRESA").toString();
    auto& t = QuickRep1.titulo(70);
    t.rotulo("R E C I B O", 0, 0).nome("titulo").tamanhoFonte(16).negrito();
    t.rotulo("R$ " + FormataNumero("0.00", 0, valor), 196, 0)
        .nome("valor")
        .direita()
        .tamanhoFonte(14)
        .negrito();
    t.rotulo("Recebemos da", 0, 15);
    t.rotulo(empresa, 30, 15).nome("empresa");
    t.rotulo("Referente a", 0, 23);
    t.rotulo(historico, 30, 23).nome("historico");
    t.rotulo(CidadeEmpresa + "-" + EstadoEmpresa + " " + data, 100, 40).nome("local");
    // Signature line from x 100 to 196, with the employee's name just under it at y 60.
    t.linha(100, 58, 196);
    t.rotulo(funcionario, 100, 60).nome("funcionario");
}
