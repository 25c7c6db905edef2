/*
 * Gives register windows their common handling of a dataset keyed by CODIGO, and builds their
 * buttons, bound boxes and layout. Typed text passes through CodigoDigitado and CodigoDoCadastro
 * before ProcuraCodigo searches for it, and an unknown code the user accepts ends in
 * CadastraCodigo. The dataset belongs to the caller and keeps its row and order between calls, so
 * the functions that depend on CODIGO order go through ReabrePorCodigo first. Refused text leaves
 * as ErroConversao for the caller to handle.
 */
#include "backoffice/CadastroCodigo.h"

#include "backoffice/PadraoCadastro.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "platform/data/Conjunto.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

QString CodigoDaLinha(const plat::data::Conjunto& registro) {
    // No open dataset or no current row gives an empty text, which a caller can put straight into
    // the box.
    if (!registro.ativo() || registro.linhaAtual() < 0) return {};
    return CodigoSeisDigitos(registro.inteiro(QStringLiteral("CODIGO")));
}

int CodigoDigitado(const QString& texto) {
    // Spaces around the number are ignored, but the error text is built from exactly what was
    // typed.
    if (const auto v = plat::text::leInteiro(texto.trimmed())) return *v;
    throw plat::text::ErroConversao(plat::text::textoErroInteiro(texto).toStdString());
}

int CodigoDoCadastro(const QString& texto) {
    const int codigo = CodigoDigitado(texto);
    if (codigo < 0)
        throw plat::text::ErroConversao(
            plat::text::textoErroNegativo(texto.trimmed()).toStdString());
    return codigo;
}

int LeCodigoDaCaixa(QLineEdit* caixa) {
    try {
        return CodigoDoCadastro(caixa->text());
    } catch (const plat::text::ErroConversao&) {
        // The focus is asked for here because callers further up need not know which box was
        // refused.
        plat::ui::FocaDepois(caixa);
        throw;
    }
}

void ReabrePorCodigo(plat::data::Conjunto& registro) {
    // Filter and order are changed while the dataset is closed and apply to the rows that abre
    // then reads.
    registro.fecha();
    registro.filtra(false);
    registro.defineOrdem(QStringLiteral("CODIGO"));
    registro.abre();
    registro.primeiro();
}

QString ProximoCodigo(plat::data::Conjunto& registro) {
    ReabrePorCodigo(registro);
    // In CODIGO order the last row has the highest code: 41 there gives 000042. The number is only
    // computed, not reserved; its row exists once CadastraCodigo has run.
    registro.ultimo();
    if (registro.vazio()) return CodigoSeisDigitos(1);
    return CodigoSeisDigitos(registro.inteiro(QStringLiteral("CODIGO")) + 1);
}

void CadastraCodigo(plat::data::Conjunto& registro, int codigo, const QVariantMap& outros) {
    registro.acrescenta();
    registro.define(QStringLiteral("CODIGO"), codigo);
    for (auto i = outros.cbegin(); i != outros.cend(); ++i) registro.define(i.key(), i.value());
    registro.grava();
    // The database gave the row its ID; that finds it again whatever the other rows hold.
    const QVariant id = registro.valor(QStringLiteral("ID"));
    // The reopening moves to the first row, so the ID has to be read before it. The search by code
    // is only the fallback when the ID is not found.
    ReabrePorCodigo(registro);
    if (!registro.localiza(QStringLiteral("ID"), id))
        registro.localiza(QStringLiteral("CODIGO"), codigo);
    registro.edita();
}

void ProcuraCodigo(plat::data::Conjunto& registro, QLineEdit* caixa, QWidget* seguinte,
                   const QString& pergunta, const QVariantMap& outros) {
    namespace ui = plat::ui;
    // Bad text throws here, before any search or question, so it can never create a row.
    const int codigo = LeCodigoDaCaixa(caixa);
    if (registro.localiza(QStringLiteral("CODIGO"), codigo)) {
        caixa->setText(CodigoSeisDigitos(codigo));
        ui::FocaDepois(seguinte);
        return;
    }
    if (ui::Mensagem(pergunta, QStringLiteral("Cadastra?"), ui::Icone::Pergunta, ui::Sim | ui::Nao,
                     ui::Nao) == ui::Sim) {
        // CadastraCodigo leaves the register in edit mode on the new row, so what is typed in the
        // next boxes belongs to it.
        CadastraCodigo(registro, codigo, outros);
        ui::FocaDepois(seguinte);
    } else {
        caixa->clear();
        ui::FocaDepois(caixa);
    }
}

void PropoeCodigo(plat::data::Conjunto& registro, QLineEdit* caixa) {
    caixa->clear();
    // The register now stands on its last row, not on a new one, until the proposed code is
    // accepted.
    caixa->setText(ProximoCodigo(registro));
    plat::ui::Foca(caixa);
}

// The move comes as a member pointer, so one function serves the four arrows. The code is read
// after the move, and the box is emptied if there is no row.
void MoveCadastro(plat::data::Conjunto& registro, void (plat::data::Conjunto::*move)(),
                  QLineEdit* caixa) {
    (registro.*move)();
    caixa->setText(CodigoDaLinha(registro));
}

bool LocalizaEscolhido(plat::data::Conjunto& registro) {
    ReabrePorCodigo(registro);
    // A choice that is not a number leaves no value, and the && then skips the search.
    const auto codigo = plat::text::leInteiro(CodigoEscolhido.trimmed());
    return codigo && registro.localiza(QStringLiteral("CODIGO"), *codigo);
}

bool ConfirmaExclusao() {
    namespace ui = plat::ui;
    return ui::Mensagem(QStringLiteral("Deseja Excluir Este Registro ?"), QStringLiteral("Excluir"),
                        ui::Icone::Pergunta, ui::Sim | ui::Nao, ui::Nao) == ui::Sim;
}

namespace {

QToolButton* Rapido(const QString& texto) {
    auto* b = new QToolButton;
    b->setText(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    plat::ui::SemFoco(b);
    return b;
}

}  // namespace

BotoesCadastro CriaBotoesCadastro() {
    // The members are filled by position, so this list must keep the order of the fields in
    // BotoesCadastro.
    return {Rapido(QStringLiteral("&Novo")),
            Rapido(QStringLiteral("&Alterar")),
            Rapido(QStringLiteral("&Excluir")),
            Rapido(QStringLiteral("&Localizar")),
            Rapido(QStringLiteral("&Retornar")),
            BotaoSeta(Seta::Primeiro),
            BotaoSeta(Seta::Anterior),
            BotaoSeta(Seta::Proximo),
            BotaoSeta(Seta::Ultimo)};
}

CamposCadastro LigaCampos(plat::data::Conjunto& registro,
                          std::initializer_list<CampoLigado> campos) {
    // Each entry holds the address of a window's own pointer; it is set here, so the window can
    // use the box as soon as this returns. The result keeps the order of the list, which
    // OrdemEnter and QuadroCampos follow.
    CamposCadastro r;
    for (const CampoLigado& c : campos) {
        auto* e = new QLineEdit;
        *c.caixa = e;
        // The sign rule is passed on only together with a number kind; without a kind, sinal has
        // no effect.
        if (c.tipo)
            plat::data::LigaEdit(e, registro, QString::fromUtf8(c.campo), *c.tipo, c.sinal);
        else
            plat::data::LigaEdit(e, registro, QString::fromUtf8(c.campo));
        r.append({QString::fromUtf8(c.rotulo), e});
    }
    return r;
}

QGroupBox* QuadroCampos(const QString& titulo, const CamposCadastro& campos) {
    auto* grupo = new QGroupBox(titulo);
    auto* grade = new QGridLayout(grupo);
    for (int i = 0; i < campos.size(); ++i) {
        grade->addWidget(new QLabel(campos[i].first), i, 0);
        grade->addWidget(campos[i].second, i, 1);
    }
    return grupo;
}

void MontaCadastro(QDialog* janela, const BotoesCadastro& botoes, QLineEdit* codigo,
                   QPushButton* procura, const QString& quadro, const CamposCadastro& campos,
                   QPushButton* confirma, QLayout* rodape) {
    auto* comandos = new QHBoxLayout;
    for (QToolButton* b :
         {botoes.novo, botoes.alterar, botoes.excluir, botoes.localizar, botoes.retornar})
        comandos->addWidget(b);
    comandos->addStretch();

    auto* linhaCodigo = new QHBoxLayout;
    linhaCodigo->addWidget(new QLabel(QStringLiteral("Codigo")));
    linhaCodigo->addWidget(codigo);
    linhaCodigo->addWidget(procura);
    linhaCodigo->addStretch();
    // In a dialog push buttons are auto-default, and Enter in a box could press one. With this
    // off, Enter follows the path set by OrdemEnter.
    procura->setAutoDefault(false);

    QGroupBox* grupo = QuadroCampos(quadro, campos);

    auto* base = new QHBoxLayout;
    for (QToolButton* b : {botoes.primeiro, botoes.anterior, botoes.proximo, botoes.ultimo})
        base->addWidget(b);
    base->addStretch();
    base->addWidget(confirma);
    confirma->setAutoDefault(false);

    // The layout installed on the window makes it the parent of the widgets created without one,
    // so they are freed with it.
    auto* v = new QVBoxLayout(janela);
    v->addLayout(comandos);
    v->addLayout(linhaCodigo);
    v->addWidget(grupo);
    v->addLayout(base);
    if (rodape) v->addLayout(rodape);
}

// With three fields, Enter goes from the first to the second, to the third, then to the button.
// With none, only the button's own Enter is set.
void OrdemEnter(const CamposCadastro& campos, QPushButton* confirma) {
    for (int i = 0; i + 1 < campos.size(); ++i)
        plat::ui::EnterVai(campos[i].second, campos[i + 1].second);
    if (!campos.isEmpty()) plat::ui::EnterVai(campos.back().second, confirma);
    plat::ui::EnterClica(confirma, confirma);
}
