/*
 * Lays out a purchase order on A4, wholly in the constructor. The page header is filled from the
 * maps in dados_, the detail band reads its fields from the line source, and the summary prints
 * totals it receives ready-made above two signature boxes. Headings, fields and vertical rules are
 * placed by hand, so a column moves properly just when all three bands of positions are changed
 * together.
 */
#include "backoffice/UnitCompraQui.h"

#include "platform/text/Numeros.h"

using namespace plat::report;

namespace {

// Null prints as nothing and zero as 0.00, so a blank line stays blank instead of showing a row of
// zeros.
QString Dinheiro(const QVariant& v) {
    return v.isNull() ? QString() : plat::text::formataFloat("#,##0.00", v.toDouble());
}

QString Inteiro(const QVariant& v) {
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// Day first with a two-digit year: 5 March 2024 prints as 05/03/24, and a null date as nothing.
QString Data(const QVariant& v) {
    return v.isNull() ? QString() : v.toDate().toString("dd/MM/yy");
}

}  // namespace

// The report is given the address of linhas, so the source must outlive it. dados is moved into
// dados_, and the body has to read the member from then on.
TFormCompraQui::TFormCompraQui(FonteLinhas& linhas, Dados dados) : dados_(std::move(dados)) {
    QuickRep1.legenda("PEDIDO DE COMPRAS");
    QuickRep1.pagina().papel = Papel::A4;
    QuickRep1.dados(&linhas);
    // Read after the paper is set, because the usable width depends on it; right-hand positions
    // are counted back from this value.
    const double largura = QuickRep1.pagina().larguraUtil();

    // A key that is not in the map gives an empty text, so an incomplete record leaves a gap and
    // does not fail.
    const auto texto = [](const QVariantMap& m, const char* coluna) {
        return m.value(QString::fromLatin1(coluna)).toString();
    };
    Banda& cab = QuickRep1.cabecalhoPagina();
    cab.rotulo("PEDIDO DE COMPRAS", largura / 2, 0)
        .nome("titulo")
        .centro()
        .tamanhoFonte(14)
        .negrito();
    cab.rotulo("PEDIDO N.", largura - 45, 0).negrito();
    cab.rotulo(Inteiro(dados_.pedido.value("CODIGO")), largura - 20, 0).nome("numero").negrito();
    double y = 10;
    // Draws one party's box at y and moves y on for the next, so the order of the calls is the
    // order on the page. Each box is 27 high and takes 29, leaving a gap of 2: from 10 the first
    // ends at 37, the second runs from 39 to 66, and the date line falls at 68.
    const auto bloco = [&](const char* titulo, const QVariantMap& m, const char* prefixo,
                           const char* insc) {
        const bool comEstado = true;
        cab.retangulo(0, y, largura, comEstado ? 27 : 22);
        cab.rotulo(titulo, 2, y + 1).negrito();
        const QString p = QString::fromLatin1(prefixo);
        cab.rotulo("EMPRESA", 2, y + 6);
        // The presence of the EMPRESA key decides, not its content: an empty EMPRESA is printed
        // empty and NOME is not tried.
        cab.rotulo(texto(m, m.contains("EMPRESA") ? "EMPRESA" : "NOME"), 35, y + 6)
            .nome(p + "nome");
        cab.rotulo("ENDEREÇO", 2, y + 11);
        cab.rotulo(texto(m, "ENDERECO"), 35, y + 11).nome(p + "endereco");
        cab.rotulo("CIDADE", 2, y + 16);
        cab.rotulo(texto(m, "CIDADE"), 35, y + 16).nome(p + "cidade");
        cab.rotulo("ESTADO", 110, y + 16);
        cab.rotulo(texto(m, "ESTADO"), 130, y + 16).nome(p + "estado");
        const double yc = y + (comEstado ? 21 : 16);
        if (comEstado) {
            cab.rotulo("CNPJ", 2, yc);
            cab.rotulo(texto(m, "CNPJ"), 35, yc).nome(p + "cnpj");
            cab.rotulo("INSC ESTADUAL", 110, yc);
            cab.rotulo(texto(m, insc), 140, yc).nome(p + "insc");
        }
        y += comEstado ? 29 : 24;
    };
    // The two records name the state registration differently, hence the column passed in; the
    // prefix keeps the element names of the two boxes apart.
    bloco("", dados_.empresa, "empresa.", "IESTADUAL");
    bloco("FORNECEDOR", dados_.fornecedor, "fornecedor.", "ESTADUAL");
    cab.rotulo("Data do Pedido", 2, y);
    cab.rotulo(Data(dados_.pedido.value("DATA")), 35, y).nome("data");
    cab.rotulo("PREVISTO ENTREGA", 70, y);
    cab.rotulo(Data(dados_.pedido.value("ENTREGA")), 110, y).nome("entrega");
    cab.rotulo("PRAZO", 140, y);
    cab.rotulo(texto(dados_.pedido, "PRAZO"), 155, y).nome("prazo");
    y += 5;
    cab.rotulo("OBS", 2, y);
    cab.rotulo(texto(dados_.pedido, "OBS"), 35, y).nome("obs");
    // OBS stands at 73, so the band closes at 80.
    cab.altura(y + 7);

    auto& col = QuickRep1.cabecalhoColunas(6);
    col.rotulo("CODIGO", 2, 1).negrito();
    col.rotulo("PRODUTO", 30, 1).negrito();
    col.rotulo("Quant", 125, 1).direita().negrito();
    col.rotulo("CUSTO", 150, 1).direita().negrito();
    col.rotulo("ICMS", 168, 1).direita().negrito();
    col.rotulo("IPI", largura - 2, 1).direita().negrito();
    col.moldura(true, true, true, true);

    auto& det = QuickRep1.detalhe(5);
    det.campo("CODIGO", 2, 0.5).nome("codigo");
    det.campo("NOME", 30, 0.5).nome("produto");
    det.campo("QUANT", 125, 0.5).nome("quant").direita().formato(Inteiro);
    det.campo("CUSTO", 150, 0.5).nome("custo").direita().formato(Dinheiro);
    det.campo("ICM", 168, 0.5).nome("icms").direita().formato(Inteiro);
    det.campo("IPI", largura - 2, 0.5).nome("ipi").direita().formato(Inteiro);
    det.moldura(false, true, true, true);
    // One rule per printed line; blank lines draw them too.
    det.linhaVertical(28, 0, 5).nome("grade");
    // The rules run the full 5 of the band, so they join from line to line. Each falls just right
    // of a right-aligned column: 125 before 130, 150 before 155, 168 before 172.
    for (double x : {105.0, 130.0, 155.0, 172.0}) det.linhaVertical(x, 0, 5);

    auto& soma = QuickRep1.resumo(50);
    const TotaisPedido t = dados_.totais;
    const auto valor = [](double v) { return plat::text::formataFloat("#0.00", v); };
    soma.rotulo("SUB-TOTAL", 130, 2).negrito();
    soma.rotulo(valor(t.pedido), largura - 2, 2).nome("subtotal").direita();
    soma.rotulo("IPI", 130, 7).negrito();
    soma.rotulo(valor(t.ipi), largura - 2, 7).nome("ipiTotal").direita();
    soma.rotulo("Total", 130, 12).negrito();
    soma.rotulo(valor(t.total), largura - 2, 12).nome("total").direita();
    soma.retangulo(2, 25, 80, 20);
    soma.rotulo("Compras", 42, 40).centro().nome("assinaCompras");
    // Mirrors the left box: 80 wide with a margin of 2, its caption centred 42 from the edge. Both
    // boxes end at 45, inside the band's 50.
    soma.retangulo(largura - 82, 25, 80, 20);
    soma.rotulo("Gerência", largura - 42, 40).centro().nome("assinaGerencia");
}
