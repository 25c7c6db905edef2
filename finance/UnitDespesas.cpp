/*
 * Maintains a table of codes and names through two boxes and a grid, which all work on the
 * TabDespesa of the form passed in. Moving in the grid copies its row into the boxes, leaving the
 * code box looks up the name, and confirming inserts or updates by whether the code exists. On
 * closing, the code of the current row is left in CodigoEscolhidoCaixa.
 */
#include "finance/UnitDespesas.h"

#include "finance/UnitBan.h"
#include "foundation/Busca.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "platform/data/Vinculos.h"
#include "platform/db/Apura.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kSoNumeros = QStringLiteral("  Somente codigo numerico...   ");

}  // namespace

// The form is held by reference and its table is used as late as the destructor, so ban must
// outlive this window.
TFormDespesas::TFormDespesas(TFormBan& ban, QWidget* parent)
    : QDialog(parent), ban_(ban), modelo_(ban.TabDespesa) {
    setObjectName("TFormDespesas");
    setWindowTitle("Codigos de Despesas/Creditos");
    Edit1 = new QLineEdit;
    plat::ui::Maiusculas(Edit1);
    Edit2 = new QLineEdit;
    plat::ui::Maiusculas(Edit2);
    plat::data::LimitaAColuna(Edit2, Logon(), "DESPESA", "NOME");
    DBGrid1 = GradeBusca(&modelo_, {Coluna("CODIGO"), Coluna("NOME")});
    modelo_.defineColunas({{"CODIGO", "CODIGO", 0, {}}, {"NOME", "NOME", 200, {}}});
    DBGrid1->setToolTip("Arquivo com os codigos de despesas");
    BitBtn2 = new QPushButton("&Cadastrar");
    BitBtn2->setToolTip("Cadastra novo codigo de despesa");
    BitBtn4 = new QPushButton("&Confirmar");
    BitBtn4->setToolTip("Confirmar");
    BitBtn3 = new QPushButton("&Excluir");
    BitBtn3->setToolTip("Exclui codigo de despesa atual");
    BitBtn1 = new QPushButton("&Retornar");
    BitBtn1->setToolTip("Retornar ao menu principal");

    auto* g = new QGridLayout;
    g->addWidget(new QLabel("Codigo"), 0, 0);
    g->addWidget(Edit1, 1, 0);
    g->addWidget(new QLabel("Nome"), 0, 1);
    g->addWidget(Edit2, 1, 1);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BitBtn2, BitBtn4, BitBtn3, BitBtn1}) botoes->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addWidget(DBGrid1);
    v->addLayout(botoes);
    resize(460, 420);

    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::AoTeclar(Edit1, [this](QKeyEvent& k) {
        const QString t = k.text();
        // Keys without text, such as the arrows, and characters up to the space, such as Tab or
        // Backspace, are let through. A letter or a sign like "-" gets the message instead.
        if (t.size() != 1 || t[0] <= QLatin1Char(' ') || t[0].isDigit()) return false;
        teclaRecusada_ = true;
        plat::ui::Mensagem(kSoNumeros);
        return true;
    });
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::EnterVai(Edit2, BitBtn4);
    connect(DBGrid1, &QTableView::clicked, this,
            [this] { plat::ui::Guarda([this] { CopiaLinha(); }); });
    plat::ui::AoEntrar(DBGrid1, [this] { CopiaLinha(); });
    // On leaving the grid only the code is copied again, so the text in the name box stays as it
    // is.
    plat::ui::AoSair(DBGrid1, [this] { CopiaLinha(true); });
    plat::ui::AoEventos(this, {DBGrid1}, {QEvent::KeyRelease}, [this] { CopiaLinha(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        plat::ui::Guarda([this] { CopiaLinha(); });
        plat::ui::FocaDepois(Edit1);
    });
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormDespesas::BitBtn2Click);
    plat::ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormDespesas::BitBtn4Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormDespesas::BitBtn3Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(this, &QDialog::finished, this, &TFormDespesas::FormClose);

    // Runs last because CopiaLinha writes into both boxes and needs the table open to have a
    // current row.
    plat::ui::Guarda([this] {
        ban_.TabDespesa.abre();
        CopiaLinha();
    });
}

TFormDespesas::~TFormDespesas() {
    plat::ui::Guarda([this] { FormClose(); });
}

// Reached from the finished signal and again from the destructor, which covers a window destroyed
// without being finished. The flag lets only the first call count, so the chosen code is not
// overwritten later.
void TFormDespesas::FormClose() {
    if (fechou_) return;
    fechou_ = true;
    auto& codigos = ban_.TabDespesa;
    // A closed table or one without a current row hands back an empty string.
    CodigoEscolhidoCaixa =
        codigos.ativo() && codigos.linhaAtual() >= 0 ? codigos.texto("CODIGO") : QString();
    codigos.filtra(false);
}

void TFormDespesas::CopiaLinha(bool soCodigo) {
    const auto& codigos = ban_.TabDespesa;
    // Without a current row the boxes keep what they hold.
    if (codigos.linhaAtual() < 0) return;
    Edit1->setText(codigos.texto("CODIGO"));
    if (!soCodigo) Edit2->setText(codigos.texto("NOME"));
}

// Reloads the table and empties the boxes for a new code. No record is created here; that waits
// for BitBtn4Click.
void TFormDespesas::BitBtn2Click() {
    auto& codigos = ban_.TabDespesa;
    codigos.fecha();
    codigos.abre();
    Edit1->clear();
    Edit2->clear();
    plat::ui::Foca(Edit1);
}

void TFormDespesas::Edit1Exit() {
    // Read and cleared before the early returns, so a refused key counts only for the visit to the
    // box in which it was typed.
    const bool recusada = std::exchange(teclaRecusada_, false);
    const QString texto = Edit1->text().trimmed();
    // Pressing one of the window's buttons is no leaving of an empty box.
    if (texto.isEmpty() && qobject_cast<QAbstractButton*>(focusWidget())) return;
    const auto codigo = plat::text::leInteiro(texto);
    if (!codigo) {
        plat::ui::Mensagem(kSoNumeros);
        // A box left empty by the user closes the window; one a refused key left empty (what
        // was typed behind the refusal's message went to the message) keeps it open.
        if (texto.isEmpty() && !recusada)
            reject();
        else
            plat::ui::FocaDepois(Edit1);
        return;
    }
    const QVariant nome = ban_.TabDespesa.procura("CODIGO", *codigo, "NOME");
    // A null lookup result turns into an empty name, so the name of an earlier code does not
    // linger.
    Edit2->setText(nome.toString());
}

void TFormDespesas::BitBtn4Click() {
    auto& codigos = ban_.TabDespesa;
    try {
        // value() throws when the text is no number, which leads to the message below before the
        // table is touched.
        const int codigo = plat::text::leInteiro(Edit1->text().trimmed()).value();
        // With 12 typed, an existing row 12 is edited and only its name changes; otherwise a row
        // is appended and given the code 12.
        if (codigos.localiza("CODIGO", codigo)) {
            codigos.edita();
        } else {
            codigos.acrescenta();
            codigos.define("CODIGO", codigo);
        }
        codigos.define("NOME", Edit2->text());
        codigos.grava();
        // Makes the stored row the current one, since FormClose takes the chosen code from there.
        codigos.localiza("CODIGO", codigo);
    } catch (const std::exception& e) {
        // The failure may come before any edit was begun, as with an unreadable code, and then
        // there is nothing to cancel.
        if (codigos.editando()) codigos.cancela();
        plat::ui::Mensagem(plat::db::AvisoOuDuvida(e, "   Erro,.  verifique o preenchimento    "));
    }
    plat::ui::Foca(Edit1);
}

void TFormDespesas::BitBtn3Click() {
    auto& codigos = ban_.TabDespesa;
    if (codigos.linhaAtual() < 0) return;
    if (plat::ui::Mensagem("Deseja Excluir Este Registro ?", "Excluir", plat::ui::Icone::Pergunta,
                           plat::ui::Sim | plat::ui::Nao, plat::ui::Nao) == plat::ui::Sim)
        codigos.exclui();
    // Runs after a refusal too, and shows whichever row is current now. If none is left, the boxes
    // keep their text.
    CopiaLinha();
}
