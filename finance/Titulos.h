#pragma once

#include "platform/data/TabelaBanco.h"
#include "platform/db/Banco.h"

#include <QDate>
#include <QString>

#include <optional>

// Payable titles (PAGARQ) and their movements (PAGFIC). A title gets one "D" movement when it
// is issued and one "C" movement each time it is settled.

inline const QString PagarDebito = QStringLiteral("D");
inline const QString PagarCredito = QStringLiteral("C");

// A title as typed: an absent value leaves its column as it was (null on a new title).
struct DadosTitulo {
    QString duplicata;
    QString nome;
    QString banco;
    std::optional<int> codigo;
    std::optional<int> tipo;
    std::optional<double> valor;
    std::optional<double> juros;
    std::optional<QDate> emissao;
    std::optional<QDate> vencimento;
    std::optional<QDate> baixa;
};

// A new title with its "D" movement dated the issue date, as a step of a larger transaction
// (an incoming invoice). Answers the title's ID.
int CriaTitulo(plat::db::Transacao& tr, const DadosTitulo& t);
// The same in a read-committed transaction of its own.
int CriaTitulo(plat::db::Conexao& c, const DadosTitulo& t);

// Changing, settling or deleting a title another workstation keeps throws
// plat::db::Ocupado(TituloEmUso), with nothing written.
inline const QString TituloEmUso =
    QStringLiteral("O título está em uso em outra estação. Nada foi gravado; tente de novo.");

// Changing or settling a title that another workstation deleted after it was read throws
// plat::db::RegistroAusente(TituloExcluido), with nothing written.
inline const QString TituloExcluido =
    plat::data::MsgExcluidoEmOutraEstacao(QStringLiteral("título"));

// Changes the title; writes no movement.
void AlteraTitulo(plat::db::Conexao& c, int id, const DadosTitulo& t);

// Changes the title and adds its "C" movement dated the settlement date, in one transaction.
// A title without a settlement date is not settled: throws plat::text::ErroConversao.
void BaixaTitulo(plat::db::Conexao& c, int id, const DadosTitulo& t);

// Deletes the title and the movements of its supplier whose trimmed number is the title's, in
// one transaction. Answers false when there is no such title (nothing is deleted).
bool ExcluiTitulo(plat::db::Conexao& c, int id);
