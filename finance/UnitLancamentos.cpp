/*
 * Implements the windows that insert, alter and delete a cash posting. They share one set of
 * fields and work on the TabCaixa of the TFormBan passed in, so its filter and current row are
 * common state. The base class builds the fields and converts between them and the row; each
 * derived window connects its own confirm action. Alteration and deletion first narrow the table
 * to IdLancamento, while insertion filters it by ContaSelecionada. Writing follows a fixed order:
 * validate, open the row for adding or editing, pass the fields, save, and cancel if anything
 * throws.
 */
#include "finance/UnitLancamentos.h"

#include "finance/Formularios.h"
#include "finance/UnitBan.h"
#include "finance/UnitDespesas.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/data/Vinculos.h"
#include "platform/db/Apura.h"
#include "platform/db/Banco.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kErro = QStringLiteral("|     Erro no Preenchimento....     |");

// Ignores surrounding blanks but not case, which suits a field kept in capitals. Whatever is not D
// counts as credit.
bool Debito(const QString& tipo) {
    return tipo.trimmed() == QStringLiteral("D");
}

}  // namespace

// BitBtn1 is deliberately left unconnected here: confirming means something different in each
// derived class, whose constructor links it.
CamposLancamento::CamposLancamento(TFormBan& ban, const QString& titulo, QWidget* parent)
    : QDialog(parent), ban_(ban) {
    setWindowTitle(titulo);
    MaskEdit1 = new QLineEdit;
    plat::ui::MascaraData(MaskEdit1);
    Edit1 = new QLineEdit;
    plat::ui::Maiusculas(Edit1);
    // Ties the length of the text to the HISTORICO column it will be saved in.
    plat::data::LimitaAColuna(Edit1, Logon(), "CAIXA", "HISTORICO");
    Edit2 = new QLineEdit;
    plat::ui::Maiusculas(Edit2);
    Edit4 = new QLineEdit;
    BitBtn3 = new QPushButton("Ver");
    Edit3 = new QLineEdit;
    plat::ui::Maiusculas(Edit3);
    plat::ui::VirgulaDecimal(Edit3);
    BitBtn1 = new QPushButton("&1-Confirmar");
    BitBtn2 = new QPushButton("&2-Retornar");

    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Data"), 0, 0);
    g->addWidget(MaskEdit1, 0, 1);
    g->addWidget(new QLabel("Historico"), 1, 0);
    g->addWidget(Edit1, 1, 1, 1, 2);
    g->addWidget(new QLabel("Tipo (D/C)"), 2, 0);
    g->addWidget(Edit2, 2, 1);
    g->addWidget(new QLabel("Cod Desp/Cred"), 3, 0);
    g->addWidget(Edit4, 3, 1);
    g->addWidget(BitBtn3, 3, 2);
    g->addWidget(new QLabel("Valor"), 4, 0);
    g->addWidget(Edit3, 4, 1);
    MontaJanela(this, g, {BitBtn1, BitBtn2});

    plat::ui::EnterVai(MaskEdit1, Edit1);
    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::EnterVai(Edit2, Edit4);
    plat::ui::EnterVai(Edit4, Edit3);
    plat::ui::EnterVai(Edit3, BitBtn1);
    plat::ui::AoSair(Edit2, [this] { Edit2Exit(); });
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &CamposLancamento::BitBtn3Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &CamposLancamento::BitBtn2Click);
}

// Makes the field show the side that PassaCampos will store: a blank or an X turns into C on
// leaving.
void CamposLancamento::Edit2Exit() {
    if (!Debito(Edit2->text())) Edit2->setText(QStringLiteral("C"));
}

// The inner block destroys the picker before its result is used. The choice comes back through the
// global CodigoEscolhidoCaixa, which is copied however the picker was closed.
void CamposLancamento::BitBtn3Click() {
    {
        TFormDespesas janela(ban_, this);
        plat::ui::ExecutaModal(janela);
    }
    Edit4->setText(CodigoEscolhidoCaixa);
    plat::ui::Foca(Edit4);
}

void CamposLancamento::BitBtn2Click() {
    reject();
}

void CamposLancamento::MostraLancamento() {
    auto& caixa = ban_.TabCaixa;
    // A negative index means there is no current row to read; the fields then keep what they had.
    if (caixa.linhaAtual() < 0) return;
    MaskEdit1->setText(caixa.nulo("DATA") ? QString()
                                          : plat::text::formataData(caixa.data("DATA")));
    Edit1->setText(caixa.texto("HISTORICO"));
    const double debito = caixa.real("DEBITO");
    // The row has no column for the side, so it is derived from the amounts. DEBITO 25 with
    // CREDITO 0 shows D and 25.00; DEBITO 0 with CREDITO 40 shows C and 40.00.
    const bool ehDebito = debito != 0;
    Edit2->setText(ehDebito ? QStringLiteral("D") : QStringLiteral("C"));
    const double valor = ehDebito ? debito : caixa.real("CREDITO");
    // Trimming removes the padding of the fixed width of 12, which would get in the way of
    // editing.
    Edit3->setText(FormataNumero("0.00", 12, valor).trimmed());
    Edit4->setText(caixa.texto("DESP"));
}

// Must pass before PassaCampos, which converts the same texts without checking them again. A code
// that does not read as an integer is accepted here, because PassaCampos has a rule for it: "-3"
// is refused, "ABC" is not.
bool CamposLancamento::CamposValidos() {
    // No expense code is below zero: a posting under one is found by no code.
    const auto codigo = plat::text::leInteiro(Edit4->text());
    if (plat::text::leData(MaskEdit1->text()) && plat::text::leDinheiro(Edit3->text()) &&
        !(codigo && *codigo < 0))
        return true;
    plat::ui::Mensagem(kErro);
    return false;
}

// Reopens the table so that the new filter takes effect, then goes to the first row. The table
// belongs to TFormBan and remains narrowed when this returns.
void CamposLancamento::MostraEscolhido() {
    auto& caixa = ban_.TabCaixa;
    caixa.fecha();
    caixa.defineFiltro(plat::data::Filtro("ID", plat::data::Op::Igual, IdLancamento));
    caixa.filtra(true);
    caixa.abre();
    caixa.primeiro();
    MostraLancamento();
}

// The caller must already have put the row in insert or edit mode, and must save it afterwards.
void CamposLancamento::PassaCampos(bool codigoMantido) {
    const QDate dia = plat::text::converteData(MaskEdit1->text());
    const double valor =
        plat::text::converteNumero(plat::text::TipoNumero::Dinheiro, Edit3->text());
    auto& caixa = ban_.TabCaixa;
    caixa.define("DATA", dia);
    caixa.define("HISTORICO", Edit1->text());
    const bool debito = Debito(Edit2->text());
    // Both columns are written each time, the unused one with zero. Changing a posting of 25.00
    // from D to C therefore clears DEBITO as well as setting CREDITO, and MostraLancamento can
    // tell the side again.
    caixa.define("DEBITO", debito ? valor : 0.0);
    caixa.define("CREDITO", debito ? 0.0 : valor);
    const auto codigo = plat::text::leInteiro(Edit4->text());
    if (codigo)
        caixa.define("DESP", *codigo);
    else if (!codigoMantido)
        caixa.limpa("DESP");
}

TFormEntradax::TFormEntradax(TFormBan& ban, QWidget* parent)
    : CamposLancamento(ban, ".: Incluir Lançamento :.", parent) {
    setObjectName("TFormEntradax");
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormEntradax::BitBtn1Click);
    // Filters the table by the selected account before anything is added; an account text that is
    // not an integer falls back to 0, as it does in BitBtn1Click.
    plat::ui::Guarda([this] {
        const auto conta = plat::text::leInteiro(ContaSelecionada);
        ban_.FiltraCaixa(conta.value_or(0));
    });
    MaskEdit1->setText(plat::text::formataData(QDate::currentDate()));
    Edit1->clear();
    Edit2->setText("D");
    Edit3->setText("0");
    Edit4->setText("0");
}

// Saves one posting and leaves the window open for the next. The date and the side are kept, since
// postings are often entered in series, while history, code and amount are reset.
void TFormEntradax::BitBtn1Click() {
    const auto conta = plat::text::leInteiro(ContaSelecionada);
    // Checked before acrescenta, so refused input never leaves a half-filled row in the table.
    if (!CamposValidos()) return;
    auto& caixa = ban_.TabCaixa;
    caixa.acrescenta();
    try {
        caixa.define("CONTA", conta.value_or(0));
        // There is no earlier code to preserve in a new row, so an unreadable one empties DESP.
        PassaCampos(false);
        caixa.grava();
    } catch (const plat::db::Erro& e) {
        // What failed is not left pending for the next posting.
        caixa.cancela();
        plat::ui::MostraFalhaGravacao(e);
        // Returning before the reset keeps the typed values on screen for another try.
        return;
    } catch (...) {
        // Any other exception also drops the pending row, then travels on to the caller.
        caixa.cancela();
        throw;
    }
    Edit1->clear();
    Edit4->setText("0");
    Edit3->setText("0");
    plat::ui::Foca(MaskEdit1);
}

TFormAlterarx::TFormAlterarx(TFormBan& ban, QWidget* parent)
    : CamposLancamento(ban, ".: Alteração de Lançamento :.", parent) {
    setObjectName("TFormAlterarx");
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormAlterarx::BitBtn1Click);
    plat::ui::Guarda([this] { MostraEscolhido(); });
}

void TFormAlterarx::BitBtn1Click() {
    auto& caixa = ban_.TabCaixa;
    // Without a current row there is nothing to edit, and the window stays open.
    if (caixa.linhaAtual() < 0) return;
    if (!CamposValidos()) return;
    caixa.edita();
    try {
        // Passing true leaves the stored DESP untouched when the code field does not read as an
        // integer.
        PassaCampos(true);
        caixa.grava();
    } catch (const plat::db::Erro& e) {
        caixa.cancela();
        plat::ui::MostraFalhaGravacao(e);
        return;
    } catch (...) {
        caixa.cancela();
        throw;
    }
    // Reached only after a successful save; a refused one returns above with the window still
    // open.
    accept();
}

TFormExcluirx::TFormExcluirx(TFormBan& ban, QWidget* parent)
    : CamposLancamento(ban, ".: Exclusão de Lançamento :.", parent) {
    setObjectName("TFormExcluirx");
    // The posting is displayed for recognition only, so its fields are locked and the code
    // controls are hidden.
    for (QWidget* w : std::initializer_list<QWidget*>{MaskEdit1, Edit1, Edit2, Edit3})
        w->setEnabled(false);
    Edit4->hide();
    BitBtn3->hide();
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormExcluirx::BitBtn1Click);
    plat::ui::Guarda([this] { MostraEscolhido(); });
}

void TFormExcluirx::BitBtn1Click() {
    // No is the default button, so pressing Enter by habit does not delete.
    const int r =
        plat::ui::Mensagem("Deseja Excluir Este Registro ?", "Excluir", plat::ui::Icone::Pergunta,
                           plat::ui::Sim | plat::ui::Nao, plat::ui::Nao);
    if (r == plat::ui::Sim) {
        try {
            // The row is checked again because MostraEscolhido may have found none.
            if (ban_.TabCaixa.linhaAtual() >= 0) ban_.TabCaixa.exclui();
        } catch (const std::exception& e) {
            plat::ui::Mensagem(plat::db::AvisoOuDuvida(e, kErro));
        }
    }
    // The window closes after either answer, and also after a failed deletion once its message was
    // shown.
    accept();
}
