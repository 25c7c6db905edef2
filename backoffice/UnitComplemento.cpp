/*
 * Keeps the list of complements beside four entry boxes and a picture. The boxes are not bound to
 * the table: MostraComplemento copies the current row into them, and BitBtn1Click parses them and
 * writes them back under the typed code. Arrows, grid events and deletion end in
 * MostraComplemento, which ends in fotoClick, where the code is normalised and its picture loaded.
 * The table is shared, so FormCreate resets its filter and order on opening and the destructor
 * discards what is pending.
 */
#include "backoffice/UnitComplemento.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/Miniatura.h"
#include "backoffice/PadraoCadastro.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLocaliza.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

plat::data::Tabela& Complementos() {
    return Tabela().TabComplemento;
}

}  // namespace

TFormComplemento::TFormComplemento(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormComplemento");
    setWindowTitle(".: Grupos / Família :.");
    auto& comp = Complementos();

    DBGrid1 = new QTableView;
    // The dialog is the model's parent, so Qt deletes the model together with the window.
    grade_ = new plat::data::ModeloGrade(comp, this);
    grade_->defineColunas(
        {{"CODIGO", "CODIGO", 70, FormatoCodigo("000000")}, {"NOME", "NOME", 120, {}}});
    plat::data::LigaGrade(DBGrid1, grade_);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    Edit1 = new QLineEdit;
    Edit2 = new QLineEdit;
    plat::data::LimitaAColuna(Edit2, Logon(), "COMPLEMENTO", "NOME");
    Edit3 = new QLineEdit;
    Edit4 = new QLineEdit;
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) plat::ui::Maiusculas(e);
    plat::ui::VirgulaDecimal(Edit4);
    SpeedButton5 = new QToolButton;
    SpeedButton5->setText("...");
    plat::ui::SemFoco(SpeedButton5);
    BitBtn1 = new QPushButton("Confirme");
    // Push buttons in a QDialog are auto-default, so Enter in a text box could click one. Here
    // Enter has to walk from box to box, hence it is switched off on both push buttons.
    BitBtn1->setAutoDefault(false);

    GroupBox1 = new QGroupBox("| Grupos / Famílias |");
    auto* campos = new QGridLayout(GroupBox1);
    campos->addWidget(new QLabel("Codigo"), 0, 0);
    campos->addWidget(Edit1, 0, 1);
    campos->addWidget(new QLabel("Complemento"), 1, 0);
    campos->addWidget(Edit2, 1, 1);
    campos->addWidget(new QLabel("Categoria"), 2, 0);
    campos->addWidget(Edit3, 2, 1);
    campos->addWidget(SpeedButton5, 2, 2);
    campos->addWidget(new QLabel("Valor"), 3, 0);
    campos->addWidget(Edit4, 3, 1);
    campos->addWidget(BitBtn1, 4, 1);

    Panel1 = new QGroupBox("Icone do Produto");
    Image3 = new QLabel;
    Image3->setFixedSize(120, 60);
    Image3->setAlignment(Qt::AlignCenter);
    BitBtn2 = new QPushButton("&Alterar Imagem");
    BitBtn2->setAutoDefault(false);
    auto* painel = new QVBoxLayout(Panel1);
    painel->addWidget(Image3, 0, Qt::AlignHCenter);
    painel->addWidget(BitBtn2);

    SpeedButton1 = new QToolButton;
    SpeedButton3 = new QToolButton;
    SpeedButton7 = new QToolButton;
    for (QToolButton* b : {SpeedButton1, SpeedButton3, SpeedButton7}) plat::ui::SemFoco(b);
    SpeedButton9 = BotaoSeta(Seta::Primeiro);
    SpeedButton8 = BotaoSeta(Seta::Anterior);
    SpeedButton2 = BotaoSeta(Seta::Proximo);
    SpeedButton4 = BotaoSeta(Seta::Ultimo);
    auto* botoes = new QHBoxLayout;
    for (QToolButton* b : {SpeedButton9, SpeedButton8, SpeedButton2, SpeedButton4, SpeedButton1,
                           SpeedButton3, SpeedButton7})
        botoes->addWidget(b);
    botoes->addStretch();

    auto* direita = new QVBoxLayout;
    direita->addWidget(GroupBox1);
    direita->addWidget(Panel1);
    auto* topo = new QHBoxLayout;
    topo->addWidget(DBGrid1, 1);
    topo->addLayout(direita);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(botoes);
    layout->addLayout(topo);

    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::EnterVai(Edit2, Edit3);
    plat::ui::EnterVai(Edit3, Edit4);
    plat::ui::EnterVai(Edit4, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormComplemento::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormComplemento::BitBtn2Click);
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormComplemento::SpeedButton1Click);
    plat::ui::Liga(SpeedButton3, &QToolButton::clicked, this, &TFormComplemento::SpeedButton3Click);
    plat::ui::Liga(SpeedButton5, &QToolButton::clicked, this, &TFormComplemento::SpeedButton5Click);
    plat::ui::Liga(SpeedButton7, &QToolButton::clicked, this, &TFormComplemento::SpeedButton7Click);
    plat::ui::Liga(SpeedButton9, &QToolButton::clicked, this, &TFormComplemento::SpeedButton9Click);
    plat::ui::Liga(SpeedButton8, &QToolButton::clicked, this, &TFormComplemento::SpeedButton8Click);
    plat::ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormComplemento::SpeedButton2Click);
    plat::ui::Liga(SpeedButton4, &QToolButton::clicked, this, &TFormComplemento::SpeedButton4Click);
    plat::ui::Liga(DBGrid1, &QTableView::clicked, this, &TFormComplemento::DBGrid1CellClick);
    plat::ui::Liga(DBGrid1, &QTableView::doubleClicked, this, &TFormComplemento::DBGrid1DblClick);
    // Any key: shown once the grid has moved.
    AoTeclarGrade(DBGrid1, {}, {}, [this] { DBGrid1KeyUp(); });

    // Comes last because it fills the boxes, the picture and the button captions, which must all
    // exist by then.
    FormCreate();
}

TFormComplemento::~TFormComplemento() {
    Complementos().descarta();
}

// Adds the prefix and nothing else: "000012" gives "CP000012" and "12" gives "CP12". Any zero
// padding is up to the caller.
QString TFormComplemento::NomeImagem(const QString& codigo) {
    return "CP" + codigo;
}

// Closes the table before changing its filter and order, then opens it, so that the list starts
// complete and on its first row whatever the last user of the table left set.
void TFormComplemento::FormCreate() {
    auto& comp = Complementos();
    comp.fecha();
    comp.filtra(false);
    // The order "Novo" sets stays on the shared dataset; each opening starts from the table's.
    comp.defineOrdem(QString());
    comp.abre();
    SpeedButton1->setText("Novo");
    SpeedButton3->setText("Excluir");
    SpeedButton7->setText("Retornar");
    comp.primeiro();
    MostraComplemento();
}

// Overwrites all four boxes, so text typed and not confirmed is lost on any move. A negative
// linhaAtual means there is no row and blanks them; fotoClick then finds an empty code and leaves
// the picture blank too.
void TFormComplemento::MostraComplemento() {
    const auto& comp = Complementos();
    if (comp.linhaAtual() < 0) {
        for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4}) e->clear();
    } else {
        Edit1->setText(comp.texto("CODIGO"));
        Edit2->setText(comp.texto("NOME"));
        Edit3->setText(comp.texto("GRUPO"));
        Edit4->setText(plat::text::formataFloat("0.00", comp.real("VALOR")));
    }
    fotoClick();
}

// Clears the label first, so that a complement without a picture, or with a file that will not
// load, does not keep the previous one's.
void TFormComplemento::fotoClick() {
    Image3->clear();
    const QString texto = Edit1->text().trimmed();
    if (texto.isEmpty()) return;
    const auto n = plat::text::leInteiro(texto);
    // Also rewrites the code box: 12 becomes 000012, while text that is not a number stays,
    // trimmed. This must come before the file name is made, since the name is taken from the box
    // and the lookup would otherwise search for CP12.
    Edit1->setText(n ? CodigoSeisDigitos(*n) : texto);
    QPixmap p;
    const QString arquivo = ArquivoImagem(NomeImagem(Edit1->text()));
    if (!arquivo.isEmpty() && p.load(arquivo)) Image3->setPixmap(p);
}

void TFormComplemento::SpeedButton9Click() {
    Complementos().primeiro();
    MostraComplemento();
}

void TFormComplemento::SpeedButton8Click() {
    Complementos().anterior();
    MostraComplemento();
}

void TFormComplemento::SpeedButton2Click() {
    Complementos().proximo();
    MostraComplemento();
}

void TFormComplemento::SpeedButton4Click() {
    Complementos().ultimo();
    MostraComplemento();
}

// Reads the table's current row and not the clicked index, so it relies on the grid having moved
// the table already.
void TFormComplemento::DBGrid1CellClick() {
    MostraComplemento();
}

void TFormComplemento::DBGrid1DblClick() {
    MostraComplemento();
}

void TFormComplemento::DBGrid1KeyUp() {
    MostraComplemento();
}

// Prepares a new entry in the boxes alone; no row is created until BitBtn1Click. The proposed code
// passes through fotoClick, which pads it and shows a picture if one is already stored under that
// code.
void TFormComplemento::SpeedButton1Click() {
    // The value box keeps its text: the last price shown is the proposal.
    for (QLineEdit* e : {Edit1, Edit2, Edit3}) e->clear();
    Edit1->setText(ProximoCodigo(Complementos()));
    fotoClick();
    plat::ui::Foca(Edit1);
}

// The inner block destroys the picker before CodigoEscolhido is read, so the box gets the value
// the global holds once the picker is gone.
void TFormComplemento::SpeedButton5Click() {
    {
        TFormLocaliza busca;
        busca.Recebe->setText("Categorias de Produtos");
        plat::ui::ExecutaModal(busca);
    }
    Edit3->setText(CodigoEscolhido);
}

// Parses the three boxes before deciding anything. A category or price that cannot be read is
// shown as 0 and stored as 0: with "abc" and -5, GRUPO and VALOR both become 0. The boxes are
// corrected even when the code turns out to be 0 and nothing is saved.
void TFormComplemento::BitBtn1Click() {
    const int codigo = CodigoParaGravar(Edit1);
    const auto grupo = CodigoDaCaixa(Edit3);
    if (!grupo) Edit3->setText("0");
    // A price added to the item: a negative one is no price, as a text is not.
    const auto valor = plat::text::leDinheiro(Edit4->text(), plat::text::Sinal::NaoNegativo);
    if (!valor) Edit4->setText("0");
    // Code 0 means there is no code to save under, so the table is left untouched.
    if (codigo == 0) return;
    auto& comp = Complementos();
    GravaPorCodigo(comp, "CODIGO", codigo, [&] {
        comp.define("NOME", Edit2->text());
        comp.define("GRUPO", grupo.value_or(0));
        comp.define("VALOR", valor.value_or(0));
    });
    // Reopening reads the table afresh, and the position is lost with it; localiza then returns to
    // the complement just saved.
    comp.fecha();
    comp.abre();
    comp.localiza("CODIGO", codigo);
    fotoClick();
}

// Deletes the current row, not the code typed in the box, and just when there is one.
void TFormComplemento::SpeedButton3Click() {
    auto& comp = Complementos();
    if (ConfirmaExclusao() && comp.linhaAtual() >= 0) {
        try {
            comp.exclui();
        } catch (const std::exception&) {
            // A complement that cannot go simply stays.
        }
    }
    // Runs after a deletion, a "no" and a refusal alike, so the boxes go back to the stored values
    // of whichever row is now current.
    MostraComplemento();
}

void TFormComplemento::BitBtn2Click() {
    const QString codigo = Edit1->text().trimmed();
    if (codigo.isEmpty()) return;  // no complement to name the file after
    QFileDialog dlg(this, QString(), QString(),
                    "Imagens (*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf)");
    dlg.setObjectName("OpenPictureDialog1");
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    // Leaves without changes on cancel or on an empty selection, which is also what makes first()
    // valid below.
    if (plat::ui::ExecutaModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    // The picture is reloaded just when the thumbnail was written; otherwise the one on screen
    // stays.
    if (GravaMiniatura(dlg.selectedFiles().first(), NomeImagem(codigo))) fotoClick();
}

void TFormComplemento::SpeedButton7Click() {
    close();
}
