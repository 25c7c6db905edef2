/*
 * Builds the common part of the small cash report windows from a Forma, leaving the print button
 * for the derived window to connect. It also holds the reading of a cash field and the guard that
 * keeps a button disabled during a run.
 */
#include "checkout/JanelaCaixa.h"

#include "backoffice/CadastroCodigo.h"
#include "foundation/CabecalhoRelatorio.h"
#include "platform/ui/Campos.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Columns are numbered as widgets are added: with two fields, label 0, field 1, picker 2, the text
// between 3, field 4, picker 5, and the spare width goes to 6.
JanelaCaixa::JanelaCaixa(const Forma& forma, QWidget* parent) : QDialog(parent) {
    setWindowTitle(forma.titulo);
    auto* quadro = new QGroupBox(forma.quadro);
    grade_ = new QGridLayout(quadro);
    int coluna = 0;
    grade_->addWidget(new QLabel(forma.rotulo), 0, coluna++);
    for (int i = 0; i < forma.campos; ++i) {
        if (i > 0) grade_->addWidget(new QLabel(forma.entre), 0, coluna++);
        auto* e = new QLineEdit(QStringLiteral("0"));
        e->setMaxLength(9);
        auto* s = new QToolButton;
        s->setText(QStringLiteral("..."));
        s->setToolTip(QStringLiteral("Caixas"));
        grade_->addWidget(e, 0, coluna++);
        grade_->addWidget(s, 0, coluna++);
        campos_.push_back(e);
        seletores_.push_back(s);
    }
    grade_->setColumnStretch(coluna, 1);
    imprimir_ = new QPushButton(forma.imprimir);
    retornar_ = new QPushButton(forma.retornar);
    if (forma.dica) imprimir_->setToolTip(DicaImprimirRelatorio);
    auto* botoes = plat::ui::LinhaDeBotoes({imprimir_, retornar_});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(quadro);
    layout->addLayout(botoes);

    // A second pass, because each field is linked to the next one, and the last to the print
    // button, which must already exist.
    for (int i = 0; i < forma.campos; ++i) {
        QWidget* proximo = i + 1 < forma.campos ? static_cast<QWidget*>(campos_[i + 1]) : imprimir_;
        LigaCampoCaixa(campos_[i], seletores_[i], proximo, forma.confere, forma.teclas);
    }
    connect(retornar_, &QPushButton::clicked, this, &QDialog::close);
    plat::ui::SaiDaJanela(retornar_);
}

int CaixaDoCampo(const QLineEdit* campo) {
    return CodigoDigitado(campo->text());
}

// The button must outlive this object, whose destructor enables it without looking at its earlier
// state.
BotaoOcupado::BotaoOcupado(QAbstractButton* botao) : botao_(botao) {
    botao_->setEnabled(false);
}

BotaoOcupado::~BotaoOcupado() {
    botao_->setEnabled(true);
}
