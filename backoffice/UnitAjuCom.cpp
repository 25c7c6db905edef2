/*
 * Shows a fixed help text in a dialog with a single button to leave it. The lines live in a static
 * list, which the constructor joins into one read-only text box; nothing is loaded or saved, so
 * the dialog keeps no state between uses.
 */
#include "backoffice/UnitAjuCom.h"

#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Kept as written, blanks at the ends of lines included.
const QStringList TFormAjuCom::Texto = {
    QStringLiteral("A FORMA DE UTILIZAÇÃO DA COMPOSIÇÃO E SIMPLES."),
    QStringLiteral("==============================================="),
    QStringLiteral("O Codigo da Composição:"),
    QStringLiteral("  - Voce pode usar numeros ou palavras "),
    QStringLiteral("  Ex:  P01      <- codigo para o Pizza pequena  tipo 1"),
    QStringLiteral("  ou"),
    QStringLiteral("  Ex: M02     <- Codigo para a Pizza media tipo 2"),
    QStringLiteral(""),
    QStringLiteral("Para cadastrar os produtos que fazem parte da composição."),
    QStringLiteral("- Click Novo Prod, informe o codigo do produto e a quantidade que será "),
    QStringLiteral("utilizada desse produto."),
    QStringLiteral(" as quantidades aqui informadas, serão baixadas no estoque na medida em "),
    QStringLiteral("que as composições serem sendo utilizada"),
    QStringLiteral(""),
    QStringLiteral(
        "cadastrar aqui tambem, Driks, Refeiçoes e outros tipos de consumo onde deseje "),
    QStringLiteral("os itens aqui informados na composição, é beixado automaticamente no estoque"),
    QStringLiteral("que é vendido."),
    QStringLiteral(""),
    QStringLiteral(""),
    QStringLiteral("COMO UTILIZAR UMA COMPOSIÇÃO DO MODULO VENDA / COMANDA"),
    QStringLiteral("========================================================"),
    QStringLiteral("Para que o programa não confuda codigo de produto com codigo de "),
    QStringLiteral("composição, é necessario que ao chamar uma composição no modulo de "),
    QStringLiteral("venda, esses codigos sejam precedido pelo numero 0 (zero)"),
    QStringLiteral("ex: 0P01"),
    QStringLiteral("ex: 0G01"),
};

// The widgets are created without a parent; adding them to the layout installed on this dialog
// makes the dialog their owner, so no delete is needed.
TFormAjuCom::TFormAjuCom(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormAjuCom");
    setWindowTitle("Ajuda - Como utilizar a composição de Pratos / drinks");
    Memo1 = new QPlainTextEdit;
    Memo1->setReadOnly(true);
    // The separator goes only between lines, so an empty string in the list shows as a blank line
    // and the blanks at line ends survive.
    Memo1->setPlainText(Texto.join(QLatin1Char('\n')));
    BitBtn1 = new QPushButton("Retornar");
    // Push buttons in a QDialog are auto-default unless told otherwise, which would let Enter
    // press this one from elsewhere in the window.
    BitBtn1->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    resize(640, 520);
    // Closing a QDialog this way ends it as rejected, so a caller can't read the result as a
    // confirmation.
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    plat::ui::SaiDaJanela(BitBtn1);
}
