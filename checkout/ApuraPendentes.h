#pragma once

#include "checkout/VendasPendentes.h"

#include <QString>
#include <QVector>

#include <optional>

// The settle's decision: what an entry comes to from what its key found, and the words that tell
// it. No file, no database, no printer.

// From what its key found (none read: of another database, by the name its server knows it by):
// it stands and prints; it was not written; its number is another sale's; another database's,
// put aside for a person.
enum class DestinoPendente { Gravada, NaoGravada, DeOutra, OutroBanco };
DestinoPendente DestinoDaEntrada(const VendaPendente& v,
                                 const std::optional<QVector<FaturaLida>>& linhas);
// The order the settled entries print and are told in: what stands first, for the kitchen waits
// on its tickets, not on the cashier's words.
inline constexpr DestinoPendente kOrdemDosDestinos[] = {
    DestinoPendente::Gravada, DestinoPendente::DeOutra, DestinoPendente::OutroBanco,
    DestinoPendente::NaoGravada};
// Whether so settled an entry is put aside (under `como`) instead of printed or gone.
bool VaiDeLado(DestinoPendente d, QString* como = nullptr);
// The words of an entry so settled: `deste` when this run saved it (its answer lost), `guardado`
// where an entry put aside went.
QString PalavrasDaEntrada(const VendaPendente& v, DestinoPendente d, bool deste,
                          const QString& guardado = {});
