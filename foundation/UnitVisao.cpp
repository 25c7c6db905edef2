/*
 * Shows a text printout on screen and lets the user print or save it. DefineTexto keeps two forms
 * of the text: the original in texto_, which goes to the printer, and one passed through
 * semControle, which is displayed and is what saving writes. The receipt font size is read once,
 * at creation, and serves both the screen and the print job.
 */
#include "foundation/UnitVisao.h"

#include "foundation/Impressao.h"
#include "platform/print/Impressora.h"
#include "platform/text/ArquivoLinhas.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TFormVisao::TFormVisao(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFormVisao"));
    setWindowTitle(QStringLiteral("Visualizador Tessmor"));
    setWindowState(Qt::WindowMaximized);

    BitBtn1 = new QPushButton(QStringLiteral("Sair"), this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setEditable(true);
    ComboBox1->setMinimumContentsLength(30);
    BitBtn2 = new QPushButton(QStringLiteral("Imprimir"), this);
    BitBtn3 = new QPushButton(QStringLiteral("Salvar"), this);
    // Buttons in a QDialog are auto-default, so Enter typed in the editable printer box could
    // otherwise press one of them, Sair included.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) b->setAutoDefault(false);

    impdervo = new QTextEdit(this);
    impdervo->setReadOnly(true);
    // Wrapping would break the column alignment of lines wider than the window.
    impdervo->setLineWrapMode(QTextEdit::NoWrap);
    impdervo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    // The dialog would test the name as typed, before the extension is added; BitBtn3Click asks
    // about replacing once the final name is known.
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
    SaveDialog1->setNameFilter(QStringLiteral("Arquivo Word (*.Doc *.DOC)"));

    auto* barra = new QHBoxLayout;
    barra->addWidget(BitBtn1);
    barra->addWidget(ComboBox1);
    barra->addWidget(BitBtn2);
    barra->addWidget(BitBtn3);
    barra->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(impdervo, 1);

    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormVisao::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormVisao::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormVisao::BitBtn3Click);
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormVisao::FormCreate() {
    tamanhoFonte_ = TamanhoFonteCupom();
    QFont fonte(QStringLiteral("DejaVu Sans Mono"));
    fonte.setStyleHint(QFont::Monospace);
    // Qt accepts only point sizes above zero, hence the minimum of 1. The print job still gets
    // tamanhoFonte_ as it was read.
    fonte.setPointSize(qMax(1, tamanhoFonte_));
    impdervo->setFont(fonte);
    ComboBox1->addItems(plat::print::impressoras());
    // Index -1 means no selection, so with no printers listed BitBtn2Click falls back to the
    // default queue.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
}

void TFormVisao::DefineTexto(const QString& texto) {
    // The untouched text is kept because the display copy has lost its control codes, which
    // printing still needs.
    texto_ = texto;
    impdervo->setPlainText(plat::print::semControle(texto));
}

void TFormVisao::BitBtn1Click() {
    close();
}

void TFormVisao::BitBtn2Click() {
    // A name typed instead of chosen selects the default queue.
    const int i = ComboBox1->currentIndex();
    // Typing in the box does not move the current index by itself, so the index alone proves
    // nothing. With "Caixa" at index 0 and "Caixa2" typed over it, the texts differ and the
    // default queue is used.
    const bool escolhida = i >= 0 && ComboBox1->itemText(i) == ComboBox1->currentText();
    const QString fila = escolhida ? ComboBox1->itemText(i) : plat::print::impressoraPadrao();
    plat::print::Documento doc;
    // Printing starts from texto_, not from the widget, with one entry for each line break.
    doc.linhas = texto_.split(u'\n');
    doc.tamanhoFonte = tamanhoFonte_;
    plat::print::imprime(fila, doc);
}

void TFormVisao::BitBtn3Click() {
    // Cancelling the dialog ends here, with no file touched.
    if (plat::ui::ExecutaModal(*SaveDialog1) != QDialog::Accepted) return;
    const QStringList escolhidos = SaveDialog1->selectedFiles();
    if (escolhidos.isEmpty()) return;
    // The filter's extension, given once: a name that already has it keeps it as typed.
    QString arquivo = escolhidos.first();
    // The comparison ignores case: "caixa" becomes "caixa.doc", while "CAIXA.DOC" stays as it is.
    if (!arquivo.endsWith(QStringLiteral(".doc"), Qt::CaseInsensitive))
        arquivo += QStringLiteral(".doc");
    // Must come after the extension is added, so that the name tested is the one written. The
    // question appears only for an existing file, No is the preset answer, and anything but Yes
    // leaves that file as it was.
    if (QFileInfo::exists(arquivo) &&
        plat::ui::Mensagem("Arquivo já existe:\n" + arquivo + "\n\nDeseja substituir ?",
                           QStringLiteral("Salvar"), plat::ui::Icone::Pergunta,
                           plat::ui::Sim | plat::ui::Nao, plat::ui::Nao) != plat::ui::Sim)
        return;
    // A folder typed into the name is the user's to have made: a mistyped one is not created.
    plat::text::gravaLinhas(arquivo, impdervo->toPlainText().split(u'\n'),
                            plat::text::Pasta::Existente);
}
