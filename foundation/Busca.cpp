/*
 * Builds the shared parts of search windows: LIKE patterns, radio groups and result grids. A
 * GrupoRadio button carries its position in the list as its id, which lets callers work with plain
 * indexes.
 */
#include "foundation/Busca.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

// "silva" becomes "%SILVA%"; empty text gives "%%", which matches any non-null value.
QString PadraoBusca(const QString& texto) {
    return QLatin1Char('%') + texto.toUpper() + QLatin1Char('%');
}

GrupoRadio::GrupoRadio(const QString& titulo, const QStringList& itens, QWidget* parent)
    : QGroupBox(titulo, parent), grupo_(new QButtonGroup(this)) {
    auto* v = new QVBoxLayout(this);
    for (int i = 0; i < itens.size(); ++i) {
        auto* b = new QRadioButton(itens[i]);
        grupo_->addButton(b, i);
        v->addWidget(b);
    }
    DefineItemIndex(0);
}

int GrupoRadio::ItemIndex() const {
    return grupo_->checkedId();
}

void GrupoRadio::DefineItemIndex(int i) {
    // An index without a button is ignored and the current choice stays.
    if (auto* b = grupo_->button(i)) b->setChecked(true);
}

plat::data::ColunaGrade Coluna(const QString& campo, const QString& titulo,
                               plat::data::Formato formato) {
    plat::data::ColunaGrade c;
    c.campo = campo;
    c.titulo = titulo;
    c.formato = std::move(formato);
    return c;
}

QTableView* GradeBusca(plat::data::ModeloGrade* modelo, QVector<plat::data::ColunaGrade> colunas) {
    modelo->defineColunas(std::move(colunas));
    auto* grade = new QTableView;
    plat::data::LigaGrade(grade, modelo);
    grade->verticalHeader()->hide();
    grade->horizontalHeader()->setStretchLastSection(true);
    return grade;
}

QString CodigoAtual(const plat::data::Conjunto& consulta) {
    // ativo() is tested first, so a closed query is never asked for rows.
    return consulta.ativo() && !consulta.vazio() ? consulta.valor("CODIGO").toString() : QString();
}

bool TeclaComCaractere(const QKeyEvent& e) {
    // Arrows and function keys have empty text.
    return !e.text().isEmpty();
}
