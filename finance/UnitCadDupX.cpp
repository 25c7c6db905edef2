/*
 * Keeps the supplier titles stored in PAGARQ: finds, creates, changes, settles and deletes them.
 * MostraTitulo copies the current row into the boxes and remembers it in id_ and numero_;
 * BitBtn3Click reads the boxes back through LeCampos and calls CriaTitulo, BaixaTitulo or
 * AlteraTitulo, chosen by the flags novo_ and baixa_. Changing and deleting go on only while
 * TituloMostrado confirms that the number box still holds the title found. The datasets are shared
 * through Tabela(), opened in FormCreate and given up in FormClose, and DBEdit1 alone edits a row
 * of them directly.
 */
#include "finance/UnitCadDupX.h"

#include "finance/UnitBusDupX.h"
#include "finance/UnitSelecX.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitCalender.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/Vinculos.h"
#include "platform/db/Banco.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kSemBaixa = QStringLiteral("|      Informe a data da baixa...      |");

// A null date becomes an empty text, which leaves the masked box blank.
QString Data(const QVariant& v) {
    return v.isNull() ? QString() : plat::text::formataData(v.toDate());
}

// A null amount reads as zero, so its box shows a zero amount and does not stay empty.
QString Dinheiro(const QVariant& v) {
    return FormataNumero("0.00", 0, v.toDouble()).trimmed();
}

// A masked box with nothing typed holds only its separators.
bool EmBranco(const QLineEdit* e) {
    return e->text().remove(u'/').trimmed().isEmpty();
}

// Each box as its column takes it: an empty one is no value unless the row needs one, and
// what is typed is refused in the conversion's words unless it is of its kind.
std::optional<QDate> LeData(const QLineEdit* e, bool obrigatoria = false) {
    // When the date is required, an empty box goes on to converteData as well, so its refusal
    // stops the save.
    if (!obrigatoria && EmBranco(e)) return std::nullopt;
    return plat::text::converteData(e->text());
}

std::optional<double> LeValor(const QLineEdit* e, bool obrigatorio = false) {
    if (!obrigatorio && e->text().trimmed().isEmpty()) return std::nullopt;
    return plat::text::converteNumero(plat::text::TipoNumero::Dinheiro, e->text(),
                                      plat::text::Sinal::NaoNegativo);
}

// An empty box is no type, which differs from type 0.
std::optional<int> LeTipo(const QLineEdit* e) {
    if (e->text().trimmed().isEmpty()) return std::nullopt;
    const int tipo = int(plat::text::converteNumero(plat::text::TipoNumero::Inteiro, e->text(),
                                                    plat::text::textoErroInteiro(e->text())));
    // No type is below zero: one would ride on the title and on its settlement.
    if (tipo < 0)
        throw plat::text::ErroConversao(plat::text::textoErroNegativo(e->text()).toStdString());
    return tipo;
}

// A blank typed in a date box empties it.
void CampoData(QLineEdit* e) {
    plat::ui::MascaraData(e);
    plat::ui::AoTeclar(e, [e](QKeyEvent& k) {
        // Returning true consumes the space so it never reaches the mask; other keys return false
        // and are handled as usual.
        if (k.key() != Qt::Key_Space) return false;
        e->clear();
        return true;
    });
}

QPushButton* Botao(const QString& texto, const QString& dica) {
    auto* b = new QPushButton(texto);
    b->setToolTip(dica);
    return b;
}

}  // namespace

TFormCadDupX::TFormCadDupX(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormCadDupX");
    setWindowTitle("Arquivo de Duplicatas");

    const auto edit = [](bool maiusculas = true) {
        auto* e = new QLineEdit;
        if (maiusculas) plat::ui::Maiusculas(e);
        return e;
    };
    Edit1 = edit();
    Edit2 = edit();
    Edit3 = edit();
    MaskEdit1 = edit();
    MaskEdit2 = edit();
    MaskEdit3 = edit();
    for (QLineEdit* d : {MaskEdit1, MaskEdit2, MaskEdit3}) CampoData(d);
    Edit7 = edit(false);
    Edit8 = edit();
    // The length limits are taken from the table's own columns, so a text that would not fit
    // cannot be typed.
    plat::data::LimitaAColuna(Edit1, Logon(), "PAGARQ", "DUPLICATA");
    plat::data::LimitaAColuna(Edit3, Logon(), "PAGARQ", "NOME");
    plat::data::LimitaAColuna(Edit8, Logon(), "PAGARQ", "BANCO");
    Edit4 = edit();
    Edit5 = edit();
    plat::ui::VirgulaDecimal(Edit4);
    plat::ui::VirgulaDecimal(Edit5);
    DBEdit1 = edit();
    DBEdit1->setToolTip("A baixa");
    // Stays hidden until BitBtn1Click asks for it, and Edit1Enter hides it again when another
    // title is started.
    DBEdit1->hide();
    ComboBox1 = new QComboBox;
    ComboBox1->setPlaceholderText("Banco de Tipos");

    SpeedButton1 = new QToolButton;
    SpeedButton1->setText("F9/");
    SpeedButton1->setToolTip("Localizar duplicata no arquivo");
    SpeedButton2 = new QToolButton;
    SpeedButton2->setText("...");
    SpeedButton2->setToolTip("Localizar fornecedor no arquivo");
    plat::ui::SemFoco(SpeedButton1);
    plat::ui::SemFoco(SpeedButton2);
    BitBtn2 = Botao("F6/&Baixar", "Baixar titulo");
    BitBtn3 = Botao("F7/Con&firmar", "Confirmar cadastro/alteração");
    BitBtn4 = Botao("F8/&Retornar", "Retornar ao menu principal");
    BitBtn1 = Botao("Limpar Baixa", "Extornar baixa");
    BitBtn5 = Botao("&Excluir", QString());

    auto* g = new QGridLayout;
    int linha = 0;
    const auto poe = [&](const char* rotulo, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo)), linha, 0);
        g->addWidget(w, linha, 1);
        if (extra) g->addWidget(extra, linha, 2);
        ++linha;
    };
    poe("Duplicata", Edit1, SpeedButton1);
    poe("Codigo", Edit2, SpeedButton2);
    poe("Fornecedor", Edit3);
    poe("Emissao", MaskEdit1);
    poe("Vencimento", MaskEdit2);
    poe("Baixa", MaskEdit3, DBEdit1);
    poe("Tipo", Edit7, ComboBox1);
    poe("", Edit8);
    poe("Valor", Edit4);
    poe("Juros", Edit5);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4, BitBtn1, BitBtn5}) botoes->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addLayout(g);
    v->addLayout(botoes);

    const QList<QWidget*> ordem{Edit1,     Edit2, Edit3, MaskEdit1, MaskEdit2,
                                MaskEdit3, Edit7, Edit8, Edit4,     Edit5};
    for (int i = 0; i + 1 < ordem.size(); ++i) plat::ui::EnterVai(ordem[i], ordem[i + 1]);
    plat::ui::EnterVai(Edit5, BitBtn3);
    // DBEdit1 is outside the chain above; Enter in it goes to the amount, and leaving it posts the
    // date through DBEdit1Exit.
    plat::ui::EnterVai(DBEdit1, Edit4);

    plat::ui::AoEntrar(Edit1, [this] { Edit1Enter(); });
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::AoSair(Edit2, [this] { Edit2Exit(); });
    plat::ui::AoSair(ComboBox1, [this] { ComboBox1Exit(); });
    plat::ui::AoSair(DBEdit1, [this] { DBEdit1Exit(); });
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormCadDupX::SpeedButton1Click);
    plat::ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormCadDupX::SpeedButton2Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormCadDupX::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormCadDupX::BitBtn3Click);
    plat::ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormCadDupX::BitBtn4Click);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormCadDupX::BitBtn1Click);
    plat::ui::Liga(BitBtn5, &QPushButton::clicked, this, &TFormCadDupX::BitBtn5Click);
    plat::ui::Liga(this, &QDialog::finished, this, &TFormCadDupX::FormClose);

    // The calculator and the calendar answer in the windows it opens too; F6 to F9 act on this
    // window's buttons, so only while it is the active one.
    teclas_ = std::make_unique<plat::ui::TrocaTeclas>(
        *this, [this](QKeyEvent& k) { Tecla(k); }, QList<int>{Qt::Key_F2, Qt::Key_F3});
    plat::ui::Guarda([this] { FormCreate(); });
    // Unlike the other boxes, which hold copies, this one is bound to the BAIXA column of the
    // current row, so typing in it puts the row in edit state.
    plat::data::LigaEdit(DBEdit1, Tabela().TabPagArq, "BAIXA");
}

// Serves a window destroyed without finishing; after a normal close FormClose returns at once.
TFormCadDupX::~TFormCadDupX() {
    plat::ui::Guarda([this] { FormClose(); });
}

void TFormCadDupX::FormCreate() {
    auto& t = Tabela();
    t.TabPagArq.abre();
    t.TabForne.abre();
    t.TabPagFic.abre();
    t.TabTipBaixa.abre();
    ComboBox1->clear();
    for (t.TabTipBaixa.primeiro(); !t.TabTipBaixa.fim(); t.TabTipBaixa.proximo()) {
        const int codigo = int(t.TabTipBaixa.inteiro("CODIGO"));
        // Each item shows code and name, such as 007 before the name for type 7, and carries the
        // plain code as its data for ComboBox1Exit.
        ComboBox1->addItem(
            FormataNumero("000", 3, codigo) + QLatin1Char(' ') + t.TabTipBaixa.texto("NOME"),
            codigo);
    }
    // With nothing selected, ComboBox1Exit can tell a list merely passed through from a type
    // picked.
    ComboBox1->setCurrentIndex(-1);
    LimpaCampos();
}

void TFormCadDupX::FormClose() {
    // Both the finished signal and the destructor come here, and the datasets are shared, so only
    // the first call may touch them.
    if (fechou_) return;
    fechou_ = true;
    auto& t = Tabela();
    // Taking the filter off posts a settlement date typed and not left, as leaving its box
    // would: one that cannot be stored goes with the window, unsaid.
    GravaBaixa([&t] { t.TabPagArq.filtra(false); });
    // Comes after the step above, because discarding the datasets first would lose a date still
    // waiting to be posted.
    for (plat::data::Conjunto* c : std::initializer_list<plat::data::Conjunto*>{
             &t.TabPagArq, &t.TabForne, &t.TabPagFic, &t.TabTipBaixa})
        c->descarta();
    t.TabPagArq.filtra(false);
}

void TFormCadDupX::Tecla(QKeyEvent& k) {
    // A key held down would otherwise press the button or open the window over and over.
    if (k.isAutoRepeat()) return;
    switch (k.key()) {
        case Qt::Key_F2:
            MostraCalculadora();
            break;
        case Qt::Key_F3:
            MostraCalendario();
            break;
        case Qt::Key_F6:
            // The keys click the buttons and do not call the methods, so a disabled button would
            // ignore its key too.
            BitBtn2->click();
            break;
        case Qt::Key_F7:
            BitBtn3->click();
            break;
        case Qt::Key_F8:
            BitBtn4->click();
            break;
        case Qt::Key_F9:
            SpeedButton1->click();
            break;
        default:
            break;
    }
}

// Empties the boxes only; novo_, baixa_, id_ and numero_ are left for the caller to reset.
void TFormCadDupX::LimpaCampos() {
    for (QLineEdit* e :
         {Edit1, Edit2, Edit3, MaskEdit1, MaskEdit2, MaskEdit3, Edit7, Edit8, Edit4, Edit5})
        e->clear();
}

// With no current row the boxes and the remembered title stay as they are.
void TFormCadDupX::MostraTitulo() {
    const auto& p = Tabela().TabPagArq;
    if (p.linhaAtual() < 0) return;
    Edit1->setText(p.texto("DUPLICATA"));
    Edit2->setText(p.texto("CODIGO"));
    Edit3->setText(p.texto("NOME"));
    Edit4->setText(Dinheiro(p.valor("VALOR")));
    Edit5->setText(Dinheiro(p.valor("JUROS")));
    Edit7->setText(p.texto("TIPO"));
    Edit8->setText(p.texto("BANCO"));
    MaskEdit1->setText(Data(p.valor("EMISSAO")));
    MaskEdit2->setText(Data(p.valor("VENCIMENTO")));
    MaskEdit3->setText(Data(p.valor("BAIXA")));
    id_ = int(p.inteiro("ID"));
    // Kept trimmed because TituloMostrado compares it with the trimmed text of the box.
    numero_ = p.texto("DUPLICATA").trimmed();
}

// With title 123 shown and the box then changed to 124, the answer is empty, so saving or deleting
// goes back to the box and does not touch 123.
std::optional<int> TFormCadDupX::TituloMostrado() const {
    if (id_ && Edit1->text().trimmed() == numero_) return id_;
    return std::nullopt;
}

// What must be filled depends on the mode: the amount for a new title or a settlement, the issue
// and due dates for a new title only. Elsewhere an empty box becomes no value. A box that cannot
// be converted throws, so the caller has to run this before it writes.
DadosTitulo TFormCadDupX::LeCampos() const {
    DadosTitulo t;
    t.duplicata = Edit1->text();
    t.nome = Edit3->text();
    t.banco = Edit8->text();
    // An unreadable supplier code is taken as no code and raises no error, unlike the type, amount
    // and date boxes.
    t.codigo = plat::text::leInteiro(Edit2->text());
    // The cursor comes to the type after the bank list: a bank name typed there is no type.
    t.tipo = LeTipo(Edit7);
    // A movement without its amount, or a new title without its dates, would drop out of
    // every listing and total.
    t.valor = LeValor(Edit4, novo_ || baixa_);
    t.juros = LeValor(Edit5);
    t.emissao = LeData(MaskEdit1, novo_);
    t.vencimento = LeData(MaskEdit2, novo_);
    // Settling without a date is told in the window's own words.
    t.baixa = baixa_ ? plat::text::leData(MaskEdit3->text()) : LeData(MaskEdit3);
    return t;
}

void TFormCadDupX::Edit1Enter() {
    DBEdit1->hide();
    Tabela().TabPagArq.abre();
}

void TFormCadDupX::Edit1Exit() {
    // In a new title the number is still being given, so it is not searched for.
    if (novo_) return;
    const QString numero = Edit1->text().trimmed();
    if (numero.isEmpty()) {
        // An empty number means the user is done, and the focus goes to the return button.
        plat::ui::FocaDepois(BitBtn4);
        return;
    }
    if (Tabela().TabPagArq.localiza("DUPLICATA", numero)) {
        MostraTitulo();
        return;
    }
    const int r =
        plat::ui::Mensagem("Dupolicata nao Localizada, Cadastra?", "Aviso",
                           plat::ui::Icone::Pergunta, plat::ui::Sim | plat::ui::Nao, plat::ui::Nao);
    if (r == plat::ui::Sim) {
        // The two modes exclude each other, so a settlement begun earlier is dropped. Edit1 is not
        // cleared: the number just typed becomes the new title's.
        novo_ = true;
        baixa_ = false;
        for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5, MaskEdit1, MaskEdit2, MaskEdit3})
            e->clear();
        plat::ui::FocaDepois(Edit2);
    } else {
        Edit1->clear();
        plat::ui::FocaDepois(Edit1);
    }
}

// Works only on a new title; for one already stored the name in the box stays as it was loaded. An
// unreadable code and an unknown one both give a null name and the same message.
void TFormCadDupX::Edit2Exit() {
    if (!novo_) return;
    const auto codigo = plat::text::leInteiro(Edit2->text());
    const QVariant nome =
        codigo ? Tabela().TabForne.procura("CODIGO", *codigo, "NOME") : QVariant();
    if (nome.isNull()) {
        plat::ui::Mensagem("         Fornecedor não Cadastrado            ");
        plat::ui::FocaDepois(Edit2);
        return;
    }
    Edit3->setText(nome.toString());
}

void TFormCadDupX::ComboBox1Exit() {
    if (ComboBox1->currentIndex() < 0) return;
    // Type 7 is written as 007, which LeTipo reads back as 7.
    Edit7->setText(FormataNumero("000", 3, ComboBox1->currentData().toInt()));
    plat::ui::FocaDepois(Edit7);
}

// The search window moves the cursor of the shared TabPagArq, so the row current on return is the
// choice. The dialog's result is not asked, and the current row is shown even if the search was
// cancelled.
void TFormCadDupX::SpeedButton1Click() {
    TFormBusDupX busca(this);
    plat::ui::ExecutaModal(busca);
    MostraTitulo();
}

void TFormCadDupX::SpeedButton2Click() {
    {
        // The inner block destroys the selection window before the supplier is read and the focus
        // is moved.
        TFormSelecX selec(this);
        plat::ui::ExecutaModal(selec);
    }
    const auto& forne = Tabela().TabForne;
    if (forne.linhaAtual() >= 0) {
        Edit2->setText(forne.texto("CODIGO"));
        Edit3->setText(forne.texto("NOME"));
    }
    plat::ui::Foca(Edit2);
}

// Only chooses settlement mode and asks for the date; nothing is written until BitBtn3Click runs.
void TFormCadDupX::BitBtn2Click() {
    baixa_ = true;
    novo_ = false;
    plat::ui::Foca(MaskEdit3);
}

void TFormCadDupX::BitBtn3Click() {
    if (Edit1->text().trimmed().isEmpty()) {
        plat::ui::Foca(Edit1);
        return;
    }
    std::optional<int> gravado;
    // A change or a settlement needs the ID of the title shown, while a new title gets its ID from
    // CriaTitulo during the save.
    if (!novo_) {
        gravado = TituloMostrado();
        // A number typed over the one found is no title of this window.
        if (!gravado) {
            plat::ui::Foca(Edit1);
            return;
        }
    }
    // Every box is read before anything is written.
    const DadosTitulo t = LeCampos();
    // Without a settlement date nothing is written and the boxes stay.
    if (!novo_ && baixa_ && !t.baixa) {
        plat::ui::Mensagem(kSemBaixa);
        plat::ui::Foca(MaskEdit3);
        return;
    }
    auto& pagarq = Tabela().TabPagArq;
    // The boxes keep what was typed.
    if (!plat::ui::GravaOuAvisa(
            [&] {
                if (novo_)
                    gravado = CriaTitulo(Logon(), t);
                else if (baixa_)
                    BaixaTitulo(Logon(), *gravado, t);
                else
                    AlteraTitulo(Logon(), *gravado, t);
            },
            [&] {
                // By now gravado holds an ID in all three modes, so after the reload the cursor is
                // put back on the title just written.
                pagarq.recarrega();
                pagarq.localiza("ID", *gravado);
            }))
        return;
    // Reached only after a successful save, so the next number starts with a search again. A save
    // that fails returns above with flags and boxes kept, and confirming again repeats the same
    // operation.
    novo_ = baixa_ = false;
    id_.reset();
    numero_.clear();
    LimpaCampos();
    plat::ui::Foca(Edit1);
}

void TFormCadDupX::BitBtn4Click() {
    accept();
}

// Changes nothing by itself: it shows the bound box, where the settlement date is emptied, and
// leaving that box posts the row.
void TFormCadDupX::BitBtn1Click() {
    DBEdit1->show();
    plat::ui::Foca(DBEdit1);
}

// The row is posted only if something was typed, since just passing through the box does not put
// it in edit state. MaskEdit3 is cleared because its copy of the date may no longer match the row.
void TFormCadDupX::DBEdit1Exit() {
    auto& pagarq = Tabela().TabPagArq;
    GravaBaixa([&pagarq] {
        if (pagarq.editando()) pagarq.grava();
    });
    MaskEdit3->clear();
}

// Shared by FormClose and DBEdit1Exit. If the post throws, the edit is cancelled so the row does
// not stay pending, and the caller goes on without being told.
void TFormCadDupX::GravaBaixa(const std::function<void()>& grava) {
    try {
        grava();
    } catch (const std::exception&) {
        Tabela().TabPagArq.cancela();
    }
}

void TFormCadDupX::BitBtn5Click() {
    // The ID is taken before any dialog opens, so the title confirmed is the one deleted.
    const auto id = TituloMostrado();
    if (!id) {
        plat::ui::Foca(Edit1);
        return;
    }
    MasterAutorizador = QStringLiteral("N");
    DireitosAutorizador = 0;
    PedeAutorizacao();
    // Only S is accepted here; C, which is enough to delete an account entry in TFormCadDup, is
    // not.
    if (MasterAutorizador != QStringLiteral("S")) {
        plat::ui::Mensagem("     Usuario não autorizado      ");
    } else if (plat::ui::Mensagem("Deseja Excluir Este Titulo ?", "Excluir",
                                  plat::ui::Icone::Pergunta, plat::ui::Sim | plat::ui::Nao,
                                  plat::ui::Nao) == plat::ui::Sim) {
        if (!plat::ui::GravaOuAvisa([&] { ExcluiTitulo(Logon(), *id); },
                                    [] { Tabela().TabPagArq.recarrega(); }))
            return;
    }
    // A refused authorization and a No answer also come through here and clear the window; only a
    // deletion that failed has returned earlier, with the title still shown.
    id_.reset();
    numero_.clear();
    LimpaCampos();
    plat::ui::Foca(Edit1);
}
