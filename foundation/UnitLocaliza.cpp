/*
 * Lets the user pick one row from TIPOS or FORNECEDOR. The caller sets the text of Recebe before
 * showing the window, since showEvent reads it for the title and the first listing. Typing in
 * Edit1 then replaces that listing with a name search on the same Query1, and the finished signal
 * takes the current code out and closes the query.
 */
#include "foundation/UnitLocaliza.h"

#include "foundation/Busca.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// modelo_ is built on Query1, so Query1 must stay declared before it in the class.
TFormLocaliza::TFormLocaliza(QWidget* parent) : QDialog(parent), Query1(Logon), modelo_(Query1) {
    setObjectName("TFormLocaliza");
    Recebe = new QLabel;
    Recebe->setVisible(false);
    Edit1 = new QLineEdit;
    DBGrid1 = GradeBusca(&modelo_, {Coluna("CODIGO", "Codigo"), Coluna("NOME", "Nome")});
    BitBtn1 = new QPushButton("Retornar");
    BitBtn1->setAutoDefault(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Recebe);
    v->addWidget(Edit1);
    v->addWidget(DBGrid1);
    v->addWidget(BitBtn1);

    plat::ui::EnterVai(Edit1, DBGrid1);
    plat::ui::AoTeclar(DBGrid1, [this](QKeyEvent& e) {
        if (!TeclaComCaractere(e)) return false;
        accept();
        return true;
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    plat::ui::Liga(Edit1, &QLineEdit::textChanged, this, &TFormLocaliza::Edit1Change);
    plat::ui::Liga(this, &QDialog::finished, this, &TFormLocaliza::FormClose);
}

void TFormLocaliza::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    plat::ui::Guarda([this] { FormShow(); });
}

QString TFormLocaliza::TabelaBusca() const {
    if (Recebe->text() == u"Categorias de Produtos") return QStringLiteral("TIPOS");
    if (Recebe->text() == u"Localiza Fornecedor") return QStringLiteral("FORNECEDOR");
    return QString();
}

void TFormLocaliza::FormShow() {
    setWindowTitle(Recebe->text());
    Query1.fecha();
    const QString tabela = TabelaBusca();
    if (tabela.isEmpty()) return;
    Query1.defineSql("select * from " + tabela + " order by codigo");
    Query1.abre();
}

void TFormLocaliza::Edit1Change() {
    const QString tabela = TabelaBusca();
    if (tabela.isEmpty()) return;
    Query1.fecha();
    try {
        // The table name is one of the two literals of TabelaBusca, so it can be joined into the
        // text; what was typed goes in as a parameter. At most 25 rows come back.
        Query1.defineSql("SELECT first 25 * FROM " + tabela + " WHERE NOME LIKE ?",
                         {PadraoBusca(Edit1->text())});
        Query1.abre();
    } catch (const std::exception&) {
        // A failing search is ignored, as the old window did.
    }
}

// The finished signal also follows a reject, so Escape hands back the current code too. It is read
// before Query1 closes.
void TFormLocaliza::FormClose() {
    CodigoEscolhido = CodigoAtual(Query1);
    Query1.fecha();
}
