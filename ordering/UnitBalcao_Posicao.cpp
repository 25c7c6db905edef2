/*
 * Prints the sales position of the open till, combining its closed sales with the items still open
 * into report lines that go through one print buffer.
 */
#include "ordering/UnitBalcao.h"

#include "foundation/Globais.h"
#include "foundation/Impressao.h"
#include "foundation/UnitLogon.h"
#include "ordering/Posicao.h"
#include "platform/ui/Mensagem.h"

#include <QLabel>

void TFormBalcao::PosicaoVendasClick() {
    // Zero stands for a closed till: nothing is queried or printed.
    if (NumCaixa == 0) {
        plat::ui::ShowMessage(
            QStringLiteral("|         Caixa Fechado, Abrir primeiro o caixa      |"));
        return;
    }
    BufferImpressao buffer;
    PreparaBuffer(buffer, Chamador::PosicaoVendas);
    for (const QString& l :
         RelatorioPosicao(NomeEmpresa, Label14->text(), VendasFechadas(Logon(), NumCaixa),
                          ItensAbertos(Logon())))
        buffer.adiciona(l);
    Imprime(buffer, Chamador::PosicaoVendas);
}
