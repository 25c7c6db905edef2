/*
 * Decodes the two packed option words into structs of named switches, one bit test per field, and
 * reads one closing rule from a configuration file. Opcoes and SemSenha decode afresh on each
 * call, so a struct taken earlier keeps its old values when a word changes.
 */
#include "foundation/OpcoesVenda.h"

#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"

#include <QFile>

namespace {

bool Bit(int palavra, int bit) {
    return TestaBit(palavra, bit) == QLatin1String("S");
}

}  // namespace

// A word of 37 (32 + 4 + 1) turns on garcomUnico, alterarPreco and senhaGarcom; bits with no field
// here are ignored.
OpcoesDeVenda OpcoesDeVenda::De(int p) {
    OpcoesDeVenda o;
    o.senhaGarcom = Bit(p, 1);
    o.conferenciaFechada = Bit(p, 2);
    o.alterarPreco = Bit(p, 4);
    o.iniciarBalcao = Bit(p, 8);
    o.semConferencia = Bit(p, 16);
    o.garcomUnico = Bit(p, 32);
    o.garcomPadrao = Bit(p, 64);
    o.cnpjCupom = Bit(p, 128);
    o.codigoCupom = Bit(p, 256);
    o.enderecoCupom = Bit(p, 512);
    o.cpfNota = Bit(p, 1024);
    o.juntarItens = Bit(p, 2048);
    o.naoDividirConta = Bit(p, 4096);
    return o;
}

OpcoesSemSenhaDe OpcoesSemSenhaDe::De(int p) {
    OpcoesSemSenhaDe o;
    o.excluirProduto = Bit(p, 1);
    o.excluirComanda = Bit(p, 2);
    o.transferirProduto = Bit(p, 4);
    o.trocaMesa = Bit(p, 8);
    o.pagamentoAntecipado = Bit(p, 16);
    o.taxasFixasPagamento = Bit(p, 32);
    return o;
}

OpcoesDeVenda Opcoes() {
    return OpcoesDeVenda::De(OpcoesVenda);
}

OpcoesSemSenhaDe SemSenha() {
    return OpcoesSemSenhaDe::De(OpcoesSemSenha);
}

bool ExigeConferenciaAntesDeFechar() {
    const QString arquivo = QStringLiteral("fechasim.ini");
    if (!QFile::exists(CaminhoConfig(arquivo))) return true;
    return LeLinhaConfig(arquivo, 0).trimmed() == QStringLiteral("S");
}
