/*
 * Lays out a one-page expense voucher and fills it in a second step. The constructor places empty
 * elements under fixed names and Preenche writes to those same names, so a renamed element must be
 * changed in both.
 */
#include "checkout/UnitRecQui.h"

#include "platform/text/Datas.h"

using namespace plat::report;

TFormRecQui::TFormRecQui() {
    double y = 0;
    Banda& cab = CabecalhoCaixa(QuickRep1, "COMPROVANTE DE DESPESAS", Papel::A4, y);
    cab.data(QuickRep1.pagina().larguraUtil(), 0).nome("impresso").direita().mascara("dd/MM/yy");

    auto& det = QuickRep1.detalhe(60);
    det.linha(0, 2, QuickRep1.pagina().larguraUtil());
    const struct {
        const char* rotulo;
        const char* nome;
    } linhas[] = {
        {"Caixa", "caixa"}, {"Data", "data"}, {"Historico", "historico"}, {"Valor", "valor"}};
    // Rows are 6 apart, at 6, 12, 18 and 24, well above the signature line at 48.
    double linha = 6;
    for (const auto& l : linhas) {
        det.rotulo(QString::fromUtf8(l.rotulo), 0, linha).negrito();
        // Empty for now: the name is what lets Preenche find it.
        det.rotulo(QString(), 30, linha).nome(QString::fromUtf8(l.nome));
        linha += 6;
    }
    // The signature line runs 40 to each side of the middle, with its caption centred beneath.
    const double meio = QuickRep1.pagina().larguraUtil() / 2;
    det.linha(meio - 40, 48, meio + 40);
    det.rotulo("Gerência", meio, 49).nome("gerencia").centro();
}

void TFormRecQui::Preenche(int caixa, const QDate& data, const QString& historico,
                           const QString& valor) {
    auto& det = QuickRep1.detalhe();
    det.elemento("caixa").texto(QString::number(caixa));
    det.elemento("data").texto(plat::text::formataData(data));
    det.elemento("historico").texto(historico);
    det.elemento("valor").texto(valor);
}
