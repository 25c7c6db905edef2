/*
 * Turns the rows found under a pending entry's key into one of four outcomes, then into whether
 * the entry goes aside and the message told for it. The functions keep no state: the outcome of
 * the first is handed to the other two, and `guardado` matters only for the two outcomes that go
 * aside.
 */
#include "checkout/ApuraPendentes.h"

DestinoPendente DestinoDaEntrada(const VendaPendente& v,
                                 const std::optional<QVector<FaturaLida>>& linhas) {
    if (!linhas) return DestinoPendente::OutroBanco;
    if (linhas->isEmpty()) return DestinoPendente::NaoGravada;
    // A launch's key is its database's own: nothing else holds it.
    if (v.lancamento || !v.marca || MesmaVenda(*v.marca, *linhas)) return DestinoPendente::Gravada;
    // Reached only with rows found, no launch, and a mark that MesmaVenda did not match to them.
    return DestinoPendente::DeOutra;
}

bool VaiDeLado(DestinoPendente d, QString* como) {
    // `como` is written only when the answer is true; on false the caller's string keeps what it
    // held.
    if (d != DestinoPendente::DeOutra && d != DestinoPendente::OutroBanco) return false;
    if (como)
        *como = d == DestinoPendente::DeOutra ? QStringLiteral("conferir")
                                              : QStringLiteral("outro-banco");
    return true;
}

QString PalavrasDaEntrada(const VendaPendente& v, DestinoPendente d, bool deste,
                          const QString& guardado) {
    const QString nome = NomeVendaPendente(v);
    switch (d) {
        case DestinoPendente::Gravada:
            return v.lancamento ? MsgLancamentoGravadoAntes(nome)
                   : deste      ? MsgVendaGravadaNaQueda(nome)
                                : MsgVendaGravadaAntes(nome);
        case DestinoPendente::DeOutra:
            return MsgVendaNaoConferida(nome, guardado);
        case DestinoPendente::OutroBanco:
            return MsgPendenteDeOutroBanco(
                (v.lancamento ? QStringLiteral("do item ") : QStringLiteral("da venda ")) + nome,
                guardado);
        case DestinoPendente::NaoGravada:
            break;
    }
    return v.lancamento ? MsgLancamentoNaoGravadoAntes(nome)
           : deste      ? MsgVendaPerdida(nome, v.total)
                        : MsgVendaNaoGravadaAntes(nome, v.total);
}
