/*
 * Records money taken out of or added to the register, then prints a slip for it. The register is
 * read when the window opens; confirming settles the kind, gathers a MovimentoSangria, writes it
 * and prints from that same structure, so paper and database agree. Writing comes before printing,
 * and once the write has been tried the window closes on success and failure alike. It also holds
 * helpers that stand apart from the window: the terminal number and the button row, which other
 * windows can share.
 */
#include "checkout/UnitSangria.h"

#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "platform/data/Vinculos.h"
#include "platform/db/Apura.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace {

const char* const kErroPreenchimento = "    erro no preenchimento...   ";
const char* const kTraco = "=================================";

}  // namespace

// Reports nothing back: a refused insert has to arrive as an exception, which BitBtn1Click catches
// before anything is printed.
void GravaSangria(plat::db::Conexao& c, const MovimentoSangria& m) {
    c.executa("insert into SANGRIA (CAIXA, VALOR, DC, HISTORICO, TERMINAL) values (?, ?, ?, ?, ?)",
              {m.caixa, m.valor, m.dc, m.historico, m.terminal});
}

// The moment is a parameter, so the date and the time on the slip come from one reading of the
// clock and cannot straddle midnight.
QStringList LinhasSangria(const MovimentoSangria& m, const QDateTime& momento) {
    QStringList l;
    l << QString::fromLatin1(CodigoImpNormal) + QStringLiteral("MOVIMENTO DO CAIXA");
    // Whatever is not a withdrawal prints as a reinforcement, so dc must already have passed
    // through TipoSangria.
    l << (m.dc == SangriaRetirada ? QStringLiteral("REGISTRO DE SANGRIA")
                                  : QStringLiteral("REGISTRO DE REFORCO"));
    l << NomeEmpresa.trimmed().left(36);
    l << EnderecoEmpresa.trimmed();
    l << (CidadeEmpresa + QStringLiteral("  -  ") + EstadoEmpresa).trimmed();
    l << plat::text::formataData(momento.date()) + QStringLiteral(" - ") +
             momento.time().toString(QStringLiteral("hh:mm:ss"));
    l << QStringLiteral("Terminal :") + NumTerminal;
    l << QString::fromLatin1(kTraco);
    l << QStringLiteral(" Valor .:") + plat::text::formataFloat(QStringLiteral("0.00"), m.valor);
    l << QString();
    l << QStringLiteral(" Historico.:") + m.historico;
    l << QString();
    l << QString::fromLatin1(kTraco);
    l << QStringLiteral("Op.: ") + OperadorAtual;
    // Eight blank lines leave paper below the operator's name.
    for (int i = 0; i < 8; ++i) l << QString();
    return l;
}

// Accepts just the two known kinds, ignoring surrounding spaces; an empty field or "3" falls back
// to a withdrawal.
QString TipoSangria(const QString& digitado) {
    const QString t = digitado.trimmed();
    return t == SangriaRetirada || t == SangriaReforco ? t : SangriaRetirada;
}

// Throws instead of returning a substitute such as 0, so that no movement is recorded under a
// wrong terminal.
int NumeroTerminal() {
    const std::optional<int> n = plat::text::leInteiro(NumTerminal);
    if (!n)
        throw plat::text::ErroConversao(
            QStringLiteral("'%1' não é um número inteiro válido").arg(NumTerminal).toStdString());
    return *n;
}

// The row is returned without a parent: the caller must add it to a layout, which then owns it.
// The buttons have to be created beforehand, since the pointers are used at once.
QHBoxLayout* LinhaDeBotoes(std::initializer_list<QPushButton*> botoes) {
    auto* linha = new QHBoxLayout;
    for (QPushButton* b : botoes) {
        // Enter presses the focused button only, never a default one from a field or the grid.
        b->setAutoDefault(false);
        plat::ui::EnterClica(b, b);
        linha->addWidget(b);
    }
    return linha;
}

TFormSangria::TFormSangria(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormSangria");
    setWindowTitle("Sangria e Reforço");

    Label5 = new QLabel;
    Edit1 = new QLineEdit("0");
    Edit2 = new QLineEdit("1");
    Edit3 = new QLineEdit;
    plat::ui::Maiusculas(Edit3);
    plat::data::LimitaAColuna(Edit3, Logon(), "SANGRIA", "HISTORICO");
    BitBtn1 = new QPushButton("&Confirmar");
    BitBtn2 = new QPushButton("&Retornar");

    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel("Caixa Numero"), 0, 0);
    campos->addWidget(Label5, 0, 1);
    campos->addWidget(new QLabel("Valor"), 1, 0);
    campos->addWidget(Edit1, 1, 1);
    campos->addWidget(new QLabel("1-Sangria / 2-Reforço"), 2, 0);
    campos->addWidget(Edit2, 2, 1);
    campos->addWidget(new QLabel("Historico"), 3, 0);
    campos->addWidget(Edit3, 3, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(LinhaDeBotoes({BitBtn1, BitBtn2}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    plat::ui::VirgulaDecimal(Edit1);
    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::EnterVai(Edit2, Edit3);
    plat::ui::EnterVai(Edit3, BitBtn1);
    plat::ui::AoSair(Edit2, [this] { Edit2Exit(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormSangria::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormSangria::BitBtn2Click);

    // Keeps whether FormCreate got through, since an error in it does not leave the constructor.
    aberta_ = plat::ui::Guarda([this] { FormCreate(); });
}

void TFormSangria::FormCreate() {
    // Read once: the number shown in the label is the one recorded on confirming.
    caixa_ = CaixaAtual(Logon());
    Label5->setText(QString::number(caixa_));
}

void TFormSangria::Edit2Exit() {
    Edit2->setText(TipoSangria(Edit2->text()));
}

void TFormSangria::BitBtn1Click() {
    // A kind confirmed without leaving its field gets the same rule.
    Edit2Exit();
    MovimentoSangria m;
    m.caixa = caixa_;
    m.dc = Edit2->text();
    m.historico = Edit3->text().toUpper();
    try {
        // A negative amount is refused with an exception, because the direction of the movement is
        // given by dc and not by a sign.
        m.valor = plat::text::converteNumero(plat::text::TipoNumero::Dinheiro, Edit1->text(),
                                             plat::text::Sinal::NaoNegativo);
        // Resolved before the write, so a bad terminal number leaves the database untouched.
        m.terminal = NumeroTerminal();
        GravaSangria(Logon(), m);
    } catch (const std::exception& e) {
        // A bad amount and a refused write end alike: nothing printed, the window closed.
        plat::ui::ShowMessage(plat::db::AvisoOuDuvida(e, kErroPreenchimento));
        accept();
        return;
    }

    // The buffer is a member and may hold earlier lines, so it is emptied before being filled.
    impdervo.limpa();
    impdervo.tamanhoFonte = TamanhoFonteCupom();
    for (const QString& linha : LinhasSangria(m, QDateTime::currentDateTime()))
        impdervo.adiciona(linha);
    try {
        OpcoesImpressao opcoes;
        opcoes.comandoMatricial = true;
        ImprimeTexto(impdervo, ImpressoraPagamento, opcoes);
    } catch (...) {
        // The movement is recorded: a failed print must not invite a second one.
        accept();
        // Passed on after the window is accepted, so the caller of this handler still learns of
        // the failure.
        throw;
    }
    accept();
}

// Leaves without recording or printing, and the dialog's result tells the opener so.
void TFormSangria::BitBtn2Click() {
    reject();
}
