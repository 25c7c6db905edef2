/*
 * The window fills three lists from the database once, when it is built: waiters, categories and
 * cash periods. Printing turns the chosen items back into codes, queries the products sold and
 * sends the text lines through a print buffer to the viewer. The register is required, while
 * waiter and category may each stay empty and are then passed on as no value.
 */
#include "checkout/UnitVendGarcom.h"

#include "checkout/RelatoriosCaixa.h"
#include "foundation/Impressao.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A look-up list: an empty first item (nothing chosen), then one per row, its code as data.
void Preenche(QComboBox* lista, const plat::db::Resultado& r,
              const std::function<QString(const QVector<QVariant>&)>& texto) {
    lista->addItem(QString());
    // Column 0 must be the code in each query used here, since Escolha later reads it back from
    // the item's data.
    for (const auto& l : r.linhas()) lista->addItem(texto(l), l[0]);
}

// The empty first item carries no data, so it gives nullopt, as does a list with no current item.
// A code of 0 is still a choice.
std::optional<int> Escolha(const QComboBox* lista) {
    const QVariant v = lista->currentData();
    if (v.isNull()) return std::nullopt;
    return v.toInt();
}

}  // namespace

TFormVendGarcom::TFormVendGarcom(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormVendGarcom");
    setWindowTitle("Produtos vendidos Garcom");
    DBLookupComboBox1 = new QComboBox;
    DBLookupComboBox2 = new QComboBox;
    DBLookupComboBox3 = new QComboBox;
    BitBtn1 = new QPushButton("Imprimir");
    BitBtn2 = new QPushButton("Retornar");
    auto& c = Logon();
    const auto nome = [](const QVector<QVariant>& l) { return l[1].toString(); };
    Preenche(DBLookupComboBox1, c.executa("select CODIGO, NOME from VENDEDOR order by NOME"), nome);
    Preenche(DBLookupComboBox2, c.executa("select CODIGO, NOME from TIPOS order by NOME"), nome);
    // Here the code is the register number and the text is its date, two spaces and the number.
    // Rows without a register are left out, because their null data would read as nothing chosen.
    Preenche(DBLookupComboBox3,
             c.executa("select CAIXA, DATA from CONTDATA where CAIXA is not null order by CAIXA"),
             [](const QVector<QVariant>& l) {
                 return plat::text::formataData(l[1].toDate()) + "  " + l[0].toString();
             });
    // Lists read from the database are as wide as a name, whatever they hold yet.
    for (QComboBox* lista : {DBLookupComboBox1, DBLookupComboBox2, DBLookupComboBox3})
        lista->setMinimumContentsLength(25);
    auto* campos = new QFormLayout;
    campos->addRow("Selecione Garcom", DBLookupComboBox1);
    campos->addRow("ou Selecione a Categoria", DBLookupComboBox2);
    campos->addRow("Informe o intervalo de caixas", DBLookupComboBox3);
    auto* botoes = plat::ui::LinhaDeBotoes({BitBtn1, BitBtn2});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(campos);
    layout->addLayout(botoes);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormVendGarcom::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    plat::ui::SaiDaJanela(BitBtn2);
}

void TFormVendGarcom::BitBtn1Click() {
    const auto caixa = Escolha(DBLookupComboBox3);
    plat::db::Resultado linhas;
    try {
        // Thrown inside the try so that a missing register ends in the same message as a failed
        // query, before any query runs.
        if (!caixa) throw std::runtime_error("sem caixa");
        linhas = ProdutosVendidos(Logon(), *caixa, Escolha(DBLookupComboBox1),
                                  Escolha(DBLookupComboBox2));
    } catch (const std::exception&) {
        plat::ui::ShowMessage(" Erro no Preenchimento  ");
        return;
    }
    BufferImpressao impdervo;
    // The font size is set before the lines go in, and the buffer is local, so no text of an
    // earlier print remains.
    impdervo.tamanhoFonte = TamanhoFonteCupom();
    for (const QString& l : TextoProdutosVendidos(linhas)) impdervo.adiciona(l);
    Visualiza(impdervo);
}
