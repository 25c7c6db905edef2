/*
 * Turns text into bar rectangles through zint and paints them with Qt. Codifica checks the data
 * and scales the bars to fractions of the symbol, Desenha stretches those fractions over a target
 * area, and Imagem does so on a white picture.
 */
#include "platform/barcode/CodigoBarras.h"

#include <QPainter>
#include <QRegularExpression>

#include <zint.h>

#include <memory>

namespace plat::barcode {

namespace {
// Lets unique_ptr release the symbol with zint's own function, also when Codifica throws.
struct Apaga {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
}  // namespace

Simbolo Codifica(Tipo tipo, const QString& dados) {
    QString texto = dados;
    // One asterisk is dropped at each end, so *ABC* becomes ABC. A lone asterisk leaves nothing
    // and is refused as empty below.
    if (tipo == Tipo::Code39) {
        if (texto.startsWith('*')) texto.remove(0, 1);
        if (texto.endsWith('*')) texto.chop(1);
    }
    if (texto.isEmpty()) throw Erro("codigo de barras vazio");
    // EAN-13 asks for exactly thirteen digits: zint would accept fewer and add the check digit.
    if (tipo == Tipo::Ean13 &&
        (texto.size() != 13 || !texto.contains(QRegularExpression("^\\d+$"))))
        throw Erro("EAN-13 precisa de 13 digitos: " + texto.toStdString());

    std::unique_ptr<zint_symbol, Apaga> s(ZBarcode_Create());
    if (!s) throw Erro("sem memoria para o codigo de barras");
    s->symbology = tipo == Tipo::Ean13 ? BARCODE_EANX : BARCODE_CODE39;
    s->show_hrt = 0;
    s->output_options |= BARCODE_QUIET_ZONES;
    const QByteArray bytes = texto.toLatin1();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        s.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size(), 0);
    // Results below ZINT_ERROR are warnings and are accepted. The exception copies the message
    // before the symbol is freed.
    if (rc >= ZINT_ERROR || !s->vector) throw Erro(s->errtxt);

    Simbolo r{tipo, texto, 0, {}};
    // A width of 226 units gives 113 modules, and a bar at x = 22.6 is stored as 0.1.
    const double w = s->vector->width, h = s->vector->height;
    // zint's vector output is two units per module.
    r.modulos = static_cast<int>(w / 2 + 0.5);
    for (const zint_vector_rect* q = s->vector->rectangles; q; q = q->next)
        r.barras.push_back({q->x / w, q->y / h, q->width / w, q->height / h});
    return r;
}

void Desenha(QPainter& p, const QRectF& area, const Simbolo& s) {
    p.save();
    // An outline would widen the bars and narrow the gaps between them.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const Barra& b : s.barras)
        p.drawRect(QRectF(area.left() + b.x * area.width(), area.top() + b.y * area.height(),
                          b.largura * area.width(), b.altura * area.height()));
    p.restore();
}

QImage Imagem(const Simbolo& s, const QSize& tamanho) {
    QImage img(tamanho, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and Desenha paints nothing but the bars.
    img.fill(Qt::white);
    QPainter p(&img);
    Desenha(p, QRectF(QPointF(0, 0), QSizeF(tamanho)), s);
    return img;
}

}  // namespace plat::barcode
