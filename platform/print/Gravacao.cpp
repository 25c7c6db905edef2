/*
 * Keeps the recording state and the last queue's name in function-local statics, which switching
 * recording on or off resets together.
 */
#include "platform/print/Interno.h"

namespace plat::print {

namespace interno {
EstadoGravacao& gravacao() {
    static EstadoGravacao g;
    return g;
}

QString& ultimaFila() {
    static QString f;
    return f;
}
}  // namespace interno

namespace Gravacao {
using interno::gravacao;
using interno::ultimaFila;

void liga(QVector<Fila> filas, const QString& padrao) {
    auto& g = gravacao();
    g.ligada = true;
    g.filas = std::move(filas);
    g.padrao = padrao;
    g.trabalhos.clear();
    ultimaFila().clear();
}
void desliga() {
    gravacao() = interno::EstadoGravacao{};
    ultimaFila().clear();
}
bool ligada() {
    return gravacao().ligada;
}
// A reference to the live list: limpa, liga and desliga empty it under the caller.
const std::vector<Trabalho>& trabalhos() {
    return gravacao().trabalhos;
}
void limpa() {
    // Recording stays as it was, with its queues, default and ultimaFila.
    gravacao().trabalhos.clear();
}
}  // namespace Gravacao

}  // namespace plat::print
