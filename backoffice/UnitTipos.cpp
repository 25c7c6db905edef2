/*
 * Maintains the product categories and the picture that goes with each code. The window, its grid
 * and its arrow buttons work on one shared dataset, whose current record decides what the fields
 * show. Moves go through MostraCategoria, which fills the fields and then has fotoClick load the
 * picture for the code in Edit1. Saving and the picture file name start from the text of Edit1,
 * while deleting acts on the dataset's current record.
 */
#include "backoffice/UnitTipos.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/Miniatura.h"
#include "backoffice/PadraoCadastro.h"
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
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The dataset is reached through this accessor and is not owned by the window, so its position and
// open state are shared with its other users.
plat::data::Tabela& Tipos() {
    return Tabela().TabTipos;
}

}  // namespace

TFormTipos::TFormTipos(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormTipos");
    setWindowTitle(".: CATEGORIAS DOS PRODUTOS :.");
    auto& tipos = Tipos();

    Edit1 = new QLineEdit;
    Edit2 = new QLineEdit;
    // The length limit is taken from the NOME column itself, so the field follows the database
    // definition.
    plat::data::LimitaAColuna(Edit2, Logon(), "TIPOS", "NOME");
    for (QLineEdit* e : {Edit1, Edit2}) plat::ui::Maiusculas(e);
    auto* campos = new QGridLayout;
    campos->addWidget(new QLabel("Codigo"), 0, 0);
    campos->addWidget(Edit1, 0, 1);
    campos->addWidget(new QLabel("SubIten"), 1, 0);
    campos->addWidget(Edit2, 1, 1);

    DBGrid1 = new QTableView;
    grade_ = new plat::data::ModeloGrade(tipos, this);
    grade_->defineColunas(
        {{"CODIGO", "CODIGO", 70, FormatoCodigo("000000")}, {"NOME", "NOME", 160, {}}});
    plat::data::LigaGrade(DBGrid1, grade_);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    GroupBox1 = new QGroupBox("Icone do Produto");
    foto = new QLabel;
    foto->setFixedSize(120, 60);
    foto->setAlignment(Qt::AlignCenter);
    BitBtn2 = new QPushButton("&Alterar Imagem");
    BitBtn2->setAutoDefault(false);
    auto* painel = new QVBoxLayout(GroupBox1);
    painel->addWidget(foto, 0, Qt::AlignHCenter);
    painel->addWidget(BitBtn2);

    BitBtn1 = new QPushButton("Confirme");
    BitBtn1->setAutoDefault(false);
    SpeedButton1 = new QToolButton;
    SpeedButton1->setText("Novo");
    SpeedButton3 = new QToolButton;
    SpeedButton3->setText("Excluir");
    SpeedButton7 = new QToolButton;
    SpeedButton7->setText("Retornar");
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
    botoes->addWidget(BitBtn1);

    auto* topo = new QHBoxLayout;
    topo->addLayout(campos, 1);
    topo->addWidget(GroupBox1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addLayout(botoes);
    layout->addWidget(DBGrid1);

    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::EnterVai(Edit2, BitBtn1);
    // Leaving the code field looks the code up, so an existing category appears before its name is
    // edited.
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::AoEventos(foto, {foto}, {QEvent::MouseButtonRelease}, [this] { fotoClick(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormTipos::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormTipos::BitBtn2Click);
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormTipos::SpeedButton1Click);
    plat::ui::Liga(SpeedButton3, &QToolButton::clicked, this, &TFormTipos::SpeedButton3Click);
    plat::ui::Liga(SpeedButton7, &QToolButton::clicked, this, &TFormTipos::SpeedButton7Click);
    plat::ui::Liga(SpeedButton9, &QToolButton::clicked, this, &TFormTipos::SpeedButton9Click);
    plat::ui::Liga(SpeedButton8, &QToolButton::clicked, this, &TFormTipos::SpeedButton8Click);
    plat::ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormTipos::SpeedButton2Click);
    plat::ui::Liga(SpeedButton4, &QToolButton::clicked, this, &TFormTipos::SpeedButton4Click);
    plat::ui::Liga(DBGrid1, &QTableView::clicked, this, &TFormTipos::DBGrid1CellClick);
    plat::ui::Liga(DBGrid1, &QTableView::doubleClicked, this, &TFormTipos::DBGrid1DblClick);
    AoTeclarGrade(
        DBGrid1, [this] { DBGrid1KeyDown(); }, [this] { DBGrid1KeyPress(); },
        [this] { DBGrid1KeyUp(); });

    // Runs last because it fills fields, grid and picture, which must all exist by then.
    FormCreate();
}

// The dataset outlives the window, so it is released through its own call and not deleted.
TFormTipos::~TFormTipos() {
    Tipos().descarta();
}

// Code 12 gives G000012. Text that is not a whole number gives an empty name, which BitBtn2Click
// takes as a reason to stop.
QString TFormTipos::NomeImagem(const QString& codigo) {
    const auto n = plat::text::leInteiro(codigo);
    return n ? "G" + CodigoSeisDigitos(*n) : QString();
}

void TFormTipos::FormCreate() {
    Tipos().abre();
    Tipos().primeiro();
    MostraCategoria(true);
}

// With no current record both fields are emptied, so a deleted last category does not linger on
// screen. The picture is refreshed at the end because fotoClick reads the code just placed in
// Edit1.
void TFormTipos::MostraCategoria(bool seisDigitos) {
    const auto& tipos = Tipos();
    if (tipos.linhaAtual() < 0) {
        Edit1->clear();
        Edit2->clear();
    } else {
        Edit1->setText(seisDigitos ? CodigoDaLinha(tipos) : tipos.texto("CODIGO"));
        Edit2->setText(tipos.texto("NOME"));
    }
    fotoClick();
}

// The placeholder goes in first, so an empty code, an invalid one or a missing file cannot leave
// the previous category's picture showing.
void TFormTipos::fotoClick() {
    foto->setPixmap(FiguraSemImagem());
    if (Edit1->text().trimmed().isEmpty()) return;
    const auto n = plat::text::leInteiro(Edit1->text());
    if (!n) return;
    // The code is written back padded, so 12 becomes 000012 in the field before the file is looked
    // up.
    Edit1->setText(CodigoSeisDigitos(*n));
    QPixmap p;
    if (p.load(ArquivoImagem(NomeImagem(Edit1->text())))) foto->setPixmap(p);
}

// The four arrow handlers share one pattern: move the dataset first, then show the record it
// landed on.
void TFormTipos::SpeedButton9Click() {
    Tipos().primeiro();
    MostraCategoria(true);
}

void TFormTipos::SpeedButton8Click() {
    Tipos().anterior();
    MostraCategoria(true);
}

void TFormTipos::SpeedButton2Click() {
    Tipos().proximo();
    MostraCategoria(true);
}

void TFormTipos::SpeedButton4Click() {
    Tipos().ultimo();
    MostraCategoria(true);
}

// The grid handlers do not move the dataset themselves; they show whichever record is current when
// the mouse or key event arrives.
void TFormTipos::DBGrid1CellClick() {
    MostraCategoria(false);
}
void TFormTipos::DBGrid1DblClick() {
    MostraCategoria(false);
}
void TFormTipos::DBGrid1KeyPress() {
    MostraCategoria(false);
}
void TFormTipos::DBGrid1KeyDown() {
    MostraCategoria(false);
}
void TFormTipos::DBGrid1KeyUp() {
    MostraCategoria(false);
}

void TFormTipos::Edit1Exit() {
    // A code that exists brings its category up; a new one keeps what is being typed.
    const auto n = plat::text::leInteiro(Edit1->text());
    // A match also becomes the current record, so Excluir then acts on the category the fields
    // show. Text that is not a number skips the search.
    if (n && Tipos().localiza("CODIGO", *n)) MostraCategoria(true);
}

// Proposes the next code and clears the name. Nothing is stored until Confirme, so leaving the
// window here adds no category.
void TFormTipos::SpeedButton1Click() {
    Edit1->clear();
    Edit2->clear();
    Edit1->setText(ProximoCodigo(Tipos()));
    fotoClick();
    plat::ui::Foca(Edit1);
}

void TFormTipos::BitBtn1Click() {
    const int codigo = CodigoParaGravar(Edit1);
    // Zero means there is no code to save under, and the dataset is left untouched.
    if (codigo == 0) return;
    GravaPorCodigo(Tipos(), "CODIGO", codigo, [this] { Tipos().define("NOME", Edit2->text()); });
    auto& tipos = Tipos();
    // Closing and reopening makes the dataset read its rows again, so the grid shows the saved
    // category.
    tipos.fecha();
    tipos.abre();
}

void TFormTipos::SpeedButton3Click() {
    auto& tipos = Tipos();
    if (ConfirmaExclusao() && tipos.linhaAtual() >= 0) {
        // A failed delete is swallowed without a message. The refresh below runs either way and
        // shows the record that is current afterwards.
        try {
            tipos.exclui();
        } catch (const std::exception&) {
            // A category that cannot go simply stays.
        }
    }
    MostraCategoria(true);
}

void TFormTipos::BitBtn2Click() {
    // The name comes from the typed code, not from the current record, so a picture can be chosen
    // before the category is saved.
    const QString nome = NomeImagem(Edit1->text());
    if (nome.isEmpty()) return;  // no category to name the file after
    QFileDialog dlg(this, QString(), QString(),
                    "Imagens (*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff *.ico *.emf *.wmf)");
    dlg.setObjectName("OpenPictureDialog1");
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (plat::ui::ExecutaModal(dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    // The picture is reloaded from disk when the thumbnail was written; otherwise the old one
    // stays on display.
    if (GravaMiniatura(dlg.selectedFiles().first(), nome)) fotoClick();
}

void TFormTipos::SpeedButton7Click() {
    close();
}
