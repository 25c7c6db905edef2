#pragma once

#include "foundation/Comanda.h"
#include "platform/text/Numeros.h"

#include <QPair>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <optional>

class QDialog;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace plat::data {
class Conjunto;
}

// What the register windows share; most of it is for those keyed by a six-digit CODIGO: the
// code box and its lookup, the proposal of a new code and the deletion question.

// The current row's CODIGO in six digits; empty when there is no row.
QString CodigoDaLinha(const plat::data::Conjunto& registro);
// The whole number the code box holds; a text that is not one (or does not fit) throws the
// conversion error the user sees.
int CodigoDigitado(const QString& texto);
// A code typed into a register that asks "Cadastra?": read as CodigoDigitado, and a negative one,
// which names no row and must not become one, throws the negative text. The one reader of the
// look-up and of its check.
int CodigoDoCadastro(const QString& texto);
// The code box's CodigoDoCadastro; on a refusal the box keeps the cursor.
int LeCodigoDaCaixa(QLineEdit* caixa);
// Closed and opened again without filter, in CODIGO order, on its first row: whatever another
// window left on the shared dataset is gone.
void ReabrePorCodigo(plat::data::Conjunto& registro);
// The highest code plus one in six digits ("000001" for an empty register). Reopens the
// register and leaves it on its last row.
QString ProximoCodigo(plat::data::Conjunto& registro);
// A row holding only the code and `outros`, written at once; the register is reopened and
// left on the new row, in edit mode for the rest of the data.
void CadastraCodigo(plat::data::Conjunto& registro, int codigo, const QVariantMap& outros = {});
// Leaving the code box on a number: a known code is shown in six digits and the cursor goes
// on to `seguinte`; an unknown one is offered with `pergunta` (titled "Cadastra?", No
// preselected) and on Yes created by CadastraCodigo with `outros`, the cursor going on too; on
// No the box is emptied and keeps the cursor. A text that is no code throws as
// LeCodigoDaCaixa does.
void ProcuraCodigo(plat::data::Conjunto& registro, QLineEdit* caixa, QWidget* seguinte,
                   const QString& pergunta, const QVariantMap& outros = {});
// "Novo": the box proposes the next code and takes the cursor; leaving it registers the code.
void PropoeCodigo(plat::data::Conjunto& registro, QLineEdit* caixa);
// A move of the navigation buttons, the new row's code shown in the box.
void MoveCadastro(plat::data::Conjunto& registro, void (plat::data::Conjunto::*move)(),
                  QLineEdit* caixa);
// After a picker: the register reopened and on the row of CodigoEscolhido; false when there is
// no such row (the register then stands on its first row).
bool LocalizaEscolhido(plat::data::Conjunto& registro);
// "Deseja Excluir Este Registro ?", No preselected.
bool ConfirmaExclusao();

using CamposCadastro = QVector<QPair<QString, QWidget*>>;

// The speed buttons of a register: the five commands, captioned, and the four moves.
struct BotoesCadastro {
    QToolButton* novo;
    QToolButton* alterar;
    QToolButton* excluir;
    QToolButton* localizar;
    QToolButton* retornar;
    QToolButton* primeiro;
    QToolButton* anterior;
    QToolButton* proximo;
    QToolButton* ultimo;
};
BotoesCadastro CriaBotoesCadastro();

// One box bound to each field, labelled, in the order given (the Enter order).
struct CampoLigado {
    QLineEdit** caixa;
    const char* campo;
    const char* rotulo;
    // A number field reads its kind, and refuses a negative where it means an amount or a code.
    std::optional<plat::text::TipoNumero> tipo = {};
    plat::text::Sinal sinal = plat::text::Sinal::Qualquer;
};
CamposCadastro LigaCampos(plat::data::Conjunto& registro,
                          std::initializer_list<CampoLigado> campos);
// The labelled boxes in a frame.
QGroupBox* QuadroCampos(const QString& titulo, const CamposCadastro& campos);

// The layout every register shares: the commands, the code box with its "Procura" button, the
// framed labelled fields, the confirm button beside the moves, and `rodape` (may be null).
void MontaCadastro(QDialog* janela, const BotoesCadastro& botoes, QLineEdit* codigo,
                   QPushButton* procura, const QString& quadro, const CamposCadastro& campos,
                   QPushButton* confirma, QLayout* rodape = nullptr);

// Enter goes from each field to the next, the last one to the confirm button, and Enter on
// the button presses it.
void OrdemEnter(const CamposCadastro& campos, QPushButton* confirma);
