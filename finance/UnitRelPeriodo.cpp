/*
 * Provides two windows that list receivable titles: one by period, type and situation, the other
 * by customer. Each turns its fields into a FiltroTitulos, marks it as receivable, creates a
 * report and passes both to the inherited Lista. The base classes supply the period fields, the
 * buttons and the common filter, so the code here adds just what differs.
 */
#include "finance/UnitRelPeriodo.h"

#include "finance/Formularios.h"
#include "foundation/Busca.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormRelRPerQui::TFormRelRPerQui()
    : RelatorioTitulos("Contas a Receber - Relatório de Titulos por Periodo",
                       DataTitulo::Vencimento, "CLIENTE") {}

TFormRelPeriodo::TFormRelPeriodo(QWidget* parent)
    : JanelaListagem("TFormRelPeriodo", "Listagem de Titulos por Periodo", parent) {
    ComboBox1 = new QComboBox;
    // The first letter matters: BitBtn1Click recognises the entry for all types by its T and uses
    // the first character of the others as the prefix.
    ComboBox1->addItems({"T - Todos", "1", "2", "3", "4", "5", "6"});
    ComboBox1->setCurrentIndex(0);
    RadioGroup2 = new GrupoRadio("Opção", {"So em aberto", "Baixados", "Todos"});
    RadioGroup2->DefineItemIndex(0);
    auto* depois = new QWidget;
    auto* v = new QVBoxLayout(depois);
    v->setContentsMargins(0, 0, 0, 0);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(new QLabel("Tipo"));
    tipo->addWidget(ComboBox1);
    v->addLayout(tipo);
    v->addWidget(RadioGroup2);
    Monta(nullptr, depois);
    plat::ui::EnterVai(MaskEdit2, ComboBox1);
    plat::ui::EnterVai(ComboBox1, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormRelPeriodo::BitBtn1Click);
}

void TFormRelPeriodo::BitBtn1Click() {
    Desabilitado([this] {
        FiltroTitulos f = Periodo(DataTitulo::Vencimento);
        f.receber = true;
        f.situacao = Situacao(RadioGroup2->ItemIndex());
        const QString tipo = ComboBox1->currentText();
        if (!tipo.startsWith(u'T')) f.prefixo = tipo.left(1);
        TFormRelRPerQui form;
        Lista(form, f);
    });
    accept();
}

TFormRelPorCli::TFormRelPorCli(QWidget* parent)
    : JanelaPorFornecedor("TFormRelPorCli", "Listagem por Cliente", "Codigo Cliente ( 0 = Todos)",
                          true, parent) {
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormRelPorCli::SpeedButton1Click);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormRelPorCli::BitBtn1Click);
}

void TFormRelPorCli::Edit1Exit() {
    // Leaving the field with text that is not a whole number closes the window as cancelled.
    if (!plat::text::leInteiro(Edit1->text().trimmed())) reject();
}

void TFormRelPorCli::SpeedButton1Click() {
    if (const auto c = PedeCliente(this)) Edit1->setText(QString::number(c->codigo));
}

void TFormRelPorCli::BitBtn1Click() {
    Desabilitado([this] {
        FiltroTitulos f = Filtro();
        f.receber = true;
        // Writes back the code the filter really uses. The field is called fornecedor in the
        // shared filter, but here it carries the customer code, with 0 standing for all.
        Edit1->setText(QString::number(f.fornecedor));
        TFormRelRPCli form("Contas a Receber - Relatório por Cliente", "Cliente");
        Lista(form, f);
    });
    accept();
}
